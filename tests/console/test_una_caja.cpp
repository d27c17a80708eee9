// The commands of one box on the console: with "Todas las Cajas" ticked the
// page shows no single box, and none of them counts, stores, closes or
// transfers anything, nor adds a box; and "Transferencias" on a box closed
// over chosen vouchers hands the transfer program what the closing kept,
// after the program was started again. On the demo database, through the
// console's buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "BaseComandos.h"
#include "BaseTemporal.h"
#include "ComandosCaja.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmDetalleCaja.h"
#include "InformePrueba.h"
#include "ModConfiguracion.h"
#include "ProgramaSustituto.h"
#include "PuestoDemo.h"
#include "SalidaReporte.h"
#include "VistaComprobantesIncluidos.h"
#include "clsFunciones.h"

namespace {

// Every window a command opens modally is closed at once and named: a
// command refused opens none.
class VentanasAbiertas {
public:
    explicit VentanasAbiertas(QWidget* consola) : m_consola(consola) {
        QObject::connect(&m_vigia, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w == m_consola || !w->isVisible()) return;
            nombres << QString::fromLatin1(w->metaObject()->className());
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            else w->close();
        });
        m_vigia.start(10);
    }
    QStringList nombres;

private:
    QWidget* m_consola;
    QTimer m_vigia;
};

class UnaCaja : public ::testing::Test {
protected:
    UnaCaja() { ReiniciarEstado(); }
    void SetUp() override {
        prueba::PrepararPuestoDemo(QStringLiteral("PRUEBA_UNA_CAJA"));
        ASSERT_TRUE(prueba::AbrirSqlite(gConexion(), base.ruta()));
        EstablecerSalidaReporte(&tickets);
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        FrmDatosTarjetaCierre::EstablecerMostrarRevision(nullptr);
        gConexion().Cerrar();
        clsFunciones::EstablecerUsuario({});
        ReiniciarEstado();
    }
    void ejecutar(const QString& sql) { prueba::EjecutarEn(base, sql); }
    void clave(const QString& nombre, const QString& valor) { prueba::FijarClave(base, nombre, valor); }
    // What the box commands could have written, as one text: the box table,
    // the closing records (box, state, float, count, totals), the counted
    // notes, the day records and the ledger's lines.
    QString escrito() {
        return base.valor(QStringLiteral("SELECT (SELECT group_concat(IDCAJAS || ':' || DESCRIPCION, '|') FROM "
                                         "V_TA_CAJAS) || '#' || (SELECT ifnull(group_concat(IdCaja || ':' || "
                                         "FechaOperativa || ':' || ifnull(FechaCierre, '-') || ':' || "
                                         "ifnull(CambioInicial, 0) || ':' || ifnull(TotalEfectivoInformado, 0) || ':' "
                                         "|| ifnull(DifCaja, 0), '|'), '') FROM V_MV_CIERRECAJA) || '#' || (SELECT "
                                         "count(*) FROM V_MV_CIERRECAJA00) || '#' || (SELECT ifnull(group_concat(FECHA "
                                         "|| ':' || ifnull(CERRADA, '-'), '|'), '') FROM V_MV_COMANDACAB) || '#' || "
                                         "(SELECT count(*) || ':' || ifnull(sum(IMPORTE), 0) FROM MV_ASIENTOS)"))
            .toString();
    }

    // The console as the program starts it.
    static void arrancar(FrmDetalleCaja& consola) {
        consola.resize(1000, 700);
        consola.Cargar();
    }
    // "Seleccionar comprobantes": the frame of the vouchers to choose.
    static VistaComprobantesIncluidos& eleccion(FrmDetalleCaja& consola) {
        consola.cmdSeleccionarCptesARendir->click();
        return consola.Incluidos();
    }
    // "Cierre X ": no notes counted, Yes; "Se procedera al cierre", Yes; the
    // transfer, No.
    void cierreXSinTransferencia(FrmDetalleCaja& consola) {
        dialogos->mensajes.clear();
        dialogos->respuestas = {vb::vbYes, vb::vbYes, vb::vbNo};
        consola.CmdTurno->click();
    }

    prueba::TempPropio temp;
    BaseTemporal base{true};
    GuionDialogos dialogos;
    prueba::SalidaFalsa tickets;
};

// "Todas las Cajas", "Aceptar  >>>", then every command of one box: each
// says that a single box must be chosen and does nothing. No box row with a
// blank code is added (the count's and the float's windows fill their
// status bars from the run-time box), no closing record is made for a box
// the table does not have, the run-time box stays a box, and at the next
// start the list offers no box without a code.
TEST_F(UnaCaja, EveryBoxCommandAfterTodasLasCajasIsRefusedAndAddsNoBox) {
    clave(QStringLiteral("VERTODASCAJAS_ADMIN"), QStringLiteral("SI"));
    Estado().gUsuario = QStringLiteral("ADMIN");
    FrmDetalleCaja consola;
    consola.resize(1000, 700);
    consola.Cargar();
    consola.ChkTodas->click();
    ASSERT_TRUE(consola.TodasCajas());
    consola.CmdAceptar->click();
    ASSERT_TRUE(consola.InformeEnPantalla().has_value());
    ASSERT_TRUE(consola.InformeEnPantalla()->todasCajas);
    // The page of every box is no box's: the run-time box stays one.
    EXPECT_FALSE(Estado().gCaja.trimmed().isEmpty()) << '[' << Estado().gCaja.toStdString() << ']';
    const QString antes = escrito();

    int revisiones = 0;
    FrmDatosTarjetaCierre::EstablecerMostrarRevision([&](FrmDatosTarjetaCierre&) { ++revisiones; });
    PendarSustituto pendar;
    VentanasAbiertas ventanas(&consola);
    QPushButton* const botones[] = {consola.CmdBilletes, consola.CmdFF,     consola.CmdControlTarjeta,
                                    consola.CmdGastos,   consola.CmdTurno,  consola.CmdUtlFiscal,
                                    consola.cmdCierre,   consola.CmtTrans,  consola.CmdAbrir};
    for (QPushButton* b : botones) {
        SCOPED_TRACE(b->text().toStdString());
        dialogos->mensajes.clear();
        // A button the box's state turned off is tried too; every question
        // would be answered yes.
        b->setEnabled(true);
        b->click();
        ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('\n').toStdString();
        EXPECT_EQ(dialogos->mensajes[0].texto, ComandosCaja::TextoTodasLasCajas(b->text().trimmed()));
        EXPECT_TRUE(dialogos->mensajes[0].texto.contains(QStringLiteral("elija la caja")));
        EXPECT_EQ(escrito(), antes);
    }
    EXPECT_EQ(ventanas.nombres, QStringList{});
    EXPECT_EQ(revisiones, 0);
    EXPECT_EQ(tickets.mostrados, QStringList{});
    EXPECT_FALSE(pendar.parametro(300).has_value());

    // No row of the box table without a code, no closing record for a box
    // the table does not have.
    EXPECT_EQ(base.contar(QStringLiteral("V_TA_CAJAS"), QStringLiteral("trim(IDCAJAS) = ''")), 0);
    EXPECT_EQ(base.contar(QStringLiteral("V_MV_CIERRECAJA"),
                          QStringLiteral("trim(IdCaja) = '' OR NOT IdCaja IN (SELECT IDCAJAS FROM V_TA_CAJAS)")),
              0);
    // The status bar names a box.
    QLabel* panel = consola.sbStatusBar->findChild<QLabel*>(QStringLiteral("CAJA"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->text().trimmed().isEmpty());

    // A box row left without a code by an earlier version is no box the
    // list offers.
    ejecutar(QStringLiteral("INSERT INTO V_TA_CAJAS (IDCAJAS, DESCRIPCION) VALUES ('    ', 'CAJA    ')"));
    ASSERT_TRUE(consola.CargarUsuarios());
    for (int i = 0; i < consola.CmbUsuarios->count(); ++i) {
        const QString codigo = consola.CmbUsuarios->itemText(i).left(4).trimmed();
        EXPECT_FALSE(codigo.isEmpty()) << consola.CmbUsuarios->itemText(i).toStdString();
        EXPECT_GT(base.contar(QStringLiteral("V_TA_CAJAS"), QStringLiteral("trim(IDCAJAS) = '%1'").arg(codigo)), 0)
            << consola.CmbUsuarios->itemText(i).toStdString();
    }

    // Unticked, the same button counts the box the list names.
    consola.ChkTodas->click();
    ASSERT_FALSE(consola.TodasCajas());
    consola.CmdAceptar->click();
    dialogos->mensajes.clear();
    ventanas.nombres.clear();
    consola.CmdBilletes->click();
    EXPECT_EQ(ventanas.nombres, QStringList{QStringLiteral("FrmBilletes")});
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// Range mode: box 1 closed by "Cierre X " over one chosen receipt, its
// transfer declined. The program ends and starts again, the closed box's
// page has every voucher ticked, and "Transferencias" hands the transfer
// program the one receipt the closing kept.
TEST_F(UnaCaja, TransferenciasOnAClosedBoxAfterARestartHandsOverTheClosingsChoice) {
    clave(QStringLiteral("CIERRE_CAJA_RANGO_FECHA"), QStringLiteral("SI"));
    QString elegido;
    {
        FrmDetalleCaja consola;
        arrancar(consola);
        ASSERT_EQ(consola.LblEstado->text(), QStringLiteral("Abierto"));
        // "Seleccionar comprobantes", "Desmarcar", one receipt, "Aceptar".
        VistaComprobantesIncluidos& marco = eleccion(consola);
        marco.cmdSelNingunoAfectados->click();
        for (int i = 0; i < marco.lstCptesAfectados->topLevelItemCount() && elegido.isEmpty(); ++i) {
            QTreeWidgetItem* fila = marco.lstCptesAfectados->topLevelItem(i);
            if (fila->text(0).trimmed() != QLatin1String("CB")) continue;
            fila->setCheckState(0, Qt::Checked);
            elegido = fila->text(0).trimmed() + QLatin1Char('-') + fila->text(1).trimmed();
        }
        ASSERT_FALSE(elegido.isEmpty());
        marco.cmdCerrar->click();
        ASSERT_EQ(consola.Seleccion().Elegidos().Claves(), QStringList{elegido});

        cierreXSinTransferencia(consola);
        ASSERT_EQ(consola.LblEstado->text(), QStringLiteral("Cerrado"));
        ASSERT_EQ(base.valor(QStringLiteral("SELECT group_concat(CLAVE) FROM CIERRECAJA_ELEGIDOS")).toString(), elegido);
    }

    // The program starts again: the closed box's page, every candidate ticked.
    FrmDetalleCaja consola;
    arrancar(consola);
    ASSERT_EQ(consola.LblEstado->text(), QStringLiteral("Cerrado"));
    ASSERT_GT(consola.Seleccion().Elegidos().Claves().size(), 1);
    PendarSustituto pendar;
    dialogos->mensajes.clear();
    dialogos->respuestas = {vb::vbOK, vb::vbOK};
    QTest::mouseClick(consola.CmtTrans, Qt::LeftButton);
    const auto parametro = pendar.parametro();
    ASSERT_TRUE(parametro.has_value());
    EXPECT_EQ(*parametro, QStringLiteral("@DESDECOMANDA1|1|12/12/2026|12/12/2026|") + elegido);
}

// What a closing that handed over kept of its choice, after the program
// started again: the choice itself, the transfer's marks alone (a closing on
// SQL Server, or one made before the choice was kept), or neither (its
// transfer declined as well).
struct Guardado {
    const char* nombre;
    bool eleccion;  // the stored choice stays
    bool marcas;    // the transfer program marked the chosen vouchers with the closing's id
};
void PrintTo(const Guardado& g, std::ostream* os) { *os << g.nombre; }

class TransferenciaCerrada : public UnaCaja, public ::testing::WithParamInterface<Guardado> {};

// Range mode: box 1 closed by "Cierre X " over every receipt but one. The
// program starts again with every candidate ticked, the one left out among
// them, and "Transferencias" hands over what the Z reads for that closing:
// its stored choice, else exactly the vouchers the transfer marked, else
// nothing, said in words, and the transfer program is not started.
TEST_P(TransferenciaCerrada, TransferenciasOfAClosedRangeBoxTakesTheClosingsOwnScopeNeverTheTicks) {
    const Guardado& g = GetParam();
    clave(QStringLiteral("CIERRE_CAJA_RANGO_FECHA"), QStringLiteral("SI"));
    QString fuera;
    QStringList elegidos;
    {
        FrmDetalleCaja consola;
        arrancar(consola);
        ASSERT_EQ(consola.LblEstado->text(), QStringLiteral("Abierto"));
        // "Seleccionar comprobantes", "Marcar", one receipt unticked, "Aceptar".
        VistaComprobantesIncluidos& marco = eleccion(consola);
        marco.cmdSelTodosAfectados->click();
        for (int i = 0; i < marco.lstCptesAfectados->topLevelItemCount(); ++i) {
            QTreeWidgetItem* fila = marco.lstCptesAfectados->topLevelItem(i);
            const QString clave = fila->text(0).trimmed() + QLatin1Char('-') + fila->text(1).trimmed();
            if (fuera.isEmpty() && fila->text(0).trimmed() == QLatin1String("CB")) {
                fila->setCheckState(0, Qt::Unchecked);
                fuera = clave;
            } else {
                elegidos << clave;
            }
        }
        ASSERT_FALSE(fuera.isEmpty());
        ASSERT_FALSE(elegidos.isEmpty());
        marco.cmdCerrar->click();
        ASSERT_EQ(consola.Seleccion().Elegidos().Claves(), elegidos);

        cierreXSinTransferencia(consola);
        ASSERT_EQ(consola.LblEstado->text(), QStringLiteral("Cerrado"));
    }
    const QString id = base.valor(QStringLiteral("SELECT IdCierre FROM V_MV_CIERRECAJA WHERE IdCaja = '   1' AND "
                                                 "FechaOperativa = '2026-12-12 00:00:00' AND FechaCierre IS NOT NULL"))
                           .toString();
    ASSERT_FALSE(id.isEmpty());
    if (g.marcas) {
        QStringList claves;
        for (const QString& c : elegidos) claves << QStringLiteral("'") + c + QStringLiteral("'");
        ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = '%1' WHERE IdCajas = '   1' AND rtrim(TC) || '-' "
                                "|| SUCURSAL || NUMERO || LETRA IN (%2)")
                     .arg(id, claves.join(QLatin1Char(','))));
    }
    if (!g.marcas)
        ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra = NULL WHERE OrdenDeCompra = '%1'").arg(id));
    if (!g.eleccion) {
        ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELEGIDOS WHERE IDCIERRE = ") + id);
        ejecutar(QStringLiteral("DELETE FROM CIERRECAJA_ELECCION WHERE IDCIERRE = ") + id);
    }
    const QString antes = base.valor(QStringLiteral("SELECT group_concat(ifnull(OrdenDeCompra, '-'), '|') FROM "
                                                    "MV_ASIENTOS"))
                              .toString();

    // The program starts again: the closed box's page, every candidate
    // ticked, the one the closing left out too.
    FrmDetalleCaja consola;
    arrancar(consola);
    ASSERT_EQ(consola.LblEstado->text(), QStringLiteral("Cerrado"));
    ASSERT_TRUE(consola.Seleccion().Elegidos().Claves().contains(fuera));
    PendarSustituto pendar;
    dialogos->mensajes.clear();
    dialogos->respuestas = {vb::vbOK, vb::vbOK};
    QTest::mouseClick(consola.CmtTrans, Qt::LeftButton);
    if (!g.eleccion && !g.marcas) {
        EXPECT_FALSE(pendar.parametro(300).has_value());
        ASSERT_EQ(dialogos->mensajes.size(), 1) << dialogos->textosMostrados().join('\n').toStdString();
        const QString aviso = dialogos->mensajes[0].texto;
        EXPECT_TRUE(aviso.contains(QStringLiteral("no guardó qué comprobantes abarcó"))) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("la transferencia no se inició"))) << aviso.toStdString();
        EXPECT_EQ(base.valor(QStringLiteral("SELECT group_concat(ifnull(OrdenDeCompra, '-'), '|') FROM MV_ASIENTOS"))
                      .toString(),
                  antes);
        return;
    }
    const auto parametro = pendar.parametro();
    ASSERT_TRUE(parametro.has_value()) << dialogos->textosMostrados().join('\n').toStdString();
    const QString prefijo = QStringLiteral("@DESDECOMANDA1|1|12/12/2026|12/12/2026|");
    ASSERT_TRUE(parametro->startsWith(prefijo)) << parametro->toStdString();
    QStringList enviados = parametro->mid(prefijo.size()).split(QLatin1Char('@'));
    QStringList esperados = elegidos;
    enviados.sort();
    esperados.sort();
    EXPECT_EQ(enviados, esperados);
    EXPECT_FALSE(enviados.contains(fuera));
}

INSTANTIATE_TEST_SUITE_P(Cierres, TransferenciaCerrada,
                         ::testing::Values(Guardado{"StoredChoice", true, false}, Guardado{"MarksOnly", false, true},
                                           Guardado{"Neither", false, false}),
                         [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace
