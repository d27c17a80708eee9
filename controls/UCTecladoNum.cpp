/*
 * Lays out a numeric keypad whose buttons edit one text box, the sole holder of the amount. A
 * digit works in two halves: pressing lights the button and, at the start of an amount, empties
 * the box; releasing appends the character. Each change of the box's text goes to the host through
 * one connection, whether it came from a button, the keyboard or setImporte. OK normalises the
 * text, marks the amount as finished and then signals the host.
 */
#include "UCTecladoNum.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "TeclasVirtuales.h"
#include "ModValoresFormulario.h"
#include "Twips.h"

UCTecladoNum::UCTecladoNum(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("UCTecladoNum1"));
    setProperty(kControlCompuesto, true);
    resize(twips::Tamano(3720, 3420));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xFF));
    setPalette(fondo);
    // Read before the buttons are made; it is both the colour they return to on release and the
    // one that hides the amount box.
    m_normal = palette().color(QPalette::Button);

    QFont fuente(QStringLiteral("Calibri"));
    fuente.setPointSizeF(8.25);
    auto boton = [&](const QString& texto, int x, int y, int alto) {
        auto* b = new QPushButton(texto, this);
        b->setFont(fuente);
        // Without focus of their own, the buttons don't pull it away from the amount box when
        // clicked.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoFillBackground(true);
        b->setGeometry(twips::Rect(x, y, 855, alto));
        return b;
    };
    struct Lugar {
        int x, y;
    };
    // In twips, ordered by index and not by place: 7, 8 and 9 form the top row, and 0 and "."
    // (index 10) the bottom one.
    const Lugar lugares[11] = {{960, 2640}, {40, 1800}, {960, 1800}, {1875, 1800}, {40, 960}, {960, 960},
                               {1875, 960}, {40, 120},  {960, 120},  {1875, 120},  {40, 2640}};
    // The order of appending matters: a button's position in CmbBoton must equal its digit, since
    // painting and key lookup index the list directly.
    for (int i = 0; i <= 10; ++i) {
        QPushButton* b = boton(i == 10 ? QStringLiteral(".") : QString::number(i), lugares[i].x, lugares[i].y, 735);
        b->setObjectName(QStringLiteral("CmbBoton"));
        b->setProperty("Index", i);
        connect(b, &QPushButton::pressed, this, [this, i] { botonAbajo(i); });
        connect(b, &QPushButton::released, this, [this, i] { botonArriba(i); });
        CmbBoton << b;
    }
    CmdBorrar = boton(QStringLiteral("Supr"), 2800, 120, 735);
    CmdBorrar->setObjectName(QStringLiteral("CmdBorrar"));
    CmdAceptar = boton(QStringLiteral("OK"), 2800, 960, 2295);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    connect(CmdBorrar, &QPushButton::pressed, this, [this] { pintar(CmdBorrar, true); });
    connect(CmdBorrar, &QPushButton::released, this, [this] { pintar(CmdBorrar, false); });
    // Supr and OK act on clicked, so a release outside the button cancels them; pressed and
    // released only change the colour.
    connect(CmdBorrar, &QPushButton::clicked, this, [this] { borrar(); });
    connect(CmdAceptar, &QPushButton::pressed, this, [this] { pintar(CmdAceptar, true); });
    connect(CmdAceptar, &QPushButton::released, this, [this] { pintar(CmdAceptar, false); });
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { aceptar(); });

    // The amount is held, not shown: text and background in the buttons' colour.
    TxtImporte = new QLineEdit(this);
    TxtImporte->setObjectName(QStringLiteral("TxtImporte"));
    TxtImporte->setGeometry(twips::Rect(2160, 2880, 255, 285));
    TxtImporte->setAlignment(Qt::AlignRight);
    TxtImporte->setFrame(false);
    QPalette oculta = TxtImporte->palette();
    oculta.setColor(QPalette::Base, m_normal);
    oculta.setColor(QPalette::Text, m_normal);
    TxtImporte->setPalette(oculta);
    // textChanged also fires for setText, unlike textEdited, so changes made by code are reported
    // too; setting the same text again reports nothing.
    connect(TxtImporte, &QLineEdit::textChanged, this, [this](const QString& t) { emit TeclaPulsada(t); });
    TxtImporte->installEventFilter(this);
}

void UCTecladoNum::setImporte(const QString& importe) { TxtImporte->setText(importe); }
QString UCTecladoNum::Importe() const { return TxtImporte->text(); }

void UCTecladoNum::pintar(QPushButton* boton, bool presionado) {
    QPalette p = boton->palette();
    p.setColor(QPalette::Button, presionado ? kPresionado : m_normal);
    boton->setPalette(p);
}

void UCTecladoNum::ColorTeclaPresionada(int KeyCode, bool presionada) {
    QPushButton* boton = nullptr;
    if (KeyCode == teclas::vkBack) boton = CmdBorrar;
    else if (KeyCode >= 48 && KeyCode <= 57) boton = CmbBoton[KeyCode - 48];
    else if (KeyCode >= 96 && KeyCode <= 105) boton = CmbBoton[KeyCode - 96];
    if (boton) pintar(boton, presionada);
}

void UCTecladoNum::botonAbajo(int indice) {
    // Emptying on press, before the release appends, makes the new digit the first one of the
    // amount.
    if (!m_iniciado) {
        m_iniciado = true;
        TxtImporte->clear();
    }
    pintar(CmbBoton[indice], true);
}

void UCTecladoNum::botonArriba(int indice) {
    pintar(CmbBoton[indice], false);
    const QString importe = TxtImporte->text();
    if (indice == 10) {
        // One decimal sign at most, and a typed comma counts as one.
        if (!importe.contains(QLatin1Char('.')) && !importe.contains(QLatin1Char(',')))
            TxtImporte->setText(importe + QLatin1Char('.'));
    } else {
        TxtImporte->setText(importe + QString::number(indice));
    }
    TxtImporte->setFocus();
    TxtImporte->setCursorPosition(int(TxtImporte->text().size()));
}

// Leaves m_iniciado alone, so after OK the next digit still starts a new amount.
void UCTecladoNum::borrar() {
    TxtImporte->setFocus();
    const int posicion = int(TxtImporte->text().trimmed().size());
    TxtImporte->setCursorPosition(posicion);
    if (posicion > 0) TxtImporte->setText(TxtImporte->text().left(posicion - 1));
}

void UCTecladoNum::aceptar() {
    // The keypad's "." is the decimal point whatever the locale; a comma
    // typed on the keyboard counts the same.
    QString texto = TxtImporte->text().trimmed();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double importe = texto.toDouble(&ok);
    // Nothing to accept: the amount stays and nobody is told.
    if (texto.isEmpty() || !ok) return;
    // Four fixed decimals guarantee a point in the text, so stripping zeros can't reach the whole
    // part: "100.0000" becomes "100." and then "100".
    QString normal = QString::number(importe, 'f', 4);
    while (normal.endsWith(QLatin1Char('0'))) normal.chop(1);
    if (normal.endsWith(QLatin1Char('.'))) normal.chop(1);
    // The text is settled before TeclaOK goes out, so a host that reads Importe() in its handler
    // gets the normalised amount.
    TxtImporte->setText(normal);
    m_iniciado = false;
    emit TeclaOK();
}

// Only watches: the event is passed on, and the box still handles the key itself.
bool UCTecladoNum::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == TxtImporte && (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease))
        ColorTeclaPresionada(teclas::CodigoVirtual(static_cast<QKeyEvent*>(evento)), evento->type() == QEvent::KeyPress);
    return QWidget::eventFilter(objeto, evento);
}
