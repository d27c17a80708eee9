// The editor's load with the main account's name, tax number and province on
// every line, over a generated day with voucher headers, purchases, accounts'
// extra data and provinces, and with the awkward entries a ledger can hold: a
// voucher with two entries, a line sorted before the voucher's first line, a
// first line on an account the chart lacks, a voucher type written in small
// letters with a blank. Every cell of the grid (text, colours, bold, editable)
// and the balance must stay what the load has always shown: the reference
// digests below were taken from the load that read one statement per voucher
// and kept every value as text.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include "BaseTemporal.h"
#include "DatosDemo.h"
#include "DatosDemoDia.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FiltroAsientos.h"
#include "ModConfiguracion.h"
#include "ModificaAsientos.h"

namespace {

using M = ModificaAsientos;

class CargaCuentaPrincipal : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        gCacheCfgCargada() = false;
        DatosDemo::Opciones o;
        o.semilla = 11;
        o.cajas = 3;
        o.comprobantes = 240;
        ASSERT_TRUE(DatosDemo::Cargar(base.cn(), o)) << base.cn().UltimoError().descripcion.toStdString();
        prepararDatosPrincipales();
        gConexion().ServidorConexion = QStringLiteral("SQLITE");
        gConexion().BaseConexion = base.ruta();
        ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
        Estado().gCantidadDecimales = QStringLiteral("2");
    }
    void TearDown() override {
        gConexion().Cerrar();
        ReiniciarEstado();
    }

    void ejecutar(const QString& sql) {
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
    }

    void prepararDatosPrincipales() {
        // Provinces, one code with a trailing blank as stored.
        ejecutar("INSERT INTO TA_ESTADOS (CODIGO, DESCRIPCION) VALUES ('1', 'BUENOS AIRES'), ('2', 'CORDOBA'), "
                 "('3 ', 'SANTA FE')");
        // Sales headers: most with province and tax number, some without a
        // province, some with an unknown one, some gone.
        ejecutar("UPDATE V_MV_CPTE SET IDprovincia = CASE ID % 5 WHEN 0 THEN '1' WHEN 1 THEN 'b' WHEN 2 THEN NULL "
                 "WHEN 3 THEN '3' ELSE '9' END, DOCUMENTONUMERO = CASE WHEN ID % 6 = 0 THEN NULL ELSE "
                 "'20' || printf('%09d', ID) END");
        ejecutar("UPDATE TA_ESTADOS SET CODIGO = 'B' WHERE CODIGO = '2'");
        ejecutar("DELETE FROM V_MV_CPTE WHERE ID % 7 = 3");
        // Extra data of every main account, one of them without a province.
        ejecutar("INSERT INTO MA_CUENTASADIC (CODIGO) SELECT DISTINCT CUENTA FROM MV_ASIENTOS WHERE SECUENCIA = 1 "
                 "AND CUENTA NOT IN (SELECT CODIGO FROM MA_CUENTASADIC)");
        ejecutar("UPDATE MA_CUENTASADIC SET PROVINCIA = CASE WHEN length(CODIGO) % 2 = 0 THEN '1' ELSE '3' END, "
                 "NUMERO_DOCUMENTO = '30' || CODIGO");
        ejecutar("UPDATE MA_CUENTASADIC SET PROVINCIA = NULL WHERE CODIGO = (SELECT min(CODIGO) FROM MA_CUENTASADIC)");
        // Purchases: some sales become purchase vouchers (one type written
        // with a trailing blank), with a purchase header on their main account
        // or on another one.
        ejecutar("UPDATE MV_ASIENTOS SET TC = CASE WHEN NUMERO % 2 = 0 THEN 'FCC' ELSE 'NCC ' END "
                 "WHERE TC = 'FC' AND NUMERO % 3 = 0");
        ejecutar("INSERT OR IGNORE INTO C_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, CUENTA, "
                 "IDprovincia, DOCUMENTONUMERO) SELECT A.TC, A.SUCURSAL, A.NUMERO, A.LETRA, "
                 "A.SUCURSAL || A.NUMERO || A.LETRA, 0, CASE WHEN A.NUMERO % 4 = 0 THEN '1130101' ELSE A.CUENTA END, "
                 "CASE WHEN A.NUMERO % 5 = 0 THEN NULL ELSE '1' END, '27' || A.NUMERO FROM MV_ASIENTOS A "
                 "WHERE A.TC IN ('FCC', 'NCC') AND A.SECUENCIA = 1 AND A.NUMERO % 7 <> 0");
        // A voucher with a second entry (another month) for its later lines.
        ejecutar("UPDATE MV_ASIENTOS SET MES_OPERATIVO = MES_OPERATIVO + 1 WHERE SECUENCIA >= 3 AND "
                 "(TC, SUCURSAL, NUMERO, LETRA) IN (SELECT TC, SUCURSAL, NUMERO, LETRA FROM MV_ASIENTOS "
                 "WHERE SECUENCIA = 3 AND ID % 4 = 0)");
        // A line sorted before the voucher's first line.
        ejecutar("UPDATE MV_ASIENTOS SET SECUENCIA = 0 WHERE SECUENCIA = 2 AND ID % 9 = 0");
        // First lines on an account the chart lacks: the voucher's other
        // lines still name it.
        ejecutar("UPDATE MV_ASIENTOS SET CUENTA = '9999999' WHERE SECUENCIA = 1 AND ID % 13 = 0");
        // A voucher type in small letters with a trailing blank on later lines.
        ejecutar("UPDATE MV_ASIENTOS SET TC = lower(TC) || ' ' WHERE SECUENCIA = 2 AND ID % 17 = 0");
    }

    // Every cell of the grid as one text per row: kind, then per column its
    // text, back and fore colour, bold and editable.
    static QStringList filas(const ModeloAsientos& m) {
        QStringList r;
        for (int f = 1; f < m.Filas(); ++f) {
            QString t = QString::number(int(m.Fila(f).tipo));
            for (int c = 0; c < m.Columnas(); ++c) {
                const CeldaAsiento& x = m.Fila(f).celdas.at(c);
                t += QStringLiteral("|%1:%2:%3:%4:%5")
                         .arg(m.Texto(f, c))
                         .arg(x.fondo)
                         .arg(x.letra)
                         .arg(x.negrita)
                         .arg(x.editable);
            }
            r << t;
        }
        return r;
    }
    static QString huella(const QStringList& filas, const QString& suma) {
        return QString::fromLatin1(
            QCryptographicHash::hash((filas.join('\n') + '\n' + suma).toUtf8(), QCryptographicHash::Sha256).toHex().left(20));
    }

    struct Caso {
        const char* nombre;
        QString cuentaDesde, cuentaHasta, tc, contiene;
        int filas;
        const char* huella;
        int consultas;
    };

    BaseTemporal base{false};
    GuionDialogos dialogos;
};

TEST_F(CargaCuentaPrincipal, EveryCellIsWhatTheLoadHasAlwaysShown) {
    const QString fecha = QStringLiteral("12/12/2026");
    // Statements: the lines, the totals (both sides in one read), the voucher headers (sales and
    // purchases in one read), the accounts' extra data, the provinces, and the main
    // accounts of the vouchers whose first line is not loaded (here there are
    // some in every case); "contains" adds its check.
    // The amount cells are the money formatter's texts ("34.423,26", "0,00").
    const Caso casos[] = {
        // The whole day: most vouchers' first lines are loaded with them.
        {"day", {}, {}, {}, {}, 1459, "98a7dce8aa81e4088a35", 6},
        // Accounts from 2 on: the customers' first lines are left out.
        {"accounts", "2", "5", {}, {}, 623, "1a1ade108bedea231052", 6},
        // One purchase type.
        {"purchases", {}, {}, "NCC", {}, 41, "e231dd42c9ee56db3f6c", 6},
        // Vouchers with a card line.
        {"contains", {}, {}, {}, DatosDemoDia::Cuentas::kVisa, 88, "1852f910d26b897aa5e3", 7},
    };
    for (const Caso& c : casos) {
        M e;
        e.gLlamadoInterno = true;
        e.DatosCabecera = true;
        e.Cargar();
        e.setTexto(M::FechaDesde, fecha);
        e.setTexto(M::FechaHasta, fecha);
        e.setTexto(M::CuentaDesde, c.cuentaDesde);
        e.setTexto(M::CuentaHasta, c.cuentaHasta);
        e.setTexto(M::Tc, c.tc);
        e.setTexto(M::ContieneCuenta, c.contiene);
        e.CmdEjecutar();
        const QStringList r = filas(e.Modelo());
        EXPECT_EQ(r.size(), c.filas) << c.nombre;
        EXPECT_EQ(huella(r, e.TextoSuma()), QString::fromLatin1(c.huella)) << c.nombre;
        EXPECT_EQ(e.ConsultasUltimaCarga(), c.consultas) << c.nombre;
    }
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// The voucher headers' former texts, one read per table over the selection's
// vouchers, and the one read that took their place give the same rows, in the
// same order, on the generated day and on the program's demo database.
// Every row as its values joined, leaving out the column `sinColumna`.
QStringList filasDe(clsConexionBD& cn, const QString& sql, int sinColumna = -1) {
    QSqlQuery q(cn.BaseDatos());
    EXPECT_TRUE(q.exec(cn.AdaptarSQL(sql))) << sql.toStdString() << " " << q.lastError().text().toStdString();
    QStringList r;
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < q.record().count(); ++i)
            if (i != sinColumna) c << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        r << c.join('|');
    }
    return r;
}

QString cabecerasAntes(const QString& tabla, const QString& filtro) {
    return QStringLiteral("SELECT X.TC, X.IDCOMPROBANTE, X.CUENTA, X.IDprovincia, X.DOCUMENTONUMERO FROM ") + tabla +
           QStringLiteral(" X INNER JOIN (SELECT DISTINCT MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, MV_ASIENTOS.NUMERO, "
                          "MV_ASIENTOS.LETRA ") +
           DesdeAsientosFiltrados(filtro) +
           QStringLiteral(") F ON X.TC = F.TC AND X.SUCURSAL = F.SUCURSAL AND X.NUMERO = F.NUMERO AND X.LETRA = F.LETRA "
                          "ORDER BY X.ID");
}

// A filter of the editor's boxes, as the comparisons below list them.
struct FiltroPrueba {
    QString desde, hasta, cuentaDesde, cuentaHasta, tc, usuario;
    FiltrosAsientos filtros() const {
        FiltrosAsientos x;
        x.fechaDesde = desde;
        x.fechaHasta = hasta;
        x.cuentaDesde = cuentaDesde;
        x.cuentaHasta = cuentaHasta;
        x.tc = tc;
        x.usuario = usuario;
        return x;
    }
};

int compararCabeceras(clsConexionBD& cn) {
    const FiltroPrueba filtros[] = {
        {"12/12/2026", "12/12/2026", {}, {}, {}, {}},
        {"11/12/2026", "11/12/2026", {}, {}, {}, {}},
        {"01/12/2026", "31/12/2026", {}, {}, {}, {}},
        {{}, {}, {}, {}, {}, {}},
        {"12/12/2026", "12/12/2026", "2", "5", {}, {}},
        {"01/12/2026", "31/12/2026", {}, {}, "NCC", {}},
    };
    int total = 0;
    for (const FiltroPrueba& f : filtros) {
        const QString filtro = ArmarFiltroAsientos(cn, f.filtros());
        QStringList antes;
        // Purchases first: the read is ordered by origin, then ID.
        for (const char* origen : {"C", "V"}) {
            const QString tabla = QLatin1String(origen) + QStringLiteral("_MV_CPTE");
            for (const QString& fila : filasDe(cn, cabecerasAntes(tabla, filtro)))
                antes << QLatin1String(origen) + QLatin1Char('|') + fila;
        }
        // The one read also gives the ID it is ordered by (column 1).
        EXPECT_EQ(filasDe(cn, CabecerasAsientos(filtro), 1).join('\n').toStdString(), antes.join('\n').toStdString())
            << filtro.toStdString();
        total += antes.size();
    }
    return total;
}

TEST_F(CargaCuentaPrincipal, VoucherHeadersInOneReadGiveTheRowsOfTheTwoReads) {
    // Purchases on both days.
    ejecutar("UPDATE C_MV_CPTE SET CUENTA = '1130102' WHERE ID % 3 = 0");
    EXPECT_GT(compararCabeceras(base.cn()), 500);
}

TEST(CabecerasAsientos, TheDemoDatabaseGivesTheRowsOfTheTwoReads) {
    BaseTemporal demo{true};
    EXPECT_GT(compararCabeceras(demo.cn()), 10);
}

// The totals' former statements, one per side, and the one read that took
// their place give the same sums, to the last bit, over the same filters.
QString sumaAntes(const char* lado, const char* alias, const QString& where) {
    return QStringLiteral("SELECT SUM(IMPORTE) AS ") + QLatin1String(alias) +
           QStringLiteral("  FROM MV_ASIENTOS WHERE [DEBE-HABER]='") + QLatin1String(lado) + QStringLiteral("' ") + where;
}

int compararSumas(clsConexionBD& cn) {
    const FiltroPrueba filtros[] = {
        {"12/12/2026", "12/12/2026", {}, {}, {}, {}},
        {"11/12/2026", "11/12/2026", {}, {}, {}, {}},
        {"01/12/2026", "31/12/2026", {}, {}, {}, {}},
        {{}, {}, {}, {}, {}, {}},
        {"12/12/2026", "12/12/2026", "2", "5", {}, {}},
        {"01/12/2026", "31/12/2026", {}, {}, "NCC", {}},
        {{}, "31/12/2026", {}, {}, {}, "a"},
        {"12/12/2026", "12/12/2026", {}, {}, "ZZ", {}},
    };
    int conImporte = 0;
    for (const FiltroPrueba& f : filtros) {
        const QString where = ArmarFiltroAsientos(cn, f.filtros());
        const QStringList antes = {filasDe(cn, sumaAntes("D", "DEBE", where)).value(0) + QLatin1Char('|') +
                                   filasDe(cn, sumaAntes("H", "HABER", where)).value(0)};
        const QStringList despues = filasDe(cn, SumasDebeHaber(where));
        EXPECT_EQ(despues.join('\n').toStdString(), antes.join('\n').toStdString()) << where.toStdString();
        if (antes[0] != QLatin1String("<null>|<null>")) ++conImporte;
    }
    return conImporte;
}

TEST_F(CargaCuentaPrincipal, BothTotalsInOneReadGiveTheSumsOfTheTwoReads) {
    // Lines on odd sides and in small letters count where the database's
    // comparison counts them.
    ejecutar("UPDATE MV_ASIENTOS SET [DEBE-HABER] = 'd' WHERE ID % 11 = 0");
    ejecutar("UPDATE MV_ASIENTOS SET [DEBE-HABER] = 'X' WHERE ID % 13 = 0");
    ejecutar("UPDATE MV_ASIENTOS SET [DEBE-HABER] = NULL WHERE ID % 17 = 0");
    EXPECT_GE(compararSumas(base.cn()), 6);
    // The day's totals read their side's index, as the two reads did.
    FiltrosAsientos x;
    x.fechaDesde = x.fechaHasta = QStringLiteral("12/12/2026");
    QSqlQuery q(base.cn().BaseDatos());
    ASSERT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") +
                       base.cn().AdaptarSQL(SumasDebeHaber(ArmarFiltroAsientos(base.cn(), x)))));
    QStringList plan;
    while (q.next()) plan << q.value(3).toString();
    EXPECT_TRUE(plan.join(' ').contains("IX_MV_ASIENTOS_LADO")) << plan.join('\n').toStdString();
    EXPECT_FALSE(plan.join(' ').contains("AUTOMATIC")) << plan.join('\n').toStdString();
}

// A day's voucher headers are found from indexes alone: the day's lines give
// their vouchers from the date's index, and each voucher's header its document
// data from the key's, with no table row read per line or per voucher.
TEST_F(CargaCuentaPrincipal, TheDayHeadersAreReadFromIndexesAlone) {
    for (const char* desde : {"12/12/2026", "01/12/2026"}) {
        FiltrosAsientos x;
        x.fechaDesde = QString::fromLatin1(desde);
        x.fechaHasta = QStringLiteral("12/12/2026");
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") +
                           base.cn().AdaptarSQL(CabecerasAsientos(ArmarFiltroAsientos(base.cn(), x)))));
        QStringList plan;
        while (q.next()) plan << q.value(3).toString();
        const QString todo = plan.join(' ');
        for (const char* indice : {"COVERING INDEX IX_MV_ASIENTOS_FECHA_CPTE", "COVERING INDEX IX_V_MV_CPTE_CLAVE_DOCUMENTO",
                                   "COVERING INDEX IX_C_MV_CPTE_NUMERO_DOCUMENTO"})
            EXPECT_TRUE(todo.contains(QLatin1String(indice))) << indice << "\n" << plan.join('\n').toStdString();
        EXPECT_FALSE(todo.contains("AUTOMATIC")) << plan.join('\n').toStdString();
    }
}

TEST(SumasDebeHaber, TheDemoDatabaseGivesTheSumsOfTheTwoReads) {
    BaseTemporal demo{true};
    EXPECT_GT(compararSumas(demo.cn()), 0);
}

// When every shown voucher's first line is among the loaded ones, the main
// account costs three reads, however many vouchers and entries are shown.
TEST_F(CargaCuentaPrincipal, TheFirstLinesLoadedNeedNoReadOfTheirOwn) {
    ejecutar("UPDATE MV_ASIENTOS SET CUENTA = '1130101' WHERE CUENTA = '9999999'");
    int consultas[2] = {0, 0};
    for (bool cabecera : {false, true}) {
        M e;
        e.gLlamadoInterno = true;
        e.DatosCabecera = cabecera;
        e.Cargar();
        e.setTexto(M::FechaDesde, QStringLiteral("12/12/2026"));
        e.setTexto(M::FechaHasta, QStringLiteral("12/12/2026"));
        e.CmdEjecutar();
        EXPECT_GT(e.Modelo().Filas(), 1000);
        consultas[cabecera] = e.ConsultasUltimaCarga();
        if (!cabecera) continue;
        // The voucher with a second entry: no main account on its lines.
        bool otraEntrada = false;
        for (int f = 1; f < e.Modelo().Filas(); ++f)
            otraEntrada = otraEntrada || (e.Modelo().Fila(f).tipo == FilaAsiento::Tipo::Linea &&
                                          e.Modelo().Texto(f, ModeloAsientos::cPrincipal).startsWith("() Cuit:"));
        EXPECT_TRUE(otraEntrada);
    }
    EXPECT_EQ(consultas[0], 2);
    EXPECT_EQ(consultas[1], consultas[0] + 3);
}

}  // namespace

namespace {

// A voucher's header is found by its type and id whatever the case and the
// blanks around the id as written, the first of two alike counts, and a
// header under another id leaves the main account's own data.
TEST_F(CargaCuentaPrincipal, AHeaderIsFoundByItsIdAsWrittenAndTheFirstOfTwoCounts) {
    QSqlQuery q(base.cn().BaseDatos());
    ASSERT_TRUE(q.exec("SELECT A.SUCURSAL, A.NUMERO, A.LETRA, A.CUENTA FROM MV_ASIENTOS A "
                       "INNER JOIN MA_CUENTASADIC D ON D.CODIGO = A.CUENTA WHERE A.TC = 'FC' AND A.SECUENCIA = 1 "
                       "AND NOT EXISTS (SELECT 1 FROM MV_ASIENTOS B WHERE B.TC = A.TC AND B.SUCURSAL = A.SUCURSAL "
                       "AND B.NUMERO = A.NUMERO AND B.LETRA = A.LETRA AND B.MES_OPERATIVO <> A.MES_OPERATIVO) "
                       "ORDER BY A.NUMERO LIMIT 5"));
    struct Voucher {
        QString sucursal, numero, letra, cuenta;
    };
    QList<Voucher> vouchers;
    while (q.next()) vouchers.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                         q.value(3).toString()});
    ASSERT_EQ(vouchers.size(), 5);
    struct Cabecera {
        const char* id;  // %1 the voucher's id, %2 the same in small letters
        int complemento;
        const char* documento;
        const char* provincia;
    };
    struct Caso {
        const char* nombre;
        QList<Cabecera> cabeceras;
        const char* documento;  // nullptr: the account's own
        const char* provincia;
    };
    const Caso casos[] = {
        {"as stored", {{"%1", 0, "A1", "1"}}, "A1", "BUENOS AIRES"},
        {"small letters, blanks around", {{"  %2 ", 0, "A2", "b "}}, "A2", "CORDOBA"},
        {"no-break space before", {{"\u00a0%1", 0, "A3", "3"}}, "A3", "SANTA FE"},
        {"first of two alike", {{" %2", 0, "A4", "1"}, {"%1", 1, "A5", "3"}}, "A4", "BUENOS AIRES"},
        {"another id", {{"X%1", 0, "A6", "1"}}, nullptr, nullptr},
    };
    for (int i = 0; i < 5; ++i) {
        const Caso& c = casos[i];
        const Voucher& v = vouchers[i];
        const QString clave = QStringLiteral("TC = 'FC' AND SUCURSAL = '%1' AND NUMERO = '%2' AND LETRA = '%3'")
                                  .arg(v.sucursal, v.numero, v.letra);
        ejecutar(QStringLiteral("DELETE FROM V_MV_CPTE WHERE ") + clave);
        for (const Cabecera& h : c.cabeceras) {
            const QString id = QString::fromUtf8(h.id)
                                   .replace("%1", v.sucursal + v.numero + v.letra)
                                   .replace("%2", (v.sucursal + v.numero + v.letra).toLower());
            ejecutar(QStringLiteral("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, "
                                    "IDprovincia, DOCUMENTONUMERO) VALUES ('FC', '%1', '%2', '%3', '%4', %5, '%6', '%7')")
                         .arg(v.sucursal, v.numero, v.letra, id, QString::number(h.complemento),
                              QString::fromLatin1(h.provincia), QString::fromLatin1(h.documento)));
        }
    }
    for (int i = 0; i < 5; ++i) {
        const Caso& c = casos[i];
        const Voucher& v = vouchers[i];
        M e;
        e.gLlamadoInterno = true;
        e.DatosCabecera = true;
        e.Cargar();
        e.setTexto(M::Tc, QStringLiteral("FC"));
        e.setTexto(M::Sucursal, v.sucursal);
        e.setTexto(M::Numero, v.numero);
        e.setTexto(M::Letra, v.letra);
        e.CmdEjecutar();
        ASSERT_GT(e.Modelo().Filas(), 2) << c.nombre << " " << (v.sucursal + "/" + v.numero + "/" + v.letra).toStdString();
        QSqlQuery a(base.cn().BaseDatos());
        ASSERT_TRUE(a.exec(QStringLiteral("SELECT NUMERO_DOCUMENTO FROM MA_CUENTASADIC WHERE CODIGO = '%1'").arg(v.cuenta)));
        ASSERT_TRUE(a.next());
        const QString documento = c.documento ? QString::fromLatin1(c.documento) : a.value(0).toString();
        for (int f = 1; f < e.Modelo().Filas(); ++f) {
            if (e.Modelo().Fila(f).tipo != FilaAsiento::Tipo::Linea) continue;
            EXPECT_TRUE(e.Modelo().Texto(f, ModeloAsientos::cPrincipal).endsWith("(" + v.cuenta + ") Cuit:" + documento))
                << c.nombre << " " << e.Modelo().Texto(f, ModeloAsientos::cPrincipal).toStdString();
            if (c.provincia)
                EXPECT_EQ(e.Modelo().Texto(f, ModeloAsientos::cProvincia), QString::fromLatin1(c.provincia)) << c.nombre;
        }
    }
}

}  // namespace
