#include "StagingRecibos.h"

#include <cmath>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>
#include <optional>

#include "EstadoEjecucion.h"
#include "FuncionesVB.h"
#include "ImporteEnLetras.h"
#include "ModConfiguracion.h"
#include "Dialogos.h"
#include "ModErrores.h"
#include "ModFormato.h"
#include "PlanCuentas.h"
#include "StagingContexto.h"
#include "clsConexionBD.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "ConsultaSql.h"
#include "CotizacionComprobante.h"
#include "MediosEnMoneda.h"

using staging::Corrida;
using staging::NoNulo;

namespace {

EstadisticaStaging g_ultima;

// Texts compared as the database compares keys: case and trailing blanks
// ignored.
QString clave(const QString& a) {
    QString t = a;
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t.toUpper();
}

bool igual(const QString& a, const QString& b) { return clave(a) == clave(b); }

// A number as the system writes it without a fixed pattern: shortest form,
// decimal comma ("350", "0,5").
QString numeroLibre(double v) { return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }

// An amount of a payment line, pattern "########0.00" ("1234,50", "-150,00").
QString importeLinea(double v) { return vb::Format(v, QStringLiteral("########0.00")); }

// A date as dd/mm/yyyy whatever the engine hands back (SQL Server a date
// value, SQLite its ISO text); empty when there is none.
QString textoFecha(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return {};
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : t;
}

bool verdadero(const QVariant& v) {
    if (v.isNull()) return false;
    const QString t = v.toString().trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (!t.isEmpty() && t.toDouble() != 0);
}

// Failures a retry may cure: locks, deadlocks, time-outs, a lost or
// unopenable database, a full disk. Anything else is the server refusing
// the statement itself.
bool pasajero(const QSqlError& e, const ErrorInfo& info) {
    if (e.type() == QSqlError::ConnectionError) return true;
    switch (info.numero) {
        case 1222: case 1205: case -2: case 4060: case 1105: case 233: case 10054:
            return true;
        default:
            return false;
    }
}

// A rate as its whole ten-thousandths, as a rate is stored and converted.
qint64 unidadesCotizacion(double cotizacion) { return std::llround(cotizacion * 10000.0); }

// One applied voucher of the receipt, with the applied amounts summed.
struct Aplicado {
    QString cuenta, tco, sucursal, numero, letra;
    QVariant importe;
    QString claveCpte() const { return clave(tco) + QLatin1Char('|') + clave(sucursal + numero + letra); }
};

// A ledger line of the receipt with its account's class and its bank.
struct Linea {
    QString cuenta, detalle, debeHaber, moneda, medio, tipoVista, descripcion;
    QVariant importe, cotizacion, chPropio, nroBancario, observaciones, idBanco, vencimiento, cupon, socio, cuotas,
        banco;
    bool cuentaHallada = false;
};

// Date and amount of a voucher as a look-up finds it, with its rate; the
// ledger's IMPORTE is already pesos.
struct Datos {
    QVariant fecha, importe, fechaSubdiario, cotizacion;
    bool importeEnPesos = false;
};

// The columns of one staged row, COLUMNA1 to COLUMNA13 (index 0 unused).
struct Fila {
    QVariant col[14];
    void poner(int n, const QString& texto) { col[n] = texto; }
};

class Recibo {
public:
    explicit Recibo(Corrida& c) : c(c) {}

    Corrida& c;
    QString tcDado, t4, cuentaDada, cuentaFiltro;
    QList<Aplicado> aplicados;
    QList<Linea> lineas;
    bool variantePorAsientos = false;
    bool cobranza = false, cuitLibrador = false;
    QString ctaIva, ctaIibb, ctaGanancias, ctaDescuento;
    QHash<QString, QString> retOtras;  // CTA_RET_OTRA_ keys (upper case) -> value
    QHash<QString, QString> sistemas;  // voucher type -> SISTEMA of V_TA_CPTE
    QHash<QString, Datos> ventas, compras, asientos;
    QHash<QString, QVariant> saldos;
    TotalesRecibo t;
    // The applied vouchers' amounts in their own currency, by rate (in
    // ten-thousandths), for the totals.
    QMap<qint64, double> comprobantesPorCotizacion, aplicadoPorCotizacion, saldoPorCotizacion;
    QString concepto;  // detail of the first ledger line that has one
    int filasPrimeraCopia = 0;
    // The means in other currencies, each currency and rate converted once.
    MediosEnMoneda enMoneda;

    enum class Resultado { Hecho, Seguir, Fallo };

    // A transient failure (a lock, a lost connection) that stopped the run:
    // the question is asked once the run's transaction is undone.
    struct Pendiente {
        ErrorInfo info;
        int indice = 0;  // which statement of the run, counting from 0
    };
    std::optional<Pendiente> pendiente;
    QSet<int> omitir;  // statements the user chose to go on without

    // Runs a bound statement, prepared once per text. A transient failure
    // stops the run and is left in `pendiente`; anything else fails it.
    Resultado correr(const QString& sql, const QVariantList& valores, const QString& que, QSqlQuery** salida) {
        const int indice = m_sentencias++;
        if (omitir.contains(indice)) return Resultado::Seguir;
        auto& q = m_preparadas[sql];
        for (;;) {
            bool ok = true;
            if (!q) {
                q = std::make_shared<QSqlQuery>(ConsultaSql(c.cn.BaseDatos()));
                ok = q->prepare(sql);
                if (!ok) {
                    const QSqlError e = q->lastError();
                    q.reset();
                    fallar(e, que, indice);
                    return Resultado::Fallo;
                }
            }
            // A read run again is let go first: its last run may have been
            // read only in part.
            SoltarConsulta(*q);
            for (int i = 0; i < valores.size(); ++i) q->bindValue(i, valores[i]);
            if (q->exec()) {
                if (salida) *salida = q.get();
                return Resultado::Hecho;
            }
            fallar(q->lastError(), que, indice);
            return Resultado::Fallo;
        }
    }

    // A read; `leer` hands back the query (null when the step was ignored).
    bool leer(const QString& sql, const QVariantList& valores, QSqlQuery** q) {
        ++c.estadistica.otras;
        *q = nullptr;
        return correr(sql, valores, QStringLiteral("una lectura de sus datos"), q) != Resultado::Fallo;
    }
    bool ejecutar(const QString& sql, const QVariantList& valores) {
        ++c.estadistica.otras;
        return correr(sql, valores, QStringLiteral("una escritura"), nullptr) != Resultado::Fallo;
    }

    // One row of AUX_MV_CPTE through the one prepared INSERT.
    bool insertar(const QString& tipo, const Fila& f, const QString& nombre) {
        ++c.estadistica.inserciones;
        static const QString sql = QStringLiteral(
            "INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO, COLUMNA1, COLUMNA2, COLUMNA3, "
            "COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA9, COLUMNA10, COLUMNA11, COLUMNA12, COLUMNA13) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        QVariantList v{c.estacion, c.tc, c.idCpte, 0, tipo};
        for (int i = 1; i <= 13; ++i) v << (f.col[i].isValid() ? f.col[i] : QVariant(QMetaType(QMetaType::QString)));
        const Resultado r = correr(sql, v, nombre, nullptr);
        if (r == Resultado::Hecho) ++filasPrimeraCopia;
        return r != Resultado::Fallo;
    }

    QString condicionCuenta(const char* alias) const {
        return cuentaFiltro.isEmpty() ? QString() : QStringLiteral(" AND %1.CUENTA = ?").arg(QLatin1String(alias));
    }
    QVariantList conCuenta(QVariantList v) const {
        if (!cuentaFiltro.isEmpty()) v << cuentaFiltro;
        return v;
    }

    bool abrirAplicados() {
        QSqlQuery* q;
        if (!leer(QStringLiteral("SELECT CUENTA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                                 "SUM(IMPORTE) AS IMPORTE FROM MV_APLICACION WHERE TC_PRINT = ? AND "
                                 "IDCOMPROBANTE_PRINT = ? GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                                 "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, "
                                 "IDCOMPROBANTE_ORIGEN"),
                  {t4, c.idCpte}, &q))
            return false;
        while (q && q->next())
            aplicados << Aplicado{NoNulo(q->value(0)), NoNulo(q->value(1)), NoNulo(q->value(2)), NoNulo(q->value(3)),
                                  NoNulo(q->value(4)), q->value(5)};
        return true;
    }

    // The ledger lines with their account's class and description and their
    // bank's name, in the order they were written.
    bool abrirLineas() {
        QSqlQuery* q;
        if (!leer(QStringLiteral("SELECT a.CUENTA, a.DETALLE, a.IMPORTE, a.[DEBE-HABER], a.MONEDA, a.COTIZACION, "
                                 "a.CHPROPIO, a.NROCOMPROBANTEBANCARIO, a.TJ_OBSERVACIONES, a.IDBANCO, a.VENCIMIENTO, "
                                 "a.TJ_NROCUPON, a.TJ_NROSOCIO, a.TJ_CUOTAS, m.CODIGO, m.MEDIODEPAGO, m.TIPOVISTA, "
                                 "m.DESCRIPCION, b.DESCRIPCION FROM MV_ASIENTOS a LEFT JOIN MA_CUENTAS m ON m.CODIGO "
                                 "= LTRIM(RTRIM(a.CUENTA)) LEFT JOIN V_TA_BANCOS b ON b.IDBANCO = a.IDBANCO WHERE "
                                 "a.TC = ? AND a.SUCURSAL = ? AND a.NUMERO = ? AND a.LETRA = ? ORDER BY a.ID"),
                  {t4, c.sucursal, c.numero, c.letra}, &q))
            return false;
        while (q && q->next()) {
            Linea l;
            l.cuenta = NoNulo(q->value(0));
            l.detalle = NoNulo(q->value(1));
            l.importe = q->value(2);
            l.debeHaber = NoNulo(q->value(3));
            l.moneda = NoNulo(q->value(4));
            l.cotizacion = q->value(5);
            l.chPropio = q->value(6);
            l.nroBancario = q->value(7);
            l.observaciones = q->value(8);
            l.idBanco = q->value(9);
            l.vencimiento = q->value(10);
            l.cupon = q->value(11);
            l.socio = q->value(12);
            l.cuotas = q->value(13);
            l.cuentaHallada = !q->value(14).isNull() && !l.cuenta.isEmpty();
            l.medio = NoNulo(q->value(15)).trimmed().toUpper();
            l.tipoVista = NoNulo(q->value(16)).trimmed().toUpper();
            l.descripcion = NoNulo(q->value(17)).trimmed();
            l.banco = q->value(18);
            lineas << l;
        }
        return true;
    }

    // The "CTA_RET_OTRA_" settings, all read at once.
    bool leerRetencionesOtras() {
        const QString tabla = Estado().gTablaConfiguracion.trimmed().isEmpty() ? QStringLiteral("TA_CONFIGURACION")
                                                                                 : Estado().gTablaConfiguracion.trimmed();
        QSqlQuery* q;
        if (!leer(QStringLiteral("SELECT CLAVE, VALOR FROM %1 WHERE CLAVE LIKE 'CTA[_]RET[_]OTRA[_]%' ORDER BY CLAVE")
                      .arg(tabla),
                  {}, &q))
            return false;
        while (q && q->next()) {
            const QString k = clave(NoNulo(q->value(0)));
            if (!retOtras.contains(k)) retOtras.insert(k, NoNulo(q->value(1)));
        }
        return true;
    }

    // The applied vouchers' systems, headers, ledger lines and balances, one
    // read each over the receipt's applications, matched by key in memory.
    bool leerDatosAplicados() {
        if (aplicados.isEmpty()) return true;
        const QString origen = QStringLiteral(
            "(SELECT DISTINCT TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN FROM MV_APLICACION WHERE "
            "TC_PRINT = ? AND IDCOMPROBANTE_PRINT = ?) o");
        const QVariantList clave2{t4, c.idCpte};
        QSqlQuery* q;
        if (!variantePorAsientos) {
            if (!leer(QStringLiteral("SELECT t.CODIGO, t.SISTEMA FROM V_TA_CPTE t WHERE t.CODIGO IN (SELECT TCO_ORIGEN "
                                     "FROM MV_APLICACION WHERE TC_PRINT = ? AND IDCOMPROBANTE_PRINT = ?) ORDER BY "
                                     "t.CODIGO, t.TALONARIO"),
                      clave2, &q))
                return false;
            while (q && q->next()) {
                const QString k = clave(NoNulo(q->value(0)));
                if (!sistemas.contains(k)) sistemas.insert(k, NoNulo(q->value(1)));
            }
            if (!leerCabeceras(QStringLiteral("C_MV_CPTE"), origen, compras)) return false;
        }
        if (!leerCabeceras(QStringLiteral("V_MV_CPTE"), origen, ventas)) return false;
        if (!leer(QStringLiteral("SELECT x.TC, x.SUCURSAL, x.NUMERO, x.LETRA, x.FECHA, x.%1, x.FECHASUBDIARIO, "
                                 "x.COTIZACION FROM "
                                 "%2 JOIN MV_ASIENTOS x ON x.TC = o.TCO_ORIGEN AND x.SUCURSAL = o.SUCURSAL_ORIGEN AND "
                                 "x.NUMERO = o.NUMERO_ORIGEN AND x.LETRA = o.LETRA_ORIGEN")
                          .arg(variantePorAsientos ? QStringLiteral("CABIMPORTE") : QStringLiteral("IMPORTE"), origen) +
                      condicionCuenta("x") + QStringLiteral(" ORDER BY x.SECUENCIA, x.ID"),
                  conCuenta(clave2), &q))
            return false;
        while (q && q->next()) {
            const QString k = clave(NoNulo(q->value(0))) + QLatin1Char('|') +
                              clave(NoNulo(q->value(1)) + NoNulo(q->value(2)) + NoNulo(q->value(3)));
            if (!asientos.contains(k))
                asientos.insert(k, Datos{q->value(4), q->value(5), q->value(6), q->value(7), !variantePorAsientos});
        }
        if (!leer(QStringLiteral("SELECT s.TCO_ORIGEN, s.SUCURSAL_ORIGEN, s.NUMERO_ORIGEN, s.LETRA_ORIGEN, s.SALDO "
                                 "FROM %1 JOIN VE_SALDOAPLICACION s ON s.TCO_ORIGEN = o.TCO_ORIGEN AND "
                                 "s.SUCURSAL_ORIGEN = o.SUCURSAL_ORIGEN AND s.NUMERO_ORIGEN = o.NUMERO_ORIGEN AND "
                                 "s.LETRA_ORIGEN = o.LETRA_ORIGEN")
                          .arg(origen) +
                      condicionCuenta("s"),
                  conCuenta(clave2), &q))
            return false;
        while (q && q->next()) {
            const QString k = clave(NoNulo(q->value(0))) + QLatin1Char('|') +
                              clave(NoNulo(q->value(1)) + NoNulo(q->value(2)) + NoNulo(q->value(3)));
            if (!saldos.contains(k)) saldos.insert(k, q->value(4));
        }
        return true;
    }

    bool leerCabeceras(const QString& tabla, const QString& origen, QHash<QString, Datos>& destino) {
        QSqlQuery* q;
        if (!leer(QStringLiteral("SELECT x.TC, x.IDCOMPROBANTE, x.FECHA, x.IMPORTE, x.COTIZACION FROM %1 JOIN %2 x ON x.TC = "
                                 "o.TCO_ORIGEN AND x.SUCURSAL = o.SUCURSAL_ORIGEN AND x.NUMERO = o.NUMERO_ORIGEN AND "
                                 "x.LETRA = o.LETRA_ORIGEN")
                          .arg(origen, tabla) +
                      condicionCuenta("x") + QStringLiteral(" ORDER BY x.ID"),
                  conCuenta({t4, c.idCpte}), &q))
            return false;
        while (q && q->next()) {
            const QString k = clave(NoNulo(q->value(0))) + QLatin1Char('|') + clave(NoNulo(q->value(1)));
            if (!destino.contains(k)) destino.insert(k, Datos{q->value(2), q->value(3), {}, q->value(4)});
        }
        return true;
    }

    // An applied voucher as the look-ups find it: its purchase or sale
    // header, else its ledger; null when none holds it.
    const Datos* datosDe(const QString& tco, const QString& k) const {
        if (!variantePorAsientos) {
            const bool esCompra = sistemas.value(clave(tco)).trimmed().compare(QLatin1String("COMPRAS"),
                                                                                Qt::CaseInsensitive) == 0;
            auto i = esCompra ? compras.constFind(k) : ventas.constFind(k);
            if (i != (esCompra ? compras.cend() : ventas.cend())) return &*i;
        } else if (auto i = ventas.constFind(k); i != ventas.cend()) {
            return &*i;
        }
        const auto j = asientos.constFind(k);
        return j != asientos.cend() ? &*j : nullptr;
    }

    // The rate of the voucher an application settles: an application is in
    // that voucher's currency, and in pesos at its rate.
    double cotizacionDe(const QString& tco, const QString& k) const {
        const Datos* d = datosDe(tco, k);
        return d ? CotizacionComprobante(d->cotizacion) : 1.0;
    }

    // Date (COLUMNA1) and amount (COLUMNA9) of an applied voucher: from its
    // purchase or sale header, else from the ledger.
    void fechaEImporte(const Aplicado& a, Fila& f) const {
        const QString k = a.claveCpte();
        const Datos* d = datosDe(a.tco, k);
        if (!d) return;
        // Without a sale header the ledger's posting date stands first.
        const bool subdiario = variantePorAsientos && !ventas.contains(k) && !d->fechaSubdiario.isNull();
        f.poner(1, textoFecha(subdiario ? d->fechaSubdiario : d->fecha));
        f.poner(9, FmtMoneda(NoNulo(d->importe), -1, false));
    }

    void filaAplicada(const Aplicado& a, Fila& f) {
        f.poner(2, a.tco + QLatin1Char('-') + a.sucursal + a.numero + a.letra);
        fechaEImporte(a, f);
        const auto s = saldos.constFind(a.claveCpte());
        f.poner(11, s != saldos.cend() ? FmtMoneda(NoNulo(*s), -1, false) : QStringLiteral("0"));
        f.poner(3, FmtMoneda(NoNulo(a.importe), -1, false));
        // The row shows the voucher in its own currency; the totals are in
        // pesos, as the means of payment they are set against: each amount at
        // its voucher's rate (the ledger's amount is pesos already). They add
        // the texts written, so they carry the columns' rounding.
        const Datos* d = datosDe(a.tco, a.claveCpte());
        const double cotizacion = d ? CotizacionComprobante(d->cotizacion) : 1.0;
        const auto sumar = [&](QMap<qint64, double>& porCotizacion, int n, double c) {
            porCotizacion[unidadesCotizacion(c)] += clsFunciones::TextoAMoneda(NoNulo(f.col[n]));
        };
        sumar(comprobantesPorCotizacion, 9, d && d->importeEnPesos ? 1.0 : cotizacion);
        sumar(aplicadoPorCotizacion, 3, cotizacion);
        sumar(saldoPorCotizacion, 11, cotizacion);
    }

    // The totals in pesos: the own-currency amounts of each rate added first
    // and converted once, as the balances convert what a receipt applied, so
    // a receipt settling several vouchers at one rate states the pesos of
    // its one payment, never a sum of rounded parts.
    static double enPesosPorCotizacion(const QMap<qint64, double>& porCotizacion) {
        qint64 centavos = 0;
        for (auto i = porCotizacion.cbegin(); i != porCotizacion.cend(); ++i)
            centavos += EnCentavos(i.value(), double(i.key()) / 10000.0);
        return double(centavos) / 100.0;
    }
    void totalesAplicados() {
        t.comprobantes = enPesosPorCotizacion(comprobantesPorCotizacion);
        t.aplicado = enPesosPorCotizacion(aplicadoPorCotizacion);
        t.saldo = enPesosPorCotizacion(saldoPorCotizacion);
    }

    bool tipoEs(std::initializer_list<const char*> tipos) const {
        for (const char* x : tipos)
            if (tcDado.trimmed().compare(QLatin1String(x), Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    // A cash or DC line's amount: negated when it runs against the receipt
    // (a payment's debit, a collection's credit).
    double importeConSigno(const Linea& l) const {
        double v = clsFunciones::TextoAMoneda(NoNulo(l.importe));
        const bool debe = l.debeHaber.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
        const bool haber = l.debeHaber.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
        if ((tipoEs({"PGFP", "OPG", "PG"}) && debe) || (tipoEs({"CB", "CBFP"}) && haber)) v = -v;
        return v;
    }

    // Currency columns of a cash or DC line; false (the run fails) for a
    // foreign currency at rate 0.
    bool columnasMoneda(const Linea& l, int n, Fila& f) {
        f.poner(10, l.moneda);
        const double cotizacion = clsFunciones::TextoADoble(NoNulo(l.cotizacion));
        if (!l.cotizacion.isNull()) f.poner(12, numeroLibre(cotizacion));
        const double importe = clsFunciones::TextoADoble(NoNulo(l.importe));
        if (clsFunciones::TextoAMoneda(l.moneda) > 1) {
            if (cotizacion == 0) {
                c.fallar(QStringLiteral("la línea %1 de sus medios de pago (cuenta %2, moneda %3) tiene cotización 0 y "
                                        "no se puede pasar a su moneda")
                             .arg(n + 1)
                             .arg(l.cuenta.trimmed(), l.moneda.trimmed()));
                return false;
            }
            // A line in another currency holds whole cents of it: its pesos
            // at its rate, to the cent, never the division's binary tail.
            const double cantidad = CantidadEnMoneda(importe, cotizacion);
            f.poner(13, numeroLibre(cantidad));
            f.poner(6, QStringLiteral("Cotiz: ") + numeroLibre(cotizacion) + QStringLiteral(" Cant: ") +
                           QString::number(cantidad, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
        } else {
            f.poner(13, l.importe.isNull() ? QString() : numeroLibre(importe));
        }
        return true;
    }

    // A cash or DC row: description, signed amount and currency columns.
    bool filaConSigno(const Linea& l, int n, Fila& f) {
        f.poner(4, l.descripcion);
        const double v = enMoneda.Pesos(l.moneda, l.cotizacion, importeConSigno(l));
        f.poner(8, importeLinea(v));
        t.mediosDePago += v;
        return columnasMoneda(l, n, f);
    }

    // The means-of-payment step: the current ledger line (and the lines
    // after it that are no means of payment) fill the right side of the row.
    bool medioDePago(int& il, const Aplicado* ap, Fila& f) {
        for (;;) {
            const Linea& l = lineas[il];
            const bool efectivoORetencion =
                l.cuentaHallada && QStringList{"EF", "RI", "RG", "RB", "RO"}.contains(l.medio);
            bool propia = !cuentaDada.isEmpty() && igual(cuentaDada, l.cuenta) && ap && igual(l.cuenta, ap->cuenta);
            if (!propia && efectivoORetencion && igual(l.cuenta, cuentaDada)) propia = true;
            if (!propia && igual(ctaDescuento, cuentaDada)) ctaDescuento.clear();
            if (concepto.trimmed().isEmpty()) concepto = l.detalle.trimmed();

            const double importe = clsFunciones::TextoAMoneda(NoNulo(l.importe));
            const bool hallada = l.cuentaHallada;
            // A cheque or card line in another currency is one of the means
            // of its currency and rate.
            const auto medio = [&] { return enMoneda.Pesos(l.moneda, l.cotizacion, importe); };
            // An empty account passes the other-retention test, as the test
            // of an empty code answers empty text.
            if (l.cuenta.isEmpty() || (hallada && l.medio == QLatin1String("RO"))) {
                const QString valor = retOtras.value(clave(QStringLiteral("CTA_RET_OTRA_") + l.cuenta));
                if (valor.trimmed().compare(QLatin1String("SU"), Qt::CaseInsensitive) == 0) t.retSuss += importe;
                else t.retOtras += importe;
                return true;
            }
            if (hallada && l.medio == QLatin1String("RI")) return t.retIva += importe, true;
            if (hallada && l.medio == QLatin1String("RB")) return t.retIibb += importe, true;
            if (hallada && l.medio == QLatin1String("RG")) return t.retGanancias += importe, true;
            if (igual(l.cuenta, ctaDescuento) && !ctaDescuento.trimmed().isEmpty()) return t.descuentos += importe, true;
            if (hallada && l.medio == QLatin1String("EF") && !propia) return filaConSigno(l, il, f);
            if (hallada && (l.medio == QLatin1String("CH") || (l.medio == QLatin1String("DB") && !propia))) {
                f.poner(4, l.descripcion + (verdadero(l.chPropio) ? QStringLiteral("(Propio)") : QString()));
                const QString numero = NoNulo(l.nroBancario).toUpper();
                const QString librador = NoNulo(l.observaciones).trimmed();
                f.poner(5, cuitLibrador && !librador.isEmpty()
                               ? numero + QStringLiteral(" (") + QString(librador).replace(QLatin1Char('-'), QLatin1Char('/')) +
                                     QLatin1Char(')')
                               : numero);
                f.poner(6, NoNulo(l.idBanco) + QLatin1Char('-') + NoNulo(l.banco));
                f.poner(7, textoFecha(l.vencimiento));
                const double pesos = medio();
                f.poner(8, importeLinea(pesos));
                f.poner(10, QStringLiteral("   1"));
                t.mediosDePago += pesos;
                return true;
            }
            if (hallada && l.medio == QLatin1String("TJ") && !propia) {
                f.poner(4, l.descripcion + QStringLiteral("(Propio)"));
                f.poner(5, NoNulo(l.cupon).toUpper());
                if (!l.socio.isNull()) f.poner(6, QStringLiteral("Socio: ") + NoNulo(l.socio));
                f.poner(7, QStringLiteral(" Nº Cuotas ") + NoNulo(l.cuotas));
                const double pesos = medio();
                f.poner(8, importeLinea(pesos));
                f.poner(10, QStringLiteral("   1"));
                t.mediosDePago += pesos;
                return true;
            }
            if (hallada && l.medio == QLatin1String("DC") && !propia) return filaConSigno(l, il, f);
            // No means of payment: the next line takes this row.
            if (il + 1 >= lineas.size()) return true;
            ++il;
        }
    }

    // The other vouchers used as credit within the receipt join the payment
    // side. The receipt's own applications are left out by comparing type
    // and id column by column.
    bool vouchersDeCredito() {
        QString tipos;
        if (tipoEs({"CB", "CBCT", "CBFP"}))
            tipos = QStringLiteral("'NC','CB','CBCT','CBFP'");
        else if (tipoEs({"PG", "OPG", "PGFP"}))
            tipos = QStringLiteral("'NCC','NCCP','ND','FC','PG','OPG','CJA','CC','RC'");
        else
            return true;
        QSqlQuery* q;
        if (!leer(QStringLiteral("SELECT TC, IDCOMPROBANTE, IMPORTE, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                                 "LETRA_ORIGEN FROM MV_APLICACION WHERE TC_PRINT = ? AND "
                                 "IDCOMPROBANTE_PRINT = ? AND RTRIM(TC) IN (%1)")
                          .arg(tipos) +
                      condicionCuenta("MV_APLICACION") +
                      QStringLiteral(" AND NOT (TC = ? AND IDCOMPROBANTE = ?) ORDER BY IDCOMPROBANTE_PRINT, ID"),
                  conCuenta({t4, c.idCpte}) + QVariantList{t4, c.idCpte}, &q))
            return false;
        struct Credito {
            QString tipo, id, texto;
            qint64 clave;
            double importe, cotizacion;
        };
        QList<Credito> leidos;
        // By the settled vouchers' rate: what the receipt applied at it but these credits.
        QHash<qint64, double> acumulado;
        for (const Aplicado& a : std::as_const(aplicados))
            acumulado[unidadesCotizacion(cotizacionDe(a.tco, a.claveCpte()))] +=
                clsFunciones::TextoAMoneda(NoNulo(a.importe));
        while (q && q->next()) {
            // The credit is in the currency of the voucher it was applied
            // to; the means of payment, and their words, are pesos.
            const QString tco = NoNulo(q->value(3));
            const QString k =
                clave(tco) + QLatin1Char('|') + clave(NoNulo(q->value(4)) + NoNulo(q->value(5)) + NoNulo(q->value(6)));
            const double importe = clsFunciones::TextoAMoneda(NoNulo(q->value(2)));
            const double cotizacion = cotizacionDe(tco, k);
            leidos << Credito{NoNulo(q->value(0)), NoNulo(q->value(1)), NoNulo(q->value(2)),
                              unidadesCotizacion(cotizacion), importe, cotizacion};
            acumulado[leidos.last().clave] -= importe;
        }
        QList<Fila> creditos;
        for (const Credito& r : std::as_const(leidos)) {
            // What the receipt applied at one rate is converted once, as its
            // total is: each credit takes what it adds to the parts before
            // it (the receipt's own first), so the means add up to the pesos
            // applied and a payment in full leaves TOTAL 0,00.
            const double importe = ParteEnPesos(acumulado[r.clave], r.importe, r.cotizacion);
            acumulado[r.clave] += r.importe;
            t.mediosDePago += importe;
            Fila f;
            f.poner(4, r.tipo);
            f.poner(6, r.tipo + QLatin1Char(' ') + r.id);
            f.poner(8, FmtMoneda(r.cotizacion == 1.0 ? r.texto : TextoNumeroComa(importe), -1, false));
            f.poner(10, QStringLiteral("   1"));
            creditos << f;
        }
        for (const Fila& f : creditos)
            if (!insertar(QStringLiteral("1"), f, QStringLiteral("el comprobante de crédito %1").arg(f.col[6].toString())))
                return false;
        return true;
    }

    // Blank rows make the first copy up to the item lines of one copy. The
    // run deleted the station's rows first, so what it wrote is the count.
    bool filasEnBlanco(int items) {
        if (items == -1) return true;
        Fila blanca;
        blanca.poner(4, QStringLiteral("  "));
        for (int n = filasPrimeraCopia, hay = filasPrimeraCopia; hay > 0 && n < items; ++n)
            if (!insertar(QStringLiteral("1"), blanca, QStringLiteral("la fila en blanco %1").arg(n + 1))) return false;
        return true;
    }

    // Further copies on the page repeat the first copy's rows, numbered by TIPO.
    bool copias(int porPagina) {
        for (int copia = 2; copia <= porPagina; ++copia)
            if (!ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, USUARIO, TIPO, SECCION, IDCOMPROBANTE, "
                                         "IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, "
                                         "COLUMNA7, COLUMNA8, Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11) "
                                         "SELECT TC, USUARIO, ?, SECCION, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, "
                                         "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, "
                                         "Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11 FROM AUX_MV_CPTE "
                                         "WHERE IDCOMPROBANTE = ? AND TC = ? AND USUARIO = ? AND TIPO = '1' ORDER BY ID"),
                          {QString::number(copia), c.idCpte, c.tc, c.estacion}))
                return false;
        return true;
    }

    // A receipt without ledger lines takes its retentions and discount from
    // its own header; the SUSS retention whenever the lines gave none.
    bool retencionesDeCabecera() {
        const QString sql = QStringLiteral("SELECT RetGan_Importe, RetIVA_importe, RETIBR_Importe, ImpDescuento1, "
                                           "retsuss_importe FROM V_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ?");
        auto importe = [](const QSqlQuery* q, int i) { return clsFunciones::TextoAMoneda(NoNulo(q->value(i))); };
        QSqlQuery* q;
        if (t.retGanancias + t.retIva + t.retIibb + t.descuentos == 0 && lineas.isEmpty()) {
            if (!leer(sql, {t4, c.idCpte}, &q)) return false;
            if (q && q->next()) {
                t.retGanancias = importe(q, 0);
                t.retIva = importe(q, 1);
                t.retIibb = importe(q, 2);
                t.descuentos = importe(q, 3);
                t.retSuss = importe(q, 4);
            }
        }
        if (t.retSuss == 0) {
            if (!leer(sql, {t4, c.idCpte}, &q)) return false;
            if (q && q->next()) t.retSuss = importe(q, 4);
        }
        return true;
    }

    // The twelve named formulas of the receipt's report.
    QStringList formulas() const {
        auto F = [](double x) { return FmtMoneda(TextoNumeroComa(x), 2, true); };
        auto entrada = [](const char* nombre, const QString& valor) {
            return QLatin1String(nombre) + QStringLiteral(" = '") + valor + QLatin1Char('\'');
        };
        QString letras = ImporteEnLetras(TextoNumeroComa(t.mediosDePago), 0, QStringLiteral(" Pesos ")).toLower();
        for (qsizetype i = 0; i < letras.size(); ++i)
            if (letras[i].isLetter() && (i == 0 || !letras[i - 1].isLetter())) letras[i] = letras[i].toUpper();
        const double anticipo = t.mediosDePago + t.descuentos + t.retGanancias + t.retIibb + t.retIva + t.retOtras +
                                t.retSuss - t.aplicado;
        QString cierre;
        if (tcDado.left(2).compare(QLatin1String("CB"), Qt::CaseInsensitive) == 0)
            cierre = QStringLiteral("TOTAL =  '") + F(anticipo) + QLatin1Char('\'');
        else
            cierre = anticipo > 0 ? QStringLiteral("Anticipo =  '") + F(anticipo) + QLatin1Char('\'')
                                  : QStringLiteral("Anticipo =  '0'");
        return {entrada("Prm_ImporteCpte", F(t.comprobantes)),
                entrada("Prm_ImporteAplicado", F(t.aplicado).replace(QLatin1Char(','), QLatin1Char('.'))),
                entrada("Prm_ImporteSaldo", F(t.saldo)),
                entrada("Prm_ImporteEnLetras", letras),
                entrada("Prm_ImporteMP", F(t.mediosDePago)),
                entrada("Prm_RetGanancias", F(t.retGanancias)),
                entrada("Prm_RetIVA", F(t.retIva + t.retOtras)),
                entrada("Prm_RetIBrtos", F(t.retIibb)),
                entrada("Prm_RetSUSS", F(t.retSuss)),
                entrada("Prm_DescuentosOtorgados", F(t.descuentos)),
                entrada("Prm_Concepto", clsFunciones::LimpiarTexto(concepto)),
                cierre};
    }

    // Read statements let go before the transaction ends, each read to
    // its end (some are read only to their first row).
    void soltar() {
        for (auto& q : m_preparadas)
            if (q) SoltarConsulta(*q);
    }

private:
    // Why the run stops; a transient failure is kept for the question.
    void fallar(const QSqlError& e, const QString& que, int indice) {
        ErrorInfo info = c.cn.Dialecto().TraducirError(e);
        if (!info.hayError()) info.numero = -1;
        c.cn.AgregarError(info);
        if (!pasajero(e, info)) {
            c.fallar(QStringLiteral("la base de datos rechazó %1: %2").arg(que, info.descripcion.trimmed()));
            return;
        }
        pendiente = Pendiente{info, indice};
        c.fallar(QStringLiteral("se dejó de preparar después de un error en %1: %2").arg(que, info.descripcion.trimmed()));
    }

    int m_sentencias = 0;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_preparadas;
};

// A retention test: the code itself when MA_CUENTAS holds it with that class.
QString retencion(const QString& cuenta, const char* clase) {
    if (cuenta.isEmpty()) return {};
    clsConexionBD& cn = gConexion();
    QSqlQuery q = ConsultaSql(cn.BaseDatos());
    q.prepare(QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO = ? AND MEDIODEPAGO = ?"));
    q.bindValue(0, cuenta);
    q.bindValue(1, QLatin1String(clase));
    const bool hallada = q.exec() && q.next();
    SoltarConsulta(q);
    return hallada ? cuenta : QString();
}

}  // namespace

QString ClaveReciboPuesto() {
    // gIdPuesto is the station names cut at 50 characters (the settings file
    // keeps its sections under that): the key is made from the whole names,
    // cut as every staging key is, so that two desks sharing the first 50
    // characters keep keys of their own.
    const QString entera = clsEstacion::NombrePC().toUpper() + QLatin1Char('|') + clsEstacion::UsuarioEstacion().toUpper();
    QString puesto = Estado().gIdPuesto;
    if (puesto.trimmed().isEmpty() || entera.startsWith(puesto)) puesto = entera;
    return clsEstacion::ClaveAcotada(puesto);
}

namespace {

// One run of the staging in its transaction. A transient failure ends it
// undone, with the failure in *pendiente.
bool generarRecibo(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                   const QString& Cuenta, QStringList& Formulas, int CopiasPorPagina, int ItemsPorCopia,
                   QString* motivo, TotalesRecibo* totales, const QSet<int>& omitir,
                   std::optional<Recibo::Pendiente>* pendiente) {
    clsConexionBD& cn = gConexion();
    Corrida c(cn);
    Recibo r(c);
    r.omitir = omitir;
    struct Entregar {
        Recibo& r;
        std::optional<Recibo::Pendiente>* destino;
        ~Entregar() { *destino = r.pendiente; }
    } entregar{r, pendiente};
    auto terminar = [&](bool ok) {
        r.soltar();
        g_ultima = c.estadistica;
        if (motivo) *motivo = ok ? QString() : c.motivo;
        if (totales) *totales = r.t;
        return ok;
    };

    // Receipts are keyed, deleted and selected by the workstation key; the
    // database compares it as the voucher staging's station text.
    c.estacion = ClaveReciboPuesto();
    c.tc = TC;
    c.sucursal = Sucursal;
    c.numero = Numero;
    c.letra = Letra;
    c.idCpte = Sucursal + Numero + Letra;
    c.nombreCpte = TC.trimmed() + QLatin1Char(' ') + Sucursal + QLatin1Char('-') + Numero + QLatin1Char('-') + Letra;
    r.tcDado = TC;
    r.t4 = clsFunciones::CompletarCodigo(TC.trimmed(), 4);
    r.cuentaDada = Cuenta;
    r.cuentaFiltro = Cuenta.trimmed();

    // Settings and accounts are read once, whatever the size of the receipt.
    r.cuitLibrador = Cfg(QStringLiteral("IncluirCuitLibrador")).trimmed().compare(QLatin1String("SI"),
                                                                                  Qt::CaseInsensitive) == 0;
    r.cobranza = r.tipoEs({"CB", "CBFP", "CBCT"});
    PlanCuentas::CuentaIVADF(r.ctaIva, r.ctaIibb, r.ctaGanancias, r.ctaDescuento, r.cobranza);
    c.estadistica.otras += 3;

    // Clearing and every row of the receipt land together or not at all.
    clsConexionBD::Transaccion tx(cn);
    if (!r.ejecutar(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO = ?"), {c.estacion})) return terminar(false);
    if (!r.abrirAplicados() || !r.abrirLineas()) return terminar(false);
    if (r.aplicados.isEmpty() && r.lineas.isEmpty()) {
        r.soltar();
        return terminar(tx.Confirmar() || c.fallar(tx.Error().descripcion.trimmed()));
    }
    // The dates and amounts come from the ledger when it has more lines than
    // there are applied vouchers.
    r.variantePorAsientos = r.aplicados.size() < r.lineas.size();
    if (!r.leerDatosAplicados() || !r.leerRetencionesOtras()) return terminar(false);

    // Both lists are staged in full: a row is written while either has an
    // entry left; a ledger line that is no means of payment gives its row to
    // the next one.
    int ia = 0, il = 0, fila = 0;
    while (ia < r.aplicados.size() || il < r.lineas.size()) {
        Fila f;
        const Aplicado* ap = ia < r.aplicados.size() ? &r.aplicados[ia] : nullptr;
        if (ap) r.filaAplicada(*ap, f);
        if (il < r.lineas.size() && !r.medioDePago(il, ap, f)) return terminar(false);
        if (!r.insertar(QStringLiteral("1"), f, QStringLiteral("la fila %1").arg(++fila))) return terminar(false);
        ++ia;
        ++il;
    }
    if (!r.vouchersDeCredito() || !r.filasEnBlanco(ItemsPorCopia) || !r.copias(CopiasPorPagina))
        return terminar(false);
    if (!r.retencionesDeCabecera()) return terminar(false);
    r.totalesAplicados();
    const QStringList entradas = r.formulas();

    r.soltar();
    if (!tx.Confirmar()) return terminar(c.fallar(tx.Error().descripcion.trimmed()));
    // The formulas follow element 0, which stays as the caller gave it.
    Formulas = QStringList{Formulas.value(0)} + entradas;
    return terminar(true);
}

}  // namespace

bool GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                       int CopiasPorPagina, int ItemsPorCopia, QString* motivo,
                                       TotalesRecibo* totales) {
    QSet<int> omitir;
    for (;;) {
        std::optional<Recibo::Pendiente> pendiente;
        const bool ok = generarRecibo(TC, Sucursal, Numero, Letra, Cuenta, Formulas, CopiasPorPagina, ItemsPorCopia,
                                      motivo, totales, omitir, &pendiente);
        if (ok || !pendiente) return ok;
        // The run's transaction is undone: the question holds no other desk.
        // Retry runs it again; ignore runs it again without that statement.
        const int respuesta = ManejaError(pendiente->info, -1, QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza"));
        if (respuesta == vb::vbIgnore) omitir.insert(pendiente->indice);
        else if (respuesta != vb::vbRetry) return false;
    }
}

EstadisticaStaging UltimaEstadisticaRecibo() { return g_ultima; }

QString EsCuentaRetencionIVA(const QString& cuenta) { return retencion(cuenta, "RI"); }
QString EsCuentaRetencionGanancias(const QString& cuenta) { return retencion(cuenta, "RG"); }
QString EsCuentaRetencionIIBB(const QString& cuenta) { return retencion(cuenta, "RB"); }
QString EsCuentaRetencionOtra(const QString& cuenta) { return retencion(cuenta, "RO"); }
