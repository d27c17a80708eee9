// Times the closing report of one cash box, every display option ticked, on a
// large demo day against the time its queries take, and prints both with
// their ratio and the number of queries, and both against
// one plain scan of the day's ledger (the count and sum of its amounts), the
// least any report over the whole day must pay.
//
//   bench_informe [--cajas N] [--comprobantes N] [--caja N] [--repeticiones N] [--plan]
//                 [--historia-cajas N] [--historia-comprobantes N] [--dias N] [--sin-historia]
//                 [--sin-todas] [--base RUTA] [--por-consulta]
//
// --base keeps the large day in RUTA, made there when it is missing and
// copied from there when it exists, so runs over the same day skip its
// generation (the options of the day are then those it was made with).
// --sin-todas leaves out the report of every box. --por-consulta prints
// each query's median time when run alone, and its share of one scan of the
// day, so the time can be followed to the statement that takes it.
//
// The day is generated in a scratch folder (20 boxes and 22 000 vouchers
// besides the receipts of the sales paid at the counter, about 100 000
// ledger lines, by default). The current-account tables and the collections
// detail are written. --plan prints each query with its
// time and the engine's query plan. Two figures of the query time are
// given: the time spent inside the report's queries during the run, and the
// time the same SQL texts take when they are run alone, one after another.
//
// The history run makes a smaller day (4 boxes and 2 000 vouchers by
// default) and a copy of it into which the day's vouchers, ledger lines,
// applications and article lines are copied again as the 90 days (--dias)
// before the day's month; one box's report runs on the two in turn: the
// day's report should not care how old the database is. Last, the month's
// earlier days are copied too and the report timed once more (its monthly
// sections list those days).
//
// Times are medians of the runs; each run of the large day is set against a
// scan of the day timed just before it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "DatosDemo.h"
#include "DatosDemoDia.h"
#include "Esquema.h"
#include "EstadoEjecucion.h"
#include "InformeCaja.h"
#include "PaginaInforme.h"
#include "ProgresoInforme.h"
#include "SeleccionComprobantes.h"
#include "BaseBench.h"
#include "clsConexionBD.h"
#include "clsRecordset.h"
#include "ConsultaSql.h"

namespace {

struct Argumentos {
    int cajas = 20;
    int comprobantes = 22000;  // about 100 000 ledger lines
    int caja = 1;
    int repeticiones = 5;
    bool plan = false;
    int historiaCajas = 4;
    int historiaComprobantes = 2000;
    int dias = 90;
    bool sinHistoria = false;
    bool sinTodas = false;
    bool porConsulta = false;
    QString base;
};

Argumentos leerArgumentos(const QStringList& a) {
    Argumentos r;
    for (int i = 1; i < a.size(); ++i) {
        const QString& x = a[i];
        auto siguiente = [&](int& destino) {
            if (i + 1 < a.size()) destino = a[++i].toInt();
        };
        if (x == QLatin1String("--cajas")) siguiente(r.cajas);
        else if (x == QLatin1String("--comprobantes")) siguiente(r.comprobantes);
        else if (x == QLatin1String("--caja")) siguiente(r.caja);
        else if (x == QLatin1String("--repeticiones")) siguiente(r.repeticiones);
        else if (x == QLatin1String("--plan")) r.plan = true;
        else if (x == QLatin1String("--historia-cajas")) siguiente(r.historiaCajas);
        else if (x == QLatin1String("--historia-comprobantes")) siguiente(r.historiaComprobantes);
        else if (x == QLatin1String("--dias")) siguiente(r.dias);
        else if (x == QLatin1String("--sin-historia")) r.sinHistoria = true;
        else if (x == QLatin1String("--sin-todas")) r.sinTodas = true;
        else if (x == QLatin1String("--por-consulta")) r.porConsulta = true;
        else if (x == QLatin1String("--base") && i + 1 < a.size()) r.base = a[++i];
    }
    r.repeticiones = qMax(1, r.repeticiones);
    r.dias = qBound(1, r.dias, 1000);
    return r;
}

qint64 contar(clsConexionBD& cn, const QString& sql) {
    QSqlQuery q = ConsultaSql(cn.BaseDatos());
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : -1;
}

double ms(qint64 ns) { return double(ns) / 1e6; }

struct Medida {
    double informeMs = 0;   // the whole run, median of the runs
    double consultasMs = 0; // inside its queries, median of the runs
    double solasMs = 0;     // the same texts run alone, median of the runs
    double recorridos = 0;  // the run over a scan of the day taken just before it, median; 0 untaken
    int consultas = 0;
    qint64 bytes = 0;
};

double mediana(QList<double> v) {
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    const qsizetype m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// One plain scan of the ledger: every line read once from the table itself
// (not from an index that happens to hold the amount), nothing joined or
// grouped. Warmed once, then timed as the report is.
double medirRecorrido(clsConexionBD& cn, int repeticiones) {
    const QString sql = QStringLiteral("SELECT count(*), sum(IMPORTE) FROM MV_ASIENTOS NOT INDEXED");
    clsRecordset calentar;
    cn.AbrirRecordset(sql, calentar);
    qint64 total = 0;
    for (int i = 0; i < repeticiones; ++i) {
        clsRecordset rs;
        QElapsedTimer t;
        t.start();
        cn.AbrirRecordset(sql, rs);
        total += t.nsecsElapsed();
    }
    return ms(total) / repeticiones;
}

// Whether each query's own median is printed (--por-consulta).
bool porConsulta = false;

// Set when a report did not complete: the figures of the others are still
// printed, and the run ends in failure.
bool incompleto = false;

// The machine's speed drifts over the minutes a benchmark takes: each run is
// set against a scan of the day timed just before it, and the figures are
// medians.
Medida medir(InformeCaja& informe, const EntradaInforme& entrada, int repeticiones, bool plan, bool recorrer = true) {
    EstadoInforme estado;
    Medida m;
    informe.Medicion().registrarTextos = true;
    if (informe.verDetalleCaja(entrada, estado) != ResultadoInforme::Completo) {  // warms the page cache
        std::fprintf(stderr, "El informe no se completó.\n");
        incompleto = true;
        return m;
    }
    const QStringList textos = informe.Medicion().textos;
    m.consultas = informe.Medicion().consultas;

    clsConexionBD& cn = gConexion();
    QList<double> informes, consultas, multiplos;
    for (int i = 0; i < repeticiones; ++i) {
        const double recorrido = recorrer ? medirRecorrido(cn, 1) : 0;
        QElapsedTimer t;
        t.start();
        informe.verDetalleCaja(entrada, estado);
        informes << ms(t.nsecsElapsed());
        consultas << ms(informe.Medicion().nanosegundos);
        if (recorrido > 0) multiplos << informes.last() / recorrido;
    }
    m.informeMs = mediana(informes);
    m.consultasMs = mediana(consultas);
    m.recorridos = mediana(multiplos);
    m.bytes = QFileInfo(entrada.ArchTemp).size();

    QList<double> solas;
    QList<QList<double>> porTexto(textos.size());
    for (int i = 0; i < repeticiones; ++i) {
        qint64 ns = 0;
        for (qsizetype j = 0; j < textos.size(); ++j) {
            clsRecordset rs;
            QElapsedTimer t;
            t.start();
            cn.AbrirRecordset(textos[j], rs);
            const qint64 una = t.nsecsElapsed();
            ns += una;
            porTexto[j] << ms(una);
        }
        solas << ms(ns);
    }
    m.solasMs = mediana(solas);
    if (porConsulta) {
        const double recorrido = recorrer ? medirRecorrido(cn, repeticiones) : 0;
        for (qsizetype j = 0; j < textos.size(); ++j) {
            const double t = mediana(porTexto[j]);
            std::printf("  %8.2f ms %6.2f  %s\n", t, recorrido > 0 ? t / recorrido : 0.0,
                        qPrintable(textos[j].simplified().left(110)));
        }
    }

    if (plan) {
        for (const QString& sql : textos) {
            clsRecordset rs;
            QElapsedTimer t;
            t.start();
            cn.AbrirRecordset(sql, rs);
            // The text as the engine gets it, to be tried again by hand.
            std::printf("\n%.2f ms  %s\n", ms(t.nsecsElapsed()), qPrintable(cn.AdaptarSQL(sql)));
            QSqlQuery q = ConsultaSql(cn.BaseDatos());
            if (q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + cn.AdaptarSQL(sql)))
                while (q.next()) std::printf("    %s\n", qPrintable(q.value(3).toString()));
        }
    }
    return m;
}

void imprimir(const char* titulo, const Medida& m, double recorridoMs) {
    std::printf("%s\n", titulo);
    std::printf("  consultas del informe:            %d\n", m.consultas);
    std::printf("  página:                           %lld bytes\n", static_cast<long long>(m.bytes));
    std::printf("  armado del informe:               %9.2f ms\n", m.informeMs);
    std::printf("  dentro de sus consultas:          %9.2f ms\n", m.consultasMs);
    std::printf("  mismas consultas solas:           %9.2f ms\n", m.solasMs);
    std::printf("  informe / consultas:              %9.2f\n", m.consultasMs > 0 ? m.informeMs / m.consultasMs : 0.0);
    std::printf("  informe / consultas solas:        %9.2f\n", m.solasMs > 0 ? m.informeMs / m.solasMs : 0.0);
    std::printf("  informe / recorrido del día:      %9.2f\n",
                m.recorridos > 0 ? m.recorridos : recorridoMs > 0 ? m.informeMs / recorridoMs : 0.0);
}

// Copies of the day's vouchers, ledger lines, applications and article
// lines into earlier days: a database with a history of busy days. Each
// copied day is under branches of its own (the first two characters of
// SUCURSAL and of voucher ids become the copy's code), every date moved back.
// Copies are always made from the rows of the day itself, as they were when
// the copier was prepared.
class CopiaHistoria {
public:
    bool preparar(clsConexionBD& cn) {
        conexion(cn);
        const char* tablas[] = {"MV_ASIENTOS", "MV_APLICACION", "V_MV_CPTE", "V_MV_STOCK", "V_MV_CPTEACCIONES"};
        for (const char* t : tablas) {
            Copia c{QLatin1String(t), {}, {}, {}};
            QSqlQuery info = ConsultaSql(db_);
            if (!info.exec(QStringLiteral("PRAGMA table_info(") + c.tabla + QLatin1Char(')'))) return false;
            QStringList columnas, expresiones;
            QString clave;
            while (info.next()) {
                const QString nombre = info.value(1).toString();
                const QString tipo = info.value(2).toString().toUpper();
                if (info.value(5).toInt() == 1) {
                    clave = nombre;
                    continue;
                }
                const QString n = nombre.toUpper();
                const QString col = QLatin1Char('[') + nombre + QLatin1Char(']');
                QString e = col;
                if (tipo == QLatin1String("DATETIME") || n == QLatin1String("FECHAHORA"))
                    e = QStringLiteral("COALESCE(datetime(%1, '-%DIAS% days'), %1)").arg(col);
                else if (n == QLatin1String("SUCURSAL") || n == QLatin1String("SUCURSAL_ORIGEN"))
                    e = QStringLiteral("CASE WHEN length(%1) > 2 THEN '%SUC%' || substr(%1, 3) ELSE %1 END").arg(col);
                else if ((n.startsWith(QLatin1String("IDCOMPROBANTE")) && !n.startsWith(QLatin1String("IDCOMPLEMENTO"))) ||
                         n == QLatin1String("COMPROBANTEORIGEN") || n == QLatin1String("CPTE_ORIGEN"))
                    e = QStringLiteral("CASE WHEN length(%1) > 4 THEN '%SUC%' || substr(%1, 3) ELSE %1 END").arg(col);
                columnas << col;
                expresiones << e;
            }
            QSqlQuery maximo = ConsultaSql(db_);
            if (clave.isEmpty() || !maximo.exec(QStringLiteral("SELECT max(") + clave + QStringLiteral(") FROM ") + c.tabla) ||
                !maximo.next())
                return false;
            c.columnas = columnas.join(QLatin1Char(','));
            c.plantilla = expresiones.join(QLatin1Char(','));
            c.ultimo = clave + QStringLiteral(" <= ") + QString::number(maximo.value(0).toLongLong());
            copias_ << c;
        }
        return true;
    }

    // The connection to copy on, the same database reopened.
    void conexion(clsConexionBD& cn) { db_ = cn.BaseDatos(); }

    // The days `desde`..`hasta` before the day (1 is the day before), each
    // under the next unused copy code.
    bool copiar(int desde, int hasta) {
        if (!db_.transaction()) return false;
        for (int k = desde; k <= hasta; ++k) {
            const QString sucursal = codigo(++copiados_);
            for (const Copia& c : copias_) {
                QString expresiones = c.plantilla;
                expresiones.replace(QStringLiteral("%DIAS%"), QString::number(k)).replace(QStringLiteral("%SUC%"), sucursal);
                QSqlQuery q = ConsultaSql(db_);
                if (!q.exec(QStringLiteral("INSERT INTO ") + c.tabla + QStringLiteral(" (") + c.columnas +
                            QStringLiteral(") SELECT ") + expresiones + QStringLiteral(" FROM ") + c.tabla +
                            QStringLiteral(" WHERE ") + c.ultimo)) {
                    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                    db_.rollback();
                    return false;
                }
            }
        }
        if (!db_.commit()) return false;
        ConsultaSql(db_).exec(QStringLiteral("ANALYZE"));
        return true;
    }

private:
    struct Copia {
        QString tabla, columnas, plantilla, ultimo;
    };
    // Two characters of 0-9 and A-Z: room for 1 295 copied days.
    static QString codigo(int n) {
        static const char kDigitos[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        return QString(QLatin1Char(kDigitos[(n / 36) % 36])) + QLatin1Char(kDigitos[n % 36]);
    }
    QSqlDatabase db_;
    QList<Copia> copias_;
    int copiados_ = 0;
};

// Makes the database of a day; false after saying why.
bool generarDia(const QString& ruta, const DatosDemo::Opciones& opciones) {
    QString error;
    if (!Esquema::CrearBaseDatos(ruta, false, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    clsConexionBD carga;
    if (!AbrirSqlite(carga, ruta) || !DatosDemo::Cargar(carga, opciones)) {
        std::fprintf(stderr, "No se pudo generar el día: %s\n", qPrintable(carga.UltimoError().descripcion));
        return false;
    }
    carga.Cerrar();
    return true;
}

// Opens the main connection on a day's database with a float and a count
// for the box, so the cash detail has its over/short.
bool abrirDia(const QString& ruta, const QString& caja, const QDate& fecha) {
    clsConexionBD& cn = gConexion();
    if (!AbrirSqlite(cn, ruta)) {
        std::fprintf(stderr, "%s\n", qPrintable(cn.UltimoError().descripcion));
        return false;
    }
    cn.EjecutarSQL(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, CambioInicial, "
                                  "TotalEfectivoInformado) VALUES (2, ") +
                   cn.FormatoSQL(caja) + QStringLiteral(", ") + cn.FormatoSQL(fecha) +
                   QStringLiteral(", 20000, 1500000)"));
    return true;
}

// One box's report with every display option ticked.
EntradaInforme entradaCompleta(const QString& caja, const QString& fecha) {
    EntradaInforme entrada;
    entrada.TextoFecha = fecha;
    entrada.TextoCaja = caja.trimmed() + QStringLiteral("    CAJA ") + caja.trimmed();
    entrada.FhRangoDesde = fecha;
    entrada.FhRangoHasta = fecha;
    entrada.ArchTemp = PaginaInforme::CarpetaInforme() + QStringLiteral("CRM_bench.html");
    // Every section the display options can show is written.
    for (int OpcionesInforme::*o : {&OpcionesInforme::ChkbandaHoraria, &OpcionesInforme::ChkPorRubro,
                                    &OpcionesInforme::ChkDetalleVentas, &OpcionesInforme::ChkDetalle,
                                    &OpcionesInforme::chkDetalleCobranzas, &OpcionesInforme::chkDetalleDiario,
                                    &OpcionesInforme::ChkDetalleMensual, &OpcionesInforme::chkMostrarExcluidos})
        entrada.Opciones.*o = 1;
    return entrada;
}

// One box's report on a smaller day, alone and then with `dias` days of the
// same size before it. The two databases are kept side by side, both with
// the engine's statistics, and the report runs on each in turn, so the
// machine's drift falls on both alike.
bool medirHistoria(const QTemporaryDir& carpeta, const Argumentos& a) {
    DatosDemo::Opciones opciones;
    opciones.cajas = a.historiaCajas;
    opciones.comprobantes = a.historiaComprobantes;
    opciones.transferencia = true;
    const QString rutaSola = carpeta.filePath(QStringLiteral("historia.db"));
    const QString rutaVieja = carpeta.filePath(QStringLiteral("historia_vieja.db"));
    if (!generarDia(rutaSola, opciones)) return false;
    const QString caja = DatosDemoDia::CodigoCaja(qMin(a.caja, a.historiaCajas));
    if (!abrirDia(rutaSola, caja, opciones.fecha)) return false;
    clsConexionBD& cn = gConexion();
    const EntradaInforme entrada = entradaCompleta(caja, opciones.fecha.toString(QStringLiteral("dd/MM/yyyy")));
    ProgresoInforme progreso;
    SeleccionComprobantes seleccion;
    InformeCaja informe(progreso, seleccion);

    std::printf("\nHistoria: un día de %d cajas y %lld líneas de asiento\n", a.historiaCajas,
                static_cast<long long>(contar(cn, QStringLiteral("SELECT count(*) FROM MV_ASIENTOS"))));
    ConsultaSql(cn.BaseDatos()).exec(QStringLiteral("ANALYZE"));
    const double recorrido = medirRecorrido(cn, a.repeticiones);
    std::printf("Recorrido del día: %.2f ms\n", recorrido);
    cn.Cerrar();

    // The history first lies wholly before the day's month, so the monthly
    // sections list the same days: what changes is only how old the
    // database is. Then the month's earlier days are added as well: the
    // monthly sections rightly list them, and grow with them.
    const int diasDelMes = opciones.fecha.day() - 1;
    CopiaHistoria historia;
    QElapsedTimer reloj;
    reloj.start();
    if (!QFile::copy(rutaSola, rutaVieja) || !AbrirSqlite(cn, rutaVieja) || !historia.preparar(cn) ||
        !historia.copiar(diasDelMes + 1, diasDelMes + a.dias)) {
        std::fprintf(stderr, "No se pudo copiar la historia.\n");
        return false;
    }
    std::printf("%d días anteriores al mes copiados en %.0f ms: %lld líneas de asiento en la base\n", a.dias,
                ms(reloj.nsecsElapsed()),
                static_cast<long long>(contar(cn, QStringLiteral("SELECT count(*) FROM MV_ASIENTOS"))));
    cn.Cerrar();

    QList<Medida> sinHistoria, conHistoria;
    QList<double> cocientes;
    for (int i = 0; i < a.repeticiones; ++i) {
        for (const QString& ruta : {rutaSola, rutaVieja}) {
            if (!AbrirSqlite(cn, ruta)) return false;
            (ruta == rutaSola ? sinHistoria : conHistoria) << medir(informe, entrada, 1, false, false);
            cn.Cerrar();
        }
        if (sinHistoria.last().informeMs > 0) cocientes << conHistoria.last().informeMs / sinHistoria.last().informeMs;
    }
    auto resumen = [](const QList<Medida>& v) {
        Medida m = v.value(0);
        QList<double> informes, consultas, solas;
        for (const Medida& x : v) {
            informes << x.informeMs;
            consultas << x.consultasMs;
            solas << x.solasMs;
        }
        m.informeMs = mediana(informes);
        m.consultasMs = mediana(consultas);
        m.solasMs = mediana(solas);
        return m;
    };
    const Medida sola = resumen(sinHistoria);
    imprimir(qPrintable(QStringLiteral("Informe de la caja %1, sin historia").arg(caja.trimmed())), sola, recorrido);
    imprimir(qPrintable(QStringLiteral("Informe de la caja %1, con %2 días de historia antes del mes")
                            .arg(caja.trimmed())
                            .arg(a.dias)),
             resumen(conHistoria), recorrido);
    std::printf("  con historia / sin historia:      %9.2f  (mediana de %d pares alternados)\n", mediana(cocientes),
                int(cocientes.size()));

    if (!AbrirSqlite(cn, rutaVieja)) return false;
    historia.conexion(cn);
    if (a.plan) medir(informe, entrada, 1, true, false);
    if (diasDelMes > 0) {
        if (!historia.copiar(1, diasDelMes)) {
            std::fprintf(stderr, "No se pudieron copiar los días del mes.\n");
            return false;
        }
        const Medida mes = medir(informe, entrada, a.repeticiones, false, false);
        imprimir(qPrintable(QStringLiteral("Informe de la caja %1, con además los %2 días anteriores del mes")
                                .arg(caja.trimmed())
                                .arg(diasDelMes)),
                 mes, recorrido);
        std::printf("  con el mes / sin historia:        %9.2f\n", sola.informeMs > 0 ? mes.informeMs / sola.informeMs : 0.0);
    }
    cn.Cerrar();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    if (!UsarCarpetaBench(carpeta)) return 1;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cierrecaja"));
    const Argumentos a = leerArgumentos(app.arguments());
    porConsulta = a.porConsulta;

    const QString ruta = carpeta.filePath(QStringLiteral("grande.db"));
    QElapsedTimer reloj;
    reloj.start();
    DatosDemo::Opciones opciones;
    opciones.cajas = a.cajas;
    opciones.comprobantes = a.comprobantes;
    opciones.transferencia = true;
    if (!a.base.isEmpty() && QFileInfo::exists(a.base)) {
        if (!QFile::copy(a.base, ruta)) {
            std::fprintf(stderr, "No se pudo copiar %s.\n", qPrintable(a.base));
            return 1;
        }
        // A day kept by an older build gets the schema's later steps.
        QString error;
        if (!Esquema::ActualizarBaseDatos(ruta, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    } else {
        if (!generarDia(ruta, opciones)) return 1;
        if (!a.base.isEmpty() && !QFile::copy(ruta, a.base)) {
            std::fprintf(stderr, "No se pudo guardar el día en %s.\n", qPrintable(a.base));
            return 1;
        }
    }
    const double generacion = ms(reloj.nsecsElapsed());

    EstadoEjecucion& e = Estado();
    e.gUsuario = QStringLiteral("ADMIN");
    e.gUNegocio = QStringLiteral("   1");
    e.gCantidadDecimales = QStringLiteral("2");
    const QString caja = DatosDemoDia::CodigoCaja(a.caja);
    const QString fecha = opciones.fecha.toString(QStringLiteral("dd/MM/yyyy"));
    if (!abrirDia(ruta, caja, opciones.fecha)) return 1;
    clsConexionBD& cn = gConexion();

    const qint64 comprobantes = contar(cn, QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT TC, SUCURSAL, NUMERO, "
                                                          "LETRA FROM MV_ASIENTOS)"));
    const qint64 lineas = contar(cn, QStringLiteral("SELECT count(*) FROM MV_ASIENTOS"));
    const qint64 lineasCaja = contar(cn, QStringLiteral("SELECT count(*) FROM MV_ASIENTOS WHERE IdCajas = '") + caja +
                                             QStringLiteral("'"));
    std::printf("Día de prueba: %d cajas, %lld comprobantes, %lld líneas de asiento (%lld en la caja %s), generado en "
                "%.0f ms\n\n",
                a.cajas, static_cast<long long>(comprobantes), static_cast<long long>(lineas),
                static_cast<long long>(lineasCaja), qPrintable(caja.trimmed()), generacion);

    const double recorrido = medirRecorrido(cn, a.repeticiones);
    std::printf("Recorrido del día (count y sum de MV_ASIENTOS.IMPORTE, %d repeticiones): %.2f ms\n\n", a.repeticiones,
                recorrido);

    ProgresoInforme progreso;  // no window: events have nothing to run
    SeleccionComprobantes seleccion;
    InformeCaja informe(progreso, seleccion);

    EntradaInforme entrada = entradaCompleta(caja, fecha);

    imprimir(qPrintable(QStringLiteral("Informe de la caja %1 (%2 repeticiones)").arg(caja.trimmed()).arg(a.repeticiones)),
             medir(informe, entrada, a.repeticiones, a.plan), recorrido);

    // Range mode: the hand-over's candidate list loaded by the run, and the
    // excluded-vouchers section on.
    informe.CargarSeleccion = [&seleccion](ContextoInforme& ctx, const QString& fhDesde, const QString& cajaRango) {
        seleccion.CargaComprobantesASeleccionar(
            ctx.cn, {ctx.FhRangoDesde, ctx.FhRangoHasta, fhDesde, cajaRango, ctx.TodasCajas, ctx.IncluirRendidos, {}},
            [&ctx](const QString& sql, clsRecordset& rs) { return ctx.Consultar(sql, rs); });
    };
    EntradaInforme rango = entrada;
    rango.CierreCajaRango = true;
    rango.Opciones.chkMostrarExcluidos = 1;
    std::printf("\n");
    imprimir(qPrintable(QStringLiteral("Informe de la caja %1 en modo rango, con la selección de comprobantes y los "
                                       "excluidos (%2 repeticiones)")
                            .arg(caja.trimmed())
                            .arg(a.repeticiones)),
             medir(informe, rango, a.repeticiones, a.plan), recorrido);
    std::printf("  comprobantes a seleccionar:       %lld\n", static_cast<long long>(seleccion.Candidatos.size()));
    informe.CargarSeleccion = nullptr;
    seleccion = SeleccionComprobantes{};

    if (!a.sinTodas) {
        entrada.TodasCajas = true;
        std::printf("\n");
        imprimir(qPrintable(QStringLiteral("Informe de todas las cajas (%1 repeticiones)").arg(a.repeticiones)),
                 medir(informe, entrada, a.repeticiones, a.plan), recorrido);
    }
    cn.Cerrar();
    if (!a.sinHistoria && !medirHistoria(carpeta, a)) return 1;
    return incompleto ? 1 : 0;
}
