// A viewer's page that meets a full disk: the failure is said as the
// console's report says it, and no cut or earlier page is shown, printed or
// mailed as the voucher. The disk is full for real (no file may grow past a
// few KB, LimiteArchivo) while the page is written, and is freed the moment
// the failure is asked about, as a cashier would free it before answering.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <functional>
#include <optional>

#include "ConsolaPrueba.h"
#include "DatosDemoDrillDown.h"
#include "DatosDemoRecibos.h"
#include "FrmConsCpteVtasDetalle.h"
#include "FrmControlDiferenciasCBTECTABLE.h"
#include "FrmControlDiferenciasCBTEDetalle.h"
#include "FrmControlDiferenciasRECIBODetalle.h"
#include "FrmControlDiferenciasTCSTOCK.h"
#include "FrmDetalleCaja.h"
#include "FrmEnviar.h"
#include "LimiteArchivo.h"
#include "NavegadorPrueba.h"
#include "VisorPrueba.h"
#include "../sending/ServidorSMTP.h"

namespace {

using EnlacesInforme::ClaveComprobante;

// The scripted prompts, with a disk that fills on demand and is freed when
// the first prompt comes.
class DialogosDiscoLleno : public DialogosGuion {
public:
    std::optional<LimiteArchivo> limite;
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        limite.reset();
        return DialogosGuion::MsgBox(texto, estilo, titulo);
    }
};

// One viewer of each kind on a demo voucher of its kind.
struct Visor {
    VentanaVisor* ventana;
    std::function<void()> mostrar;
    QString archivo() const {
        if (auto* v = qobject_cast<FrmConsCpteVtasDetalle*>(ventana)) return v->ArchivoHTML();
        return qobject_cast<VisorCtrlDiff*>(ventana)->ArchivoHTML();
    }
};

struct Tipo {
    const char* nombre;
    std::function<Visor(const QString& factura)> crear;
    const char* contenido;  // a text of the whole page
};

template <class V>
Visor visor(V* v, const ClaveComprobante& c, bool esVenta) {
    return {v, [v, c, esVenta] { v->Mostrar(c, esVenta); }};
}

ClaveComprobante claveDe(const char* tc, const QString& id) { return {QString::fromLatin1(tc), id.left(4), id.mid(4, 8), id.mid(12), {}}; }

const Tipo kTipos[] = {
    {"voucher", [](const QString& fc) { return visor(FrmConsCpteVtasDetalle::Instancia(), claveDe("FC", fc), true); },
     "INSUMOS"},
    {"stock",
     [](const QString&) {
         return visor(new FrmControlDiferenciasTCSTOCK(), claveDe("IR", QString::fromLatin1(DatosDemoDrillDown::kRecepcion)),
                      true);
     },
     "INFORME DE RECEPCION"},
    {"sale", [](const QString& fc) { return visor(new FrmControlDiferenciasCBTEDetalle(), claveDe("FC", fc), true); },
     "La Esquina"},
    {"receipt",
     [](const QString&) {
         return visor(new FrmControlDiferenciasRECIBODetalle(),
                      claveDe("CB", QString::fromLatin1(DatosDemoRecibos::kCobranza)), true);
     },
     "DETALLES DEL PAGO"},
    {"entry", [](const QString& fc) { return visor(FrmControlDiferenciasCBTECTABLE::Compartida(), claveDe("FC", fc), true); },
     "La Esquina"},
};

qint64 tamano(const QString& ruta) { return QFileInfo(ruta).size(); }

class PaginaNoEscrita : public prueba::DiaDemoVisor {
protected:
    void SetUp() override {
        DiaDemoVisor::SetUp();
        factura = facturaConTarea();
        EstablecerDialogos(&disco);
    }
    void TearDown() override {
        EstablecerDialogos(&dialogos.guion);
        // Deleting a window may take windows it owns with it: each is
        // deleted only while it still stands.
        QList<QPointer<QWidget>> visores;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<VentanaVisor*>(w)) visores << w;
        for (const QPointer<QWidget>& w : visores) delete w.data();
        FrmEnviar::DestruirInstancia();
        DiaDemoVisor::TearDown();
    }
    // Writes the page whole once; then the disk is left room for the style
    // sheet and less than the page.
    rlim_t margenDe(const Visor& v) {
        v.mostrar();
        const QString carpeta = QFileInfo(v.archivo()).absolutePath();
        const qint64 pagina = tamano(v.archivo());
        qint64 hoja = 0;
        for (const char* h : {"Style.css", "Style_CtrlDIFF.css"}) hoja = qMax(hoja, tamano(carpeta + "/" + h));
        EXPECT_LT(hoja + 200, pagina) << "the page is too short to meet the full disk alone";
        return rlim_t(hoja + 100);
    }
    static void esperarCarga(VentanaVisor* v) {
        bool cargada = false;
        const auto c = QObject::connect(v->wbExplorer, &QWebEngineView::loadFinished, v, [&] { cargada = true; });
        esperarHasta([&] { return cargada; });
        QObject::disconnect(c);
    }
    QString factura;
    DialogosDiscoLleno disco;
};

// Each kind: the write's failure is asked as the console asks it (error 75,
// the file and the cause, Reintentar/Omitir/Anular); given up, the page the
// window held before is gone from the disk, the browser says why instead of
// showing any page, and printing, its preview and the mail refuse.
TEST_F(PaginaNoEscrita, EveryKindSaysTheFailureAndShowsNoPage) {
    for (const Tipo& tipo : kTipos) {
        SCOPED_TRACE(tipo.nombre);
        disco.mensajes.clear();
        const Visor v = tipo.crear(factura);
        QPointer<VentanaVisor> ventana = v.ventana;
        const rlim_t margen = margenDe(v);
        ASSERT_TRUE(disco.mensajes.isEmpty()) << disco.textosMostrados().join('\n').toStdString();
        ASSERT_TRUE(QFile::exists(v.archivo()));
        v.ventana->show();
        esperarCarga(v.ventana);
        ASSERT_TRUE(htmlDe(v.ventana->wbExplorer).contains(QString::fromUtf8(tipo.contenido)));

        disco.limite.emplace(margen);
        ASSERT_TRUE(disco.limite->activo());
        disco.respuestas = {vb::vbIgnore};
        v.mostrar();
        EXPECT_FALSE(disco.limite.has_value()) << "the failure was never asked";
        disco.limite.reset();

        ASSERT_EQ(disco.mensajes.size(), 1) << disco.textosMostrados().join('\n').toStdString();
        const auto& m = disco.mensajes[0];
        EXPECT_TRUE(m.texto.startsWith(QStringLiteral("Ha ocurrido el siguiente error (75) No se pudo escribir el informe ") +
                                       v.archivo() + QStringLiteral(". No se pudo grabar el archivo")))
            << m.texto.toStdString();
        EXPECT_TRUE(m.texto.contains(QStringLiteral("supera el tamaño"))) << m.texto.toStdString();
        EXPECT_EQ(m.botones(), vb::vbAbortRetryIgnore);
        EXPECT_EQ(m.icono(), vb::vbCritical);
        EXPECT_FALSE(QFile::exists(v.archivo()));
        EXPECT_FALSE(v.ventana->PaginaEntera());
        esperarCarga(v.ventana);
        const QString html = htmlDe(v.ventana->wbExplorer);
        EXPECT_TRUE(html.contains(QStringLiteral("no se pudo escribir entera"))) << html.toStdString();
        EXPECT_FALSE(html.contains(QString::fromUtf8(tipo.contenido)));

        // Neither the printer's dialog nor the preview opens on it.
        disco.mensajes.clear();
        QPointer<QWidget> abierto;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget(); w && w != ventana) {
                abierto = w;
                w->close();
            }
        });
        vigia.start(50);
        v.ventana->PulsarBoton(QStringLiteral("IMPRIMIR"));
        v.ventana->PulsarBoton(QStringLiteral("VISTA_PRELIMINAR"));
        v.ventana->PulsarBoton(QStringLiteral("MAIL"));
        vigia.stop();
        EXPECT_TRUE(abierto.isNull());
        EXPECT_FALSE(FrmEnviar::Instancia().isVisible());
        const QString sinPagina = QString::fromUtf8(VentanaVisor::kSinPagina);
        QStringList titulos;
        for (const auto& d : disco.mensajes) {
            EXPECT_EQ(d.texto, sinPagina);
            titulos << d.titulo;
        }
        QStringList esperados{QStringLiteral("Imprimir"), QStringLiteral("Vista Preliminar")};
        // Only the voucher window mails; the drill-down viewers' mail has no action.
        if (qobject_cast<FrmConsCpteVtasDetalle*>(v.ventana)) esperados << QStringLiteral("Enviar Via Mail");
        EXPECT_EQ(titulos, esperados);
        delete ventana.data();
    }
}

// Retry writes the same page again: with the disk freed, it is whole and shown.
TEST_F(PaginaNoEscrita, RetryWritesThePageWholeOnceTheDiskHasRoom) {
    const Visor v = kTipos[0].crear(factura);
    const rlim_t margen = margenDe(v);
    const QByteArray entera = leer(v.archivo()).toLatin1();
    QFile::remove(v.archivo());
    disco.limite.emplace(margen);
    disco.respuestas = {vb::vbRetry};
    v.mostrar();
    disco.limite.reset();
    ASSERT_EQ(disco.mensajes.size(), 1);
    EXPECT_EQ(leer(v.archivo()).toLatin1(), entera);
    EXPECT_TRUE(v.ventana->PaginaEntera());
    v.ventana->show();
    EXPECT_TRUE(esperarHasta([&] { return htmlDe(v.ventana->wbExplorer).contains(QStringLiteral("INSUMOS")); }));
}

// The user's road: a voucher link of the closing report opens the voucher
// window while the disk is full. The window says why it shows no voucher;
// "Enviar Via Mail" refuses; nothing reaches the mail server and the send
// log holds nothing.
TEST_F(PaginaNoEscrita, AReportLinkOnAFullDiskShowsNoVoucherAndMailsNothing) {
    prueba::ServidorSMTP servidor(false);
    correoLoopback(servidor.puerto());
    const int enviados = valor(QStringLiteral("SELECT count(*) FROM V_MA_EMAILMOV")).toInt();
    marcarDetalleVentas();
    FrmDetalleCaja consola;
    ASSERT_TRUE(mostrarConsolaConVenta(consola, factura));
    // The disk fills as the link's viewer is made, right before its page is written.
    VisoresComprobante::RegistrarVisor(VisoresComprobante::TipoVisor::DetalleComprobante, [this] {
        disco.limite.emplace(3000);
        return static_cast<VisoresComprobante::IVisorComprobante*>(FrmConsCpteVtasDetalle::Instancia());
    });
    disco.respuestas = {vb::vbIgnore};

    QString html, titulo;
    QStringList avisos;
    bool sinPagina = false, envioVisible = true;
    QTimer mirar;
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        auto* v = qobject_cast<FrmConsCpteVtasDetalle*>(QApplication::activeModalWidget());
        if (!v || !titulo.isEmpty()) return;
        mirar.stop();
        titulo = v->windowTitle();
        esperarHasta([&] { return htmlDe(v->wbExplorer).contains(QStringLiteral("no se pudo escribir")); });
        html = htmlDe(v->wbExplorer);
        sinPagina = !v->PaginaEntera() && !QFile::exists(v->ArchivoHTML());
        v->Toolbar1->findChild<QAction*>(QStringLiteral("MAIL"))->trigger();
        envioVisible = FrmEnviar::Instancia().isVisible();
        avisos = disco.textosMostrados();
        v->PulsarBoton(QStringLiteral("SALIR"));
    });
    mirar.start(20);
    consola.WbExplorer->page()->runJavaScript(
        QStringLiteral("document.querySelector('a[href*=\"_TCorigen_FC_CpteOrigen_%1\"]').click();").arg(factura),
        QWebEngineScript::ApplicationWorld);
    // The console is modal itself: what must be gone is the voucher window.
    ASSERT_TRUE(esperarHasta([&] {
        return !titulo.isEmpty() && !qobject_cast<FrmConsCpteVtasDetalle*>(QApplication::activeModalWidget());
    })) << "the voucher window did not open and close";
    disco.limite.reset();
    VisoresComprobante::RegistrarVisor(VisoresComprobante::TipoVisor::DetalleComprobante, nullptr);

    EXPECT_EQ(titulo, QStringLiteral("Detalle del Comprobante FC ") + factura);
    EXPECT_TRUE(sinPagina);
    EXPECT_TRUE(html.contains(QStringLiteral("no se pudo escribir entera"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("INSUMOS")));
    ASSERT_EQ(avisos.size(), 2) << avisos.join('\n').toStdString();
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("(75) No se pudo escribir el informe "))) << avisos[0].toStdString();
    EXPECT_EQ(avisos[1], QString::fromUtf8(VentanaVisor::kSinPagina));
    EXPECT_FALSE(envioVisible);
    EXPECT_TRUE(servidor.mensajes().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM V_MA_EMAILMOV")).toInt(), enviados);
    consola.hide();
}

}  // namespace
