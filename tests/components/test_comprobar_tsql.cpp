// The project's T-SQL check (scripts/comprobar_tsql.py) fed texts one at a
// time: what SQL Server takes is read, what it would refuse or read as
// something else is named.
#include <gtest/gtest.h>

#include "TextosSqlServer.h"

namespace {

// Each row is checked on its own. Many refused rows sit beside an accepted one that differs
// little, so a check that grew too strict or too lax fails on one of the two: "SET NOCOUNT ON" is
// read, while the same text followed by "SELECT 1" is refused.
TEST(ComprobarTsql, ReadsWhatSqlServerTakesAndNamesWhatItWouldNot) {
    // The quoting rows depend on T-SQL's own rules. In 'it''s' the doubled quote stays inside the
    // literal, so the SELECT after it is a second statement. The C++ text 'a\\' reaches the check
    // as one backslash, which does not escape the closing quote.
    struct Caso {
        const char* texto;
        const char* motivo;  // nullptr: read
    } casos[] = {
        {"SET NOCOUNT ON", nullptr},
        {"SET LOCK_TIMEOUT 30000", nullptr},
        {"SET DATEFORMAT dmy", nullptr},
        {"SET LOCK_TIMEOUT 30000 UPDATE T SET A = 1 WHERE B = 2", "SET seguido de otra sentencia"},
        {"SET NOCOUNT ON SELECT 1", "SET seguido de otra sentencia"},
        {"SELECT A + ' ' + B FROM T", nullptr},
        {"SELECT A || ' ' || B FROM T", "|| no concatena"},
        {"UPDATE T SET C = A || B WHERE ID = 1", "|| no concatena"},
        {"IF NOT EXISTS (SELECT 1 FROM T WHERE A = 'x' || 'y') INSERT INTO T (A) VALUES (1)", "|| no concatena"},
        {"SELECT TOP 100 PERCENT A.TC, dbo.VT_TA_Cpte.DESCRIPCION, SUM(A.TOTDEBE) AS TOTDEBE FROM (SELECT TC, "
         "SUM(IMPORTE) AS TOTDEBE From dbo.MV_ASIENTOS GROUP BY TC) A INNER JOIN dbo.VT_TA_Cpte ON A.TC = "
         "dbo.VT_TA_Cpte.CODIGO GROUP BY A.TC, dbo.VT_TA_Cpte.DESCRIPCION ORDER BY A.TC",
         nullptr},
        {"SELECT TOP 10 PERCENT CODIGO FROM CLIENTES", nullptr},
        {"SELECT TOP 100 PERCENT A FROM T WHERE", "SELECT TOP <n> PERCENT"},
        {"SELECT TOP 10 PERCENT WITH TIES CODIGO, SALDO FROM CLIENTES ORDER BY SALDO DESC", nullptr},
        {"SELECT TOP (5) PERCENT WITH TIES CODIGO FROM CLIENTES ORDER BY CODIGO", nullptr},
        {"SELECT TOP 3 WITH TIES CODIGO FROM CLIENTES ORDER BY CODIGO", nullptr},
        {"SELECT TOP 10 PERCENT WITH TIES CODIGO FROM CLIENTES", "WITH TIES sin ORDER BY"},
        {"PRINT 'Fin del cierre'", nullptr},
        {"PRINT N'Cajas: ' + CONVERT(varchar(10), @n)", nullptr},
        {"PRINT 'Fin' DELETE FROM AUX_MV_CPTE WHERE USUARIO = 'X'", "PRINT seguido de otra sentencia"},
        {"PRINT @n SELECT 1", "PRINT seguido de otra sentencia"},
        {"DECLARE @n int", nullptr},
        {"DECLARE @n decimal(18, 4) = 1.5, @t varchar(max) = 'a, b'", nullptr},
        {"DECLARE @c TABLE (A int, B varchar(10))", nullptr},
        {"DECLARE c CURSOR LOCAL FAST_FORWARD FOR SELECT A FROM T", nullptr},
        {"DECLARE @n int UPDATE T SET A = 1", "DECLARE seguido de otra sentencia"},
        {"DECLARE @t varchar(10) = 'it''s' SELECT 1", "DECLARE seguido de otra sentencia"},
        {"DECLARE @c TABLE (A int) INSERT INTO T VALUES (1)", "DECLARE seguido de otra sentencia"},
        {"DECLARE c CURSOR FOR SELECT A FROM T DELETE FROM T", "DECLARE ... CURSOR FOR"},
        {"SELECT CUENTA FROM MV_ASIENTOS WITH(UPDLOCK, HOLDLOCK) WHERE ID = 1", nullptr},
        {"UPDATE T SET C = (CAST('a\\' AS varchar(max)) + '\r\nb') WHERE ID = 1", nullptr},
        {"SELECT A FROM T; SELECT B FROM T", "2 sentencias"},
    };
    for (const Caso& c : casos) {
        // One text per call, so the code and the output can only be about this row.
        const prueba::LecturaTsql lectura = prueba::LeerComoTsql({QString::fromUtf8(c.texto)});
        if (!c.motivo) {
            EXPECT_EQ(lectura.codigo, 0) << c.texto << '\n' << lectura.salida.toStdString();
            continue;
        }
        // The code says only that the text was refused; the line checked below shows that it was
        // for the expected reason.
        EXPECT_EQ(lectura.codigo, 1) << c.texto << '\n' << lectura.salida.toStdString();
        // The reason on the line that names the text; a form's part says which.
        const QString linea = lectura.salida.section(QStringLiteral("NO SE LEE: "), 1).section(u'\n', 0, 0);
        // A partial match, so a row needs only the telling part of the reason, such as "2
        // sentencias".
        EXPECT_TRUE(linea.contains(QString::fromUtf8(c.motivo)))
            << c.texto << '\n' << lectura.salida.toStdString();
    }
}

}  // namespace
