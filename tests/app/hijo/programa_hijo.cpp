// The whole program, run as the built one runs it, with a hand on its
// windows: it signs on as CAJERO1 when the sign-on dialog asks and, once the
// closing console shows its report, ends the day the way it is told.
//
//   programa_hijo <salir|cierre|visores> [the program's parameters]
//
//   salir    the console's "Salir"
//   cierre   the console's close box
//   visores  "Salir" with a sale's voucher window (the report's link), a
//            receipt's viewer (the voucher window's link) and the send
//            window (its "Enviar Via Mail") open, their pages loaded; the
//            end's order is written as it happens: "pagina destruida: "
//            and the window of each page, "aplicacion: fin" as the
//            application starts to go (before the engine's own end),
//            "perfil destruido" for the browser's profile
//
// Its exit status is the program's own. The prompts it meets are answered
// with their default button and written to its error output.
#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Dialogos.h"
#include "EnlacesInforme.h"
#include "EstadoEjecucion.h"
#include "FrmConsCpteVtasDetalle.h"
#include "FrmDetalleCaja.h"
#include "FrmEnviar.h"
#include "DatosDemoRecibos.h"
#include "ModInicio.h"
#include "PaginaConsola.h"
#include "Programa.h"
#include "VentanaVisor.h"
#include "clsConexionBD.h"

namespace {

QByteArray g_fin;

class DialogosQueDicen : public DialogosGuion {
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        std::fprintf(stderr, "MsgBox: %s\n", texto.toLocal8Bit().constData());
        return DialogosGuion::MsgBox(texto, estilo, titulo);
    }
};

void decir(const QByteArray& linea) {
    std::fprintf(stderr, "%s\n", linea.constData());
    std::fflush(stderr);
}

QWebEngineView* navegadorDe(QWidget* ventana) { return ventana ? ventana->findChild<QWebEngineView*>() : nullptr; }

// The window's page holds a table: what it shows was loaded, not a blank.
// Asked again on every look until it answers.
bool cargada(QWidget* ventana) {
    static QHash<QWebEnginePage*, std::shared_ptr<bool>> vistas;
    QWebEngineView* vista = navegadorDe(ventana);
    if (!vista || !ventana->isVisible()) return false;
    QWebEnginePage* pagina = vista->page();
    std::shared_ptr<bool>& listo = vistas[pagina];
    if (!listo) listo = std::make_shared<bool>(false);
    if (!*listo)
        pagina->toHtml([listo](const QString& html) {
            if (html.contains(QLatin1String("<table"), Qt::CaseInsensitive)) *listo = true;
        });
    return *listo;
}

template <class T>
T* visible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<T*>(w); v && v->isVisible()) return v;
    return nullptr;
}

void marcarFinAplicacion() { decir("aplicacion: fin"); }

// From here on the end's order is written down as it happens.
void vigilarFin() {
    QByteArray ventanas;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const QByteArray nombre = w->metaObject()->className();
        for (QWebEnginePage* p : w->findChildren<QWebEnginePage*>()) {
            ventanas += ' ' + nombre;
            QObject::connect(p, &QObject::destroyed, [nombre] { decir("pagina destruida: " + nombre); });
        }
    }
    decir("paginas:" + ventanas);
    QObject::connect(QWebEngineProfile::defaultProfile(), &QObject::destroyed, [] { decir("perfil destruido"); });
    // Added last, it runs first as the application goes.
    qAddPostRoutine(marcarFinAplicacion);
}

// "Salir" with a voucher window, a receipt's viewer and the send window
// open, each reached the way the user reaches it; one step per look.
void pasoVisores(FrmDetalleCaja* consola, int& paso) {
    static QString factura;
    if (paso == 0) {
        QSqlQuery q(gConexion().BaseDatos());
        if (q.exec(QStringLiteral("SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = 'FC' ORDER BY IDCOMPROBANTE")) &&
            q.next())
            factura = q.value(0).toString();
        decir("factura: " + factura.toLatin1());
        paso = 1;
        // The report's link, as its click hands it over; the voucher window
        // is modal, so it opens from a loop of its own.
        auto* pagina = static_cast<PaginaConsola*>(consola->WbExplorer->page());
        QTimer::singleShot(0, pagina, [pagina] {
            emit pagina->EnlacePulsado(QUrl(EnlacesInforme::EnlaceOrigen(QStringLiteral("FC"), factura)));
        });
    } else if (paso == 1) {
        auto* detalle = visible<FrmConsCpteVtasDetalle>();
        if (!detalle || !cargada(detalle)) return;
        const QString recibo = QString::fromLatin1(DatosDemoRecibos::kCobranza);
        const EnlacesInforme::ClaveComprobante clave{QStringLiteral("CB"), recibo.left(4), recibo.mid(4, 8),
                                                     recibo.mid(12), {}};
        emit static_cast<PaginaConsola*>(detalle->wbExplorer->page())
            ->EnlacePulsado(QUrl(EnlacesInforme::EnlaceComprobante(clave)));
        paso = 2;
    } else if (paso == 2) {
        QWidget* recibo = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("FrmControlDiferenciasRECIBODetalle")) recibo = w;
        if (!recibo || !cargada(recibo)) return;
        visible<FrmConsCpteVtasDetalle>()->PulsarBoton(QStringLiteral("MAIL"));
        paso = 3;
    } else if (paso == 3) {
        if (!cargada(visible<FrmEnviar>())) return;
        vigilarFin();
        paso = 4;
        decir("consola: visores");
        consola->CmdCancelar->click();
    }
}

// Once the application is there, looks for the console every few
// milliseconds; the program's own loops (the console is modal) run it.
void vigilarConsola() {
    auto* reloj = new QTimer(QCoreApplication::instance());
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj] {
        static int paso = 0;
        static bool ocupado = false;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* consola = qobject_cast<FrmDetalleCaja*>(w);
            if (!consola || !consola->isVisible() || consola->ArchTemp.isEmpty()) continue;
            if (g_fin == "visores") {
                // A step that opens a window runs the loops that look again.
                if (ocupado) return;
                ocupado = true;
                pasoVisores(consola, paso);
                ocupado = false;
                return;
            }
            reloj->stop();
            QPointer<FrmDetalleCaja> p(consola);
            std::fprintf(stderr, "consola: %s\n", g_fin.constData());
            std::fflush(stderr);
            if (g_fin == "cierre") p->close();
            else p->CmdCancelar->click();
            return;
        }
    });
    reloj->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(vigilarConsola)

int main(int argc, char** argv) {
    if (argc < 2) return 64;
    g_fin = argv[1];
    static DialogosQueDicen dialogos;
    EstablecerDialogos(&dialogos);
    EstablecerDialogoAcceso([](const PedidoAcceso& p) {
        return RespuestaAcceso{true, p.base, p.servidor, QStringLiteral("CAJERO1"), QStringLiteral("caja1")};
    });
    // The program sees its own name and its parameters, as when started by hand.
    std::vector<char*> argumentos{argv[0]};
    for (int i = 2; i < argc; ++i) argumentos.push_back(argv[i]);
    argumentos.push_back(nullptr);
    return EjecutarPrograma(int(argumentos.size()) - 1, argumentos.data());
}
