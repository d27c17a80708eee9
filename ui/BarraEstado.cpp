#include "BarraEstado.h"

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <array>
#include <cmath>

#include "Reloj.h"
#include "Twips.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {

const char* const kAnchoTwips = "AnchoTwips";
constexpr std::array<double, 7> kProporciones = {0.05, 0.15, 0.15, 0.15, 0.10, 0.10, 0.30};
const QString kTablaCajasAdmin = QStringLiteral("@Admin_V_TA_Cajas");
const QString kTablaCajas = QStringLiteral("V_TA_Cajas");

void fijarTexto(QLabel* panel, const QString& texto, bool conAyuda) {
    if (!panel) return;
    panel->setText(texto);
    if (conAyuda) panel->setToolTip(texto);
}

// "V." major "." minor "." revision, a missing part read as 0.
QString textoVersion(const QString& version) {
    const QStringList partes = version.trimmed().split(QLatin1Char('.'));
    QStringList numeros;
    for (int i = 0; i < 3; ++i) {
        const int n = i < partes.size() ? partes[i].trimmed().toInt() : 0;
        numeros << QString::number(n);
    }
    return QStringLiteral("V.") + numeros.join(QLatin1Char('.'));
}

QString descripcionCaja(clsConexionBD& cn, const QString& tabla, const QString& codigo) {
    return clsFunciones::NoNulo(
        cn.BuscarCampo(tabla, codigo, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8));
}

}  // namespace

QLabel* AgregarPanelBarraEstado(QStatusBar* barra, const QString& clave) {
    if (!barra) return nullptr;
    auto* panel = new QLabel(barra);
    panel->setObjectName(clave);
    barra->addWidget(panel);
    return panel;
}

QLabel* AgregarPanelFecha(QStatusBar* barra) {
    QLabel* panel = AgregarPanelBarraEstado(barra, {});
    if (!panel) return nullptr;
    panel->setAlignment(Qt::AlignCenter);
    auto actualizar = [panel] { panel->setText(AhoraLocal().date().toString(QStringLiteral("dd/MM/yyyy"))); };
    actualizar();
    // The date changes at midnight: a look once a minute is enough.
    auto* reloj = new QTimer(panel);
    reloj->setInterval(60 * 1000);
    QObject::connect(reloj, &QTimer::timeout, panel, actualizar);
    reloj->start();
    return panel;
}

void CrearPanelesBarraEstado(QStatusBar* barra) {
    for (const char* clave : {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA"})
        AgregarPanelBarraEstado(barra, QLatin1String(clave));
    AgregarPanelFecha(barra);
    AgregarPanelBarraEstado(barra, QStringLiteral("MENSAJE"));
}

QList<QLabel*> PanelesBarraEstado(const QStatusBar* barra) {
    QList<QLabel*> paneles;
    if (!barra) return paneles;
    for (QObject* hijo : barra->children()) {
        if (auto* etiqueta = qobject_cast<QLabel*>(hijo)) paneles << etiqueta;
    }
    return paneles;
}

QLabel* PanelBarraEstado(const QStatusBar* barra, const QString& clave) {
    if (clave.isEmpty()) return nullptr;
    for (QLabel* panel : PanelesBarraEstado(barra)) {
        if (panel->objectName().compare(clave, Qt::CaseInsensitive) == 0) return panel;
    }
    return nullptr;
}

int AnchoPanelTwips(const QLabel* panel) { return panel ? panel->property(kAnchoTwips).toInt() : 0; }

void CargarBarraEstado(QStatusBar* barra, const QString& mensaje, const ContextoBarraEstado& contexto) {
    if (!barra) return;
    const double ancho = twips::DesdePixeles(barra->width());
    fijarTexto(PanelBarraEstado(barra, QStringLiteral("MENSAJE")), mensaje, false);

    // A later call only changes the message.
    if (QLabel* servidor = PanelBarraEstado(barra, QStringLiteral("SERVER")); servidor && !servidor->text().isEmpty())
        return;

    const QList<QLabel*> paneles = PanelesBarraEstado(barra);
    for (int i = 0; i < paneles.size() && i < int(kProporciones.size()); ++i) {
        const int twipsPanel = static_cast<int>(std::lround(ancho * kProporciones[i]));
        paneles[i]->setProperty(kAnchoTwips, twipsPanel);
        paneles[i]->setFixedWidth(twips::APixeles(twipsPanel));
    }

    clsConexionBD* cn = contexto.conexion;
    const QString servidor = cn ? cn->ServidorConexion : QString();
    const QString login = cn ? cn->UsuarioConexion : QString();
    const QString base = cn ? cn->BaseConexion : QString();
    fijarTexto(PanelBarraEstado(barra, QStringLiteral("SERVER")), QStringLiteral("Srv: ") + servidor, true);
    fijarTexto(PanelBarraEstado(barra, QStringLiteral("USUARIO")),
               QStringLiteral("Uid: ") + (contexto.usuario.isEmpty() ? login : contexto.usuario), true);
    fijarTexto(PanelBarraEstado(barra, QStringLiteral("BASEDEDATOS")), QStringLiteral("Db: ") + base, true);

    QString cajaPropia;
    QString& caja = contexto.caja ? *contexto.caja : cajaPropia;
    if (caja.isEmpty()) caja = QStringLiteral("1");

    // The cash-box tables store the code at its 4-character width, so the
    // code is looked up that way too ("1" is the row "   1").
    const QString codigo = clsFunciones::CompletarCodigo(caja.trimmed());
    if (cn && cn->EstaConectado()) {
        if (descripcionCaja(*cn, kTablaCajasAdmin, codigo).trimmed().isEmpty()) {
            cn->EjecutarSQL(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(") +
                            cn->FormatoSQL(codigo) + QLatin1Char(',') + cn->FormatoSQL(QStringLiteral("CAJA ") + caja) +
                            QLatin1Char(')'));
        }
    }
    MostrarCajaBarraEstado(barra, caja, cn);

    const QString version = contexto.version.isEmpty() ? QCoreApplication::applicationVersion() : contexto.version;
    fijarTexto(PanelBarraEstado(barra, QStringLiteral("VERSION")), textoVersion(version), false);
}

void MostrarCajaBarraEstado(QStatusBar* barra, const QString& caja, clsConexionBD* cn) {
    if (!barra || caja.trimmed().isEmpty()) return;
    const QString descripcion = cn && cn->EstaConectado()
                                    ? descripcionCaja(*cn, kTablaCajas, clsFunciones::CompletarCodigo(caja.trimmed()))
                                    : QString();
    fijarTexto(PanelBarraEstado(barra, QStringLiteral("CAJA")), caja.trimmed() + QLatin1Char(' ') + descripcion, true);
}

void AsignaIconoFormulario(QWidget* ventana, double flatToolbars) {
    if (!ventana) return;
    auto icono = [](const QString& ruta) { return QFile::exists(ruta) ? QIcon(ruta) : QIcon(); };
    if (const QIcon recurso = icono(QStringLiteral(":/ICONCORVANE")); !recurso.isNull()) ventana->setWindowIcon(recurso);
    if (ventana->windowIcon().isNull()) {
        if (const QIcon archivo = icono(QStringLiteral("corvane.ico")); !archivo.isNull()) ventana->setWindowIcon(archivo);
    }
    if (QLatin1String(ventana->metaObject()->className()).compare(QLatin1String("FRMMDI"), Qt::CaseInsensitive) == 0)
        return;
    for (const char* nombre : {"UtilVur1", "TBarRep1", "Util0011"}) {
        QObject* control = ventana->findChild<QObject*>(QLatin1String(nombre));
        // Only a toolbar that has the property takes it.
        if (control && control->metaObject()->indexOfProperty("StyleBar") >= 0)
            control->setProperty("StyleBar", flatToolbars);
    }
    QCoreApplication::processEvents();
}
