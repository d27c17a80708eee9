#include "ImprimeCierre.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <optional>

#include "CierreAperturaCaja.h"
#include "ComunCaja.h"
#include "CuadreEfectivo.h"
#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "clsConexionBD.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "clsRecordset.h"
#include "clsReporte.h"

namespace CierreAperturaCaja {

namespace {


using ComunCaja::Texto;

// A value read from the database as the ticket prints it: numbers in their
// es_AR regional text ("1234,5", no thousands grouping, up to fifteen
// significant digits), anything else as its text; a null is the empty text.
QString textoRegional(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    if (valor.typeId() != QMetaType::Double && valor.typeId() != QMetaType::Float) return clsFunciones::NoNulo(valor);
    double d = valor.toDouble();
    if (!std::isfinite(d)) return clsFunciones::NoNulo(valor);
    // Sums of binary fractions (0.1 + 0.2) show as the amount they stand for.
    d = QString::number(d, 'g', 15).toDouble();
    QString s = QLocale::c().toString(d, 'f', QLocale::FloatingPointShortest);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

struct FilaXO {
    const char* etiqueta;
    const char* columna;
    double TotalesCierre::*total;
};
constexpr FilaXO kResumenFinal[] = {
    {"EFECTIVO INFORMADO", "TotalEfectivoInformado", &TotalesCierre::TotalEfectivoInformado},
    {"EFECTIVO INICIAL", "CambioInicial", &TotalesCierre::CambioInicial},
    {"EFECTIVO COBRADO", "TotalEfectivo", &TotalesCierre::TotalEfectivo},
    {"OTROS INGRESOS", "TotalOtrosIngresos", &TotalesCierre::TotalOtrosIngresos},
    {"EGRESOS", "TotalGastos", &TotalesCierre::TotalGastos},
    {"SALDO FINAL", "DifCaja", &TotalesCierre::DifCaja},
};

// The float's line when it holds the previous cash balance too: the page's
// "Inicial+Ant".
const QString kInicialConAnterior = QStringLiteral("EFECTIVO INICIAL+ANT");

const QString kSqlSaldos = QStringLiteral(
    "SELECT CUENTA, IDCAJAS, DESCRIPCION, sum(SALDO) as Saldo , count(CUENTA) as cantidad, MONEDA,COTIZACION FROM "
    "VT_CONSOLIDADO_CAJA WHERE fecha = '##FECHA##' ##CAJA## group by CUENTA,IDCAJAS, DESCRIPCION, MONEDA,COTIZACION "
    "order by Cuenta");

// The ticket's sales totals: the rows the report's "Total Venta por
// Comprobante" shows, over the box's day.
QString sqlVentas() {
    const QString dia = QStringLiteral(" FECHA='##FECHA##' ##CAJA##");
    return QStringLiteral("SELECT NOMBRE as N,Importe_Venta_Total as I,Total_IVA as T,Cantidad_Cptes as C FROM (") +
           SqlTotalesVentas(dia, dia) + QStringLiteral(" ) AS A ORDER BY NOMBRE");
}

// The staging of one ticket: its connection, key, box and date, and how the
// user is told when it cannot go on.
class Ticket {
public:
    Ticket(clsConexionBD& cn, bool z) : m_cn(cn), m_z(z) {}

    QString clave;
    QString caja;
    QString fecha;

    // The query with its placeholders filled: the date as the engine's date
    // literal and the box filter.
    QString consulta(QString sql) const {
        sql.replace(QStringLiteral("'##FECHA##'"), m_cn.LiteralFecha(fecha));
        sql.replace(QStringLiteral("##CAJA##"), QStringLiteral(" AND IDCAJAS=") + Texto(m_cn, caja) + QStringLiteral(" "));
        return sql;
    }

    bool abrir(const QString& sql, clsRecordset& rs) {
        if (m_cn.AbrirRecordset(sql, rs)) return true;
        avisar();
        return false;
    }

    // One section's statements, run together (all or nothing).
    bool ejecutar(const QStringList& sentencias) {
        QString lote;
        for (const QString& s : sentencias) lote += QStringLiteral("\r\n") + s;
        if (lote.trimmed().isEmpty()) return true;
        if (m_cn.EjecutarSQL(lote)) return true;
        avisar();
        return false;
    }

    // "INSERT INTO AUX_MV_CPTE (columns)  VALUES (values)" with the row's
    // fixed columns and the given texts as quoted literals.
    QString fila(const QString& columnas, const QString& tipo, const QStringList& valores,
                 const QString& seccion = {}, bool conSeccion = false) const {
        QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE (") + (conSeccion ? QStringLiteral("SECCION,") : QString()) +
                      QStringLiteral("TIPO,USUARIO,IDCOMPROBANTE,IDCOMPLEMENTO,TC,") + columnas +
                      QStringLiteral(")  VALUES (");
        if (conSeccion) sql += Texto(m_cn, seccion) + QLatin1Char(',');
        sql += Texto(m_cn, tipo) + QLatin1Char(',') + Texto(m_cn, clave) + QStringLiteral(",'CZ',0,'CZ'");
        for (const QString& v : valores) sql += QLatin1Char(',') + Texto(m_cn, v);
        return sql + QLatin1Char(')');
    }

    // A read that failed, told like any other.
    void falla() { avisar(); }

    // The staging's transaction, undone before a failure is told.
    clsConexionBD::Transaccion* staging = nullptr;

    // Ends the staging's transaction; told like any failed write.
    bool confirmar(clsConexionBD::Transaccion& tx) {
        if (tx.Confirmar()) return true;
        avisar();
        return false;
    }

private:
    void avisar() {
        if (staging) staging->Deshacer();
        QString causa = m_cn.Errores().isEmpty() ? QStringLiteral("la base de datos no respondió.")
                                                  : m_cn.Errores().first().descripcion.trimmed();
        if (staging && !m_cn.Errores().isEmpty()) causa = ComunCaja::TextoErrorBD(causa, *staging);
        Dialogos().MsgBox(QStringLiteral("No se pudo preparar el ticket del %1: %2")
                              .arg(m_z ? QStringLiteral("Cierre Z") : QStringLiteral("Cierre X"), causa),
                          vb::vbOKOnly | vb::vbCritical, QStringLiteral("Aviso al Operador"));
    }

    clsConexionBD& m_cn;
    bool m_z;
};

// The statement of the ticket's balances per account (CUENTA, Descripcion,
// Saldo, cantidad): the day's consolidated balances over the vouchers of its
// final summary, so each account states one figure on the ticket (the cash
// line is the summary's cash). With a hand-over choice a receipt counts only
// when chosen, as in the summary's totals; the balances a range closing
// stores run up to the day over the chosen vouchers alone, which is another
// figure, kept for the next day's opening balance. Nullopt when the choice
// cannot be staged.
std::optional<QString> sqlSaldosTicket(clsConexionBD& cn, const Ticket& t, const ComprobantesElegidos& elegidos) {
    if (!elegidos.restringe) return t.consulta(kSqlSaldos);
    if (!PrepararComprobantes(cn, elegidos)) return std::nullopt;
    QString sql = kSqlSaldos;
    sql.replace(QStringLiteral("##CAJA##"),
                QStringLiteral("##CAJA##") + CuadreEfectivo::CondicionCobranzasElegidas(cn, elegidos, QString()));
    return t.consulta(sql);
}

// The same for a closed record that kept no choice (closed before choices
// were kept, or on an engine that keeps none) but whose vouchers the
// transfer marked, whatever is ticked now: a receipt counts only when it
// carries the closing's mark.
std::optional<QString> sqlSaldosRendidos(clsConexionBD& cn, const Ticket& t, qint32 idCierre) {
    QString sql = kSqlSaldos;
    sql.replace(QStringLiteral("##CAJA##"),
                QStringLiteral("##CAJA##") + CuadreEfectivo::CondicionCobranzasRendidas(
                                                 cn, idCierre, QStringLiteral("TC"), QStringLiteral("cpteRendido")));
    return t.consulta(sql);
}

// One row of the balances per account, as read.
struct SaldoCuenta {
    QString cuenta;
    QVariant descripcion, saldo, cantidad;
};

// A closed record that kept neither its choice nor the transfer's marks may
// have been made over fewer vouchers than the day holds: the day's lines
// would state another closing. It states the totals it stored, and says the
// detail per account was not kept.
const QString kSinDetalle = TextoSinDetalle();
QList<SaldoCuenta> totalesGuardados(const clsRecordset& registro) {
    const auto total = [&registro](const char* columna) { return registro.Campo(QString::fromLatin1(columna)); };
    return {SaldoCuenta{{}, QStringLiteral("TOTAL EFECTIVO"), total("TotalEfectivo"), QString()},
            SaldoCuenta{{}, QStringLiteral("TOTAL TARJETAS"), total("TotalTarjetas"), QString()},
            SaldoCuenta{{}, QStringLiteral("TOTAL OTROS MEDIOS"), total("TotalOtros"), QString()},
            SaldoCuenta{{}, QStringLiteral("DIFERENCIA DE CAJA"), total("DifCaja"), QString()},
            SaldoCuenta{{}, kSinDetalle, QString(), QString()}};
}

// A closed record states one cash figure, the one its closing stored
// (`guardado`, the TotalEfectivo its final summary prints): the cash
// account's rows (one per currency and rate) become one line with that
// figure and their lines counted together, in the account's place. A cash
// figure without a row of its own still gets its line. False when the
// account's name could not be read (the error stays on the connection).
bool efectivoGuardado(clsConexionBD& cn, QList<SaldoCuenta>& saldos, const QString& cuentaEfectivo,
                      const QVariant& guardado) {
    const QString efectivo = CuadreEfectivo::CodigoNormal(cuentaEfectivo.trimmed());
    if (efectivo.isEmpty()) return true;
    qsizetype fila = -1;                  // the cash account's first row
    std::optional<qsizetype> siguiente;  // the first row of a later account
    qlonglong cantidad = 0;
    for (qsizetype i = 0; i < saldos.size();) {
        const QString cuenta = CuadreEfectivo::CodigoNormal(saldos[i].cuenta.trimmed());
        if (cuenta == efectivo) {
            cantidad += saldos[i].cantidad.toLongLong();
            if (fila < 0)
                fila = i++;
            else
                saldos.removeAt(i);
            continue;
        }
        if (!siguiente && cuenta > efectivo) siguiente = i;
        ++i;
    }
    if (fila >= 0) {
        saldos[fila].saldo = guardado;
        saldos[fila].cantidad = cantidad;
        return true;
    }
    if (clsFunciones::TextoAMoneda(clsFunciones::NoNulo(guardado)) == 0) return true;
    const QVariant descripcion = cn.BuscarCampo(QStringLiteral("MA_CUENTAS"), cuentaEfectivo.trimmed(),
                                                QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"));
    // A name that could not be read is no blank name.
    if (!cn.Errores().isEmpty()) return false;
    saldos.insert(siguiente.value_or(saldos.size()), SaldoCuenta{cuentaEfectivo, descripcion, guardado, qlonglong(0)});
    return true;
}

// The box's record as a blind user's ticket finds it: its id (0 without
// one) and whether it stands closed by a closing of its own that `usuario`
// made (its closing time set, its closing user that user), as the record
// states it. Nullopt, with the error on the connection, when it cannot be
// read.
struct RegistroCiego {
    qint32 id = 0;
    bool cerradoPorUsuario = false;
};
std::optional<RegistroCiego> leerRegistroCiego(clsConexionBD& cn, const QString& caja, const QString& fecha,
                                               const QString& usuario) {
    clsRecordset rs;
    if (!cn.AbrirRecordset(SqlRegistro(caja, fecha), rs)) return std::nullopt;
    if (rs.Eof()) return RegistroCiego{};
    const QString cerro = clsFunciones::NoNulo(rs.Campo(QStringLiteral("Usuario"))).trimmed();
    return RegistroCiego{rs.Campo(QStringLiteral("IdCierre")).toInt(),
                         RegistroCerrado(rs) && !usuario.trimmed().isEmpty() &&
                             cerro.compare(usuario.trimmed(), Qt::CaseInsensitive) == 0};
}

// What a blind closing stopped after its close has still to do, in its
// order, and how the cashier gets it: a "Cierre Z" of theirs on the box
// they closed does what is left and closes nothing again.
const Pendiente kComandasCerradas{QStringLiteral("las comandas del día marcadas como cerradas"),
                                  QStringLiteral("márquelas con \"Cierre Z\"")};
const Pendiente kTicketCiego{QStringLiteral("su ticket"),
                             QStringLiteral("obtenga el ticket con \"Cierre Z\", que en la caja que usted cerró "
                                            "imprime lo que guardó su cierre")};

}  // namespace


QString SqlTotalesVentas(const QString& libro, const QString& asientos) {
    const QString iva = QStringLiteral("LIVA_IMPIVA + LIVA_IMPIVA2 +LIVA_IMPIVA3+LIVA_IMPIVA4");
    // A credit note takes off, fiscal or pro-forma: the rows add up to the
    // sales a closing stores (TotalVenta + TotalProforma).
    return QStringLiteral("SELECT '01 ACUMULADO VENTAS' AS NOMBRE, SUM(LIVA_TOTAL) AS Importe_Venta_Total,SUM(") + iva +
           QStringLiteral(") AS Total_IVA, count(tc) as Cantidad_Cptes FROM libroivaventas WHERE TC<>'NC' AND") + libro +
           QStringLiteral(" Union SELECT '02 ACUM NOTA DE CREDITO', SUM(LIVA_TOTAL)*-1 ,SUM(") + iva +
           QStringLiteral(")*-1, count(tc) FROM libroivaventas WHERE TC='NC' AND") + libro +
           QStringLiteral(" Union SELECT '03 ACUM PROFORMAS',SUM(IMPORTE) , SUM(") + iva +
           QStringLiteral(") , count(tc) FROM MV_ASIENTOS WHERE (TC='FP') AND SECUENCIA = 1 AND") + asientos +
           QStringLiteral(" Union SELECT '04 ACUM NC PROFORMA',SUM(IMPORTE)*-1 , SUM(") + iva +
           QStringLiteral(")*-1 , count(tc) FROM MV_ASIENTOS WHERE (TC='NCFP') AND SECUENCIA = 1 AND") + asientos;
}

void ImprimeCierre(bool Z, QString caja, const QString& fecha, bool enPantalla, qint32 cierrePropio,
                   const ComprobantesElegidos& elegidos) {
    clsConexionBD& cn = gConexion();
    const EstadoEjecucion& e = Estado();
    Ticket t(cn, Z);

    // The user's blind-closing flag. Without it known the balances could be
    // shown to whom they are hidden, so an unreadable users table stops here.
    bool ciego = false;
    {
        clsRecordset rs;
        if (!t.abrir(QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = ") + Texto(cn, e.gUsuario) +
                         QStringLiteral(" "),
                     rs))
            return;
        if (!rs.Eof()) ciego = TextoABooleano(clsFunciones::NoNulo(rs.Campo(QStringLiteral("cierreciego"))), false);
    }

    // The ticket is always for the run-time box.
    caja = e.gCaja;
    QString fechaOperativa = fecha;

    // The record the ticket states: one that could not be read is never
    // "no record" (the command that holds the database stopped stays stopped).
    qint32 idCierre = 0;
    if (!VerificaApertura(caja, fechaOperativa, idCierre) || ComandoDetenido(cn)) return;

    if (ciego) {
        const std::optional<RegistroCiego> existente = leerRegistroCiego(cn, caja, fechaOperativa, e.gUsuario);
        if (!existente) {
            t.falla();
            return;
        }
        if (existente->id == 0 && (!VerificaApertura(caja, fechaOperativa, idCierre) || ComandoDetenido(cn))) return;
        // The caller's own close, still standing, is this ticket's close:
        // closing it again would be refused as a second closing. So is the
        // close the record says this blind user made (their "Cierre Z"
        // stopped after it): this one does what is left.
        const bool delLlamador = cierrePropio != 0 && idCierre == cierrePropio;
        const bool propio = delLlamador || (existente->cerradoPorUsuario && existente->id == idCierre);
        EstadoCierre estado;
        if (propio) {
            estado = LeerEstadoCierre(caja, fechaOperativa);
            if (estado.estado == EstadoCierre::Estado::Fallida) {
                cn.LimpiarErrores();
                cn.AgregarError(estado.error);
                t.falla();
                return;
            }
        }
        const bool yaCerrada = propio && estado.Cerrada() && estado.idCierre == idCierre;
        if (yaCerrada) {
            caja = clsFunciones::CompletarCodigo(caja, 4);
        } else {
            // A box that another desk closed meanwhile, or that could not be
            // closed, gets no ticket of figures its record does not keep (the
            // close said why).
            if (!CerrarCaja(caja, fechaOperativa, idCierre, elegidos)) return;  // leaves `caja` at four characters
            // The blind close stands whatever stops after it.
            AnotarGrabado(cn,
                          QStringLiteral("El cierre de la caja ") + caja.trimmed() + QStringLiteral(" del ") +
                              fechaOperativa + QStringLiteral(" quedó grabado: la caja quedó cerrada; no lo haga de nuevo."),
                          TextoQueFalta({kComandasCerradas, kTicketCiego}));
        }
        // A day already marked closed keeps who marked it and when.
        if (!estado.porDia) {
            if (cn.EjecutarSQL(QStringLiteral("UPDATE V_MV_COMANDACAB SET CERRADA=1,USUARIO=") + Texto(cn, e.gUsuario) +
                               QStringLiteral(",FECHAHORA=") + cn.FormatoSQL(ObtieneFechaServidor()) +
                               QStringLiteral(" WHERE FECHA=") + cn.LiteralFecha(fechaOperativa))) {
                // The caller's own close said what its ticket leaves.
                if (!delLlamador) AnotarGrabado(cn, {}, TextoQueFalta({kTicketCiego}));
            } else if (!cn.Errores().isEmpty()) {
                Dialogos().MsgBox(cn.Errores().first().descripcion, vb::vbOKOnly);
            }
        }
    }

    if (fechaOperativa.trimmed().isEmpty()) fechaOperativa = ObtieneFechaServidor().toString(QStringLiteral("dd/MM/yyyy"));
    t.caja = caja;
    t.fecha = fechaOperativa;
    t.clave = clsEstacion::ClavePuesto();

    // The box's name and the company's head the ticket: read before anything
    // is staged, and one that could not be read stops it rather than print a
    // blank.
    const QString descripcionCaja = clsFunciones::NoNulo(
        cn.BuscarCampo(QStringLiteral("V_TA_Cajas"), t.caja, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8));
    if (!cn.Errores().isEmpty()) {
        t.falla();
        return;
    }
    const std::optional<QString> nombreEmpresa = CfgLeida(QStringLiteral("NOMBRE"), QStringLiteral("DATOS"));
    if (!nombreEmpresa) return;  // its own box has said why
    const QString empresa = nombreEmpresa->trimmed();

    // The whole ticket is staged in one transaction: a failure anywhere
    // leaves the staging table as it was, earlier ticket included.
    clsConexionBD::Transaccion staging(cn);
    t.staging = &staging;
    // A failed delete would mix an earlier ticket's rows into this one.
    if (!t.ejecutar({QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO=") + Texto(cn, t.clave)})) return;

    // The closing record the ticket states, read once: its state decides
    // whose vouchers the balances are of, and a closed one gives the figures
    // its closing stored.
    clsRecordset registro;
    if (!t.abrir(QStringLiteral("SELECT * FROM V_MV_CierreCaja  WHERE  idcierre = ") + QString::number(idCierre) +
                     QStringLiteral("  "),
                 registro))
        return;
    const bool cerrado = RegistroCerrado(registro);
    // A closed record is stated over the choice its closing stored, never
    // over what is ticked now. One that kept none: a record this command
    // closed itself was closed over the choice the command was given.
    const bool cierreDeEsteComando = cierrePropio != 0 && cierrePropio == idCierre;
    std::optional<AlcanceCierre> alcance;
    if (cerrado && !ciego) {
        alcance = LeerAlcanceCierre(idCierre);
        if (!alcance) {
            t.falla();
            return;
        }
    }

    const QString columnasMP = QStringLiteral("COLUMNA2,COLUMNA3,COLUMNA5");
    QStringList saldos;
    if (ciego) {
        saldos << t.fila(columnasMP, QStringLiteral("MP"),
                         {QStringLiteral("No autorizado"), QStringLiteral("0"), QStringLiteral("0")});
    } else {
        // A closed record that kept no choice states the vouchers the
        // transfer marked as its own, else only what it stored.
        const bool guardada = cerrado && alcance->origen == AlcanceCierre::Origen::Eleccion;
        const bool sinEleccion = cerrado && !guardada && !cierreDeEsteComando;
        QList<SaldoCuenta> filas;
        if (sinEleccion && alcance->SoloTotales()) {
            filas = totalesGuardados(registro);
        } else {
            const std::optional<QString> sql = !cerrado             ? sqlSaldosTicket(cn, t, elegidos)
                                               : guardada           ? sqlSaldosTicket(cn, t, alcance->elegidos)
                                               : sinEleccion        ? sqlSaldosRendidos(cn, t, idCierre)
                                                                    : sqlSaldosTicket(cn, t, elegidos);
            if (!sql) {
                t.falla();
                return;
            }
            clsRecordset rs;
            if (!t.abrir(*sql, rs)) return;
            for (; !rs.Eof(); rs.MoveNext())
                filas.append({clsFunciones::NoNulo(rs.Campo(QStringLiteral("CUENTA"))),
                              rs.Campo(QStringLiteral("Descripcion")), rs.Campo(QStringLiteral("Saldo")),
                              rs.Campo(QStringLiteral("Cantidad"))});
            if (cerrado) {
                // A cash account that could not be looked up is not "no
                // cash account".
                const std::optional<QString> cuentaEfectivo = LeerCuentaEfectivo();
                if (!cuentaEfectivo ||
                    !efectivoGuardado(cn, filas, *cuentaEfectivo, registro.Campo(QStringLiteral("TotalEfectivo")))) {
                    t.falla();
                    return;
                }
            }
        }
        for (const SaldoCuenta& f : std::as_const(filas))
            saldos << t.fila(columnasMP, QStringLiteral("MP"),
                             {textoRegional(f.descripcion), textoRegional(f.saldo), textoRegional(f.cantidad)});
    }
    if (!t.ejecutar(saldos)) return;

    QStringList billetes;
    {
        clsRecordset rs;
        if (!t.abrir(QStringLiteral("SELECT CuentaMoneda,denominacion, cantidad, valor FROM V_MV_CierreCaja00  WHERE  "
                                    "idcierre = ") +
                         QString::number(idCierre) + QStringLiteral(" order by cuentamoneda,id"),
                     rs))
            return;
        for (; !rs.Eof(); rs.MoveNext())
            billetes << t.fila(QStringLiteral("COLUMNA2,COLUMNA6,COLUMNA7"), QStringLiteral("XN"),
                               {textoRegional(rs.Campo(QStringLiteral("Denominacion"))),
                                textoRegional(rs.Campo(QStringLiteral("Cantidad"))),
                                textoRegional(rs.Campo(QStringLiteral("valor")))},
                               textoRegional(rs.Campo(QStringLiteral("CuentaMoneda"))).trimmed(), true);
    }
    if (!t.ejecutar(billetes)) return;

    QStringList resumen;
    if (!registro.Eof()) {
        // A box still open shows the totals a close would store now, so the
        // ticket states the report's over/short; a closed one its record's.
        std::optional<TotalesCierre> vivos;
        if (!cerrado) {
            QString cajaTotales = caja;
            TotalesCierre totales;
            if (!CalculaTotalesCierre(cajaTotales, fechaOperativa, totales, elegidos)) {
                t.falla();
                return;
            }
            vivos = totales;
        }
        // With the previous balance carried, the over/short starts from the
        // float plus what the drawer held before the day: the ticket states
        // that start, named as the page names it, so its lines add up to its
        // SALDO FINAL. A closed record's is the start its closing used, from
        // what it stored (counted less cash less over/short): an earlier day
        // corrected since changes neither its SALDO FINAL nor its start.
        std::optional<double> inicialConAnterior;
        if (CuadreEfectivo::ConSaldoAnterior()) {
            const auto guardado = [&registro](const char* columna) {
                return clsFunciones::NoNuloNumero(registro.Campo(QString::fromLatin1(columna)));
            };
            inicialConAnterior = vivos ? vivos->EfectivoInicial
                                       : clsFunciones::RedondearMoneda(guardado("TotalEfectivoInformado") -
                                                                   guardado("TotalEfectivo") - guardado("DifCaja"), 2);
        }
        for (const FilaXO& f : kResumenFinal) {
            QString etiqueta = QString::fromLatin1(f.etiqueta);
            QVariant importe = vivos ? QVariant((*vivos).*(f.total)) : registro.Campo(QString::fromLatin1(f.columna));
            if (inicialConAnterior && f.total == &TotalesCierre::CambioInicial) {
                etiqueta = kInicialConAnterior;
                importe = *inicialConAnterior;
            }
            resumen << t.fila(QStringLiteral("COLUMNA2,COLUMNA6"), QStringLiteral("XO"), {etiqueta, textoRegional(importe)},
                              QStringLiteral("RESUMEN FINAL"), true);
        }
    }
    if (!t.ejecutar(resumen)) return;

    QStringList ventas;
    {
        clsRecordset rs;
        if (!t.abrir(t.consulta(sqlVentas()), rs)) return;
        for (; !rs.Eof(); rs.MoveNext())
            ventas << t.fila(QStringLiteral("COLUMNA2,COLUMNA3,COLUMNA4,COLUMNA5"), QStringLiteral("VT"),
                             {textoRegional(rs.Campo(QStringLiteral("N"))), textoRegional(rs.Campo(QStringLiteral("I"))),
                              textoRegional(rs.Campo(QStringLiteral("T"))), textoRegional(rs.Campo(QStringLiteral("C")))});
    }
    if (ventas.isEmpty()) return;
    if (!t.ejecutar(ventas) || !t.confirmar(staging)) return;
    t.staging = nullptr;

    // The key as a formula text: a quote inside it is doubled, as the
    // formula language writes one.
    QString claveFormula = t.clave;
    claveFormula.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString seleccion =
        QStringLiteral("{AUX_MV_CPTE.TC} = 'CZ' AND {AUX_MV_CPTE.USUARIO}='") + claveFormula + QLatin1Char('\'');

    clsReporte& reporte = gReporte();
    reporte.setDestinoReporte(enPantalla ? reporte.DestinoPantalla() : reporte.DestinoImpresora());
    reporte.setParametroImpresion(false);

    reporte.ImprimirReporte(Z ? QStringLiteral("CZ80MM") : QStringLiteral("CX80MM"), QStringList{QString()}, seleccion,
                            e.gCadenaODBC, QString(), QStringLiteral("FECHA = '") + t.fecha + QLatin1Char('\''),
                            QStringLiteral("CAJA = '") + t.caja + QLatin1Char(' ') + descripcionCaja + QLatin1Char('\''),
                            QStringLiteral("NOMBREEMPRESA= '") + empresa + QLatin1Char('\''),
                            QStringLiteral("ENCABEZADO = 'CIERRE NRO: ") + QString::number(idCierre) + QLatin1Char('\''),
                            QString(), QString(), QString());
    reporte.FinalizarImpresion(10);
}

}  // namespace CierreAperturaCaja
