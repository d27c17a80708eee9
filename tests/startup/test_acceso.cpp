/*
 * Checks signing on, the access record a start leaves, the reading of the most used settings and
 * the cutting of a host out of a server text, against a scratch SQLite database. Rows are prepared
 * and read back through the test's own connection, while the code under test works on gConexion()
 * and leaves its results in Estado(), in gConexion() and in the tables. EstadoConBase has to come
 * first in a test, because it resets that shared state and opens the main connection. Captured
 * statements, a scripted dialogue and a fixed clock make SQL text, message boxes and times
 * comparable.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "BaseEstado.h"
#include "DatosDemo.h"
#include "Dialogos.h"
#include "IniTemporal.h"
#include "ModAcceso.h"
#include "ModFormato.h"
#include "ObservadorSQL.h"
#include "Reloj.h"
#include "clsEstacion.h"
#include "clsFunciones.h"

using prueba::EstadoConBase;
using prueba::IniTemporal;

namespace {

// A users row; `clave` is stored enciphered unless `cifrar` is false (a text
// that is not ours) and NULL when it is a null QString.
void usuario(EstadoConBase& e, const QString& nombre, const QString& sistema, const QString& clave, bool admin = false,
             const QVariant& unegocio = QVariant(QMetaType::fromType<QString>()), bool cifrar = true) {
    // Starts as a typed null, so a null QString is stored as NULL. An empty but non-null text such
    // as "" still goes through Encriptar, which is how the SINCLAVE and VACIA users come to
    // differ.
    QVariant guardada(QMetaType::fromType<QString>());
    if (!clave.isNull()) guardada = cifrar ? *clsFunciones::Encriptar(clave) : clave;
    // The row goes in through the test's own connection, so preparing it neither needs gConexion()
    // nor depends on its dialect. Bound values let a name like O'BRIEN in without doubling the
    // apostrophe.
    QSqlQuery q(e.base.cn().BaseDatos());
    q.prepare("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador, UNegocio) VALUES (?,?,?,?,?)");
    // Values are bound by position, so this order must stay that of the column list above.
    for (const QVariant& v : {QVariant(nombre), QVariant(sistema), guardada, QVariant(admin ? 1 : 0), unegocio})
        q.addBindValue(v);
    // Throwing ends the test at once; the checks that follow would mean nothing without this row.
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}

// ---- UsuarioValido ------------------------------------------------------------

TEST(UsuarioValido, UsersOfTheTable) {
    EstadoConBase e;
    IniTemporal ini;
    usuario(e, "ADMIN", "VEXA", "admin", true);
    usuario(e, "CAJERO1", "vxcfg00", "caja1");
    usuario(e, "OTRO", "GESTION", "otro", true);
    usuario(e, "ROTO", "VEXA", "roto", false, {}, false);  // stored in plain text: not one of ours
    usuario(e, "SINCLAVE", "VEXA", QString());
    usuario(e, "VACIA", "VEXA", "");
    usuario(e, "O'BRIEN", "VEXA", "obrien", true);

    struct Caso {
        const char* usuario;
        const char* clave;
        bool valido;
        const char* gUsuario;  // after the call
        int admin;             // EsAdministrador after the call; -1: untouched
    };
    // The table keeps two refusals apart. A user who is found but gives a wrong password still
    // becomes gUsuario, while one who is not found leaves "previo" in place. OTRO has the right
    // password but belongs to GESTION, a system the lookup does not ask for, so it counts as not
    // found.
    const Caso casos[] = {
        {"ADMIN", "admin", true, "ADMIN", 1},
        {"admin", "ADMIN", true, "admin", 1},          // only the letter case differs
        {"ADMIN", "admin2", false, "ADMIN", 1},        // wrong password: the user is taken all the same
        {"  CAJERO1 ", "caja1", true, "  CAJERO1 ", 0},  // looked up trimmed, kept as typed
        {"CAJERO1", "", false, "CAJERO1", 0},
        {"OTRO", "otro", false, "previo", -1},         // another system's user is not found
        {"ROTO", "roto", false, "ROTO", 0},            // a stored text that is not ours never matches
        {"SINCLAVE", "", false, "SINCLAVE", 0},
        {"VACIA", "", true, "VACIA", 0},               // an empty password stored enciphered
        {"VACIA", "x", false, "VACIA", 0},
        {"O'BRIEN", "obrien", true, "O'BRIEN", 1},
        {"x' OR '1'='1", "x", false, "previo", -1},    // no SQL error, no sign-on
        {"ADMIN' --", "", false, "previo", -1},
        {"NADIE", "x", false, "previo", -1},
        {"", "", false, "previo", -1},
    };
    for (const auto& c : casos) {
        // A marker no row uses as its user, so that a name left alone can be told from a name
        // taken.
        Estado().gUsuario = "previo";
        // Starting from the opposite value means the check below passes only if the call wrote the
        // flag: a row expecting 1 starts at false, one expecting 0 starts at true. Rows with -1
        // skip that check.
        gConexion().EsAdministrador = c.admin != 1;  // the opposite of what the row says
        // Starts with a number other than 0, so the 0 expected below shows that the call clears
        // it. A refused sign-on is an answer, not an error, and must leave 0 too.
        ErrorInfo error{99, "x", {}, {}};
        EXPECT_EQ(UsuarioValido(c.usuario, c.clave, &error), c.valido) << c.usuario << " / " << c.clave;
        EXPECT_EQ(Estado().gUsuario, QString::fromUtf8(c.gUsuario)) << c.usuario;
        if (c.admin >= 0) {
            EXPECT_EQ(gConexion().EsAdministrador, c.admin == 1) << c.usuario;
        }
        EXPECT_EQ(error.numero, 0) << c.usuario << " " << error.descripcion.toStdString();
    }
}

// Pins the lookup's text: the name is trimmed but keeps its letter case, an apostrophe is doubled,
// and both system names are accepted. Comparing the whole list also proves that each call sends
// one statement and no more.
TEST(UsuarioValido, StatementIsTheSqlServerText) {
    EstadoConBase e;
    IniTemporal ini;
    CapturaSQL captura;
    UsuarioValido(" cajero1 ", "x");
    UsuarioValido("O'Brien", "x");
    EXPECT_EQ(captura.sentencias,
              (QStringList{"SELECT * FROM TA_USUARIOS WHERE NOMBRE = 'cajero1' AND (SISTEMA = 'vxcfg00' OR SISTEMA = 'VEXA')",
                           "SELECT * FROM TA_USUARIOS WHERE NOMBRE = 'O''Brien' AND (SISTEMA = 'vxcfg00' OR SISTEMA = 'VEXA')"}));
}

TEST(UsuarioValido, DatabaseLoginNeedsTheDatabasePassword) {
    EstadoConBase e;
    IniTemporal ini;
    // Changed after the connection was opened, when this field held the scratch file's path. From
    // here on, a user called CIERRE01 in whatever letter case is the database login and is checked
    // against the setting instead of the users table.
    gConexion().BaseConexion = "CIERRE01";
    // A users row of that name changes nothing: no row is read for it.
    usuario(e, "CIERRE01", "VEXA", "otra");

    struct Caso {
        const char* ajuste;  // PasswordBaseDatos: nullptr none, "!" a text that is not ours
        const char* usuario;
        const char* clave;
        bool valido;
    };
    // Without the setting, the expected password is the database's name, letter case included.
    // Once the setting exists that default no longer works, even when the stored text cannot be
    // deciphered: the "!" rows refuse both the raw text and CIERRE01.
    const Caso casos[] = {
        {nullptr, "CIERRE01", "CIERRE01", true},   // default: the database's own name
        {nullptr, "cierre01", "CIERRE01", true},   // the user is compared without regard to case
        {nullptr, "CIERRE01", "cierre01", false},  // the password exactly
        {nullptr, "CIERRE01", "otra", false},
        {nullptr, "CIERRE01", "", false},
        {nullptr, "CIERRE01", "* *", false},
        {"s3creta", "CIERRE01", "s3creta", true},
        {"s3creta", "CIERRE01", "CIERRE01", false},
        {"!", "CIERRE01", "cx1.no-es-nuestro", false},
        {"!", "CIERRE01", "CIERRE01", false},
    };
    for (const auto& c : casos) {
        // Removing the INI file gives each row a start without the setting, so the rows do not
        // depend on their order.
        ini.borrar();
        // fijar writes the text as it is, which makes it one that was never enciphered;
        // fijarSecreto enciphers first, as a real setting would be.
        if (c.ajuste && QString(c.ajuste) == "!") ini.fijar("PasswordBaseDatos", "cx1.no-es-nuestro");
        else if (c.ajuste) ini.fijarSecreto("PasswordBaseDatos", c.ajuste);
        Estado().gUsuario = "previo";
        CapturaSQL captura;
        EXPECT_EQ(UsuarioValido(c.usuario, c.clave), c.valido)
            << (c.ajuste ? c.ajuste : "-") << " " << c.usuario << " / " << c.clave;
        // The name is taken as typed whether or not the password was right, as for users of the
        // table.
        EXPECT_EQ(Estado().gUsuario, QString(c.usuario));
        // The capture is new for each row, so an empty list shows that this very call asked the
        // database nothing.
        EXPECT_TRUE(captura.sentencias.isEmpty());
    }
}

TEST(UsuarioValido, FailedLookupIsReportedApart) {
    EstadoConBase e;
    IniTemporal ini;
    usuario(e, "ADMIN", "VEXA", "admin");
    // The row exists and the password is right, so only the closed connection can make the sign-on
    // fail. The error number is what tells a caller this case from a wrong password, which leaves
    // 0.
    gConexion().Cerrar();
    Estado().gUsuario = "previo";
    ErrorInfo error;
    EXPECT_FALSE(UsuarioValido("ADMIN", "admin", &error));
    EXPECT_EQ(error.numero, 3704);
    EXPECT_EQ(Estado().gUsuario, "previo");
}

TEST(UsuarioValido, DemoUsersSignOn) {
    // The main connection is left closed here because it is opened below on the demo database
    // instead of on this object's own.
    EstadoConBase e(false);
    IniTemporal ini;
    BaseTemporal demo(true);
    prueba::AbrirSqlite(gConexion(), demo.ruta());
    // DatosDemo holds the passwords in clear, so each user can be tried with the right one and
    // again with an "x" added, which must be refused.
    for (const auto& u : DatosDemo::Usuarios()) {
        EXPECT_TRUE(UsuarioValido(u.nombre, u.password)) << u.nombre;
        EXPECT_EQ(gConexion().EsAdministrador, u.administrador) << u.nombre;
        EXPECT_FALSE(UsuarioValido(u.nombre, QString(u.password) + "x")) << u.nombre;
    }
}

// ---- RegistraIngresoTarea -----------------------------------------------------------

struct Acceso {
    // Same order as the columns selected in accesos(), which fills the struct by position.
    QString maquina, usuario, formulario, tarea, ingreso, nombreUsuario;
};

QList<Acceso> accesos(EstadoConBase& e) {
    QList<Acceso> filas;
    QSqlQuery q(e.base.cn().BaseDatos());
    // Ordering by Id gives the records in the order they were written, so filas[0] is the oldest.
    q.exec("SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario FROM Control_Acceso ORDER BY Id");
    while (q.next())
        filas.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toString(), q.value(5).toString()});
    return filas;
}

// Shared ground for the access record: a menu with two entries, users allowed to run them, a
// scripted dialogue that collects the boxes shown, and a clock that stands still.
class RegistraIngreso : public ::testing::Test {
protected:
    void SetUp() override {
        // M1 is found by the executable's name inside a longer path, M2 by a form's name. This is
        // why a call without a form ends up at "Cierre de caja diario" and one with FrmDetalleCaja
        // at "Detalle".
        e.sql("INSERT INTO TA_MENU (Clave, Nombre, Proceso) VALUES ('M1', 'Cierre de caja diario', 'C:\\VEXA\\"
              + NombreEjecutable() + ".exe')");
        e.sql("INSERT INTO TA_MENU (Clave, Nombre, Proceso) VALUES ('M2', 'Detalle', 'FrmDetalleCaja')");
        e.sql("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('CAJERO1', 'M1')");
        e.sql("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('CAJERO1', 'M2')");
        e.sql("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('O''BRIEN', 'M1')");
    }
    EstadoConBase e;
    GuionDialogos guion;
    // The nine seconds are there to be lost: the record keeps 31/12/24 18:05.
    RelojFijo reloj{QDateTime(QDate(2024, 12, 31), QTime(18, 5, 9))};
    // Trimmed and in capitals, because that is how the record stores the machine and the form.
    const QString pc = clsEstacion::NombrePC().trimmed().toUpper();
    const QString exe = NombreEjecutable().trimmed().toUpper();
};

TEST_F(RegistraIngreso, RowAsTheColumnsSay) {
    Estado().gUsuario = "cajero1";
    CapturaSQL captura;
    RegistraIngresoTarea();
    // Stops the test here if fewer statements were sent, since the next lines index the list.
    ASSERT_GE(captura.sentencias.size(), 2);
    // The user's literal carries a trailing blank and keeps the case typed, yet it must still find
    // the row stored as CAJERO1. Without a form, the executable's name is what the LIKE looks for.
    EXPECT_EQ(captura.sentencias[0],
              "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre  FROM TA_TAREAS  with(nolock) "
              "INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave  WHERE (TA_TAREAS.USUARIO = 'cajero1 ') AND "
              "(TA_MENU.Proceso LIKE '%" + NombreEjecutable() + "%')");
    // Only a part of the text is compared, so whatever surrounds the INSERT is free to change.
    // Usuario is in capitals while NombreUsuario keeps what was typed.
    EXPECT_TRUE(captura.sentencias[1].contains(
        "INSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario) VALUES ('" + pc +
        "','CAJERO1','" + exe + "','CIERRE DE CAJA DIARIO','31/12/24 18:05','cajero1')"))
        << captura.sentencias[1].toStdString();

    // Reading the row back shows what SQLite really stored, which the captured text alone does
    // not.
    const auto filas = accesos(e);
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].maquina, pc);
    EXPECT_EQ(filas[0].usuario, "CAJERO1");
    EXPECT_EQ(filas[0].formulario, exe);
    EXPECT_EQ(filas[0].tarea, "CIERRE DE CAJA DIARIO");
    EXPECT_EQ(filas[0].ingreso, "31/12/24 18:05");
    EXPECT_EQ(filas[0].nombreUsuario, "cajero1");
    EXPECT_TRUE(guion->mensajes.isEmpty());

    // Every run adds one more.
    RegistraIngresoTarea();
    // User, machine and minute are the same in both runs, so a second row proves that equal
    // records are not merged.
    EXPECT_EQ(accesos(e).size(), 2);
}

TEST_F(RegistraIngreso, TaskLookupAndFallbacks) {
    struct Caso {
        const char* usuario;
        const char* formulario;
        const char* login;  // UsuarioConexion
        const char* tarea;  // expected; "$" the executable's name
        const char* usuarioFila;
        const char* formularioFila;  // "$" the executable's name
    };
    // When no task is found, the login decides: MOZO1 gets the executable's name if the login is
    // CIERRE01, the database's name, but an empty task if it is "otro". Leading blanks make the
    // lookup miss, although the user stored in the row is trimmed all the same.
    const Caso casos[] = {
        {"CAJERO1", "FrmDetalleCaja", "CIERRE01", "DETALLE", "CAJERO1", "FRMDETALLECAJA"},
        {"Cajero1  ", "", "otro", "CIERRE DE CAJA DIARIO", "CAJERO1", "$"},  // trailing blanks don't count
        {"  Cajero1", "", "CIERRE01", "$", "CAJERO1", "$"},                  // leading ones do
        {"MOZO1", "", "CIERRE01", "$", "MOZO1", "$"},                    // no task, login = database
        {"MOZO1", "", "Supervisor Corvane MC", "$", "MOZO1", "$"},
        {"MOZO1", "", "otro", "", "MOZO1", "$"},                         // no task otherwise
        {"", "", "CIERRE01", "$", "CIERRE01", "$"},                      // no user: the connection's login
        {"O'Brien", "", "otro", "CIERRE DE CAJA DIARIO", "OBRIEN", "$"},  // found; the apostrophe is dropped
    };
    gConexion().BaseConexion = "CIERRE01";
    for (const auto& c : casos) {
        // Emptied for each row, so the single record expected below is the one this call wrote.
        e.sql("DELETE FROM Control_Acceso");
        Estado().gUsuario = c.usuario;
        gConexion().UsuarioConexion = c.login;
        RegistraIngresoTarea(c.formulario);
        const auto filas = accesos(e);
        ASSERT_EQ(filas.size(), 1) << c.usuario;
        // The executable's name is known only at run time, so the table holds "$" and the
        // fixture's value in capitals takes its place.
        const QString tarea = QString(c.tarea) == "$" ? exe : QString(c.tarea);
        const QString formulario = QString(c.formularioFila) == "$" ? exe : QString(c.formularioFila);
        EXPECT_EQ(filas[0].tarea, tarea) << c.usuario << " " << c.login;
        EXPECT_EQ(filas[0].usuario, c.usuarioFila) << c.usuario;
        EXPECT_EQ(filas[0].formulario, formulario) << c.usuario;
    }
    // Reads the record of the last row of the table, the only one not deleted, so the O'Brien case
    // has to stay last. The lookup needs the apostrophe to find the user; the stored name goes
    // without it but keeps its letter case.
    EXPECT_EQ(accesos(e)[0].nombreUsuario, "OBrien");
    EXPECT_TRUE(guion->mensajes.isEmpty()) << guion->textosMostrados().join("|").toStdString();
}

// A task lookup that fails is not "no task": no record without its task is
// written, and the caller gets the reason to say (the start stops there).
TEST_F(RegistraIngreso, FailedLookupWritesNothingAndGivesTheReason) {
    // With the login equal to the database's name, a user without a task would get a record
    // bearing the executable's name. Choosing that case shows that a failed lookup does not slip
    // into the same fallback.
    gConexion().BaseConexion = "CIERRE01";
    gConexion().UsuarioConexion = "CIERRE01";
    e.sql("DROP TABLE TA_TAREAS");
    Estado().gUsuario = "CAJERO1";
    ErrorInfo error;
    EXPECT_FALSE(RegistraIngresoTarea({}, &error));
    EXPECT_NE(error.numero, 0);
    EXPECT_TRUE(error.descripcion.contains("TA_TAREAS", Qt::CaseInsensitive)) << error.descripcion.toStdString();
    EXPECT_TRUE(accesos(e).isEmpty());
    EXPECT_TRUE(guion->mensajes.isEmpty()) << guion->textosMostrados().join("|").toStdString();

    // Found again, the record is written.
    e.sql("CREATE TABLE TA_TAREAS (USUARIO TEXT, TAREA TEXT)");
    // The new table is empty, so this is the plain "no task" case, and the record is written
    // through the fallback. The same ErrorInfo is passed again to show that the earlier failure is
    // cleared.
    EXPECT_TRUE(RegistraIngresoTarea({}, &error));
    EXPECT_EQ(error.numero, 0);
    EXPECT_EQ(accesos(e).size(), 1);
}

TEST_F(RegistraIngreso, FailedInsertIsShownAndDoesNotStop) {
    // The lookup's tables stay, so only the INSERT can fail. Unlike a failed lookup, which is
    // handed back without a box, this one is told to the operator in a single message.
    e.sql("DROP TABLE Control_Acceso");
    Estado().gUsuario = "CAJERO1";
    RegistraIngresoTarea();
    ASSERT_EQ(guion->mensajes.size(), 1);
    EXPECT_EQ(guion->mensajes[0].titulo, "Aviso al Operador!");
}

TEST(RegistraIntentoFallido, AuditRowOfTheAttempt) {
    EstadoConBase e;
    RelojFijo reloj(QDateTime(QDate(2024, 12, 31), QTime(18, 5, 9)));
    // A name full of quotes, read back below character for character: it was stored as text and
    // did not alter the statement.
    Estado().gUsuario = "x' OR '1'='1";
    RegistraIntentoFallido();
    QSqlQuery q(e.base.cn().BaseDatos());
    ASSERT_TRUE(q.exec("SELECT Tipo_accion, IdComplemento, SYSTEMUSER, Usuario, Cuenta, IdComprobante FROM V_MV_CPTEACCIONES"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "A");
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toString(), "Intento de inicio de sesion fallido");
    EXPECT_EQ(q.value(3).toString(), "x' OR '1'='1");
    // toString() gives an empty text for NULL too, so these two checks accept either form.
    EXPECT_EQ(q.value(4).toString(), "");
    EXPECT_EQ(q.value(5).toString(), "");
    // One attempt leaves exactly one row.
    EXPECT_FALSE(q.next());
}

// ---- ObtieneIP ------------------------------------------------------------------------

TEST(ObtieneIP, HostPartOfAServerText) {
    // Only the first "/" and the first ":" cut the text: "tcp/srv:1433" becomes "srv:1433" and
    // then "srv". A backslash, a comma or blanks around the name are left as they are.
    const QList<QPair<QString, QString>> casos = {
        {"srv", "srv"},
        {"srv:1433", "srv"},
        {"tcp/srv", "srv"},
        {"tcp/srv:1433", "srv"},
        {"192.168.0.10:1433", "192.168.0.10"},
        {"/srv", "srv"},
        {"srv:", "srv"},
        {"a/b/c:1:2", "b/c"},            // after the first "/", before the first ":"
        {"SRV\\SQLEXPRESS", "SRV\\SQLEXPRESS"},
        {"srv,1433", "srv,1433"},
        {" srv ", " srv "},
        {"", ""},
    };
    for (const auto& [texto, host] : casos) EXPECT_EQ(ObtieneIP(texto), host) << texto.toStdString();
}

// ---- CfgMasUsadas -------------------------------------------------------------------

QString valorCfg(EstadoConBase& e, const QString& clave) {
    return e.base.valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '" + clave + "'").toString();
}

void claveCfg(EstadoConBase& e, const QString& clave, const QString& valor) {
    // The key and value are spliced into the statement, so they must not contain an apostrophe;
    // sql() throws if the insert fails.
    e.sql("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('" + clave + "', 'DATOS', '" + valor + "')");
}

TEST(CfgMasUsadas, EmptyConfigurationGetsTheDefaults) {
    EstadoConBase e;
    Estado().gUsuario = "NADIE";
    // Different from the default background, so the check below shows that the call really set it.
    Estado().gCFondo = 0xFFFFFF;
    CfgMasUsadas();
    const EstadoEjecucion& s = Estado();
    EXPECT_EQ(s.gTablaConfiguracion, "ta_configuracion");
    EXPECT_FALSE(s.gMostrarStockEnConsultas);
    EXPECT_EQ(s.gTituloClientes, "");
    EXPECT_EQ(s.gTituloProveedores, "");
    EXPECT_FALSE(s.gExigeClaveConsultaLike);
    EXPECT_EQ(s.gCantidadDecimales, " ");  // as read: a missing key
    EXPECT_EQ(s.gUNegocio, "   1");
    // With neither colour stored, both read as 0. Equal colours would make text unreadable, so the
    // defaults are taken and also written to the table.
    EXPECT_EQ(s.gCFondo, 16774118);
    EXPECT_EQ(s.gCLetra, 0);
    EXPECT_FALSE(s.gMaderera);
    EXPECT_FALSE(s.gUtilizarFechaDia);
    // Written back for the next start.
    EXPECT_EQ(valorCfg(e, "CFONDO"), "16774118");
    EXPECT_EQ(valorCfg(e, "CLETRA"), "0");
    EXPECT_EQ(e.base.valor("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'CFONDO'").toString(), "DATOS");
    // The two rows are the colours; looking up the other missing keys creates nothing.
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 2);
}

TEST(CfgMasUsadas, ReadsTheKeysAndTheBusinessUnit) {
    EstadoConBase e;
    // The padding is part of the value: the unit comes back as "   7", whereas a title such as "
    // Clientes " is trimmed.
    usuario(e, "O'BRIEN", "VEXA", "x", false, QString("   7"));
    // The yes settings are written here as "si", "SI" and "Si" to show that letter case does not
    // count.
    claveCfg(e, "MOSTRARSTOCKENCONSULTAS", "si");
    claveCfg(e, "TITULOCLIENTES", " Clientes ");
    claveCfg(e, "TITULOPROVEEDORES", "Proveedores");
    claveCfg(e, "EXIGECLAVECONSULTALIKEARTICULOS", "SI");
    claveCfg(e, "CANTIDADDECIMALES", "3");
    claveCfg(e, "CFONDO", "0");
    claveCfg(e, "CLETRA", "255");
    claveCfg(e, "UTILIZARFECHADIA", "Si");
    Estado().gUsuario = "O'Brien";
    GuionDialogos guion;
    CfgMasUsadas();
    const EstadoEjecucion& s = Estado();
    EXPECT_TRUE(s.gMostrarStockEnConsultas);
    EXPECT_EQ(s.gTituloClientes, "Clientes");
    EXPECT_EQ(s.gTituloProveedores, "Proveedores");
    EXPECT_TRUE(s.gExigeClaveConsultaLike);
    EXPECT_EQ(s.gCantidadDecimales, "3");
    EXPECT_EQ(s.gUNegocio, "   7");
    // Background 0 and letter 255 differ, so the stored pair is valid and stays; only the value
    // used at run time is replaced.
    EXPECT_EQ(s.gCFondo, 15072511);  // light yellow in place of black
    EXPECT_EQ(s.gCLetra, 255);
    EXPECT_TRUE(s.gUtilizarFechaDia);
    EXPECT_EQ(valorCfg(e, "CFONDO"), "0");  // nothing written
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 8);
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

TEST(CfgMasUsadas, BusinessUnitWithoutRowOrValue) {
    EstadoConBase e;
    usuario(e, "SINUNIDAD", "VEXA", "x");
    struct Caso {
        const char* usuario;
        const char* previo;
        const char* esperado;
    };
    // A row with a null unit overrides the previous "  99" with "   1", but a user without a row
    // keeps it. The default is used for such a user only when nothing was set before.
    const Caso casos[] = {
        {"SINUNIDAD", "  99", "   1"},  // a row with a null UNegocio
        {"NADIE", "  99", "  99"},      // no row: kept
        {"NADIE", "", "   1"},
    };
    for (const auto& c : casos) {
        Estado().gUsuario = c.usuario;
        Estado().gUNegocio = c.previo;
        CfgMasUsadas();
        EXPECT_EQ(Estado().gUNegocio, QString(c.esperado)) << c.usuario << " " << c.previo;
    }
}

TEST(CfgMasUsadas, FocusColours) {
    struct Caso {
        const char* fondo;  // nullptr: no row
        const char* letra;
        qint32 gCFondo;
        qint32 gCLetra;
        const char* fondoGuardado;  // after the call
        const char* letraGuardada;
    };
    // Two rules meet here. Equal colours bring back the defaults and store them, as with "5" and
    // "5", where the table ends with 16774118 and 0 although gCLetra stays 5. Otherwise the table
    // is left alone and only certain backgrounds are swapped in memory. Both the comma and the
    // point end the whole part, and a number too large for qint32 gives the same background as a
    // stored 0.
    const Caso casos[] = {
        {nullptr, nullptr, 16774118, 0, "16774118", "0"},
        {"16776960", "0", 16774118, 0, "16776960", "0"},  // cyan is replaced, nothing written
        {"0", "255", 15072511, 255, "0", "255"},
        {"5", "5", 16774118, 5, "16774118", "0"},          // equal: defaults written, the read letter kept
        {"12345,9", "1.5", 12345, 1, "12345,9", "1.5"},  // cut to whole numbers
        {"azul", "0", 16774118, 0, "16774118", "0"},       // no number: 0, equal to the letter
        {"99999999999", "7", 15072511, 7, "99999999999", "7"},
    };
    for (const auto& c : casos) {
        // A new database for each row, because a previous call may have written default colours
        // that the next one would read.
        EstadoConBase e;
        // nullptr means that the row does not exist, which is how a missing key is told apart from
        // one with a value.
        if (c.fondo) claveCfg(e, "CFONDO", c.fondo);
        if (c.letra) claveCfg(e, "CLETRA", c.letra);
        CfgMasUsadas();
        EXPECT_EQ(Estado().gCFondo, c.gCFondo) << (c.fondo ? c.fondo : "-");
        EXPECT_EQ(Estado().gCLetra, c.gCLetra) << (c.fondo ? c.fondo : "-");
        EXPECT_EQ(valorCfg(e, "CFONDO"), QString(c.fondoGuardado)) << (c.fondo ? c.fondo : "-");
        EXPECT_EQ(valorCfg(e, "CLETRA"), QString(c.letraGuardada)) << (c.fondo ? c.fondo : "-");
    }
}

TEST(CfgMasUsadas, Maderera) {
    // Here anything except a blank or "no" in any letter case counts as yes, even "x", unlike a
    // setting that has to say "si". A missing row counts as no.
    const QList<QPair<const char*, bool>> casos = {
        {nullptr, false}, {" ", false}, {"", false}, {"NO", false}, {"no", false}, {"No", false},
        {"SI", true},     {"x", true},
    };
    for (const auto& [valor, esperado] : casos) {
        EstadoConBase e;
        if (valor) claveCfg(e, "MADERERA", valor);
        CfgMasUsadas();
        EXPECT_EQ(Estado().gMaderera, esperado) << (valor ? valor : "-");
    }
}

// A read that fails is not a configuration that is empty: nothing is taken
// into the run-time state, no default colour is written over colours nobody
// could read, and the caller gets the reason to say. No box is shown: the
// caller says it once.
TEST(CfgMasUsadas, AFailedReadIsNotAnEmptyConfiguration) {
    // Each statement breaks one of the two reads. Renaming, rather than dropping, keeps the
    // settings table at hand so its rows can still be counted afterwards.
    const QList<QPair<const char*, const char*>> casos = {
        {"the settings", "ALTER TABLE TA_CONFIGURACION RENAME TO TA_CONFIGURACION_X"},
        {"the business unit", "ALTER TABLE TA_USUARIOS RENAME TO TA_USUARIOS_X"},
    };
    for (const auto& [nombre, romper] : casos) {
        SCOPED_TRACE(nombre);
        EstadoConBase e;
        usuario(e, "CAJERO1", "VEXA", "x", false, QString("   7"));
        // Has to follow the user's insert, since the second case takes away the very table that
        // insert needs.
        e.sql(romper);
        Estado().gUsuario = "CAJERO1";
        // These values differ from what an empty configuration or the user's row would give (the
        // unit would be "   7", the decimals " "), so finding them unchanged proves that nothing
        // was taken, not even from the read that worked.
        Estado().gCFondo = 0xFFFFFF;
        Estado().gCLetra = 0;
        Estado().gUNegocio = "  99";
        Estado().gCantidadDecimales = "2";
        GuionDialogos guion;
        ErrorInfo error;
        EXPECT_FALSE(CfgMasUsadas(&error));
        EXPECT_NE(error.numero, 0);
        EXPECT_FALSE(error.descripcion.trimmed().isEmpty());
        EXPECT_EQ(Estado().gCFondo, 0xFFFFFF);
        EXPECT_EQ(Estado().gCLetra, 0);
        EXPECT_EQ(Estado().gUNegocio, "  99");
        EXPECT_EQ(Estado().gCantidadDecimales, "2");
        // The settings table has its new name in the first case and its own in the second, so the
        // count goes to whichever exists. Zero rows means that no default colours were written.
        EXPECT_EQ(e.base.valor("SELECT count(*) FROM sqlite_master WHERE name = 'TA_CONFIGURACION_X'").toInt() > 0
                      ? e.base.contar("TA_CONFIGURACION_X")
                      : e.base.contar("TA_CONFIGURACION"),
                  0);
        EXPECT_TRUE(guion->mensajes.isEmpty()) << guion->textosMostrados().join("|").toStdString();
    }
}

TEST(CfgMasUsadas, ClosedConnectionWritesNothingAndStillSetsTheColours) {
    EstadoConBase e;
    // A connection closed beforehand is treated differently from a read that fails on an open one:
    // the defaults do reach the run-time state, but the table stays empty and no box is shown.
    gConexion().Cerrar();
    GuionDialogos guion;
    CfgMasUsadas();
    EXPECT_EQ(Estado().gCFondo, 16774118);
    EXPECT_EQ(Estado().gUNegocio, "   1");
    EXPECT_EQ(e.base.contar("TA_CONFIGURACION"), 0);
    EXPECT_TRUE(guion->mensajes.isEmpty());
}

}  // namespace
