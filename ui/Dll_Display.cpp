/*
 * Shows a progress window with three text lines and a cancel button. Callers open it, write lines
 * while they work, reading back the cancel state each time, and then close it, which destroys the
 * window and the cancel state with it. Opening, writing and the stay-on-top switch each create the
 * window when there is none, so a write after closing starts a fresh one.
 */
#include "Dll_Display.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>


Dll_Display::Dll_Display() = default;

Dll_Display::~Dll_Display() {
    // A shared instance may outlive the application object at exit; by then
    // its widgets can no longer be deleted safely.
    if (QCoreApplication::instance()) CartelCerrar();
}

Lbf_CtrlDisplay* Dll_Display::Asegurar() {
    if (!ventana_) ventana_ = new Lbf_CtrlDisplay;
    return ventana_.data();
}

void Dll_Display::CartelInicio(const QString& Titulo, bool PermiteCancelar) {
    Lbf_CtrlDisplay* v = Asegurar();
    v->Timer1.setInterval(Lbf_CtrlDisplay::kIntervaloAnimacion);
    v->Timer1.start();
    v->setWindowTitle(Titulo);
    v->CmdDisplayCancelar->setVisible(PermiteCancelar);
    v->show();
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1, const std::optional<QVariant>& l2,
                                const std::optional<QVariant>& l3) {
    Lbf_CtrlDisplay* v = Asegurar();
    const std::optional<QVariant>* lineas[3] = {&L1, &l2, &l3};
    for (int i = 0; i < 3; ++i) {
        if (lineas[i]->has_value()) v->LblCtrol[i]->setText(TextoLinea(**lineas[i]));
    }
    v->repaint();
    // The button's caption is the cancel flag, so changing that text on the button breaks
    // cancelling.
    Cancelado = v->CmdDisplayCancelar->text() == QLatin1String("Abortado");
    // Kept last: a click handled here is reported by the next call, and a handler may close the
    // window, after which v must not be used.
    QCoreApplication::processEvents();
}

void Dll_Display::CartelCerrar() {
    if (!ventana_) return;
    ventana_->Timer1.setInterval(0);
    ventana_->Timer1.stop();
    ventana_->hide();
    delete ventana_.data();
    ventana_.clear();
}

void Dll_Display::Siempre_Visible(bool vNewValue) {
    Lbf_CtrlDisplay* v = Asegurar();
    const QRect geometria = v->geometry();
    const bool visible = v->isVisible();
    // Changing the flags re-creates the native window and hides it.
    v->setWindowFlag(Qt::WindowStaysOnTopHint, vNewValue);
    v->setGeometry(geometria);
    if (visible) v->show();
}

QString Dll_Display::TextoLinea(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0,3". From 1e15
            // upwards the text turns to exponent form, "1e+15".
            QString t = QString::number(valor.toDouble(), 'g', 15);
            t.replace(QLatin1Char('.'), QLatin1Char(','));
            return t;
        }
        case QMetaType::QDate:
            return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime: {
            const QDateTime dt = valor.toDateTime();
            // Midnight exactly counts as a date without a time.
            if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
            return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
        case QMetaType::Bool:
            return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
        default:
            return valor.toString();
    }
}
