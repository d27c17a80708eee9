#include "DatosDemoCobranzas.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <QVariant>
#include <cmath>

#include "DatosDemoDia.h"
#include "InsercionDemo.h"
#include "clsConexionBD.h"

namespace DatosDemoCobranzas {

namespace {

class Sentencias {
public:
    explicit Sentencias(clsConexionBD& cn) : m_cn(cn) {}

    bool ejecutar(const QString& sql, const QVariantList& valores = {}) {
        const bool bien = EjecutarDemo(m_cn, sql, valores);
        if (!bien) m_ok = false;
        return bien;
    }

    QList<QVariantList> filas(const QString& sql, const QVariantList& valores) {
        bool bien = true;
        auto r = FilasDemo(m_cn, sql, valores, &bien);
        if (!bien) m_ok = false;
        return r;
    }

    bool ok() const { return m_ok; }

private:
    clsConexionBD& m_cn;
    bool m_ok = true;
};

const QString kClave = QStringLiteral("TC = ? AND SUCURSAL = ? AND NUMERO = ? AND LETRA = ?");

}  // namespace

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones) {
    Sentencias s(conexion);
    const QString dia = opciones.fecha.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");

    // The discount account and the setting that names it.
    if (!s.ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, Dada_De_Baja) VALUES (?, "
                                   "'DESCUENTOS OTORGADOS', 0, 0)"),
                    {QString::fromLatin1(kCuentaDescuentos)}) ||
        !s.ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                   "VALUES ('CUENTADESCUENTOSOTORGADOS', 'DATOS', ?, '', 0)"),
                    {QString::fromLatin1(kCuentaDescuentos)}))
        return false;

    // The salespeople (the voucher pages name them too); odd boxes sell with
    // the first one, even boxes with the second.
    if (!s.ejecutar(QStringLiteral("INSERT OR IGNORE INTO V_TA_VENDEDORES (IdVendedor, Nombre) VALUES ('1', 'PEREZ, "
                                   "MARTIN'), ('2', 'SOSA, LUCIA')")) ||
        !s.ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET IdVendedor = CASE WHEN CAST(SUCURSAL AS INTEGER) % 2 = 1 THEN "
                                   "'1' ELSE '2' END WHERE TC IN ('CB', 'CBCT', 'CBFP') AND FECHA = ?"),
                    {dia}) ||
        !s.ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET IdVendedor = CASE WHEN CAST(SUCURSAL AS INTEGER) % 2 = 1 THEN "
                                   "'1' ELSE '2' END WHERE SECUENCIA = 1 AND TC IN ('CB', 'CBCT', 'CBFP') AND FECHA = ?"),
                    {dia}))
        return false;

    // A discount of 5 % on every receipt that collects a current-account
    // sale of an earlier day: the customer's account is credited with the
    // payment and the discount, which goes to its own account. The means of
    // payment stay as they are, so no box balance changes.
    const QList<QVariantList> recibos = s.filas(
        QStringLiteral("SELECT r.TC, r.SUCURSAL, r.NUMERO, r.LETRA, r.IMPORTE FROM V_MV_CPTE r WHERE r.TC IN ('CB', "
                       "'CBFP') AND r.FECHA = ? AND EXISTS (SELECT 1 FROM MV_APLICACION p JOIN V_MV_CPTE v ON v.TC = "
                       "p.TCO_ORIGEN AND v.IDCOMPROBANTE = p.IDCOMPROBANTE_ORIGEN WHERE p.TC = r.TC AND p.SUCURSAL = "
                       "r.SUCURSAL AND p.NUMERO = r.NUMERO AND p.LETRA = r.LETRA AND v.FECHA < r.FECHA) ORDER BY r.ID"),
        {dia});
    if (!s.ok()) return false;
    for (const QVariantList& r : recibos) {
        const QVariantList clave = r.mid(0, 4);
        const double descuento = std::round(r[4].toDouble() * 5.0 / 100.0);
        if (descuento <= 0) continue;
        const int secuencia =
            s.filas(QStringLiteral("SELECT max(SECUENCIA) FROM MV_ASIENTOS WHERE ") + kClave, clave).value(0).value(0).toInt();
        if (!s.ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET IMPORTE = IMPORTE + ?, ImpDescuento1 = ? WHERE ") + kClave,
                        QVariantList{descuento, descuento} + clave) ||
            !s.ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + ? WHERE SECUENCIA = 1 AND ") + kClave,
                        QVariantList{descuento} + clave) ||
            !s.ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET CabImporte = CabImporte + ? WHERE ") + kClave,
                        QVariantList{descuento} + clave) ||
            !s.ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                       "[DEBE-HABER], IMPORTE, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, "
                                       "FechaSubdiario, FechaHora_Grabacion, USUARIO_LOGEADO, UNEGOCIO, Detalle, PERIODO, "
                                       "MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], CabCuenta) SELECT TC, SUCURSAL, NUMERO, "
                                       "LETRA, ?, ?, 'D', ?, CabImporte, MONEDA, COTIZACION, IdCajas, FECHA, "
                                       "FechaSubdiario, FechaHora_Grabacion, USUARIO_LOGEADO, UNEGOCIO, Detalle, PERIODO, "
                                       "MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO], CabCuenta FROM MV_ASIENTOS WHERE "
                                       "SECUENCIA = 1 AND ") +
                            kClave,
                        QVariantList{secuencia + 1, QString::fromLatin1(kCuentaDescuentos), descuento} + clave))
            return false;
    }

    // In the second box a transfer taken at the counter comes in as a cheque
    // due in 30 days instead: both are counted among the other means of
    // payment, so the box's totals stay as they are.
    const QString vencimiento =
        opciones.fecha.addDays(30).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    if (!s.ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET CUENTA = ?, IdBanco = '007', VENCIMIENTO = ? WHERE ID = "
                                   "(SELECT min(ID) FROM MV_ASIENTOS WHERE TC = 'CBCT' AND SUCURSAL = '0002' AND FECHA "
                                   "= ? AND CUENTA = ?)"),
                    {QString::fromLatin1(DatosDemoDia::Cuentas::kCheques), vencimiento, dia,
                     QString::fromLatin1(DatosDemoDia::Cuentas::kTransferencias)}))
        return false;

    // The same box's discounted pro-forma collection is cancelled.
    if (!s.ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET ANULADA = 1 WHERE ID = (SELECT min(ID) FROM V_MV_CPTE WHERE TC = "
                                   "'CBFP' AND SUCURSAL = '0002' AND FECHA = ? AND ImpDescuento1 > 0)"),
                    {dia}))
        return false;
    return s.ok();
}

}  // namespace DatosDemoCobranzas
