/*
 * Checks the date range control, the period arithmetic beneath it and the key and field helpers of
 * the forms. Periods are first computed by calling FechasDelPeriodo with an explicit day. The
 * fixture then drives the control itself under a clock fixed at 15/06/2024, so the dates a period
 * puts in its boxes do not depend on the day of the run. GuionDialogos collects the messages of a
 * rejected date, which the tests read back.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "FhOcx.h"
#include "PruebaBusqueda.h"
#include "Reloj.h"
#include "clsCampos.h"

namespace {

TEST(RangoFechas, PeriodsOfADay) {
    struct Caso {
        const char* periodo;
        QDate hoy;
        const char* desde;
        const char* hasta;
    };
    // A Saturday is the last day of its week here, since weeks run from Sunday to Saturday:
    // 15/06/2024 gives 09/06 to 15/06. The rows for 16/06/2024, a Sunday, check that the next day
    // already opens a new week.
    const QDate sabado(2024, 6, 15);
    const Caso casos[] = {
        {"Fecha", sabado, "15/06/2024", "15/06/2024"},
        {"Semana Actual", sabado, "09/06/2024", "15/06/2024"},
        {"Semana Pasada", sabado, "02/06/2024", "08/06/2024"},
        {"Semana Proxima", sabado, "16/06/2024", "22/06/2024"},
        {"Mes Actual", sabado, "01/06/2024", "30/06/2024"},
        {"Mes Pasado", sabado, "01/05/2024", "31/05/2024"},
        {"Año Actual", sabado, "01/01/2024", "31/12/2024"},
        {" año pasado ", sabado, "01/01/2023", "31/12/2023"},
        {"Todo", sabado, "01/01/1980", "31/12/2220"},
        {"Semana Actual", QDate(2024, 6, 16), "16/06/2024", "22/06/2024"},
        {"Semana Pasada", QDate(2024, 6, 16), "09/06/2024", "15/06/2024"},
        {"Mes Actual", QDate(2024, 2, 10), "01/02/2024", "29/02/2024"},
    };
    for (const Caso& c : casos) {
        QString desde, hasta;
        ASSERT_TRUE(FechasDelPeriodo(QString::fromUtf8(c.periodo), c.hoy, desde, hasta)) << c.periodo;
        EXPECT_EQ(desde, QString::fromLatin1(c.desde)) << c.periodo;
        EXPECT_EQ(hasta, QString::fromLatin1(c.hasta)) << c.periodo;
    }
    QString d = "x", h = "y";
    // An unknown period returns false and must leave the output as it was, so d still holds its
    // "x".
    EXPECT_FALSE(FechasDelPeriodo("Otro", QDate(2024, 6, 15), d, h));
    EXPECT_EQ(d, "x");
    // Days are numbered from Sunday as 1, so a Saturday gives "7"; text that is no date gives an
    // empty result.
    EXPECT_EQ(FhOcx::fDiaSem("15/06/2024"), "7");
    EXPECT_EQ(FhOcx::fDiaSem("nada"), "");
    EXPECT_EQ(FhOcx::fUltimoDiaDelMes(2, 2023), 28);
}

class Rango : public ::testing::Test {
protected:
    // Members are built in the order declared, so the clock is already fixed when the control is
    // constructed.
    RelojFijo reloj{QDateTime(QDate(2024, 6, 15), QTime(12, 0))};
    GuionDialogos dialogos;
    FhOcx rango;
};

TEST_F(Rango, APeriodFillsBothBoxesAndTheRange) {
    EXPECT_EQ(rango.CmbComboFH->count(), 9);
    EXPECT_EQ(rango.CmbComboFH->currentText(), "Fecha");
    // The combo starts on "Fecha", yet the range stays empty until a click or an accepted Enter
    // fills it.
    EXPECT_EQ(rango.Fh_Desde, "");
    // The period is found whatever its case; PeriodoSeleccionado then holds the spelling of the
    // list.
    rango.setComboText("mes pasado");
    rango.CmbComboFH_Click();
    EXPECT_EQ(rango.txtFechas[0]->text(), "01/05/2024");
    EXPECT_EQ(rango.txtFechas[1]->text(), "31/05/2024");
    EXPECT_EQ(rango.Fh_Hasta, "31/05/2024");
    EXPECT_EQ(rango.PeriodoSeleccionado, "Mes Pasado");
    qint32 color = 0;
    rango.DefineColorFondo(color);
    EXPECT_NE(color, 0);
}

TEST_F(Rango, EnterChecksTheBoxesWithTheirMessages) {
    struct Caso {
        const char* desde;
        const char* hasta;
        int caja;
        const char* mensaje;  // empty: accepted
    };
    // Enter on box 1 also checks box 0, so an empty or wrong first date is told from there too.
    // Equal dates are a valid range.
    const Caso casos[] = {
        {"", "", 0, "Debe ingresar una fecha!!!"},
        {"31/02/2024", "", 0, "Debe ingresar un formato de fecha válido!!!"},
        {"10/06/2024", "01/06/2024", 1, "La fecha hasta no puede ser menor a la fecha desde"},
        {"10/06/2024", "10/06/2024", 1, ""},
        {"xx", "10/06/2024", 1, "Debe ingresar un formato de fecha válido!!!"},
        {"", "10/06/2024", 1, "Debe ingresar una fecha!!!"},
    };
    for (const Caso& c : casos) {
        dialogos->mensajes.clear();
        // The marker text shows whether a rejected date touched the range: it must survive every
        // message.
        rango.Fh_Desde = rango.Fh_Hasta = "sin tocar";
        rango.txtFechas[0]->setText(QString::fromLatin1(c.desde));
        rango.txtFechas[1]->setText(QString::fromLatin1(c.hasta));
        rango.txtFechas_Enter(c.caja);
        if (*c.mensaje) {
            ASSERT_EQ(dialogos->mensajes.size(), 1) << c.desde << " " << c.hasta;
            EXPECT_EQ(dialogos->mensajes[0].texto, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(dialogos->mensajes[0].titulo, "Aviso al Operador");
            EXPECT_EQ(rango.Fh_Desde, "sin tocar");
        } else {
            EXPECT_TRUE(dialogos->mensajes.isEmpty());
            EXPECT_EQ(rango.Fh_Desde, "10/06/2024");
        }
    }
}

TEST(Campos, KeysFiltersAndIndexes) {
    EXPECT_TRUE(clsCampos::EsTeclaFin(13));
    EXPECT_FALSE(clsCampos::EsTeclaFin(65));
    QLineEdit fecha;
    fecha.setProperty("Tag", "FECHA");
    // A refused key is turned into 0 through the reference; digits, the slash and backspace (8)
    // pass in a date field.
    for (auto [tecla, queda] : {std::pair{int('5'), int('5')}, {int('/'), int('/')}, {int('a'), 0}, {8, 8}}) {
        int t = tecla;
        clsCampos::FiltrarTecla(&fecha, t);
        EXPECT_EQ(t, queda);
    }
    QLineEdit texto;
    int a = 'a';
    clsCampos::FiltrarTecla(&texto, a);
    EXPECT_EQ(a, 'a');
    QLineEdit uno, dos;
    uno.setProperty("DataField", "TC");
    dos.setProperty("DataField", "Cuenta");
    // DataField is compared without regard to case, and the third argument is the result when no
    // control matches.
    EXPECT_EQ(clsCampos::IndiceCampo("cuenta", {&uno, &dos}), 1);
    EXPECT_EQ(clsCampos::IndiceCampo("nada", {&uno, &dos}, 7), 7);
}

}  // namespace
