#include <gtest/gtest.h>

#include <QPageLayout>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cmath>
#include <optional>

#include "DialogosConBloqueo.h"
#include "ImportesAjenos.h"
#include "TextoPdf.h"
#include "CierreAperturaCaja.h"
#include "DatosDemoDia.h"
#include "DiaDemoPrueba.h"
#include "clsFunciones.h"
#include "ImprimeCierre.h"
#include "ModFormato.h"
#include "SalidaReporte.h"
#include "clsEstacion.h"
#include "clsReporte.h"

namespace {

namespace CAC = CierreAperturaCaja;
const QString kEfectivo = QString::fromLatin1(DatosDemoDia::Cuentas::kEfectivo);

// Stands in for the preview window and the printer: records what was sent
// and writes each document to a PDF, which is read back as text.
class SalidaTicket : public ISalidaReporte {
public:
    struct Llamada {
        QString tipo;  // "Mostrar" or "Imprimir"
        QString titulo;
        QString pdf;
    };
    QList<Llamada> llamadas;

    bool Mostrar(QTextDocument& documento, const QPageLayout& pagina, const QString& titulo, QString* error) override {
        return guardar(QStringLiteral("Mostrar"), documento, pagina, titulo, error);
    }
    bool Imprimir(QTextDocument& documento, const QPageLayout& pagina, const QString&, const QString& titulo,
                  QString* error) override {
        return guardar(QStringLiteral("Imprimir"), documento, pagina, titulo, error);
    }

    // The text of the n-th document as poppler reads it.
    QString texto(int n) const {
        // A label the narrow paper wraps reads as one line.
        return prueba::TextoPdf(llamadas.at(n).pdf).simplified();
    }

private:
    bool guardar(const QString& tipo, QTextDocument& documento, const QPageLayout& pagina, const QString& titulo,
                 QString* error) {
        const QString ruta = m_carpeta.filePath(QStringLiteral("ticket%1.pdf").arg(llamadas.size()));
        llamadas.append({tipo, titulo, ruta});
        return EscribirPdf(documento, pagina, ruta, titulo, error);
    }
    QTemporaryDir m_carpeta;
};

// One staged row: "TIPO|SECCION|COLUMNA2|...|COLUMNA7", a column never
// written shown as "~".
QString fila(const QSqlQuery& q) {
    QStringList campos;
    for (int i = 0; i < 8; ++i) campos << (q.value(i).isNull() ? QStringLiteral("~") : q.value(i).toString());
    return campos.join(QLatin1Char('|'));
}

// Reads a staged amount ("1234,5") back as a number.
double numero(const QString& regional) { return QString(regional).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); }

// The demo day, the run-time box 1, a company name, a workstation identity
// with mixed case and an apostrophe, and the server's clock fixed on the
// evening of the demo day.
class TicketCierre : public DiaDemoPrueba {
protected:
    static inline const QDateTime kAhora{QDate(2026, 12, 12), QTime(21, 30, 5)};

    void SetUp() override {
        m_usuarioAnterior = qgetenv("USER");
        qputenv("USER", "cajero Turno'1");
        DiaDemoPrueba::SetUp();
        Estado().gCaja = QStringLiteral("   1");
        Estado().gCadenaODBC = QStringLiteral("DSN=demo;UID=sa;PWD=secreto");
        ejecutar("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NOMBRE', 'DATOS', '  Almacén Don José  ')");
        EstablecerFechaServidor([] { return kAhora; });
        EstablecerSalidaReporte(&salida);
        clsReporte::EstablecerCarpetaPlantillas({});
        gReporte().setDestinoReporte(gReporte().DestinoArchivo());  // the ticket must choose its own
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        EstablecerFechaServidor(nullptr);
        DiaDemoPrueba::TearDown();
        qputenv("USER", m_usuarioAnterior);
    }

    static QString clave() { return clsEstacion::NombrePC() + QStringLiteral("|cajero Turno'1"); }

    // The rows this workstation staged, in staging order, of one kind or all.
    QStringList filas(const QString& tipo = {}) {
        QSqlQuery q(base->cn().BaseDatos());
        q.prepare(QStringLiteral("SELECT TIPO, SECCION, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, "
                                 "USUARIO, TC, IDCOMPROBANTE, IDCOMPLEMENTO FROM AUX_MV_CPTE "
                                 "WHERE USUARIO = ? COLLATE BINARY") +
                  (tipo.isEmpty() ? QString() : QStringLiteral(" AND TIPO = ?")) + QStringLiteral(" ORDER BY ID"));
        q.addBindValue(clave());
        if (!tipo.isEmpty()) q.addBindValue(tipo);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList r;
        while (q.next()) {
            EXPECT_EQ(q.value(9).toString(), QStringLiteral("CZ"));
            EXPECT_EQ(q.value(10).toString(), QStringLiteral("CZ"));
            EXPECT_EQ(q.value(11).toInt(), 0);
            r << fila(q);
        }
        return r;
    }
    // Column n (2..7) of the rows of one kind.
    QStringList columna(const QString& tipo, int n) {
        QStringList r;
        for (const QString& f : filas(tipo)) r << f.split(QLatin1Char('|')).at(n);
        return r;
    }

    // The balances of a box on the demo day straight from the ledger:
    // "description|balance|lines" per account in account order; with
    // `efectivo`, the cash account's balance is that figure (a closed record
    // states the cash its closing stored).
    QList<std::tuple<QString, double, int>> saldosDelLibro(const QString& caja, std::optional<double> efectivo = {}) {
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT c.DESCRIPCION, sum(CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE -a.IMPORTE END), count(*), "
            "a.CUENTA FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON c.CODIGO = a.CUENTA WHERE ifnull(c.MedioDePago, '') <> '' "
            "AND a.IdCajas = '%1' AND a.FECHA = '2026-12-12 00:00:00' GROUP BY a.CUENTA ORDER BY a.CUENTA")
                               .arg(caja)));
        QList<std::tuple<QString, double, int>> r;
        while (q.next())
            r.append({q.value(0).toString(),
                      efectivo && q.value(3).toString().trimmed() == kEfectivo ? *efectivo : q.value(1).toDouble(),
                      q.value(2).toInt()});
        return r;
    }

    void verificarSaldos(const QString& caja, std::optional<double> efectivo = {}) {
        const auto esperados = saldosDelLibro(caja, efectivo);
        ASSERT_FALSE(esperados.isEmpty());
        const QStringList mp = filas(QStringLiteral("MP"));
        ASSERT_EQ(mp.size(), esperados.size()) << mp.join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < mp.size(); ++i) {
            const QStringList c = mp[i].split(QLatin1Char('|'));
            EXPECT_EQ(c[1], QStringLiteral("~"));  // no section
            EXPECT_EQ(c[2], std::get<0>(esperados[i]));
            EXPECT_FALSE(c[3].contains(QLatin1Char('.'))) << c[3].toStdString();  // regional text
            EXPECT_NEAR(numero(c[3]), std::get<1>(esperados[i]), 0.005) << c[2].toStdString();
            EXPECT_EQ(c[4], QStringLiteral("~"));
            EXPECT_EQ(c[5], QString::number(std::get<2>(esperados[i])));
        }
    }

    QByteArray m_usuarioAnterior;
    SalidaTicket salida;
};

const QStringList kNombresVentas = {"01 ACUMULADO VENTAS", "02 ACUM NOTA DE CREDITO", "03 ACUM PROFORMAS",
                                    "04 ACUM NC PROFORMA"};

TEST_F(TicketCierre, TheXTicketOfTheDemoDayStagesItsFourSectionsAndPrints) {
    // A pro-forma credit note of 1500 (VAT 10) for the box; the demo day has none.
    ejecutar("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, IdCajas, "
             "FECHA, LIVA_ImpIVA, LIVA_ImpIVA2, LIVA_ImpIVA3, LIVA_ImpIVA4) VALUES ('NCFP', '0001', '00000077', 'X', 1, "
             "'1130101', 'H', 1500, '   1', '2026-12-12 00:00:00', 10, 0, 0, 0)");
    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
    ASSERT_GT(id, 0);
    // A box closed earlier: the ticket shows its record's totals.
    ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = 15000.5, CambioInicial = 2000, "
                            "TotalEfectivo = 12345.67, TotalOtrosIngresos = 0, TotalGastos = 300.25, DifCaja = -1.5, "
                            "FechaCierre = '2026-12-12 21:00:00' WHERE IdCierre = %1")
                 .arg(id));
    // Closed over every voucher, as its closing kept.
    ejecutar(QStringLiteral("INSERT INTO CIERRECAJA_ELECCION (IDCIERRE, RESTRINGE) VALUES (%1, 0)").arg(id));
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad, Valor) VALUES "
                            "(%1, 'USD  ', 100, 1, 100), (%1, '%2', 1000, 3, 3000), (%1, '%2', 500, 2, 1000), "
                            "(%1 + 1, '%2', 20000, 9, 180000)")
                 .arg(id)
                 .arg(kEfectivo));

    CAC::ImprimeCierre(false, QStringLiteral("   3"), kFecha, true);

    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join(" / ").toStdString();
    // Sections in staging order.
    QStringList tipos;
    for (const QString& f : filas()) tipos << f.section(QLatin1Char('|'), 0, 0);
    tipos.removeDuplicates();
    EXPECT_EQ(tipos, (QStringList{"MP", "XN", "XO", "VT"}));

    // The day's balances, but for the cash: one figure, the one the record
    // stored and its summary prints.
    verificarSaldos(QStringLiteral("   1"), 12345.67);
    EXPECT_EQ(filas(QStringLiteral("XN")),
              (QStringList{kEfectivo + "|1000|~|~|~|3|3000", kEfectivo + "|500|~|~|~|2|1000", "USD|100|~|~|~|1|100"})
                  .replaceInStrings(QRegularExpression("^"), QStringLiteral("XN|")));
    EXPECT_EQ(filas(QStringLiteral("XO")),
              (QStringList{"EFECTIVO INFORMADO|~|~|~|15000,5|~", "EFECTIVO INICIAL|~|~|~|2000|~",
                           "EFECTIVO COBRADO|~|~|~|12345,67|~", "OTROS INGRESOS|~|~|~|0|~", "EGRESOS|~|~|~|300,25|~",
                           "SALDO FINAL|~|~|~|-1,5|~"})
                  .replaceInStrings(QRegularExpression("^"), QStringLiteral("XO|RESUMEN FINAL|")));

    // Sales totals against the ledger.
    EXPECT_EQ(columna(QStringLiteral("VT"), 2), kNombresVentas);
    const auto suma = [&](const QString& sql) { return valor(sql).toDouble(); };
    const QString libro = QStringLiteral(" FROM MV_ASIENTOS WHERE LIVA_TIPO = 'V' AND IdCajas = '   1' AND "
                                         "FECHA = '2026-12-12 00:00:00' AND TRIM(TC) ");
    const QStringList importes = columna(QStringLiteral("VT"), 3);
    const QStringList ivas = columna(QStringLiteral("VT"), 4);
    const QStringList cantidades = columna(QStringLiteral("VT"), 5);
    EXPECT_NEAR(numero(importes[0]), suma("SELECT sum(LIVA_TOTAL)" + libro + "<> 'NC'"), 0.005);
    EXPECT_NEAR(numero(ivas[0]), suma("SELECT sum(LIVA_ImpIVA + LIVA_ImpIVA2 + LIVA_ImpIVA3 + LIVA_ImpIVA4)" + libro +
                                      "<> 'NC'"),
                0.005);
    EXPECT_EQ(cantidades[0], valor("SELECT count(*)" + libro + "<> 'NC'").toString());
    EXPECT_EQ(cantidades[0], QStringLiteral("6"));  // six fiscal sales per box on the demo day
    // A credit note takes off, as a pro-forma one does.
    EXPECT_NEAR(numero(importes[1]), -suma("SELECT sum(LIVA_TOTAL)" + libro + "= 'NC'"), 0.005);
    EXPECT_LT(numero(importes[1]), 0);
    EXPECT_EQ(cantidades[1], QStringLiteral("1"));
    EXPECT_NEAR(numero(importes[2]),
                suma("SELECT sum(IMPORTE) FROM MV_ASIENTOS WHERE TC = 'FP' AND SECUENCIA = 1 AND IdCajas = '   1' "
                     "AND FECHA = '2026-12-12 00:00:00'"),
                0.005);
    EXPECT_EQ(cantidades[2], QStringLiteral("1"));
    EXPECT_EQ(importes[3], QStringLiteral("-1500"));  // negated
    EXPECT_EQ(ivas[3], QStringLiteral("-10"));
    EXPECT_EQ(cantidades[3], QStringLiteral("1"));
    for (const QString& i : importes) EXPECT_FALSE(i.contains(QLatin1Char('.'))) << i.toStdString();

    // Printed once, on the screen destination, with the X report.
    ASSERT_EQ(salida.llamadas.size(), 1);
    EXPECT_EQ(salida.llamadas[0].tipo, QStringLiteral("Mostrar"));
    EXPECT_EQ(salida.llamadas[0].titulo, QStringLiteral("CX80MM"));
    EXPECT_EQ(gReporte().DestinoReporte(), gReporte().DestinoPantalla());
    EXPECT_FALSE(gReporte().ParametroImpresion());
    const QString texto = salida.texto(0);
    for (const QString& esperado :
         {QStringLiteral("Almacén Don José"), QStringLiteral("CIERRE X"), QStringLiteral("CIERRE NRO: %1").arg(id),
          QStringLiteral("12/12/2026"), QStringLiteral("CAJA 1"), QStringLiteral("EFECTIVO"),
          QStringLiteral("RESUMEN FINAL"), QStringLiteral("EFECTIVO INFORMADO 15.000,50"),
          QStringLiteral("EFECTIVO COBRADO 12.345,67"), QStringLiteral("SALDO FINAL -1,50"),
          QStringLiteral("01 ACUMULADO VENTAS"), QStringLiteral("04 ACUM NC PROFORMA"), QStringLiteral("-1.500,00 -10,00"),
          clsFunciones::FormatoImporte(importes[0]), QStringLiteral("1.000,00 3 3.000,00"), QStringLiteral("USD")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // Amounts as money only: the stored texts do not show.
    for (const QString& crudo : {QStringLiteral("15000,5"), QStringLiteral("-1,5 "), QStringLiteral("-1500 ")})
        EXPECT_FALSE(texto.contains(crudo)) << crudo.toStdString() << "\n" << texto.toStdString();
    EXPECT_EQ(prueba::ImportesAjenos(texto), QStringList());
    EXPECT_FALSE(texto.contains(QStringLiteral("180.000")));  // another closing's notes
    EXPECT_FALSE(texto.contains(QStringLiteral("secreto")));
}

TEST_F(TicketCierre, XAndZStageTheSameRowsAndDifferOnlyInTheReport) {
    CAC::ImprimeCierre(false, QStringLiteral("1"), kFecha, true);
    const QStringList x = filas();
    ASSERT_FALSE(x.isEmpty());
    CAC::ImprimeCierre(true, QStringLiteral("1"), kFecha, true);
    EXPECT_EQ(filas(), x);  // staged again, not added
    // The printer destination for a ticket not sent to the screen.
    CAC::ImprimeCierre(true, QStringLiteral("1"), kFecha, false);
    EXPECT_EQ(filas(), x);

    ASSERT_EQ(salida.llamadas.size(), 3);
    EXPECT_EQ(salida.llamadas[0].titulo, QStringLiteral("CX80MM"));
    EXPECT_EQ(salida.llamadas[1].titulo, QStringLiteral("CZ80MM"));
    EXPECT_EQ(salida.llamadas[1].tipo, QStringLiteral("Mostrar"));
    EXPECT_EQ(salida.llamadas[2].tipo, QStringLiteral("Imprimir"));
    const QString z = salida.texto(1);
    EXPECT_TRUE(z.contains(QStringLiteral("CIERRE Z")));
    EXPECT_FALSE(z.contains(QStringLiteral("CIERRE X")));
    EXPECT_TRUE(salida.texto(0).contains(QStringLiteral("CIERRE X")));
    // Neither ticket closes anything for a user who is not blind.
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA", "FechaCierre IS NOT NULL AND FechaOperativa = '2026-12-12 00:00:00'"), 0);
    EXPECT_EQ(base->contar("V_MV_COMANDACAB", "CERRADA = 1 AND FECHA = '2026-12-12 00:00:00'"), 0);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(TicketCierre, ABlindUserClosesTheBoxAndTheDayAndSeesNoBalances) {
    ejecutar("UPDATE TA_USUARIOS SET cierreciego = 'SI' WHERE NOMBRE = 'CAJERO1'");
    Estado().gCaja = QStringLiteral("1");  // brought to four characters by the close
    // Counted and informed before the ticket.
    qint32 contado = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, contado);
    ASSERT_EQ(contado, 1);
    ASSERT_TRUE(CAC::GrabaEfectivoInformado(QStringLiteral("1"), kFecha, 2000));
    ejecutar("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad, Valor) VALUES "
             "(1, '" + kEfectivo + "', 1000, 2, 2000)");

    CAC::ImprimeCierre(true, QStringLiteral("2"), kFecha, true);

    EXPECT_EQ(filas(QStringLiteral("MP")), QStringList{QStringLiteral("MP|~|No autorizado|0|~|0|~|~")});
    // The box was closed with its totals before staging, so the summary shows them.
    const qint32 id = CAC::ObtieneIdCierre(QStringLiteral("1"), kFecha);
    ASSERT_EQ(id, 1);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA", "IdCierre = 1 AND FechaCierre IS NOT NULL AND TotalEfectivo IS NOT NULL"), 1);
    const QStringList xo = columna(QStringLiteral("XO"), 6);
    ASSERT_EQ(xo.size(), 6);
    EXPECT_EQ(numero(xo[0]), 2000);  // the counted cash the close stored
    EXPECT_NEAR(numero(xo[2]), valor("SELECT TotalEfectivo FROM V_MV_CIERRECAJA WHERE IdCierre = 1").toDouble(), 0.005);
    EXPECT_NE(numero(xo[2]), 0);
    EXPECT_NEAR(numero(xo[5]), valor("SELECT DifCaja FROM V_MV_CIERRECAJA WHERE IdCierre = 1").toDouble(), 0.005);
    EXPECT_EQ(filas(QStringLiteral("XN")), QStringList{"XN|" + kEfectivo + "|1000|~|~|~|2|2000"});
    // The filters use the four-character code: the box's sales are there.
    EXPECT_EQ(columna(QStringLiteral("VT"), 5).first(), QStringLiteral("6"));
    // The operating date is closed for every box.
    EXPECT_EQ(valor("SELECT CERRADA || '|' || USUARIO || '|' || FECHAHORA FROM V_MV_COMANDACAB "
                    "WHERE FECHA = '2026-12-12 00:00:00'")
                  .toString(),
              QStringLiteral("1|CAJERO1|2026-12-12 21:30:05"));
    EXPECT_EQ(CAC::EstadoCaja(QStringLiteral("2"), kFecha), QLatin1String(CAC::kCerrado));
    ASSERT_EQ(salida.llamadas.size(), 1);
    const QString texto = salida.texto(0);
    EXPECT_TRUE(texto.contains(QStringLiteral("No autorizado")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CAJA 1")));
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join(" / ").toStdString();
}

// The X closes its record before its ticket: a blind user's ticket takes
// that close, named by the caller, as its own. Nothing is closed twice or
// refused, the day is still closed, and the summary is the stored record.
// Without the caller's word the record is the ticket's only when it says
// this blind user closed it: then it reprints what was stored; a record
// another user closed is refused as a second closing and nothing prints.
TEST_F(TicketCierre, ABlindUsersTicketTakesTheCallersOwnCloseAndStillClosesTheDay) {
    ejecutar("UPDATE TA_USUARIOS SET cierreciego = 'SI' WHERE NOMBRE = 'CAJERO1'");
    QString caja = QStringLiteral("1");
    qint32 id = 0;
    CAC::VerificaApertura(caja, kFecha, id);
    ASSERT_TRUE(CAC::CerrarCaja(caja, kFecha, id));
    const QString registro = QStringLiteral("SELECT FechaCierre || '|' || Usuario || '|' || TotalEfectivo || '|' || "
                                            "DifCaja FROM V_MV_CIERRECAJA WHERE IdCierre = ") +
                             QString::number(id);
    const QString cerrado = valor(registro).toString();
    // The day is closed later than the record, at the ticket.
    EstablecerFechaServidor([] { return kAhora.addSecs(60); });

    CAC::ImprimeCierre(false, QStringLiteral("1"), kFecha, true, id);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join(" / ").toStdString();
    ASSERT_EQ(salida.llamadas.size(), 1);
    EXPECT_EQ(valor(registro).toString(), cerrado);
    EXPECT_EQ(valor("SELECT CERRADA || '|' || USUARIO || '|' || FECHAHORA FROM V_MV_COMANDACAB "
                    "WHERE FECHA = '2026-12-12 00:00:00'")
                  .toString(),
              QStringLiteral("1|CAJERO1|2026-12-12 21:31:05"));
    EXPECT_EQ(filas(QStringLiteral("MP")), QStringList{QStringLiteral("MP|~|No autorizado|0|~|0|~|~")});
    const QStringList xo = columna(QStringLiteral("XO"), 6);
    ASSERT_EQ(xo.size(), 6);
    const auto columnaRegistro = [&](const char* c) {
        return valor(QStringLiteral("SELECT %1 FROM V_MV_CIERRECAJA WHERE IdCierre = %2").arg(QLatin1String(c)).arg(id))
            .toDouble();
    };
    EXPECT_NEAR(numero(xo[2]), columnaRegistro("TotalEfectivo"), 0.005);
    EXPECT_NEAR(numero(xo[5]), columnaRegistro("DifCaja"), 0.005);

    const QString dia = QStringLiteral(
        "SELECT CERRADA || '|' || USUARIO || '|' || FECHAHORA FROM V_MV_COMANDACAB WHERE FECHA = '2026-12-12 00:00:00'");
    EstablecerFechaServidor([] { return kAhora.addSecs(120); });
    CAC::ImprimeCierre(true, QStringLiteral("1"), kFecha, true);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join(" / ").toStdString();
    ASSERT_EQ(salida.llamadas.size(), 2);
    EXPECT_EQ(salida.llamadas[1].titulo, QStringLiteral("CZ80MM"));
    EXPECT_EQ(valor(registro).toString(), cerrado);
    EXPECT_EQ(valor(dia).toString(), QStringLiteral("1|CAJERO1|2026-12-12 21:31:05"));

    ejecutar("UPDATE TA_USUARIOS SET cierreciego = 'SI' WHERE NOMBRE = 'CAJERO2'");
    Estado().gUsuario = QStringLiteral("CAJERO2");
    CAC::ImprimeCierre(true, QStringLiteral("1"), kFecha, true);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.endsWith(QStringLiteral("no se puede volver a cerrar.")))
        << dialogos->mensajes[0].texto.toStdString();
    EXPECT_EQ(salida.llamadas.size(), 2);
    EXPECT_EQ(valor(registro).toString(), cerrado);
    EXPECT_EQ(valor(dia).toString(), QStringLiteral("1|CAJERO1|2026-12-12 21:31:05"));
}

TEST_F(TicketCierre, ABlindUsersDayRecordThatCannotBeClosedIsShownAndTheTicketGoesOn) {
    ejecutar("UPDATE TA_USUARIOS SET cierreciego = '1' WHERE NOMBRE = 'CAJERO1'");
    ejecutar("CREATE TRIGGER dia BEFORE UPDATE ON V_MV_COMANDACAB BEGIN SELECT RAISE(ABORT, 'dia bloqueado'); END");
    CAC::ImprimeCierre(false, QStringLiteral("1"), kFecha, true);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QLatin1String("dia bloqueado")));
    EXPECT_EQ(dialogos->mensajes[0].estilo, vb::vbOKOnly);
    EXPECT_EQ(base->contar("V_MV_COMANDACAB", "CERRADA = 1 AND FECHA = '2026-12-12 00:00:00'"), 0);
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA", "FechaCierre IS NOT NULL"), 1);  // the box itself was closed
    EXPECT_EQ(filas(QStringLiteral("MP")), QStringList{QStringLiteral("MP|~|No autorizado|0|~|0|~|~")});
    EXPECT_EQ(salida.llamadas.size(), 1);
}

// A box of its own with hand-typed ledger lines, so every staged text can be
// written down: amounts in es_AR regional text, empty sums as empty texts.
TEST_F(TicketCierre, ABoxWithoutBalanceLinesStillPrintsAndAmountsAreRegionalTexts) {
    ejecutar("INSERT INTO V_TA_CAJAS (IdCajas, Descripcion) VALUES ('   4', 'CAJA 4')");
    Estado().gCaja = QStringLiteral("   4");
    const QString columnas = QStringLiteral(
        "INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, IdCajas, FECHA, "
        "LIVA_TIPO, LIVA_ImpIVA, LIVA_ImpIVA2, LIVA_ImpIVA3, LIVA_ImpIVA4, LIVA_TOTAL) VALUES ");
    struct Caso {
        const char* nombre;
        QStringList lineas;
        QStringList mp, vt;
    };
    const Caso casos[] = {
        {"no lines",
         {},
         {},
         {"01 ACUMULADO VENTAS|||0", "02 ACUM NOTA DE CREDITO|||0", "03 ACUM PROFORMAS|||0",
          "04 ACUM NC PROFORMA|||0"}},
        {"hand-typed lines",
         {"('FC', '0004', '00000001', 'B', 1, '1130101', 'D', 1210.5, '   4', '2026-12-12 00:00:00', 'V', 200, 10.5, 0, 0, 1210.5)",
          "('FC', '0004', '00000001', 'B', 2, '" + kEfectivo + "', 'D', 1000.5, '   4', '2026-12-12 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL)",
          "('TK', '0004', '00000002', 'B', 1, '1130101', 'D', 0.1, '   4', '2026-12-12 00:00:00', 'V', 0.1, 0, 0, 0, 0.2)",
          "('NC', '0004', '00000003', 'B', 1, '1130101', 'H', 121, '   4', '2026-12-12 00:00:00', 'V', 21, 0, 0, 0, 121)",
          "('NC', '0004', '00000003', 'B', 2, '" + kEfectivo + "', 'H', 0.25, '   4', '2026-12-12 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL)",
          "('FP', '0004', '00000004', 'X', 1, '1130101', 'D', 500, '   4', '2026-12-12 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL)",
          "('NCFP', '0004', '00000005', 'X', 1, '1130101', 'H', 200, '   4', '2026-12-12 00:00:00', NULL, NULL, NULL, NULL, NULL, NULL)",
          // Another day and another box stay out.
          "('FC', '0004', '00000006', 'B', 1, '1130101', 'D', 99, '   4', '2026-12-11 00:00:00', 'V', 9, 0, 0, 0, 99)",
          "('FC', '0004', '00000007', 'B', 1, '1130101', 'D', 77, '   3', '2026-12-12 00:00:00', 'V', 7, 0, 0, 0, 77)"},
         {"MP|~|EFECTIVO|1000,25|~|2|~|~"},
         {"01 ACUMULADO VENTAS|1210,7|210,6|2", "02 ACUM NOTA DE CREDITO|-121|-21|1", "03 ACUM PROFORMAS|500||1",
          "04 ACUM NC PROFORMA|-200||1"}},
    };
    for (const Caso& c : casos) {
        for (const QString& l : c.lineas) ejecutar(columnas + l);
        salida.llamadas.clear();
        CAC::ImprimeCierre(false, QStringLiteral("1"), kFecha, true);

        EXPECT_EQ(filas(QStringLiteral("MP")), c.mp) << c.nombre;
        QStringList vt;
        for (const QString& f : filas(QStringLiteral("VT"))) vt << f.split(QLatin1Char('|')).mid(2, 4).join(QLatin1Char('|'));
        EXPECT_EQ(vt, c.vt) << c.nombre;
        EXPECT_EQ(filas(QStringLiteral("XO")).size(), 6) << c.nombre;
        ASSERT_EQ(salida.llamadas.size(), 1) << c.nombre;
        const QString texto = salida.texto(0);
        EXPECT_TRUE(texto.contains(QStringLiteral("CAJA 4"))) << c.nombre;
        EXPECT_TRUE(texto.contains(QStringLiteral("02 ACUM NOTA DE CREDITO"))) << c.nombre;
        EXPECT_EQ(texto.contains(QStringLiteral("1.000,25")), !c.mp.isEmpty()) << c.nombre;
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(TicketCierre, TheTicketIsAlwaysForTheRunTimeBox) {
    Estado().gCaja = QStringLiteral("   2");
    CAC::ImprimeCierre(false, QStringLiteral("   1"), kFecha, true);
    verificarSaldos(QStringLiteral("   2"));
    EXPECT_EQ(CAC::ObtieneIdCierre(QStringLiteral("1"), kFecha), 0);
    const qint32 id = CAC::ObtieneIdCierre(QStringLiteral("2"), kFecha);
    EXPECT_GT(id, 0);
    ASSERT_EQ(salida.llamadas.size(), 1);
    const QString texto = salida.texto(0);
    EXPECT_TRUE(texto.contains(QStringLiteral("CAJA 2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CIERRE NRO: %1").arg(id)));

    // A short code is used as it stands by the filters (which then match
    // nothing), while the closing record is found under the full code.
    Estado().gCaja = QStringLiteral("2");
    CAC::ImprimeCierre(false, QStringLiteral("   1"), kFecha, true);
    EXPECT_TRUE(filas(QStringLiteral("MP")).isEmpty());
    EXPECT_EQ(columna(QStringLiteral("VT"), 5), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(CAC::ObtieneIdCierre(QStringLiteral("2"), kFecha), id);
    ASSERT_EQ(salida.llamadas.size(), 2);
    EXPECT_TRUE(salida.texto(1).contains(QStringLiteral("CIERRE NRO: %1").arg(id)));
    EXPECT_EQ(base->contar("V_MV_CIERRECAJA"), 1);
}

TEST_F(TicketCierre, ABlankDateStagesWithTheServersDate) {
    CAC::ImprimeCierre(false, QStringLiteral("1"), QStringLiteral("   "), true);
    verificarSaldos(QStringLiteral("   1"));
    EXPECT_EQ(columna(QStringLiteral("VT"), 5).first(), QStringLiteral("6"));
    // The closing-record steps kept the blank text.
    EXPECT_EQ(CAC::ObtieneIdCierre(QStringLiteral("1"), kFecha), 0);
    ASSERT_EQ(salida.llamadas.size(), 1);
    EXPECT_TRUE(salida.texto(0).contains(QStringLiteral("Fecha: 12/12/2026")));
}

TEST_F(TicketCierre, AnApostropheInAStagedTextIsKeptIntact) {
    ejecutar("UPDATE MA_CUENTAS SET DESCRIPCION = 'CAJA D''ARTAGNAN' WHERE CODIGO = '" + kEfectivo + "'");
    ejecutar("UPDATE V_TA_CAJAS SET Descripcion = 'CAJA D''ORO' WHERE IdCajas = '   1'");
    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad, Valor) "
                            "VALUES (%1, 'D''OR', 50, 4, 200)")
                 .arg(id));

    CAC::ImprimeCierre(false, QStringLiteral("1"), kFecha, true);

    EXPECT_TRUE(columna(QStringLiteral("MP"), 2).contains(QStringLiteral("CAJA D'ARTAGNAN")));
    EXPECT_EQ(filas(QStringLiteral("XN")), QStringList{QStringLiteral("XN|D'OR|50|~|~|~|4|200")});
    EXPECT_EQ(valor("SELECT DISTINCT USUARIO FROM AUX_MV_CPTE").toString(), clave());  // case and quote kept
    ASSERT_EQ(salida.llamadas.size(), 1);
    const QString texto = salida.texto(0);
    EXPECT_TRUE(texto.contains(QStringLiteral("CAJA D'ARTAGNAN"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("D'OR")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CAJA D'ORO")));
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(TicketCierre, OnlyThisWorkstationsRowsAreReplaced) {
    const QString otras[] = {QStringLiteral("OTRA PC|cajero"), clave() + QStringLiteral("2"),
                             QStringLiteral("x") + clave()};
    for (const QString& k : otras)
        base->cn().EjecutarSQL("INSERT INTO AUX_MV_CPTE (TIPO, USUARIO, TC, IDCOMPROBANTE, COLUMNA2) VALUES ('MP', " +
                               base->cn().FormatoSQL(k) + ", 'CZ', 'CZ', 'AJENA')");
    // This workstation's earlier rows go whatever their TC.
    base->cn().EjecutarSQL("INSERT INTO AUX_MV_CPTE (TIPO, USUARIO, TC, IDCOMPROBANTE, COLUMNA2) VALUES ('IN', " +
                           base->cn().FormatoSQL(clave()) + ", 'FC  ', '000100000001B', 'VIEJA')");

    CAC::ImprimeCierre(false, QStringLiteral("1"), kFecha, true);

    EXPECT_EQ(base->contar("AUX_MV_CPTE", "COLUMNA2 = 'VIEJA'"), 0);
    EXPECT_EQ(base->contar("AUX_MV_CPTE", "COLUMNA2 = 'AJENA'"), 3);
    EXPECT_FALSE(filas().isEmpty());
    ASSERT_EQ(salida.llamadas.size(), 1);
    EXPECT_FALSE(salida.texto(0).contains(QStringLiteral("AJENA")));
}

TEST_F(TicketCierre, AFailureWhilePreparingIsReportedAndNothingIsPrinted) {
    struct Caso {
        const char* nombre;
        const char* romper;
        const char* arreglar;
    };
    const Caso casos[] = {
        {"staging write", "CREATE TRIGGER falla BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.TIPO = 'XO' BEGIN "
                          "SELECT RAISE(ABORT, 'disco lleno de prueba'); END",
         "DROP TRIGGER falla"},
        {"query", "ALTER TABLE V_MV_CIERRECAJA00 RENAME TO V_MV_CIERRECAJA00_OTRA",
         "ALTER TABLE V_MV_CIERRECAJA00_OTRA RENAME TO V_MV_CIERRECAJA00"},
        // The box's name heads the ticket: one that cannot be read is no
        // blank name.
        {"box name", "ALTER TABLE V_TA_CAJAS RENAME TO V_TA_CAJAS_OTRA", "ALTER TABLE V_TA_CAJAS_OTRA RENAME TO V_TA_CAJAS"},
        // The open box's summary is over the cash account: one that cannot
        // be read is no "no cash", which would print a cash of 0.
        {"cash account", "ALTER TABLE MA_CUENTAS RENAME COLUMN CodigoOpcional TO OpcionalOtro",
         "ALTER TABLE MA_CUENTAS RENAME COLUMN OpcionalOtro TO CodigoOpcional"},
    };
    for (const Caso& c : casos) {
        ejecutar(QString::fromLatin1(c.romper));
        dialogos->mensajes.clear();
        salida.llamadas.clear();
        const QStringList antes = filas();
        CAC::ImprimeCierre(true, QStringLiteral("1"), kFecha, true);
        ASSERT_EQ(dialogos->mensajes.size(), 1) << c.nombre;
        EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith(QLatin1String("No se pudo preparar el ticket del Cierre Z: ")))
            << dialogos->mensajes[0].texto.toStdString();
        EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbCritical);
        EXPECT_TRUE(salida.llamadas.isEmpty()) << c.nombre;
        // Nothing of the failed ticket is staged; an earlier one stays whole.
        EXPECT_EQ(filas(), antes) << c.nombre;

        // Mended, the next ticket goes through.
        ejecutar(QString::fromLatin1(c.arreglar));
        dialogos->mensajes.clear();
        CAC::ImprimeCierre(true, QStringLiteral("1"), kFecha, true);
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << c.nombre;
        EXPECT_EQ(salida.llamadas.size(), 1) << c.nombre;
        EXPECT_EQ(filas(QStringLiteral("XO")).size(), 6) << c.nombre;
    }
}

// The failure is told once the staging is undone: another desk can write
// while the message is on screen.
TEST_F(TicketCierre, AFailureIsToldOnlyOnceTheStagingIsUndone) {
    ejecutar("CREATE TRIGGER falla BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.TIPO = 'XO' BEGIN "
             "SELECT RAISE(ABORT, 'disco lleno de prueba'); END");
    prueba::DialogosConBloqueo otraCaja(base->ruta());
    EstablecerDialogos(&otraCaja);
    CAC::ImprimeCierre(true, QStringLiteral("1"), kFecha, true);
    EstablecerDialogos(&dialogos.guion);
    ASSERT_EQ(otraCaja.mensajes.size(), 1);
    EXPECT_TRUE(otraCaja.mensajes[0].texto.contains("disco lleno de prueba"));
    EXPECT_EQ(otraCaja.libre, QList<bool>{true});
    EXPECT_EQ(gConexion().NivelTransaccion(), 0);
}

// The whole ticket is staged in one transaction: an abort at its last
// sections leaves the staging table exactly as the earlier ticket left it.
TEST_F(TicketCierre, AStagingThatFailsLeavesTheEarlierTicketsRowsExactlyAsTheyWere) {
    qint32 id = 0;
    CAC::VerificaApertura(QStringLiteral("1"), kFecha, id);
    ejecutar(QStringLiteral("INSERT INTO V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda, Denominacion, Cantidad, Valor) "
                            "VALUES (%1, '%2', 1000, 3, 3000)")
                 .arg(id)
                 .arg(kEfectivo));
    CAC::ImprimeCierre(false, QStringLiteral("1"), kFecha, true);
    const QStringList antes = filas();
    ASSERT_EQ(filas(QStringLiteral("XN")).size(), 1);
    const char* tipos[] = {"MP", "XN", "XO", "VT"};
    for (const char* tipo : tipos) {
        ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON AUX_MV_CPTE WHEN NEW.TIPO = '%1' BEGIN "
                                "SELECT RAISE(ABORT, 'disco lleno de prueba'); END")
                     .arg(QLatin1String(tipo)));
        // Another count of notes, so a half-written new ticket would differ.
        ejecutar("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = 777 WHERE IdCaja = '   1'");
        dialogos->mensajes.clear();
        salida.llamadas.clear();
        CAC::ImprimeCierre(true, QStringLiteral("1"), kFecha, true);
        ejecutar("DROP TRIGGER falla");
        EXPECT_EQ(filas().join(QLatin1Char('\n')).toStdString(), antes.join(QLatin1Char('\n')).toStdString())
            << tipo;
        EXPECT_TRUE(salida.llamadas.isEmpty()) << tipo;
        ASSERT_EQ(dialogos->mensajes.size(), 1) << tipo;
        EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QLatin1String("disco lleno de prueba"))) << tipo;
        EXPECT_EQ(gConexion().NivelTransaccion(), 0) << tipo;
    }
}

}  // namespace
