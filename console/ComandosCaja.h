#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ComprobantesElegidos.h"
#include "clsConexionBD.h"

// The cash box and operating date a command writes: those of the report on
// screen, read once where the command starts, so every step of it stays on
// the same box and day.
struct DiaEnPantalla {
    QString caja;   // four wide ("   1"); blank when the report is of every box
    QString fecha;  // "dd/mm/yyyy"
    bool todasCajas = false;
    // The range that report ran for ("dd/mm/yyyy"): what the transfer's
    // parameter, the hand-over and the range closing's question take, never
    // a text typed since. Blank ends are the day's.
    QString desde, hasta;
    // The box as the cashier reads it ("1").
    QString CajaVisible() const { return caja.trimmed(); }
};

// What the closing commands read from and ask of the console: its date box,
// its box list, the box and date of the report on screen, the range of a
// range-mode closing, the vouchers picked for a hand-over, and the commands
// they run when they are done. The window answers with its controls; a test
// answers with plain values.
class IConsolaCaja {
public:
    virtual ~IConsolaCaja() = default;
    // The text of the operating-date box, "dd/mm/yyyy".
    virtual QString TextoFecha() const = 0;
    // The text of the box list ("   1    CAJA UNO").
    virtual QString TextoCaja() const = 0;
    virtual QString CajaReporte() const = 0;
    virtual QString FechaReporte() const = 0;
    virtual void FijarCajaReporte(const QString& caja) = 0;
    // The box and day of the last report written whole and shown; nothing
    // while no such report is on screen (a run cancelled, refused or cut
    // short). By default the report's box and date.
    virtual std::optional<DiaEnPantalla> InformeEnPantalla() const {
        return DiaEnPantalla{CajaReporte(), FechaReporte(), false, {}, {}};
    }
    // A report run has started and not yet ended: nothing is on screen
    // until it does.
    virtual bool InformeEnCurso() const { return false; }
    // "Todas las Cajas" is ticked now.
    virtual bool TodasCajas() const { return false; }
    virtual bool CierreCajaRango() const = 0;
    virtual QString& FhRangoDesde() = 0;
    virtual QString& FhRangoHasta() = 0;
    // The vouchers picked for the hand-over: no choice (every voucher), or
    // the chosen keys "TC-number|TC-number", which may be none.
    virtual ComprobantesElegidos ComprobantesIncluidos() const = 0;
    // "Aceptar  >>>": re-reads the closing record and rebuilds the report.
    virtual void Aceptar() = 0;
    // "&Imprimir", "Mensaje" and "Enviar Información" as the daily closing
    // runs them.
    virtual void Imprimir() = 0;
    virtual void Mensaje() = 0;
    virtual void EnviarInformacion() = 0;
};

// The console's commands on the cash box: re-open, "Cierre Diario" with the
// transfer of the balance, "Cierre X ", "Cierre Z" and "Transferencias".
// Every question goes through Dialogos(); the writes of one command land
// together in one transaction of the main connection or not at all.
class ComandosCaja {
public:
    explicit ComandosCaja(IConsolaCaja& consola) : m_consola(consola) {}

    // "Abrir caja cerrada".
    void AbrirCaja();
    // "Cierre Diario".
    void CierreDiario();
    // "Cierre X ".
    void CierreX();
    // "Cierre Z".
    void CierreZ();
    // "Transferencias".
    void Transferencias();
    // "Ajuste de Caja": the cash movement window with the console's defaults
    // (voucher type, cash account, operating date, counter-account "511").
    void AjusteCaja();

    // What follows a window of the console that may have saved: `cierre`
    // (the window's own close: its last values stored) and, when `armar`,
    // the page made again, as one command named `orden`. A held database
    // met there says what stands (`queQuedo`, what the window saved; empty
    // when nothing) and that the page was not made again, never that
    // nothing was stored. After a stop the cashier heard in the window it
    // waits no more and says nothing more (ComandoBD::Sigue).
    void TrasVentana(const QString& orden, const QString& queQuedo, bool armar,
                     const std::function<void()>& cierre = {});
    // What a stop after a save says is left when the page was not made again.
    static QString TextoPaginaSinArmar();

    // The selected box: the list's first four characters, four wide ("   1").
    QString CajaSeleccionada() const;
    // A box is chosen in the list; without one "Seleccione la caja a
    // cerrar." is said and the command writes nothing.
    bool cajaElegida() const;
    // The box and day a writing command acts on: the report's on screen,
    // when the date box and the box list still show them. Otherwise (a date
    // typed and not applied, another box chosen, a run cancelled or not
    // whole) the cashier is told to press "Aceptar  >>>" first, and what the
    // command did not do (`efecto`, kNoSeGrabo unless given), and nothing.
    std::optional<DiaEnPantalla> DiaAEscribir(const QString& efecto = QString::fromUtf8(kNoSeGrabo)) const;
    // The same after the checks of a box chosen and a valid date.
    std::optional<DiaEnPantalla> CajaYDiaAEscribir(const QString& efecto = QString::fromUtf8(kNoSeGrabo)) const;
    // The box and day a command of one box acts on (a count, the float, the
    // card review, a closing, its re-open, a transfer, a movement): with
    // "Todas las Cajas" ticked the page shows no single box, so `orden` is
    // refused in words that say a box must be chosen, and nothing.
    // `conCaja` adds the checks of CajaYDiaAEscribir.
    std::optional<DiaEnPantalla> DiaDeUnaCaja(const QString& orden, bool conCaja = true,
                                              const QString& efecto = QString::fromUtf8(kNoSeGrabo)) const;
    // The same for a command that opens a window (the count, the float, the
    // movements, the card review): refused, it says that its window was not
    // opened (TextoNoSeAbrio), not that nothing was stored.
    std::optional<DiaEnPantalla> DiaDeVentana(const QString& orden, bool conCaja = true) const;
    // What a command refused before it began did not do: nothing stored,
    // or for a command that opens a window, "la ventana de "<orden>" no se
    // abrió.".
    static constexpr const char* kNoSeGrabo = "no se grabó nada.";
    static QString TextoNoSeAbrio(const QString& orden);
    // The refusal's text for `orden` while every box is shown.
    static QString TextoTodasLasCajas(const QString& orden);
    // The box and day the hand-over choice was made on, when the date box
    // and the box list still show them: the choice may then be applied.
    // Otherwise it is said that the choice stays as it is, unapplied, and
    // how to apply it, and nothing.
    std::optional<DiaEnPantalla> DiaDeLaEleccion() const;
    // The refusal's text: what is on screen and what the boxes show, then
    // what the command did not do.
    static QString TextoOtroDia(const std::optional<DiaEnPantalla>& enPantalla, const QString& fecha,
                                const QString& caja, bool todasCajas,
                                const QString& efecto = QString::fromUtf8(kNoSeGrabo));
    // The same for the hand-over choice (which says its own effect).
    static QString TextoEleccionOtroDia(const std::optional<DiaEnPantalla>& enPantalla, const QString& fecha,
                                        const QString& caja, bool todasCajas, const QString& efecto = {});
    // The refusal while the report is still being made: what the command
    // did not do, and to wait for the report.
    static QString TextoInformeEnCurso(const QString& efecto);
    // The selected box on the date box's date is still open. A closed one is
    // refused in the shared text that names its closing (kind, user, time),
    // with `consecuencia` ("no se pueden ingresar movimientos") and the hint
    // to re-open it; the command then writes nothing.
    bool cajaAbierta(const QString& consecuencia) const;
    // The check a write for the selected box and date makes inside its own
    // transaction (see CierreAperturaCaja::ComprobarCajaAbierta): nothing
    // when the box is still open, else what to tell once the transaction
    // ended (the closing, with `consecuencia`, or the database's complaint).
    std::optional<QString> CajaCerradaAlGrabar(const QString& consecuencia) const;

    // The operating date has restaurant orders not yet paid; with
    // mayorACero only those of a positive total count. Empty when the
    // orders could not be read (the error is in the main connection's list).
    static std::optional<bool> MesasAbiertas(const QString& fecha, bool mayorACero);

    // The argument of the transfer program: "@DESDECOMANDA" + unit, then the
    // box, the first date ("01/01/1900" when desdeInicio), the last date and
    // the vouchers ("|" written as "@"), joined by "|". The launcher passes
    // only what follows a blank, so no field keeps one.
    static QString ParametroTransferencia(const QString& unegocio, const QString& caja, const QString& desde,
                                          const QString& hasta, const QString& comprobantes, bool desdeInicio);

    static constexpr const char* kProgramaTransferencia = "shell:Pendar";

private:
    struct Destino {
        QString codigo;  // the configured destination box, trimmed
        QString texto;   // code + ": " + its description
    };
    // Empty when no box is set, or when it is the box being closed.
    // nullopt when the setting could not be read (said).
    static std::optional<Destino> destino(const QString& cajaCerrada);
    // The closing's own check, first in its transaction: a box found closed
    // undoes it and is told, with `consecuencia`.
    static bool cajaAbiertaAlCerrar(clsConexionBD::Transaccion& tx, const QString& caja, const QString& fecha,
                                    const QString& consecuencia);
    // Every text is a date; else "La Fecha Ingresada no es válida!!!".
    bool fechasValidas(const QStringList& fechas) const;
    // The report's box and day when the boxes above still show them, else
    // `rechazo`'s text is said with `efecto` (TextoInformeEnCurso(efecto)
    // while the report is still being made).
    using TextoRechazo = QString (*)(const std::optional<DiaEnPantalla>&, const QString&, const QString&, bool,
                                     const QString&);
    std::optional<DiaEnPantalla> diaArriba(TextoRechazo rechazo, const QString& efecto) const;
    bool confirmarSinConteo(const DiaEnPantalla& dia) const;
    bool preguntarTransferencia(const Destino& d, const DiaEnPantalla& dia) const;
    // The transfer program's argument: the box and range of the report on
    // screen, the vouchers as they stand now.
    QString parametroTransferencia(bool desdeInicio, const DiaEnPantalla& dia) const;
    // The same over the vouchers `elegidos`.
    QString parametroTransferencia(bool desdeInicio, const DiaEnPantalla& dia, const ComprobantesElegidos& elegidos) const;
    // The cashier left no voucher ticked: said, and true; nothing is then
    // handed to the transfer program (its empty list means every voucher).
    bool sinComprobantesATransferir() const;
    bool sinComprobantesATransferir(const ComprobantesElegidos& elegidos) const;
    // How the start of the transfer program went: the process id, or 0 and
    // why it did not start, in the cashier's words, not yet said.
    struct InicioTransferencia {
        qint64 tarea = 0;
        QString motivo;
    };
    static InicioTransferencia iniciarTransferencia(const QString& parametro);
    // Starts the program; one that does not start is said, alone.
    static bool transferir(const QString& parametro);
    // The box's record of the date closed with its totals over the vouchers
    // of the hand-over and, with `conDia`, the day marked closed, in one
    // transaction after its check; `idCierre` gets the record closed. True
    // once committed.
    bool cerrarFecha(const QString& caja, const QString& fecha, const QString& consecuencia, bool conDia,
                     qint32* idCierre = nullptr);
    // Every date from `desde` to `hasta`, with the balances of the box.
    bool cerrarRango(const QString& caja, const QString& desde, const QString& hasta, const QString& consecuencia);

    IConsolaCaja& m_consola;
};
