/*
 * Tests the logic of the ledger editor, ModificaAsientos, without its window, together with the
 * filter text, the start parameter and the cells of the grid model. The Editor fixture makes a
 * scratch demo database the main connection and scripts the prompts. A typical test picks a card
 * collection with cobranzaConTarjeta, fills the boxes and runs the query with abrirEn, then reads
 * rows, colours and balance from the editor. Stored data must be altered before CmdEjecutar, which
 * is what loads the grid.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "BaseTemporal.h"
#include "ImportesAjenos.h"
#include "ModFormato.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FiltroAsientos.h"
#include "FinPrograma.h"
#include "ModConfiguracion.h"
#include "ModificaAsientos.h"
#include "clsBuscador.h"
#include "clsFunciones.h"

namespace {

using M = ModificaAsientos;

// A failed ASSERT leaves just this helper; the calling test is marked as failed but runs on.
void ejecutar(clsConexionBD& cn, const QString& sql) {
    QSqlQuery q(cn.BaseDatos());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
}

// The editor on a scratch copy of the demo database as the main connection.
class Editor : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciarEstado();
        // Marks the settings cache as unloaded, so values read from an earlier test's database are
        // not used with this one.
        gCacheCfgCargada() = false;
        gConexion().ServidorConexion = QStringLiteral("SQLITE");
        gConexion().BaseConexion = base.ruta();
        ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
        // The expected texts, such as "Dif : 0,00", are written for two decimals.
        Estado().gCantidadDecimales = QStringLiteral("2");
    }
    void TearDown() override {
        // The choosers set by the tests capture local variables by reference, so none may outlive
        // its test.
        clsBuscador::EstablecerElector(nullptr);
        // Closed here because the fixture's members, the scratch database among them, are
        // destroyed after TearDown.
        gConexion().Cerrar();
        ReiniciarEstado();
    }
    // A card collection of the demo day: its voucher and the card line.
    struct Cobranza {
        // The voucher parts are as stored; fecha is already in the day/month/year form the date
        // boxes take.
        QString tc, sucursal, numero, letra, fecha;
    };
    // Takes the CBFP line with the lowest ID whose account has the payment means 'TJ', so each run
    // gets the same voucher. The stored date is cut to its first ten characters and rewritten:
    // "2026-12-12" becomes "12/12/2026".
    Cobranza cobranzaConTarjeta() {
        QSqlQuery q(base.cn().BaseDatos());
        EXPECT_TRUE(q.exec("SELECT A.TC, A.SUCURSAL, A.NUMERO, A.LETRA, substr(A.FECHA,1,10) FROM MV_ASIENTOS A "
                           "JOIN MA_CUENTAS C ON A.CUENTA = C.CODIGO WHERE C.MedioDePago = 'TJ' AND A.TC = 'CBFP' "
                           "ORDER BY A.ID LIMIT 1"));
        EXPECT_TRUE(q.next());
        const QDate d = QDate::fromString(q.value(4).toString(), Qt::ISODate);
        return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                d.toString("dd/MM/yyyy")};
    }
    // Internal mode is set before Cargar, and the boxes are filled after it and before CmdEjecutar
    // reads them. Both date boxes get the voucher's own day.
    void abrirEn(M& e, const Cobranza& c) {
        e.gLlamadoInterno = true;
        e.Cargar();
        e.setTexto(M::Tc, c.tc);
        e.setTexto(M::Sucursal, c.sucursal);
        e.setTexto(M::Numero, c.numero);
        e.setTexto(M::Letra, c.letra);
        e.setTexto(M::FechaDesde, c.fecha);
        e.setTexto(M::FechaHasta, c.fecha);
        e.CmdEjecutar();
    }
    BaseTemporal base{true};
    GuionDialogos dialogos;
};

// Each box adds its own " And ..." piece, and empty boxes add nothing. Dates turn from
// "01/12/2026" into '2026-12-01 00:00:00', and a lone lower or upper bound gives an open range.
TEST(FiltroAsientos, FilterTextsAsTheBoxesGiveThem) {
    BaseTemporal b(false);
    struct Caso {
        FiltrosAsientos f;
        const char* esperado;
    };
    FiltrosAsientos hasta;
    hasta.fechaHasta = "12/12/2026";
    FiltrosAsientos ambas;
    ambas.fechaDesde = "01/12/2026";
    ambas.fechaHasta = "12/12/2026";
    FiltrosAsientos cuenta;
    cuenta.cuentaDesde = "1110301";
    FiltrosAsientos rango;
    rango.cuentaDesde = "1";
    rango.cuentaHasta = "2";
    FiltrosAsientos usuario;
    // The characters _ % and [ are wildcards in LIKE; each comes out in brackets so that it
    // matches itself.
    usuario.usuario = "CAJ_1%[";
    FiltrosAsientos unidad;
    // The unit is compared as a right-aligned text of four characters: "1" becomes '   1'.
    unidad.unegocio = "1";
    FiltrosAsientos comprobante;
    comprobante.tc = "FC";
    comprobante.sucursal = "0001";
    comprobante.numero = "00000123";
    comprobante.letra = "A";
    FiltrosAsientos comilla;
    // Doubled apostrophes keep the whole text inside the LIKE pattern, so the OR never becomes a
    // condition.
    comilla.usuario = "x' OR '1'='1";
    const Caso casos[] = {
        {hasta, " And Fecha <= '2026-12-12 00:00:00'"},
        {ambas, " And (Fecha >= '2026-12-01 00:00:00' And Fecha <= '2026-12-12 00:00:00')"},
        {cuenta, " And (Cuenta >= '1110301')"},
        {rango, " And (Cuenta >= '1' And Cuenta <= '2')"},
        {usuario, " And USUARIO_LOGEADO like '%CAJ[_]1[%][[]%'"},
        {unidad, " And UNEGOCIO = '   1'"},
        {comprobante, " And TC = 'FC' And SUCURSAL = '0001' And NUMERO = '00000123' And LETRA = 'A'"},
        {comilla, " And USUARIO_LOGEADO like '%x'' OR ''1''=''1%'"},
        {FiltrosAsientos{}, ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(ArmarFiltroAsientos(b.cn(), c.f).toStdString(), c.esperado);
}

TEST(FiltroAsientos, StartParameterIsReadStrictlyAndUsedOnce) {
    struct Caso {
        const char* parametro;
        bool voucher;
        const char* tc;
        const char* resto;
    };
    // Accepted are a type of up to four characters here, a bar, and 13 characters ending in a
    // letter, with the prefix in either case. Refused are an id of 11 characters, the five-letter
    // type FACTU, a text without a bar, and a 13th character that is a digit.
    const Caso casos[] = {
        {"@desdecomandaFC|000100000123A", true, "FC", "000100000123A"},
        {"@DESDECOMANDACBFP|000200004567B", true, "CBFP", "000200004567B"},
        {"@DesdeComandaFC|0001000001A", false, "", "FC|0001000001A"},
        {"@DESDECOMANDAFACTU|000100000123A", false, "", "FACTU|000100000123A"},
        {"@DESDECOMANDA000100000123A", false, "", "000100000123A"},
        {"@DESDECOMANDAFC|0001000001234", false, "", "FC|0001000001234"},
        {"OTRA COSA", false, "", "OTRA COSA"},
    };
    for (const Caso& c : casos) {
        QString p = QString::fromLatin1(c.parametro);
        const auto v = TomarComprobanteInicio(p);
        EXPECT_EQ(v.has_value(), c.voucher) << c.parametro;
        if (v) {
            EXPECT_EQ(v->tc.toStdString(), c.tc);
            EXPECT_EQ(v->sucursal.size() + v->numero.size() + v->letra.size(), 13);
        }
        // The prefix is taken off even when the rest is refused, while a text without the prefix
        // stays whole.
        EXPECT_EQ(p.toStdString(), c.resto) << c.parametro;
        // With the prefix gone, a second reading of the same text finds no voucher.
        EXPECT_FALSE(TomarComprobanteInicio(p).has_value());
    }
}

TEST_F(Editor, InternalModeShowsTheCardCollectionVoucherByVoucher) {
    const Cobranza c = cobranzaConTarjeta();
    M e;
    abrirEn(e, c);
    const ModeloAsientos& m = e.Modelo();
    // Filas() counts the column headings as row 0, so more than 3 means the voucher's header row
    // and at least two lines.
    ASSERT_GT(m.Filas(), 3);
    // Header row: blue, white bold texts.
    EXPECT_EQ(m.Fila(1).tipo, FilaAsiento::Tipo::Cabecera);
    EXPECT_EQ(m.Texto(1, 1), c.tc + " " + c.sucursal + c.numero + c.letra);
    // Four characters of type, a blank, and the 13 of branch, number and letter; the type keeps
    // its stored padding.
    EXPECT_EQ(m.Texto(1, 1).size(), 4 + 1 + 13);
    EXPECT_TRUE(m.Texto(1, 2).contains(" Uneg: "));
    for (int col = 1; col < m.Columnas(); ++col) EXPECT_EQ(m.Fondo(1, col), ColoresAsientos::kCabecera);
    EXPECT_TRUE(m.Fila(1).celdas[1].negrita);
    EXPECT_EQ(m.Fila(1).celdas[2].letra, ColoresAsientos::kBlanco);
    // The key column exists but has no width, which hides it from the person.
    EXPECT_EQ(m.Ancho(ModeloAsientos::cClave), 0);
    EXPECT_EQ(m.Encabezado(0), "Línea");
    // Lines numbered from 1; grey only where the account allows it.
    int tarjetas = 0;
    for (int r = 2; r < m.Filas(); ++r) {
        ASSERT_EQ(m.Fila(r).tipo, FilaAsiento::Tipo::Linea);
        EXPECT_EQ(m.Texto(r, 0), QString::number(r - 1));
        QSqlQuery q(base.cn().BaseDatos());
        q.prepare("SELECT ifnull(TIPOVISTA,''), ifnull(MedioDePago,'') FROM MA_CUENTAS WHERE CODIGO = ?");
        q.addBindValue(m.Texto(r, 1));
        ASSERT_TRUE(q.exec() && q.next());
        // Lines on accounts with view type CL or PR, or with payment means CH, are locked; the
        // others take typing.
        const bool editable = q.value(0).toString() != "CL" && q.value(0).toString() != "PR" && q.value(1).toString() != "CH";
        EXPECT_EQ(m.Editable(r, 1), editable) << m.Texto(r, 1).toStdString();
        EXPECT_EQ(m.Fondo(r, 1) == ColoresAsientos::kEditable, editable);
        // Column 3 is debit and 4 is credit. The side that isn't a formatted zero is the line's
        // own, and just that amount can be edited; the opposite one stays locked even on an
        // editable line.
        const bool debe = m.Texto(r, 3) != FmtMoneda("0");
        EXPECT_EQ(m.Editable(r, debe ? 3 : 4), editable);
        EXPECT_FALSE(m.Editable(r, debe ? 4 : 3));
        EXPECT_FALSE(m.Fila(r).clave.vacia());
        if (q.value(1).toString() == "TJ") ++tarjetas;
    }
    // The collection was chosen for its card line, so that line has to be among those shown.
    EXPECT_GE(tarjetas, 1);
    EXPECT_TRUE(e.TextoSuma().endsWith("Dif : 0,00")) << e.TextoSuma().toStdString();
    EXPECT_FALSE(e.SumaDesbalanceada());
}

// Every amount of the grid is written by the money formatter, a typed one
// too; the balance label keeps its debit and credit as plain numbers and its
// difference without thousands separators, as its layout gives them.
TEST_F(Editor, EveryAmountOfTheGridIsInTheMoneyFormat) {
    M e;
    e.Cargar();
    e.setTexto(M::FechaDesde, "12/12/2026");
    e.setTexto(M::FechaHasta, "12/12/2026");
    e.CmdEjecutar();
    ModeloAsientos& m = e.Modelo();
    int importes = 0, editable = -1;
    for (int r = 1; r < m.Filas(); ++r) {
        if (m.Fila(r).tipo != FilaAsiento::Tipo::Linea) continue;
        // The amount columns of a line; a cell may be empty, and then it is skipped.
        for (int col : {3, 4, 7, 8, 9, 10, 11}) {
            const QString t = m.Texto(r, col);
            if (t.isEmpty()) continue;
            ++importes;
            EXPECT_TRUE(prueba::EnFormatoMoneda(t)) << r << "," << col << " " << t.toStdString();
        }
        if (editable < 0 && m.Editable(r, 3)) editable = r;
    }
    // Keeps the loop above from passing on a grid with few or no amounts.
    EXPECT_GT(importes, 20);
    ASSERT_GE(editable, 0);
    // Typed with a decimal point and no thousands separator, to show that the text is rewritten:
    // "42161.13" becomes "42.161,13".
    QString tecleado = QStringLiteral("42161.13");
    EXPECT_TRUE(e.TerminarEdicion(editable, 3, tecleado));
    EXPECT_EQ(m.Texto(editable, 3), QStringLiteral("42.161,13"));
    QString otro = QStringLiteral("dos");
    e.TerminarEdicion(editable, 3, otro);
    EXPECT_EQ(m.Texto(editable, 3), QStringLiteral("dos"));  // no amount: GRABAR refuses it
    // The pattern has no place for a thousands separator: "42.161,13" would fail on each of the
    // three lines. Debit and credit may lack decimals, but the difference must have exactly two.
    static const QRegularExpression suma(QStringLiteral(R"(^Debe : -?\d+(,\d+)?\r\nHaber : -?\d+(,\d+)?\r\nDif : -?\d+,\d\d$)"));
    EXPECT_TRUE(suma.match(e.TextoSuma()).hasMatch()) << e.TextoSuma().toStdString();
}

TEST_F(Editor, AHeadingClickSortsTheRowsByTheirText) {
    M e;
    e.Cargar();
    e.setTexto(M::FechaDesde, "12/12/2026");
    e.CmdEjecutar();
    ModeloAsientos& m = e.Modelo();
    const int filas = m.Filas();
    m.sort(ModeloAsientos::cCuenta);
    // Sorting moves rows and must not lose or add one; voucher header rows are sorted by their
    // text along with the lines.
    ASSERT_EQ(m.Filas(), filas);
    for (int r = 2; r < m.Filas(); ++r) EXPECT_LE(QString::compare(m.Texto(r - 1, 1), m.Texto(r, 1), Qt::CaseSensitive), 0);
}

TEST_F(Editor, AnUnbalancedEntryTurnsTheBalanceRed) {
    const Cobranza c = cobranzaConTarjeta();
    // One cent added to a single line of a balanced voucher is the smallest difference the label
    // can show. It has to be stored before abrirEn loads the entry.
    ejecutar(base.cn(), QString("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE + 0.01 WHERE TC = '%1' AND SUCURSAL = '%2' "
                                "AND NUMERO = '%3' AND SECUENCIA = 1")
                            .arg(c.tc, c.sucursal, c.numero));
    M e;
    abrirEn(e, c);
    EXPECT_TRUE(e.SumaDesbalanceada());
    EXPECT_FALSE(e.TextoSuma().endsWith("Dif : 0,00"));
}

TEST_F(Editor, AUserTextNeverChangesTheQuery) {
    M e;
    e.Cargar();
    e.setTexto(M::Usuario, "x' OR '1'='1");
    e.CmdEjecutar();
    // An empty result still has two rows, the headings and one blank row of type Vacia. Had the
    // quoted text escaped its pattern, '1'='1' would have brought lines.
    EXPECT_EQ(e.Modelo().Filas(), 2);
    EXPECT_EQ(e.Modelo().Fila(1).tipo, FilaAsiento::Tipo::Vacia);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(Editor, StartParameterFillsTheBoxesRunsAndIsGone) {
    const Cobranza c = cobranzaConTarjeta();
    // The prefix is in small letters here, and the type goes in without its padding.
    Estado().gParametroAdicional = "@desdecomanda" + c.tc.trimmed() + "|" + c.sucursal + c.numero + c.letra;
    {
        M e;
        // Cargar alone reads the parameter, fills the boxes and runs the query; no CmdEjecutar is
        // needed.
        e.Cargar();
        EXPECT_TRUE(e.VentanaNormal());
        EXPECT_EQ(e.Texto(M::Tc), c.tc.trimmed());
        EXPECT_EQ(e.Texto(M::Sucursal), c.sucursal);
        EXPECT_EQ(e.Texto(M::Numero), c.numero);
        EXPECT_EQ(e.Texto(M::Letra), c.letra);
        EXPECT_GT(e.Modelo().Filas(), 3);
    }
    EXPECT_FALSE(Estado().gParametroAdicional.contains("DESDECOMANDA", Qt::CaseInsensitive));
    // A second editor in the same session must open empty, since the first one used up the
    // parameter.
    M otro;
    otro.Cargar();
    EXPECT_TRUE(otro.Texto(M::Tc).isEmpty());
    EXPECT_EQ(otro.Modelo().Filas(), 2);
}

TEST_F(Editor, FilterBoxesAreCompletedOnEnter) {
    M e;
    e.Cargar();
    struct Caso {
        int caja;
        const char* texto;
        const char* esperado;
    };
    // Enter pads digits with zeros, the branch to four and the number to eight. An empty box stays
    // empty, and "A1" is left as typed because it isn't a number.
    const Caso casos[] = {{M::Sucursal, "12", "0012"}, {M::Numero, "1", "00000001"}, {M::Sucursal, "", ""},
                          {M::Sucursal, "A1", "A1"},   {M::Letra, "a", "a"}};
    for (const Caso& c : casos) {
        e.setTexto(c.caja, c.texto);
        // 13 is the code of Enter; the result tells whether the box accepted its text.
        EXPECT_TRUE(e.TeclaEnCaja(c.caja, 13));
        EXPECT_EQ(e.Texto(c.caja).toStdString(), c.esperado);
    }
    // An optional code becomes the account's code and fills an empty "Hasta".
    e.setTexto(M::CuentaDesde, "vi");
    EXPECT_TRUE(e.TeclaEnCaja(M::CuentaDesde, 13));
    EXPECT_EQ(e.Texto(M::CuentaDesde), "1110301");
    EXPECT_EQ(e.Texto(M::CuentaHasta), "1110301");
    e.setTexto(M::CuentaHasta, "MC");
    // Completing the upper account leaves the lower one alone; the filling goes one way.
    EXPECT_TRUE(e.TeclaEnCaja(M::CuentaHasta, 13));
    EXPECT_EQ(e.Texto(M::CuentaHasta), "1110302");
    EXPECT_EQ(e.Texto(M::CuentaDesde), "1110301");
    // FechaDesde fills an empty FechaHasta only.
    e.setTexto(M::FechaDesde, "12/12/2026");
    EXPECT_TRUE(e.TeclaEnCaja(M::FechaDesde, 13));
    EXPECT_EQ(e.Texto(M::FechaHasta), "12/12/2026");
    e.setTexto(M::FechaDesde, "01/12/2026");
    // FechaHasta is no longer empty, so a new FechaDesde doesn't overwrite it.
    e.TeclaEnCaja(M::FechaDesde, 13);
    EXPECT_EQ(e.Texto(M::FechaHasta), "12/12/2026");
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    // A code the chart lacks keeps the text and the focus.
    e.setTexto(M::CuentaDesde, "9999999");
    EXPECT_FALSE(e.TeclaEnCaja(M::CuentaDesde, 13));
    EXPECT_EQ(e.Texto(M::CuentaDesde), "9999999");
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, "La cuenta ingresada es inexistente");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Aviso al Operador...");
}

TEST_F(Editor, CellAccountsAreRefusedWithTheirReason) {
    const Cobranza c = cobranzaConTarjeta();
    M e;
    abrirEn(e, c);
    // The first row whose account cell takes typing; -1 would mean the voucher has none, and the
    // test stops.
    int fila = -1;
    for (int r = 1; r < e.Modelo().Filas() && fila < 0; ++r)
        if (e.Modelo().Editable(r, 1)) fila = r;
    ASSERT_GT(fila, 0);
    const QString antes = e.Modelo().Texto(fila, 1);
    struct Caso {
        const char* cuenta;
        const char* mensaje;
    };
    // Each refusal has its own message: blanks, a code not in the chart, an account that takes no
    // entries, and accounts not allowed in this place. "ch" gets the last one, not "inexistente",
    // so the short code was resolved before the account was judged.
    const Caso casos[] = {
        {"  ", "Debe ingresar una cuenta"},
        {"9999999", "La cuenta ingresada es inexistente"},
        {"111", "La cuenta ingresada no imputable"},
        {"1130102", "La cuenta ingresada no es válida en este contexto"},
        {"ch", "La cuenta ingresada no es válida en este contexto"},
    };
    for (const Caso& k : casos) {
        // Emptied for each case, so that the check for exactly one message counts just this
        // refusal.
        dialogos->mensajes.clear();
        QString texto = k.cuenta;
        EXPECT_FALSE(e.ValidaCuentaCelda(fila, texto)) << k.cuenta;
        EXPECT_TRUE(e.CuentaInvalida());
        // A refused text is replaced by the account the cell held before, in the caller's own
        // variable.
        EXPECT_EQ(texto, antes);
        ASSERT_EQ(dialogos->mensajes.size(), 1);
        EXPECT_EQ(dialogos->mensajes[0].texto.toStdString(), k.mensaje);
    }
    // An accepted short code is resolved to the full account, and the row's description and
    // payment means are rewritten to match it.
    QString texto = "mc";
    EXPECT_TRUE(e.ValidaCuentaCelda(fila, texto));
    EXPECT_EQ(e.CuentaResuelta(), "1110302");
    EXPECT_EQ(e.Modelo().Texto(fila, 2), "TARJETA MASTERCARD");
    EXPECT_EQ(e.Modelo().Texto(fila, 12), "TJ");
}

TEST_F(Editor, SearchesWriteTheChoiceAndValidate) {
    M e;
    e.Cargar();
    QStringList vistos;
    // Stands in for the person choosing in the search list: it is given the rows and returns the
    // index of the chosen one, here the row with code 1110302, or the first if there is none.
    clsBuscador::EstablecerElector([&](const FilasBuscador& f) {
        vistos = f.columnas;
        for (int i = 0; i < f.filas.size(); ++i)
            if (f.filas[i].value(f.columnas.indexOf("CODIGO")).toString() == "1110302") return i;
        return 0;
    });
    // The search works on the focused box, so the focus has to be set before the command.
    e.CajaEnfocada(M::CuentaDesde);
    EXPECT_TRUE(e.ItemHabilitado("CONSULTAR"));
    e.Comando("consultar");
    EXPECT_EQ(e.Texto(M::CuentaDesde), "1110302");
    // The chosen code goes through the same validation as a typed one, which is why the empty
    // upper box is filled too.
    EXPECT_EQ(e.Texto(M::CuentaHasta), "1110302");
    // The users' search lists names only.
    clsBuscador::EstablecerElector([&](const FilasBuscador& f) {
        vistos = f.columnas;
        return 0;
    });
    e.ClickDerechoEnCaja(M::Usuario);
    EXPECT_EQ(vistos, QStringList{"NOMBRE"});
    EXPECT_FALSE(e.Texto(M::Usuario).isEmpty());
    // A box without a tag: F5 is off and nothing happens.
    e.CajaEnfocada(M::Sucursal);
    EXPECT_FALSE(e.ItemHabilitado("CONSULTAR"));
    // Cleared so that an empty list afterwards proves the chooser was never called.
    vistos.clear();
    e.ClickDerechoEnCaja(M::Sucursal);
    EXPECT_TRUE(vistos.isEmpty());
    // The cell editor on an amount: no search, nothing written.
    e.setCampoActivo(M::kEditorCelda);
    e.setEtiquetaEditor({});
    e.TextoEditor = "150";
    e.CmdConsultar();
    EXPECT_TRUE(vistos.isEmpty());
    EXPECT_EQ(e.TextoEditor, "150");
}

TEST_F(Editor, CommandsOfTheToolbar) {
    const Cobranza c = cobranzaConTarjeta();
    M e;
    abrirEn(e, c);
    EXPECT_FALSE(e.ItemHabilitado("NUEVO"));
    EXPECT_FALSE(e.ItemHabilitado("BORRAR"));
    EXPECT_TRUE(e.ItemHabilitado("GRABAR"));
    EXPECT_TRUE(e.ItemHabilitado("REPORTE"));
    // Cancelling empties the grid down to its blank row but keeps the filter in the boxes.
    e.Comando("Cancelar");
    EXPECT_EQ(e.Modelo().Filas(), 2);
    EXPECT_EQ(e.Texto(M::Tc), c.tc);
    // Outside internal mode, GRABAR answers with a notice that data is saved automatically, and
    // closing ends the program.
    e.gLlamadoInterno = false;
    e.Comando("GRABAR");
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith("LOS DATOS SE GRABAN AUTOMATICAMENTE"));
    // Must exist before AlCerrar is called: it counts the end of the program, which the test then
    // sees as an exception.
    CapturaFin fin;
    EXPECT_THROW(e.AlCerrar(), FinDelPrograma);
    EXPECT_EQ(fin.veces, 1);
    // Back in internal mode, closing the editor must leave the calling program running.
    e.gLlamadoInterno = true;
    EXPECT_NO_THROW(e.AlCerrar());
}

// Every cell of the grid but the hidden key, with its colours and flags.
QStringList celdasVisibles(const ModeloAsientos& m) {
    QStringList r;
    for (int f = 1; f < m.Filas(); ++f) {
        QString t = QString::number(int(m.Fila(f).tipo));
        for (int c = 0; c < m.Columnas(); ++c) {
            // The key is left out so that two loads can be compared by what the person sees,
            // whatever their lines hold as stored.
            if (c == ModeloAsientos::cClave) continue;
            const CeldaAsiento& x = m.Fila(f).celdas.at(c);
            // Text, background, letter colour, bold and editable in one string, so a difference in
            // a single flag makes the rows unequal.
            t += QStringLiteral("|%1:%2:%3:%4:%5").arg(x.texto).arg(x.fondo).arg(x.letra).arg(x.negrita).arg(x.editable);
        }
        r << t;
    }
    return r;
}

TEST_F(Editor, VoucherAndSideTextsDifferingInCaseOrBlanksLoadTheSameGrid) {
    const Cobranza c = cobranzaConTarjeta();
    M antes;
    // Set before the load, as in the second editor below, so that both grids carry the same header
    // data columns.
    antes.DatosCabecera = true;
    abrirEn(antes, c);
    const QStringList esperado = celdasVisibles(antes.Modelo());
    // Makes sure there is a header and at least two lines, so that the later comparison isn't
    // between near-empty grids.
    ASSERT_GT(esperado.size(), 2);
    const QString suma = antes.TextoSuma();
    const QString donde = QString(" WHERE TC = '%1' AND SUCURSAL = '%2' AND NUMERO = '%3' AND LETRA = '%4'")
                              .arg(c.tc, c.sucursal, c.numero, c.letra);
    // The second line's voucher type in small letters, every side mark in
    // small letters with a trailing blank.
    ejecutar(base.cn(), "UPDATE MV_ASIENTOS SET TC = lower(TC) || ' '" + donde + " AND SECUENCIA = 2");
    ejecutar(base.cn(), "UPDATE MV_ASIENTOS SET [DEBE-HABER] = lower([DEBE-HABER]) || ' '" + donde);
    M despues;
    despues.DatosCabecera = true;
    abrirEn(despues, c);
    EXPECT_EQ(celdasVisibles(despues.Modelo()), esperado);
    EXPECT_EQ(despues.TextoSuma(), suma);
    for (int f = 2; f < despues.Modelo().Filas(); ++f) {
        const FilaAsiento& l = despues.Modelo().Fila(f);
        // The hidden key column shows the line's key to the grid and the report.
        ModeloAsientos& m = despues.Modelo();
        EXPECT_TRUE(l.clave.Texto().startsWith(" CUENTA='" + m.Texto(f, ModeloAsientos::cCuenta) + "' AND PERIODO='"));
        EXPECT_EQ(m.Texto(f, ModeloAsientos::cClave), l.clave.Texto());
        // The model's index counts data rows from 0 while Texto counts from 1, hence f - 1 for the
        // same row.
        EXPECT_EQ(m.data(m.index(f - 1, ModeloAsientos::cClave), Qt::DisplayRole).toString(), l.clave.Texto());
        // The mark is kept as stored, trailing blank included, although the grid shows the line as
        // before. It also proves that the update reached each line, the second one with its
        // altered type too.
        EXPECT_TRUE(l.debeHaberOriginal.endsWith(' '));
    }
}

TEST_F(Editor, ContainsAccountKeepsWholeVouchersAndQueriesStayBounded) {
    ejecutar(base.cn(), "INSERT INTO TA_ESTADOS (CODIGO, DESCRIPCION) VALUES ('1', 'BUENOS AIRES')");
    // Gives the vouchers a province and a tax number, so that the header data columns checked
    // below have something to show.
    ejecutar(base.cn(), "UPDATE V_MV_CPTE SET IDprovincia = '1', DOCUMENTONUMERO = '20123456789'");
    M e;
    e.Cargar();
    e.DatosCabecera = true;
    e.setTexto(M::ContieneCuenta, "1110301");
    e.CmdEjecutar();
    const ModeloAsientos& m = e.Modelo();
    // Kept to compare with the unfiltered run further down.
    const int consultas = e.ConsultasUltimaCarga();
    int cabeceras = 0;
    // Tells whether the voucher being walked has shown a line on the wanted account yet; each
    // header row starts it again.
    bool conVisa = false;
    for (int r = 1; r < m.Filas(); ++r) {
        if (m.Fila(r).tipo == FilaAsiento::Tipo::Cabecera) {
            // A header closes the voucher before it, so the flag is checked here; the first header
            // has none before it.
            if (cabeceras > 0) {
                EXPECT_TRUE(conVisa);
            }
            ++cabeceras;
            conVisa = false;
        } else {
            conVisa = conVisa || m.Texto(r, 1) == "1110301";
            EXPECT_TRUE(m.Texto(r, 12).contains(") Cuit:")) << m.Texto(r, 12).toStdString();
        }
    }
    EXPECT_GT(cabeceras, 0);
    // Header data widens the grid to 16 columns, with the main account in column 12 and the
    // province in 13.
    EXPECT_EQ(m.Columnas(), 16);
    EXPECT_EQ(m.Encabezado(12), "Cuenta principal");
    bool conProvincia = false;
    for (int r = 1; r < m.Filas(); ++r) conProvincia = conProvincia || m.Texto(r, 13) == "BUENOS AIRES";
    EXPECT_TRUE(conProvincia);
    // Everything: the same number of statements.
    e.setTexto(M::ContieneCuenta, "");
    e.CmdEjecutar();
    EXPECT_GT(e.Modelo().Filas(), m.Filas() / 2);
    // The account filter takes one statement of its own, so the run without it needs exactly one
    // fewer. The count doesn't grow with the vouchers loaded, as it would with a query per voucher
    // or line.
    EXPECT_EQ(e.ConsultasUltimaCarga(), consultas - 1);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// Every cell keeps what is written into it, whichever column it is and
// however few of the row's other cells hold anything; a cell cut off by a
// smaller row comes back empty and plain.
TEST(CeldasAsiento, EveryColumnKeepsItsTextColoursAndFlags) {
    using namespace ColoresAsientos;
    ModeloAsientos m;
    m.Inicializar(true);
    FilaAsiento cabecera = ModeloAsientos::FilaVacia(m.Columnas());
    cabecera.tipo = FilaAsiento::Tipo::Cabecera;
    // Two equal rows: the first is written, the second stays untouched to show that writes don't
    // spill into it.
    m.Reemplazar({cabecera, cabecera});
    ASSERT_EQ(m.Columnas(), 16);
    // The letter colour is taken two places after the background, so the two differ in each column
    // and a mix-up shows. Column 3, for example, gets background kIva, letter kNinguno, bold and
    // editable.
    const qint32 colores[] = {kNinguno, kCabecera, kEditable, kIva, kBlanco};
    const auto texto = [](int col) { return QStringLiteral("c%1").arg(col); };
    for (int col = 0; col < 16; ++col) {
        // A cell never written gives a null text, not merely an empty one.
        EXPECT_TRUE(m.Texto(1, col).isNull()) << col;
        EXPECT_EQ(m.Fondo(1, col), kNinguno) << col;
        EXPECT_FALSE(m.Editable(1, col)) << col;
        m.setTexto(1, col, texto(col));
        CeldasAsiento& c = m.FilaModificable(1).celdas;
        c.setFondo(col, colores[col % 5]);
        c.setLetra(col, colores[(col + 2) % 5]);
        c.setNegrita(col, col % 2 == 1);
        c.setEditable(col, col % 3 == 0);
    }
    // Reads back after all the columns are written, so a later write that disturbed an earlier
    // column is caught.
    for (int col = 0; col < 16; ++col) {
        const CeldaAsiento c = m.Fila(1).celdas.at(col);
        EXPECT_EQ(m.Texto(1, col), texto(col)) << col;
        EXPECT_EQ(m.data(m.index(0, col), Qt::DisplayRole).toString(), texto(col)) << col;
        EXPECT_EQ(c.fondo, colores[col % 5]) << col;
        EXPECT_EQ(m.Fondo(1, col), colores[col % 5]) << col;
        EXPECT_EQ(c.letra, colores[(col + 2) % 5]) << col;
        // The model offers a font just for bold cells; for the others the role is invalid and the
        // view's own font applies.
        EXPECT_EQ(m.data(m.index(0, col), Qt::FontRole).isValid(), col % 2 == 1) << col;
        EXPECT_EQ(m.Editable(1, col), col % 3 == 0) << col;
        EXPECT_EQ(bool(m.flags(m.index(0, col)) & Qt::ItemIsEditable), col % 3 == 0) << col;
        // The other row holds nothing.
        EXPECT_TRUE(m.Texto(2, col).isNull()) << col;
        EXPECT_EQ(m.Fondo(2, col), kNinguno) << col;
        // Likewise, a cell with kNinguno reports no background at all instead of a colour.
        EXPECT_FALSE(m.data(m.index(1, col), Qt::BackgroundRole).isValid()) << col;
    }
    CeldasAsiento& c = m.FilaModificable(1).celdas;
    // Cutting to 5 cells and growing back to 16 must not revive old contents: columns 0 to 4 keep
    // theirs, 5 to 15 return without text, colour or flags.
    c.resize(5);
    c.resize(16);
    for (int col = 0; col < 16; ++col) {
        EXPECT_EQ(m.Texto(1, col), col < 5 ? texto(col) : QString()) << col;
        EXPECT_EQ(m.Fondo(1, col), col < 5 ? colores[col % 5] : kNinguno) << col;
        EXPECT_EQ(m.Editable(1, col), col < 5 && col % 3 == 0) << col;
    }
}

}  // namespace
