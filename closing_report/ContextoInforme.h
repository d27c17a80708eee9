#pragma once
#include <QElapsedTimer>
#include <QList>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

#include "CierreAperturaCaja.h"
#include "ErrorInfo.h"

class clsConexionBD;
class clsRecordset;
class EscritorInforme;
class ProgresoInforme;
class SeleccionComprobantes;
namespace SeccionDetalleDiario {
struct LeidoDiario;
}

// The seventeen display options of the console, as its check boxes hold them
// (0 unticked, 1 ticked, 2 grayed). The report reads them once per run.
struct OpcionesInforme {
    int ChkbandaHoraria = 0;
    int ChkPorRubro = 0;
    int ChkDetalleVentas = 0;
    int ChkDetalle = 0;
    int chkDetalleCobranzas = 0;
    int chkDetalleDiario = 0;
    int ChkDetalleMensual = 0;
    int chkNoMostrarCancelados = 0;
    int chkOcultarResumenCobranzaTj = 0;
    int chkOcultarTotalVentaCpte = 0;
    int chkOcultarDetalleCBCTACTE = 0;
    int chkOcultarVentasCtaCte = 0;
    int chkOcultarTransferencias = 0;
    int chkOcultarIngresos = 0;
    int chkOcultarEgresos = 0;
    int chkIncluirCptesRendidos = 0;  // the report reads the stored key instead
    int chkMostrarExcluidos = 0;
};

enum class ResultadoInforme {
    Completo,         // the page was written and can be shown
    FechaIncorrecta,  // the date box held no date: nothing was written
    Cancelado,        // "Cancelar proceso" stopped the run at a step
    Abandonado,       // an error the user chose not to retry or skip
};

// Time spent inside the database during a run: every query of the report
// and the lookups it asks of other modules. The benchmark compares it with
// the whole run.
struct MedicionConsultas {
    int consultas = 0;
    qint64 nanosegundos = 0;
    bool registrarTextos = false;
    QStringList textos;  // the report's own SQL texts, when registrarTextos
};

// Thrown inside a run to leave it at once (cancel, abandon); the frame
// catches it, closes the file and answers with the reason.
struct InterrupcionInforme {
    ResultadoInforme motivo;
};

// The values one report run shares with all its sections, and the steps every
// section uses: the progress step, the row class, the section title, the
// generic table, amounts, literals and queries.
class ContextoInforme {
public:
    ContextoInforme(clsConexionBD& conexion, EscritorInforme& archivo, ProgresoInforme& progreso,
                    const SeleccionComprobantes& seleccion, MedicionConsultas& medicion);

    clsConexionBD& cn;
    EscritorInforme& NumeroArc;
    ProgresoInforme& progreso;
    const SeleccionComprobantes& seleccion;
    MedicionConsultas& medicion;

    OpcionesInforme opciones;
    QString FhOperativa;       // the date box's text, as typed
    QString FhDesde, FhHasta;  // the period, "dd/mm/yyyy" texts
    QString FechaReporte;
    QString Caja;              // the report's box, 4 characters; empty for every box
    QString CajaReporte;
    bool TodasCajas = false;
    bool Cerrada = false;      // the state of the report's box and date is "Cerrado"
    bool CierreCajaRango = false;
    QString FhRangoDesde, FhRangoHasta;
    qint32 IdCierre = 0;       // the closing record of the report's box and date
    // The closings whose handed-over lines are still the page's own: the
    // report's; with every box, each box's closing of the date
    // (SeccionesSaldo::CierresPropios).
    QList<qint32> CierresPropios;

    // A closed box whose closing kept neither its choice nor a transfer's
    // marks: the totals its record stored. The sections that would need the
    // vouchers it was made over state these, never the day's lines.
    std::optional<CierreAperturaCaja::TotalesCierre> TotalesSinDetalle;
    // The same on the page over every box, of each closed box (by its
    // trimmed code) whose closing kept neither.
    QHash<QString, CierreAperturaCaja::TotalesCierre> TotalesSinDetallePorCaja;
    // The cashier chose on screen (a tick, "Marcar"/"Desmarcar"): every box's
    // own page is made over that choice, even a box none of whose vouchers
    // is listed.
    bool EleccionEnPantalla = false;
    double BilletesRendidos = 0;
    QString CuentaEfectivo;
    bool IncluirRendidos = false;
    bool SaldoAnteriorGeneral = false;  // CierreCajaConSaldoanterior
    bool SaldoAnteriorEF = false;       // EFCierreCajaConSaldoanterior, or the general flag
    QString CondicionCaja;     // " IDCAJAS = '0001'" or empty; sections put AND / WHERE in front
    QString FiltroReporte;
    QString RowActual = QStringLiteral("TableRowPar");
    int AnchoTabla = 0;
    // The sales sections' shared state: the statistics were rebuilt, and
    // the product table's rows the rubro section built for it.
    bool EstadisticasListas = false;
    QString FilasProductos;
    // The daily detail's rows and lookups, kept when the monthly detail,
    // whose window holds the daily's days, follows.
    std::shared_ptr<SeccionDetalleDiario::LeidoDiario> DetalleDiarioLeido;
    // One box's sale and credit-note headers of the period (their ids), as
    // the hourly bands listed them for the daily detail that follows: choosing
    // them asks every header of the period for its first ledger line, once.
    std::optional<QList<qint64>> VentasDeLaCaja;
    // Whether a period (its first and last date literals, "desde|hasta")
    // holds vouchers in pesos alone, as the sales sections asked it once per
    // run: such a period's article lines are in pesos as they stand, and
    // its statements ask no voucher for its rate.
    QHash<QString, bool> PeriodosEnPesos;

    // ---- progress ----------------------------------------------------------
    QString TituloPaso;
    QString DetallePaso;
    // Events run, the frame shows the title and the detail; a cancel request
    // ends the run here (InterrupcionInforme).
    void Paso();
    void Paso(const QString& titulo) {
        TituloPaso = titulo;
        Paso();
    }
    // A row's step: the detail "a" + separator + "b", written over the last
    // row's text, which keeps its room (no new text per row).
    void Paso(QStringView a, QChar separador, QStringView b) {
        DetallePaso.resize(0);
        DetallePaso.append(a).append(separador).append(b);
        Paso();
    }

    // ---- database ----------------------------------------------------------
    // Opens a read-only record set. A failure goes to the library's error
    // dialog: retry runs it again, ignore answers false (the caller goes on
    // as with no rows), anything else abandons the run.
    bool Consultar(const QString& sql, clsRecordset& rs);
    // Times a call that reaches the database outside Consultar.
    template <class F>
    auto Medir(F&& llamada) -> decltype(llamada()) {
        QElapsedTimer t;
        t.start();
        struct Fin {
            MedicionConsultas& m;
            QElapsedTimer& t;
            ~Fin() {
                m.nanosegundos += t.nsecsElapsed();
                ++m.consultas;
            }
        } fin{medicion, t};
        return llamada();
    }
    // Errors of steps that are not queries (file writes) go to the same
    // dialog; the answer is returned (4 retry, 5 go on); any other abandons.
    int Error(const ErrorInfo& error);
    // A failed read said through Error: the connection's first error, or
    // `sinDetalle` when the connection kept none.
    int ErrorDeLectura(const QString& sinDetalle);

    // The date text as the connection's date literal (a text that is no
    // date becomes a quoted text, which matches nothing).
    QString Fecha(const QString& texto) const;
    QString Texto(const QString& valor) const { return Texto(cn, valor); }  // quoted text literal
    static QString Texto(const clsConexionBD& conexion, const QString& valor);
    QString Numero(double valor) const;  // numeric literal

    // The closing time of the report's closing record (with every box, the
    // last closing of the date's records), read once per run: the head and the
    // cash detail both ask. Nothing when there is no record or it could not
    // be read.
    const std::optional<QVariant>& FechaCierre();

    // ---- page pieces ------------------------------------------------------
    // An amount with the configured decimals and thousands separators.
    static QString Importe(double valor) { return Importe(valor, -1); }
    // An amount with a given number of decimals.
    static QString Importe(double valor, int decimales);
    // A database value as the money formatter writes its text (configured
    // decimals, thousands separators when agrupar); each real's text made once.
    static QString ImporteDeValor(const QVariant& valor, bool agrupar = true);
    // A database value read as an amount, as its text reads (to the ten
    // thousandth; no value or no number: 0).
    static double Monto(const QVariant& valor);
    // An amount as the money formatter rounds it (configured decimals, no
    // grouping), read back: what a total adds of a written amount.
    static double Redondeado(double valor);
    // The same of a database value, from its own text.
    static double RedondeadoDeValor(const QVariant& valor);
    // A number in general form: no grouping, no trailing zeros, "," decimal.
    static QString NumeroGeneral(double valor);
    // A database date as the page shows it: dd/mm/yyyy, with the time when
    // it has one; other values as text.
    static QString TextoFecha(const QVariant& valor);

    // Switches the row class before a data row and answers the new one.
    const QString& CambiarFila();
    // The title bar of a section, AnchoTabla wide. The title is written as
    // given: a section that puts database text into it escapes it (Html).
    void TituloSeccion(const QString& titulo);
    // The generic table of an open record set: captions, one row per record
    // (the amount column, named Importe... or Egreso..., formatted and
    // summed), a progress step per row and the totals row.
    void EscribirTabla(clsRecordset& rs);

private:
    bool m_cierreLeido = false;
    std::optional<QVariant> m_fechaCierre;
};
