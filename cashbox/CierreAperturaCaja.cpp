#include "CierreAperturaCaja.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

#include "CierreAperturaCajaPruebas.h"
#include "ComunCaja.h"
#include "CuadreEfectivo.h"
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
std::function<void()>& antesDeComprobar() {
    static std::function<void()> hook;
    return hook;
}

QString codigoCaja(const QString& caja) { return clsFunciones::CompletarCodigo(caja, 4); }

using ComunCaja::Numero;
using ComunCaja::Paso;
using ComunCaja::Texto;

// An amount read from the database with the currency's four decimals; what
// cannot be read counts as 0.
double importe(const QVariant& valor) { return clsFunciones::TextoAMoneda(clsFunciones::NoNulo(valor)); }

using ComunCaja::Ejecutar;
using ComunCaja::MostrarErrorBD;

// Ends the routine's scope; a transaction undone (here or by a part of the
// caller's) is shown like any failed write.
bool confirmar(clsConexionBD& cn, clsConexionBD::Transaccion& tx) {
    if (tx.Confirmar()) return true;
    MostrarErrorBD(cn, tx);
    return false;
}

QString sqlRegistro(const clsConexionBD& cn, const QString& caja, const QString& fecha) {
    return QStringLiteral("Select * from V_Mv_CierreCaja where idCaja = ") + Texto(cn, codigoCaja(caja)) +
           QStringLiteral(" and FechaOperativa = ") + cn.LiteralFecha(fecha);
}

// The record of the box and date: nullopt when there is none or it cannot
// be read.
struct Registro {
    qint32 idCierre = 0;
    QVariant cambioInicial, efectivoInformado;
};
std::optional<Registro> registroDe(const clsRecordset& rs) {
    if (rs.Eof()) return std::nullopt;
    Registro r;
    r.idCierre = rs.Campo(QStringLiteral("IdCierre")).toInt();
    r.cambioInicial = rs.Campo(QStringLiteral("CambioInicial"));
    r.efectivoInformado = rs.Campo(QStringLiteral("TotalEfectivoInformado"));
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

// A date and time column; an invalid one for a null.
QDateTime fechaHora(const QVariant& valor) {
    if (valor.isNull()) return {};
    QDateTime f = valor.toDateTime();
    if (!f.isValid()) f = clsFunciones::TextoAFecha(valor.toString()).value_or(QDateTime());
    return f;
}

// The record (any of the date, for an empty box) and the day record, each
// read with `bloqueo` after its table. A closed day decides even when the
// record could not be read, as the state always read it.
EstadoCierre leerEstado(clsConexionBD& cn, const QString& caja, const QString& fecha, const QString& bloqueo) {
    EstadoCierre e;
    const QString fechaSql = cn.LiteralFecha(fecha);
    const QString registro =
        QStringLiteral("Select * from V_Mv_CierreCaja") + bloqueo + QStringLiteral(" where ") +
        (caja.isEmpty() ? QString() : QStringLiteral("idCaja = ") + Texto(cn, codigoCaja(caja)) + QStringLiteral(" and ")) +
        QStringLiteral("FechaOperativa = ") + fechaSql;
    bool leido = true, cerradoRegistro = false;
    clsRecordset rs;
    if (!cn.AbrirRecordset(registro, rs)) {
        leido = false;
        e.error = ComunCaja::PrimerError(cn, QStringLiteral("CierreAperturaCaja"));
    } else if (!rs.Eof()) {
        e.idCierre = rs.Campo(QStringLiteral("IdCierre")).toInt();
        // Every box (no box given) is closed only when each box's record
        // is, as of its last closing; one open box leaves them open.
        cerradoRegistro = true;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant cierre = rs.Campo(QStringLiteral("FechaCierre"));
            if (cierre.isNull()) {
                cerradoRegistro = false;
                break;
            }
            const QDateTime cuando = fechaHora(cierre);
            if (!e.cuando.isValid() || cuando > e.cuando) {
                e.usuario = clsFunciones::NoNulo(rs.Campo(QStringLiteral("Usuario"))).trimmed();
                e.cuando = cuando;
            }
            if (!caja.isEmpty()) break;
        }
        if (!cerradoRegistro) {
            e.usuario.clear();
            e.cuando = QDateTime();
        }
    }
    clsRecordset dia;
    if (!cn.AbrirRecordset(QStringLiteral("Select * from V_Mv_ComandaCab") + bloqueo + QStringLiteral(" where Fecha = ") +
                               fechaSql,
                           dia)) {
        if (leido) e.error = ComunCaja::PrimerError(cn, QStringLiteral("CierreAperturaCaja"));
        return e;
    }
    if (!dia.Eof() && clsFunciones::NoNulo(dia.Campo(QStringLiteral("CERRADA"))) == QLatin1String("1")) {
        e.estado = EstadoCierre::Estado::Cerrada;
        e.porDia = true;
        e.usuario = clsFunciones::NoNulo(dia.Campo(QStringLiteral("USUARIO"))).trimmed();
        e.cuando = fechaHora(dia.Campo(QStringLiteral("FECHAHORA")));
        return e;
    }
    if (leido) e.estado = cerradoRegistro ? EstadoCierre::Estado::Cerrada : EstadoCierre::Estado::Abierta;
    return e;
}

// Stores one amount of the box's record, checked and written in one
// transaction; `sinRegistro` runs, once it ended, when there is no record.
Grabacion grabarImporte(const QString& caja, const QString& fecha, const char* columna, double valor,
                        const QString& consecuencia, const std::function<void()>& sinRegistro) {
    clsConexionBD& cn = gConexion();
    EstadoCierre estado;
    {
        clsConexionBD::Transaccion tx(cn);
        estado = ComprobarCajaAbierta(caja, fecha);
        if (estado.Abierta() && estado.idCierre == 0) {
            // Nothing was written: a caller's transaction goes on.
            tx.Confirmar();
        } else if (estado.Abierta()) {
            if (cn.EjecutarSQL(QStringLiteral("UPDATE V_MV_CIERRECAJA SET ") + QLatin1String(columna) +
                               QStringLiteral(" = ") + Numero(cn, valor) + QStringLiteral(" WHERE IDCIERRE = ") +
                               QString::number(estado.idCierre)) &&
                tx.Confirmar())
                return {Grabacion::Resultado::Grabada};
            estado.estado = EstadoCierre::Estado::Fallida;
            estado.error = cn.Errores().isEmpty() ? tx.Error() : cn.Errores().first();
        }
    }
    if (estado.Abierta()) {
        if (sinRegistro) sinRegistro();
        return {Grabacion::Resultado::SinRegistro};
    }
    AvisarRechazo(caja, fecha, estado, consecuencia);
    return {Grabacion::Resultado::Rechazada};
}

// The first column "saldo" of the first row of a sum: 0 without a row or for
// a null sum; nullopt when the query fails.
std::optional<double> leerSuma(clsConexionBD& cn, const QString& sql, const QString& columna = QStringLiteral("saldo")) {
    clsRecordset rs;
    if (!cn.AbrirRecordset(sql, rs)) return std::nullopt;
    if (rs.Eof()) return 0.0;
    return importe(rs.Campo(columna));
}

// One step of a routine under the common error dialog.
template <class F>
Paso ejecutarPaso(F&& paso, const QString& rutina) {
    return ComunCaja::EjecutarPaso(paso, [&] {
        return ManejaError(ComunCaja::PrimerError(gConexion(), QStringLiteral("CierreAperturaCaja")), -1, rutina);
    });
}

}  // namespace

void Pruebas::EstablecerAntesDeAlta(std::function<void(int)> antes) { antesDeAlta() = std::move(antes); }
void Pruebas::EstablecerAntesDeComprobar(std::function<void()> antes) { antesDeComprobar() = std::move(antes); }

// ---- Closing record ---------------------------------------------------------

QString SqlRegistro(const QString& caja, const QString& fecha) { return sqlRegistro(gConexion(), caja, fecha); }

bool RegistroCerrado(const clsRecordset& registro) {
    return !registro.Eof() && !registro.Campo(QStringLiteral("FechaCierre")).isNull();
}

std::optional<QString> LeerCuentaEfectivo() {
    clsConexionBD& cn = gConexion();
    // Read without the settings' own error box: the caller stops its
    // command and says why, once.
    const QString clave = QStringLiteral("MedioDePagoContado");
    QHash<QString, QString> medio;
    if (!CfgLeidas({clave}, medio)) return std::nullopt;
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT Codigo FROM ma_cuentas with(nolock) WHERE CodigoOpcional = ") +
                               Texto(cn, medio.value(clave)),
                           rs))
        return std::nullopt;
    return rs.Eof() ? QString() : clsFunciones::NoNulo(rs.Campo(0));
}

bool VerificaApertura(const QString& caja, const QString& fecha, qint32& idCierre) {
    // A blank box is every box or none (the page of every box, a list left
    // empty): no closing record is ever made for it.
    if (caja.trimmed().isEmpty()) {
        idCierre = 0;
        return true;
    }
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
    if (lectura == Paso::Salir) return false;
    if (registro) {
        idCierre = registro->idCierre;
        return true;
    }

    // The new id is the highest one plus one, taken by the same statement
    // that inserts the record, and the record is only inserted when nobody
    // created it meanwhile.
    const EstadoEjecucion& e = Estado();
    const QString fechaSql = cn.LiteralFecha(fecha);
    const QString caja4 = Texto(cn, codigoCaja(caja));
    const QString alta =
        QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre,FechaOperativa,Usuario,Unegocio,IdCaja,FechaApertura) "
                       "SELECT n.IdCierre, ") +
        fechaSql + QLatin1Char(',') + Texto(cn, e.gUsuario) + QLatin1Char(',') + Texto(cn, e.gUNegocio) +
        QLatin1Char(',') + caja4 + QLatin1Char(',') + cn.FormatoSQL(ObtieneFechaServidor()) +
        QStringLiteral(" FROM (Select isnull(max(idcierre),0) + 1 as IdCierre from V_Mv_CierreCaja) n"
                       " WHERE NOT EXISTS (Select * from V_Mv_CierreCaja where idCaja = ") +
        caja4 + QStringLiteral(" and FechaOperativa = ") + fechaSql + QStringLiteral(")");
    const QString lecturaId = QStringLiteral("Select IdCierre from V_Mv_CierreCaja where idCaja = ") + caja4 +
                            QStringLiteral(" and FechaOperativa = ") + fechaSql;

    for (int intento = 1;; ++intento) {
        if (antesDeAlta()) antesDeAlta()(intento);
        // One statement, joining the caller's transaction when one is held:
        // a collision leaves nothing of it written. Where the server undoes
        // the caller's whole transaction for it, the next attempt is refused
        // and said.
        if (cn.EjecutarSQL(alta)) break;
        if (intento < kIntentosAlta && !cn.Errores().isEmpty() && esCompetencia(cn.Errores().first().numero))
            continue;
        MostrarErrorBD(cn);
        return true;
    }
    // The id is read by a statement of its own, never as a later result of
    // the insert's, and a record that cannot be read back is said.
    clsRecordset rs;
    if (!cn.AbrirRecordset(lecturaId, rs)) {
        MostrarErrorBD(cn);
        return true;
    }
    const qint32 id = rs.Eof() ? 0 : rs.Campo(QStringLiteral("IdCierre")).toInt();
    if (id <= 0) {
        Dialogos().MsgBox(QStringLiteral("No se pudo leer el número de cierre de la caja ") + codigoCaja(caja).trimmed() +
                              QStringLiteral(" del ") + fecha.trimmed() +
                              QStringLiteral(": el registro no se encontró después de crearlo."),
                          vb::vbOKOnly);
        return true;
    }
    idCierre = id;
    return true;
}

qint32 ObtieneIdCierre(const QString& caja, const QString& fecha) { return LeerIdCierre(caja, fecha).value_or(0); }

std::optional<qint32> LeerIdCierre(const QString& caja, const QString& fecha) {
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    if (!cn.AbrirRecordset(sqlRegistro(cn, caja, fecha), rs)) return std::nullopt;
    const auto r = registroDe(rs);
    return r ? r->idCierre : 0;
}

QString EstadoCaja(const QString& caja, const QString& fecha) {
    // A state that cannot be read reads open, as the record lookup always did.
    return QString::fromLatin1(LeerEstadoCierre(caja, fecha).Cerrada() ? kCerrado : kAbierto);
}

EstadoCierre LeerEstadoCierre(const QString& caja, const QString& fecha) {
    return leerEstado(gConexion(), caja, fecha, QStringLiteral(" "));
}

EstadoCierre ComprobarCajaAbierta(const QString& caja, const QString& fecha) {
    if (antesDeComprobar()) antesDeComprobar()();
    clsConexionBD& cn = gConexion();
    // The lock the caller's writes will need is taken before anything is
    // read, so a closing another desk is committing is waited for here: on
    // an engine whose reads lock nothing, by a statement that changes no
    // row; where the reads below hold what they read, by those reads.
    const QString bloqueo =
        cn.Dialecto().SqlTomarBloqueoEscritura(QStringLiteral("V_MV_COMANDACAB"), QStringLiteral("USUARIO"));
    if (!bloqueo.isEmpty() && !cn.EjecutarSQL(bloqueo)) {
        EstadoCierre e;
        e.error = ComunCaja::PrimerError(cn, QStringLiteral("CierreAperturaCaja"));
        return e;
    }
    return leerEstado(cn, caja, fecha, cn.Dialecto().BloqueoLecturaHastaFin());
}

QString TextoCajaCerrada(const QString& caja, const QString& fecha, const EstadoCierre& estado,
                         const QString& consecuencia) {
    QString cierre = estado.porDia ? QStringLiteral("Cierre Diario o Z") : QStringLiteral("Cierre X");
    if (!estado.usuario.isEmpty()) cierre += QStringLiteral(" de ") + estado.usuario;
    if (estado.cuando.isValid()) cierre += QStringLiteral(", ") + estado.cuando.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    return QStringLiteral("La caja ") + caja.trimmed() + QStringLiteral(" está cerrada para la fecha ") + fecha.trimmed() +
           QStringLiteral(" (") + cierre + QStringLiteral("): ") + consecuencia + QLatin1Char('.');
}

std::optional<QString> TextoRechazo(const QString& caja, const QString& fecha, const EstadoCierre& estado,
                                    const QString& consecuencia) {
    if (estado.Abierta()) return std::nullopt;
    return estado.Cerrada() ? TextoCajaCerrada(caja, fecha, estado, consecuencia) : estado.error.descripcion;
}

void AvisarRechazo(const QString& caja, const QString& fecha, const EstadoCierre& estado,
                   const QString& consecuencia) {
    if (estado.Cerrada())
        Dialogos().MsgBox(TextoCajaCerrada(caja, fecha, estado, consecuencia), vb::vbExclamation,
                          QStringLiteral("Atencion"));
    else if (!estado.Abierta())
        Dialogos().MsgBox(estado.error.descripcion, vb::vbOKOnly);
}

void AvisarRechazo(const QString& caja, const QString& fecha, const EstadoCierre& estado, const QString& consecuencia,
                   const clsConexionBD::Transaccion& tx) {
    EstadoCierre dicho = estado;
    if (!estado.Cerrada()) dicho.error.descripcion = ComunCaja::TextoErrorBD(estado.error.descripcion, tx);
    AvisarRechazo(caja, fecha, dicho, consecuencia);
}

std::optional<double> LeerCambioInicial(const QString& caja, const QString& fecha) {
    clsConexionBD& cn = gConexion();
    QString sql = QStringLiteral("Select * from V_Mv_CierreCaja where FechaOperativa = ") + cn.LiteralFecha(fecha);
    if (!caja.isEmpty()) sql += QStringLiteral(" and idCaja = ") + Texto(cn, codigoCaja(caja));
    clsRecordset rs;
    if (!cn.AbrirRecordset(sql, rs)) return std::nullopt;
    const auto r = registroDe(rs);
    return r ? importe(r->cambioInicial) : 0.0;
}

double ObtieneCambioInicial(const QString& caja, const QString& fecha) {
    return LeerCambioInicial(caja, fecha).value_or(0);
}

Grabacion GrabaCambioInicial(const QString& caja, const QString& fecha, double importeCambio) {
    return grabarImporte(caja, fecha, "CambioInicial", importeCambio, QStringLiteral("no se puede informar el fondo fijo"),
                         {});
}

std::optional<double> LeerEfectivoInformado(const QString& caja, const QString& fecha) {
    clsConexionBD& cn = gConexion();
    if (!caja.isEmpty()) {
        clsRecordset rs;
        if (!cn.AbrirRecordset(sqlRegistro(cn, caja, fecha), rs)) return std::nullopt;
        const auto r = registroDe(rs);
        return r ? importe(r->efectivoInformado) : 0.0;
    }
    return leerSuma(cn,
                    QStringLiteral("Select SUM(TOTALEFECTIVOINFORMADO) AS TOTALEFECTIVOINFORMADO from V_Mv_CierreCaja "
                                   "where FechaOperativa = ") +
                        cn.LiteralFecha(fecha),
                    QStringLiteral("TOTALEFECTIVOINFORMADO"));
}

double ObtieneEfectivoInformado(const QString& caja, const QString& fecha) {
    return LeerEfectivoInformado(caja, fecha).value_or(0);
}

Grabacion GrabaEfectivoInformado(const QString& caja, const QString& fecha, double importeInformado) {
    return grabarImporte(caja, fecha, "TotalEfectivoInformado", importeInformado,
                         QStringLiteral("no se pueden informar los billetes rendidos"), [] {
                             Dialogos().MsgBox(
                                 QStringLiteral("La caja no esta abierta, no se puede informar los billetes rendidos"),
                                 vb::vbOKOnly);
                         });
}

QString CuentasConSaldo(const QString& caja, const QString& fecha) {
    return LeerCuentasConSaldo(caja, fecha).value_or(QString());
}

std::optional<QString> LeerCuentasConSaldo(const QString& caja, const QString& fecha) {
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    QString resultado;
    const QString sql =
        QStringLiteral("SELECT CUENTA, IDCAJAS, DESCRIPCION, sum(SALDO) as Saldo ,MONEDA,COTIZACION FROM "
                       "VT_CONSOLIDADO_CAJA WHERE fecha = ") +
        cn.LiteralFecha(fecha) + QStringLiteral(" AND IDCAJAS = ") + Texto(cn, caja) +
        QStringLiteral(" group by CUENTA,IDCAJAS, DESCRIPCION, MONEDA,COTIZACION order by Cuenta");
    if (!cn.AbrirRecordset(sql, rs)) return std::nullopt;
    for (; !rs.Eof(); rs.MoveNext()) {
        const double saldo = importe(rs.Campo(QStringLiteral("Saldo")));
        if (saldo > 0)
            resultado += clsFunciones::NoNulo(rs.Campo(QStringLiteral("DESCRIPCION"))) + QLatin1Char(' ') +
                         clsFunciones::NoNulo(saldo) + QStringLiteral("\r\n");
    }
    return resultado;
}

QString SqlSaldosAnteriores(const clsConexionBD& cn, const QString& fecha, const QString& caja, const QString& cuenta,
                            bool incluirRendidos) {
    const QString f = cn.LiteralFecha(fecha);
    QString sql = QStringLiteral("SELECT IDCAJAS, CUENTA, DESCRIPCION, MONEDA, COTIZACION, sum(SALDO) as Saldo FROM "
                                 "VT_CONSOLIDADO_CAJA WHERE fecha < ") +
                  f;
    if (!caja.isEmpty()) sql += QStringLiteral(" AND IDCAJAS = ") + Texto(cn, codigoCaja(caja));
    if (!cuenta.isEmpty()) sql += QStringLiteral(" AND CUENTA = ") + Texto(cn, cuenta);
    // Before the date the drawer held what a closing of the date or after it
    // handed over later: the rule every page section reads its lines by.
    sql += CuadreEfectivo::CondicionRendidos(cn, incluirRendidos, fecha, {}, QStringLiteral("cpteRendido"));
    return sql + QStringLiteral(" GROUP BY IDCAJAS, CUENTA, DESCRIPCION, MONEDA, COTIZACION ORDER BY IDCAJAS, CUENTA");
}

std::optional<double> SaldoAnteriorCuenta(const QString& cuenta, const QString& caja, const QString& fecha) {
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    if (!cn.AbrirRecordset(SqlSaldosAnteriores(cn, fecha, caja, cuenta, CuadreEfectivo::IncluirRendidos()), rs))
        return std::nullopt;
    double saldo = 0;
    for (; !rs.Eof(); rs.MoveNext()) saldo += importe(rs.Campo(QStringLiteral("Saldo")));
    return clsFunciones::RedondearMoneda(saldo, 4);
}

std::optional<double> SaldoAnteriorEfectivo(const QString& caja, const QString& fecha) {
    const std::optional<QString> cuenta = LeerCuentaEfectivo();
    if (!cuenta) return std::nullopt;
    return SaldoAnteriorCuenta(*cuenta, caja, fecha);
}

QString SqlSaldosCierre(const clsConexionBD& cn, const QString& caja, const QString& fecha,
                        const ComprobantesElegidos& elegidos) {
    return ComunCaja::SqlSaldosPorCuenta(
               QStringLiteral("(fecha<= ") + cn.LiteralFecha(fecha) + QStringLiteral(") ") +
               QStringLiteral(" and idCajas = ") + Texto(cn, codigoCaja(caja)) +
               FiltroComprobantes(elegidos, QStringLiteral("V_COBRANZASPORUSUARIO.TC"),
                                  QStringLiteral("V_COBRANZASPORUSUARIO.NroComprobante"), cn)) +
           QStringLiteral(" GROUP BY CUENTA");
}

std::optional<bool> TieneComprobantesRendidos(qint32 idCierre) {
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT TOP 1 * FROM MV_ASIENTOS WHERE OrdenDeCompra=") +
                               Texto(cn, QString::number(idCierre)),
                           rs))
        return std::nullopt;
    return !rs.Eof();
}

// ---- The choice a closing keeps ---------------------------------------------

namespace {

// Rows per INSERT of the chosen keys.
constexpr int kClavesPorSentencia = 500;

// The statements that drop the choice stored for the record `id`.
QStringList sqlBorrarEleccion(const QString& id) {
    return {QStringLiteral("DELETE FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = ") + id,
            QStringLiteral("DELETE FROM CIERRECAJA_ELECCION WHERE IDCIERRE = ") + id};
}

// The statements that store `elegidos` as the choice of the record `id`, an
// earlier one replaced.
QStringList sqlGuardarEleccion(const clsConexionBD& cn, const QString& id, const ComprobantesElegidos& elegidos) {
    QStringList sql = sqlBorrarEleccion(id);
    sql << QStringLiteral("INSERT INTO CIERRECAJA_ELECCION (IDCIERRE, RESTRINGE) VALUES (") + id +
               (elegidos.restringe ? QStringLiteral(", 1)") : QStringLiteral(", 0)"));
    const QStringList claves = elegidos.Claves();
    for (qsizetype i = 0; i < claves.size(); i += kClavesPorSentencia) {
        QString insercion = QStringLiteral("INSERT INTO CIERRECAJA_ELEGIDOS (IDCIERRE, CLAVE) VALUES ");
        const qsizetype fin = qMin(claves.size(), i + kClavesPorSentencia);
        for (qsizetype k = i; k < fin; ++k) {
            if (k > i) insercion += QLatin1Char(',');
            insercion += QLatin1Char('(') + id + QLatin1Char(',') + Texto(cn, claves[k]) + QLatin1Char(')');
        }
        sql << insercion;
    }
    return sql;
}

}  // namespace

bool GuardaEleccion(const clsConexionBD& cn) {
    // The same test that tells where the program's own staging table is stored.
    return cn.Dialecto().SqlCrearComprobantesElegidos().isEmpty();
}

std::optional<EleccionCierre> LeerEleccionCierre(qint32 idCierre) {
    clsConexionBD& cn = gConexion();
    EleccionCierre e;
    if (!GuardaEleccion(cn) || idCierre == 0) return e;
    const QString id = QString::number(idCierre);
    {
        clsRecordset rs;
        if (!cn.AbrirRecordset(QStringLiteral("SELECT RESTRINGE FROM CIERRECAJA_ELECCION WHERE IDCIERRE = ") + id, rs))
            return std::nullopt;
        if (rs.Eof()) return e;
        e.guardada = true;
        e.elegidos.restringe = rs.Campo(0).toInt() != 0;
    }
    if (!e.elegidos.restringe) return e;
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT CLAVE FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = ") + id +
                               QStringLiteral(" ORDER BY ID"),
                           rs))
        return std::nullopt;
    QStringList claves;
    for (; !rs.Eof(); rs.MoveNext()) claves << clsFunciones::NoNulo(rs.Campo(0)).trimmed();
    e.elegidos.lista = claves.join(QLatin1Char('|'));
    return e;
}

// ---- Close and re-open ------------------------------------------------------

bool CalculaTotalesCierre(QString& caja, const QString& fecha, TotalesCierre& t, const ComprobantesElegidos& elegidos) {
    caja = codigoCaja(caja);
    clsConexionBD& cn = gConexion();
    t = TotalesCierre{};
    // Totals over a cash account that could not be read would leave the
    // cash out of every one of them.
    const std::optional<QString> cuentaEfectivo = LeerCuentaEfectivo();
    if (!cuentaEfectivo) return false;

    // The over/short is the report's cash detail: the same statements, the
    // same vouchers and the same formula, so record, report and tickets
    // agree. It stages the chosen vouchers the sums below join. The suite's
    // formula from the columns below would take the expenses off twice (the
    // cash movement already holds the cash they took); the columns keep the
    // suite's meaning, over the same vouchers.
    CuadreEfectivo::Cuadre cuadre;
    if (!CuadreEfectivo::CalcularDia(caja, fecha, cuadre, elegidos)) return false;
    // Receipts count as the hand-over chose them, by the view's voucher
    // number or by the ledger's own columns: the collections, the cash, the
    // cards and the other means of payment alike.
    const QString recibosElegidos =
        FiltroComprobantes(elegidos, QStringLiteral("TC"), QStringLiteral("NroComprobante"), cn);
    const QString lineasElegidas = CuadreEfectivo::CondicionCobranzasElegidas(cn, elegidos, QStringLiteral("dbo.MV_ASIENTOS."));

    const QString f = cn.LiteralFecha(fecha);
    const QString c = Texto(cn, caja);
    const QString efectivo = Texto(cn, *cuentaEfectivo);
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
                          f + QStringLiteral(") and (tc = 'CB' or tc = 'CBCT') and IdCajas = ") + c + recibosElegidos},
        {&t.TotalCobP, QStringLiteral("Select ") + firmado + QStringLiteral("from v_cobranzasporusuario where (fecha = ") +
                           f + QStringLiteral(") and (tc = 'CBFP') and IdCajas = ") + c + recibosElegidos},
        {&t.TotalOtrosIngresos,
         QStringLiteral("SELECT sum(importe) as saldo FROM MV_ASIENTOS WHERE CUENTA = ") + efectivo +
             QStringLiteral(" AND [DEBE-HABER] = 'D' and fecha = ") + f +
             QStringLiteral(" and not tc in('CB  ','CBCT','CBFP','TK ','TKFC','FC  ') and IdCajas = ") + c},
        {&t.TotalGastos, QStringLiteral("Select ") + firmado + QStringLiteral("from mv_asientos where (fecha = ") + f +
                             QStringLiteral(") and cuenta = ") + Texto(cn, Cfg(QStringLiteral("BIST_CUENTAEGRESO"))) +
                             QStringLiteral(" and IdCajas = ") + c},
        {&t.TotalEfectivo, QStringLiteral("SELECT  ") + firmado + QStringLiteral("FROM dbo.MV_ASIENTOS ") +
                               QStringLiteral(" WHERE MV_ASIENTOS.CUENTA = ") + efectivo +
                               QStringLiteral(" AND (dbo.MV_ASIENTOS.IMPORTE > 0) ") + sinTransferencias +
                               QStringLiteral(" AND (fecha = ") + f + QStringLiteral(") and IdCajas = ") + c +
                               lineasElegidas},
        {&t.TotalTarjetas, mediosDePago + QStringLiteral(" AND (fecha = ") + f +
                               QStringLiteral(") and MedioDePago = 'TJ' and IdCajas = ") + c + lineasElegidas},
        {&t.TotalOtros, mediosDePago + QStringLiteral(" AND (fecha = ") + f + QStringLiteral(") and CUENTA <> ") +
                            efectivo + QStringLiteral(" AND (MedioDePago <> 'TJ') and IdCajas = ") + c +
                            lineasElegidas},
    };
    for (const auto& suma : sumas) {
        const auto valor = leerSuma(cn, suma.sql);
        if (!valor) return false;
        *suma.total = *valor;
    }

    t.TotalEfectivoInformado = cuadre.rendido;
    const std::optional<double> cambioInicial = LeerCambioInicial(caja, fecha);
    if (!cambioInicial) return false;
    t.CambioInicial = *cambioInicial;
    // The final change is the counted cash itself: read once, the two can
    // never disagree.
    t.CambioFinal = t.TotalEfectivoInformado;
    t.DifCaja = cuadre.DifCaja();
    t.EfectivoInicial = cuadre.inicial;
    return true;
}

namespace {
// The columns of the closing record that take the totals, in the order the
// close writes them.
constexpr struct {
    const char* columna;
    double TotalesCierre::*total;
} kColumnasTotales[] = {
    {"TotalVenta", &TotalesCierre::TotalVenta},
    {"TotalProforma", &TotalesCierre::TotalProforma},
    {"TotalCob", &TotalesCierre::TotalCob},
    {"TotalCobP", &TotalesCierre::TotalCobP},
    {"TotalOtrosIngresos", &TotalesCierre::TotalOtrosIngresos},
    {"TotalGastos", &TotalesCierre::TotalGastos},
    {"TotalTarjetas", &TotalesCierre::TotalTarjetas},
    {"TotalEfectivo", &TotalesCierre::TotalEfectivo},
    {"TotalEfectivoInformado", &TotalesCierre::TotalEfectivoInformado},
    {"TotalOtros", &TotalesCierre::TotalOtros},
    {"CambioInicial", &TotalesCierre::CambioInicial},
    {"CambioFinal", &TotalesCierre::CambioFinal},
    {"DifCaja", &TotalesCierre::DifCaja},
};
}  // namespace

QString TextoSinDetalle() {
    return QStringLiteral("El cierre no guardó el detalle por cuenta: se muestran sus totales");
}

QString TextoCierreSinComprobantes(const QString& caja, const QString& fecha) {
    return QStringLiteral("El cierre de la caja ") + caja.trimmed() + QStringLiteral(" del ") + fecha.trimmed() +
           QStringLiteral(" no guardó qué comprobantes abarcó y ningún comprobante se transfirió con él");
}

std::optional<QStringList> LeerCierresPosteriores(const QString& caja, const QString& fecha) {
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT FechaOperativa FROM V_MV_CIERRECAJA WHERE IdCaja = ") +
                               Texto(cn, codigoCaja(caja)) + QStringLiteral(" AND FechaOperativa > ") +
                               cn.LiteralFecha(fecha) +
                               QStringLiteral(" AND FechaCierre IS NOT NULL ORDER BY FechaOperativa"),
                           rs))
        return std::nullopt;
    QStringList fechas;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString texto = clsFunciones::NoNulo(rs.Campo(0));
        const auto f = clsFunciones::TextoAFecha(texto);
        fechas << (f ? f->date().toString(QStringLiteral("dd/MM/yyyy")) : texto.trimmed());
    }
    return fechas;
}

std::optional<AlcanceCierre> LeerAlcanceCierre(qint32 idCierre) {
    clsConexionBD& cn = gConexion();
    AlcanceCierre a;
    if (idCierre == 0) return a;
    const QString id = QString::number(idCierre);
    {
        QStringList columnas{QStringLiteral("FechaCierre")};
        for (const auto& c : kColumnasTotales) columnas << QLatin1String(c.columna);
        clsRecordset rs;
        if (!cn.AbrirRecordset(QStringLiteral("SELECT ") + columnas.join(QLatin1Char(',')) +
                                   QStringLiteral(" FROM V_MV_CIERRECAJA WHERE IDCIERRE = ") + id,
                               rs))
            return std::nullopt;
        if (rs.Eof() || rs.Campo(0).isNull()) return a;
        int i = 1;
        for (const auto& c : kColumnasTotales) a.totales.*(c.total) = clsFunciones::NoNuloNumero(rs.Campo(i++));
    }
    const std::optional<EleccionCierre> eleccion = LeerEleccionCierre(idCierre);
    if (!eleccion) return std::nullopt;
    if (eleccion->guardada) {
        a.origen = AlcanceCierre::Origen::Eleccion;
        a.elegidos = eleccion->elegidos;
        return a;
    }
    const std::optional<ComprobantesElegidos> marcas = LeerMarcasCierre(idCierre);
    if (!marcas) return std::nullopt;
    a.origen = marcas->Ninguno() ? AlcanceCierre::Origen::Totales : AlcanceCierre::Origen::Marcas;
    a.elegidos = *marcas;
    return a;
}

std::optional<ComprobantesElegidos> LeerMarcasCierre(qint32 idCierre) {
    clsConexionBD& cn = gConexion();
    // The transfer marks every line of a voucher it takes; one key a voucher.
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT DISTINCT TC, ") +
                               cn.Concatenar({QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"), QStringLiteral("LETRA")}) +
                               QStringLiteral(" AS IDCOMPROBANTE FROM MV_ASIENTOS WHERE OrdenDeCompra = ") +
                               Texto(cn, QString::number(idCierre)),
                           rs))
        return std::nullopt;
    QStringList claves;
    for (; !rs.Eof(); rs.MoveNext())
        claves << clsFunciones::NoNulo(rs.Campo(0)).trimmed() + QLatin1Char('-') +
                      clsFunciones::NoNulo(rs.Campo(1)).trimmed();
    return ComprobantesElegidos::Solo(claves.join(QLatin1Char('|')));
}

bool CerrarCaja(QString& caja, const QString& fecha, qint32& idCierre, const ComprobantesElegidos& elegidos) {
    clsConexionBD& cn = gConexion();
    // State, totals and stamp in one transaction (the caller's, when held).
    clsConexionBD::Transaccion tx(cn);
    const EstadoCierre estado = ComprobarCajaAbierta(caja, fecha);
    if (estado.Abierta() && estado.idCierre == 0) {
        tx.Confirmar();
        return false;
    }
    if (!estado.Abierta()) {
        tx.Deshacer();
        AvisarRechazo(caja, fecha, estado, QStringLiteral("no se puede volver a cerrar"), tx);
        return false;
    }

    // The totals are read first: a close whose totals cannot be computed
    // writes nothing, instead of leaving a closed record with wrong figures.
    TotalesCierre t;
    if (!CalculaTotalesCierre(caja, fecha, t, elegidos)) {
        tx.Deshacer();
        MostrarErrorBD(cn, tx);
        idCierre = estado.idCierre;
        return false;
    }

    // The closing user is the signed-on cashier; the connection's login (a
    // shared one, or the file's name on the embedded engine) only without one.
    QString usuario = Estado().gUsuario.trimmed();
    if (usuario.isEmpty()) usuario = cn.UsuarioConexion.trimmed();
    const QString id = QString::number(estado.idCierre);
    QStringList asignaciones;
    for (const auto& [columna, total] : kColumnasTotales)
        asignaciones << QLatin1String(columna) + QStringLiteral(" = ") + Numero(cn, t.*total);
    // Stamp, totals, the end of an earlier closing's balances and the choice
    // the totals were made over go in one batch, which runs as one
    // transaction: the record's tickets and page read that choice later.
    QString lote = QStringLiteral("DELETE FROM V_MV_CIERRECAJA02 WHERE IDCIERRE = ") + id + QStringLiteral("\r\n") +
                   QStringLiteral("UPDATE V_MV_CIERRECAJA SET FECHACIERRE = ") + cn.FormatoSQL(ObtieneFechaServidor()) +
                   QStringLiteral(", USUARIO = ") + Texto(cn, usuario) + QStringLiteral("  WHERE IDCIERRE = ") + id +
                   QStringLiteral("\r\n") + QStringLiteral("UPDATE V_MV_CIERRECAJA SET ") +
                   asignaciones.join(QLatin1Char(',')) + QStringLiteral("  WHERE IDCIERRE = ") + id;
    if (GuardaEleccion(cn))
        lote += QStringLiteral("\r\n") + sqlGuardarEleccion(cn, id, elegidos).join(QStringLiteral("\r\n"));
    idCierre = estado.idCierre;
    return Ejecutar(cn, lote, tx) && confirmar(cn, tx);
}

bool ReabrirCaja(const QString& caja, const QString& fecha) {
    clsConexionBD& cn = gConexion();
    // The record and the day are re-opened together or not at all.
    clsConexionBD::Transaccion tx(cn);
    if (const auto r = buscarRegistro(caja, fecha)) {
        const QString id = QString::number(r->idCierre);
        QString lote = QStringLiteral("UPDATE V_MV_CIERRECAJA SET FECHACIERRE = null, USUARIO = null  WHERE IDCIERRE = ") +
                       id + QStringLiteral("\r\n") +
                       QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalVenta = 0,TotalProforma= 0,TotalCob= 0,"
                                      "TotalCobP= 0,TotalOtrosIngresos= 0,TotalGastos= 0,TotalTarjetas= 0,"
                                      "TotalEfectivo= 0,TotalOtros= 0,DifCaja= 0   WHERE IDCIERRE = ") +
                       id;
        // The next closing makes its own choice.
        if (GuardaEleccion(cn)) lote += QStringLiteral("\r\n") + sqlBorrarEleccion(id).join(QStringLiteral("\r\n"));
        if (!Ejecutar(cn, lote, tx)) return false;
    } else if (!cn.Errores().isEmpty()) {
        MostrarErrorBD(cn);
        return false;
    }
    return Ejecutar(cn, QStringLiteral("UPDATE V_MV_COMANDACAB SET Cerrada = null, fechahora = null where fecha = ") +
                            cn.LiteralFecha(fecha),
                   tx) &&
           confirmar(cn, tx);
}

}  // namespace CierreAperturaCaja
