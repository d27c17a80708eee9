#include "DatosDemoVentas.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <array>

#include "DatosDemoDia.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace DatosDemoVentas {
namespace {

struct Articulo {
    const char* codigo;
    double alicuota;
};
// The lookup data's articles (rubros ALMACEN, BEBIDAS and LIMPIEZA) and the
// one without a rubro.
const std::array kArticulos = {
    Articulo{"7790895000997", 21.0}, Articulo{"7790895001239", 21.0}, Articulo{"7790895067556", 21.0},
    Articulo{"7798062540017", 21.0}, Articulo{"7790070318107", 10.5}, Articulo{"7790580112207", 10.5},
    Articulo{"7791290012312", 21.0}, Articulo{kArticuloSinRubro, 21.0},
};

class Escritura {
public:
    explicit Escritura(clsConexionBD& cn) : m_cn(cn) {}

    bool sentencia(const QString& sql, const QVariantList& valores = {}) {
        QSqlQuery q(m_cn.BaseDatos());
        if (!q.prepare(sql)) return error(q);
        for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores[i]);
        return q.exec() || error(q);
    }

    bool error(const QSqlQuery& q) {
        m_cn.AgregarError(m_cn.Dialecto().TraducirError(q.lastError()));
        return false;
    }

    clsConexionBD& cn() { return m_cn; }

private:
    clsConexionBD& m_cn;
};

QVariant nulo() { return QVariant(QMetaType::fromType<QString>()); }

struct Venta {
    QString tc, id, cuenta, unegocio, vendedor;
    QVariant fecha;
    double neto = 0;
};

// Every sale and credit note gets one to three article lines whose values
// without VAT add up to its net, in cents.
bool lineas(Escritura& e, QRandomGenerator& azar) {
    QList<Venta> ventas;
    {
        QSqlQuery q(e.cn().BaseDatos());
        if (!q.exec(QStringLiteral("SELECT TC, IDCOMPROBANTE, CUENTA, UNEGOCIO, IdVendedor, FECHA, IMPORTE_S_IVA "
                                   "FROM V_MV_CPTE WHERE TC IN ('TK', 'TKFC', 'FC', 'FP', 'NC', 'NCFP') ORDER BY ID")))
            return e.error(q);
        while (q.next())
            ventas.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toString(), q.value(5), q.value(6).toDouble()});
    }
    QSqlQuery ins(e.cn().BaseDatos());
    if (!ins.prepare(QStringLiteral(
            "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, SECUENCIA, IDARTICULO, CANTIDAD, "
            "CantidadUD, Costo, IMPORTE_S_IVA, DtoItem, IVARI, CuentaProveedor, ArtMoneda, ArtCotizacion, UNEGOCIO, "
            "IDVENDEDOR, Anulado) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, '   1', 1, ?, ?, 0)")))
        return e.error(ins);
    for (const Venta& v : ventas) {
        qint64 resto = qRound64(v.neto * 100);
        const int cuantas = azar.bounded(1, 4);
        int primero = azar.bounded(int(kArticulos.size()));
        for (int i = 1; i <= cuantas; ++i) {
            const qint64 parte = i == cuantas ? resto : resto * azar.bounded(30, 71) / 100;
            resto -= parte;
            const Articulo& a = kArticulos[size_t(primero++) % kArticulos.size()];
            const int cantidad = azar.bounded(1, 4);
            const double unitario = double(parte) / 100.0 / cantidad;
            const QVariantList valores = {v.tc,       v.id,       v.fecha,           i,          QString::fromLatin1(a.codigo),
                                          cantidad,   cantidad,   unitario * 0.6,    unitario,   a.alicuota,
                                          v.cuenta,   v.unegocio, v.vendedor};
            for (int k = 0; k < valores.size(); ++k) ins.bindValue(k, valores[k]);
            if (!ins.exec()) return e.error(ins);
        }
    }
    return true;
}

// The first and the last box's last ticket of the day are cancelled a
// few minutes after they were recorded; their ledger lines stay.
bool anulaciones(Escritura& e, const DatosDemo::Opciones& op) {
    const int cajas = qMax(1, op.cajas);
    QList<int> numeros{1};
    if (cajas > 1) numeros << cajas;
    const QString fecha = op.fecha.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    for (int n : numeros) {
        QSqlQuery q(e.cn().BaseDatos());
        q.prepare(QStringLiteral("SELECT TC, IDCOMPROBANTE, FechaHora_Grabacion, Usuario, CUENTA FROM V_MV_CPTE "
                                 "WHERE TC = 'TK' AND FECHA = ? AND SUCURSAL = ? ORDER BY FechaHora_Grabacion DESC, ID "
                                 "DESC LIMIT 1"));
        q.bindValue(0, fecha);
        q.bindValue(1, DatosDemoDia::CodigoCaja(n).trimmed().rightJustified(4, QLatin1Char('0')));
        if (!q.exec()) return e.error(q);
        if (!q.next()) continue;
        const QString tc = q.value(0).toString(), id = q.value(1).toString();
        const QDateTime hora = clsFunciones::TextoAFecha(q.value(2).toString()).value_or(QDateTime()).addSecs(420);
        if (!e.sentencia(QStringLiteral("UPDATE V_MV_CPTE SET ANULADA = 1 WHERE TC = ? AND IDCOMPROBANTE = ?"), {tc, id}) ||
            !e.sentencia(QStringLiteral("UPDATE V_MV_STOCK SET Anulado = 1 WHERE TC = ? AND IDCOMPROBANTE = ?"), {tc, id}) ||
            !e.sentencia(QStringLiteral("INSERT INTO V_MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, "
                                        "FECHAHORA, Usuario, PC, SYSTEMUSER, Proceso, Cuenta) VALUES (?, ?, 0, 'IN', ?, "
                                        "?, 'CAJA-%1', 'Anulado por pedido del cliente', 'ANULACION', ?)")
                             .arg(n),
                         {tc, id, hora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), q.value(3), q.value(4)}))
            return false;
    }
    return true;
}

// Change money taken from the first box to the last one at midday: the same
// voucher books the cash account on the credit side in one box and on the
// debit side in the other.
bool transferencia(Escritura& e, const DatosDemo::Opciones& op) {
    if (!op.transferencia || op.cajas < 2) return true;
    const QString origen = DatosDemoDia::CodigoCaja(1), destino = DatosDemoDia::CodigoCaja(op.cajas);
    const QString fecha = op.fecha.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    const QString hora = QDateTime(op.fecha, QTime(13, 5)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString sql = QStringLiteral(
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, CabImporte, "
        "MONEDA, COTIZACION, IdCajas, FECHA, FechaSubdiario, FechaHora_Grabacion, USUARIO_LOGEADO, UNEGOCIO, Detalle, "
        "PERIODO, MES_OPERATIVO, TIPO_REG) VALUES ('TR  ', '0001', '00000001', 'X', ?, ?, ?, 15000, 15000, '   1', 1, "
        "?, ?, ?, ?, 'ADMIN', '   1', 'Cambio para la caja %1', 1, ?, 'CJ')")
                            .arg(op.cajas);
    const QString efectivo = QString::fromLatin1(DatosDemoDia::Cuentas::kEfectivo);
    return e.sentencia(sql, {1, efectivo, QStringLiteral("H"), origen, fecha, fecha, hora, op.fecha.month()}) &&
           e.sentencia(sql, {2, efectivo, QStringLiteral("D"), destino, fecha, fecha, hora, op.fecha.month()});
}

// ADMIN sees every section: the seven detail options and the excluded
// vouchers ticked, nothing hidden, vouchers already handed over left out.
bool opcionesAdmin(Escritura& e) {
    const char* marcadas[] = {"_BANDAHORARIA", "_RUBRO", "_DETALLEVENTAS", "_DETALLE",
                              "_COBRANZAS",    "_DIARIO", "_MENSUAL"};
    const char* vacias[] = {"_NOVERCANCELADOS",    "_NOVERCOBRANZA",       "_NOVERTOTALVENTA", "_NOVERDETALLECBCTACTE",
                            "_NOVERVENTASCTACTE",  "_NOVERTRANSFERENCIAS", "_NOVERINGRESOS",   "_NOVEREGRESOS"};
    const QString sql = QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) VALUES (?, 'DATOS', ?, '', 0)");
    for (const char* s : marcadas)
        if (!e.sentencia(sql, {QStringLiteral("CIERECAJA_ADMIN") + QLatin1String(s), QStringLiteral("1")})) return false;
    for (const char* s : vacias)
        if (!e.sentencia(sql, {QStringLiteral("CIERECAJA_ADMIN") + QLatin1String(s), QStringLiteral("0")})) return false;
    return e.sentencia(sql, {QStringLiteral("CIERRECAJA_ADMIN_INCLUIRRENDIDOS"), QStringLiteral("0")}) &&
           e.sentencia(sql, {QStringLiteral("CIERRECAJA_ADMIN_MOSTRAREXCLUIDOS"), QStringLiteral("1")});
}

}  // namespace

// The sellers of the day (the shop's two, as the voucher pages name them):
// the first one on every sale's first line, and the shop's business unit.
bool vendedores(Escritura& e) {
    return e.sentencia(QStringLiteral("INSERT OR IGNORE INTO V_TA_VENDEDORES (IdVendedor, Nombre) VALUES ('1', 'PEREZ, MARTIN'), "
                                      "('2', 'SOSA, LUCIA')")) &&
           e.sentencia(QStringLiteral("INSERT OR IGNORE INTO V_TA_UNIDADNEGOCIO (codigo, descripcion) VALUES ('   1', "
                                      "'CASA CENTRAL')")) &&
           e.sentencia(QStringLiteral("UPDATE MV_ASIENTOS SET IdVendedor = '1' WHERE SECUENCIA = 1 AND TC IN ('TK', "
                                      "'TKFC', 'FC', 'FP', 'NC', 'NCFP', 'CB', 'CBCT', 'CBFP')"));
}

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones) {
    Escritura e(conexion);
    QRandomGenerator azar(opciones.semilla ^ 0xA471C7u);
    return e.sentencia(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO, PRECIO, "
                                      "PuntoPedido, SUSPENDIDO) VALUES (?, 'BOLSA DE HIELO 2 KG', NULL, 1500, 0, 0)"),
                       {QString::fromLatin1(kArticuloSinRubro)}) &&
           lineas(e, azar) && vendedores(e) && anulaciones(e, opciones) && transferencia(e, opciones) && opcionesAdmin(e);
}

}  // namespace DatosDemoVentas
