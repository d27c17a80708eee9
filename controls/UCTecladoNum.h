#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

// On-screen numeric keypad for entering an amount with the mouse or a touch
// screen: ten digits, ".", "Supr" (takes back the last character) and
// "OK". It keeps the amount as text and tells the host of every change
// (TeclaPulsada) and of OK (TeclaOK); the first digit after OK starts a new
// amount.
class UCTecladoNum : public QWidget {
    Q_OBJECT
public:
    explicit UCTecladoNum(QWidget* padre = nullptr);

    // Replaces the amount (raises TeclaPulsada when it changes).
    void setImporte(const QString& importe);
    QString Importe() const;

    // Lights the button of a keyboard key (virtual-key code): Backspace
    // "Supr", the digit row and the keypad digits their digit.
    void ColorTeclaPresionada(int KeyCode, bool presionada);

    QList<QPushButton*> CmbBoton;  // index = digit, 10 = "."
    QPushButton* CmdBorrar = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QLineEdit* TxtImporte = nullptr;

    static inline const QColor kPresionado = QColor(0, 255, 0);
    QColor ColorNormal() const { return m_normal; }

signals:
    void TeclaPulsada(const QString& valor);
    void TeclaOK();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void pintar(QPushButton* boton, bool presionado);
    void botonAbajo(int indice);
    void botonArriba(int indice);
    void borrar();
    void aceptar();

    bool m_iniciado = false;
    QColor m_normal;
};
