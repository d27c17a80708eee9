// Times the voucher detail page of a 10-line and a 1 000-line voucher, and
// the voucher list (with details) of a small and a large day, against the
// time their queries take; prints the query count of each, which must not
// grow with the size.
//
//   bench_visor [--comprobantes N] [--lineas N]
//
// Days are generated in a scratch folder: 100 and N (10 000 by default)
// vouchers over 10 boxes.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

#include "DatosDemo.h"
#include "DatosDemoVisor.h"
#include "Esquema.h"
#include "EstadoEjecucion.h"
#include "clsConexionBD.h"
#include "clsConsCptesVtas.h"

namespace {

double ms(qint64 ns) { return double(ns) / 1e6; }

bool generar(const QString& ruta, int comprobantes, const QList<int>& grandes) {
    QString error;
    if (!Esquema::CrearBaseDatos(ruta, false, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    DatosDemo::Opciones o;
    o.cajas = 10;
    o.comprobantes = comprobantes;
    clsConexionBD carga;
    carga.ServidorConexion = QStringLiteral("SQLITE");
    carga.BaseConexion = ruta;
    if (!carga.OpenServerADODB(false, 1, {}, false) || !DatosDemo::Cargar(carga, o)) {
        std::fprintf(stderr, "No se pudo generar el día: %s\n", qPrintable(carga.UltimoError().descripcion));
        return false;
    }
    for (int n : grandes)
        if (!DatosDemoVisor::CargarComprobanteGrande(carga, o, n)) {
            std::fprintf(stderr, "No se pudo generar el comprobante: %s\n", qPrintable(carga.UltimoError().descripcion));
            return false;
        }
    carga.Cerrar();
    return true;
}

bool abrir(const QString& ruta) {
    clsConexionBD& cn = gConexion();
    cn.Cerrar();
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.BaseConexion = ruta;
    return cn.OpenServerADODB(false, 1, {}, false);
}

long long cabeceras() {
    QSqlQuery q(gConexion().BaseDatos());
    return q.exec(QStringLiteral("SELECT count(*) FROM V_MV_CPTE")) && q.next() ? q.value(0).toLongLong() : -1;
}

template <class F>
void medir(const char* que, clsConsCptesVtas& d, F&& escribir) {
    escribir();  // warms the page cache
    QElapsedTimer t;
    t.start();
    escribir();
    const qint64 total = t.nsecsElapsed();
    std::printf("%-46s %3d consultas  %9.2f ms  consultas %9.2f ms  (%.0f %%)\n", que, d.Consultas(), ms(total),
                ms(d.NanosegundosConsultas()), total ? 100.0 * double(d.NanosegundosConsultas()) / double(total) : 0.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) return 1;
    qputenv("CIERRECAJA_HOME", (carpeta.path() + QStringLiteral("/datos")).toUtf8());
    qputenv("TEMP", carpeta.path().toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cierrecaja"));
    int comprobantes = 10000, lineas = 1000;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--comprobantes")) comprobantes = a[++i].toInt();
        else if (a[i] == QLatin1String("--lineas")) lineas = a[++i].toInt();
    }
    Estado().gUsuario = QStringLiteral("ADMIN");
    const QString pagina = carpeta.filePath(QStringLiteral("pagina.htm"));
    FiltrosListado todos;
    todos.Tc_Origen = QStringLiteral("CPTES");

    const QString chico = carpeta.filePath(QStringLiteral("chico.db")), grande = carpeta.filePath(QStringLiteral("grande.db"));
    if (!generar(chico, 100, {}) || !generar(grande, comprobantes, {10, lineas})) return 1;

    if (!abrir(grande)) return 1;
    clsConsCptesVtas d;
    auto clave = [](int n) {
        return EnlacesInforme::ClaveComprobante{QStringLiteral("FC"), QStringLiteral("0099"),
                                                QString::number(n).rightJustified(8, QLatin1Char('0')),
                                                QStringLiteral("A"), {}};
    };
    medir("Página de un comprobante de 10 líneas", d, [&] { d.GenerarDetalleComprobante(pagina, clave(10), true); });
    medir(qPrintable(QStringLiteral("Página de un comprobante de %1 líneas").arg(lineas)), d,
          [&] { d.GenerarDetalleComprobante(pagina, clave(lineas), true); });
    const long long enGrande = cabeceras();
    if (!abrir(chico)) return 1;
    const long long enChico = cabeceras();
    medir(qPrintable(QStringLiteral("Listado de %1 comprobantes con detalle").arg(enChico)), d,
          [&] { d.writeHTML(pagina, QStringLiteral("Listado"), todos, true); });
    if (!abrir(grande)) return 1;
    medir(qPrintable(QStringLiteral("Listado de %1 comprobantes con detalle").arg(enGrande)), d,
          [&] { d.writeHTML(pagina, QStringLiteral("Listado"), todos, true); });
    // The connection goes before the application object does.
    gConexion().Cerrar();
    ReiniciarEstado();
    return 0;
}
