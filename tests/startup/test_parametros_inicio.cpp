/*
 * Checks how the start-up text, a row of pairs such as "@Caja=2;", is taken apart into server,
 * database, users, password, cash box and additional parameter. A table of texts goes through
 * AnalizarParametros, together with the user and cash box known before, and every resulting field
 * is compared; ValorParametro, which looks up one key, is tested on its own. The closing semicolon
 * matters throughout, since a key that lacks it falls back in a way that differs from key to key.
 */
#include <gtest/gtest.h>

#include "AccesoDirecto.h"
#include "ParametrosInicio.h"

// Failures show texts as texts.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The cases are filled in by position and nearly all fields are strings, so swapping two of them
// still compiles and merely tests the wrong thing.
struct Caso {
    const char* nombre;
    QString texto;
    // The previous values count only when their key is present without its semicolon. With the key
    // missing, the cash box is "1" even if the previous one was "9".
    QString usuarioAnterior;
    QString cajaAnterior;
    // expected
    QString servidor;
    QString base;
    QString usuario;
    QString gUsuario;
    // Three states matter: no value when the key is absent, an empty text when it is present with
    // nothing in it, and "* *" when the stored password is to be used.
    std::optional<QString> password;
    QString caja;
    QString adicional;
};

TEST(ParametrosInicio, EveryRuleOfTheParameterString) {
    const QString nada;
    const std::optional<QString> sinPassword;
    // Some results follow from plain text search. "@usuario" also matches the start of
    // "@UsuarioLogeado = PEPE", which leaves "Logeado  PEPE" once the = is removed. An uncut
    // additional parameter takes 19 characters after its key, the = among them, so 18 letters
    // remain, A to R. An empty password with no database equals the empty database name, and so
    // reads as "* *".
    const QList<Caso> casos = {
        {"usual string of the suite",
         "@server=SRV01; @dbname=TIENDA; @usuario=ADMIN; @Password=clave; @ParametroAdicional=X1; @Caja=2;", nada, nada,
         "SRV01", "TIENDA", "ADMIN", "ADMIN", QString("clave"), "2", "X1"},
        {"empty text: nothing, cash box 1", "", "ANTERIOR", "9", "", "", "", "", sinPassword, "1", ""},
        {"keys in any case", "@SERVER=s; @DBNAME=d; @USUARIO=u; @password=p; @CAJA=3;", nada, nada, "s", "d", "u", "u",
         QString("p"), "3", ""},
        {"outer blanks and = go", "@dbname=  TIENDA  ; @usuario= ADMIN ; @UsuarioLogeado = PEPE ;", nada, nada, "",
         "TIENDA", "ADMIN", "PEPE", sinPassword, "1", ""},
        {"every = of a value is removed", "@Password=a=b; @dbname=T;", nada, nada, "", "T", "", "", QString("ab"), "1",
         ""},
        {"logged user wins over the user", "@usuario=ADMIN; @UsuarioLogeado = PEPE;", nada, nada, "", "", "ADMIN", "PEPE",
         sinPassword, "1", ""},
        {"@Usuario matches the start of @UsuarioLogeado standing first", "@UsuarioLogeado = PEPE; @usuario=ADMIN;",
         nada, nada, "", "", "Logeado  PEPE", "PEPE", sinPassword, "1", ""},
        {"blank logged user falls back on the trimmed user", "@usuario=  ADMIN ; @UsuarioLogeado = ;", nada, nada, "",
         "", "ADMIN", "ADMIN", sinPassword, "1", ""},
        {"password equal to the database asks for the stored one", "@dbname=Tienda; @Password=TIENDA;", nada, nada, "",
         "Tienda", "", "", QString("* *"), "1", ""},
        {"present empty password", "@dbname=T; @Password=;", nada, nada, "", "T", "", "", QString(""), "1", ""},
        {"empty password and no database read as the stored one", "@Password=;", nada, nada, "", "", "", "",
         QString("* *"), "1", ""},
        {"present empty cash box stays empty", "@Caja=;", nada, "7", "", "", "", "", sinPassword, "", ""},
        {"cash box without ; keeps the previous one, cleaned", "@usuario=U; @Caja=3", nada, " =7 ", "", "", "U", "U",
         sinPassword, "7", ""},
        {"logged user without ; keeps the previous one", "@usuario=U; @UsuarioLogeado=JUAN", "ANTERIOR", nada, "", "",
         "U", "ANTERIOR", sinPassword, "1", ""},
        {"previous logged user blank: the user", "@usuario=U; @UsuarioLogeado=JUAN", " ", nada, "", "", "U", "U",
         sinPassword, "1", ""},
        {"server and password without ; count as empty", "@dbname=D; @server=SRV @Password=x", nada, nada, "", "D",
         "", "", QString(""), "1", ""},
        {"additional parameter without ;: the 19 characters after the key", "@ParametroAdicional=ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         nada, nada, "", "", "", "", sinPassword, "1", "ABCDEFGHIJKLMNOPQR"},
        {"short additional parameter at the end of the text", "@Caja=1; @ParametroAdicional=AB", nada, nada, "", "", "",
         "", sinPassword, "1", "AB"},
        {"other text and the access code between pairs",
         "basura @server=S1; vexa@ ; @dbname=D1; texto @usuario=U1; @Caja=5;", nada, nada, "S1", "D1", "U1", "U1",
         sinPassword, "5", ""},
        {"workstation INI form",
         "@server=SQLITE; @dbname= demo.db; @usuario= ADMIN; @Password= admin; @ParametroAdicional=; @Caja=1;vexa@",
         nada, nada, "SQLITE", "demo.db", "ADMIN", "ADMIN", QString("admin"), "1", ""},
        {"embedded database by file", "@server=SQLITE; @dbname=/datos/mi base.db;", nada, nada, "SQLITE",
         "/datos/mi base.db", "", "", sinPassword, "1", ""},
        {"desktop launcher string", ParametrosAccesoDirecto("srv01\\sql", "Tienda", "CAJERO1", "vexa@"), nada, nada,
         "srv01\\sql", "Tienda", "CAJERO1", "CAJERO1", QString(""), "", ""},
    };
    for (const Caso& c : casos) {
        // Adds the case's name to each failure, since all cases share the same lines below.
        SCOPED_TRACE(c.nombre);
        const ParametrosInicio p = AnalizarParametros(c.texto, c.usuarioAnterior, c.cajaAnterior);
        EXPECT_EQ(p.servidor, c.servidor);
        EXPECT_EQ(p.baseDatos, c.base);
        EXPECT_EQ(p.usuario, c.usuario);
        EXPECT_EQ(p.usuarioLogeado, c.gUsuario);
        // Compares optionals, so an absent password and an empty one are different results.
        EXPECT_EQ(p.password, c.password);
        EXPECT_EQ(p.caja, c.caja);
        EXPECT_EQ(p.parametroAdicional, c.adicional);
    }
}

TEST(ParametrosInicio, KeyMissingOrUncut) {
    // cortado tells whether the value ended at a semicolon. It also reads true after a missing
    // key, so the flag means something only when a value came back.
    bool cortado = true;
    EXPECT_FALSE(ValorParametro("@dbname=x;", "@Server", &cortado).has_value());
    EXPECT_TRUE(cortado);
    // The key is there but has no semicolon: the result is an empty text rather than no value, and
    // cortado turns false. The x is not returned.
    EXPECT_EQ(ValorParametro("@server=x", "@Server", &cortado), QString());
    EXPECT_FALSE(cortado);
    EXPECT_EQ(ValorParametro("@server= x ;", "@Server", &cortado), QString("x"));
    EXPECT_TRUE(cortado);
}

}  // namespace
