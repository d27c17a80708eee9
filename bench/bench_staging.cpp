// Times the print-data staging of one invoice of many item lines (each with
// a batch and series) against the time of its row inserts alone, and prints
// both with their ratio; and the count of statements other than row inserts
// the run sends for a voucher of 10 lines and one of 1 000, which must be
// the same.
//
//   bench_staging [--lineas N] [--repeticiones N]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "DatosDemo.h"
#include "DatosDemoImpresion.h"
#include "Esquema.h"
#include "EstadoEjecucion.h"
#include "StagingComprobantes.h"
#include "BaseBench.h"
#include "clsConexionBD.h"

namespace {

bool stage(int lineas, QString* motivo) {
    ParametrosStaging p;
    p.TC = QStringLiteral("FC");
    p.SucursalDesde = QStringLiteral("0098");
    p.NumeroDesde = QString::number(lineas).rightJustified(8, QLatin1Char('0'));
    p.LetraDesde = QStringLiteral("B");
    return GeneraAuxiliarComprobantes(p, motivo);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int lineas = 1000, repeticiones = 5;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--lineas")) lineas = a[++i].toInt();
        else if (a[i] == QLatin1String("--repeticiones")) repeticiones = qMax(1, a[++i].toInt());
    }
    QTemporaryDir carpeta;
    if (!CrearBaseBench(carpeta, QStringLiteral("bench.db"), true)) return 1;
    clsConexionBD& cn = gConexion();
    Estado().gCantidadDecimales = QStringLiteral("2");
    cn.BaseDatos().transaction();
    if (!DatosDemoImpresion::CargarComprobanteGrande(cn, DatosDemo::Opciones{}, 10) ||
        !DatosDemoImpresion::CargarComprobanteGrande(cn, DatosDemo::Opciones{}, lineas)) {
        std::fprintf(stderr, "%s\n", qPrintable(cn.UltimoError().descripcion));
        return 1;
    }
    cn.BaseDatos().commit();

    QString motivo;
    // The first run of a database stores the start date of the authority's
    // new picture; the counts are taken after it.
    if (!stage(10, &motivo) || !stage(10, &motivo)) {
        std::fprintf(stderr, "%s\n", qPrintable(motivo));
        return 1;
    }
    const EstadisticaStaging diez = UltimaEstadisticaStaging();

    std::printf("Comprobante de %d líneas\n", lineas);
    if (!MedirContraInserciones(cn, repeticiones, [&] { return stage(lineas, &motivo); })) {
        std::fprintf(stderr, "%s\n", qPrintable(motivo));
        return 1;
    }
    const EstadisticaStaging grande = UltimaEstadisticaStaging();
    std::printf("  filas insertadas: %d\n", grande.inserciones);
    std::printf("Otras sentencias: %d con 10 líneas, %d con %d líneas\n", diez.otras, grande.otras, lineas);
    return 0;
}
