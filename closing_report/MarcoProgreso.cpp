#include "MarcoProgreso.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MarcoProgreso::MarcoProgreso(QWidget* padre) : QFrame(padre) {
    setObjectName(QStringLiteral("FrmCartel"));
    setFrameShape(QFrame::StyledPanel);
    // The frame stands over the report's browser, which draws on a surface of
    // its own: without a background of the frame's own, a line that changed
    // was drawn over the one before it instead of in its place.
    setAutoFillBackground(true);
    auto* capa = new QVBoxLayout(this);
    auto* espere = new QLabel(QStringLiteral("ESPERE POR FAVOR"), this);
    espere->setAlignment(Qt::AlignCenter);
    m_lbl1 = new QLabel(QStringLiteral("..."), this);
    m_lbl1->setObjectName(QStringLiteral("LblCartel1"));
    m_lbl2 = new QLabel(QStringLiteral("..."), this);
    m_lbl2->setObjectName(QStringLiteral("LblCartel2"));
    for (QLabel* l : {espere, m_lbl1, m_lbl2}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText);
        capa->addWidget(l);
    }
    m_cancelar = new QPushButton(QStringLiteral("Cancelar proceso"), this);
    m_cancelar->setObjectName(QStringLiteral("CmdCancelaProceso"));
    capa->addWidget(m_cancelar);
    connect(m_cancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    hide();
}

void MarcoProgreso::Mostrar() {
    show();
    raise();
    m_desdeEventos.invalidate();
}

void MarcoProgreso::Ocultar() { hide(); }

void MarcoProgreso::MostrarTextos(const QString& titulo, const QString& detalle) {
    if (m_lbl1->text() != titulo) m_lbl1->setText(titulo);
    if (m_lbl2->text() != detalle) m_lbl2->setText(detalle);
}

void MarcoProgreso::ProcesarEventos() {
    if (m_desdeEventos.isValid() && m_desdeEventos.elapsed() < kIntervaloEventosMs) return;
    QApplication::processEvents();
    m_desdeEventos.start();
}
