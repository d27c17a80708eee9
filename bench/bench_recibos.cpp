// Times the print-data staging of a collection receipt that applies 500
// vouchers with 50 payment lines against the time of its row inserts alone,
// and prints the count of statements other than row inserts the run sends
// for a receipt of 5 vouchers and one of 500, which must be the same.
//
//   bench_recibos [--vouchers N] [--lineas N] [--repeticiones N]
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>

#include "BaseBench.h"
#include "DatosDemoDia.h"
#include "Esquema.h"
#include "EstadoEjecucion.h"
#include "StagingRecibos.h"

namespace {

// A receipt of the branch 0077 numbered by its size: `vouchers` invoices
// applied, `lineas` ledger lines alternating cash and cheques.
bool cargarRecibo(clsConexionBD& cn, int vouchers, int lineas) {
    const QString recibo = QStringLiteral("0077%1X").arg(vouchers, 8, 10, QLatin1Char('0'));
    QSqlQuery cpte(cn.BaseDatos()), apl(cn.BaseDatos()), asiento(cn.BaseDatos());
    cpte.prepare(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, CUENTA, FECHA, "
                                "IMPORTE) VALUES ('FC  ', ?, ?, 'B', ?, '1130102', '2026-11-01 00:00:00', 1000)"));
    apl.prepare(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, "
                               "TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE, "
                               "TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('1130102', 'CB  ', ?, ?, 'X', ?, 'FC  ', ?, ?, "
                               "'B', ?, 600, 'CB  ', ?)"));
    asiento.prepare(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                   "[DEBE-HABER], IMPORTE, NroComprobanteBancario, IdBanco) VALUES ('CB  ', ?, ?, 'X', "
                                   "?, ?, 'D', 100, ?, '  11')"));
    const QString sucursal = QStringLiteral("0077");
    for (int i = 1; i <= vouchers; ++i) {
        const QString numero = QStringLiteral("%1%2").arg(vouchers, 3, 10, QLatin1Char('0')).arg(i, 5, 10, QLatin1Char('0'));
        for (const QVariant& v : {QVariant(sucursal), QVariant(numero), QVariant(sucursal + numero + QStringLiteral("B"))})
            cpte.addBindValue(v);
        for (const QVariant& v : {QVariant(sucursal), QVariant(recibo.mid(4, 8)), QVariant(recibo), QVariant(sucursal),
                                  QVariant(numero), QVariant(sucursal + numero + QStringLiteral("B")), QVariant(recibo)})
            apl.addBindValue(v);
        if (!cpte.exec() || !apl.exec()) return false;
    }
    using namespace DatosDemoDia::Cuentas;
    for (int i = 1; i <= lineas; ++i) {
        for (const QVariant& v : {QVariant(sucursal), QVariant(recibo.mid(4, 8)), QVariant(i),
                                  QVariant(QString::fromLatin1(i % 2 ? kEfectivo : kCheques)),
                                  QVariant(QString::number(i))})
            asiento.addBindValue(v);
        if (!asiento.exec()) return false;
    }
    return true;
}

bool stage(int vouchers, QString* motivo) {
    QStringList formulas{QString()};
    return GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), QStringLiteral("0077"),
                                             QString::number(vouchers).rightJustified(8, QLatin1Char('0')),
                                             QStringLiteral("X"), {}, formulas, 2, 10, motivo);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int vouchers = 500, lineas = 50, repeticiones = 5;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--vouchers")) vouchers = a[++i].toInt();
        else if (a[i] == QLatin1String("--lineas")) lineas = a[++i].toInt();
        else if (a[i] == QLatin1String("--repeticiones")) repeticiones = qMax(1, a[++i].toInt());
    }
    QTemporaryDir carpeta;
    if (!CrearBaseBench(carpeta, QStringLiteral("bench.db"), true)) return 1;
    clsConexionBD& cn = gConexion();
    Estado().gCantidadDecimales = QStringLiteral("2");
    cn.BaseDatos().transaction();
    if (!cargarRecibo(cn, 5, 5) || !cargarRecibo(cn, vouchers, lineas)) {
        std::fprintf(stderr, "no se pudo generar el recibo\n");
        return 1;
    }
    cn.BaseDatos().commit();

    QString motivo;
    if (!stage(5, &motivo)) {
        std::fprintf(stderr, "%s\n", qPrintable(motivo));
        return 1;
    }
    const EstadisticaStaging chico = UltimaEstadisticaRecibo();

    std::printf("Recibo de %d comprobantes y %d medios de pago\n", vouchers, lineas);
    if (!MedirContraInserciones(cn, repeticiones, [&] { return stage(vouchers, &motivo); })) {
        std::fprintf(stderr, "%s\n", qPrintable(motivo));
        return 1;
    }
    std::printf("  filas insertadas: %d, y una copia por INSERT ... SELECT\n", UltimaEstadisticaRecibo().inserciones);
    std::printf("Otras sentencias: %d con 5 comprobantes, %d con %d comprobantes\n", chico.otras,
                UltimaEstadisticaRecibo().otras, vouchers);
    return 0;
}
