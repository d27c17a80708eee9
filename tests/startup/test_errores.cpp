/*
 * Checks how ManejaError reports an error: the box it shows, the answer it returns and the line it
 * appends to CVERR.LOG. Each test first clears the temp variables through Entorno, then sets the
 * ones it needs. Where a box is expected, the answers are queued in a GuionDialogos before the
 * call, and the recorded messages and the log are read back afterwards.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ArchivoPrueba.h"
#include "Dialogos.h"
#include "ModErrores.h"
#include "Reloj.h"

namespace {

// Points "temp"/"tmp" at test folders and puts them back afterwards.
class Entorno {
public:
    // All four values are saved before any is cleared: where variable names ignore case, as on
    // Windows, clearing "temp" first would lose "TEMP" too.
    Entorno() {
        for (const char* n : {"temp", "TEMP", "tmp", "TMP"}) m_antes.append({n, qgetenv(n), qEnvironmentVariableIsSet(n)});
        for (const char* n : {"temp", "TEMP", "tmp", "TMP"}) qunsetenv(n);
    }
    ~Entorno() {
        for (const auto& v : m_antes) {
            // A variable that was set but empty comes back empty, not unset.
            if (v.estaba) qputenv(v.nombre, v.valor);
            else qunsetenv(v.nombre);
        }
    }

private:
    struct Var {
        const char* nombre;
        QByteArray valor;
        bool estaba;
    };
    QList<Var> m_antes;
};

using prueba::LeerArchivo;

TEST(ManejaError, ShowsTheBoxAndAppendsTheLine) {
    Entorno entorno;
    QTemporaryDir temp, tmp;
    qputenv("temp", temp.path().toUtf8());
    qputenv("tmp", tmp.path().toUtf8());
    // Day 31 cannot be a month, so the expected "12-31-2024" proves the month is written first.
    RelojFijo reloj(QDateTime(QDate(2024, 12, 31), QTime(18, 5, 9)));
    GuionDialogos guion;
    // Answers are used in call order: the first box gets Ignore, the second Retry.
    guion->respuestas = {vb::vbIgnore, vb::vbRetry};

    ErrorInfo error{13, "  No coinciden los tipos  ", "Proyecto", {}};
    EXPECT_EQ(ManejaError(error, -1, "Cfg"), vb::vbIgnore);
    EXPECT_EQ(ManejaError(error), vb::vbRetry);

    ASSERT_EQ(guion->mensajes.size(), 2);
    EXPECT_EQ(guion->mensajes[0].texto, "Ha ocurrido el Siguiente Error (13) No coinciden los tipos");
    EXPECT_EQ(guion->mensajes[0].titulo, "Proyecto - Cfg Aviso al operador!!! - 2 ");
    // Style -1 gives the default 18: the critical icon (16) plus Abort, Retry, Ignore (2).
    EXPECT_EQ(guion->mensajes[0].estilo, 18);
    EXPECT_EQ(guion->mensajes[1].titulo, "Proyecto Aviso al operador!!! - 2 ");

    // "temp" set: the line goes to the folder "tmp" names.
    EXPECT_EQ(LeerArchivo(tmp.filePath("CVERR.LOG")),
              "12-31-2024 18:05:09 Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (13) No coinciden los tipos "
              "Respondio : Ignorar\r\n"
              "12-31-2024 18:05:09 Rutina:  Mensaje Ha ocurrido el Siguiente Error (13) No coinciden los tipos "
              "Respondio : Reintentar\r\n");
    EXPECT_FALSE(QFile::exists(temp.filePath("CVERR.LOG")));
}

TEST(ManejaError, ErrorZeroShowsNothingButCreatesTheLog) {
    Entorno entorno;
    QTemporaryDir tmp;
    // Only the presence of "temp" matters here; the folder comes from "tmp".
    qputenv("temp", "x");
    qputenv("tmp", tmp.path().toUtf8());
    GuionDialogos guion;
    EXPECT_EQ(ManejaError(ErrorInfo{0, "nada", "", {}}, -1, "Rutina"), 0);
    EXPECT_TRUE(guion->mensajes.isEmpty());
    EXPECT_TRUE(QFile::exists(tmp.filePath("CVERR.LOG")));
    EXPECT_TRUE(LeerArchivo(tmp.filePath("CVERR.LOG")).isEmpty());
}

TEST(ManejaError, NegativeNumbersAndRetryCancelButtons) {
    Entorno entorno;
    QTemporaryDir tmp;
    qputenv("TEMP", "x");
    qputenv("TMP", tmp.path().toUtf8());
    GuionDialogos guion;
    guion->respuestas = {vb::vbCancel};
    EXPECT_EQ(ManejaError(ErrorInfo{-2147467259, "Fallo del controlador", "ODBC", {}}, 5, "ConectarRemota"), vb::vbCancel);
    // The 5 passed replaces the default style whole: Retry and Cancel buttons, with no icon bits
    // left.
    EXPECT_EQ(guion->mensajes[0].botones(), vb::vbRetryCancel);
    EXPECT_EQ(guion->mensajes[0].icono(), 0);
    const QByteArray linea = LeerArchivo(tmp.filePath("CVERR.LOG"));
    EXPECT_TRUE(linea.contains("(-2147467259) Fallo del controlador Respondio : Cancelar\r\n")) << linea.toStdString();
}

TEST(ManejaError, WithoutTempTheWorkstationFolderIsUsedWhateverTmpSays) {
    Entorno entorno;
    QTemporaryDir tmp;
    // Entorno has cleared "temp", so "tmp" alone must not be followed.
    qputenv("tmp", tmp.path().toUtf8());
    const QString carpeta = CarpetaRegistroErrores();
    EXPECT_NE(carpeta, tmp.path() + "/");
    EXPECT_TRUE(carpeta.endsWith('/'));
}

TEST(ManejaError, AnUnwritableLogStillShowsTheBox) {
    Entorno entorno;
    qputenv("temp", "x");
    // Folders cannot be created under /proc, so opening the log fails even for root.
    qputenv("tmp", "/proc/no/existe");
    GuionDialogos guion;
    guion->respuestas = {vb::vbAbort};
    EXPECT_EQ(ManejaError(ErrorInfo{5, "Llamada no válida", "", {}}), vb::vbAbort);
    EXPECT_EQ(guion->mensajes.size(), 1);
}

}  // namespace
