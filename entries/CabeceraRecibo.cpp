/*
 * Brings the totals in a receipt's header back in line with its accounting lines after some
 * accounts have changed. The caller reads the discount and retention accounts first and passes
 * them on with the set of changed accounts. The update then nets the receipt's lines by account
 * and writes just the header columns whose account is in that set. It reads the lines from the
 * database, so their changes must be stored before it runs. No transaction is opened here: when a
 * later header fails, undoing the earlier ones is up to the caller.
 */
#include "CabeceraRecibo.h"

#include <QHash>
#include <cmath>

#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace CabeceraRecibo {

namespace {

// The form in which accounts are compared here. The set of changed accounts is searched as given,
// so its entries must already be trimmed and in upper case.
QString normal(const QString& cuenta) { return cuenta.trimmed().toUpper(); }

// Reads the connection's last error, so call it right after the statement that failed.
QString error(const clsConexionBD& cn, const QString& que) {
    const QString d = cn.UltimoError().descripcion;
    return QStringLiteral("No se pudo leer ") + que + (d.isEmpty() ? QString() : QStringLiteral(": ") + d);
}

// An amount rounded to the configured decimals, as the editor stores them.
double guardado(double importe) {
    return clsFunciones::TextoAMoneda(FmtMoneda(QString::number(importe, 'f', 4), -1, false));
}

}  // namespace

bool EsRecibo(const QString& tc) {
    const QString t = tc.trimmed().toUpper();
    return t == QLatin1String("CB") || t == QLatin1String("CBFP") || t == QLatin1String("CBCT");
}

// Here nullopt means the read failed and motivo says why. An empty table is a success with blank
// accounts, which Actualizar passes over. Just the first row is used.
std::optional<Cuentas> LeerCuentas(clsConexionBD& cn, QString& motivo) {
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)"), rs)) {
        motivo = error(cn, QStringLiteral("las cuentas de descuentos y retenciones"));
        return std::nullopt;
    }
    Cuentas c;
    if (!rs.Eof()) {
        // A column the table lacks reads as blank, the same as an account not configured.
        const auto columna = [&](const char* nombre) {
            return rs.ExisteCampo(QLatin1String(nombre)) ? clsFunciones::NoNulo(rs.Campo(QLatin1String(nombre))).trimmed()
                                                          : QString();
        };
        c.descuento = columna("CB_DESCUENTO");
        c.retIva = columna("CB_RETIVA");
        c.retIb = columna("CB_RETIB");
        c.retGan = columna("CB_RETGAN");
    }
    // The discount alone has a second source in the configuration; blank retention accounts stay
    // blank.
    if (c.descuento.isEmpty()) c.descuento = Cfg(QStringLiteral("CuentaDesCuentosOtorgados")).trimmed();
    return c;
}

// Serves both the ledger lines and the headers, so the column names must exist in both. The WHERE
// is left to the caller.
QString Condicion(const clsConexionBD& cn, const Comprobante& c) {
    return QStringLiteral("TC = ") + cn.FormatoSQL(c.tc) + QStringLiteral(" AND SUCURSAL = ") +
           cn.FormatoSQL(c.sucursal) + QStringLiteral(" AND NUMERO = ") + cn.FormatoSQL(c.numero) +
           QStringLiteral(" AND LETRA = ") + cn.FormatoSQL(c.letra);
}

std::optional<QString> Actualizar(clsConexionBD& cn, const Cuentas& cuentas, const Comprobante& c,
                                  const QSet<QString>& cambiadas) {
    // In this method nullopt means no error, so a voucher that is not a receipt passes as done.
    if (!EsRecibo(c.tc)) return std::nullopt;
    const QString donde = QStringLiteral(" WHERE ") + Condicion(cn, c);
    const QString nombre = c.tc.trimmed() + QLatin1Char(' ') + c.sucursal + QLatin1Char('-') + c.numero + c.letra;

    // Each account's balance over the receipt's lines as they stand now.
    QHash<QString, double> saldos;
    clsRecordset lineas;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT CUENTA, [DEBE-HABER], IMPORTE FROM MV_ASIENTOS") + donde, lineas))
        return error(cn, QStringLiteral("las líneas de ") + nombre);
    for (; !lineas.Eof(); lineas.MoveNext()) {
        const double importe = clsFunciones::NoNuloNumero(lineas.Campo(2));
        const bool debe = clsFunciones::NoNulo(lineas.Campo(1)).trimmed().toUpper() == QLatin1String("D");
        // Debits less credits, starting from zero: a debit of 100 and a credit of 30 on one
        // account leave 70.
        saldos[normal(clsFunciones::NoNulo(lineas.Campo(0)))] += debe ? importe : -importe;
    }

    clsRecordset cabeceras;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT ID, CUENTA, MONEDA, COTIZACION FROM V_MV_CPTE") + donde, cabeceras))
        return error(cn, QStringLiteral("la cabecera de ") + nombre);
    struct Cabecera {
        qint64 id;
        QString cuenta;
        double cotizacion;
    };
    // The headers are collected before the first update, so the updates do not run while the view
    // they change is being walked.
    QList<Cabecera> lista;
    for (; !cabeceras.Eof(); cabeceras.MoveNext()) {
        // A rate that is zero or negative counts as 1, which also keeps the division below from
        // dividing by zero.
        const bool extranjera = clsFunciones::TextoAMoneda(clsFunciones::NoNulo(cabeceras.Campo(2)).trimmed()) > 1;
        const double cotizacion = clsFunciones::NoNuloNumero(cabeceras.Campo(3));
        lista.append({cabeceras.Campo(0).toLongLong(), normal(clsFunciones::NoNulo(cabeceras.Campo(1))),
                      extranjera && cotizacion > 0 ? cotizacion : 1.0});
    }

    for (const Cabecera& h : lista) {
        // The discount and the retentions are debits of the receipt, its
        // total the credit to the header's account; the lines are in pesos.
        const std::pair<QString, const char*> columnas[] = {{h.cuenta, "IMPORTE"},
                                                            {normal(cuentas.descuento), "ImpDescuento1"},
                                                            {normal(cuentas.retIva), "RETIVA_IMPORTE"},
                                                            {normal(cuentas.retIb), "RETIBR_IMPORTE"},
                                                            {normal(cuentas.retGan), "RETGAN_IMPORTE"}};
        QStringList asignaciones;
        // An account fills one column per header, the first in the list: if both the IVA and IB
        // retentions use the same account, its whole balance goes to RETIVA_IMPORTE and
        // RETIBR_IMPORTE is left alone.
        QSet<QString> vistas;
        for (const auto& [cuenta, columna] : columnas) {
            if (cuenta.isEmpty() || !cambiadas.contains(cuenta) || vistas.contains(cuenta)) continue;
            // A header whose account has no line left keeps its total.
            if (cuenta == h.cuenta && !saldos.contains(cuenta)) continue;
            vistas.insert(cuenta);
            // The total is a net credit and so negative, hence the absolute value: -121000 at a
            // rate of 1000 is stored as 121. A changed discount or retention account with no lines
            // left reads as 0, which clears its column.
            const double importe = guardado(std::fabs(saldos.value(cuenta)) / h.cotizacion);
            asignaciones << QLatin1String(columna) + QStringLiteral(" = ") + cn.FormatoSQL(importe, QStringLiteral("@"));
        }
        // Without this the statement would have an empty SET list.
        if (asignaciones.isEmpty()) continue;
        long afectadas = 0;
        if (!cn.EjecutarSQL(QStringLiteral("UPDATE V_MV_CPTE SET ") + asignaciones.join(QStringLiteral(", ")) +
                                QStringLiteral(" WHERE ID = ") + QString::number(h.id),
                            &afectadas))
            return QStringLiteral("No se pudo actualizar la cabecera de ") + nombre + QStringLiteral(": ") +
                   cn.UltimoError().descripcion;
        // The update goes by ID, so a count other than one means the header read above is no
        // longer there as it was, and the caller is told instead of going on.
        if (afectadas != 1)
            return QStringLiteral("La cabecera de ") + nombre + QStringLiteral(" ya no está como se cargó.");
    }
    return std::nullopt;
}

}  // namespace CabeceraRecibo
