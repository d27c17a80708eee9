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
    qputenv("CIERRECAJA_HOME", carpeta.path().toUtf8());
    const QString ruta = carpeta.filePath(QStringLiteral("bench.db"));
    QString error;
    if (!Esquema::CrearBaseDatos(ruta, true, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    clsConexionBD& cn = gConexion();
    if (!AbrirSqlite(cn, ruta)) return 1;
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

    QList<double> staging, inserciones;
    EstadisticaStaging grande;
    for (int r = 0; r < repeticiones; ++r) {
        QElapsedTimer t;
        t.start();
        if (!stage(lineas, &motivo)) {
            std::fprintf(stderr, "%s\n", qPrintable(motivo));
            return 1;
        }
        staging << double(t.nsecsElapsed()) / 1e6;
        grande = UltimaEstadisticaStaging();
        inserciones << SoloInserciones(cn);
    }
    std::sort(staging.begin(), staging.end());
    std::sort(inserciones.begin(), inserciones.end());
    const double s = staging[staging.size() / 2], i = inserciones[inserciones.size() / 2];
    std::printf("Comprobante de %d líneas: %d filas insertadas\n", lineas, grande.inserciones);
    std::printf("  preparación completa: %.1f ms (mediana de %d)\n", s, repeticiones);
    std::printf("  solo las inserciones: %.1f ms\n", i);
    std::printf("  relación: %.2f\n", s / i);
    std::printf("Otras sentencias: %d con 10 líneas, %d con %d líneas\n", diez.otras, grande.otras, lineas);
    return 0;
}
