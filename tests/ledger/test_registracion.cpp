#include "LibrosPrueba.h"
#include "Registracion.h"
#include "clsConexionBD.h"

namespace {

using prueba::Libros;

class RegistracionPrueba : public Libros {
public:
    // Entry `n` of month 3, period 5 and a registration type, one line.
    void entrada(const QString& tabla, int n, const QString& tipoReg = "VT") {
        sql(QString("INSERT INTO %1 (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, MES_OPERATIVO, PERIODO, TIPO_REG, "
                    "[NUMERO ASIENTO]) VALUES ('CC', '0001', '%2', 'X', 1, 3, 5, '%3', %4)")
                .arg(tabla, QString::number(n).rightJustified(8, '0'), tipoReg)
                .arg(n));
    }
};

TEST_F(RegistracionPrueba, RegistrationTypeOfAVoucherType) {
    sql("INSERT INTO MA_SUBDIARIOS (CODIGO, DESCRIPCION) VALUES ('CJ', 'Caja')");
    sql("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, Subdiario) VALUES ('CC  ', 'CJ'), ('ZZ  ', 'NO'), ('NN  ', NULL)");
    EXPECT_EQ(Registracion::ObtieneTipoRegCont(" CC"), "CJ");
    EXPECT_EQ(Registracion::ObtieneTipoRegCont("ZZ"), "    ");  // code missing from MA_SUBDIARIOS
    EXPECT_EQ(Registracion::ObtieneTipoRegCont("NN"), "    ");  // no code set
    EXPECT_EQ(Registracion::ObtieneTipoRegCont("QQ"), "    ");
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(RegistracionPrueba, NextEntryNumberStepsPastCostCentreEntries) {
    EXPECT_EQ(Registracion::ValidaTCRegistraciones(3, 5, "VT"), 1);
    for (int n = 1; n <= 7; ++n) entrada("MV_ASIENTOS", n);
    EXPECT_EQ(Registracion::ValidaTCRegistraciones(3, 5, "VT"), 8);
    // Cost-centre entries up to 12 that do not include 8: still 8.
    for (int n : {9, 10, 12}) entrada("MV_ASIENTOSCCOSTO", n);
    EXPECT_EQ(Registracion::ValidaTCRegistraciones(3, 5, "VT"), 8);
    // With 8 among them: past their highest.
    entrada("MV_ASIENTOSCCOSTO", 8);
    EXPECT_EQ(Registracion::ValidaTCRegistraciones(3, 5, "VT"), 13);
    // The period given as text with leading zeros, the type with blanks.
    EXPECT_EQ(Registracion::ValidaTCRegistraciones(3, QString("0005"), " VT  ", nullptr, true), 13);
    EXPECT_EQ(Registracion::ValidaTCRegistraciones(4, 5, "VT"), 1);
}

TEST_F(RegistracionPrueba, AnEntryWithoutTypeCountsWithTheEmptyAndRsOnes) {
    entrada("MV_ASIENTOS", 4, "");
    entrada("MV_ASIENTOS", 6, QString(QChar(0xFF)) + "RS");
    entrada("MV_ASIENTOS", 9, "VT");
    EXPECT_EQ(Registracion::ValidaTCRegistraciones(3, 5, "    "), 7);
}

TEST_F(RegistracionPrueba, HighestEntryStatementAsTheServerReadsIt) {
    const clsConexionBD& cn = gConexion();
    EXPECT_EQ(Registracion::SqlMaximoAsiento(cn, 3, 5, "AB  "),
              "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WITH(NOLOCK) WHERE "
              "MES_OPERATIVO = 3 AND TIPO_REG = 'AB' AND PERIODO = 5");
    // Inside the save the read holds what it read until the end (SQLite's
    // transaction already holds the write lock: no hint).
    EXPECT_EQ(Registracion::SqlMaximoAsiento(cn, 3, 5, "AB", true),
              "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WHERE MES_OPERATIVO = 3 AND "
              "TIPO_REG = 'AB' AND PERIODO = 5");
    EXPECT_EQ(DialectoSQL::Crear(DialectoSQL::Motor::SqlServer)->BloqueoLecturaHastaFin(), " WITH(UPDLOCK, HOLDLOCK) ");
}

TEST_F(RegistracionPrueba, LeavingTheDialogOfAFailedReadGivesZero) {
    sql("DROP TABLE MV_ASIENTOSCCOSTO");
    dialogos->respuestas = {vb::vbCancel};
    EXPECT_EQ(Registracion::ValidaTCRegistraciones(3, 5, "VT"), 0);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes.first().titulo.contains("ValidaTCRegistraciones"));
}

}  // namespace
