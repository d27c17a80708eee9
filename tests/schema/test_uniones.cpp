// Joins on codes stored padded on one side only ('K1  ' against 'K1'), over
// enough rows that SQLite 3.40's automatic indexes on a non-binary collation
// silently dropped most of the matches.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "BaseTemporal.h"

namespace {

constexpr int kFilas = 2000;

class UnionesRellenas : public ::testing::Test {
protected:
    BaseTemporal base{false};

    void ejecutar(const QString& sql) {
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " [" << sql.toStdString() << "]";
    }

    // Rows 'K1'..'K2000', padded to 8 characters when asked.
    void llenar(const QString& tabla, const QString& columnas, const QString& valores, bool relleno) {
        ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                "INSERT INTO %2 (%3) SELECT %4 FROM n")
                     .arg(kFilas)
                     .arg(tabla, columnas,
                          QString(valores).replace(QStringLiteral("$codigo"),
                                                   relleno ? QStringLiteral("substr('K' || i || '        ', 1, 8)")
                                                           : QStringLiteral("'K' || i"))));
    }
};

TEST_F(UnionesRellenas, EveryConnectionLeavesAutomaticIndexesOff) {
    EXPECT_EQ(base.valor(QStringLiteral("PRAGMA automatic_index")).toInt(), 0);
}

// Two tables without an index on the joined code: the join SQLite would
// otherwise serve with an automatic index.
TEST_F(UnionesRellenas, AJoinWithoutDeclaredIndexesMatchesEveryPaddedCode) {
    ejecutar(QStringLiteral("CREATE TABLE uno (codigo TEXT COLLATE VXCI, importe REAL)"));
    ejecutar(QStringLiteral("CREATE TABLE dos (codigo TEXT COLLATE VXCI, nombre TEXT COLLATE VXCI)"));
    llenar(QStringLiteral("uno"), QStringLiteral("codigo, importe"), QStringLiteral("$codigo, i"), true);
    llenar(QStringLiteral("dos"), QStringLiteral("codigo, nombre"), QStringLiteral("$codigo, 'N' || i"), false);
    for (const char* sql : {"SELECT count(*) FROM uno u JOIN dos d ON u.codigo = d.codigo",
                            "SELECT count(*) FROM dos d JOIN uno u ON d.codigo = u.codigo",
                            "SELECT count(*) FROM uno u WHERE EXISTS (SELECT 1 FROM dos d WHERE d.codigo = u.codigo)"})
        EXPECT_EQ(base.valor(QString::fromLatin1(sql)).toInt(), kFilas) << sql;
}

// The views the closing reads join ledger lines to the chart of accounts:
// padded account codes on either side still find their account.
TEST_F(UnionesRellenas, TheClosingViewsFindEveryAccountWhicheverSideIsPadded) {
    for (const bool cuentasRellenas : {false, true}) {
        SCOPED_TRACE(cuentasRellenas ? "accounts padded" : "ledger padded");
        ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        ejecutar(QStringLiteral("DELETE FROM MA_CUENTAS"));
        llenar(QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO, DESCRIPCION, MedioDePago"),
               QStringLiteral("$codigo, 'CUENTA ' || i, 'EF'"), cuentasRellenas);
        llenar(QStringLiteral("MV_ASIENTOS"),
               QStringLiteral("TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, IdCajas, FECHA"),
               QStringLiteral("'CB  ', '0001', printf('%08d', i), 'X', 1, $codigo, 'D', 1, '   1', "
                              "'2026-12-12 00:00:00'"),
               !cuentasRellenas);
        for (const char* vista : {"VT_CONSOLIDADO_CAJA", "V_COBRANZASPORUSUARIO"})
            EXPECT_EQ(base.contar(QString::fromLatin1(vista)), kFilas) << vista;
        EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM MV_ASIENTOS a JOIN MA_CUENTAS c ON a.CUENTA = c.CODIGO "
                                            "WHERE c.DESCRIPCION = 'CUENTA ' || CAST(substr(trim(a.CUENTA), 2) AS INTEGER)"))
                      .toInt(),
                  kFilas);
    }
}

// A transfer between boxes pairs a voucher's credit line with its debit line
// in another box on the same account, however each side stores the code.
TEST_F(UnionesRellenas, TransfersPairTheirLinesWhicheverSideIsPadded) {
    ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago) VALUES ('K1', 'EFECTIVO', 'EF')"));
    for (const bool salidaRellena : {false, true}) {
        SCOPED_TRACE(salidaRellena ? "credit padded" : "debit padded");
        ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOS"));
        const QString columnas =
            QStringLiteral("TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, IdCajas, FECHA");
        for (const bool salida : {true, false})
            llenar(QStringLiteral("MV_ASIENTOS"), columnas,
                   QStringLiteral("'CC  ', '0001', substr('0000000' || i, -8), 'X', %1, substr('K1' || '      ', 1, %2), '%3', 1, "
                                  "'%4', '2026-12-12 00:00:00'")
                       .arg(salida ? 1 : 2)
                       .arg(salida == salidaRellena ? 8 : 2)
                       .arg(salida ? QStringLiteral("H") : QStringLiteral("D"),
                            salida ? QStringLiteral("   1") : QStringLiteral("   2")),
                   false);
        EXPECT_EQ(base.contar(QStringLiteral("VT_TRANSFERENCIASCAJA"), QStringLiteral("origen = '   1' AND destino = '   2'")),
                  kFilas);
    }
}

}  // namespace
