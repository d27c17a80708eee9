// The console's display options: restored per user at load, stored by
// "Guardar" in one transaction, the panel opened by its button (a waiter
// types the access code), and the report of the demo day with ADMIN's
// stored options.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "BaseTemporal.h"
#include "ConexionPrincipal.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FrmDetalleCaja.h"
#include "InformePrueba.h"
#include "ModConfiguracion.h"
#include "TextosCortados.h"
#include "Twips.h"
#include "clsFunciones.h"

namespace {

// Reads the whole file, each byte taken as one Latin-1 character. A file that can't be opened
// gives an empty string and no error of its own, so a caller sees it only as text that isn't
// found.
QString leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Each test sets `gUsuario` before it loads a console or restores options, because the stored keys
// carry the user's name. The base's SetUp runs first, then the station is prepared on top of it.
class Opciones : public prueba::PrincipalDemo {
protected:
    void SetUp() override {
        PrincipalDemo::SetUp();
        prueba::PuestoDeCaja1();
    }
    void ejecutar(const QString& sql) { prueba::Ejecutar(base, sql); }
    // Reads one option straight from the table, past the console, so a test can tell what was
    // stored from what is shown. The key goes into the SQL text as it stands, so it must hold no
    // quote.
    QString valor(const QString& clave) {
        return base.valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '") + clave +
                          QStringLiteral("'"))
            .toString();
    }

    prueba::TempPropio temp;
};

TEST_F(Opciones, AdminsStoredOptionsShowEverySalesAndMovementSectionOnTheDemoDay) {
    Estado().gUsuario = QStringLiteral("ADMIN");
    FrmDetalleCaja consola;
    consola.Cargar();
    EXPECT_EQ(consola.Opciones.ChkPorRubro, 1);
    EXPECT_EQ(consola.Opciones.ChkbandaHoraria, 1);
    EXPECT_EQ(consola.Panel().Casilla(QStringLiteral("ChkDetalleVentas"))->checkState(), Qt::Checked);
    // Nothing has been clicked at this point: the page read here is the one that `Cargar` alone
    // left at `ArchTemp`.
    const QString p = leer(consola.ArchTemp);
    for (const char* titulo :
         {"Resumen de cobranzas con Tarjetas", "Total Venta por Comprobante", "Detalle de Transferencias Realizadas",
          "Detalle de Egresos de Caja", "Detalle de Ingresos de Caja", "Detalle de Comprobantes Cancelados",
          "Detalle Por Rubro (todas las cajas)", "Detalle De Venta por Productos",
          "Control De Ventas por Banda Horaria"}) {
        SCOPED_TRACE(titulo);
        const QStringList t = prueba::tramo(p, QString::fromLatin1(titulo), QStringLiteral("TOTAL"));
        int filas = 0;
        // `contains` minds upper and lower case, so both spellings of the attribute are listed.
        // The conditions are joined by "or", so a line counts once however many of them it meets.
        for (const QString& l : t)
            if (l.contains(QStringLiteral("class=TableRowPar")) || l.contains(QStringLiteral("CLASS=TableRowPar")) ||
                l.contains(QStringLiteral("class=TableRowImpar")) || l.contains(QStringLiteral("CLASS=TableRowImpar")))
                ++filas;
        EXPECT_GT(filas, 0);
        // The count alone isn't enough: a section whose only row says that there is no data would
        // pass it.
        EXPECT_FALSE(t.join(QString()).contains(QStringLiteral("SIN DATOS")));
    }
}

TEST_F(Opciones, GuardarStoresTheTicksAndTheNextLoadRestoresThem) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    {
        // This console lives in its own block and is gone before the next one loads, so the ticks
        // found later can't come from its widgets.
        FrmDetalleCaja consola;
        consola.Cargar();
        EXPECT_EQ(consola.Panel().Casilla(QStringLiteral("ChkPorRubro"))->checkState(), Qt::Unchecked);
        consola.Command9->click();
        // The console is never shown in this test, so `isVisible` would be false whatever the
        // button did. `isVisibleTo` tells whether the panel would show if the console did.
        EXPECT_TRUE(consola.Frame1->isVisibleTo(&consola));
        EXPECT_EQ(consola.Command9->text(), QStringLiteral("<< Ocultar Detalle >>"));
        EXPECT_EQ(consola.Panel().lblEstadoGuardar->text(), QStringLiteral("..."));
        consola.Panel().Casilla(QStringLiteral("ChkPorRubro"))->setCheckState(Qt::Checked);
        // Grey is set from code because clicks don't lead to it. The options follow a box at once,
        // before anything is saved.
        consola.Panel().Casilla(QStringLiteral("chkOcultarEgresos"))->setCheckState(Qt::PartiallyChecked);
        EXPECT_EQ(consola.Opciones.ChkPorRubro, 1);
        consola.Panel().cmdGuardarConfigCajero->click();
        EXPECT_EQ(consola.Panel().lblEstadoGuardar->text(), QStringLiteral("Guardado"));
        // "Aceptar" closes the panel.
        consola.CmdAceptar->click();
        EXPECT_FALSE(consola.Frame1->isVisibleTo(&consola));
        EXPECT_EQ(consola.Command9->text(), QStringLiteral("<< Mostrar Detalle >>"));
    }
    // The stored numbers aren't Qt's. A tick is stored as 1 and grey as 2, while
    // `Qt::PartiallyChecked` is 1 and `Qt::Checked` is 2, so a plain cast between them would swap
    // the two states.
    EXPECT_EQ(valor(QStringLiteral("CIERECAJA_CAJERO1_RUBRO")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("CIERECAJA_CAJERO1_NOVEREGRESOS")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("CIERRECAJA_CAJERO1_INCLUIRRENDIDOS")), QStringLiteral("0"));
    // Keys start with either CIERECAJA or CIERRECAJA, and the pattern matches both. Boxes left
    // clear are stored too, as 0, so the count is of all the options and not just of the two
    // changed.
    EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'CIE%CAJERO1%'")).toInt(),
              17);

    FrmDetalleCaja otra;
    otra.Cargar();
    EXPECT_EQ(otra.Panel().Casilla(QStringLiteral("ChkPorRubro"))->checkState(), Qt::Checked);
    EXPECT_EQ(otra.Panel().Casilla(QStringLiteral("chkOcultarEgresos"))->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(otra.Opciones.chkOcultarEgresos, 2);

    // Another user gets their own options.
    Estado().gUsuario = QStringLiteral("CAJERO2");
    FrmDetalleCaja tercera;
    tercera.Cargar();
    EXPECT_EQ(tercera.Opciones.ChkPorRubro, 0);
}

TEST_F(Opciones, OneClickTicksABoxAndTheNextClearsItGreyComesOnlyFromStoredData) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    // Grey has to be in the table before the console loads, since the load is what puts it on the
    // box.
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES "
                            "('DATOS', 'CIERECAJA_CAJERO1_NOVEREGRESOS', '2')"));
    FrmDetalleCaja consola;
    consola.Cargar();
    consola.Command9->click();
    // Sends a real mouse click, so the box's own rule for its next state runs, which
    // `setCheckState` would pass by. The point is near the left edge, on the tick mark; the middle
    // of a wide box may lie beyond a short caption, where a check box ignores the click.
    auto clic = [&](const char* nombre) {
        QCheckBox* c = consola.Panel().Casilla(QString::fromLatin1(nombre));
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
        return c->checkState();
    };
    // Each box of the panel: clear, one click ticks, the next clears.
    for (QCheckBox* c : consola.Panel().Casillas()) {
        // This box starts grey from the stored 2, so it would fail the check for a clear start; it
        // is tried on its own below.
        if (c->objectName() == QStringLiteral("chkOcultarEgresos")) continue;
        SCOPED_TRACE(c->objectName().toStdString());
        ASSERT_EQ(c->checkState(), Qt::Unchecked);
        EXPECT_EQ(clic(c->objectName().toLatin1().constData()), Qt::Checked);
        EXPECT_EQ(clic(c->objectName().toLatin1().constData()), Qt::Unchecked);
        // The third click leaves each box ticked, which the checks on `ChkDetalle` and on its
        // stored value rely on.
        EXPECT_EQ(clic(c->objectName().toLatin1().constData()), Qt::Checked);
    }
    EXPECT_EQ(consola.Opciones.ChkDetalle, 1);
    // The stored grey shows grey; a click ticks, the next clears, never grey again.
    EXPECT_EQ(consola.Panel().Casilla(QStringLiteral("chkOcultarEgresos"))->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(clic("chkOcultarEgresos"), Qt::Checked);
    EXPECT_EQ(consola.Opciones.chkOcultarEgresos, 1);
    EXPECT_EQ(clic("chkOcultarEgresos"), Qt::Unchecked);
    // This is the click that matters. Qt makes a box tristate once it is set to
    // `PartiallyChecked`, and a tristate box goes from clear to grey (0, 1, 2, 0), so with Qt's
    // own order this click would give grey instead of a tick.
    EXPECT_EQ(clic("chkOcultarEgresos"), Qt::Checked);
    consola.Panel().cmdGuardarConfigCajero->click();
    EXPECT_EQ(valor(QStringLiteral("CIERECAJA_CAJERO1_DETALLE")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("CIERECAJA_CAJERO1_NOVEREGRESOS")), QStringLiteral("1"));
}

// The open panel reads whole: every caption fits its box, "Guardar" and its
// state cover no box, and the panel lies inside the console.
TEST_F(Opciones, TheOpenPanelShowsEveryBoxWholeAndGuardarCoversNone) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    // Unlike in the other tests the console is really shown, as `isVisible` is asked of the panel
    // and its controls below.
    consola.show();
    consola.resize(twips::Tamano(15360, 9600));
    consola.Command9->click();
    // Lets pending layout and resize events run before positions are measured.
    QCoreApplication::processEvents();
    ASSERT_TRUE(consola.Frame1->isVisible());
    // The cut captions are joined into one text, so a failure prints which ones they are.
    EXPECT_EQ(prueba::TextosCortados(*consola.Frame1).join(" / ").toStdString(), "");
    // Direct children only: `geometry` is relative to the parent, so rectangles can be compared
    // only between widgets of the same parent.
    const QList<QWidget*> controles = consola.Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QCheckBox* c : consola.Panel().Casillas())
        for (QWidget* otro : controles) {
            if (otro == c || !otro->isVisible()) continue;
            EXPECT_FALSE(c->geometry().intersects(otro->geometry()))
                << c->text().toStdString() << " under " << otro->objectName().toStdString();
        }
    // The panel's geometry is in its parent's coordinates, so this holds as a check only while the
    // panel is a direct child of the console.
    EXPECT_TRUE(consola.rect().contains(consola.Frame1->geometry()));
}

TEST_F(Opciones, AFailedSaveShowsWhyAndStoresNothing) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    // The trigger refuses a single key. In SQLite, `RAISE(ABORT)` undoes just the failing
    // statement and leaves the transaction open with its earlier rows, so the count of 0 at the
    // end also needs the save to roll back what it had already inserted.
    ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON TA_CONFIGURACION WHEN NEW.CLAVE LIKE "
                            "'%MOSTRAREXCLUIDOS' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    FrmDetalleCaja consola;
    consola.Cargar();
    consola.Command9->click();
    consola.Panel().Casilla(QStringLiteral("ChkPorRubro"))->setCheckState(Qt::Checked);
    // Drops anything said during the load, so the one message counted is the save's.
    dialogos->mensajes.clear();
    consola.Panel().cmdGuardarConfigCajero->click();
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.startsWith(QStringLiteral("No se pudieron guardar las opciones")));
    EXPECT_EQ(consola.Panel().lblEstadoGuardar->text(), QStringLiteral("..."));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'CIE%CAJERO1%'")).toInt(),
              0);
}

TEST_F(Opciones, AWaiterTypesTheAccessCodeToOpenThePanel) {
    // The value is stored with blanks around it and must still mark the user as a waiter.
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('ESMOZO_MOZO1', 'DATOS', ' si ')"));
    Estado().gUsuario = QStringLiteral("MOZO1");
    FrmDetalleCaja consola;
    consola.Cargar();
    ASSERT_FALSE(consola.VerTodasCajas);
    // `nullopt` is a cancelled box, and it is refused with the same words as a wrong code. The
    // accepted entry has blanks around it. It must stay last: refused entries leave the panel
    // closed, so the next click asks again, whereas a click on an open panel closes it without
    // asking.
    const struct {
        std::optional<QString> codigo;
        bool abre;
    } casos[] = {{QStringLiteral("otra"), false}, {QString(), false}, {std::nullopt, false}, {QStringLiteral(" VEXA@ "), true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo.value_or(QStringLiteral("(cancelado)")).toStdString());
        dialogos->mensajes.clear();
        // Exactly one answer is scripted for each click, replacing whatever was there before.
        dialogos->textos = {c.codigo};
        consola.Command9->click();
        ASSERT_GE(dialogos->mensajes.size(), 1);
        EXPECT_EQ(dialogos->mensajes[0].tipo, QStringLiteral("InputBox"));
        EXPECT_EQ(dialogos->mensajes[0].texto, QStringLiteral("Ingrese la contraseña"));
        EXPECT_EQ(dialogos->mensajes[0].titulo, QStringLiteral("Contraseña"));
        EXPECT_EQ(consola.Frame1->isVisibleTo(&consola), c.abre);
        if (!c.abre) {
            // A refusal adds one message after the input box.
            ASSERT_EQ(dialogos->mensajes.size(), 2);
            EXPECT_EQ(dialogos->mensajes[1].texto, QStringLiteral("Contraseña incorrecta!"));
            EXPECT_EQ(dialogos->mensajes[1].titulo, QStringLiteral("Aviso"));
        }
    }
    // Closing never asks.
    dialogos->mensajes.clear();
    consola.Command9->click();
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    EXPECT_FALSE(consola.Frame1->isVisibleTo(&consola));
}

TEST_F(Opciones, StoredValuesRestoreTrimmedAndBlanksUntick) {
    Estado().gUsuario = QStringLiteral("CAJERO1");
    ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                            "('CIERECAJA_CAJERO1_RUBRO', 'DATOS', ' 1 '), ('CIERECAJA_CAJERO1_DIARIO', 'DATOS', '   '), "
                            "('CIERECAJA_CAJERO1_NOVERCANCELADOS', 'DATOS', '2'), "
                            "('CIERRECAJA_CAJERO1_MOSTRAREXCLUIDOS', 'DATOS', '1')"));
    // The options are restored here without a console, so the values are checked as read, before
    // any box shows them. ' 1 ' gives 1, and a value of blanks alone gives 0.
    OpcionesDetalle o;
    ASSERT_TRUE(o.Restaurar());
    EXPECT_EQ(o.valores.ChkPorRubro, 1);
    EXPECT_EQ(o.valores.chkDetalleDiario, 0);
    EXPECT_EQ(o.valores.chkNoMostrarCancelados, 2);
    EXPECT_EQ(o.valores.chkMostrarExcluidos, 1);
    // No row was inserted for this option: a missing key gives 0, just as a blank value does.
    EXPECT_EQ(o.valores.ChkbandaHoraria, 0);
}

}  // namespace
