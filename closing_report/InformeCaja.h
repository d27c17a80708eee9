#pragma once
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "ContextoInforme.h"

class ProgresoInforme;
class SeleccionComprobantes;

// What the console hands to a report run: its controls and range state at the
// moment "Aceptar" runs the report.
struct EntradaInforme {
    QString TextoFecha;  // the operating-date box, as typed
    QString TextoCaja;   // the cash-box list's text: code, blanks, description
    bool TodasCajas = false;
    bool CierreCajaRango = false;
    QString FhRangoDesde;
    QString FhRangoHasta;
    OpcionesInforme Opciones;
    QString ArchTemp;  // the page to write (PaginaInforme::CrearTemp)
};

// The console's form state that a run sets and its commands read afterwards.
// A run updates it as it goes (so a run that stops keeps what it got to);
// UltimoReporte changes only when a page is complete.
struct EstadoInforme {
    QString FhOperativa;
    QString CajaReporte;
    QString FechaReporte;
    QString Estado;  // "Abierto" or "Cerrado", for the state label
    bool Cerrada = false;
    QString FiltroReporte;
    bool IncluirRendidos = false;
    double BilletesRendidos = 0;
    qint32 IdCierre = 0;  // the closing record of the report's box and date
    QString UltimoReporte;
};

// The sections of the page, in the order they are written.
enum class Seccion : int {
    SaldoConsolidado = 1,  // "saldo consolidado": balances, cash detail, over/short
    SaldoDetallado,        // "saldo detallado"
    SaldoTarjetas,         // "Resumen de cobranzas con Tarjetas"
    AcumuladoVentas,       // "Total Venta por Comprobante"
    CobranzasCtaCte,       // "Cobranzas en Cuenta Corriente"
    VentasCtaCte,          // "Ventas en Cuenta Corriente"
    Transferencias,        // "Detalle de Transferencias Realizadas"
    Egresos,               // cash-expense detail
    Ingresos,              // cash-income detail
    Cancelados,            // "Detalle de Comprobantes Cancelados"
    PorRubro,              // sales by rubro (inside the detail block from here on)
    VentaProductos,
    BandaHoraria,
    DetalleVentas,
    DetalleCobranzas,
    Excluidos,
    DetalleDiario,
    DetalleMensual,
};
inline constexpr int kSecciones = 18;

// The closing report of a cash box and operating date (or date range): the
// frame of the page (period, box, closing record and state, header, the
// sections in their order with the option that guards each, the signature
// footer), written into the page file while a progress frame shows each step
// and a cancel request is honoured between steps.
//
// The balance sections are built in; the others are plugged in with
// EstablecerSeccion as they are written. A section receives the run's
// context and writes into the open page; its guard and its progress title are
// the frame's.
class InformeCaja {
public:
    using EscritorSeccion = std::function<void(ContextoInforme&)>;

    InformeCaja(ProgresoInforme& progreso, const SeleccionComprobantes& seleccion);

    void EstablecerSeccion(Seccion seccion, EscritorSeccion escritor);
    bool TieneSeccion(Seccion seccion) const;

    // The state of the closing as soon as it is read (the console colours its
    // label and enables its buttons: closed disables "Cierre Diario",
    // "Conteo Billetes" and "Fondo Fijo" and enables "Abrir caja cerrada").
    std::function<void(const QString& estado, bool cerrada)> AlLeerEstado;
    // Range mode: loads the hand-over selection for the range start and box;
    // its queries go through the run's context.
    std::function<void(ContextoInforme& ctx, const QString& fhDesde, const QString& caja)> CargarSeleccion;

    // Writes the page. Completo: the page is in entrada.ArchTemp and
    // estado.UltimoReporte names it; the console shows it. FechaIncorrecta:
    // "Fecha incorrecta" was shown and nothing written. Cancelado and
    // Abandonado: the frame is hidden, the file closed and not to be shown.
    // A page the disk could not hold is asked as error 75: "Reintentar"
    // runs the report again into the same file.
    // The run-time cash box gCaja becomes the report's box.
    ResultadoInforme verDetalleCaja(const EntradaInforme& entrada, EstadoInforme& estado);

    // Time spent in the database by the last run (reset at each run, keeping
    // registrarTextos).
    MedicionConsultas& Medicion() { return m_medicion; }

private:
    // One run; nothing when the page could not be written and the user
    // asked to run it again.
    std::optional<ResultadoInforme> correr(const EntradaInforme& entrada, EstadoInforme& estado);
    void cabecera(ContextoInforme& ctx, const EntradaInforme& entrada);
    void secciones(ContextoInforme& ctx);
    void pie(ContextoInforme& ctx);

    ProgresoInforme& m_progreso;
    const SeleccionComprobantes& m_seleccion;
    std::array<EscritorSeccion, kSecciones + 1> m_secciones;
    MedicionConsultas m_medicion;
};
