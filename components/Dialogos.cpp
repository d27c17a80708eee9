#include "Dialogos.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "TransaccionesAbiertas.h"

namespace vb {
QList<int> respuestasDe(int estilo) {
    switch (botonesDe(estilo)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}
}  // namespace vb

namespace {
DialogosQt& dialogosQt() {
    static DialogosQt qt;
    return qt;
}
IDialogos* g_dialogos = nullptr;

QString textoBoton(int respuesta) {
    switch (respuesta) {
    case vb::vbOK: return QStringLiteral("Aceptar");
    case vb::vbCancel: return QStringLiteral("Cancelar");
    case vb::vbAbort: return QStringLiteral("Anular");
    case vb::vbRetry: return QStringLiteral("Reintentar");
    case vb::vbIgnore: return QStringLiteral("Omitir");
    case vb::vbYes: return QStringLiteral("Sí");
    case vb::vbNo: return QStringLiteral("No");
    }
    return {};
}

QMessageBox::ButtonRole rolBoton(int respuesta) {
    switch (respuesta) {
    case vb::vbOK:
    case vb::vbYes:
    case vb::vbRetry: return QMessageBox::AcceptRole;
    case vb::vbNo: return QMessageBox::NoRole;
    case vb::vbCancel:
    case vb::vbAbort: return QMessageBox::RejectRole;
    default: return QMessageBox::ActionRole;
    }
}
}  // namespace

IDialogos& Dialogos() {
    // Every prompt starts here: no transaction stays open while someone reads.
    DeshacerTransaccionesAbiertas();
    return g_dialogos ? *g_dialogos : dialogosQt();
}

void EstablecerDialogos(IDialogos* dialogos) { g_dialogos = dialogos; }

int DialogosQt::MsgBox(const QString& texto, int estilo, const QString& titulo) {
    QMessageBox caja;
    caja.setWindowTitle(titulo.isEmpty() ? QApplication::applicationName() : titulo);
    caja.setText(texto);
    switch (vb::iconoDe(estilo)) {
    case vb::vbCritical: caja.setIcon(QMessageBox::Critical); break;
    case vb::vbQuestion: caja.setIcon(QMessageBox::Question); break;
    case vb::vbExclamation: caja.setIcon(QMessageBox::Warning); break;
    case vb::vbInformation: caja.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const QList<int> respuestas = vb::respuestasDe(estilo);
    QList<QAbstractButton*> botones;
    for (int r : respuestas) botones << caja.addButton(textoBoton(r), rolBoton(r));
    const int porDefecto = qBound(0, vb::botonPorDefectoDe(estilo), int(botones.size()) - 1);
    caja.setDefaultButton(qobject_cast<QPushButton*>(botones[porDefecto]));
    if (respuestas.contains(vb::vbCancel))
        caja.setEscapeButton(botones[respuestas.indexOf(vb::vbCancel)]);
    else if (respuestas.size() == 1)
        caja.setEscapeButton(botones[0]);
    caja.exec();
    const int pulsado = botones.indexOf(caja.clickedButton());
    if (pulsado < 0) return respuestas.contains(vb::vbCancel) ? int(vb::vbCancel) : respuestas.first();
    return respuestas[pulsado];
}

std::optional<QString> DialogosQt::InputBox(const QString& texto, const QString& titulo, const QString& porDefecto) {
    bool aceptado = false;
    const QString valor = QInputDialog::getText(nullptr, titulo.isEmpty() ? QApplication::applicationName() : titulo,
                                                texto, QLineEdit::Normal, porDefecto, &aceptado);
    if (!aceptado) return std::nullopt;
    return valor;
}

QString DialogosQt::ElegirArchivo(const QString& titulo, const QString& filtro, const QString& carpeta,
                                  bool paraGuardar) {
    return paraGuardar ? QFileDialog::getSaveFileName(nullptr, titulo, carpeta, filtro)
                       : QFileDialog::getOpenFileName(nullptr, titulo, carpeta, filtro);
}

QStringList DialogosQt::ElegirArchivos(const QString& titulo, const QString& filtro, const QString& carpeta) {
    return QFileDialog::getOpenFileNames(nullptr, titulo, carpeta, filtro);
}

QString DialogosQt::ElegirCarpeta(const QString& titulo) {
    return QFileDialog::getExistingDirectory(nullptr, titulo);
}

int DialogosGuion::MsgBox(const QString& texto, int estilo, const QString& titulo) {
    mensajes.append({QStringLiteral("MsgBox"), texto, titulo, estilo});
    if (!respuestas.isEmpty()) return respuestas.takeFirst();
    const QList<int> posibles = vb::respuestasDe(estilo);
    return posibles.value(vb::botonPorDefectoDe(estilo), posibles.first());
}

std::optional<QString> DialogosGuion::InputBox(const QString& texto, const QString& titulo,
                                               const QString& /*porDefecto*/) {
    mensajes.append({QStringLiteral("InputBox"), texto, titulo, 0});
    if (!textos.isEmpty()) return textos.takeFirst();
    return std::nullopt;
}

QString DialogosGuion::ElegirArchivo(const QString& titulo, const QString& /*filtro*/, const QString& /*carpeta*/,
                                     bool /*paraGuardar*/) {
    mensajes.append({QStringLiteral("Archivo"), QString(), titulo, 0});
    if (!archivos.isEmpty()) return archivos.takeFirst();
    return {};
}

QStringList DialogosGuion::ElegirArchivos(const QString& titulo, const QString& filtro, const QString& carpeta) {
    if (listasArchivos.isEmpty()) return IDialogos::ElegirArchivos(titulo, filtro, carpeta);
    mensajes.append({QStringLiteral("Archivo"), QString(), titulo, 0});
    return listasArchivos.takeFirst();
}

QString DialogosGuion::ElegirCarpeta(const QString& titulo) {
    mensajes.append({QStringLiteral("Carpeta"), QString(), titulo, 0});
    if (!carpetas.isEmpty()) return carpetas.takeFirst();
    return {};
}

QStringList DialogosGuion::textosMostrados() const {
    QStringList r;
    for (const auto& m : mensajes) r << m.texto;
    return r;
}
