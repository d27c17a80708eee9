#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <algorithm>
#include <cmath>

#include "Billetes.h"
#include "BusquedaCodigo.h"
#include "CierreAperturaCaja.h"
#include "CierreAperturaCajaPruebas.h"
#include "ComunCaja.h"
#include "FondoFijo.h"
#include "FrmBilletes.h"
#include "FrmFondoFijo.h"
#include "ImportesAjenos.h"
#include "DiaDemoPrueba.h"
#include "FrmMsgBox.h"
#include "FrmSalidaCaja.h"
#include "GrabaComprobante.h"
#include "ModFormato.h"
#include "Numeracion.h"
#include "ProgramadorEsperas.h"
#include "UCTecladoNum.h"
#include "SalidaPdfPrueba.h"
#include "TextosSqlServer.h"
#include "clsBuscador.h"
#include "clsFunciones.h"

namespace {

using prueba::SalidaPdf;

class MovimientoCaja : public DiaDemoPrueba {
protected:
    void SetUp() override {
        DiaDemoPrueba::SetUp();
        Estado().gCaja = QStringLiteral("1");
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 12), QTime(18, 5, 0)); });
        cfg("FECHAOPERDESDE", "10/12/2026");
        cfg("FECHAOPERHASTA", "12/12/2026");
        ventana->Logica();
        dialogos->mensajes.clear();
    }
    void TearDown() override {
        clsBuscador::EstablecerElector(nullptr);
        EstablecerFechaServidor(nullptr);
        DiaDemoPrueba::TearDown();
    }
    void cfg(const QString& clave, const QString& valor) {
        ejecutar(QString("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        ejecutar(QString("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                     .arg(clave, valor));
    }
    int contar(const QString& tabla, const QString& condicion = "1=1") {
        return valor(QString("SELECT count(*) FROM %1 WHERE %2").arg(tabla, condicion)).toInt();
    }
    QLineEdit* caja(const QString& campo) { return qobject_cast<QLineEdit*>(s().Campo(campo)); }
    // The lines of the movement with that number: account, side, amount, currency, rate.
    QString filasGrabadas(const QString& numero) {
        return valor("SELECT group_concat(CUENTA || '|' || [DEBE-HABER] || '|' || IMPORTE || '|' || trim(MONEDA) || "
                     "'|' || COTIZACION, ';') FROM (SELECT * FROM MV_ASIENTOS WHERE TC = 'CC' AND NUMERO = '" +
                     numero + "' ORDER BY SECUENCIA)")
            .toString();
    }
    // The text typed into the box as a cashier types it, then Enter when asked.
    QLineEdit* teclear(const QString& campo, const char* texto, bool enter) {
        QLineEdit* l = caja(campo);
        l->setFocus();
        l->selectAll();
        QTest::keyClicks(l, texto);
        if (enter) QTest::keyClick(l, Qt::Key_Return);
        return l;
    }
    QString texto(const QString& campo) { return SalidaCaja::Texto(s().Campo(campo)); }
    void escribir(const QString& campo, const QString& t) { SalidaCaja::FijarTexto(s().Campo(campo), t); }
    SalidaCaja& s() { return ventana->Logica(); }
    int libro() { return valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'CC'").toInt(); }

    // "GRABAR"; the timed notice runs out as soon as it is up.
    void grabar() { s().EjecutarComando("GRABAR"); }

    // Each wait comes due once the event loop that asked for it runs.
    struct ProgramadorInmediato : IProgramadorEsperas {
        ProgramadorInmediato() { EstablecerProgramadorEsperas(this); }
        ~ProgramadorInmediato() override { EstablecerProgramadorEsperas(nullptr); }
        int Programar(qint64 ms, std::function<void()> alVencer) override {
            esperas << ms;
            QTimer::singleShot(0, std::move(alVencer));
            return esperas.size();
        }
        void Cancelar(int) override {}
        QList<qint64> esperas;
    } reloj;
    std::unique_ptr<FrmSalidaCaja> ventana = std::make_unique<FrmSalidaCaja>();
};

TEST_F(MovimientoCaja, OpensWithTheBookOfTheCashVoucherAndItsDefaults) {
    const int siguiente = libro();
    EXPECT_EQ(texto("TC").trimmed(), "CC");
    EXPECT_EQ(texto("SUCURSAL"), "0001");
    EXPECT_EQ(texto("NUMERO").toInt(), siguiente);
    EXPECT_EQ(texto("LETRA"), "X");
    EXPECT_EQ(texto("Fecha"), "12/12/2026");
    EXPECT_EQ(texto("CuentaContra"), "511");
    EXPECT_EQ(texto("Observaciones"), "Egreso de caja");
    EXPECT_EQ(ventana->CmbTipo->currentText(), "Egresos");
    EXPECT_GT(ventana->cboUNegocio->count(), 0);
    EXPECT_EQ(ventana->windowTitle(), "Movimientos de Caja");
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
}

struct CasoMovimiento {
    const char* tipo;
    const char* importe;
    const char* ladoCaja;
    const char* ladoContra;
    double cab;
    double importeFila;
};

TEST_F(MovimientoCaja, SavesTwoRowsTheApplicationTheBookAndTheControlRow) {
    const CasoMovimiento casos[] = {
        {"Egresos", "150", "H", "D", 150, 150},
        {"ingresos", "1.234,50", "D", "H", 1234.5, 1234.5},
        {"Egresos", "-150", "H", "D", -150, 150},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.importe);
        const int antes = libro();
        const QString numero = texto("NUMERO");
        ventana->CmbTipo->setCurrentText(c.tipo);
        escribir("Cuenta", "1110101");
        escribir("Importe", c.importe);
        escribir("Observaciones", "Pago a O'Brien");
        dialogos->mensajes.clear();
        grabar();
        ASSERT_FALSE(s().HayError) << dialogos->textosMostrados().join('|').toStdString();
        const QString donde = QString("TC = 'CC' AND NUMERO = '%1'").arg(numero);
        EXPECT_EQ(contar("MV_ASIENTOS", donde), 2);
        EXPECT_EQ(valor("SELECT [DEBE-HABER] FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND " + donde).toString(),
                  c.ladoCaja);
        EXPECT_EQ(valor("SELECT [DEBE-HABER] FROM MV_ASIENTOS WHERE SECUENCIA = 2 AND CUENTA = '511' AND " + donde)
                      .toString(),
                  c.ladoContra);
        EXPECT_DOUBLE_EQ(valor("SELECT IMPORTE FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND " + donde).toDouble(),
                         c.importeFila);
        EXPECT_DOUBLE_EQ(valor("SELECT CabImporte FROM MV_ASIENTOS WHERE SECUENCIA = 2 AND " + donde).toDouble(),
                         c.cab);
        EXPECT_EQ(valor("SELECT Detalle FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND " + donde).toString(),
                  "Pago a O'Brien");
        EXPECT_EQ(valor("SELECT IDCAJAS || '|' || USUARIO_LOGEADO || '|' || TIPO_REG FROM MV_ASIENTOS WHERE " + donde)
                      .toString(),
                  "   1|CAJERO1|CJ");
        EXPECT_TRUE(valor("SELECT Fechahora_Grabacion FROM MV_ASIENTOS WHERE " + donde).toString().startsWith(
            "2026-12-12 18:05"));
        EXPECT_EQ(contar("MV_APLICACION", "TC = 'VJ' AND CUENTA = '511' AND IDCOMPROBANTE_ORIGEN = '0001" + numero +
                                              "X'"),
                  1);
        EXPECT_EQ(contar("V_MV_CTROL_CPTE", donde), 1);
        EXPECT_EQ(libro(), antes + 1);
        // Cleared for the next movement, with the next number proposed.
        EXPECT_EQ(texto("Importe"), "");
        EXPECT_EQ(texto("Observaciones"), "Egreso de caja");
        EXPECT_EQ(texto("NUMERO").toInt(), numero.toInt() + 1);
        EXPECT_EQ(reloj.esperas.last(), 2000);
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    }
}

TEST_F(MovimientoCaja, AConceptReadingNullStaysTextAndALetterAccountIsQuoted) {
    ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('0511A', 'Gastos varios', 0)");
    const QString numero = texto("NUMERO");
    escribir("Cuenta", "1110101");
    escribir("CuentaContra", "0511A");
    escribir("Importe", "10");
    escribir("Observaciones", "null");
    grabar();
    ASSERT_FALSE(s().HayError) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(contar("MV_ASIENTOS", "Detalle = 'null' AND NUMERO = '" + numero + "'"), 2);
    EXPECT_EQ(contar("MV_APLICACION", "CUENTA = '0511A' AND NUMERO_ORIGEN = '" + numero + "'"), 1);
}

// The save as SQL Server receives it: each text one statement, no id read in
// a batch, the concept (an apostrophe, a backslash ending a line) written
// through the connection's literal as SQL Server's dialect writes it and
// stored as typed, the dates SQL Server's, and a T-SQL parser reads every text.
TEST_F(MovimientoCaja, OnSqlServerTheSaveSendsOneStatementPerTextAndTheConceptAsTyped) {
    prueba::RegistrandoSqlServer registrando;
    gConexion().Cerrar();
    ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
    const QString concepto = QStringLiteral("Pago d'Angelo\\\nseña");
    const QString numero = texto("NUMERO");
    escribir("Cuenta", "1110101");
    escribir("Importe", "150");
    escribir("Observaciones", concepto);
    grabar();
    ASSERT_FALSE(s().HayError) << dialogos->textosMostrados().join('|').toStdString();

    const QString donde = "TC = 'CC' AND NUMERO = '" + numero + "'";
    EXPECT_EQ(contar("MV_ASIENTOS", donde), 2);
    EXPECT_EQ(valor("SELECT Detalle FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND " + donde).toString(), concepto);
    const QStringList todos = registrando.registro.Todos();
    EXPECT_EQ(prueba::TextosNoSueltos(todos), QStringList{}) << prueba::TextosNoSueltos(todos).join('\n').toStdString();
    const auto conConcepto = std::count_if(todos.cbegin(), todos.cend(), [&](const QString& t) {
        return t.startsWith("INSERT INTO MV_ASIENTOS") && t.contains(DialectoSqlServer().LiteralTexto(concepto));
    });
    EXPECT_EQ(conConcepto, 2) << todos.join('\n').toStdString();
    EXPECT_EQ(prueba::FormasDeSqlite(todos), QStringList{}) << prueba::FormasDeSqlite(todos).join('\n').toStdString();
    const prueba::LecturaTsql lectura = prueba::LeerComoTsql(todos);
    EXPECT_EQ(lectura.codigo, 0) << lectura.salida.toStdString();
}

TEST_F(MovimientoCaja, AFaultInTheLastStatementLeavesNothing) {
    ejecutar("CREATE TRIGGER falla BEFORE INSERT ON V_MV_CTROL_CPTE BEGIN SELECT RAISE(ABORT, 'falla simulada'); END");
    const int antes = libro();
    const int asientos = contar("MV_ASIENTOS");
    const int aplicaciones = contar("MV_APLICACION");
    escribir("Cuenta", "1110101");
    escribir("Importe", "150");
    s().EjecutarComando("GRABAR");
    EXPECT_TRUE(s().HayError);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].titulo, "CV - Aviso al Usuario");
    EXPECT_EQ(contar("MV_ASIENTOS"), asientos);
    EXPECT_EQ(contar("MV_APLICACION"), aplicaciones);
    EXPECT_EQ(libro(), antes);
    EXPECT_EQ(gConexion().NivelTransaccion(), 0);
    EXPECT_EQ(texto("Importe"), "150,00");  // kept for another try
}

// A full disk at the ledger's rows: the one message says the disk's words
// and that the movement was not stored; nothing is, and the amount stays.
TEST_F(MovimientoCaja, AFullDiskSaysItsWordsAndThatTheMovementWasNotStored) {
    ejecutar("CREATE TRIGGER disco_lleno BEFORE INSERT ON MV_ASIENTOS BEGIN "
             "SELECT RAISE(ABORT, 'database or disk is full'); END");
    const int antes = libro();
    const int asientos = contar("MV_ASIENTOS");
    escribir("Cuenta", "1110101");
    teclear("Importe", "150", false);
    grabar();
    EXPECT_TRUE(s().HayError);
    ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
    const QString dicho = dialogos->mensajes[0].texto;
    EXPECT_TRUE(dicho.startsWith(QStringLiteral("No se pudo asignar espacio en la base de datos porque el disco está "
                                                "lleno.")))
        << dicho.toStdString();
    EXPECT_TRUE(dicho.endsWith(QStringLiteral("\r\nNo se grabó el movimiento."))) << dicho.toStdString();
    EXPECT_EQ(contar("MV_ASIENTOS"), asientos);
    EXPECT_EQ(libro(), antes);
    EXPECT_TRUE(s().Grabados.isEmpty());
    EXPECT_EQ(texto("Importe"), "150,00");
}

TEST_F(MovimientoCaja, ANumberTakenByAnotherWorkstationIsReplacedAndAnnounced) {
    const QString propuesto = texto("NUMERO");
    // The other workstation saves the same proposal first.
    {
        clsNumeracion otra(&base->cn());
        GrabaComprobante::Comprobante c{"CC", "0001", propuesto, "X", "12/12/2026"};
        bool modifica = false;
        QString suc, num, letra;
        otra.Obtener_Nro_Comprobante("CC", suc, num, letra, modifica, true, "   1");
        const auto r = GrabaComprobante::Grabar(otra, base->cn(), c, [&](const GrabaComprobante::Registracion& reg) {
            return QStringList{QString("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                       "[DEBE-HABER], IMPORTE, MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]) "
                                       "VALUES ('CC  ', '0001', '%1', 'X', 1, '1110101', 'H', 5, 12, %2, '%3', %4)")
                                   .arg(propuesto)
                                   .arg(reg.periodo)
                                   .arg(reg.tipoReg)
                                   .arg(reg.numeroAsiento)};
        });
        ASSERT_EQ(r.resultado, GrabaComprobante::Resultado::Grabado) << r.mensaje.toStdString();
    }
    escribir("Cuenta", "1110101");
    escribir("Importe", "80");
    grabar();
    ASSERT_FALSE(s().HayError) << dialogos->textosMostrados().join('|').toStdString();
    const QString nuevo = QString::number(propuesto.toInt() + 1).rightJustified(8, '0');
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_EQ(dialogos->mensajes[0].texto, "El numero asignado es: 0001 " + nuevo + "X");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Aviso al Operador");
    EXPECT_EQ(contar("MV_ASIENTOS", "IMPORTE = 80 AND NUMERO = '" + nuevo + "'"), 2);
    EXPECT_TRUE(s().NumeroAsignado.isEmpty());
}

TEST_F(MovimientoCaja, FiveDuplicatesInARowWriteNothingAndSaySo) {
    // Every try meets a duplicate key.
    ejecutar("CREATE TABLE estorbo (id INTEGER PRIMARY KEY)");
    ejecutar("INSERT INTO estorbo VALUES (1)");
    ejecutar("CREATE TRIGGER duplica BEFORE INSERT ON MV_APLICACION BEGIN INSERT INTO estorbo VALUES (1); END");
    const int asientos = contar("MV_ASIENTOS");
    const int antes = libro();
    ventana->ChkImprimir->setChecked(true);
    SalidaPdf salida;
    EstablecerSalidaReporte(&salida);
    escribir("Cuenta", "1110101");
    escribir("Importe", "150");
    s().EjecutarComando("GRABAR");
    EstablecerSalidaReporte(nullptr);
    ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(dialogos->mensajes[0].texto,
              "Se ha detectado la numeracion duplicada!\nCambie la misma y vuelva a intentarlo!");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Atención");
    EXPECT_EQ(contar("MV_ASIENTOS"), asientos);
    EXPECT_EQ(libro(), antes);
    EXPECT_TRUE(salida.pdfs.isEmpty());
    EXPECT_EQ(texto("Importe"), "150,00");
    EXPECT_TRUE(s().NumeroAsignado.isEmpty());
    EXPECT_EQ(gConexion().NivelTransaccion(), 0);
}

TEST_F(MovimientoCaja, BothPrintBoxesSendTheSheetThenTheTicket) {
    ventana->ChkImprimir->setChecked(true);
    ventana->ChkImprimirComandera->setChecked(true);
    const QString numero = texto("NUMERO");
    escribir("Cuenta", "1110101");
    escribir("Importe", "321");
    SalidaPdf salida;
    EstablecerSalidaReporte(&salida);
    grabar();
    EstablecerSalidaReporte(nullptr);
    ASSERT_FALSE(s().HayError) << dialogos->textosMostrados().join('|').toStdString();
    ASSERT_EQ(salida.pdfs.size(), 2) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_TRUE(salida.titulos[0].contains("Asientos") && !salida.titulos[0].contains("80"))
        << salida.titulos[0].toStdString();
    EXPECT_TRUE(salida.titulos[1].contains("Asientos_80mm")) << salida.titulos[1].toStdString();
    for (int i = 0; i < 2; ++i) {
        const QString t = salida.texto(i).simplified();
        EXPECT_TRUE(t.contains("1110101") && t.contains("511")) << t.toStdString();
        EXPECT_TRUE(t.contains("321,00")) << t.toStdString();
    }
}

struct CasoCheck {
    const char* campo;
    const char* valor;
    const char* mensaje;  // nullptr: passes
    const char* queda;    // the box's text after a pass (nullptr: unchanged)
};

TEST_F(MovimientoCaja, EachBoxCheckGivesItsMessageOnItsBox) {
    ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, MedioDePago) VALUES ('T1', 'ACTIVO', 1, NULL), "
             "('T11', 'CAJAS', 1, 'EF')");
    const CasoCheck casos[] = {
        {"Fecha", "10/12/2026", nullptr, "10/12/2026"},
        {"Fecha", "12/12/2026", nullptr, "12/12/2026"},
        {"Fecha", "1/12/2026", "La fecha ingresada no respeta los rangos informados en la configuración", nullptr},
        {"Fecha", "9/12/2026", "La fecha ingresada no respeta los rangos informados en la configuración", nullptr},
        {"Fecha", "13/12/2026", "La fecha ingresada no respeta los rangos informados en la configuración", nullptr},
        {"Fecha", "ab/cd/efgh", "Debe ingresar un formato de fecha válido.", nullptr},
        {"Cuenta", "", "Debe ingresar una cuenta", nullptr},
        {"Cuenta", "9999", "La cuenta ingresada es incorrecta.", nullptr},
        {"Cuenta", "511",
         "La cuenta ingresada es incorrecta. Debe ser una cuenta utilizada como Debitos/Creditos bancarios", nullptr},
        {"Cuenta", "EF", nullptr, "1110101"},
        {"Cuenta", "T11", nullptr, "T11"},
        {"Importe", "abc", "Debe ingresar un valor numerico", nullptr},
        {"Importe", "0", nullptr, "0,00"},
        {"Importe", "-12,5", nullptr, "-12,50"},
        {"TC", "", "Debe ingresar un tipo de comprobante", nullptr},
        {"TC", "ZZZ", "El TC ingresado no es válido", nullptr},
        {"TC", "CC", nullptr, "CC"},
        {"SUCURSAL", " ", "Debe ingresar un número de comprobante", nullptr},
        {"SUCURSAL", "12", nullptr, "0012"},
        {"NUMERO", "123", nullptr, "00000123"},
        {"LETRA", "", "Debe ingresar un número de comprobante", nullptr},
        {"CuentaContra", "", "Debe ingresar una cuenta de contra partida", nullptr},
        {"CuentaContra", "9999", "La cuenta ingresada no es válida", nullptr},
        {"CuentaContra", "T1", "La cuenta ingresada no es válida, NO PUDE SER CUENTA TITULO", nullptr},
        {"CuentaContra", "511", nullptr, "511"},
        {"Observaciones", "", nullptr, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " = " + c.valor);
        dialogos->mensajes.clear();
        QWidget* w = s().Campo(c.campo);
        SalidaCaja::FijarTexto(w, c.valor);
        s().CampoValida(w);
        EXPECT_EQ(s().HayError, c.mensaje != nullptr);
        if (c.mensaje) {
            ASSERT_EQ(dialogos->mensajes.size(), 1);
            EXPECT_EQ(dialogos->mensajes[0].texto, c.mensaje);
            EXPECT_EQ(dialogos->mensajes[0].titulo, "CV - Aviso al Usuario");
            EXPECT_EQ(SalidaCaja::Texto(w), c.valor);
        } else {
            EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
            EXPECT_EQ(SalidaCaja::Texto(w), c.queda);
        }
    }
    EXPECT_EQ(ventana->lblCuentaContra->text().isEmpty(), false);
}

TEST_F(MovimientoCaja, AMissingRangeKeyWarnsAndRefusesLaterDates) {
    ejecutar("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERHASTA'");
    escribir("Fecha", "11/12/2026");
    s().CampoValida(s().Campo("Fecha"));
    EXPECT_TRUE(s().HayError);
    EXPECT_EQ(dialogos->textosMostrados(),
              QStringList({"Verifique la configuracion FECHA HASTA en Fechas Operativas Posibles",
                           "La fecha ingresada no respeta los rangos informados en la configuración"}));
}

TEST_F(MovimientoCaja, SavingStopsAtTheFirstFailingBoxAndWritesNothing) {
    const int asientos = contar("MV_ASIENTOS");
    escribir("Cuenta", "1110101");
    escribir("Importe", "15");
    escribir("LETRA", "");
    escribir("NUMERO", "77");
    grabar();
    EXPECT_TRUE(s().HayError);
    EXPECT_EQ(dialogos->textosMostrados(), QStringList({"Debe ingresar un número de comprobante"}));
    EXPECT_EQ(texto("NUMERO"), "00000077");
    EXPECT_EQ(contar("MV_ASIENTOS"), asientos);
}

// The voucher's key (branch, number, letter) is checked where the number
// and the letter are: a branch that is no number is refused like a letter
// that is none, and nothing is written; a branch typed short is stored
// padded in the ledger rows and in the control row alike.
TEST_F(MovimientoCaja, ABranchThatIsNoNumberIsRefusedAndATypedOneIsOneKey) {
    const QString sucursal = texto("SUCURSAL"), numero = texto("NUMERO"), letra = texto("LETRA");
    const auto tablas = [&] {
        return valor("SELECT count(*) || '|' || coalesce(max(rowid), 0) || '|' || "
                     "coalesce(group_concat(TC || SUCURSAL || NUMERO || LETRA || IMPORTE, ','), '') FROM MV_ASIENTOS")
                   .toString() +
               "#" +
               valor("SELECT count(*) || '|' || coalesce(group_concat(TC || SUCURSAL || NUMERO || LETRA, ','), '') "
                     "FROM V_MV_CTROL_CPTE")
                   .toString() +
               "#" + QString::number(libro());
    };
    const QString cierre = "\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo";
    const QString sucursalNoValida =
        " La sucursal Informada no es Valida, la misma debe ser un número de hasta 4 cifras";
    const struct {
        const char* campo;
        const char* valor;
        QString mensaje;
    } casos[] = {
        {"SUCURSAL", "x'%_", sucursalNoValida},
        {"SUCURSAL", "1a", sucursalNoValida},
        {"SUCURSAL", "-1", sucursalNoValida},
        {"NUMERO", "7a", cierre},
        {"LETRA", "Z", " La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " = " + c.valor);
        escribir("SUCURSAL", sucursal);
        escribir("NUMERO", numero);
        escribir("LETRA", letra);
        escribir("Cuenta", "1110101");
        escribir("Importe", "1");
        escribir(c.campo, c.valor);
        const QString antes = tablas();
        dialogos->mensajes.clear();
        grabar();
        EXPECT_TRUE(s().HayError);
        ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_EQ(dialogos->mensajes[0].texto, c.mensaje);
        EXPECT_EQ(dialogos->mensajes[0].titulo, "CV - Aviso al Usuario");
        EXPECT_EQ(tablas(), antes);
        EXPECT_EQ(texto(c.campo), c.valor);  // kept for the cashier to mend
        EXPECT_EQ(gConexion().NivelTransaccion(), 0);
    }

    // A branch typed short: both tables hold 0002, and the number is taken.
    escribir("SUCURSAL", "2");
    escribir("NUMERO", numero);
    escribir("LETRA", letra);
    escribir("Cuenta", "1110101");
    escribir("Importe", "1");
    dialogos->mensajes.clear();
    grabar();
    ASSERT_FALSE(s().HayError) << dialogos->textosMostrados().join('|').toStdString();
    const QString clave = "TC = 'CC' AND NUMERO = '" + numero + "' AND LETRA = '" + letra + "'";
    EXPECT_EQ(valor("SELECT group_concat(DISTINCT SUCURSAL) FROM MV_ASIENTOS WHERE " + clave).toString(), "0002");
    EXPECT_EQ(contar("MV_ASIENTOS", clave + " AND SUCURSAL = '0002'"), 2);
    EXPECT_EQ(contar("V_MV_CTROL_CPTE", clave + " AND SUCURSAL = '0002'"), 1);
    EXPECT_EQ(contar("MV_APLICACION", "IDCOMPROBANTE_ORIGEN = '0002" + numero + letra + "'"), 1);
}

TEST_F(MovimientoCaja, TheSearchFromTheCashAccountOffersMeansOfPayment) {
    ejecutar("UPDATE MA_CUENTAS SET CAJAYBANCO = 1");
    QStringList ofrecidas;
    clsBuscador::EstablecerElector([&](const FilasBuscador& f) {
        const int col = f.columnas.indexOf("CODIGO") >= 0 ? f.columnas.indexOf("CODIGO") : f.columnas.indexOf("Codigo");
        for (const auto& fila : f.filas) ofrecidas << fila.value(col).toString();
        return int(ofrecidas.indexOf("1110101"));
    });
    s().AlEntrar(s().Campo("Cuenta"));
    s().EjecutarComando("consultar");
    EXPECT_TRUE(ofrecidas.contains("1110101"));
    EXPECT_FALSE(ofrecidas.contains("511"));
    EXPECT_EQ(texto("Cuenta"), "1110101");
    EXPECT_FALSE(s().HayError);
}

TEST_F(MovimientoCaja, EscLeavesThroughSalirAndOtherCommandsDoNothing) {
    s().Aceptar = true;
    s().EjecutarComando("otra cosa");
    EXPECT_FALSE(s().Aceptar);
    ventana->show();
    s().EjecutarComando("Salir");
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(MovimientoCaja, EnterChecksAndMovesOnExceptInTheConcept) {
    ventana->show();
    QApplication::setActiveWindow(ventana.get());
    QLineEdit* importe = caja("Importe");
    importe->setFocus();
    QTest::keyClicks(importe, "12,5");
    QTest::keyClick(importe, Qt::Key_Return);
    EXPECT_EQ(importe->text(), "12,50");
    EXPECT_EQ(QApplication::focusWidget(), s().Campo("Cuenta"));
    // A refused box keeps the focus and its text.
    importe->setFocus();
    importe->setText("doce");
    QTest::keyClick(importe, Qt::Key_Return);
    EXPECT_EQ(dialogos->textosMostrados(), QStringList({"Debe ingresar un valor numerico"}));
    EXPECT_EQ(QApplication::focusWidget(), importe);
    auto* concepto = qobject_cast<QPlainTextEdit*>(s().Campo("Observaciones"));
    concepto->setFocus();
    concepto->moveCursor(QTextCursor::End);
    QTest::keyClick(concepto, Qt::Key_Return);
    QTest::keyClicks(concepto, "y algo");
    EXPECT_EQ(concepto->toPlainText(), "Egreso de caja\ny algo");
    EXPECT_EQ(QApplication::focusWidget(), concepto);
    concepto->setPlainText(QString(300, 'x'));
    EXPECT_EQ(concepto->toPlainText().size(), 254);
}

// The dollar cash: the amount is typed in dollars and the window says so;
// the cash line keeps pesos with the currency and the day's last rate, the
// counter line pesos. A day without a rate, or rates that cannot be read,
// save nothing and say why. Pesos stay pesos.
TEST_F(MovimientoCaja, AForeignCurrencyCashAccountTakesTheDaysRateOrIsRefused) {
    const struct {
        const char* nombre;
        const char* cuenta;
        const char* tipo;
        const char* preparar;  // SQL run first, or nullptr
        const char* rotulo;
        const char* filas;     // the stored lines, or nullptr: refused with `aviso`
        const char* aviso;
    } casos[] = {
        // Each step's preparation stays for the next ones.
        {"withdrawal at the later rate", "1110104", "Egresos", nullptr, "Importe en DOLARES (cotización 1.022,75)",
         "1110104|H|20455.0|2|1022.75;511|D|20455.0|1|1.0", nullptr},
        {"pesos stay pesos", "1110101", "Egresos", nullptr, "Importe en PESOS", "1110101|H|20.0|1|1.0;511|D|20.0|1|1.0",
         nullptr},
        {"income at the only rate left", "1110104", "INGRESOS", "DELETE FROM TA_COTIZACION WHERE MONEDA2 = 1022.75",
         "Importe en DOLARES (cotización 1.015,50)", "1110104|D|20310.0|2|1015.5;511|H|20310.0|1|1.0", nullptr},
        {"no rate that day", "1110104", "Egresos", "UPDATE TA_COTIZACION SET FECHA_HORA = '2026-12-13 10:00:00'",
         "La cuenta 1110104 es en DOLARES y no hay cotización de DOLARES para el 12/12/2026: cárguela antes de "
         "registrar el movimiento.",
         nullptr,
         "La cuenta 1110104 es en DOLARES y no hay cotización de DOLARES para el 12/12/2026: cárguela antes de "
         "registrar el movimiento.\nNo se grabó el movimiento."},
        {"rates unreadable", "1110104", "Egresos", "ALTER TABLE TA_COTIZACION RENAME TO TA_COTIZACION_OTRA", nullptr,
         nullptr, "No se pudo leer la cotización de DOLARES del 12/12/2026"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.preparar) ejecutar(QString::fromUtf8(c.preparar));
        ventana = std::make_unique<FrmSalidaCaja>();
        ventana->Logica();
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
        dialogos->mensajes.clear();
        ventana->CmbTipo->setCurrentText(c.tipo);
        teclear("Cuenta", c.cuenta, true);
        ventana->BusquedaCodigo1->hide();
        if (c.rotulo) EXPECT_EQ(ventana->lblMoneda->text(), QString::fromUtf8(c.rotulo));
        QLineEdit* importe = teclear("Importe", "20", false);
        const QString numero = texto("NUMERO");
        const int lineas = contar("MV_ASIENTOS");
        QTest::keyClick(importe, Qt::Key_F2);
        if (c.filas) {
            EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
            EXPECT_EQ(filasGrabadas(numero), QString::fromUtf8(c.filas));
        } else {
            ASSERT_EQ(dialogos->mensajes.size(), 1);
            EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith(QString::fromUtf8(c.aviso)))
                << dialogos->mensajes[0].texto.toStdString();
            EXPECT_EQ(contar("MV_ASIENTOS"), lineas);
            EXPECT_EQ(texto("Importe"), "20,00");  // the amount stays for another try
        }
        ventana->hide();
    }
}

// A cash account's currency is stated, never read from its lines: the
// configured cash account is pesos and never asks; any other is asked once
// (naming the shop's currencies and the day's rate), the answer kept in the
// program's settings and shown beside the amount from then on. A dollar
// drawer whose lines were all written in pesos, one with no line and a
// second peso drawer are each asked; Cancel, or no answer, stores nothing
// and keeps nothing.
TEST_F(MovimientoCaja, ACashAccountsCurrencyIsAskedOnceKeptAndShown) {
    ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago, TITULO, Dada_De_Baja, CAJAYBANCO) VALUES "
             "('1110109', 'CAJA DOLARES 2', 'EF', 0, 0, 1), ('1110108', 'CAJA PESOS 2', 'EF', 0, 0, 1)");
    // The dollar drawer as the suite's older programs left it: every line in pesos.
    ejecutar("UPDATE MV_ASIENTOS SET MONEDA = '   1', COTIZACION = 1 WHERE CUENTA = '1110104'");
    ejecutar("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, "
             "CabImporte, MONEDA, COTIZACION, IdCajas, FECHA) VALUES ('CB  ', '0001', '00009930', 'X', 1, '1110108', "
             "'D', 500, 500, '   1', 1, '   1', '2026-12-11 00:00:00')");
    // A stray dollar line on the configured cash account asks nothing either.
    ejecutar("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, [DEBE-HABER], IMPORTE, "
             "CabImporte, MONEDA, COTIZACION, IdCajas, FECHA) VALUES ('CB  ', '0001', '00009931', 'X', 1, '1110101', "
             "'D', 1022.75, 1022.75, '   2', 1022.75, '   1', '2026-12-11 00:00:00')");
    const QString duda = "La cuenta %1 todavía no tiene declarada su moneda: se pregunta una sola vez y la respuesta "
                         "queda guardada. Monedas: DOLARES o PESOS.\n\n¿La cuenta está en DOLARES (cotización 1.022,75 "
                         "del 12/12/2026)? El importe 71,00 se graba en esa moneda.\n\nSí: en DOLARES.\nNo: en "
                         "PESOS.\nCancelar: no se graba nada.";
    const QString sinDeclarar = "La cuenta no tiene declarada su moneda: al grabar se pregunta, una sola vez, si está en "
                                "DOLARES o en PESOS.";
    const QString enDolares = "Importe en DOLARES (cotización 1.022,75)";
    const struct {
        const char* nombre;
        const char* cuenta;
        QList<int> respuestas;  // none left: the default button (Cancel)
        QString rotulo;         // before the save
        bool pregunta;
        const char* filas;      // the stored lines; nullptr: nothing stored
        const char* declarada;  // the kept setting afterwards ("" none)
        QString rotuloDespues;
    } casos[] = {
        {"dollar drawer with peso lines, cancelled", "1110104", {vb::vbCancel}, sinDeclarar, true, nullptr, "",
         sinDeclarar},
        {"dollar drawer with peso lines, unanswered", "1110104", {}, sinDeclarar, true, nullptr, "", sinDeclarar},
        {"dollar drawer with peso lines, in dollars", "1110104", {vb::vbYes}, sinDeclarar, true,
         "1110104|H|72615.25|2|1022.75;511|D|72615.25|1|1.0", "2", enDolares},
        {"dollar drawer again: nothing asked", "1110104", {}, enDolares, false,
         "1110104|H|72615.25|2|1022.75;511|D|72615.25|1|1.0", "2", enDolares},
        {"new drawer, in dollars", "1110109", {vb::vbYes}, sinDeclarar, true,
         "1110109|H|72615.25|2|1022.75;511|D|72615.25|1|1.0", "2", enDolares},
        {"new drawer again: nothing asked", "1110109", {}, enDolares, false,
         "1110109|H|72615.25|2|1022.75;511|D|72615.25|1|1.0", "2", enDolares},
        {"second peso drawer, in pesos", "1110108", {vb::vbNo}, sinDeclarar, true, "1110108|H|71.0|1|1.0;511|D|71.0|1|1.0",
         "1", "Importe en PESOS"},
        {"second peso drawer again: nothing asked", "1110108", {}, "Importe en PESOS", false,
         "1110108|H|71.0|1|1.0;511|D|71.0|1|1.0", "1", "Importe en PESOS"},
        {"the configured cash account never asks", "1110101", {}, "Importe en PESOS", false,
         "1110101|H|71.0|1|1.0;511|D|71.0|1|1.0", "", "Importe en PESOS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ventana = std::make_unique<FrmSalidaCaja>();
        ventana->Logica();
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
        dialogos->mensajes.clear();
        dialogos->respuestas = c.respuestas;
        teclear("Cuenta", c.cuenta, true);
        ventana->BusquedaCodigo1->hide();
        EXPECT_EQ(ventana->lblMoneda->text(), c.rotulo);
        QLineEdit* importe = teclear("Importe", "71", true);
        const QString numero = texto("NUMERO");
        const int lineas = contar("MV_ASIENTOS");
        QTest::keyClick(importe, Qt::Key_F2);
        if (c.pregunta) {
            // One question, before anything is written; nothing else said.
            ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('|').toStdString();
            EXPECT_EQ(dialogos->mensajes[0].texto, duda.arg(c.cuenta));
            EXPECT_EQ(dialogos->mensajes[0].botones(), int(vb::vbYesNoCancel));
            EXPECT_EQ(vb::botonPorDefectoDe(dialogos->mensajes[0].estilo), 2);  // Cancel
        } else {
            EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
        }
        if (c.filas) {
            EXPECT_EQ(filasGrabadas(numero), QString::fromUtf8(c.filas));
        } else {
            EXPECT_EQ(contar("MV_ASIENTOS"), lineas);
            EXPECT_EQ(texto("Importe"), "71,00");  // kept for another try
        }
        EXPECT_EQ(valor(QString("SELECT ifnull(max(VALOR), '') FROM TA_CONFIGURACION WHERE GRUPO = 'CIERRECAJA' AND "
                                "CLAVE = 'MONEDA_CUENTA_%1'")
                            .arg(c.cuenta))
                      .toString(),
                  c.declarada);
        EXPECT_EQ(ventana->lblMoneda->text(), c.rotuloDespues);
        ventana->hide();
    }
}

// The kept currency and the rate are read again where the save writes: a
// currency another desk stated for the account once the cashier answered
// refuses the save (saved again, the stated one is used, nothing asked); a
// rate that changed since the question named it is asked again with the
// new one, and the save stores that one.
TEST_F(MovimientoCaja, TheCurrencyAnswerAndItsRateAreCheckedAgainWhereTheSaveWrites) {
    ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago, TITULO, Dada_De_Baja, CAJAYBANCO) VALUES "
             "('1110109', 'CAJA DOLARES 2', 'EF', 0, 0, 1)");
    ventana->show();
    QApplication::setActiveWindow(ventana.get());
    escribir("Cuenta", "1110109");
    escribir("Importe", "10");
    // Something happens on another desk once a question is answered.
    struct Intruso : IDialogos {
        DialogosGuion& guion;
        std::function<void()> despues;
        explicit Intruso(DialogosGuion& g) : guion(g) {}
        int MsgBox(const QString& t, int e, const QString& ti) override {
            const int r = guion.MsgBox(t, e, ti);
            if (despues) std::exchange(despues, nullptr)();
            return r;
        }
        std::optional<QString> InputBox(const QString& t, const QString& ti, const QString& d) override {
            return guion.InputBox(t, ti, d);
        }
        QString ElegirArchivo(const QString& a, const QString& b, const QString& c, bool d) override {
            return guion.ElegirArchivo(a, b, c, d);
        }
        QString ElegirCarpeta(const QString& t) override { return guion.ElegirCarpeta(t); }
    } intruso(dialogos.guion);
    EstablecerDialogos(&intruso);

    dialogos->respuestas = {vb::vbYes};
    const int lineas = contar("MV_ASIENTOS");
    intruso.despues = [&] {
        ejecutar("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MONEDA_CUENTA_1110109', 'CIERRECAJA', "
                 "'1')");
    };
    grabar();
    ASSERT_EQ(dialogos->mensajes.size(), 2) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith("La cuenta 1110109 todavía no tiene declarada su moneda"));
    EXPECT_EQ(dialogos->mensajes[1].texto,
              "Otra estación acaba de cambiar la moneda de la cuenta 1110109: vuelva a grabar.\nNo se grabó el "
              "movimiento.");
    EXPECT_EQ(contar("MV_ASIENTOS"), lineas);
    // Saved again, the stated pesos: no question.
    dialogos->mensajes.clear();
    QString numero = texto("NUMERO");
    grabar();
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(filasGrabadas(numero), "1110109|H|10.0|1|1.0;511|D|10.0|1|1.0");

    // A rate that changes between the question and the save is asked again.
    ejecutar("DELETE FROM TA_CONFIGURACION WHERE GRUPO = 'CIERRECAJA'");
    ejecutar("DELETE FROM MV_ASIENTOS WHERE CUENTA = '1110109'");
    dialogos->mensajes.clear();
    dialogos->respuestas = {vb::vbYes, vb::vbYes};
    intruso.despues = [&] {
        ejecutar("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('2026-12-12 17:00:00', 1030)");
    };
    escribir("Importe", "10");
    numero = texto("NUMERO");
    grabar();
    ASSERT_EQ(dialogos->mensajes.size(), 2) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains("DOLARES (cotización 1.022,75 del 12/12/2026)"));
    EXPECT_TRUE(dialogos->mensajes[1].texto.contains("DOLARES (cotización 1.030,00 del 12/12/2026)"))
        << dialogos->mensajes[1].texto.toStdString();
    EXPECT_EQ(filasGrabadas(numero), "1110109|H|10300.0|2|1030.0;511|D|10300.0|1|1.0");
    EstablecerDialogos(&dialogos.guion);
}

// The question's road on SQL Server's dialect: the kept currency read, the
// account's kind read, the answer kept; each text one statement a T-SQL
// parser reads.
TEST_F(MovimientoCaja, OnSqlServerTheAnsweredCurrencyIsKeptWithOneStatementPerText) {
    ejecutar("UPDATE MV_ASIENTOS SET MONEDA = '   1', COTIZACION = 1 WHERE CUENTA = '1110104'");
    prueba::RegistrandoSqlServer registrando;
    gConexion().Cerrar();
    ASSERT_TRUE(gConexion().OpenServerADODB(false, 1, {}, false));
    const QString numero = texto("NUMERO");
    escribir("Cuenta", "1110104");
    escribir("Importe", "71");
    dialogos->respuestas = {vb::vbYes};
    grabar();
    ASSERT_FALSE(s().HayError) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(filasGrabadas(numero), "1110104|H|72615.25|2|1022.75;511|D|72615.25|1|1.0");
    prueba::ComprobarComoSqlServer(
        registrando.registro.Todos(),
        {QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE GRUPO = 'CIERRECAJA' AND CLAVE = "
                        "'MONEDA_CUENTA_1110104'"),
         QStringLiteral("SELECT MedioDePago FROM MA_CUENTAS WITH(NOLOCK) WHERE CODIGO = '1110104'"),
         QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('MONEDA_CUENTA_1110104', "
                        "'CIERRECAJA', '2')")});
}

// The movement window on the demo's day (true) or on a bare shop made
// without the demo (false), its box open on the day.
class MovimientoCajaEnTienda : public MovimientoCaja, public ::testing::WithParamInterface<bool> {
protected:
    bool ConDemo() const override { return GetParam(); }
    void SetUp() override {
        MovimientoCaja::SetUp();
        if (ConDemo()) return;
        qint32 id = 0;
        ASSERT_TRUE(CierreAperturaCaja::VerificaApertura(QStringLiteral("1"), kFecha, id));
        dialogos->mensajes.clear();
    }
};

INSTANTIATE_TEST_SUITE_P(DemoYPelada, MovimientoCajaEnTienda, ::testing::Values(true, false), prueba::NombreTienda);

// A shop that keeps no foreign currency — TA_MONEDAS with pesos only, or
// with no row at all as in a database made without the demo — has every
// account in pesos: a movement on a cash account with no line, on the
// dollar drawer (the demo's, its lines in dollars) and on the configured
// cash account is stored in pesos, with nothing asked, nothing kept and the
// window saying "Importe en PESOS"; on the demo's database and on a bare
// shop's.
TEST_P(MovimientoCajaEnTienda, AShopWithoutForeignCurrencyStoresEveryMovementInPesosAskingNothing) {
    ejecutar("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MedioDePago, TITULO, Dada_De_Baja, CAJAYBANCO) VALUES "
             "('1110106', 'CAJA 2', 'EF', 0, 0, 1)");
    for (const prueba::SinMonedaExtranjera& monedas : prueba::kSinMonedaExtranjera) {
        for (const QString& sql : monedas.sentencias) ejecutar(sql);
        for (const char* cuenta : {"1110106", "1110104", "1110101"}) {
            // The bare shop has no dollar drawer.
            if (!ConDemo() && QLatin1String(cuenta) == QLatin1String("1110104")) continue;
            SCOPED_TRACE(std::string(monedas.nombre) + " / " + cuenta);
            ejecutar("DELETE FROM MV_ASIENTOS WHERE CUENTA = '1110106'");
            ventana = std::make_unique<FrmSalidaCaja>();
            ventana->Logica();
            ventana->show();
            QApplication::setActiveWindow(ventana.get());
            dialogos->mensajes.clear();
            teclear("Cuenta", cuenta, true);
            ventana->BusquedaCodigo1->hide();
            EXPECT_EQ(ventana->lblMoneda->text(), "Importe en PESOS");
            QLineEdit* importe = teclear("Importe", "30", true);
            const QString numero = texto("NUMERO");
            QTest::keyClick(importe, Qt::Key_F2);
            EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
            EXPECT_EQ(filasGrabadas(numero), QString("%1|H|30.0|1|1.0;511|D|30.0|1|1.0").arg(cuenta));
            EXPECT_EQ(contar("TA_CONFIGURACION", "GRUPO = 'CIERRECAJA'"), 0);
            ventana->hide();
        }
    }
}

TEST_F(MovimientoCaja, F2SavesAndEscLeavesFromAnyBox) {
    ventana->show();
    QApplication::setActiveWindow(ventana.get());
    escribir("Cuenta", "1110101");
    QLineEdit* importe = caja("Importe");
    importe->setFocus();
    importe->setText("44");
    const int asientos = contar("MV_ASIENTOS");
    QTest::keyClick(importe, Qt::Key_F2);
    EXPECT_EQ(contar("MV_ASIENTOS"), asientos + 2) << dialogos->textosMostrados().join('|').toStdString();
    QTest::keyClick(caja("TC"), Qt::Key_Escape);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(MovimientoCaja, AWholeDateIsTypedEscGivesTheOldOneBackAndTheButtonOpensTheCalendar) {
    ventana->show();
    QApplication::setActiveWindow(ventana.get());
    QLineEdit* fecha = caja("Fecha");
    ASSERT_TRUE(fecha->isEnabled());
    const struct {
        const char* tecleado;
        const char* queda;  // nullptr: refused
    } casos[] = {{"12/12/2026", "12/12/2026"}, {"12122026", "12/12/2026"}, {"12/12/26", "12/12/2026"},
                 {"121226", "12/12/2026"},       {"31/02/2026", nullptr},      {"31022026", nullptr},
                 {"11/12", nullptr},             {"29/02/2027", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        dialogos->mensajes.clear();
        fecha->setFocus();
        fecha->selectAll();
        QTest::keyClicks(fecha, c.tecleado);
        // Typing never pops the calendar up over the date.
        EXPECT_TRUE(ventana->BusquedaCodigo1->isHidden());
        EXPECT_EQ(fecha->text(), QString::fromLatin1(c.tecleado));
        QTest::keyClick(fecha, Qt::Key_Return);
        if (c.queda) {
            EXPECT_EQ(fecha->text(), QString::fromLatin1(c.queda));
            EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
            EXPECT_EQ(QApplication::focusWidget(), s().Campo("Importe"));
        } else {
            EXPECT_EQ(dialogos->textosMostrados(), QStringList({"Debe ingresar un formato de fecha válido."}));
            EXPECT_EQ(QApplication::focusWidget(), fecha);
        }
    }
    // Esc gives back the date the box had when it took the focus; the next one leaves.
    escribir("Fecha", "12/12/2026");
    s().Campo("Importe")->setFocus();
    fecha->setFocus();
    fecha->selectAll();
    QTest::keyClicks(fecha, "1012");
    QTest::keyClick(fecha, Qt::Key_Escape);
    EXPECT_EQ(fecha->text(), "12/12/2026");
    EXPECT_TRUE(ventana->isVisible());
    // The box's button opens the calendar on its date and takes the day chosen.
    QDate mostrada;
    clsFunciones::EstablecerSelectorFecha([&](const QDate& inicial) {
        mostrada = inicial;
        return std::optional<QDate>(QDate(2026, 12, 10));
    });
    QAction* boton = fecha->findChild<QAction*>("Calendario");
    ASSERT_NE(boton, nullptr);
    boton->trigger();
    clsFunciones::EstablecerSelectorFecha(nullptr);
    EXPECT_EQ(mostrada, QDate(2026, 12, 12));
    EXPECT_EQ(fecha->text(), "10/12/2026");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(ventana->isVisible());
}

// A message box of the desktop takes the focus while it shows; the check then
// puts it back into the refused box.
struct MensajesQueTomanElFoco : DialogosGuion {
    QWidget* foco = nullptr;
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        foco->setFocus();
        QCoreApplication::processEvents();
        return DialogosGuion::MsgBox(texto, estilo, titulo);
    }
};

// After a refused date Esc gives back the last good one, however the focus
// came back to the box; with that date in the box Esc leaves.
TEST_F(MovimientoCaja, EscAfterARefusedDateGivesTheLastGoodDateBack) {
    ventana->show();
    QApplication::setActiveWindow(ventana.get());
    MensajesQueTomanElFoco mensajes;
    mensajes.foco = ventana->CmdSalir;
    EstablecerDialogos(&mensajes);
    QLineEdit* fecha = caja("Fecha");
    const struct {
        const char* tecleado;
        const char* mensaje;
        bool vuelveDeOtraCaja;
    } casos[] = {{"31/02/2026", "Debe ingresar un formato de fecha válido.", false},
                 {"13122026", "La fecha ingresada no respeta los rangos informados en la configuración", false},
                 {"31/02/2026", "Debe ingresar un formato de fecha válido.", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        mensajes.mensajes.clear();
        fecha->setFocus();
        QCoreApplication::processEvents();
        fecha->selectAll();
        QTest::keyClicks(fecha, c.tecleado);
        QTest::keyClick(fecha, Qt::Key_Return);
        EXPECT_EQ(mensajes.textosMostrados(), QStringList{QString::fromUtf8(c.mensaje)});
        ASSERT_EQ(QApplication::focusWidget(), fecha);
        EXPECT_EQ(fecha->text(), QString::fromLatin1(c.tecleado));
        if (c.vuelveDeOtraCaja) {
            s().Campo("Importe")->setFocus();
            fecha->setFocus();
            QCoreApplication::processEvents();
        }
        QTest::keyClick(fecha, Qt::Key_Escape);
        EXPECT_EQ(fecha->text(), "12/12/2026");
        EXPECT_TRUE(ventana->isVisible());
    }
    QTest::keyClick(fecha, Qt::Key_Escape);
    EXPECT_FALSE(ventana->isVisible());
    EstablecerDialogos(&dialogos.guion);
}

// The counter account's lookup lists the demo's expense account by code or
// by name, and the chosen one goes into the box with its description.
TEST_F(MovimientoCaja, TheImputacionLookupListsTheExpenseAccountByCodeAndByName) {
    ventana->show();
    QApplication::setActiveWindow(ventana.get());
    QLineEdit* imputacion = caja("CuentaContra");
    BusquedaCodigo* control = ventana->BusquedaCodigo1;
    auto lista = [&] {
        QStringList r;
        for (int i = 0; i < control->LstBusqueda->count(); ++i) r << control->LstBusqueda->item(i)->text().simplified();
        return r;
    };
    for (const char* tecleado : {"51", "GAS", "gastos"}) {
        SCOPED_TRACE(tecleado);
        control->hide();
        imputacion->setFocus();
        imputacion->clear();
        QTest::keyClicks(imputacion, tecleado);
        ASSERT_FALSE(control->isHidden());
        EXPECT_EQ(lista(), QStringList({"GASTOS DE CAJA 511"}));
    }
    control->LstBusqueda->setCurrentRow(0);
    QTest::keyClick(control->LstBusqueda, Qt::Key_Return);
    EXPECT_TRUE(control->isHidden());
    EXPECT_EQ(texto("CuentaContra"), "511");
    EXPECT_EQ(ventana->lblCuentaContra->text(), "GASTOS DE CAJA");
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
}

TEST_F(MovimientoCaja, TheKeypadTypesIntoTheBoxThatLastHadTheFocus) {
    s().AlEntrar(s().Campo("SUCURSAL"));
    ventana->UCTecladoNum1->setImporte("7");
    EXPECT_EQ(texto("SUCURSAL"), "7");
    s().AlEntrar(s().Campo("Importe"));
    ventana->UCTecladoNum1->setImporte("75");
    EXPECT_EQ(texto("Importe"), "75");
}

TEST_F(MovimientoCaja, BusinessUnitsOfferTheUsersThenThoseStartingWithA) {
    ejecutar("INSERT INTO V_TA_UNIDADNEGOCIO (codigo, descripcion) VALUES ('A2', 'ANEXO DOS'), ('A1', 'ANEXO UNO'), "
             "('Z9', 'OTRA')");
    ejecutar("UPDATE TA_USUARIOS SET UNEGOCIO = 'A2' WHERE NOMBRE = 'CAJERO1'");
    s().CargarUnidadesNegocio("");
    QStringList items;
    for (int i = 0; i < ventana->cboUNegocio->count(); ++i) items << ventana->cboUNegocio->itemText(i);
    EXPECT_EQ(items, QStringList({"A2   ANEXO DOS", "A1   ANEXO UNO"}));
}

TEST_F(MovimientoCaja, TheSheetChoiceIsStoredWhenItsBoxLosesTheFocus) {
    ventana->show();
    QApplication::setActiveWindow(ventana.get());
    ventana->ChkImprimir->setFocus();
    ventana->ChkImprimir->setChecked(true);
    caja("Importe")->setFocus();
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'BIST_IMPRIMIRSALIDACAJA'").toString(), "1");
}

TEST_F(MovimientoCaja, ValuesTheSuiteSavedComeBackAndASaveKeepsTheirShape) {
    // Rows as the suite writes them: the array's name, the member's data
    // field (an option button's index), every text padded to its width.
    const auto fila = [this](const char* usuario, const char* formulario, const char* tipo, const char* nombre,
                             const char* campo, const char* propiedad, const char* v) {
        ejecutar(QString("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
                         "VALUES ('%1','%2','%3','%4','%5','%6','%7')")
                     .arg(QString(formulario).leftJustified(100), QString(usuario).leftJustified(50),
                          QString(tipo).leftJustified(50), QString(nombre).leftJustified(50),
                          QString(propiedad).leftJustified(50), QString(campo).leftJustified(50), v));
    };
    fila("CAJERO1", "FrmSalidaCaja", "TextBox", "TxtFields", "Observaciones", "Text", "Pago de luz");
    fila("CAJERO1", "FrmSalidaCaja", "OptionButton", "Optdonde", "0", "Value", "True");
    fila("CAJERO1", "FrmSalidaCaja", "OptionButton", "Optdonde", "1", "Value", "False");
    fila("OTRO", "FrmSalidaCaja", "TextBox", "TxtFields", "Observaciones", "Text", "De otro cajero");
    fila("CAJERO1", "FrmOtra", "TextBox", "TxtFields", "Observaciones", "Text", "De otra ventana");

    {
        FrmSalidaCaja v;
        SalidaCaja& l = v.Logica();
        EXPECT_EQ(SalidaCaja::Texto(l.Campo("Observaciones")), "Pago de luz");
        EXPECT_TRUE(v.Optdonde[0]->isChecked());
        EXPECT_FALSE(v.Optdonde[1]->isChecked());
        // The amount and the date never keep a saved value.
        EXPECT_EQ(SalidaCaja::Texto(l.Campo("Importe")), "");
        SalidaCaja::FijarTexto(l.Campo("Observaciones"), "Pago de gas");
        v.Descargar();
    }
    const auto contarSet = [this](const QString& condicion) {
        return contar("TA_CONFIG_FORM", "FORMULARIO = 'FrmSalidaCaja' AND USUARIO = 'CAJERO1' AND " + condicion);
    };
    // The set is replaced by rows the suite reads the same way.
    EXPECT_EQ(contarSet("TIPOOBJETO = 'TextBox' AND NOMBRE = 'TxtFields' AND DATAFIELD = 'Observaciones' AND "
                        "PROPIEDAD = 'Text' AND VALOR = 'Pago de gas'"),
              1);
    EXPECT_EQ(contarSet("NOMBRE = 'TxtFields'"), 9);
    EXPECT_EQ(contarSet("NOMBRE = 'Optdonde' AND DATAFIELD = '0' AND VALOR = 'True'"), 1);
    EXPECT_EQ(contarSet("NOMBRE = 'Optdonde' AND DATAFIELD = '1' AND VALOR = 'False'"), 1);
    EXPECT_EQ(contarSet("instr(NOMBRE, '_') > 0"), 0);
    // Other users' and other windows' sets are left alone.
    EXPECT_EQ(contar("TA_CONFIG_FORM", "USUARIO = 'OTRO' AND VALOR = 'De otro cajero'"), 1);
    EXPECT_EQ(contar("TA_CONFIG_FORM", "FORMULARIO = 'FrmOtra' AND VALOR = 'De otra ventana'"), 1);

    // And what this window saved comes back the same way.
    FrmSalidaCaja otra;
    EXPECT_EQ(SalidaCaja::Texto(otra.Logica().Campo("Observaciones")), "Pago de gas");
    EXPECT_TRUE(otra.Optdonde[0]->isChecked());
}

TEST_F(MovimientoCaja, AnOutOfRangeServerDateIsReportedAtLoad) {
    cfg("FECHAOPERHASTA", "11/12/2026");
    FrmSalidaCaja otra;
    otra.Logica();
    EXPECT_EQ(dialogos->textosMostrados(),
              QStringList({"La fecha ingresada no respeta los rangos informados en la configuración"}));
    EXPECT_EQ(SalidaCaja::Texto(otra.SinCargar().Campo("Fecha")), "12/12/2026");
    EXPECT_TRUE(otra.SinCargar().HayError);
}

// The bound of the amounts a box takes, in each of its boxes: the float, a
// count of notes (its value and the count's total) and a cash movement. The
// largest amount passes; a cent more, or a fraction of one, is refused with
// the message that names the bound.
TEST_F(MovimientoCaja, EveryBoxOfAmountsTakesUpToTheBoundAndRefusesBeyond) {
    const QString excedido = QStringLiteral("El importe supera el máximo que se puede registrar (99.999.999.999,99).");
    EXPECT_EQ(ComunCaja::TextoImporteExcedido(), excedido);
    qint32 id = 0;
    CierreAperturaCaja::VerificaApertura(QStringLiteral("1"), kFecha, id);
    ASSERT_GT(id, 0);
    enum Caja { Fondo, Conteo, Movimiento };
    const struct {
        Caja caja;
        const char* texto;  // the amount typed; for a count, the pieces of 20.000
        bool admitido;
    } casos[] = {
        {Fondo, "99.999.999.999,99", true},
        {Fondo, "99999999999,99", true},
        {Fondo, "100.000.000.000,00", false},
        {Fondo, "99999999999,991", false},
        {Fondo, "922337203685477,58", false},
        {Conteo, "4999999", true},   // 99.999.980.000,00
        {Conteo, "5000000", false},  // 100.000.000.000,00
        {Conteo, "9999999", false},
        {Movimiento, "99999999999,99", true},
        {Movimiento, "-99.999.999.999,99", true},
        {Movimiento, "100000000000", false},
        {Movimiento, "-100000000000", false},
        {Movimiento, "99999999999,995", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(int(c.caja)) + " " + c.texto);
        dialogos->mensajes.clear();
        bool admitido = false;
        if (c.caja == Fondo) {
            FondoFijo f;
            f.Caja = QStringLiteral("1");
            f.FhOper = kFecha;
            f.TextoImporte = QLatin1String(c.texto);
            admitido = f.ComandoAceptar();
            if (admitido)
                EXPECT_EQ(valor(QStringLiteral("SELECT CambioInicial FROM V_MV_CIERRECAJA WHERE IdCierre = %1").arg(id)).toDouble(),
                          clsFunciones::TextoAMoneda(QLatin1String(c.texto)));
        } else if (c.caja == Conteo) {
            Billetes b(QStringLiteral("1"), kDia);
            b.NoEsGuiaCarga = true;
            b.Cargar();
            ASSERT_EQ(b.Ranuras[0].denominacion, QStringLiteral("20000"));
            b.Ranuras[0].cantidad = QLatin1String(c.texto);
            admitido = b.ComandoAceptar();
        } else {
            escribir("Importe", QLatin1String(c.texto));
            s().CampoValida(s().Campo("Importe"));
            admitido = !s().HayError;
        }
        EXPECT_EQ(admitido, c.admitido) << dialogos->textosMostrados().join('|').toStdString();
        EXPECT_EQ(dialogos->textosMostrados(), c.admitido ? QStringList() : QStringList{excedido});
    }
}

// The texts a window shows: its labels, boxes and list cells (the status
// bar's version and paths aside).
QStringList textosDe(const QWidget& w, const QList<const QWidget*>& aparte = {}) {
    QStringList r;
    for (const QWidget* h : w.findChildren<QWidget*>()) {
        if (aparte.contains(h)) continue;
        bool enBarra = false;
        for (const QWidget* p = h; p && p != &w; p = p->parentWidget()) enBarra = enBarra || qobject_cast<const QStatusBar*>(p);
        if (enBarra) continue;
        if (const auto* l = qobject_cast<const QLabel*>(h)) r << l->text();
        if (const auto* e = qobject_cast<const QLineEdit*>(h)) r << e->text();
        if (const auto* t = qobject_cast<const QTreeWidget*>(h)) {
            if (aparte.contains(t->viewport())) continue;
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                for (int c = 0; c < t->columnCount(); ++c) r << t->topLevelItem(i)->text(c);
        }
    }
    return r;
}

// The amounts the box windows show are in the money format, but for the
// forms their layout gives: the note count's total box (no thousands
// separators), its list's totals and denominations (the stored number), and
// the movement's amount box (no thousands separators). A count box that is
// full says so when an eighth digit is typed.
TEST_F(MovimientoCaja, TheBoxWindowsShowTheirAmountsInTheirOwnForms) {
    qint32 id = 0;
    CierreAperturaCaja::VerificaApertura(QStringLiteral("1"), kFecha, id);
    ejecutar(QStringLiteral("UPDATE V_MV_CIERRECAJA SET CambioInicial = 58120 WHERE IdCierre = %1").arg(id));
    {
        FrmFondoFijo fondo;
        fondo.setCaja(QStringLiteral("1"));
        fondo.setFhOper(kFecha);
        fondo.show();
        EXPECT_EQ(fondo.TxtImporte()->text(), QStringLiteral("58.120,00"));
        EXPECT_EQ(prueba::TodosLosImportesAjenos(textosDe(fondo).join(QStringLiteral(" | "))), QStringList());
    }
    {
        FrmBilletes billetes(QStringLiteral("1"), kDia);
        billetes.Inicializa();
        billetes.Logica().NoEsGuiaCarga = true;
        billetes.show();
        ASSERT_EQ(billetes.SSTab1()->currentIndex(), 1);
        billetes.TxtCantidad(0)->setFocus();
        QTest::keyClicks(billetes.TxtCantidad(0), QStringLiteral("2"));
        QTest::keyClicks(billetes.TxtCantidad(1), QStringLiteral("9"));
        QTest::keyClicks(billetes.TxtCantidad(9), QStringLiteral("4"));
        EXPECT_EQ(billetes.TxtTotal()->text(), QStringLiteral("130040,00"));
        QList<const QWidget*> aparte = {billetes.TxtTotal(), billetes.ListView1()};
        for (int i = 0; i < Billetes::kRanuras; ++i) aparte << billetes.TxtBilletes(i);
        EXPECT_EQ(prueba::TodosLosImportesAjenos(textosDe(billetes, aparte).join(QStringLiteral(" | "))), QStringList());

        // An eighth digit is kept as typed, never dropped: Enter says the bound.
        dialogos->mensajes.clear();
        QTest::keyClicks(billetes.TxtCantidad(2), QStringLiteral("12345678"));
        EXPECT_EQ(billetes.TxtCantidad(2)->text(), QStringLiteral("12345678"));
        EXPECT_TRUE(dialogos->mensajes.isEmpty());
        QTest::keyClick(billetes.TxtCantidad(2), Qt::Key_Return);
        EXPECT_EQ(dialogos->textosMostrados(),
                  QStringList{QStringLiteral("La cantidad de piezas de %1 es demasiado grande. La cantidad de piezas "
                                             "admite hasta 7 cifras (9.999.999).")
                                  .arg(billetes.TxtBilletes(2)->text())});
        EXPECT_EQ(billetes.TxtCantidad(2)->toolTip(), Billetes::TextoCantidadMaxima());
    }
    dialogos->mensajes.clear();
    escribir("Importe", QStringLiteral("15000"));
    s().CampoValida(s().Campo("Importe"));
    EXPECT_EQ(texto("Importe"), QStringLiteral("15000,00"));
    QList<const QWidget*> aparte = {s().Campo("Importe")};
    EXPECT_EQ(prueba::TodosLosImportesAjenos(textosDe(*ventana, aparte).join(QStringLiteral(" | "))), QStringList());
}

}  // namespace

namespace {

// A closed box, or a closed day, takes no movement: the closing's figures
// stay those of its ledger.
TEST_F(MovimientoCaja, AClosedBoxOrDayRefusesTheMovementAndWritesNothing) {
    const struct {
        const char* nombre;
        const char* cerrar;
        const char* cierre;  // what the message names
    } casos[] = {
        {"box closed", "INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, FechaCierre) VALUES "
                       "(77, '   1', '2026-12-12 00:00:00', '2026-12-12 21:00:00')",
         "Cierre X, 12/12/2026 21:00"},
        {"day closed", "UPDATE V_MV_COMANDACAB SET CERRADA = 1, USUARIO = 'ADMIN', FECHAHORA = '2026-12-12 22:15:00' "
                       "WHERE FECHA = '2026-12-12 00:00:00'",
         "Cierre Diario o Z de ADMIN, 12/12/2026 22:15"},
    };
    ejecutar("DELETE FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = '2026-12-12 00:00:00'");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecutar(QLatin1String(c.cerrar));
        const int asientos = contar("MV_ASIENTOS");
        escribir("Fecha", "12/12/2026");
        escribir("Cuenta", "1110101");
        escribir("Importe", "50");
        dialogos->mensajes.clear();
        grabar();
        EXPECT_TRUE(s().HayError);
        EXPECT_EQ(dialogos->textosMostrados(),
                  QStringList({QStringLiteral("La caja 1 está cerrada para la fecha 12/12/2026 (") +
                               QString::fromUtf8(c.cierre) + QStringLiteral("): no se pueden ingresar movimientos.")}));
        EXPECT_EQ(contar("MV_ASIENTOS"), asientos);
        ejecutar("DELETE FROM V_MV_CIERRECAJA WHERE IdCierre = 77");
        ejecutar("UPDATE V_MV_COMANDACAB SET CERRADA = NULL WHERE FECHA = '2026-12-12 00:00:00'");
    }
}

// Another desk closes the box after the date was checked, while the save
// begins: the save finds it closed where it writes, writes nothing (no
// ledger row, no number taken) and names the closing.
TEST_F(MovimientoCaja, ABoxClosedOnAnotherDeskAsTheSaveBeginsRefusesItWhereItWrites) {
    ejecutar("DELETE FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = '2026-12-12 00:00:00'");
    escribir("Fecha", "12/12/2026");
    escribir("Cuenta", "1110101");
    escribir("Importe", "50");
    const int asientos = contar("MV_ASIENTOS");
    const int controles = contar("V_MV_CTROL_CPTE");
    const int numero = libro();
    int cierres = 0;
    // The check runs under the save's write lock, so another desk's closing
    // can only have committed before it: the record is written on the save's
    // own connection, which its undoing then takes away with the rest.
    CierreAperturaCaja::Pruebas::EstablecerAntesDeComprobar([&] {
        if (cierres++ > 0) return;
        ASSERT_TRUE(gConexion().EjecutarSQL(
            "INSERT INTO V_MV_CIERRECAJA (IdCierre, IdCaja, FechaOperativa, FechaCierre, Usuario) VALUES "
            "(78, '   1', '2026-12-12 00:00:00', '2026-12-12 21:40:00', 'CAJERO2')"));
    });
    dialogos->mensajes.clear();
    grabar();
    CierreAperturaCaja::Pruebas::EstablecerAntesDeComprobar({});
    EXPECT_EQ(cierres, 1);
    EXPECT_TRUE(s().HayError);
    EXPECT_EQ(dialogos->textosMostrados(),
              QStringList({"La caja 1 está cerrada para la fecha 12/12/2026 (Cierre X de CAJERO2, 12/12/2026 21:40): "
                           "no se pueden ingresar movimientos."}));
    EXPECT_EQ(contar("MV_ASIENTOS"), asientos);
    EXPECT_EQ(contar("V_MV_CTROL_CPTE"), controles);
    EXPECT_EQ(libro(), numero);
    EXPECT_EQ(gConexion().NivelTransaccion(), 0);
}

// Amounts beyond what the money columns hold are refused with their reason.
TEST_F(MovimientoCaja, AnAmountBeyondTheMoneyColumnsIsRefused) {
    for (const char* importe : {"99999999999999999999", "-100000000000", "100000000000", "99999999999,995"}) {
        SCOPED_TRACE(importe);
        dialogos->mensajes.clear();
        escribir("Importe", importe);
        s().CampoValida(s().Campo("Importe"));
        EXPECT_TRUE(s().HayError);
        EXPECT_EQ(dialogos->textosMostrados(),
                  QStringList({"El importe supera el máximo que se puede registrar (99.999.999.999,99)."}));
    }
    dialogos->mensajes.clear();
    escribir("Importe", "99999999999,99");
    s().CampoValida(s().Campo("Importe"));
    EXPECT_FALSE(s().HayError) << dialogos->textosMostrados().join('|').toStdString();
}

}  // namespace

namespace {

// What a person types into the movement's amount, read back from the ledger
// rows: the amount is read as the program writes amounts ("1.500" is fifteen
// hundred, "15.30" the keypad's decimal point), the box shows it in the
// currency's decimals, and what is stored is what the box showed.
TEST_F(MovimientoCaja, TheTypedAmountIsStoredAsTheBoxShowsIt) {
    const struct {
        const char* tecleado;
        const char* mostrado;
        double guardado;
    } casos[] = {
        {"1.500", "1500,00", 1500},       {"12.345", "12345,00", 12345}, {"1.234.567", "1234567,00", 1234567},
        {"1.234,56", "1234,56", 1234.56}, {"15.30", "15,30", 15.3},      {"15,3", "15,30", 15.3},
        {"1,5", "1,50", 1.5},             {"-1.500", "-1500,00", -1500}, {"0,125", "0,12", 0.12},
    };
    ventana->show();
    QLineEdit* importe = caja("Importe");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        // The save's notice takes the activation: the cashier comes back to the window.
        QApplication::setActiveWindow(ventana.get());
        const QString numero = texto("NUMERO");
        escribir("Cuenta", "1110101");
        importe->setFocus();
        importe->clear();
        QTest::keyClicks(importe, QString::fromLatin1(c.tecleado));
        QTest::keyClick(importe, Qt::Key_Return);
        const QString mostrado = importe->text();
        EXPECT_EQ(mostrado, QLatin1String(c.mostrado));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        ASSERT_FALSE(s().HayError) << dialogos->textosMostrados().join('|').toStdString();
        const QString donde = QString("TC = 'CC' AND NUMERO = '%1' AND SECUENCIA = 1").arg(numero);
        const double guardado = valor("SELECT CabImporte FROM MV_ASIENTOS WHERE " + donde).toDouble();
        EXPECT_DOUBLE_EQ(guardado, c.guardado);
        EXPECT_DOUBLE_EQ(valor("SELECT IMPORTE FROM MV_ASIENTOS WHERE " + donde).toDouble(), std::fabs(c.guardado));
        EXPECT_DOUBLE_EQ(guardado, clsFunciones::TextoAMoneda(mostrado));
        EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    }
}

// Keys as the platform hands them over: to the window that has the
// keyboard at that moment, to whatever has the focus there. While no window
// has it (a closed notice's went, and the window manager has not yet given
// it back) the keys still go to the window that had it last, as an X server
// keeps sending them to the closed notice's window.
struct Teclado {
    // `repetida`: the key held down repeats.
    void tecla(QEvent::Type tipo, Qt::Key k, const QString& texto = {}, bool repetida = false) {
        if (QWindow* conTeclado = QGuiApplication::focusWindow()) ultima = conTeclado;
        ASSERT_FALSE(ultima.isNull());
        QKeyEvent e(tipo, k, Qt::NoModifier, texto, repetida);
        QSpontaneKeyEvent::setSpontaneous(&e);
        QCoreApplication::sendEvent(ultima, &e);
    }
    void pulsar(Qt::Key k, const QString& texto) {
        tecla(QEvent::KeyPress, k, texto);
        tecla(QEvent::KeyRelease, k, texto);
    }
    QPointer<QWindow> ultima;
};

// "Guardar" with F2 on the amount; on "Grabado correctamente" the cashier
// presses Enter (held a moment: the key repeats), lets go and at once types
// the next amount, before the window manager has handed the keyboard back.
// The Enter closes the notice only: the emptied amount is never checked
// ("Debe ingresar un valor numerico" never shows, nothing is saved again),
// and the digits typed meanwhile reach the amount box.
TEST_F(MovimientoCaja, EnterOnTheSavedNoticeClosesOnlyTheNoticeAndTheNextDigitsReachTheAmount) {
    ventana->show();
    QApplication::setActiveWindow(ventana.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    escribir("Cuenta", "1110101");
    QLineEdit* importe = teclear("Importe", "200", false);
    const int asientos = contar("MV_ASIENTOS");
    ProgramadorEsperasManual sinVencer;
    bool visto = false;
    std::function<void()> mirar = [&] {
        auto* aviso = qobject_cast<FrmMsgBox*>(QApplication::activeModalWidget());
        // Typed once the notice has the keyboard, as the cashier sees it.
        if (!aviso || !aviso->isVisible() || QGuiApplication::focusWindow() != aviso->windowHandle()) {
            QTimer::singleShot(0, mirar);
            return;
        }
        visto = true;
        Teclado teclado;
        teclado.tecla(QEvent::KeyPress, Qt::Key_Return, "\r");
        EXPECT_FALSE(aviso->isVisible());
        teclado.tecla(QEvent::KeyPress, Qt::Key_Return, "\r", true);
        teclado.tecla(QEvent::KeyRelease, Qt::Key_Return, "\r");
        teclado.pulsar(Qt::Key_1, "1");
        teclado.pulsar(Qt::Key_2, "2");
    };
    QTimer::singleShot(0, mirar);
    QTest::keyClick(importe, Qt::Key_F2);
    ASSERT_TRUE(visto);
    EXPECT_EQ(contar("MV_ASIENTOS"), asientos + 2);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    EXPECT_EQ(texto("Importe"), "12");
    // The window got the keyboard back, on the amount.
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    EXPECT_EQ(QApplication::focusWidget(), importe);
}

}  // namespace
