#include "RendicionCaja.h"

#include <QDate>
#include <QStringList>
#include <optional>

#include "CierreAperturaCaja.h"
#include "ComandosCaja.h"
#include "ComunCaja.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "clsConexionBD.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "clsRecordset.h"
#include "clsReporte.h"

namespace RendicionCaja {

namespace {

using ComunCaja::Texto;

const QString kTiposCobranza =
    QStringLiteral(" AND (a.TC = 'CBCT' OR a.TC = 'CB' OR a.TC = 'CBFP' OR a.TC = 'CJA') ");

QString coalesce(const QString& expr) { return QStringLiteral("COALESCE(") + expr + QStringLiteral(", '')"); }

// The report engine's date formula of a "dd/mm/yyyy" text.
QString formulaFecha(const QString& texto) {
    const auto f = clsFunciones::TextoAFecha(texto);
    if (!f) return QStringLiteral("''");
    const QDate d = f->date();
    return QStringLiteral("Date(%1,%2,%3)").arg(d.year()).arg(d.month()).arg(d.day());
}

// The five INSERT ... SELECT of the hand-over. filtro: the picked vouchers'
// condition, or empty; periodo: the date condition when there is no list.
QStringList sentencias(const clsConexionBD& cn, const QString& clave, const QString& cajaCond, const QString& filtroLista,
                       const QString& periodo) {
    const QString fijos = QStringLiteral("SELECT 'A', '1', 0, ") + Texto(cn, clave) + QStringLiteral(", ");
    const QString filtro = filtroLista + periodo;
    const QString restriccion = filtroLista.isEmpty() ? kTiposCobranza + periodo : filtroLista;
    // The voucher type goes in as stored, padding included.
    const QString numero = cn.Concatenar({QStringLiteral("a.TC"), QStringLiteral("' '"), QStringLiteral("a.SUCURSAL"),
                                          QStringLiteral("a.NUMERO"), QStringLiteral("a.LETRA")});
    const QString insertar = QStringLiteral("INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,IDCOMPLEMENTO,USUARIO,TIPO,");
    QStringList s;
    // A receipt without its header row still shows its number (the
    // header's id is the same text).
    s << insertar + QStringLiteral("SECCION,COLUMNA2,COLUMNA3,COLUMNA4,COLUMNA5,COLUMNA6,COLUMNA17,COLUMNA7) ") + fijos +
             QStringLiteral("'B', ") + coalesce(QStringLiteral("b.RAZON_SOCIAL")) + QStringLiteral(", a.FECHA, ") +
             cn.Concatenar({QStringLiteral("a.TC"), QStringLiteral("' '"),
                            QStringLiteral("COALESCE(c.IDCOMPROBANTE, ") +
                                cn.Concatenar({QStringLiteral("a.SUCURSAL"), QStringLiteral("a.NUMERO"), QStringLiteral("a.LETRA")}) +
                                QStringLiteral(")")}) +
             QStringLiteral(", ") + coalesce(QStringLiteral("b.NUMERO_DOCUMENTO")) + QStringLiteral(", ") +
             coalesce(QStringLiteral("a.USUARIO_LOGEADO")) +
             QStringLiteral(", COALESCE(c.ImpDescuento1, 0), CASE WHEN a.[DEBE-HABER] = 'H' THEN a.IMPORTE ELSE a.IMPORTE * -1 END, ") +
             coalesce(QStringLiteral("d.Descripcion")) +
             QStringLiteral(" FROM MV_ASIENTOS a LEFT JOIN Vt_Clientes b ON a.CUENTA = b.CODIGO"
                            " LEFT JOIN V_MV_Cpte c ON a.TC = c.TC AND a.CUENTA = c.CUENTA AND a.SUCURSAL = c.SUCURSAL"
                            " AND a.NUMERO = c.NUMERO AND a.LETRA = c.LETRA"
                            " LEFT JOIN V_Ta_Cajas d ON a.IdCajas = d.IdCajas WHERE ") +
             cajaCond + QStringLiteral(" a.SECUENCIA = 1 AND a.IMPORTE <> 0 ") + restriccion +
             QStringLiteral(" ORDER BY d.Descripcion ASC");
    s << insertar + QStringLiteral("SECCION,COLUMNA2,COLUMNA3,importeenletras,COLUMNA17) ") + fijos + QStringLiteral("'C', ") +
             coalesce(QStringLiteral("c.Descripcion")) + QStringLiteral(", a.FECHA, a.VENCIMIENTO, ") +
             coalesce(QStringLiteral("a.NroComprobanteBancario")) +
             QStringLiteral(", a.IMPORTE FROM MV_ASIENTOS a LEFT JOIN MA_CUENTAS b ON a.CUENTA = b.CODIGO"
                            " LEFT JOIN V_TA_Bancos c ON a.IdBanco = c.IdBanco WHERE ") +
             cajaCond + QStringLiteral(" a.[DEBE-HABER] = 'D' AND a.NroComprobanteBancario <> '' AND b.MedioDePago = 'CH' ") +
             restriccion + QStringLiteral(" ORDER BY c.Descripcion ASC");
    s << insertar + QStringLiteral("SECCION,COLUMNA17) ") + fijos + QStringLiteral("'M', ") +
             coalesce(QStringLiteral("descripcion")) +
             QStringLiteral(", importe FROM (SELECT SUM(importe) AS importe, descripcion FROM ("
                            " SELECT CASE WHEN a.[DEBE-HABER] = 'D' THEN SUM(a.importe) ELSE SUM(a.IMPORTE) * -1 END AS Importe,"
                            " b.DESCRIPCION AS descripcion FROM MV_ASIENTOS a LEFT OUTER JOIN MA_CUENTAS b ON a.CUENTA = b.CODIGO"
                            " WHERE ") +
             cajaCond + QStringLiteral(" a.SECUENCIA <> 1 ") + filtro +
             QStringLiteral(" GROUP BY b.descripcion, a.[DEBE-HABER]) AS d GROUP BY descripcion) AS m ORDER BY descripcion ASC");
    s << insertar + QStringLiteral("SECCION,COLUMNA2,COLUMNA3,COLUMNA17) ") + fijos + QStringLiteral("'R', ") +
             coalesce(QStringLiteral("b.DESCRIPCION")) + QStringLiteral(", ") + numero + QStringLiteral(", ") +
             coalesce(QStringLiteral("a.DETALLE")) +
             QStringLiteral(", a.IMPORTE FROM MV_ASIENTOS a LEFT JOIN MA_CUENTAS b ON a.CUENTA = b.CODIGO WHERE ") + cajaCond +
             QStringLiteral(" (b.MedioDePago = 'RG' OR b.MedioDePago = 'RB' OR  b.MedioDePago = 'RO') ") + restriccion +
             QStringLiteral(" ORDER BY a.TC ASC");
    s << insertar + QStringLiteral("COLUMNA3,COLUMNA2,SECCION,COLUMNA4,COLUMNA17) ") + fijos + QStringLiteral("'T', ") +
             coalesce(QStringLiteral("b.DESCRIPCION")) + QStringLiteral(", ") + numero + QStringLiteral(", ") +
             coalesce(QStringLiteral("a.DETALLE")) +
             QStringLiteral(", a.FECHA, a.IMPORTE FROM MV_ASIENTOS a LEFT JOIN MA_CUENTAS b ON a.CUENTA = b.CODIGO WHERE ") +
             cajaCond + QStringLiteral(" a.[DEBE-HABER] = 'D' AND b.MedioDePago = 'DB' ") + filtro;
    return s;
}

void mostrarError(const clsConexionBD& cn, const QString& porDefecto) {
    Dialogos().MsgBox(cn.Errores().isEmpty() ? porDefecto : cn.Errores().first().descripcion, vb::vbOKOnly);
}

QString importe(double v) {
    return clsFunciones::FormatoImporte(QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
}

// What the closing of the box and date was made over, as its record tells
// it (CierreAperturaCaja::LeerAlcanceCierre). A failed read is said and
// gives nothing; so does a record that keeps only its totals, which are said
// instead of printing the day's vouchers as the closing's.
std::optional<CierreAperturaCaja::AlcanceCierre> alcanceDelCierre(const QString& caja, const QString& fecha) {
    namespace CAC = CierreAperturaCaja;
    const std::optional<qint32> id = CAC::LeerIdCierre(caja, fecha);
    const std::optional<CAC::AlcanceCierre> alcance = id ? CAC::LeerAlcanceCierre(*id) : std::nullopt;
    if (!alcance) {
        mostrarError(gConexion(), QStringLiteral("No se pudo leer qué comprobantes abarcó el cierre de la caja."));
        return std::nullopt;
    }
    if (!alcance->SoloTotales()) return alcance;
    const CAC::TotalesCierre& t = alcance->totales;
    Dialogos().MsgBox(CAC::TextoCierreSinComprobantes(caja, fecha) +
                          QStringLiteral(": no hay detalle de lo rendido que imprimir.\n\nSus totales: Efectivo ") +
                          importe(t.TotalEfectivo) + QStringLiteral(" - Tarjetas ") + importe(t.TotalTarjetas) +
                          QStringLiteral(" - Otros medios ") + importe(t.TotalOtros) +
                          QStringLiteral(" - Diferencia de caja ") + importe(t.DifCaja) + QLatin1Char('.'),
                      vb::vbOKOnly | vb::vbInformation, QStringLiteral("Aviso"));
    return std::nullopt;
}

}  // namespace

bool GeneraAuxiliaresDetalleRecibido(const QString& desde, const QString& hasta, const QString& caja, bool todasCajas,
                                     const ComprobantesElegidos& comprobantes) {
    clsConexionBD& cn = gConexion();
    const QString clave = clsEstacion::ClavePrograma();
    QString filtro = CierreAperturaCaja::FiltroComprobantes(
        comprobantes, QStringLiteral("a.TC"),
        cn.Concatenar({QStringLiteral("a.SUCURSAL"), QStringLiteral("a.NUMERO"), QStringLiteral("a.LETRA")}), cn);
    // Without a list the printed period bounds the lines: one day's hand-over
    // would otherwise list the box's whole history.
    const QString periodo = filtro.isEmpty() ? QStringLiteral(" AND a.FECHA >= ") + cn.LiteralFecha(desde) +
                                                   QStringLiteral(" AND a.FECHA <= ") + cn.LiteralFecha(hasta) + QLatin1Char(' ')
                                             : QString();
    const QString cajaCond =
        todasCajas ? QString()
                   : QStringLiteral(" a.IdCajas = ") + Texto(cn, clsFunciones::CompletarCodigo(caja.trimmed(), 4)) +
                         QStringLiteral(" AND");

    // The old rows and the new ones change together: a failure leaves this
    // copy's earlier hand-over as it was and nothing half staged.
    clsConexionBD::Transaccion tx(cn);
    bool ok = cn.EjecutarSQL(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO=") + Texto(cn, clave)) &&
              CierreAperturaCaja::PrepararComprobantes(cn, comprobantes);
    for (const QString& s : sentencias(cn, clave, cajaCond, filtro, periodo)) {
        if (!ok) break;
        ok = cn.EjecutarSQL(s);
    }
    if (ok && tx.Confirmar()) return true;
    // Undone before the message: nobody reads it while the database is held.
    tx.Deshacer();
    if (cn.Errores().isEmpty() && !tx.Error().descripcion.isEmpty()) cn.AgregarError(tx.Error());
    mostrarError(cn, QStringLiteral("No se pudo preparar el detalle de lo rendido."));
    return false;
}

bool imprimirDetalleRendicion(const QString& desde, const QString& hasta, const QString& caja, bool todasCajas,
                              const ComprobantesElegidos& comprobantes) {
    if (!GeneraAuxiliaresDetalleRecibido(desde, hasta, caja, todasCajas, comprobantes)) return false;
    const QString clave = clsEstacion::ClavePrograma();
    QString claveFormula = clave;
    claveFormula.replace(QLatin1Char('\''), QStringLiteral("''"));
    clsReporte& reporte = gReporte();
    const QString empresa = Cfg(QStringLiteral("NOMBRE"), nullptr, QStringLiteral("DATOS"));
    const bool ok = reporte.ImprimirReporte(
        clsFunciones::AgregarBarra(reporte.CarpetaReportes()) + QStringLiteral("RP_DOZDetalleVendedor.rpt"),
        QStringList{QString()},
        QStringLiteral("{AUX_MV_CPTE.USUARIO} = '") + claveFormula + QStringLiteral("' AND {AUX_MV_CPTE.TIPO}='B' "),
        Estado().gCadenaODBC, QStringLiteral("empresa = '") + empresa + QLatin1Char('\''), QString(),
        QStringLiteral("fechaDesde =") + formulaFecha(desde), QStringLiteral("fechaHasta =") + formulaFecha(hasta),
        QStringLiteral("usuario = '") + clave + QLatin1Char('\''));
    reporte.FinalizarImpresion(1);
    return ok;
}

void ImprimirRecibido(IConsolaCaja& consola, bool todasCajas) {
    // The hand-over is of the box and day on screen, with their selection;
    // a blank list or a day not applied prints nothing and says why.
    const auto dia = ComandosCaja(consola).DiaAEscribir();
    if (!dia) return;
    const bool desdeInicio = Cfg(QStringLiteral("EFCierreCajaConSaldoanterior"))
                                 .trimmed()
                                 .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    // The period is that of the report on screen (whatever was typed since);
    // the start from the box's first day is this hand-over's alone, and no
    // later command sends or closes from it.
    const QString desde = desdeInicio && consola.CierreCajaRango() ? QStringLiteral("01/01/1990") : dia->desde;
    ComprobantesElegidos elegidos = consola.ComprobantesIncluidos();
    // A closed box hands over what its closing was made over, not what is
    // ticked now.
    if (!todasCajas) {
        const auto alcance = alcanceDelCierre(dia->caja, dia->fecha);
        if (!alcance) return;
        if (alcance->Cerrado()) elegidos = alcance->elegidos;
    }
    if (elegidos.Ninguno()) {
        Dialogos().MsgBox(QStringLiteral("No quedó ningún comprobante tildado en \"Seleccionar comprobantes\": no hay "
                                         "comprobantes que rendir."),
                          vb::vbOKOnly | vb::vbInformation, QStringLiteral("Aviso"));
        return;
    }
    const QString caja = todasCajas ? QString() : dia->CajaVisible();
    imprimirDetalleRendicion(desde, dia->hasta, caja, todasCajas, elegidos);
}

QList<CierreAnterior> cargarUltimasRendiciones(const QString& textoCaja, bool todasCajas) {
    clsConexionBD& cn = gConexion();
    QString sql = QStringLiteral("SELECT TOP 20 * FROM V_MV_CIERRECAJA ");
    if (!todasCajas)
        sql += QStringLiteral(" WHERE IDCAJA=") + Texto(cn, clsFunciones::CompletarCodigo(textoCaja.left(4).trimmed(), 4)) +
               QLatin1Char(' ');
    sql += QStringLiteral(" order by fechaoperativa desc");
    QList<CierreAnterior> lista;
    clsRecordset rs;
    if (!cn.AbrirRecordset(sql, rs)) {
        mostrarError(cn, QStringLiteral("No se pudieron leer los cierres anteriores."));
        return lista;
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        const QVariant f = rs.Campo(QStringLiteral("FechaOperativa"));
        const auto fecha = clsFunciones::TextoAFecha(clsFunciones::NoNulo(f));
        lista << CierreAnterior{fecha ? fecha->date().toString(QStringLiteral("dd/MM/yyyy")) : clsFunciones::NoNulo(f),
                                clsFunciones::NoNulo(rs.Campo(QStringLiteral("IdCaja"))).trimmed()};
    }
    return lista;
}

void ReimprimirCierre(const CierreAnterior& cierre, bool todasCajas) {
    // A closing is one box's: its reprint is of that box, whatever the list shows.
    Q_UNUSED(todasCajas);
    auto alcance = alcanceDelCierre(cierre.caja, cierre.fecha);
    if (!alcance) return;
    // A record not closed states no choice: what a transfer marked with it, if anything.
    if (!alcance->Cerrado()) {
        const auto id = CierreAperturaCaja::LeerIdCierre(cierre.caja, cierre.fecha);
        const auto marcas = id ? CierreAperturaCaja::LeerMarcasCierre(*id) : std::nullopt;
        if (!marcas) {
            mostrarError(gConexion(), QStringLiteral("No se pudo leer qué comprobantes abarcó el cierre de la caja."));
            return;
        }
        alcance->elegidos = *marcas;
    }
    if (alcance->elegidos.Ninguno()) {
        Dialogos().MsgBox(QStringLiteral("No hay comprobantes asociados al cierre seleccionado"),
                          vb::vbOKOnly | vb::vbInformation, QStringLiteral("Aviso"));
        return;
    }
    imprimirDetalleRendicion(cierre.fecha, cierre.fecha, cierre.caja, false, alcance->elegidos);
}

}  // namespace RendicionCaja
