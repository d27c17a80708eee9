#pragma once
// Shared set-up of the closing report's tests: a scratch database with the
// main connection open on it, a signed-on cashier, a scripted dialog set, a
// scratch report folder and a progress that records its steps.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "BaseTemporal.h"
#include "DatosDemo.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "InformeCaja.h"
#include "ModConfiguracion.h"
#include "PaginaInforme.h"
#include "ProgresoInforme.h"
#include "SeleccionComprobantes.h"

namespace prueba {

// Records the steps; can request a cancel while events run at a given step,
// as a click on "Cancelar proceso" would.
class ProgresoPrueba : public ProgresoInforme {
public:
    void Mostrar() override {
        visible = true;
        ++mostrado;
    }
    void Ocultar() override { visible = false; }
    void MostrarTextos(const QString& titulo, const QString& detalle) override {
        if (titulos.isEmpty() || titulos.last() != titulo) titulos << titulo;
        detalles << detalle;
    }
    void ProcesarEventos() override {
        ++eventos;
        if (cancelarEn >= 0 && eventos >= cancelarEn) Cancelar();
    }
    bool visible = false;
    int mostrado = 0;
    int eventos = 0;
    int cancelarEn = -1;  // the events call at which the user cancels
    QStringList titulos;
    QStringList detalles;
};

// Keeps TEMP pointed at a scratch folder for the test's life.
class TempPropio {
public:
    TempPropio() : m_antes(qgetenv("TEMP")), m_estaba(qEnvironmentVariableIsSet("TEMP")) {
        qputenv("TEMP", m_carpeta.path().toUtf8());
    }
    ~TempPropio() {
        if (m_estaba) qputenv("TEMP", m_antes);
        else qunsetenv("TEMP");
    }
    QString ruta(const QString& archivo) const { return m_carpeta.filePath(archivo); }
    QString carpeta() const { return m_carpeta.path(); }

private:
    QTemporaryDir m_carpeta;
    QByteArray m_antes;
    bool m_estaba;
};

class InformeBase : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
        base = std::make_unique<BaseTemporal>(false);
        Estado().gUsuario = QStringLiteral("CAJERO1");
        Estado().gUNegocio = QStringLiteral("   1");
        Estado().gCantidadDecimales = QStringLiteral("2");
        Estado().gCaja = QStringLiteral("1");
    }
    void TearDown() override {
        gConexion().Cerrar();
        ReiniciarEstado();
    }

    // Opens the main connection on the scratch database (after the rows the
    // test wrote with its own connection).
    void abrirPrincipal() {
        clsConexionBD& cn = gConexion();
        cn.ServidorConexion = QStringLiteral("SQLITE");
        cn.BaseConexion = base->ruta();
        ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false)) << cn.UltimoError().descripcion.toStdString();
    }
    bool cargarDemo(const DatosDemo::Opciones& o) { return DatosDemo::Cargar(base->cn(), o); }

    void ejecutar(const QString& sql) {
        QSqlQuery q(base->cn().BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " [" << sql.toStdString() << "]";
    }
    QVariant valor(const QString& sql) { return base->valor(sql); }

    EntradaInforme entrada(const QString& fecha, const QString& textoCaja, const QString& archivo = "CRM_1.html") {
        EntradaInforme e;
        e.TextoFecha = fecha;
        e.TextoCaja = textoCaja;
        e.FhRangoDesde = fecha;
        e.FhRangoHasta = fecha;
        e.ArchTemp = temp.ruta(archivo);
        return e;
    }

    ResultadoInforme correr(const EntradaInforme& e) { return informe.verDetalleCaja(e, estado); }

    static QString leer(const QString& ruta) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLatin1(f.readAll());
    }

    TempPropio temp;
    std::unique_ptr<BaseTemporal> base;
    GuionDialogos dialogos;
    ProgresoPrueba progreso;
    SeleccionComprobantes seleccion;
    InformeCaja informe{progreso, seleccion};
    EstadoInforme estado;
};

// ---- reading the page back ---------------------------------------------------

// The lines of the page from the one that holds `desde` to the first one
// after it that holds `hasta`.
inline QStringList tramo(const QString& pagina, const QString& desde, const QString& hasta) {
    const QStringList lineas = pagina.split(QStringLiteral("\r\n"));
    QStringList r;
    bool dentro = false;
    for (const QString& l : lineas) {
        if (!dentro && l.contains(desde)) dentro = true;
        if (dentro) {
            r << l;
            if (r.size() > 1 && l.contains(hasta)) break;
        }
    }
    return r;
}

// The texts of the cells of one line.
inline QStringList celdas(const QString& linea) {
    static const QRegularExpression re(QStringLiteral("<td[^>]*>(.*?)</td>"), QRegularExpression::CaseInsensitiveOption);
    QStringList r;
    for (auto it = re.globalMatch(linea); it.hasNext();) r << it.next().captured(1).trimmed();
    return r;
}

// An amount cell back to a number: "1.234,50" -> 1234.5, "(80,00)" -> 80.
inline double numero(QString texto) {
    texto.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('.'));
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return texto.trimmed().toDouble();
}

// The data rows of the consolidated table: the lines that carry its cells.
inline QList<QStringList> filasConsolidado(const QString& pagina) {
    QList<QStringList> r;
    for (const QString& l : tramo(pagina, QStringLiteral("SALDO CONSOLIDADO DE CAJA"), QStringLiteral("</TABLE>&nbsp")))
        if (l.startsWith(QStringLiteral("<TD CLASS=TableRow>")) || l.startsWith(QStringLiteral(" <TD CLASS=TableRowTotal>")))
            r << celdas(l);
    return r;
}

// The cash detail: label -> amount, and the over/short caption and amount.
struct DetalleEfectivo {
    QMap<QString, double> importes;
    QString diferencia;
    double importeDiferencia = 0;
    bool hayDiferencia = false;
};
inline DetalleEfectivo detalleEfectivo(const QString& pagina) {
    DetalleEfectivo d;
    const QStringList l = tramo(pagina, QStringLiteral("DETALLE EFECTIVO"), QStringLiteral(" </table>"));
    for (int i = 0; i + 1 < l.size(); ++i) {
        if (l[i].startsWith(QStringLiteral(" <td class=TableRowOtros >")))
            d.importes[celdas(l[i]).value(0)] = numero(celdas(l[i + 1]).value(0));
        if (l[i].contains(QStringLiteral("Diferencia (")) || l[i].contains(QStringLiteral("No hay diferencia"))) {
            const QStringList c = celdas(l[i]);
            d.hayDiferencia = true;
            d.diferencia = c.value(0);
            d.importeDiferencia = numero(c.value(1));
        }
    }
    return d;
}

}  // namespace prueba
