// A blank run-time box is no box: the windows of the box's records fill
// their status bars with box 1 (as for an empty one) and add no box row
// with a blank code, and no closing record is made for a blank box.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>

#include "CierreAperturaCaja.h"
#include "DiaDemoPrueba.h"
#include "FrmBilletes.h"
#include "FrmFondoFijo.h"

namespace {

namespace CAC = CierreAperturaCaja;

class CajaEnBlanco : public DiaDemoPrueba {
protected:
    int filasSinCodigo() {
        return valor(QStringLiteral("SELECT count(*) FROM V_TA_CAJAS WHERE trim(IDCAJAS) = ''")).toInt();
    }
    int cierresSinCaja() {
        return valor(QStringLiteral("SELECT count(*) FROM V_MV_CIERRECAJA WHERE trim(IdCaja) = ''")).toInt();
    }
};

TEST_F(CajaEnBlanco, TheCountAndFloatWindowsTakeABlankRunTimeBoxAsBoxOneAndAddNoRow) {
    const QString blancos[] = {QString(), QStringLiteral(" "), QStringLiteral("    ")};
    for (const QString& caja : blancos) {
        SCOPED_TRACE('[' + caja.toStdString() + ']');
        {
            Estado().gCaja = caja;
            FrmFondoFijo ventana;
            ventana.setCaja(QStringLiteral("1"));
            ventana.setFhOper(kFecha);
            ventana.Cargar();
            EXPECT_EQ(Estado().gCaja, QStringLiteral("1"));
            QLabel* panel = ventana.findChild<QLabel*>(QStringLiteral("CAJA"));
            ASSERT_NE(panel, nullptr);
            EXPECT_TRUE(panel->text().startsWith(QStringLiteral("1 "))) << panel->text().toStdString();
        }
        {
            Estado().gCaja = caja;
            FrmBilletes ventana(QStringLiteral("1"), kDia);
            ventana.Cargar();
            EXPECT_EQ(Estado().gCaja, QStringLiteral("1"));
        }
        EXPECT_EQ(filasSinCodigo(), 0);
    }
}

TEST_F(CajaEnBlanco, NoClosingRecordIsMadeForABlankBox) {
    for (const QString& caja : {QString(), QStringLiteral("    ")}) {
        qint32 id = -1;
        EXPECT_TRUE(CAC::VerificaApertura(caja, kFecha, id));
        EXPECT_EQ(id, 0);
        EXPECT_EQ(cierresSinCaja(), 0);
    }
    // A box keeps getting its record.
    qint32 id = 0;
    EXPECT_TRUE(CAC::VerificaApertura(QStringLiteral("1"), kFecha, id));
    EXPECT_GT(id, 0);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

}  // namespace
