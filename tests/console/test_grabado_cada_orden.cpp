// Every command of the console that writes (a movement, the float, the note
// count, a correction of a collection: a line's account moved, and its
// amounts typed and saved with "Grabar"; "Cierre X", "Cierre Diario" asked
// for the transfer its program cannot start, with the transfer started, in a
// shop whose box hands nothing over in either mode, and with the transfer in
// range mode; "Abrir caja cerrada"; a blind cashier's "Cierre Z"), and
// another program that takes the
// database at a read after the command's save committed (the rest of the
// command, the window's close, the page made again) and keeps it until the
// command is over: one wait of the configured time, one message whose words
// name what is stored and what was not done, never that nothing was stored;
// what stands is what a free database gets, stored once; the window's close
// after the stop waits no more and says nothing more. What the stop says is
// left is then done the way it says. Each run starts on a fresh copy of the
// demo; the waits run on the test's own clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "../entries/EditorAsientosPrueba.h"
#include "AlAbrirse.h"
#include "BaseTemporal.h"
#include "ComandosCaja.h"
#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "FrmBilletes.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmDetalleCaja.h"
#include "FrmFondoFijo.h"
#include "FrmModificaAsientos.h"
#include "FrmSalidaCaja.h"
#include "InformePrueba.h"
#include "ModFormato.h"
#include "ProgramaSustituto.h"
#include "ProgramadorInmediato.h"
#include "PuestoDemo.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "TiempoDePrueba.h"
#include "TomaAlLeer.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {

// The console's box commands on the real console, its page made again by
// its own "Aceptar  >>>"; the print, the mail and the sending it would run
// after a daily closing are only noted (they open windows of their own).
struct ConsolaReal : VistaComandos {
    using VistaComandos::VistaComandos;
    void Imprimir() override { llamadas << QStringLiteral("Imprimir"); }
    void Mensaje() override { llamadas << QStringLiteral("Mensaje"); }
    void EnviarInformacion() override { llamadas << QStringLiteral("EnviarInformacion"); }
    QStringList llamadas;
};

// The desk a command runs on: the demo as shipped, the console loaded.
struct Puesto {
    FrmDetalleCaja& consola;
    ConsolaReal& real;
    ComandosCaja& comandos;
    BaseTemporal& base;
    prueba::SalidaPdf& tickets;
};

// A command that writes, as the cashier runs it.
struct Orden {
    const char* nombre;
    // What the save changes, read on the test's own connection: the save
    // committed once it reads otherwise than before the command.
    const char* marca;
    // What the stop's words say stands.
    QStringList quedo;
    // Their last line, what was not done and how to do it, named in one
    // order: one of these, as far as the command got before the stop.
    QStringList faltas;
    // A stop at the statement holding `lectura` also says `dice` there (how
    // to have what it was doing).
    const char* lectura;
    const char* dice;
    // The balance goes to box 2 through the transfer program (its stand-in).
    bool transferencia;
    // Once the console has loaded (a closing to re-open).
    std::function<void(Puesto&)> preparar;
    std::function<void(Puesto&)> correr;
    // Settings of the shop the console loads with (key, value): range mode,
    // no destination box.
    QList<std::pair<QString, QString>> ajustes{};
};

QString comoTexto(const QVariant& v) { return v.isNull() ? QStringLiteral("~") : v.toString(); }

// Types `texto` over the box's text, as a person does.
void teclear(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, texto);
}

// The last line of a stop's words, word for word: what was not done, and
// how to do it when the database is free, in the same order.
const QString kSoloPagina = QStringLiteral(
    "No se hizo lo que seguía (la página de la caja): cuando el otro programa libere la base de datos, pulse "
    "\"Aceptar  >>>\" para volver a armar la página.");
// A window's close after its save: the page made again.
const QString kPaginaSinArmar = QStringLiteral(
    "La página de la caja no se volvió a armar: pulse \"Aceptar  >>>\" cuando el otro programa libere la base de "
    "datos.");
// Inside the movement window, after its save: the print when ticked, and
// the next number the window proposes.
const QString kYAlCerrar = QStringLiteral(
    "cierre esta ventana y vuelva a abrirla cuando el otro programa libere la base de datos. Al cerrarla, si la base "
    "de datos sigue en uso, la página de la caja no se vuelve a armar: pulse \"Aceptar  >>>\" cuando se libere.");
const QString kFaltaMovimiento =
    QStringLiteral("No se hizo lo que seguía (el número del movimiento siguiente): ") + kYAlCerrar;
const QString kFaltaMovimientoImpreso =
    QStringLiteral("No se hizo lo que seguía (su impresión y el número del movimiento siguiente): ") + kYAlCerrar;
// A correction's review after its save: its list read again.
const QString kListaSinLeer = QStringLiteral(
    "La lista no se volvió a leer: cierre \"Datos Tarjeta\" y vuelva a abrirla con \"Control Tarjetas\" cuando el "
    "otro programa libere la base de datos.");
// "Cierre X" of a box that hands its balance to box 2: the ticket, the
// transfer, the page.
const QStringList kFaltasCierreX{
    QStringLiteral("No se hizo lo que seguía (su ticket, la transferencia de su saldo y la página de la caja): cuando el "
                   "otro programa libere la base de datos, imprima el ticket con \"Cierre Z\", que en una caja cerrada "
                   "imprime lo que guardó su cierre, transfiera el saldo con \"Transferencias\" y pulse \"Aceptar  "
                   ">>>\" para volver a armar la página."),
    QStringLiteral("No se hizo lo que seguía (la transferencia de su saldo y la página de la caja): cuando el otro "
                   "programa libere la base de datos, transfiera el saldo con \"Transferencias\" y pulse \"Aceptar  "
                   ">>>\" para volver a armar la página."),
    kSoloPagina};
// "Cierre Diario" whose transfer did not start: the transfer stays first,
// then the print, the message, the page and the sending, each once done
// no more.
const QStringList kFaltasDiarioSinTransferir{
    QStringLiteral("No se hizo lo que seguía (la transferencia de su saldo, la impresión, el mensaje, la página de la "
                   "caja y el envío de la información): cuando el otro programa libere la base de datos, transfiera el "
                   "saldo con \"Transferencias\", imprima con \"Imprimir\", avise con \"Mensaje\", pulse \"Aceptar  "
                   ">>>\" para volver a armar la página y envíe con \"Enviar Información\"."),
    QStringLiteral("No se hizo lo que seguía (la transferencia de su saldo, el mensaje, la página de la caja y el envío "
                   "de la información): cuando el otro programa libere la base de datos, transfiera el saldo con "
                   "\"Transferencias\", avise con \"Mensaje\", pulse \"Aceptar  >>>\" para volver a armar la página y "
                   "envíe con \"Enviar Información\"."),
    QStringLiteral("No se hizo lo que seguía (la transferencia de su saldo, la página de la caja y el envío de la "
                   "información): cuando el otro programa libere la base de datos, transfiera el saldo con "
                   "\"Transferencias\", pulse \"Aceptar  >>>\" para volver a armar la página y envíe con \"Enviar "
                   "Información\"."),
    QStringLiteral("No se hizo lo que seguía (la transferencia de su saldo y el envío de la información): cuando el otro "
                   "programa libere la base de datos, transfiera el saldo con \"Transferencias\" y envíe con \"Enviar "
                   "Información\".")};
// "Cierre Diario" whose transfer started.
const QStringList kFaltasDiarioTransferido{
    QStringLiteral("No se hizo lo que seguía (la impresión, el mensaje, la página de la caja y el envío de la "
                   "información): cuando el otro programa libere la base de datos, imprima con \"Imprimir\", avise con "
                   "\"Mensaje\", pulse \"Aceptar  >>>\" para volver a armar la página y envíe con \"Enviar "
                   "Información\"."),
    QStringLiteral("No se hizo lo que seguía (el mensaje, la página de la caja y el envío de la información): cuando el "
                   "otro programa libere la base de datos, avise con \"Mensaje\", pulse \"Aceptar  >>>\" para volver a "
                   "armar la página y envíe con \"Enviar Información\"."),
    QStringLiteral("No se hizo lo que seguía (la página de la caja y el envío de la información): cuando el otro "
                   "programa libere la base de datos, pulse \"Aceptar  >>>\" para volver a armar la página y envíe con "
                   "\"Enviar Información\"."),
    QStringLiteral("No se hizo lo que seguía (el envío de la información): cuando el otro programa libere la base de "
                   "datos, envíe con \"Enviar Información\".")};
// "Cierre Diario" of a box that hands nothing over.
const QStringList kFaltasDiario{
    QStringLiteral("No se hizo lo que seguía (la impresión, el mensaje y la página de la caja): cuando el otro programa "
                   "libere la base de datos, imprima con \"Imprimir\", avise con \"Mensaje\" y pulse \"Aceptar  >>>\" "
                   "para volver a armar la página."),
    QStringLiteral("No se hizo lo que seguía (el mensaje y la página de la caja): cuando el otro programa libere la base "
                   "de datos, avise con \"Mensaje\" y pulse \"Aceptar  >>>\" para volver a armar la página."),
    kSoloPagina};
// A blind cashier's "Cierre Z": the record closed first, then the day's
// orders marked closed, then the ticket. What is left of the last two, and
// the one way to have it: "Cierre Z" again on the box they closed.
const QString kFaltaTicketCiego = QStringLiteral(
    "No se hizo lo que seguía (su ticket): cuando el otro programa libere la base de datos, obtenga el ticket con "
    "\"Cierre Z\", que en la caja que usted cerró imprime lo que guardó su cierre.");
const QStringList kFaltasCierreZCiego{
    QStringLiteral("No se hizo lo que seguía (las comandas del día marcadas como cerradas y su ticket): cuando el otro "
                   "programa libere la base de datos, márquelas con \"Cierre Z\" y obtenga el ticket con \"Cierre Z\", "
                   "que en la caja que usted cerró imprime lo que guardó su cierre."),
    kFaltaTicketCiego};

// The closing records as their closings stored them (who closed, what
// totals): a blind "Cierre Z"'s save, its day's orders marked after it.
const char* kRegistros =
    "SELECT group_concat(IdCierre || ':' || (FechaCierre IS NOT NULL) || ':' || ifnull(Usuario, '~') || ':' || "
    "ifnull(TotalEfectivo, '~') || ':' || ifnull(DifCaja, '~'), ';') FROM V_MV_CIERRECAJA";
// The day records: closed, by whom, when.
const char* kDias = "SELECT group_concat(FECHA || ':' || ifnull(CERRADA, 0) || ':' || ifnull(USUARIO, '~') || ':' || "
                    "ifnull(FECHAHORA, '~'), ';') FROM V_MV_COMANDACAB";

// CAJERO1 closes blind.
Orden cierreZCiego() {
    return Orden{"Cierre Z",
                 kRegistros,
                 {QStringLiteral("El cierre de la caja 1"), QStringLiteral("quedó grabado: la caja quedó cerrada")},
                 kFaltasCierreZCiego,
                 nullptr,
                 nullptr,
                 false,
                 [](Puesto& p) {
                     p.base.valor(QStringLiteral("UPDATE TA_USUARIOS SET cierreciego = 'SI' WHERE NOMBRE = 'CAJERO1'"));
                 },
                 [](Puesto& p) { p.comandos.CierreZ(); }};
}

const QList<Orden>& ordenes() {
    static const QList<Orden> lista = [] {
        QList<Orden> o;
        // The movement, and the movement with its A4 print ticked.
        for (const bool impreso : {false, true})
        o << Orden{"Ajuste de Caja",
                   "SELECT count(*) || ':' || total(IMPORTE) FROM MV_ASIENTOS",
                   {QStringLiteral("quedó grabado; no lo cargue de nuevo.")},
                   {impreso ? kFaltaMovimientoImpreso : kFaltaMovimiento, kPaginaSinArmar},
                   nullptr,
                   nullptr,
                   false,
                   {},
                   [impreso](Puesto& p) {
                       FrmSalidaCaja::EstablecerMostrador([impreso](FrmSalidaCaja& v) {
                           v.show();
                           QApplication::setActiveWindow(&v);
                           if (impreso != v.ChkImprimir->isChecked())
                               QTest::mouseClick(v.ChkImprimir, Qt::LeftButton, {},
                                                 QPoint(4, v.ChkImprimir->height() / 2));
                           EXPECT_EQ(v.ChkImprimir->isChecked(), impreso);
                           auto* importe = qobject_cast<QLineEdit*>(v.Logica().Campo("Importe"));
                           teclear(importe, QStringLiteral("33"));
                           QTest::keyClick(importe, Qt::Key_F2);
                           QTest::keyClick(importe, Qt::Key_Escape);
                           v.hide();
                       });
                       QTest::mouseClick(p.consola.CmdGastos, Qt::LeftButton);
                       FrmSalidaCaja::EstablecerMostrador(nullptr);
                   }};
        o << Orden{"Fondo Fijo",
                   "SELECT group_concat(IdCierre || ':' || ifnull(CambioInicial, '~'), ';') FROM V_MV_CIERRECAJA",
                   {QStringLiteral("El fondo fijo de la caja 1"), QStringLiteral("quedó grabado")},
                   {kPaginaSinArmar},
                   nullptr,
                   nullptr,
                   false,
                   {},
                   [](Puesto& p) {
                       alAbrirse<FrmFondoFijo>([](FrmFondoFijo& v) {
                           teclear(v.TxtImporte(), QStringLiteral("1234"));
                           QTest::keyClick(v.TxtImporte(), Qt::Key_F2);
                           if (v.isVisible()) v.ComandoCancelar();
                       });
                       QTest::mouseClick(p.consola.CmdFF, Qt::LeftButton);
                   }};
        o << Orden{"Conteo Billetes",
                   "SELECT count(*) || ':' || total(Cantidad) || ':' || (SELECT group_concat(ifnull("
                   "TotalEfectivoInformado, '~')) FROM V_MV_CIERRECAJA) FROM V_MV_CIERRECAJA00",
                   {QStringLiteral("El conteo"), QStringLiteral("quedó grabado")},
                   {QStringLiteral("No se hizo lo que seguía (el total contado de la caja y la página de la caja): "
                                   "cuando el otro programa libere la base de datos, pulse \"[F2] Aceptar\" otra vez "
                                   "(el conteo se reemplaza, no se suma)."),
                    kPaginaSinArmar},
                   nullptr,
                   nullptr,
                   false,
                   {},
                   [](Puesto& p) {
                       alAbrirse<FrmBilletes>([](FrmBilletes& v) {
                           QLineEdit* primera = v.TxtCantidad(0);
                           if (!primera->isEnabled()) {
                               ADD_FAILURE() << "no denomination to count";
                               v.ComandoCancelar();
                               return;
                           }
                           teclear(primera, QStringLiteral("7"));
                           QTest::keyClick(primera, Qt::Key_F2);
                           if (v.isVisible()) v.ComandoCancelar();
                       });
                       QTest::mouseClick(p.consola.CmdBilletes, Qt::LeftButton);
                   }};
        o << Orden{"Corregir cobranza",
                   "SELECT group_concat(CUENTA, ';') FROM (SELECT CUENTA FROM MV_ASIENTOS ORDER BY ID)",
                   {QStringLiteral("de una línea de"), QStringLiteral("quedó grabada.")},
                   {kListaSinLeer},
                   nullptr,
                   nullptr,
                   false,
                   {},
                   [](Puesto& p) {
                       FrmDatosTarjetaCierre::EstablecerMostrarEditor([](FrmModificaAsientos& e) {
                           e.show();
                           QApplication::setActiveWindow(&e);
                           const ModeloAsientos& m = e.Logica().Modelo();
                           int fila = -1;
                           for (int r = 1; r < m.Filas() && fila < 0; ++r)
                               if (m.Fila(r).tipo == FilaAsiento::Tipo::Linea &&
                                   m.Texto(r, ModeloAsientos::cCuenta) == QLatin1String("1110101") &&
                                   m.Editable(r, ModeloAsientos::cCuenta))
                                   fila = r;
                           if (fila < 0) {
                               ADD_FAILURE() << "no cash line to move";
                           } else {
                               prueba::TeclearEnCelda(e, fila, ModeloAsientos::cCuenta, QStringLiteral("1110401"));
                               QTest::keyClick(e.TxtEdit, Qt::Key_Return);
                           }
                           e.close();
                       });
                       FrmDatosTarjetaCierre::EstablecerMostrarRevision([](FrmDatosTarjetaCierre& v) {
                           v.show();
                           // A cash collection's row: its line is the one moved.
                           int fila = -1;
                           for (int r = 0; r < v.MSFlexGrid2->rowCount() && fila < 0; ++r)
                               if (v.MSFlexGrid2->item(r, 2) &&
                                   v.MSFlexGrid2->item(r, 2)->text().startsWith(QLatin1String("CB")))
                                   fila = r;
                           if (fila < 0) fila = 0;
                           v.MSFlexGrid2->setCurrentCell(fila, 2);
                           QTest::mouseClick(v.CmdModificar, Qt::LeftButton);
                       });
                       QTest::mouseClick(p.consola.CmdControlTarjeta, Qt::LeftButton);
                       FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
                       FrmDatosTarjetaCierre::EstablecerMostrarRevision(nullptr);
                   }};
        // The amounts of a collection paid in cash with a discount: money
        // moved from its cash line to its discount line (both debit, so the
        // entry still balances), typed into the cells, then F2 ("Grabar").
        {
            // The review's key of each such collection, and the discount account.
            struct Descontada {
                QStringList claves;
                QString descuentos;
            };
            auto d = std::make_shared<Descontada>();
            o << Orden{"Corregir cobranza",
                       "SELECT (SELECT group_concat(IMPORTE, ';') FROM (SELECT IMPORTE FROM MV_ASIENTOS ORDER BY ID)) "
                       "|| '|' || (SELECT group_concat(ifnull(ImpDescuento1, '~'), ';') FROM (SELECT ImpDescuento1 "
                       "FROM V_MV_CPTE ORDER BY ID))",
                       {QStringLiteral("Los importes corregidos de"), QStringLiteral("quedaron grabados.")},
                       {kListaSinLeer},
                       nullptr,
                       nullptr,
                       false,
                       [d](Puesto& p) {
                           QSqlQuery q(p.base.cn().BaseDatos());
                           d->claves.clear();
                           EXPECT_TRUE(q.exec("SELECT DISTINCT h.TC || '_' || h.SUCURSAL || h.NUMERO || h.LETRA FROM "
                                              "V_MV_CPTE h JOIN MV_ASIENTOS e ON e.TC = h.TC AND e.SUCURSAL = "
                                              "h.SUCURSAL AND e.NUMERO = h.NUMERO AND e.LETRA = h.LETRA AND e.CUENTA = "
                                              "'1110101' AND e.[DEBE-HABER] = 'D' AND e.IMPORTE > 10 WHERE "
                                              "h.ImpDescuento1 > 0 AND h.ANULADA = 0"));
                           while (q.next()) d->claves << q.value(0).toString();
                           d->descuentos = comoTexto(p.base.valor(QStringLiteral(
                                                         "SELECT trim(VALOR) FROM TA_CONFIGURACION WHERE CLAVE = "
                                                         "'CUENTADESCUENTOSOTORGADOS'")))
                                               .trimmed();
                       },
                       [d](Puesto& p) {
                           FrmDatosTarjetaCierre::EstablecerMostrarEditor([d](FrmModificaAsientos& e) {
                               e.show();
                               QApplication::setActiveWindow(&e);
                               const ModeloAsientos& m = e.Logica().Modelo();
                               const int caja = prueba::LineaEditableDeCuenta(m, QStringLiteral("1110101"));
                               const int descuento = prueba::LineaEditableDeCuenta(m, d->descuentos);
                               if (caja < 0 || descuento < 0 || !m.Editable(caja, ModeloAsientos::cDebe) ||
                                   !m.Editable(descuento, ModeloAsientos::cDebe)) {
                                   ADD_FAILURE() << "no cash and discount amounts to type into";
                               } else {
                                   // Ten pesos from the cash line to the discount line.
                                   const auto teclearImporte = [&](int fila, double mas) {
                                       QString texto = QString::number(
                                           clsFunciones::TextoAMoneda(m.Texto(fila, ModeloAsientos::cDebe)) + mas, 'f', 2);
                                       texto.replace(QLatin1Char('.'), QLatin1Char(','));
                                       prueba::TeclearEnCelda(e, fila, ModeloAsientos::cDebe, texto);
                                       QTest::keyClick(e.TxtEdit, Qt::Key_Return);
                                   };
                                   teclearImporte(caja, -10);
                                   teclearImporte(descuento, 10);
                                   QTest::keyClick(&e, Qt::Key_F2);
                               }
                               if (e.isVisible()) e.close();
                           });
                           FrmDatosTarjetaCierre::EstablecerMostrarRevision([d](FrmDatosTarjetaCierre& v) {
                               v.show();
                               int fila = -1;
                               for (int r = 0; r < v.MSFlexGrid2->rowCount() && fila < 0; ++r)
                                   if (v.MSFlexGrid2->item(r, 2) && d->claves.contains(v.MSFlexGrid2->item(r, 2)->text()))
                                       fila = r;
                               if (fila < 0) {
                                   ADD_FAILURE() << "the review lists no discounted collection paid in cash";
                                   return;
                               }
                               QTableWidgetItem* celda = v.MSFlexGrid2->item(fila, 1);
                               v.MSFlexGrid2->scrollToItem(celda);
                               QTest::mouseClick(v.MSFlexGrid2->viewport(), Qt::LeftButton, {},
                                                 v.MSFlexGrid2->visualItemRect(celda).center());
                               EXPECT_EQ(v.MSFlexGrid2->currentRow(), fila);
                               QTest::mouseClick(v.CmdModificar, Qt::LeftButton);
                           });
                           QTest::mouseClick(p.consola.CmdControlTarjeta, Qt::LeftButton);
                           FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
                           FrmDatosTarjetaCierre::EstablecerMostrarRevision(nullptr);
                       }};
        }
        const char* cierres = "SELECT group_concat(IdCierre || ':' || (FechaCierre IS NOT NULL), ';') || '|' || "
                              "(SELECT ifnull(group_concat(ifnull(CERRADA, 0), ';'), '') FROM V_MV_COMANDACAB) FROM "
                              "V_MV_CIERRECAJA";
        o << Orden{"Cierre X",
                   cierres,
                   {QStringLiteral("El cierre X de la caja 1"), QStringLiteral("quedó grabado: la caja quedó cerrada")},
                   kFaltasCierreX,
                   // Stopped at its ticket's first read: the ticket again with "Cierre Z".
                   "TA_USUARIOS",
                   "imprima el ticket con \"Cierre Z\", que en una caja cerrada imprime lo que guardó su cierre",
                   false,
                   {},
                   [](Puesto& p) { p.comandos.CierreX(); }};
        // The transfer to box 2 asked for, its program not installed: the
        // box closes and its balance stays.
        o << Orden{"Cierre Diario",
                   cierres,
                   {QStringLiteral("El cierre diario de la caja 1"),
                    QStringLiteral("quedó grabado: la caja y el día quedaron cerrados")},
                   kFaltasDiarioSinTransferir,
                   nullptr,
                   nullptr,
                   false,
                   {},
                   [](Puesto& p) { p.comandos.CierreDiario(); }};
        // The hand-over: the closing that sends the balance to box 2.
        o << Orden{"Cierre Diario",
                   cierres,
                   {QStringLiteral("El cierre diario de la caja 1"),
                    QStringLiteral("La transferencia de su saldo se inició; no la inicie de nuevo.")},
                   kFaltasDiarioTransferido,
                   nullptr,
                   nullptr,
                   true,
                   {},
                   [](Puesto& p) { p.comandos.CierreDiario(); }};
        // A shop whose boxes hand nothing over (no destination box), in
        // either mode, and the hand-over in range mode, which closes the
        // range's dates together with their balances. In range mode the
        // closing covers the range of the page and stores the vouchers
        // chosen for it.
        const char* cierresConEleccion =
            "SELECT group_concat(IdCierre || ':' || (FechaCierre IS NOT NULL), ';') || '|' || (SELECT "
            "ifnull(group_concat(ifnull(CERRADA, 0), ';'), '') FROM V_MV_COMANDACAB) || '|' || (SELECT "
            "ifnull(group_concat(IDCIERRE || ':' || RESTRINGE, ';'), '') FROM CIERRECAJA_ELECCION) || '|' || (SELECT "
            "count(*) FROM CIERRECAJA_ELEGIDOS) || '|' || (SELECT count(*) || ':' || total(IMPORTE) FROM "
            "V_MV_CIERRECAJA02) FROM V_MV_CIERRECAJA";
        const std::pair<QString, QString> enRango{QStringLiteral("CIERRE_CAJA_RANGO_FECHA"), QStringLiteral("SI")};
        const std::pair<QString, QString> sinDestino{QStringLiteral("TPV_CAJADESTINO"), QString()};
        for (const bool rango : {false, true})
            o << Orden{"Cierre Diario",
                       cierresConEleccion,
                       {QStringLiteral("El cierre diario de la caja 1"),
                        QStringLiteral("quedó grabado: la caja y el día quedaron cerrados")},
                       kFaltasDiario,
                       nullptr,
                       nullptr,
                       false,
                       {},
                       [rango](Puesto& p) {
                           EXPECT_EQ(p.consola.CierreCajaRango, rango);
                           p.comandos.CierreDiario();
                       },
                       rango ? QList{enRango, sinDestino} : QList{sinDestino}};
        o << Orden{"Cierre Diario",
                   cierresConEleccion,
                   {QStringLiteral("El cierre diario de la caja 1"),
                    QStringLiteral("La transferencia de su saldo se inició; no la inicie de nuevo.")},
                   kFaltasDiarioTransferido,
                   nullptr,
                   nullptr,
                   true,
                   {},
                   [](Puesto& p) {
                       EXPECT_TRUE(p.consola.CierreCajaRango);
                       p.comandos.CierreDiario();
                   },
                   {enRango}};
        o << Orden{"Abrir caja cerrada",
                   cierres,
                   {QStringLiteral("La caja 1 del"), QStringLiteral("quedó abierta; no la abra de nuevo.")},
                   {kSoloPagina},
                   nullptr,
                   nullptr,
                   false,
                   [](Puesto& p) {
                       p.comandos.CierreX();
                       p.consola.CmdAceptar_Click();
                   },
                   [](Puesto& p) { p.comandos.AbrirCaja(); }};
        o << cierreZCiego();
        return o;
    }();
    return lista;
}

class GrabadoEnCadaOrden : public ::testing::Test {
protected:
    void TearDown() override {
        FrmSalidaCaja::EstablecerMostrador(nullptr);
        gConexion().Cerrar();
        clsFunciones::EstablecerUsuario({});
        ReiniciarEstado();
    }

    struct Corrida {
        QString antes, despues;  // the save's mark
        bool tomo = false;
        qint64 esperado = 0;  // on the test's clock
        QList<DialogosGuion::Mensaje> cajas;
        QList<DialogosGuion::Mensaje> cajasLuego;  // of what ran after the other program let go
        QStringList enviadas;  // from the first statement after the save on
        int nivel = 0;
        bool detenido = false;
        qint64 espera = 0;  // the configured wait
    };

    // `o` on a fresh demo; with `tomarEn` >= 0 the other program takes the
    // database at that statement after the save and keeps it to the end.
    // `luego` runs on the same desk once it let go.
    Corrida correr(const Orden& o, int tomarEn, const std::function<void(Puesto&)>& luego = {}) {
        Corrida r;
        ReiniciarEstado();
        prueba::TempPropio temp;
        std::optional<PendarSustituto> pendar;
        if (o.transferencia) pendar.emplace();
        BaseTemporal base(true);
        if (o.transferencia) {
            base.valor(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'TPV_CAJADESTINO'"));
            base.valor(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('TPV_CAJADESTINO', "
                                      "'DATOS', '2')"));
        }
        for (const auto& [clave, valor] : o.ajustes) {
            base.valor(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
            base.valor(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                           .arg(clave, valor));
        }
        prueba::PrepararPuestoDemo(QStringLiteral("PRUEBA_GRABADO"));
        GuionDialogos dialogos;
        bool grabado = false, armado = false;
        int enviadas = 0;
        prueba::TomaAlLeer otro(base.ruta(), [&](const QString& sql) {
            if (!armado) return false;
            if (!grabado) grabado = comoTexto(base.valor(QString::fromLatin1(o.marca))) != r.antes;
            if (!grabado) return false;
            r.enviadas << sql;
            return enviadas++ == tomarEn;
        });
        EXPECT_TRUE(otro.abierta);
        qint64 ahora = 0;
        EsperaInicioPruebas::EstablecerReloj([&] { return ahora; });
        EsperaInicioPruebas::EstablecerPausa([&](int ms) { ahora += ms; });
        const prueba::ProgramadorInmediato avisos;
        prueba::SalidaPdf tickets;
        EstablecerSalidaReporte(&tickets);
        {
            FrmDetalleCaja consola;
            consola.Cargar();
            ConsolaReal real(consola);
            ComandosCaja comandos(real);
            Puesto p{consola, real, comandos, base, tickets};
            if (o.preparar) o.preparar(p);
            dialogos->mensajes.clear();
            r.antes = comoTexto(base.valor(QString::fromLatin1(o.marca)));
            ahora = 0;
            armado = true;
            otro.Armar();
            o.correr(p);
            armado = false;
            r.tomo = otro.Tomo();
            r.esperado = ahora;
            otro.Soltar();
            r.nivel = gConexion().NivelTransaccion();
            r.espera = gConexion().EsperaBloqueoMs();
            r.detenido = ComandoDetenido(gConexion());
            if (luego) {
                for (const DialogosGuion::Mensaje& m : dialogos->mensajes)
                    if (m.tipo == QLatin1String("MsgBox")) r.cajas << m;
                dialogos->mensajes.clear();
                luego(p);
                for (const DialogosGuion::Mensaje& m : dialogos->mensajes)
                    if (m.tipo == QLatin1String("MsgBox")) r.cajasLuego << m;
                dialogos->mensajes.clear();
            }
        }
        EstablecerSalidaReporte(nullptr);
        r.despues = comoTexto(base.valor(QString::fromLatin1(o.marca)));
        for (const DialogosGuion::Mensaje& m : dialogos->mensajes)
            if (m.tipo == QLatin1String("MsgBox")) r.cajas << m;
        gConexion().Cerrar();
        return r;
    }
};

TEST_F(GrabadoEnCadaOrden, EachCommandThatWritesNamesWhatStandsWhenADatabaseHeldAfterItsSaveStopsIt) {
    for (int i = 0; i < ordenes().size(); ++i) {
        const Orden& o = ordenes()[i];
        SCOPED_TRACE(std::to_string(i) + " " + o.nombre + ": " + o.quedo.join(QStringLiteral(" / ")).toStdString());
        // On a free database: the save stands, nothing stops, and the
        // statements the command sends after it.
        const Corrida libre = correr(o, -1);
        ASSERT_NE(libre.despues, libre.antes) << prueba::TextosDe(libre.cajas).toStdString();
        for (const auto& m : libre.cajas)
            EXPECT_FALSE(m.texto.contains(QStringLiteral("se detuvo"))) << m.texto.toStdString();
        ASSERT_FALSE(libre.enviadas.isEmpty());
        // The database taken at the first time each statement is sent, the
        // first few and the last.
        QList<int> primeras;
        QStringList vistas;
        for (int k = 0; k < libre.enviadas.size(); ++k) {
            if (vistas.contains(libre.enviadas[k])) continue;
            vistas << libre.enviadas[k];
            primeras << k;
        }
        QList<int> elegidas = primeras.mid(0, 5);
        if (primeras.size() > 5) elegidas << primeras.last();
        int tomadas = 0, enLectura = 0;
        for (int k : std::as_const(elegidas)) {
            SCOPED_TRACE(std::to_string(k) + ": " + libre.enviadas[k].left(120).toStdString());
            const Corrida r = correr(o, k);
            if (!r.tomo) continue;
            ++tomadas;
            // Stored once: what a free database gets.
            EXPECT_EQ(r.despues, libre.despues);
            // One wait, the window's close and the page after it waiting no more.
            EXPECT_GT(r.esperado, 0);
            EXPECT_LT(r.esperado, 2 * r.espera);
            // One message naming what stands, and what was not done.
            QList<DialogosGuion::Mensaje> paradas;
            for (const auto& m : r.cajas) {
                EXPECT_FALSE(m.texto.contains(QStringLiteral("No se grabó nada"))) << m.texto.toStdString();
                if (m.texto.contains(QStringLiteral("se detuvo"))) paradas << m;
            }
            ASSERT_EQ(paradas.size(), 1) << prueba::TextosDe(r.cajas).toStdString();
            const QString texto = paradas.first().texto;
            for (const QString& q : o.quedo) EXPECT_TRUE(texto.contains(q)) << texto.toStdString();
            // What was not done and how to do it, word for word.
            EXPECT_TRUE(o.faltas.contains(texto.section(QStringLiteral("\r\n"), -1))) << texto.toStdString();
            if (o.lectura && libre.enviadas[k].contains(QLatin1String(o.lectura))) {
                ++enLectura;
                EXPECT_TRUE(texto.contains(QString::fromUtf8(o.dice))) << texto.toStdString();
            }
            EXPECT_TRUE(texto.contains(QStringLiteral("No se hizo lo que seguía")) ||
                        texto.contains(QStringLiteral("no se volvió a"))) << texto.toStdString();
            EXPECT_FALSE(texto.contains(QStringLiteral("Intente nuevamente"))) << texto.toStdString();
            EXPECT_EQ(r.nivel, 0);
            EXPECT_FALSE(r.detenido);
        }
        EXPECT_GT(tomadas, 0);
        if (o.lectura) {
            EXPECT_GT(enLectura, 0);
        }
        std::cout << "[ info ] " << i << " " << o.nombre << ": lock taken at " << tomadas << " of " << primeras.size()
                  << " distinct statements (" << libre.enviadas.size() << " sent) after the save\n";
    }
}

// A blind cashier's "Cierre Z" stopped after its close, at the day's
// orders or at its ticket, and "Cierre Z" again once the other program let
// go, as the stop told: the box they closed is neither closed again nor
// refused; the day's orders end marked closed (a mark already made kept as
// it was), the ticket is the one the closing would have printed, and the
// record stays as it was stored.
TEST_F(GrabadoEnCadaOrden, ABlindCashiersCierreZStoppedAfterItsCloseIsFinishedByCierreZAgain) {
    const QDateTime alCerrar(QDate(2026, 12, 12), QTime(22, 0, 0));
    const QDateTime alReintentar(QDate(2026, 12, 12), QTime(22, 30, 0));
    EstablecerFechaServidor([&] { return alCerrar; });
    struct Reloj {
        ~Reloj() { EstablecerFechaServidor(nullptr); }
    } reloj;
    // The day record of the record the Z closed.
    const QString diaDelCierre = QStringLiteral(
        "SELECT ifnull(d.CERRADA, 0) || ':' || ifnull(d.USUARIO, '~') || ':' || ifnull(d.FECHAHORA, '~') FROM "
        "V_MV_CIERRECAJA c JOIN V_MV_COMANDACAB d ON d.FECHA = c.FechaOperativa WHERE c.FechaCierre = "
        "'2026-12-12 22:00:00'");
    const Orden o = cierreZCiego();

    // On a free database: the ticket the closing prints.
    QStringList ticketsLibres;
    const Corrida libre = correr(o, -1, [&](Puesto& p) {
        for (qsizetype i = 0; i < p.tickets.pdfs.size(); ++i) ticketsLibres << p.tickets.texto(int(i));
    });
    ASSERT_NE(libre.despues, libre.antes);
    ASSERT_EQ(ticketsLibres.size(), 1);
    EXPECT_TRUE(ticketsLibres[0].contains(QStringLiteral("No autorizado")));
    // The statement that marks the day's orders, and the ticket's first after it.
    qsizetype marca = -1;
    for (qsizetype k = 0; k < libre.enviadas.size() && marca < 0; ++k)
        if (libre.enviadas[k].contains(QLatin1String("UPDATE V_MV_COMANDACAB"))) marca = k;
    ASSERT_GE(marca, 0);
    ASSERT_LT(marca + 1, libre.enviadas.size());

    const QList<std::pair<qsizetype, QString>> paradas{{marca, kFaltasCierreZCiego[0]},
                                                        {marca + 1, kFaltaTicketCiego}};
    for (const auto& [tomarEn, falta] : paradas) {
        SCOPED_TRACE(libre.enviadas[tomarEn].left(120).toStdString());
        QString registroAntes, diaAntes, registroDespues, diaDespues, titulo, texto;
        qsizetype impresos = -1;
        const Corrida r = correr(o, int(tomarEn), [&](Puesto& p) {
            registroAntes = comoTexto(p.base.valor(QString::fromLatin1(kRegistros)));
            diaAntes = comoTexto(p.base.valor(diaDelCierre));
            const qsizetype antes = p.tickets.pdfs.size();
            EstablecerFechaServidor([&] { return alReintentar; });
            p.comandos.CierreZ();
            registroDespues = comoTexto(p.base.valor(QString::fromLatin1(kRegistros)));
            diaDespues = comoTexto(p.base.valor(diaDelCierre));
            impresos = p.tickets.pdfs.size() - antes;
            if (impresos > 0) {
                titulo = p.tickets.titulos.last();
                texto = p.tickets.texto(int(p.tickets.pdfs.size() - 1));
            }
        });
        EstablecerFechaServidor([&] { return alCerrar; });
        ASSERT_TRUE(r.tomo);
        // The stop said what stands and, word for word, what was left and how.
        QStringList detenidos;
        for (const auto& m : r.cajas)
            if (m.texto.contains(QStringLiteral("se detuvo"))) detenidos << m.texto;
        ASSERT_EQ(detenidos.size(), 1) << prueba::TextosDe(r.cajas).toStdString();
        EXPECT_TRUE(detenidos[0].contains(QStringLiteral("quedó grabado: la caja quedó cerrada")));
        EXPECT_EQ(detenidos[0].section(QStringLiteral("\r\n"), -1), falta);

        // "Cierre Z" again: its question, nothing refused, nothing stopped.
        ASSERT_EQ(r.cajasLuego.size(), 1) << prueba::TextosDe(r.cajasLuego).toStdString();
        EXPECT_TRUE(r.cajasLuego[0].texto.contains(QStringLiteral("Al emitir un cierre Z")));
        // The record as its closing stored it, once.
        EXPECT_EQ(registroDespues, registroAntes);
        EXPECT_EQ(r.despues, libre.despues);
        // The day's orders marked closed by the retry, or kept as the Z marked them.
        if (tomarEn == marca) {
            EXPECT_FALSE(diaAntes.startsWith(QStringLiteral("1:"))) << diaAntes.toStdString();
            EXPECT_EQ(diaDespues, QStringLiteral("1:CAJERO1:2026-12-12 22:30:00"));
        } else {
            EXPECT_EQ(diaAntes, QStringLiteral("1:CAJERO1:2026-12-12 22:00:00"));
            EXPECT_EQ(diaDespues, diaAntes);
        }
        // The ticket the closing would have printed.
        ASSERT_EQ(impresos, 1);
        EXPECT_EQ(titulo, QStringLiteral("CZ80MM"));
        EXPECT_EQ(texto, ticketsLibres[0]);
        EXPECT_EQ(r.nivel, 0);
    }
}

}  // namespace
