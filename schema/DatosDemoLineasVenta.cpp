#include "DatosDemoLineasVenta.h"

#include <array>

#include "DatosDemoVentas.h"
#include "InsercionDemo.h"
#include "clsConexionBD.h"

namespace DatosDemoLineasVenta {

namespace {

// The shop's articles the vouchers take in turn: drinks, groceries, cleaning
// and the ice bag, which has no rubro.
const std::array kArticulos = {"7790895000997", "7790895001239", "7790895067556", "7798062540017",
                               "7790070318107", "7790580112207", "7791290012312", DatosDemoVentas::kArticuloSinRubro};

QVariant pesos(qint64 centavos) { return double(centavos) / 100.0; }
qint64 centavos(const QVariant& v) { return qRound64(v.toDouble() * 100.0); }

struct Linea {
    size_t articulo;
    int cantidad;
    qint64 precio;  // per unit, without VAT, in cents
    qint64 total;   // the line's value with VAT, in cents
};

// A line of three units and the rest in one unit (a single line for small
// nets); the last line's total takes what rounding left of the voucher's.
QList<Linea> partir(qint64 neto, qint64 total, double alicuota, size_t primerArticulo) {
    QList<std::pair<qint64, int>> partes;
    const qint64 unitario = (neto * 4 / 10) / 3;
    if (unitario > 0 && neto - 3 * unitario > 0)
        partes << std::pair{unitario, 3} << std::pair{neto - 3 * unitario, 1};
    else
        partes << std::pair{neto, 1};
    QList<Linea> r;
    qint64 restoTotal = total;
    for (int i = 0; i < partes.size(); ++i) {
        const auto [precio, cantidad] = partes[i];
        const qint64 linea =
            i + 1 == partes.size() ? restoTotal : qRound64(double(precio * cantidad) * (1.0 + alicuota / 100.0));
        restoTotal -= linea;
        r << Linea{(primerArticulo + size_t(i)) % kArticulos.size(), cantidad, precio, linea};
    }
    return r;
}

}  // namespace

bool Cargar(clsConexionBD& cn, const DatosDemo::Opciones&) {
    if (!EjecutarDemo(cn, QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO, PRECIO, "
                                         "PuntoPedido, SUSPENDIDO) VALUES (?, 'BOLSA DE HIELO 2 KG', NULL, 1500, 0, 0)"),
                      {QString::fromLatin1(DatosDemoVentas::kArticuloSinRubro)}))
        return false;
    bool ok = true;
    QStringList descripciones;
    for (const char* codigo : kArticulos) {
        const auto d = FilasDemo(cn, QStringLiteral("SELECT DESCRIPCION FROM V_MA_ARTICULOS WHERE IDARTICULO = ?"),
                                 {QString::fromLatin1(codigo)}, &ok);
        if (!ok) return false;
        if (d.isEmpty()) {
            cn.AgregarError(ErrorInfo{50000, QStringLiteral("Falta el artículo %1").arg(QString::fromLatin1(codigo)), {}, {}});
            return false;
        }
        descripciones << d[0][0].toString();
    }
    // The tasks already booked on a voucher are part of its net and total.
    const auto ventas = FilasDemo(
        cn,
        QStringLiteral("SELECT c.TC, c.IDCOMPROBANTE, c.IDCOMPLEMENTO, c.FECHA, c.IMPORTE, c.IMPORTE_S_IVA, c.AlicIva, "
                       "c.CUENTA, c.UNEGOCIO, c.IdVendedor, (SELECT sum(t.TOTAL) FROM V_MV_CPTETAREAS t WHERE t.TC = "
                       "c.TC AND t.IDCOMPROBANTE = c.IDCOMPROBANTE AND t.IDCOMPLEMENTO = c.IDCOMPLEMENTO) FROM "
                       "V_MV_CPTE c WHERE c.TC IN ('TK', 'TKFC', 'FC', 'FP', 'NC', 'NCFP') ORDER BY c.ID"),
        {}, &ok);
    if (!ok) return false;
    InsercionDemo items(cn, QStringLiteral("V_MV_CPTEINSUMOS"),
                        {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "DESCRIPCION", "ALICIVA", "IMPORTE_S_IVA",
                         "IDUNIDAD", "CANTIDAD", "IMPORTE", "TOTAL", "IMPORTEDTO"});
    InsercionDemo stock(cn, QStringLiteral("V_MV_STOCK"),
                        {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "FECHA", "SECUENCIA", "IDARTICULO", "CANTIDAD",
                         "CantidadUD", "Costo", "IMPORTE_S_IVA", "DtoItem", "IVARI", "CuentaProveedor", "ArtMoneda",
                         "ArtCotizacion", "UNEGOCIO", "IDVENDEDOR", "Anulado"});
    for (int n = 0; n < ventas.size(); ++n) {
        const QVariantList& v = ventas[n];
        const double alicuota = v[6].toDouble();
        const qint64 tareas = centavos(v[10]);
        const qint64 neto = centavos(v[5]) - tareas;
        const qint64 total = centavos(v[4]) - qRound64(double(tareas) * (1.0 + alicuota / 100.0));
        const QList<Linea> lineas = partir(neto, total, alicuota, size_t(n));
        // The stock lines keep the suite's sign: a sale takes goods out of
        // stock, a credit note puts them back.
        const QString tc = v[0].toString().trimmed();
        const double signo = tc == QLatin1String("NC") || tc == QLatin1String("NCFP") ? 1.0 : -1.0;
        for (int i = 0; i < lineas.size(); ++i) {
            const Linea& l = lineas[i];
            const QString codigo = QString::fromLatin1(kArticulos[l.articulo]);
            if (!items.fila({v[0], v[1], v[2], codigo, descripciones[qsizetype(l.articulo)], alicuota, pesos(l.precio),
                             QStringLiteral("UN"), double(l.cantidad),
                             pesos(qRound64(double(l.precio) * (1.0 + alicuota / 100.0))), pesos(l.total), 0.0}) ||
                !stock.fila({v[0], v[1], v[2], v[3], i + 1, codigo, signo * l.cantidad, signo * l.cantidad,
                             double(l.precio) / 100.0 * 0.6, pesos(l.precio), 0.0, alicuota, v[7],
                             QStringLiteral("   1"), 1.0, v[8], v[9], 0}))
                return false;
        }
    }
    // The voucher list's detail table holds the same lines as the items.
    return EjecutarDemo(cn, QStringLiteral("INSERT INTO V_MV_CPTE_DETALLE (TC, IDCOMPROBANTE, Tipo, Codigo, Descripcion, "
                                           "IdUnidad, Cantidad, Importe, Total) SELECT TC, IDCOMPROBANTE, 'A', IDARTICULO, "
                                           "DESCRIPCION, IDUNIDAD, CANTIDAD, IMPORTE, TOTAL FROM V_MV_CPTEINSUMOS ORDER BY ID"));
}

}  // namespace DatosDemoLineasVenta
