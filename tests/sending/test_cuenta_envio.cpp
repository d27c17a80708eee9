// The sender account: user row, shop settings, installation fallback.
#include "CuentaEnvio.h"
#include "EnvioPrueba.h"

namespace {

// Checks which address, server, password and De value CargarCuentaEnvio settles on for a user
// name. The tests first write the sources (the user's row in TA_USUARIOS, the shop settings
// through clave and, in one case, the ini file), then load the account and compare its fields.
// Stored passwords come enciphered with this installation's key, enciphered with another key, or
// as plain text, and the outcome differs for each.
class CuentaEnvioTest : public prueba::EnvioBase {};

// The row gives the address and server but no password, so the shop's one is deciphered and used.
// The shop's address is set too, to show that it does not replace the row's.
TEST_F(CuentaEnvioTest, UserAddressTakesTheShopPasswordWhenItHasNone) {
    ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_usuario = 'admin@demo.test', eMail_Server = 'OTRO' WHERE NOMBRE = 'ADMIN'"));
    clave(QStringLiteral("email_password"), cifrar(QStringLiteral("clave de la empresa")));
    clave(QStringLiteral("email_usuario"), QStringLiteral("empresa@demo.test"));
    // Stored with a blank at each end; the expected value has none, so the load must trim it.
    clave(QStringLiteral("eMail_OtroServer"), QStringLiteral(" smtp.demo.test "));
    const CuentaEnvio c = CargarCuentaEnvio(QStringLiteral("ADMIN"));
    EXPECT_EQ(c.eMailUsuario, QStringLiteral("admin@demo.test"));
    EXPECT_EQ(c.eMailServer, QStringLiteral("OTRO"));
    EXPECT_EQ(c.eMailPassword, QStringLiteral("clave de la empresa"));
    EXPECT_EQ(c.eMailOtroServer, QStringLiteral("smtp.demo.test"));
    EXPECT_EQ(c.eMailDe, QStringLiteral("cierres@laesquina.demo"));
    EXPECT_TRUE(c.Configurada());
}

TEST_F(CuentaEnvioTest, NoUserRowGivesTheShopAccountAndTheRowsDeWins) {
    clave(QStringLiteral("email_usuario"), QStringLiteral("empresa@demo.test"));
    clave(QStringLiteral("email_server"), QStringLiteral("Gmail"));
    clave(QStringLiteral("email_password"), cifrar(QStringLiteral("x1")));
    // NADIE has no row, so address, server and password come from the shop settings together.
    const CuentaEnvio sinFila = CargarCuentaEnvio(QStringLiteral("NADIE"));
    EXPECT_EQ(sinFila.eMailUsuario, QStringLiteral("empresa@demo.test"));
    EXPECT_EQ(sinFila.eMailServer, QStringLiteral("Gmail"));
    EXPECT_EQ(sinFila.eMailPassword, QStringLiteral("x1"));

    ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_de = 'caja@demo.test' WHERE NOMBRE = 'ADMIN'"));
    EXPECT_EQ(CargarCuentaEnvio(QStringLiteral("ADMIN")).eMailDe, QStringLiteral("caja@demo.test"));
}

TEST_F(CuentaEnvioTest, NothingConfiguredLeavesTheAccountEmpty) {
    sinCuentaDeLaTienda();
    // A server and a password without an address are not used: with no address in the row or the
    // shop, the three fields come back empty.
    ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET eMail_Server = 'Hotmail', email_Password = '%1' WHERE NOMBRE = 'ADMIN'")
                 .arg(cifrar(QStringLiteral("p"))));
    const CuentaEnvio c = CargarCuentaEnvio(QStringLiteral("ADMIN"));
    EXPECT_TRUE(c.eMailUsuario.isEmpty());
    EXPECT_TRUE(c.eMailServer.isEmpty());
    EXPECT_TRUE(c.eMailPassword.isEmpty());
    EXPECT_FALSE(c.Configurada());
}

TEST_F(CuentaEnvioTest, TheInstallationFallbackReplacesAllFour) {
    escribirIni(QStringLiteral("[CierreCaja]\r\nCorreoRespaldoUsuario=envios@proveedor.test\r\n"
                               "CorreoRespaldoServidor=mail.proveedor.test\r\nCorreoRespaldoPassword=%1\r\n"
                               "CorreoRespaldoOtroServidor=smtp.proveedor.test\r\n")
                    .arg(cifrar(QStringLiteral("0123456789"))));
    sinCuentaDeLaTienda();
    // A shop server without an address neither holds the fallback back nor survives it: Gmail
    // gives way to mail.proveedor.test.
    clave(QStringLiteral("email_server"), QStringLiteral("Gmail"));
    const CuentaEnvio c = CargarCuentaEnvio(QStringLiteral("ADMIN"));
    EXPECT_EQ(c.eMailUsuario, QStringLiteral("envios@proveedor.test"));
    EXPECT_EQ(c.eMailServer, QStringLiteral("mail.proveedor.test"));
    EXPECT_EQ(c.eMailPassword, QStringLiteral("0123456789"));
    EXPECT_EQ(c.eMailOtroServer, QStringLiteral("smtp.proveedor.test"));
}

TEST_F(CuentaEnvioTest, APasswordOfAnotherInstallationIsNeverUsed) {
    ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_usuario = 'admin@demo.test', email_Password = '%1' "
                            "WHERE NOMBRE = 'ADMIN'")
                 .arg(cifrarConOtraLlave(QStringLiteral("de-otra-caja"))));
    const CuentaEnvio c = CargarCuentaEnvio(QStringLiteral("ADMIN"));
    // The text was enciphered with another key: the load raises claveInvalida and leaves the
    // password empty, so the account does not count as configured although the row has an address.
    EXPECT_TRUE(c.claveInvalida);
    EXPECT_TRUE(c.eMailPassword.isEmpty());
    EXPECT_FALSE(c.Configurada());
}

// The suite writes these passwords as typed: such a value is the password,
// blanks at its ends included.
TEST_F(CuentaEnvioTest, APasswordTheSuiteStoredInClearIsUsedAsItStands) {
    const struct {
        QString fila, ajuste, esperada;
    } casos[] = {
        {QStringLiteral("no-es-nuestra"), QString(), QStringLiteral("no-es-nuestra")},
        {QString(), QStringLiteral(" clave de la empresa "), QStringLiteral(" clave de la empresa ")},
        // Looks like ours but is no valid cipher text: the suite's text all the same.
        {QStringLiteral("cx1.zz!"), QString(), QStringLiteral("cx1.zz!")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.esperada.toStdString());
        ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET email_usuario = 'admin@demo.test', email_Password = '%1' "
                                "WHERE NOMBRE = 'ADMIN'")
                     .arg(caso.fila));
        // Written on each pass, empty values too; otherwise the third case would still find the
        // shop password of the second.
        clave(QStringLiteral("email_password"), caso.ajuste);
        const CuentaEnvio c = CargarCuentaEnvio(QStringLiteral("ADMIN"));
        EXPECT_FALSE(c.claveInvalida);
        EXPECT_EQ(c.eMailPassword, caso.esperada);
        EXPECT_TRUE(c.Configurada());
    }
}

}  // namespace
