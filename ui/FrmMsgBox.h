#pragma once
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

// A modal operator notice that closes by itself after Espera seconds, or at
// once on "&Aceptar". Shown through MuestraMensajeTemporal.
class FrmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit FrmMsgBox(QWidget* parent = nullptr);
    ~FrmMsgBox() override;

    // Set before the window is loaded.
    QString Titulo;
    QString mensaje;
    int Espera = 0;  // seconds; 0 or less waits for the button

    // Centres the window, takes Titulo and mensaje, styles it. Runs once.
    void Cargar();
    // Copies Titulo and mensaje to the caption and the message again.
    void ActualizarLeyenda();

    // Index of the picture a message-box style code shows: 16 stop 0,
    // 64 information 1, 32 question 2, 48 warning 3, anything else 4.
    static int ImagenSegunEstilo(int estilo);
    // Hides all five pictures and shows the one of the style code.
    void MostrarImagen(int estilo);
    // The picture shown, -1 when none.
    int ImagenVisible() const;

    // Whether the timed wait is running.
    bool Esperando() const { return espera_ != 0; }

    QLabel* LblMensaje = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* Image1[5] = {};

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void CmdAceptar_Click();
    void IniciarEspera();
    void TerminarEspera();

    bool cargada_ = false;
    bool esperaIniciada_ = false;
    int espera_ = 0;
};

// Shows the notice modally with the message, the picture of the message-box
// style code and the title, and returns once it has closed: after `Espera`
// seconds when above 0, else when the user accepts it.
void MuestraMensajeTemporal(const QString& mensaje, int Boton, const QString& Titulo, int Espera);
