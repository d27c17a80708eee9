#include "InformeCaja.h"

#include <QFile>

#include "CierreAperturaCaja.h"
#include "CuadreEfectivo.h"
#include "DetalleCobranzas.h"
#include "Dialogos.h"
#include "EscritorInforme.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "PaginaInforme.h"
#include "ProgresoInforme.h"
#include "SeccionDetalleDiario.h"
#include "SeccionDetalleVentas.h"
#include "SeccionesCierreGuardado.h"
#include "SeccionesMovimientos.h"
#include "SeccionesCtaCte.h"
#include "SeccionesSaldo.h"
#include "SeccionesVentas.h"
#include "SeleccionComprobantesExcluidos.h"
#include "SeleccionComprobantes.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

// One row of the section table: its progress title (empty: the section runs
// no step of its own), whether the step runs before the guard is tested, and
// the guard over the display options.
struct FilaSecciones {
    Seccion seccion;
    const char* titulo;
    bool pasoAntesDeGuarda;
    bool (*guarda)(const OpcionesInforme&);
};

const FilaSecciones kTabla[] = {
    {Seccion::SaldoConsolidado, "saldo consolidado", true, [](const OpcionesInforme&) { return true; }},
    {Seccion::SaldoDetallado, "saldo detallado", true, [](const OpcionesInforme&) { return true; }},
    {Seccion::SaldoTarjetas, "saldo tarjetas", true,
     [](const OpcionesInforme& o) { return o.chkOcultarResumenCobranzaTj == 0; }},
    {Seccion::AcumuladoVentas, "acumulado ventas", false,
     [](const OpcionesInforme& o) { return o.chkOcultarTotalVentaCpte == 0; }},
    {Seccion::CobranzasCtaCte, "cobranzas cta cte", false,
     [](const OpcionesInforme& o) { return o.chkOcultarDetalleCBCTACTE == 0; }},
    {Seccion::VentasCtaCte, "ventas cta cte", false, [](const OpcionesInforme& o) { return o.chkOcultarVentasCtaCte == 0; }},
    {Seccion::Transferencias, "Transferencias", false,
     [](const OpcionesInforme& o) { return o.chkOcultarTransferencias == 0; }},
    {Seccion::Egresos, "", false, [](const OpcionesInforme& o) { return o.chkOcultarEgresos == 0; }},
    {Seccion::Ingresos, "", false, [](const OpcionesInforme& o) { return o.chkOcultarIngresos == 0; }},
    {Seccion::Cancelados, "", false, [](const OpcionesInforme& o) { return o.chkNoMostrarCancelados != 1; }},
    {Seccion::PorRubro, "Detalle Rubros (todas las cajas)", false, [](const OpcionesInforme& o) { return o.ChkPorRubro == 1; }},
    {Seccion::VentaProductos, "Venta por Productos", false,
     [](const OpcionesInforme& o) { return o.ChkDetalleVentas == 1; }},
    {Seccion::BandaHoraria, "Banda Horaria", false, [](const OpcionesInforme& o) { return o.ChkbandaHoraria == 1; }},
    {Seccion::DetalleVentas, "Detalle de Ventas", false, [](const OpcionesInforme& o) { return o.ChkDetalle == 1; }},
    {Seccion::DetalleCobranzas, "", false, [](const OpcionesInforme& o) { return o.chkDetalleCobranzas == 1; }},
    {Seccion::Excluidos, "", false, [](const OpcionesInforme& o) { return o.chkMostrarExcluidos != 0; }},
    {Seccion::DetalleDiario, "Detalle Diario", false, [](const OpcionesInforme& o) { return o.chkDetalleDiario == 1; }},
    {Seccion::DetalleMensual, "Detalle Mensual", false, [](const OpcionesInforme& o) { return o.ChkDetalleMensual == 1; }},
};
static_assert(sizeof(kTabla) / sizeof(kTabla[0]) == kSecciones);

bool esSi(const QString& valor) { return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

// The console's selection as the closing stored it: the stored keys chosen
// (or no choice), every other candidate on screen left out.
SeleccionComprobantes seleccionGuardada(const SeleccionComprobantes& enPantalla, const ComprobantesElegidos& guardada) {
    SeleccionComprobantes s = enPantalla;
    s.Elegida = guardada.restringe;
    s.ComprobantesIncluidos = guardada.restringe ? guardada.lista : QString();
    s.ComprobantesExcluidos.clear();
    if (!guardada.restringe) return s;
    QSet<QString> elegidas;
    for (const QString& k : guardada.Claves()) elegidas.insert(k.toUpper());
    for (const SeleccionComprobantes::Candidato& c : std::as_const(s.Candidatos))
        if (!elegidas.contains(c.Clave().toUpper()))
            SeleccionComprobantes::AgregarClave(s.ComprobantesExcluidos, c.Clave());
    return s;
}

constexpr int kReintentar = 4;

// Each closed box's scope on the report's date, as its own page reads it:
// its stored choice, else the vouchers its transfer marked, else only its
// record's totals. The run is left when one cannot be read and the cashier
// does not retry; nullopt when the records could not be read (said).
struct AlcanceDeCaja {
    QString caja;  // trimmed
    CierreAperturaCaja::AlcanceCierre alcance;
    qint32 id = 0;
};
std::optional<QList<AlcanceDeCaja>> alcancesDeCadaCaja(ContextoInforme& ctx) {
    struct Registro {
        QString caja;
        qint32 id;
    };
    QList<Registro> registros;
    {
        clsRecordset rs;
        if (!ctx.Consultar(QStringLiteral("Select IdCaja, IdCierre from V_Mv_CierreCaja where FechaOperativa = ") +
                               ctx.cn.LiteralFecha(ctx.FechaReporte) + QStringLiteral(" and FechaCierre is not null"),
                           rs))
            return std::nullopt;  // said, and the cashier chose to go on
        for (; !rs.Eof(); rs.MoveNext())
            registros.append({clsFunciones::NoNulo(rs.Valor(0)).trimmed(), rs.Valor(1).toInt()});
    }
    QList<AlcanceDeCaja> r;
    QSet<QString> cerradas;
    for (const Registro& reg : std::as_const(registros)) {
        std::optional<CierreAperturaCaja::AlcanceCierre> alcance;
        while (!(alcance = ctx.Medir([&] { return CierreAperturaCaja::LeerAlcanceCierre(reg.id); })))
            if (ctx.ErrorDeLectura(QStringLiteral("No se pudo leer qué comprobantes abarcó el cierre de la caja ") +
                                   reg.caja + QLatin1Char('.')) != kReintentar)
                throw InterrupcionInforme{ResultadoInforme::Abandonado};
        if (!alcance->Cerrado() || cerradas.contains(reg.caja)) continue;
        cerradas.insert(reg.caja);
        r.append({reg.caja, *alcance, reg.id});
    }
    return r;
}

// The page over every box in range mode is made over each box's own scope,
// as each box's page is: a closed box's closing's (its stored choice, else
// the vouchers its transfer marked; one made over every voucher, or that
// kept neither, every voucher of the box listed and what it handed over),
// an open box's ticks on screen. Nothing when no box of the date is closed
// (the ticks on screen are every box's scope then).
std::optional<SeleccionComprobantes> seleccionDeCadaCaja(ContextoInforme& ctx, const SeleccionComprobantes& enPantalla,
                                                         const QList<AlcanceDeCaja>& alcances) {
    QSet<QString> cerradas;
    QStringList claves;
    for (const AlcanceDeCaja& a : alcances) {
        cerradas.insert(a.caja);
        // A record that kept neither reads its marks as a choice of none:
        // it is taken as closed over every voucher, as its own page is.
        if (a.alcance.elegidos.restringe && !a.alcance.SoloTotales()) {
            claves << a.alcance.elegidos.Claves();
            continue;
        }
        // Closed over every voucher (or, keeping neither choice nor marks,
        // taken as such): the box's candidates and what its closing handed over.
        for (const SeleccionComprobantes::Candidato& c : enPantalla.Candidatos)
            if (c.caja.trimmed() == a.caja) claves << c.Clave();
        // A record that kept neither has just been read to mark nothing.
        if (a.alcance.SoloTotales()) continue;
        std::optional<ComprobantesElegidos> marcas;
        while (!(marcas = ctx.Medir([&] { return CierreAperturaCaja::LeerMarcasCierre(a.id); })))
            if (ctx.ErrorDeLectura(QStringLiteral("No se pudo leer qué comprobantes rindió el cierre de la caja ") + a.caja +
                                   QLatin1Char('.')) != kReintentar)
                throw InterrupcionInforme{ResultadoInforme::Abandonado};
        claves << marcas->Claves();
    }
    if (cerradas.isEmpty()) return std::nullopt;
    for (const SeleccionComprobantes::Candidato& c : enPantalla.Candidatos)
        if (c.marcado && !cerradas.contains(c.caja.trimmed())) claves << c.Clave();
    claves.removeDuplicates();
    return seleccionGuardada(enPantalla, ComprobantesElegidos::Solo(claves.join(QLatin1Char('|'))));
}

// The part a section is, when the page is of a closed box that kept
// neither its choice nor a transfer's marks and the section lists the
// vouchers the closing took: it states the record instead.
std::optional<SeccionesCierreGuardado::Parte> sinDetalle(const ContextoInforme& ctx, Seccion seccion) {
    using P = SeccionesCierreGuardado::Parte;
    if (!ctx.TotalesSinDetalle) return std::nullopt;
    switch (seccion) {
        case Seccion::SaldoDetallado: return P::SaldoDetallado;
        case Seccion::SaldoTarjetas: return P::Tarjetas;
        case Seccion::CobranzasCtaCte: return P::CobranzasCtaCte;
        case Seccion::DetalleCobranzas: return P::DetalleCobranzas;
        case Seccion::Excluidos: return P::Excluidos;
        default: return std::nullopt;
    }
}

// On the page over every box, a section that lists vouchers and holds a
// box that speaks only through its record: the line that names it.
bool sinDetalleEnTodas(const ContextoInforme& ctx, Seccion seccion) {
    if (!ctx.TodasCajas || ctx.TotalesSinDetallePorCaja.isEmpty()) return false;
    return seccion == Seccion::SaldoDetallado || seccion == Seccion::SaldoTarjetas ||
           seccion == Seccion::CobranzasCtaCte || seccion == Seccion::DetalleCobranzas;
}

}  // namespace

InformeCaja::InformeCaja(ProgresoInforme& progreso, const SeleccionComprobantes& seleccion)
    : m_progreso(progreso), m_seleccion(seleccion) {
    EstablecerSeccion(Seccion::SaldoConsolidado, SeccionesSaldo::SaldoConsolidado);
    EstablecerSeccion(Seccion::SaldoDetallado, SeccionesSaldo::SaldoDetallado);
    EstablecerSeccion(Seccion::SaldoTarjetas, SeccionesMovimientos::SaldoTarjetas);
    EstablecerSeccion(Seccion::AcumuladoVentas, SeccionesMovimientos::AcumuladoVentas);
    EstablecerSeccion(Seccion::Transferencias, SeccionesMovimientos::Transferencias);
    EstablecerSeccion(Seccion::Egresos, SeccionesMovimientos::Egresos);
    EstablecerSeccion(Seccion::Ingresos, SeccionesMovimientos::Ingresos);
    EstablecerSeccion(Seccion::Cancelados, SeccionesMovimientos::Cancelados);
    SeccionesVentas::RegistrarProcedimientos();
    EstablecerSeccion(Seccion::PorRubro, SeccionesVentas::PorRubro);
    EstablecerSeccion(Seccion::VentaProductos, SeccionesVentas::VentaProductos);
    EstablecerSeccion(Seccion::BandaHoraria, SeccionesVentas::BandaHoraria);
    EstablecerSeccion(Seccion::DetalleVentas, SeccionDetalleVentas::Escribir);
    EstablecerSeccion(Seccion::CobranzasCtaCte, SeccionesCtaCte::CobranzasCtaCte);
    EstablecerSeccion(Seccion::VentasCtaCte, SeccionesCtaCte::VentasCtaCte);
    EstablecerSeccion(Seccion::DetalleCobranzas, DetalleCobranzas::cargaDetalleCobranzas);
    EstablecerSeccion(Seccion::Excluidos, SeccionExcluidos::Escribir);
    EstablecerSeccion(Seccion::DetalleDiario, SeccionDetalleDiario::EscribirDiario);
    EstablecerSeccion(Seccion::DetalleMensual, SeccionDetalleDiario::EscribirMensual);
}

void InformeCaja::EstablecerSeccion(Seccion seccion, EscritorSeccion escritor) {
    m_secciones[size_t(seccion)] = std::move(escritor);
}

bool InformeCaja::TieneSeccion(Seccion seccion) const { return bool(m_secciones[size_t(seccion)]); }

ResultadoInforme InformeCaja::verDetalleCaja(const EntradaInforme& entrada, EstadoInforme& estado) {
    // A page the disk could not hold is asked about: "Reintentar" runs the
    // report again into the same page, once the user has made room.
    for (;;)
        if (const std::optional<ResultadoInforme> r = correr(entrada, estado)) return *r;
}

std::optional<ResultadoInforme> InformeCaja::correr(const EntradaInforme& entrada, EstadoInforme& estado) {
    const bool textos = m_medicion.registrarTextos;
    m_medicion = MedicionConsultas{};
    m_medicion.registrarTextos = textos;

    EstadoEjecucion& e = Estado();
    clsConexionBD& cn = gConexion();
    EscritorInforme archivo;
    // The vouchers this run is over: those ticked on screen, or the ones a
    // closed box's closing stored (set at step 15).
    SeleccionComprobantes seleccion;
    ContextoInforme ctx(cn, archivo, m_progreso, seleccion, m_medicion);
    ctx.opciones = entrada.Opciones;
    ctx.TodasCajas = entrada.TodasCajas;
    ctx.CierreCajaRango = entrada.CierreCajaRango;
    ctx.FhRangoDesde = entrada.FhRangoDesde;
    ctx.FhRangoHasta = entrada.FhRangoHasta;

    try {
        // 1. The keys of the run. A key that could not be read (said, and
        // left) ends the run: a blank taken from it would shape the page.
        const auto clave = [&](const QString& nombre) {
            const std::optional<QString> valor = ctx.Medir([&] { return CfgLeida(nombre); });
            if (!valor) throw InterrupcionInforme{ResultadoInforme::Abandonado};
            return *valor;
        };
        ctx.SaldoAnteriorGeneral = esSi(clave(QStringLiteral("CierreCajaConSaldoanterior")));
        ctx.SaldoAnteriorEF = ctx.SaldoAnteriorGeneral || esSi(clave(QStringLiteral("EFCierreCajaConSaldoanterior")));
        const QString claveRendidos =
            QStringLiteral("CIERRECAJA_") + e.gUsuario.trimmed() + QStringLiteral("_INCLUIRRENDIDOS");
        ctx.IncluirRendidos = clave(claveRendidos).trimmed() == QLatin1String("1");
        estado.IncluirRendidos = ctx.IncluirRendidos;
        m_progreso.Limpiar();

        // 2. The report's box. An empty list leaves the run-time box as it
        // was and the report runs for it; so does every box, which is no box
        // a later window could take for its own.
        const QString textoCaja = entrada.TodasCajas ? QString() : entrada.TextoCaja;
        if (!textoCaja.isEmpty()) e.gCaja = clsFunciones::CompletarCodigo(textoCaja.left(4), 4);
        QString caja;
        if (!entrada.TodasCajas) {
            caja = textoCaja.isEmpty() ? e.gCaja : clsFunciones::CompletarCodigo(textoCaja.left(4).trimmed(), 4);
            caja = clsFunciones::CompletarCodigo(caja, 4);
        }
        ctx.Caja = caja;

        // 3. The cash account. One that could not be read is no account:
        // only a retry goes on, as the page's cash would leave it out.
        std::optional<QString> cuentaEfectivo;
        while (!(cuentaEfectivo = ctx.Medir([] { return CierreAperturaCaja::LeerCuentaEfectivo(); })))
            if (ctx.ErrorDeLectura(QStringLiteral("No se pudo leer la cuenta de efectivo.")) != kReintentar)
                throw InterrupcionInforme{ResultadoInforme::Abandonado};
        ctx.CuentaEfectivo = *cuentaEfectivo;

        // 4. The operating date.
        ctx.FhOperativa = entrada.TextoFecha;
        estado.FhOperativa = ctx.FhOperativa;
        if (!clsFunciones::TextoAFecha(ctx.FhOperativa)) {
            Dialogos().MsgBox(QStringLiteral("Fecha incorrecta"), vb::vbOKOnly);
            return ResultadoInforme::FechaIncorrecta;
        }

        // 5-6.
        m_progreso.Mostrar();
        ctx.Paso(QStringLiteral("Preparando lectura"));
        ctx.CajaReporte = caja;
        ctx.FechaReporte = ctx.FhOperativa;
        estado.CajaReporte = ctx.CajaReporte;
        estado.FechaReporte = ctx.FechaReporte;

        // 7-10. The closing record, the counted cash and the state.
        qint32 id = 0;
        // A record that could not be read (a held database, a cut
        // connection), said and left, ends the run: nothing after it is
        // read as if the box had no record.
        if (!ctx.Medir([&] { return CierreAperturaCaja::VerificaApertura(caja, ctx.FhOperativa, id); })) {
            m_progreso.Ocultar();
            return ResultadoInforme::Abandonado;
        }
        ctx.IdCierre = id;
        estado.IdCierre = id;
        ctx.CierresPropios = SeccionesSaldo::CierresPropios(ctx);
        // Counted cash and a state that could not be read are neither 0 nor
        // "open": the page would state a false over/short or an open box.
        std::optional<double> rendidos;
        while (!(rendidos = ctx.Medir(
                     [&] { return CierreAperturaCaja::LeerEfectivoInformado(ctx.CajaReporte, ctx.FechaReporte); })))
            if (ctx.ErrorDeLectura(QStringLiteral("No se pudo leer el efectivo informado.")) != kReintentar)
                throw InterrupcionInforme{ResultadoInforme::Abandonado};
        ctx.BilletesRendidos = *rendidos;
        estado.BilletesRendidos = ctx.BilletesRendidos;
        CierreAperturaCaja::EstadoCierre leido;
        while ((leido = ctx.Medir([&] { return CierreAperturaCaja::LeerEstadoCierre(caja, ctx.FhOperativa); }))
                   .estado == CierreAperturaCaja::EstadoCierre::Estado::Fallida) {
            ErrorInfo causa = leido.error;
            if (!causa.hayError()) causa = ErrorInfo{5, QStringLiteral("No se pudo leer el estado de la caja."), {}, {}};
            if (ctx.Error(causa) != kReintentar) throw InterrupcionInforme{ResultadoInforme::Abandonado};
        }
        estado.Estado = QString::fromLatin1(leido.Cerrada() ? CierreAperturaCaja::kCerrado : CierreAperturaCaja::kAbierto);
        ctx.Cerrada = leido.Cerrada();
        estado.Cerrada = ctx.Cerrada;
        if (AlLeerEstado) AlLeerEstado(estado.Estado, estado.Cerrada);

        // 11-12. The page and its head.
        ctx.RowActual = QStringLiteral("TableRowPar");
        while (!archivo.Abrir(entrada.ArchTemp))
            if (ctx.Error(ErrorInfo{75, QStringLiteral("No se pudo crear el informe ") + entrada.ArchTemp +
                                            QStringLiteral(": ") + archivo.ErrorApertura(),
                                    {}, {}}) != kReintentar)
                throw InterrupcionInforme{ResultadoInforme::Abandonado};
        archivo.Linea(PaginaInforme::getCabeceraHTML2(QStringLiteral("CtrlDiff"), false));

        // 13. The period and the filter of the current-account sections.
        if (ctx.CierreCajaRango) {
            ctx.FhDesde = entrada.FhRangoDesde;
            ctx.FhHasta = entrada.FhRangoHasta;
        } else {
            ctx.FhDesde = ctx.FhOperativa;
            ctx.FhHasta = ctx.FhOperativa;
        }
        ctx.FiltroReporte = QStringLiteral(" WHERE ") + QStringLiteral("  (FECHA>=") + ctx.Fecha(ctx.FhDesde) +
                            QStringLiteral(" AND FECHA<=") + ctx.Fecha(ctx.FhHasta) + QStringLiteral(") ");
        if (!caja.trimmed().isEmpty()) ctx.FiltroReporte += QStringLiteral(" AND IDCAJAS = ") + ctx.Texto(caja);
        ctx.FiltroReporte += QStringLiteral(" AND (OrdenDeCompra = '' or OrdenDeCompra is null) ");
        estado.FiltroReporte = ctx.FiltroReporte;

        // 14. The box condition every later section uses.
        ctx.CondicionCaja =
            caja.trimmed().isEmpty() || entrada.TodasCajas ? QString() : QStringLiteral(" IDCAJAS = ") + ctx.Texto(caja);

        // 15. Range mode: the hand-over selection for the range.
        if (ctx.CierreCajaRango && CargarSeleccion) CargarSeleccion(ctx, ctx.FhDesde, caja);
        // A closed box's page is made over the choice its closing stored, as
        // its record and tickets are, never over what is ticked now.
        // One that kept no choice is made over the vouchers its transfer
        // marked; one that kept neither states its record's totals where
        // the vouchers would be needed.
        seleccion = m_seleccion;
        ctx.EleccionEnPantalla = m_seleccion.Elegida;
        if (ctx.Cerrada && !ctx.TodasCajas && ctx.IdCierre != 0) {
            std::optional<CierreAperturaCaja::AlcanceCierre> alcance;
            while (!(alcance = ctx.Medir([&] { return CierreAperturaCaja::LeerAlcanceCierre(ctx.IdCierre); })))
                // Only a retry goes on: the page of a closing whose choice
                // cannot be read is not made over another one.
                if (ctx.ErrorDeLectura(QStringLiteral("No se pudo leer qué comprobantes abarcó el cierre de la caja.")) !=
                    kReintentar)
                    throw InterrupcionInforme{ResultadoInforme::Abandonado};
            if (alcance->SoloTotales()) {
                seleccion = seleccionGuardada(m_seleccion, ComprobantesElegidos::Todos());
                ctx.TotalesSinDetalle = alcance->totales;
            } else if (alcance->Cerrado()) {
                seleccion = seleccionGuardada(m_seleccion, alcance->elegidos);
            }
        }
        if (ctx.TodasCajas)
            if (const std::optional<QList<AlcanceDeCaja>> alcances = alcancesDeCadaCaja(ctx)) {
                // A box that speaks only through its record's totals gives
                // the page over every box those, as its own page does.
                for (const AlcanceDeCaja& a : *alcances)
                    if (a.alcance.SoloTotales())
                        ctx.TotalesSinDetallePorCaja.insert(a.caja, a.alcance.totales);
                if (ctx.CierreCajaRango)
                    if (std::optional<SeleccionComprobantes> deCadaCaja = seleccionDeCadaCaja(ctx, m_seleccion, *alcances))
                        seleccion = std::move(*deCadaCaja);
            }
        // The chosen vouchers staged once, for every section that joins them.
        while (seleccion.Restringe() && !ctx.Medir([&] { return seleccion.Preparar(cn); }))
            if (ctx.ErrorDeLectura(QStringLiteral("No se pudo preparar la selección de comprobantes.")) != kReintentar)
                break;

        // 16-17.
        cabecera(ctx, entrada);
        secciones(ctx);

        // 18.
        pie(ctx);
        if (!archivo.Cerrar()) {
            // A cut page is no report: nothing of it is left to show, print or mail.
            QFile::remove(entrada.ArchTemp);
            if (ctx.Error(ErrorInformeNoEscrito(entrada.ArchTemp)) == kReintentar) {
                m_progreso.Ocultar();
                return std::nullopt;
            }
            throw InterrupcionInforme{ResultadoInforme::Abandonado};
        }
        m_progreso.Ocultar();
        estado.UltimoReporte = entrada.ArchTemp;
        return ResultadoInforme::Completo;
    } catch (const InterrupcionInforme& i) {
        m_progreso.Ocultar();
        // Every abandoned road ends here, whether at a query, a database
        // write or a write of the page: a cut page is no report and nothing
        // of it stays for a later road to show, print or mail. A cancelled
        // run keeps what it wrote, closed.
        if (i.motivo == ResultadoInforme::Abandonado)
            archivo.Descartar();
        else
            archivo.Cerrar();
        return i.motivo;
    }
}

void InformeCaja::cabecera(ContextoInforme& ctx, const EntradaInforme& entrada) {
    const EstadoEjecucion& e = Estado();
    EscritorInforme& arc = ctx.NumeroArc;

    QString cierre;
    if (ctx.Cerrada)
        if (const auto& fecha = ctx.FechaCierre()) cierre = ContextoInforme::TextoFecha(*fecha);
    if (ctx.AnchoTabla == 0) ctx.AnchoTabla = 100;

    const QString nombre = ctx.Medir([] { return Cfg(QStringLiteral("NOMBRE")); });
    const QDateTime ahora = ctx.Medir([] { return ObtieneFechaServidor(); });
    arc.Linea(QStringLiteral("<TABLE Border=1  WIDTH=100%>"));
    arc.Linea(QStringLiteral(" <tr>"));
    arc.Linea(QStringLiteral(" <td CLASS=TableTituloPrincipal WIDTH=50%>"));
    arc.Linea(Html(nombre));
    arc.Linea(QStringLiteral(" </td>"));
    arc.Linea(QStringLiteral("<TD CLASS=TableTituloPrincipal WIDTH=25%> Fecha Impresion: ") +
              ahora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" </TD>"));
    arc.Linea(QStringLiteral("<TD CLASS=TableTituloPrincipal WIDTH=25%> Terminal/PC: ") + Html(ctx.cn.ServidorConexion) +
              QStringLiteral(" </TD>"));
    arc.Linea(QStringLiteral(" </tr>"));
    arc.Linea(QStringLiteral("</TABLE>"));

    arc.Linea(QStringLiteral("<TABLE Border=1  WIDTH=100%>"));
    arc.Linea(QStringLiteral(" <tr>"));
    arc.Linea(QStringLiteral("<TD CLASS=TableSubcaption> Fecha Operativa: ") + Html(ctx.FhOperativa) +
              QStringLiteral(" </TD>"));
    arc.Linea(QStringLiteral("<TD CLASS=TableSubcaption> U.Negocio: ") + Html(e.gUNegocio) + QStringLiteral(" </TD>"));
    if (ctx.TodasCajas)
        arc.Linea(QStringLiteral("<TD CLASS=TableSubcaption> Caja: Todas </TD>"));
    else
        arc.Linea(QStringLiteral("<TD CLASS=TableSubcaption> Caja: ") + Html(entrada.TextoCaja) + QStringLiteral(" </TD>"));
    arc.Linea(QStringLiteral("<TD CLASS=TableSubcaption> Encargado...: ") + Html(e.gUsuario) + QStringLiteral("</TD>"));
    arc.Linea(QStringLiteral("<TD CLASS=TableSubcaption> Cierre: ") + Html(cierre) + QStringLiteral(" </TD>"));
    arc.Linea(QStringLiteral("</TABLE>"));
    arc.Linea(QStringLiteral("&nbsp "));
    arc.Linea(QStringLiteral("<TABLE WIDTH=100%> </TABLE>"));
}

void InformeCaja::secciones(ContextoInforme& ctx) {
    for (const FilaSecciones& fila : kTabla) {
        if (fila.seccion == Seccion::PorRubro) {
            // The detail sections go inside one block.
            ctx.NumeroArc.Linea(QStringLiteral(" <div style='background-color:#F3F6FA; width:100%;'>"));
        }
        const QString titulo = QString::fromLatin1(fila.titulo);
        if (fila.pasoAntesDeGuarda) ctx.Paso(titulo);
        if (!fila.guarda(ctx.opciones)) continue;
        // A page the disk already refused is not worth the rest of its sections.
        if (ctx.NumeroArc.HuboError()) return;
        const EscritorSeccion& escritor = m_secciones[size_t(fila.seccion)];
        if (!escritor) continue;
        if (!fila.pasoAntesDeGuarda && !titulo.isEmpty()) ctx.Paso(titulo);
        if (const auto parte = sinDetalle(ctx, fila.seccion)) {
            SeccionesCierreGuardado::SinDetalle(ctx, *parte);
            continue;
        }
        escritor(ctx);
        if (sinDetalleEnTodas(ctx, fila.seccion)) SeccionesCierreGuardado::PartesDelDia(ctx);
    }
}

void InformeCaja::pie(ContextoInforme& ctx) {
    EscritorInforme& arc = ctx.NumeroArc;
    arc.Linea(QStringLiteral(" </div>"));
    for (const char* l : {"<TABLE Border=0  WIDTH=100%>", " <tr>", " <td><br><br><br><br>", "    Firma Cajero", " </td>",
                          " <td><br><br><br><br>", "    Firma Encargado", " </td>", " </tr>", " </Table>"})
        arc.Linea(l);
    // The page ends with a carriage return before its line end.
    arc.Linea(QStringLiteral("</body></html>\r"));
}
