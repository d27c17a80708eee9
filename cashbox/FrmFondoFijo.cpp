#include "FrmFondoFijo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <cmath>

#include "clsFunciones.h"

namespace {
// The window was laid out in twips; 15 twips make a pixel at 96 dpi.
int px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }
QRect enTwips(int izquierda, int arriba, int ancho, int alto) { return QRect(px(izquierda), px(arriba), px(ancho), px(alto)); }

const char* kVerdeClaro = "#C0FFC0";
const char* kCelesteClaro = "#C0FFFF";

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, const char* fondo, const QRect& r) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(r);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; background-color: %1; }").arg(QLatin1String(fondo)));
    return l;
}
}  // namespace

FrmFondoFijo::FrmFondoFijo(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FrmFondoFijo"));
    setWindowTitle(QStringLiteral("Cambio Inicial - Fondo Fijo"));
    setFixedSize(px(7590), px(2145));
    setModal(true);

    m_label2 = etiqueta(this, "Label2", QStringLiteral("IMPORTE DE FONDO FIJO"), kVerdeClaro, enTwips(240, 120, 4815, 255));

    m_txtImporte = new QLineEdit(this);
    m_txtImporte->setObjectName(QStringLiteral("TxtFields"));
    m_txtImporte->setProperty("Index", 0);
    m_txtImporte->setProperty("DataField", QString::fromLatin1(FondoFijo::kCampoImporte));
    m_txtImporte->setAlignment(Qt::AlignCenter);
    m_txtImporte->setGeometry(enTwips(1800, 600, 1695, 285));
    m_txtImporte->setVisible(false);
    m_txtImporte->installEventFilter(this);

    m_cmdAceptar = new QPushButton(QStringLiteral("[F2]   Aceptar"), this);
    m_cmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    m_cmdAceptar->setGeometry(enTwips(5640, 120, 1425, 555));
    m_cmdCancelar = new QPushButton(QStringLiteral("[ESC] Cancelar"), this);
    m_cmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    m_cmdCancelar->setToolTip(QStringLiteral("Cancelar"));
    m_cmdCancelar->setGeometry(enTwips(5640, 720, 1425, 555));
    // Enter belongs to the amount box (it checks the amount), not to a
    // default button.
    for (QPushButton* b : {m_cmdAceptar, m_cmdCancelar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(m_cmdAceptar, &QPushButton::clicked, this, &FrmFondoFijo::ComandoAceptar);
    connect(m_cmdCancelar, &QPushButton::clicked, this, &FrmFondoFijo::ComandoCancelar);

    m_lblUsuario = etiqueta(this, "LblUsuario", QString(), kCelesteClaro, enTwips(240, 1440, 4815, 255));
    m_lblFechaHora = etiqueta(this, "LblFechaHora", QString(), kVerdeClaro, enTwips(5160, 1440, 2415, 255));

    m_sbStatusBar = new QStatusBar(this);
    m_sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    m_sbStatusBar->setSizeGripEnabled(false);
    m_sbStatusBar->setGeometry(0, height() - px(255), width(), px(255));
    for (const char* panel : {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "MENSAJE"}) {
        auto* l = new QLabel(m_sbStatusBar);
        l->setObjectName(QString::fromLatin1(panel));
        m_sbStatusBar->addWidget(l, QLatin1String(panel) == QLatin1String("MENSAJE") ? 1 : 0);
    }

    // F2 reaches the window from any of its controls.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void FrmFondoFijo::Cargar() {
    m_cargado = true;
    clsFunciones::ConfigurarFormulario(this, 0);
    m_logica.Cargar();
    m_lblUsuario->setText(m_logica.TextoUsuario);
    m_lblFechaHora->setText(m_logica.TextoFechaHora);
    m_txtImporte->setVisible(true);
    m_txtImporte->setEnabled(true);
    m_txtImporte->setText(m_logica.TextoImporte);
}

void FrmFondoFijo::showEvent(QShowEvent* evento) {
    if (!m_cargado) Cargar();
    QDialog::showEvent(evento);
}

void FrmFondoFijo::ComandoAceptar() {
    m_logica.TextoImporte = m_txtImporte->text();
    if (!m_logica.ComandoAceptar()) {
        m_txtImporte->setFocus();
        return;
    }
    done(QDialog::Accepted);
}

void FrmFondoFijo::ComandoCancelar() {
    m_logica.ComandoCancelar();
    done(QDialog::Rejected);
}

bool FrmFondoFijo::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F2) {
            ComandoAceptar();
            return true;
        }
        if (objeto == m_txtImporte && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
            // The end of the entry checks the amount; only a valid one moves on.
            if (m_logica.CampoValida(m_txtImporte->text(), m_txtImporte->property("DataField").toString()))
                focusNextChild();
            return true;
        }
    } else if (objeto == m_txtImporte && evento->type() == QEvent::FocusOut) {
        m_txtImporte->setStyleSheet(QStringLiteral("QLineEdit { background-color: white; color: black; }"));
    }
    return QDialog::eventFilter(objeto, evento);
}
