#pragma once
#include <QString>

// The logic of the float window "Cambio Inicial - Fondo Fijo" (FrmFondoFijo):
// shows the float stored in the closing record of a cash box and operating
// date, or the configured default float (TPV_FONDOFIJO) when there is no
// record, checks the typed amount and stores it. The window only moves texts
// between its controls and this class.
class FondoFijo {
public:
    static constexpr const char* kCampoImporte = "FONDOFIJO";  // data field of the amount box

    // Set by the caller before the load.
    QString Caja;    // cash box as the console holds it
    QString FhOper;  // operating date "dd/mm/yyyy"
    // False once the user cancelled; accepting leaves it as it was.
    bool Aceptar = false;

    // What the window shows.
    QString TextoImporte;    // the amount box
    QString TextoUsuario;    // LblUsuario
    QString TextoFechaHora;  // LblFechaHora

    void Inicializa() {}

    // The load: user, server time, and the stored float of the box and date
    // (or the default float when the box has no record for the date). False
    // when the float could not be read (LecturaFallida says why, empty when
    // the setting's own box said it): the window is then not to be shown
    // with a blank or default amount.
    bool Cargar();
    const QString& LecturaFallida() const { return m_falla; }

    // Checks a box of the window: the amount box (data field FONDOFIJO, any
    // case) must hold a number that is not negative, read as a person types
    // it (ImporteTecleado); other boxes pass. Shows the reason when it does
    // not and sets the error flag. True when valid; a valid amount is then in
    // TextoImporte in the money format, in the currency's decimals.
    bool CampoValida(const QString& texto, const QString& campoDatos = QString::fromLatin1(kCampoImporte));
    bool HayError() const { return m_error; }

    // "[F2] Aceptar": checks TextoImporte and stores it as the float of the
    // box and date. True when the window may close; false keeps it open
    // (invalid amount, no record to store it in, a box closed meanwhile on
    // another desk, or another desk's lock, each with its message).
    bool ComandoAceptar();
    // The float stored, as a stop after its save names it.
    QString TextoGrabado() const;
    // "[ESC] Cancelar": stores nothing.
    void ComandoCancelar() { Aceptar = false; }

private:
    bool m_error = false;
    QString m_falla;
};
