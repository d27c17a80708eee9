#include "CierreAperturaCaja.h"

#include <QStringList>
#include <optional>

#include "CierreAperturaCajaPruebas.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace CierreAperturaCaja {

namespace {

// Another workstation may take the id (or create the record) between our
// read and our insert; these errors mean "try again", up to a few times.
constexpr int kIntentosAlta = 5;
bool esCompetencia(long numero) { return numero == 2627 || numero == 1205 || numero == 1222; }

std::function<void(int)>& antesDeAlta() {
    static std::function<void(int)> hook;
    return hook;
}

QString codigoCaja(const QString& caja) { return clsFunciones::CompletarCodigo(caja, 4); }

// The operating date as the connection's date literal. A text that is no
// date still reaches SQL as a quoted literal (it then matches nothing).
QString literalFecha(const clsConexionBD& cn, const QString& fecha) {
    if (const auto f = clsFunciones::TextoAFecha(fecha)) return cn.FormatoSQL(f->date());
    return cn.FormatoSQL(fecha.trimmed());
}

QString texto(const clsConexionBD& cn, const QString& valor) { return cn.FormatoSQL(valor, QStringLiteral("'")); }
QString numero(const clsConexionBD& cn, double valor) { return cn.FormatoSQL(valor, QStringLiteral("@")); }

// An amount read from the database with the currency's four decimals; what
// cannot be read counts as 0.
double importe(const QVariant& valor) { return clsFunciones::TextoAMoneda(clsFunciones::NoNulo(valor)); }

ErrorInfo primerError(const clsConexionBD& cn) {
    if (!cn.Errores().isEmpty()) return cn.Errores().first();
    return ErrorInfo{5, QStringLiteral("No se pudo leer la base de datos."), QStringLiteral("CierreAperturaCaja"), {}};
}

// The database's complaint about the last write, in a plain box.
void mostrarErrorBD(const clsConexionBD& cn) {
    if (!cn.Errores().isEmpty()) Dialogos().MsgBox(cn.Errores().first().descripcion, vb::vbOKOnly);
}

bool ejecutar(clsConexionBD& cn, const QString& sql) {
    if (cn.EjecutarSQL(sql)) return true;
    mostrarErrorBD(cn);
    return false;
}

QString sqlRegistro(const clsConexionBD& cn, const QString& caja, const QString& fecha) {
    return QStringLiteral("Select * from V_Mv_CierreCaja where idCaja = ") + texto(cn, codigoCaja(caja)) +
           QStringLiteral(" and FechaOperativa = ") + literalFecha(cn, fecha);
}

// The record of the box and date: nullopt when there is none or it cannot
// be read.
struct Registro {
    qint32 idCierre = 0;
    QVariant cambioInicial, efectivoInformado, fechaCierre;
};
std::optional<Registro> registroDe(const clsRecordset& rs) {
    if (rs.Eof()) return std::nullopt;
    Registro r;
    r.idCierre = rs.Campo(QStringLiteral("IdCierre")).toInt();
    r.cambioInicial = rs.Campo(QStringLiteral("CambioInicial"));
    r.efectivoInformado = rs.Campo(QStringLiteral("TotalEfectivoInformado"));
    r.fechaCierre = rs.Campo(QStringLiteral("FechaCierre"));
    return r;
}
std::optional<Registro> leerRegistro(clsConexionBD& cn, const QString& sql) {
    clsRecordset rs;
    if (!cn.AbrirRecordset(sql, rs)) return std::nullopt;
    return registroDe(rs);
}
std::optional<Registro> buscarRegistro(const QString& caja, const QString& fecha) {
    clsConexionBD& cn = gConexion();
    return leerRegistro(cn, sqlRegistro(cn, caja, fecha));
}

// The first column "saldo" of the first row of a sum: 0 without a row or for
// a null sum; nullopt when the query fails.
std::optional<double> leerSuma(clsConexionBD& cn, const QString& sql, const QString& columna = QStringLiteral("saldo")) {
    clsRecordset rs;
    if (!cn.AbrirRecordset(sql, rs)) return std::nullopt;
    if (rs.Eof()) return 0.0;
    return importe(rs.Campo(columna));
}

enum class Paso { Hecho, Seguir, Salir };

// Runs one step of a routine with the common error dialog's rules: retry
// repeats the step, ignore goes on with the next one, anything else leaves.
template <class F>
Paso ejecutarPaso(F&& paso, const QString& rutina) {
    for (;;) {
        if (paso()) return Paso::Hecho;
        const int respuesta = ManejaError(primerError(gConexion()), -1, rutina);
        if (respuesta == vb::vbRetry) continue;
        return respuesta == vb::vbIgnore ? Paso::Seguir : Paso::Salir;
    }
}

QString sqlSaldoAnterior(clsConexionBD& cn, const QString& cuenta, const QString& filtroCaja, const QString& fecha,
                         const QString& comprobantes) {
    const QString fechaSql = literalFecha(cn, fecha);
    if (comprobantes.trimmed().isEmpty())
        return QStringLiteral("select sum(saldo) as saldo from vt_consolidado_caja where fecha <") + fechaSql +
               QStringLiteral(" and cuenta = ") + texto(cn, cuenta) + QStringLiteral(" ") + filtroCaja;

    QString clave = QStringLiteral("CIERRECAJA_") + Estado().gUsuario.trimmed() + QStringLiteral("_INCLUIRRENDIDOS");
    const bool incluirRendidos = Cfg(clave).trimmed() == QLatin1String("1");
    return QStringLiteral("SELECT SUM(SALDO) as Saldo,CUENTA FROM (") +
           QStringLiteral(
               " SELECT dbo.V_COBRANZASPORUSUARIO.CUENTA, dbo.V_COBRANZASPORUSUARIO.IdCajas, dbo.MA_CUENTAS.DESCRIPCION,  "
               "SUM(dbo.V_COBRANZASPORUSUARIO.IMPORTE * CASE WHEN [DEBE-HABER] = 'D' THEN 1 ELSE - 1 END) AS SALDO, "
               "dbo.V_COBRANZASPORUSUARIO.MONEDA, dbo.V_COBRANZASPORUSUARIO.COTIZACION FROM dbo.V_COBRANZASPORUSUARIO "
               "INNER JOIN dbo.MA_CUENTAS ON dbo.V_COBRANZASPORUSUARIO.CUENTA = dbo.MA_CUENTAS.CODIGO") +
           QStringLiteral(" WHERE (fecha< ") + fechaSql + QStringLiteral(") ") + filtroCaja +
           (incluirRendidos ? QString() : QStringLiteral("  and (cpteRendido is null or cpteRendido = '') ")) +
           FiltroComprobantes(comprobantes, QStringLiteral("V_COBRANZASPORUSUARIO.TC"),
                              QStringLiteral("V_COBRANZASPORUSUARIO.NroComprobante")) +
           QStringLiteral(" GROUP BY dbo.V_COBRANZASPORUSUARIO.IdCajas, dbo.V_COBRANZASPORUSUARIO.CUENTA, "
                          "dbo.MA_CUENTAS.DESCRIPCION, dbo.V_COBRANZASPORUSUARIO.MONEDA, "
                          "dbo.V_COBRANZASPORUSUARIO.COTIZACION") +
           QStringLiteral(" ) AS C WHERE CUENTA=") + texto(cn, cuenta) + QStringLiteral(" GROUP BY CUENTA");
}

double saldoAnterior(const QString& cuenta, const QString& filtroCaja, const QString& fecha,
                     const QString& comprobantes) {
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    if (!cn.AbrirRecordset(sqlSaldoAnterior(cn, cuenta, filtroCaja, fecha, comprobantes), rs) || rs.Eof()) return 0;
    return importe(rs.Campo(QStringLiteral("saldo")));
}

}  // namespace

void Pruebas::EstablecerAntesDeAlta(std::function<void(int)> antes) { antesDeAlta() = std::move(antes); }

// ---- Closing record ---------------------------------------------------------

QString SqlRegistro(const QString& caja, const QString& fecha) { return sqlRegistro(gConexion(), caja, fecha); }

QString CuentaEfectivo() {
    const QString medio = Cfg(QStringLiteral("MedioDePagoContado"));
    return clsFunciones::NoNulo(gConexion().BuscarCampo(QStringLiteral("ma_cuentas"), medio, QStringLiteral("Codigo"),
                                                         QStringLiteral("CodigoOpcional"), 8));
}

void VerificaApertura(const QString& caja, const QString& fecha, qint32& idCierre) {
    clsConexionBD& cn = gConexion();
    const QString busqueda = sqlRegistro(cn, caja, fecha);

    std::optional<Registro> registro;
    const Paso lectura = ejecutarPaso(
        [&] {
            clsRecordset rs;
            if (!cn.AbrirRecordset(busqueda, rs)) return false;
            registro = registroDe(rs);
            return true;
        },
        QStringLiteral("VerificaApertura"));
    if (lectura == Paso::Salir) return;
    if (registro) {
        idCierre = registro->idCierre;
        return;
    }

    // The new id is the highest one plus one, read by the same statement
    // that inserts the record, and the record is only inserted when nobody
    // created it meanwhile; the id is read back in the same transaction.
    const EstadoEjecucion& e = Estado();
    const QString fechaSql = literalFecha(cn, fecha);
    const QString caja4 = texto(cn, codigoCaja(caja));
    const QString alta =
        QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre,FechaOperativa,Usuario,Unegocio,IdCaja,FechaApertura) "
                       "SELECT n.IdCierre, ") +
        fechaSql + QLatin1Char(',') + texto(cn, e.gUsuario) + QLatin1Char(',') + texto(cn, e.gUNegocio) +
        QLatin1Char(',') + caja4 + QLatin1Char(',') + cn.FormatoSQL(ObtieneFechaServidor()) +
        QStringLiteral(" FROM (Select isnull(max(idcierre),0) + 1 as IdCierre from V_Mv_CierreCaja) n"
                       " WHERE NOT EXISTS (Select * from V_Mv_CierreCaja where idCaja = ") +
        caja4 + QStringLiteral(" and FechaOperativa = ") + fechaSql + QStringLiteral(")");
    // The ";" keeps the read apart from the INSERT ... SELECT before it.
    const QString lote = alta + QStringLiteral(";\r\nSelect IdCierre from V_Mv_CierreCaja where idCaja = ") + caja4 +
                         QStringLiteral(" and FechaOperativa = ") + fechaSql;

    for (int intento = 1;; ++intento) {
        if (antesDeAlta()) antesDeAlta()(intento);
        clsRecordset rs;
        if (cn.EjecutarSQL(lote, nullptr, &rs)) {
            if (!rs.Eof()) idCierre = rs.Campo(QStringLiteral("IdCierre")).toInt();
            return;
        }
        if (intento < kIntentosAlta && !cn.Errores().isEmpty() && esCompetencia(cn.Errores().first().numero)) continue;
        mostrarErrorBD(cn);
        return;
    }
}

qint32 ObtieneIdCierre(const QString& caja, const QString& fecha) {
    const auto r = buscarRegistro(caja, fecha);
    return r ? r->idCierre : 0;
}

QString EstadoCaja(const QString& caja, const QString& fecha) {
    clsConexionBD& cn = gConexion();
    const QString fechaSql = literalFecha(cn, fecha);
    const QString sql = caja.isEmpty() ? QStringLiteral("Select * from V_Mv_CierreCaja where FechaOperativa = ") + fechaSql
                                       : sqlRegistro(cn, caja, fecha);
    QString estado = QString::fromLatin1(kAbierto);
    if (const auto r = leerRegistro(cn, sql); r && !r->fechaCierre.isNull())
        estado = QString::fromLatin1(kCerrado);
    if (estado == QLatin1String(kAbierto)) {
        clsRecordset rs;
        if (cn.AbrirRecordset(QStringLiteral("Select * from V_Mv_ComandaCab where Fecha = ") + fechaSql, rs) &&
            !rs.Eof() && clsFunciones::NoNulo(rs.Campo(QStringLiteral("CERRADA"))) == QLatin1String("1"))
            estado = QString::fromLatin1(kCerrado);
    }
    return estado;
}

double ObtieneCambioInicial(const QString& caja, const QString& fecha) {
    clsConexionBD& cn = gConexion();
    QString sql = QStringLiteral("Select * from V_Mv_CierreCaja where FechaOperativa = ") + literalFecha(cn, fecha);
    if (!caja.isEmpty()) sql += QStringLiteral(" and idCaja = ") + texto(cn, codigoCaja(caja));
    const auto r = leerRegistro(cn, sql);
    return r ? importe(r->cambioInicial) : 0;
}

bool GrabaCambioInicial(const QString& caja, const QString& fecha, double importeCambio) {
    const auto r = buscarRegistro(caja, fecha);
    if (!r) return false;
    clsConexionBD& cn = gConexion();
    return ejecutar(cn, QStringLiteral("UPDATE V_MV_CIERRECAJA SET CambioInicial = ") + numero(cn, importeCambio) +
                            QStringLiteral(" WHERE IDCIERRE = ") + QString::number(r->idCierre));
}

double ObtieneEfectivoInformado(const QString& caja, const QString& fecha) {
    if (!caja.isEmpty()) {
        const auto r = buscarRegistro(caja, fecha);
        return r ? importe(r->efectivoInformado) : 0;
    }
    clsConexionBD& cn = gConexion();
    return leerSuma(cn,
                    QStringLiteral("Select SUM(TOTALEFECTIVOINFORMADO) AS TOTALEFECTIVOINFORMADO from V_Mv_CierreCaja "
                                   "where FechaOperativa = ") +
                        literalFecha(cn, fecha),
                    QStringLiteral("TOTALEFECTIVOINFORMADO"))
        .value_or(0);
}

bool GrabaEfectivoInformado(const QString& caja, const QString& fecha, double importeInformado) {
    const auto r = buscarRegistro(caja, fecha);
    if (!r) {
        Dialogos().MsgBox(QStringLiteral("La caja no esta abierta, no se puede informar los billetes rendidos"),
                          vb::vbOKOnly);
        return false;
    }
    clsConexionBD& cn = gConexion();
    return ejecutar(cn, QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = ") +
                            numero(cn, importeInformado) + QStringLiteral(" WHERE IDCIERRE = ") +
                            QString::number(r->idCierre));
}

QString CuentasConSaldo(const QString& caja, const QString& fecha) {
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    QString resultado;
    const QString sql =
        QStringLiteral("SELECT CUENTA, IDCAJAS, DESCRIPCION, sum(SALDO) as Saldo ,MONEDA,COTIZACION FROM "
                       "VT_CONSOLIDADO_CAJA WHERE fecha = ") +
        literalFecha(cn, fecha) + QStringLiteral(" AND IDCAJAS = ") + texto(cn, caja) +
        QStringLiteral(" group by CUENTA,IDCAJAS, DESCRIPCION, MONEDA,COTIZACION order by Cuenta");
    if (!cn.AbrirRecordset(sql, rs)) return resultado;
    for (; !rs.Eof(); rs.MoveNext()) {
        const double saldo = importe(rs.Campo(QStringLiteral("Saldo")));
        if (saldo > 0)
            resultado += clsFunciones::NoNulo(rs.Campo(QStringLiteral("DESCRIPCION"))) + QLatin1Char(' ') +
                         clsFunciones::NoNulo(saldo) + QStringLiteral("\r\n");
    }
    return resultado;
}

double SaldoAnteriorCuenta(const QString& cuenta, const QString& caja, const QString& fecha,
                           const QString& comprobantes) {
    const QString filtro =
        caja.isEmpty() ? QString() : QStringLiteral(" and idCajas = ") + texto(gConexion(), codigoCaja(caja));
    return saldoAnterior(cuenta, filtro, fecha, comprobantes);
}

double SaldoAnteriorEfectivo(const QString& caja, const QString& fecha, const QString& comprobantes) {
    const QString filtro = caja.isEmpty() ? QString()
                                          : QStringLiteral(" and idCajas = ") + texto(gConexion(), codigoCaja(caja)) +
                                                QStringLiteral(" ");
    return saldoAnterior(CuentaEfectivo(), filtro, fecha, comprobantes);
}

QString FiltroComprobantes(const QString& comprobantes, const QString& columnaTC, const QString& columnaNumero) {
    if (comprobantes.trimmed().isEmpty()) return {};
    const clsConexionBD& cn = gConexion();
    // The selection keys carry the type trimmed ("CB-..."), while the column
    // holds it filled to four ("CB  "): compared as stored, no key matched.
    const QString clave =
        cn.Concatenar({QStringLiteral("RTRIM(") + columnaTC + QLatin1Char(')'), QStringLiteral("'-'"), columnaNumero});
    QString terminos;
    for (const QString& pieza : comprobantes.split(QLatin1Char('|'))) {
        if (!terminos.isEmpty()) terminos += QStringLiteral(" OR ");
        terminos += QStringLiteral(" (") + clave + QLatin1Char('=') + texto(cn, pieza) + QStringLiteral(") ");
    }
    if (terminos.trimmed().isEmpty()) return {};
    return QStringLiteral(" AND (") + terminos + QStringLiteral(") ");
}

// ---- Close and re-open ------------------------------------------------------

bool CalculaTotalesCierre(QString& caja, const QString& fecha, TotalesCierre& t) {
    caja = codigoCaja(caja);
    clsConexionBD& cn = gConexion();
    const QString cuentaGastos = Cfg(QStringLiteral("BIST_CUENTAEGRESO"));
    const QString cuentaEfectivo = CuentaEfectivo();
    t = TotalesCierre{};

    const QString f = literalFecha(cn, fecha);
    const QString c = texto(cn, caja);
    const QString efectivo = texto(cn, cuentaEfectivo);
    const QString firmado = QStringLiteral("sum(Importe * case when [debe-haber] = 'D' then 1 else -1 end) as saldo ");
    const QString sinTransferencias = QStringLiteral(" AND (CPTE_ORIGEN IS NULL OR SUBSTRING(CPTE_ORIGEN,1,7) <> 'TRANSF:') ");
    const QString mediosDePago =
        QStringLiteral("SELECT  ") + firmado +
        QStringLiteral("FROM dbo.MV_ASIENTOS INNER JOIN dbo.MA_CUENTAS ON dbo.MV_ASIENTOS.CUENTA = dbo.MA_CUENTAS.CODIGO "
                       " WHERE     (NOT (dbo.MA_CUENTAS.MedioDePago IS NULL)) AND (dbo.MA_CUENTAS.MedioDePago <> '') AND "
                       "(dbo.MV_ASIENTOS.IMPORTE > 0) ") +
        sinTransferencias;

    const struct {
        double* total;
        QString sql;
    } sumas[] = {
        {&t.TotalVenta, QStringLiteral("Select ") + firmado + QStringLiteral("from LibroIvaVentas where (fecha = ") + f +
                            QStringLiteral(") and IdCajas = ") + c},
        {&t.TotalProforma, QStringLiteral("Select ") + firmado + QStringLiteral("from mv_asientos where (fecha = ") + f +
                               QStringLiteral(") and (tc = 'FP' or tc = 'NCFP') and secuencia = 1 and IdCajas = ") + c},
        {&t.TotalCob, QStringLiteral("Select ") + firmado + QStringLiteral("from v_cobranzasporusuario where (fecha = ") +
                          f + QStringLiteral(") and (tc = 'CB' or tc = 'CBCT') and IdCajas = ") + c},
        {&t.TotalCobP, QStringLiteral("Select ") + firmado + QStringLiteral("from v_cobranzasporusuario where (fecha = ") +
                           f + QStringLiteral(") and (tc = 'CBFP') and IdCajas = ") + c},
        {&t.TotalOtrosIngresos,
         QStringLiteral("SELECT sum(importe) as saldo FROM MV_ASIENTOS WHERE CUENTA = ") + efectivo +
             QStringLiteral(" AND [DEBE-HABER] = 'D' and fecha = ") + f +
             QStringLiteral(" and not tc in('CB  ','CBCT','CBFP','TK ','TKFC','FC  ') and IdCajas = ") + c},
        {&t.TotalGastos, QStringLiteral("Select ") + firmado + QStringLiteral("from mv_asientos where (fecha = ") + f +
                             QStringLiteral(") and cuenta = ") + texto(cn, cuentaGastos) +
                             QStringLiteral(" and IdCajas = ") + c},
        {&t.TotalEfectivo, QStringLiteral("SELECT  ") + firmado + QStringLiteral("FROM dbo.MV_ASIENTOS ") +
                               QStringLiteral(" WHERE MV_ASIENTOS.CUENTA = ") + efectivo +
                               QStringLiteral(" AND (dbo.MV_ASIENTOS.IMPORTE > 0) ") + sinTransferencias +
                               QStringLiteral(" AND (fecha = ") + f + QStringLiteral(") and IdCajas = ") + c},
        {&t.TotalTarjetas, mediosDePago + QStringLiteral(" AND (fecha = ") + f +
                               QStringLiteral(") and MedioDePago = 'TJ' and IdCajas = ") + c},
        {&t.TotalOtros, mediosDePago + QStringLiteral(" AND (fecha = ") + f + QStringLiteral(") and CUENTA <> ") +
                            efectivo + QStringLiteral(" AND (MedioDePago <> 'TJ') and IdCajas = ") + c},
    };
    for (const auto& suma : sumas) {
        const auto valor = leerSuma(cn, suma.sql);
        if (!valor) return false;
        *suma.total = *valor;
    }

    t.TotalEfectivoInformado = ObtieneEfectivoInformado(caja, fecha);
    t.CambioInicial = ObtieneCambioInicial(caja, fecha);
    t.CambioFinal = ObtieneEfectivoInformado(caja, fecha);
    t.DifCaja = clsFunciones::RedondearMoneda(
        t.TotalEfectivoInformado - ((t.TotalEfectivo - t.TotalGastos) + t.CambioInicial), 4);
    return true;
}

bool CerrarCaja(QString& caja, const QString& fecha, qint32& idCierre) {
    const auto r = buscarRegistro(caja, fecha);
    if (!r) return false;
    clsConexionBD& cn = gConexion();

    // The totals are read first: a close whose totals cannot be computed
    // writes nothing, instead of leaving a closed record with wrong figures.
    TotalesCierre t;
    if (!CalculaTotalesCierre(caja, fecha, t)) {
        mostrarErrorBD(cn);
        idCierre = r->idCierre;
        return false;
    }

    // The embedded engine has no logins: the closing user is then the
    // signed-on one.
    QString usuario = cn.UsuarioConexion.trimmed();
    if (usuario.isEmpty()) usuario = Estado().gUsuario;
    const QString id = QString::number(r->idCierre);
    const QStringList asignaciones = {
        QStringLiteral("TotalVenta = ") + numero(cn, t.TotalVenta),
        QStringLiteral("TotalProforma = ") + numero(cn, t.TotalProforma),
        QStringLiteral("TotalCob = ") + numero(cn, t.TotalCob),
        QStringLiteral("TotalCobP = ") + numero(cn, t.TotalCobP),
        QStringLiteral("TotalOtrosIngresos = ") + numero(cn, t.TotalOtrosIngresos),
        QStringLiteral("TotalGastos = ") + numero(cn, t.TotalGastos),
        QStringLiteral("TotalTarjetas = ") + numero(cn, t.TotalTarjetas),
        QStringLiteral("TotalEfectivo = ") + numero(cn, t.TotalEfectivo),
        QStringLiteral("TotalEfectivoInformado = ") + numero(cn, t.TotalEfectivoInformado),
        QStringLiteral("TotalOtros = ") + numero(cn, t.TotalOtros),
        QStringLiteral("CambioInicial = ") + numero(cn, t.CambioInicial),
        QStringLiteral("CambioFinal = ") + numero(cn, t.CambioFinal),
        QStringLiteral("DifCaja = ") + numero(cn, t.DifCaja),
    };
    // Stamp and totals go in one batch, which runs as one transaction.
    const QString lote = QStringLiteral("UPDATE V_MV_CIERRECAJA SET FECHACIERRE = ") +
                         cn.FormatoSQL(ObtieneFechaServidor()) + QStringLiteral(", USUARIO = ") + texto(cn, usuario) +
                         QStringLiteral("  WHERE IDCIERRE = ") + id + QStringLiteral("\r\n") +
                         QStringLiteral("UPDATE V_MV_CIERRECAJA SET ") + asignaciones.join(QLatin1Char(',')) +
                         QStringLiteral("  WHERE IDCIERRE = ") + id;
    idCierre = r->idCierre;
    return ejecutar(cn, lote);
}

void ReabrirCaja(const QString& caja, const QString& fecha) {
    clsConexionBD& cn = gConexion();
    if (const auto r = buscarRegistro(caja, fecha)) {
        const QString id = QString::number(r->idCierre);
        ejecutar(cn, QStringLiteral("UPDATE V_MV_CIERRECAJA SET FECHACIERRE = null, USUARIO = null  WHERE IDCIERRE = ") +
                         id + QStringLiteral("\r\n") +
                         QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalVenta = 0,TotalProforma= 0,TotalCob= 0,"
                                        "TotalCobP= 0,TotalOtrosIngresos= 0,TotalGastos= 0,TotalTarjetas= 0,"
                                        "TotalEfectivo= 0,TotalOtros= 0,DifCaja= 0   WHERE IDCIERRE = ") +
                         id);
    }
    ejecutar(cn, QStringLiteral("UPDATE V_MV_COMANDACAB SET Cerrada = null, fechahora = null where fecha = ") +
                     literalFecha(cn, fecha));
}

}  // namespace CierreAperturaCaja
