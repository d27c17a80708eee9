#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <functional>
#include <optional>

#include "clsConexionBD.h"

class clsRecordset;

// The logic of the note-counting window "Apertura de Caja" (FrmBilletes):
// the notes and coins of every cash account (payment class 'EF' with
// denominations in TA_MONEDAS_BILLETE) counted per denomination, kept in
// V_MV_CIERRECAJA00 under the closing of the box and day the window is made
// for (the console's, as it showed them), and the counted total of the configured cash account
// stored with them as the closing's TotalEfectivoInformado and handed back
// in ImporteBilletes. It also works out the current operating date of the
// whole system (UltimaFecha), which needs no window.
//
// The window only moves texts between its controls and this class; a test
// drives the class without showing anything.
class Billetes {
public:
    static constexpr int kRanuras = 24;          // denomination slots of the grid
    static constexpr int kRanurasVisibles = 12;  // the rest lie in a hidden frame
    static constexpr int kSolapaMoneda = 0;      // tab with the list of accounts
    static constexpr int kSolapaCantidad = 1;    // tab with the counting grid
    static constexpr int kCifrasCantidad = 7;    // digits a count box takes
    // What a count box says of the digits it takes.
    static QString TextoCantidadMaxima();
    static constexpr const char* kCampoFecha = "FHOPERATIVA";  // data field of the date box

    // A window for the count of one box (its code, any fill) on one day:
    // everything it reads and stores is for them. Another desk's closing of
    // that day since then refuses the count; it never moves to another day
    // or box.
    Billetes(const QString& caja, const QDate& dia);

    // ---- Current operating date -----------------------------------------

    // The day of the latest sales voucher (TK, TKFC, FP, FC), or the
    // server's date without one, moved on one day at a time while its day
    // record is closed (CERRADA 1); the day record of the result is created
    // when missing. A database fault goes to the common error dialog: retry
    // repeats the step, ignore goes on with the next, anything else leaves
    // with the day found so far (an invalid date when none was found yet).
    static QDate UltimaFecha();
    // The day of the latest sales voucher, or the server's date without
    // one: no closed-day skip, no insert, no dialog.
    static QDate UltimaFechaConMov();

    // ---- Public members the callers read and write ----------------------

    bool NoEsGuiaCarga = false;  // true: counting for a closing; false: delivery guide
    double ImporteBilletes = 0;  // counted total of the cash account, set by accept
    QString FechaOperativa;      // operating-date text of the date box
    QString NroGuia;             // delivery-guide number; not blank selects the guide
    bool Aceptar = false;        // cancel sets it false; accept leaves it as it was

    // ---- What the window shows ------------------------------------------

    struct Ranura {
        QString denominacion;  // TxtBilletes(i)
        QString cantidad;      // TxtCantidad(i)
    };
    std::array<Ranura, kRanuras> Ranuras;

    struct FilaCuenta {
        QString cuenta;       // "Cuenta"
        QString descripcion;  // "Descripcion"
        QString cantidad;     // "Cantidad": the counted total, empty when zero
    };
    QList<FilaCuenta> Cuentas;  // ListView1
    int Seleccionada = -1;      // selected row of the list, -1 for none
    int Solapa = kSolapaMoneda; // tab shown

    QString TextoTotal = QStringLiteral("0.00");  // TxtTotal
    QString TextoCuenta = QStringLiteral("EFECTIVO");  // LblEfectivo
    QString TextoUsuario = QStringLiteral("USUARIO");  // LblUsuario
    QString TextoFechaHora = QStringLiteral("00:00");  // LblFechaHora
    QString TextoFecha;                                // the hidden date box

    // ---- Window state -----------------------------------------------------

    qint32 IdCierreActual() const { return m_idCierre; }
    // The account whose counts the grid holds (the one opened last); empty
    // before the first opening.
    QString CuentaAbierta() const { return m_cuentaAbierta; }
    // Account of the initial-change rows; nothing assigns it.
    QString CuentaCambio;
    bool CampoInvalido() const { return m_campoInvalido; }
    // The check the opening of an operating date adds to a valid date in
    // the date box (by default the opening checks of ValidaFechaApertura);
    // it sets the flag through MarcarCampoInvalido.
    std::function<void(Billetes&)> ValidaFhOperativa = [](Billetes& b) { b.ValidaFechaApertura(); };
    void MarcarCampoInvalido(bool invalido = true) { m_campoInvalido = invalido; }

    // ---- Procedures ------------------------------------------------------

    // The box and day the window counts for.
    const QString& Caja() const { return m_caja; }
    const QDate& Dia() const { return m_dia; }
    // The last store was refused because the box's day is closed.
    bool CajaCerrada() const { return m_cajaCerrada; }

    // The load: user, server time, the window's closing, the list of cash
    // accounts and the first account opened on the counting tab. False when
    // a read failed (LecturaFallida says which): the window is then not to
    // be shown with what it could not read.
    bool Cargar();
    // Each showing: the list's totals read again and the first account
    // opened from the store. False as Cargar.
    bool Mostrar();
    // What the last load, showing or opening of an account could not read,
    // with its reason; empty when everything was read.
    QString LecturaFallida() const;
    // Empties the 24 count boxes and the total box.
    void Inicializa();
    // Fills the list of cash accounts with their counted totals.
    void CargarArqueo();
    // Saved count of one denomination of one account ("0" when none).
    QString ObtieneCantidad(double denominacion, const QString& cuenta);
    // Opens the account selected in the list on the counting tab.
    void AbrirCuenta();
    // The tab shown is now `solapa`; the counting tab opens the selected
    // account.
    void ElegirSolapa(int solapa);
    // Loads one account into the grid: its saved counts, or else its
    // denominations with empty counts. An empty code means the cash account.
    void CargaBillCuenta(QString cuenta);
    // The total of the grid into TextoTotal; also returned.
    double Totaliza();
    // Stores the grid as the counts of the account, replacing its earlier
    // counts, in one transaction that first checks that the window's box is
    // still open on its day and creates the day's closing when missing; when
    // counting, the same transaction stores the counted total of the cash
    // account (the account stored, when the list has no cash account) as
    // the closing's TotalEfectivoInformado, so rows and total always agree.
    // False when nothing could be stored (a count that is no number, a
    // blank box or one the shop does not have, a box closed on another desk,
    // another desk's lock, a cash account that could not be read, or the
    // transaction failed; each is shown, the last four once the transaction
    // ended).
    bool GrabaBilletes(const QString& cuenta);
    // The count typed for the first slot of that denomination ("0" when no
    // slot has it).
    QString ObtieneCambio2(double denominacion) const;
    // The initial change stored for that denomination ("0" when none).
    QString ObtieneInicial(double denominacion);

    // ---- Commands ----------------------------------------------------------
    // Each answers whether the window is to be hidden.

    // "&Grabar y Volver": stores the grid; with one account only, accepts.
    bool GrabarYVolver();
    // "[F2]   Aceptar": stores the grid and, when counting, hands back the
    // counted total of the cash account. A failed store keeps the window
    // open, and so does a cash account that could not be read (before
    // anything is stored) or read back.
    bool ComandoAceptar();
    // "[ESC] Cancelar": stores nothing.
    bool ComandoCancelar();

    // Checks the date box (data field FHOPERATIVA, any case): a text that is
    // no date is refused with a message. True when valid.
    bool CampoValida(const QString& texto, const QString& campoDatos = QString::fromLatin1(kCampoFecha));

    // ---- Opening of an operating date ------------------------------------------
    // No command reaches these yet; the date box's check (CampoValida) runs
    // ValidaFechaApertura through the ValidaFhOperativa hook.

    // Checks the date box's date (TextoFecha) for opening: later than the
    // last sales closing, not a closed day (both refuse it and mark the box
    // invalid); warns when an earlier day is still open or the last closing
    // is more than 24 hours old.
    void ValidaFechaApertura();
    // Loads the initial change of the run-time box on the current operating
    // date into the grid: the stored counts of its closing (count boxes
    // disabled) or the configured defaults "Cantidad_<slot>".
    void CargarCierreCaja();
    bool CantidadesHabilitadas = true;  // the 24 count boxes
    // The stored initial change of one denomination of an account in the
    // window's closing ("0" when none).
    QString ObtieneCambio(double Denominacion, const QString& Cuenta);
    // Creates the closing of the current operating date and stores the grid
    // as its initial change, in one transaction. A date that already has its
    // closing keeps its initial change: nothing is stored.
    void GrabaCambio();
    // Defaults the cash settings that are empty and the cash account's
    // eleven denominations when it has none; a missing cash account ends the
    // program.
    void DatosObligatorios();

    // ---- Reading -------------------------------------------------------------

    // A count as a number of pieces, read as a person types it
    // (CantidadTecleada); what is no count, or has more digits than a count
    // box takes, counts 0 (and is refused when stored).
    static double LeerCantidad(const QString& texto);
    // Why a count box's text is refused, naming its denomination; nullopt
    // for a count it takes (an empty box among them: no pieces).
    static std::optional<QString> CantidadRechazada(const QString& texto, const QString& denominacion);
    // The slot whose count the last store refused; -1 for none.
    int RanuraRechazada() const { return m_ranuraRechazada; }
    // A stored number as the boxes show it ("20000", "0,5"); a null as empty.
    static QString TextoNumero(const QVariant& valor);

    // The counted notes of a closing in account order and in the order they
    // were stored (the X/Z ticket lists them).
    struct ConteoBillete {
        QString cuentaMoneda;
        double denominacion = 0;
        double cantidad = 0;
        double valor = 0;
    };
    static QList<ConteoBillete> ConteoDelCierre(qint32 idCierre);

private:
    bool guiaElegida() const { return !guia().isEmpty(); }
    // The guide number as its rows store it: the statement builder drops
    // apostrophes from texts.
    QString guia() const { return QString(NroGuia).remove(QLatin1Char('\'')).trimmed(); }
    void vaciarRanuras();
    // Every count is a number as typed, and every denomination, count,
    // value and the total fit the money columns; otherwise the user is told
    // and nothing may be stored.
    bool grillaAdmitida() const;
    mutable int m_ranuraRechazada = -1;
    // Stores the grid (and, when counting, the total) inside the caller's
    // transaction, whose box was found open; `aviso` gets what to say once
    // the transaction ended.
    bool grabarConteo(const QString& cuenta, const QString& caja, const QString& fecha, std::function<void()>& aviso);
    // The closing of the window's box on the day, read: none (0) is created
    // by looking.
    qint32 leerCierre(const QDate& dia);
    // The account whose count is the closing's counted cash; nullopt when
    // the cash account could not be read.
    std::optional<QString> cuentaDelTotal(const QString& guardada) const;
    double sumaDeLaGrilla() const;
    static double sumaDe(const std::array<Ranura, kRanuras>& ranuras);
    // The stored rows of a read into slots from slot 0 on; how many.
    static int cargarRanuras(clsRecordset& rs, std::array<Ranura, kRanuras>& ranuras);
    // The saved row of one denomination of one account: of the delivery
    // guide (its key column spelled as each caller's statement has it), else
    // of the window's closing. False when there is none.
    bool leerGuardado(const char* columnaGuia, const QString& cuenta, double denominacion, clsRecordset& rs) const;
    // Stores the grid as the guide's rows of the cash account `efectivo`.
    bool grabarGuia(const QString& efectivo);
    // The window's box is one of the shop's boxes (V_TA_CAJAS); a blank or
    // unknown one is told, as its count would make a closing of its own.
    bool cajaConocida() const;

    // A read of the window failed: the first error is kept, as what was
    // shown from it is not what is stored.
    void anotarFalla(const QString& que) const;

    qint32 m_idCierre = 0;
    mutable QString m_falla;
    QString m_cuentaAbierta;
    bool m_campoInvalido = false;
    const QString m_caja;
    const QDate m_dia;
    bool m_cajaCerrada = false;
};
