/*
 * Checks the demo data set against the voucher numbering, using a scratch database that is filled
 * afresh for each test. The fixture loads the demo day through the scratch base's own connection,
 * then opens the main connection on the same file, so the numbering and save code run on one
 * connection while the checks read through the other. One test compares the books with the ledger
 * as loaded; the other saves a new cash movement and follows its number into the ledger and the
 * book.
 */
#include <gtest/gtest.h>

#include "BaseTemporal.h"
#include "DatosDemo.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "GrabaComprobante.h"
#include "Numeracion.h"
#include "clsConexionBD.h"

namespace {

// The demo day with the main connection open on it.
class DemoTalonarios : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        DatosDemo::Opciones o;
        // A fatal failure here ends SetUp and keeps the test body from running, though TearDown
        // still runs.
        ASSERT_TRUE(DatosDemo::Cargar(base.cn(), o)) << base.cn().UltimoError().descripcion.toStdString();
        clsConexionBD& cn = gConexion();
        cn.ServidorConexion = "SQLITE";
        cn.BaseConexion = base.ruta();
        ASSERT_TRUE(cn.OpenServerADODB(false, 1, {}, false));
        Estado().gUsuario = "CAJERO1";
    }
    // Runs before the members are destroyed, so the main connection is closed while the scratch
    // base still exists.
    void TearDown() override {
        gConexion().Cerrar();
        ReiniciarEstado();
    }
    BaseTemporal base{false};
    GuionDialogos dialogos;
};

TEST_F(DemoTalonarios, EveryBookFollowsTheHighestVoucherOfTheDay) {
    // Every voucher type, branch and letter used has its book, past its
    // vouchers.
    for (const char* l : {"A", "B", "C", "E", "R", "X", "M"}) {
        SCOPED_TRACE(l);
        // Counts the type and branch groups that lack a matching book, so 0 is the pass. If the
        // highest voucher is 41, the book must hold 42. The letter also picks the columns, as in
        // A_ULTIMO_NRO, and a letter with no vouchers passes trivially.
        EXPECT_EQ(base.valor(QString("SELECT count(*) FROM (SELECT a.TC, a.SUCURSAL, MAX(CAST(a.NUMERO AS INTEGER)) AS "
                                     "ULTIMO FROM MV_ASIENTOS a JOIN TA_COMPROBANTES t ON t.CODIGO = a.TC WHERE "
                                     "a.LETRA = '%1' GROUP BY a.TC, a.SUCURSAL) u WHERE NOT EXISTS (SELECT * FROM "
                                     "V_TA_CPTE b WHERE b.CODIGO = u.TC AND b.%1_SUC_DEFAULT = CAST(u.SUCURSAL AS "
                                     "INTEGER) AND b.%1_ULTIMO_NRO = u.ULTIMO + 1)")
                                 .arg(l))
                      .toInt(),
                  0);
    }
    EXPECT_GT(base.contar("V_TA_CPTE"), 0);
    // DISTINCT is needed because one voucher can have several ledger lines but a single control
    // row.
    EXPECT_EQ(base.contar("V_MV_CTROL_CPTE"), base.valor("SELECT count(DISTINCT NUMERO || SUCURSAL) FROM MV_ASIENTOS "
                                                         "WHERE TC = 'CC'")
                                                  .toInt());
}

TEST_F(DemoTalonarios, ACashMovementOfTheDemoDaySavesWithTheNextNumber) {
    clsNumeracion n;
    GrabaComprobante::Comprobante c;
    c.tc = "CC";
    c.fecha = "12/12/2026";
    bool modifica = false;
    n.Obtener_Nro_Comprobante(c.tc, c.sucursal, c.numero, c.letra, modifica, true, "   1");
    const QString maximo = base.valor("SELECT MAX(NUMERO) FROM MV_ASIENTOS WHERE TC = 'CC' AND SUCURSAL = '" +
                                      c.sucursal + "'")
                               .toString();
    EXPECT_EQ(c.numero.toInt(), maximo.toInt() + 1);
    EXPECT_TRUE(modifica);
    // Read before the save, whose own row would otherwise become the maximum. Month 12 matches the
    // voucher's date.
    const qint32 ultimoAsiento =
        base.valor("SELECT MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE TIPO_REG = 'CJ' AND MES_OPERATIVO = 12 AND "
                   "PERIODO = 1")
            .toInt();
    // The builder captures the voucher by reference, so it uses the branch and number as they
    // stand when the save calls it.
    const auto s = GrabaComprobante::Grabar(n, gConexion(), c, [&](const GrabaComprobante::Registracion& r) {
        return QStringList{QString("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                   "[DEBE-HABER], IMPORTE, MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]) VALUES "
                                   "('CC  ', '%1', '%2', '%3', 1, '1110101', 'D', 10, %4, %5, '%6', %7)")
                               .arg(c.sucursal, c.numero, c.letra)
                               .arg(r.mesOperativo)
                               .arg(r.periodo)
                               .arg(r.tipoReg)
                               .arg(r.numeroAsiento)};
    });
    ASSERT_EQ(s.resultado, GrabaComprobante::Resultado::Grabado) << s.mensaje.toStdString();
    EXPECT_EQ(s.registracion.numeroAsiento, ultimoAsiento + 1);
    // The book stores the next number to give, hence one past the number just saved.
    EXPECT_EQ(base.valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'CC' AND X_SUC_DEFAULT = " +
                         QString::number(c.sucursal.toInt()))
                  .toInt(),
              c.numero.toInt() + 1);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
}

}  // namespace
