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
#include <initializer_list>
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
    // The state is fresh before a derived fixture's members are built, so a
    // member that keeps the main connection keeps the one the test uses.
    InformeBase() { ReiniciarEstado(); }
    void SetUp() override {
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
    // The demo shop's day most report tests read: three boxes and 36
    // vouchers on 12/12/2026, the same rows at every run.
    bool cargarDiaDemo() {
        DatosDemo::Opciones o;
        o.semilla = 20261213;
        o.fecha = QDate(2026, 12, 12);
        o.cajas = 3;
        o.comprobantes = 36;
        return cargarDemo(o);
    }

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

// Every section the options can show.
inline void MostrarTodasLasSecciones(EntradaInforme& e) {
    for (int OpcionesInforme::*o : {&OpcionesInforme::ChkbandaHoraria, &OpcionesInforme::ChkPorRubro,
                                    &OpcionesInforme::ChkDetalleVentas, &OpcionesInforme::ChkDetalle,
                                    &OpcionesInforme::chkDetalleCobranzas, &OpcionesInforme::chkDetalleDiario,
                                    &OpcionesInforme::ChkDetalleMensual, &OpcionesInforme::chkMostrarExcluidos})
        e.Opciones.*o = 1;
}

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

// The over/short the cash detail states, signed as the closing record keeps
// it: a surplus above 0, a shortage below.
inline double DifCajaDe(const DetalleEfectivo& d) {
    return d.diferencia.contains(QStringLiteral("SOBRANTE")) ? d.importeDiferencia : -d.importeDiferencia;
}

// Runs each statement of a fixture with `ejecutar`, in order.
inline void EjecutarTodas(const std::function<void(const QString&)>& ejecutar,
                          std::initializer_list<const char*> sentencias) {
    for (const char* s : sentencias) ejecutar(QString::fromUtf8(s));
}

// One ledger line of voucher tc 0001-numero X in currency 1 at rate 1.
inline void LineaAsiento(const std::function<void(const QString&)>& ejecutar, const char* tc, int numero,
                         int secuencia, const char* cuenta, const char* dh, double importe, const char* caja,
                         const char* fecha, const char* rendido = nullptr, const char* cheque = nullptr) {
    auto texto = [](const char* s) { return s ? QStringLiteral("'%1'").arg(QLatin1String(s)) : QStringLiteral("NULL"); };
    ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], "
                            "IMPORTE, MONEDA, COTIZACION, IdCajas, FECHA, OrdenDeCompra, NroComprobanteBancario) "
                            "VALUES ('%1', '0001', '%2', 'X', %3, '%4', '%5', %6, '   1', 1, '%7', '%8', %9, %10)")
                 .arg(QLatin1String(tc), QString::number(numero).rightJustified(8, QLatin1Char('0')))
                 .arg(secuencia)
                 .arg(QLatin1String(cuenta), QLatin1String(dh))
                 .arg(importe)
                 .arg(QLatin1String(caja), QLatin1String(fecha), texto(rendido), texto(cheque)));
}

// The small day worked out by hand in the balance tests (13/12/2026): the
// accounts, boxes 1 and 2, the cash-account setting, the ledger lines of the
// day and of the day before, and box 1's closing record 5 with its counted
// notes. `ejecutar` runs one statement on the scratch database.
inline void CargarDiaChico(const std::function<void(const QString&)>& ejecutar) {
    auto linea = [&](const char* tc, int numero, int secuencia, const char* cuenta, const char* dh, double importe,
                     const char* caja, const char* fecha, const char* rendido = nullptr, const char* cheque = nullptr) {
        LineaAsiento(ejecutar, tc, numero, secuencia, cuenta, dh, importe, caja, fecha, rendido, cheque);
    };
    for (const char* c : {"('1110101','EF','EFECTIVO','EF')", "('1110102','CC','CAJA CENTRAL',NULL)",
                          "('1110201','CH','CHEQUES EN CARTERA','CH')", "('1110301','VI','TARJETA VISA','TJ')",
                          "('1130101','CF','CONSUMIDOR FINAL',NULL)", "('1130102',NULL,'GOMEZ <JUAN>',NULL)",
                          "('4110101',NULL,'VENTAS',NULL)", "('511',NULL,'GASTOS DE CAJA',NULL)"})
        ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago) VALUES ") +
                 QLatin1String(c));
    ejecutar(QStringLiteral("INSERT INTO V_TA_CAJAS VALUES ('   1', 'CAJA UNO'), ('   2', 'CAJA DOS')"));
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MEDIODEPAGOCONTADO', 'DATOS', "
                            "'EF')"));

    const char* hoy = "2026-12-13 00:00:00";
    linea("TK  ", 1, 1, "1130101", "D", 1000, "   1", hoy);
    linea("TK  ", 1, 2, "4110101", "H", 1000, "   1", hoy);
    linea("TK  ", 1, 3, "1130101", "H", 1000, "   1", hoy);
    linea("TK  ", 1, 4, "1110101", "D", 1000, "   1", hoy);
    linea("CB  ", 1, 1, "1130102", "H", 500, "   1", hoy);
    linea("CB  ", 1, 2, "1110101", "D", 500, "   1", hoy);
    linea("CB  ", 2, 1, "1130102", "H", 300, "   1", hoy);
    linea("CB  ", 2, 2, "1110201", "D", 300, "   1", hoy, nullptr, "12345678");
    linea("CBFP", 1, 1, "1130102", "H", 200, "   1", hoy);
    linea("CBFP", 1, 2, "1110301", "D", 200, "   1", hoy);
    linea("CC  ", 1, 1, "1110101", "D", 150, "   1", hoy);
    linea("CC  ", 1, 2, "1110102", "H", 150, "   1", hoy);
    linea("CC  ", 2, 1, "1110101", "H", 80, "   1", hoy);
    linea("CC  ", 2, 2, "511", "D", 80, "   1", hoy);
    linea("NC  ", 1, 1, "1130101", "H", 50, "   1", hoy);
    linea("NC  ", 1, 2, "4110101", "D", 50, "   1", hoy);
    linea("NC  ", 1, 3, "1130101", "D", 50, "   1", hoy);
    linea("NC  ", 1, 4, "1110101", "H", 50, "   1", hoy);
    linea("FP  ", 1, 1, "1130101", "D", 70, "   1", hoy);
    linea("FP  ", 1, 2, "4110101", "H", 70, "   1", hoy);
    linea("FP  ", 1, 3, "1130101", "H", 70, "   1", hoy);
    linea("FP  ", 1, 4, "1110101", "D", 70, "   1", hoy);
    linea("CC  ", 3, 1, "1110101", "H", 100, "   1", hoy);
    linea("CC  ", 3, 2, "1110101", "D", 100, "   2", hoy);
    linea("CB  ", 3, 1, "1130102", "H", 40, "   1", hoy, "7");
    linea("CB  ", 3, 2, "1110101", "D", 40, "   1", hoy, "7");
    const char* ayer = "2026-12-12 00:00:00";
    linea("TK  ", 2, 1, "1110101", "D", 999, "   1", ayer);
    linea("CB  ", 4, 1, "1110201", "D", 30, "   1", ayer);

    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, CambioInicial, "
                            "TotalEfectivoInformado) VALUES (5, '   1', '2026-12-13 00:00:00', 1000, 2000)"));
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad) VALUES "
                            "(5, '1110201', 300, 1), (5, '1110301', 50, 3), (5, '1110101', 1000, 2)"));
}

}  // namespace prueba
