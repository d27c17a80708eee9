#include <gtest/gtest.h>

#include "InformePrueba.h"
#include "SeleccionComprobantes.h"
#include "clsConexionBD.h"
#include "clsRecordset.h"

namespace {

TEST(SeleccionComprobantes, TheRestrictionNamesEveryTickedVoucherAsALiteral) {
    clsConexionBD sqlServer;  // not open: SQL Server's dialect
    SeleccionComprobantes s;
    const struct {
        const char* incluidos;
        const char* condicion;
    } casos[] = {
        {"", ""},
        {"   ", ""},
        {"CB-000100000001X", " AND ( (RTRIM(TC) + '-' + ID='CB-000100000001X') ) "},
        {"CB-000100000001X|FC-000200000003B",
         " AND ( (RTRIM(TC) + '-' + ID='CB-000100000001X')  OR  (RTRIM(TC) + '-' + ID='FC-000200000003B') ) "},
        // An empty entry matches nothing; a quote cannot leave the literal.
        {"|x'y", " AND ( (RTRIM(TC) + '-' + ID='')  OR  (RTRIM(TC) + '-' + ID='x''y') ) "},
    };
    for (const auto& c : casos) {
        s.ComprobantesIncluidos = QString::fromLatin1(c.incluidos);
        EXPECT_EQ(s.ArmaWhereCptesExcluidos(QStringLiteral("TC"), QStringLiteral("ID"), sqlServer),
                  QString::fromLatin1(c.condicion))
            << c.incluidos;
    }
}

TEST(SeleccionComprobantes, UntickedVouchersAreNotSelected) {
    SeleccionComprobantes s;
    EXPECT_TRUE(s.EstaElComprobanteSeleccionado(QStringLiteral("CB"), QStringLiteral("000100000001X")));
    s.ComprobantesExcluidos = QStringLiteral("CB-000100000001X|fc-000200000003b|");
    const struct {
        const char* tc;
        const char* id;
        bool seleccionado;
    } casos[] = {
        {"CB", "000100000001X", false}, {"cb", "000100000001x", false}, {"FC", "000200000003B", false},
        {"CB", "000100000002X", true},  {"CB  ", "000100000001X", true},  // whole entries only
        {"", "", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(s.EstaElComprobanteSeleccionado(QString::fromLatin1(c.tc), QString::fromLatin1(c.id)), c.seleccionado)
            << c.tc << "-" << c.id;
}

class SeleccionEnBase : public prueba::InformeBase {};

TEST_F(SeleccionEnBase, PaddedTypesMatchTheTrimmedKeys) {
    ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, IMPORTE) VALUES "
                            "('CB  ', '0001', '00000001', 'X', 1, 10), ('CB  ', '0001', '00000002', 'X', 1, 20), "
                            "('CBFP', '0001', '00000001', 'X', 1, 40)"));
    abrirPrincipal();
    clsConexionBD& cn = gConexion();
    seleccion.ComprobantesIncluidos = QStringLiteral("CB-000100000001X|CBFP-000100000001X");
    const QString sql = QStringLiteral("SELECT sum(IMPORTE) AS s FROM MV_ASIENTOS WHERE 1 = 1") +
                        seleccion.ArmaWhereCptesExcluidos(QStringLiteral("TC"),
                                                          cn.Concatenar({QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"),
                                                                         QStringLiteral("LETRA")}));
    clsRecordset rs;
    ASSERT_TRUE(cn.AbrirRecordset(sql, rs)) << cn.UltimoError().descripcion.toStdString();
    EXPECT_EQ(rs.Campo(0).toDouble(), 50);
}

}  // namespace
