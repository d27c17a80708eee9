// The whole program, run as the built one runs it, with a hand on its
// windows: it signs on as CAJERO1 when the sign-on dialog asks and, once the
// closing console shows its report, ends the day the way it is told.
//
//   programa_hijo <salir|cierre|visores|pregunta|ventanas|visor_clic|visor_de_visor|aviso_enter|
//                  aviso_digitos|aviso_sostenido|aviso_esc|enter_cierre|enter_cierre_x|
//                  enter_transferencia|enter_abrir|f2_fondo|f2_conteo>
//                 [the program's parameters]
//
//   salir    the console's "Salir"
//   cierre   the console's close box
//   pregunta on an X display with a window manager, with the program's own
//            message boxes: the console maximised, its "Cierre Diario", and
//            the first question it asks looked at as the window manager
//            sees it ("pregunta: " the question's first line, whether it is
//            the active window, above the console and transient for it),
//            answered "No"; then "Salir". With CIERRECAJA_CAPTURA set, the
//            screen is saved there as a PNG while the question is up
//   ventanas on an X display with a window manager: the console maximised,
//            then each command's window opened by its button in turn
//            ("Ajuste de Caja", "Fondo Fijo", "Billetes", "Control
//            Tarjetas", "Mensaje", a sale's link in the report) and looked
//            at as the window manager sees it ("ventana <class>: activa=..
//            arriba=.. transitoria=.."),
//            closed; then "Salir". With CIERRECAJA_CAPTURA set, the screen
//            is saved there while the movement window is up
//   visor_clic on an X display with a window manager: the console
//            maximised, a sale's voucher window opened by the report's link
//            (modal to the console) and looked at ("visor: activa=..
//            arriba=.. transitoria=.."); then a click of the pointer on the
//            console beside it and Esc on the keyboard, as a person does
//            them ("clic: en la consola=.." whether the press reached the
//            console's X window, "visor tras el clic: activa=.." whether it had the
//            keyboard back, "visor con Esc: cerrado=.." whether Esc closed
//            it), then "Salir"
//   visor_de_visor on an X display with a window manager: the console
//            maximised, a sale's voucher window opened by the report's link;
//            once its page is loaded and laid out, a click of the pointer on
//            its link to the receipt that pays the sale, as a person gives
//            it ("clic en el enlace: en el visor=.." whether the press
//            reached the voucher window); the receipt's viewer looked at
//            ("visor del visor: activa=.. arriba=.." whether it has the
//            keyboard and is above the voucher window), then Esc on the
//            keyboard ("visor del visor con Esc: cerrado=.. visor=.." whether
//            it closed and the voucher window stayed) and Esc again ("visor
//            con Esc: cerrado=.."), then "Salir"
//   aviso_enter on an X display with a window manager: the console
//            maximised, "Ajuste de Caja" clicked, 400 typed into the
//            amount and "Guardar" clicked, as a person does them; on the
//            notice "Grabado correctamente" (looked at: "aviso: activa=..",
//            whether it has the keyboard) Enter and at once 1 and 2 on the
//            keyboard ("tras Enter: aviso cerrado=.. importe=.. mensajes=.."
//            whether the notice closed, what the amount box holds, how many
//            message boxes the keys opened; "numero: " the movement's number
//            before the save and the one proposed after it); Esc closes the
//            movement window, then "Salir". The notice's timed close is
//            held back: only the key closes it
//   aviso_digitos, aviso_sostenido, aviso_esc  as aviso_enter, with the
//            notice's timed close running, and on it Enter and at once 1
//            and 2, Enter held past the display's repeat delay with 3 and 4
//            typed behind it, or Esc and at once 5
//            ("tras Enter: ... movimiento=.." also says whether the movement
//            window is still open)
//   enter_cierre on an X display with a window manager, with the program's
//            own message boxes: the console maximised, its "Cierre Diario",
//            and Enter held on its first question (see pasoEnterCierre)
//   enter_cierre_x  the same with the console's "Cierre X "
//   enter_transferencia  the same with "Cierre Diario", its first question
//            answered "Sí" and Enter held on the transfer's question
//   enter_abrir  the same with "Abrir caja cerrada", once the box has been
//            closed by its "Cierre X " (see cerradaPorX)
//            (each enter_ step ends saying "estado: " the console's box
//            state)
//   f2_fondo, f2_conteo  on an X display with a window manager, with the
//            display's key repeat: "Fondo Fijo" or "Conteo Billetes" saved
//            by F2 held a little long (see pasoF2)
//   visores  "Salir" with a sale's voucher window (the report's link), a
//            receipt's viewer (the voucher window's link) and the send
//            window (its "Enviar Via Mail") open, their pages loaded; the
//            end's order is written as it happens: "pagina destruida: "
//            and the window of each page, "aplicacion: fin" as the
//            application starts to go (before the engine's own end),
//            "perfil destruido" for the browser's profile
//
// Its exit status is the program's own. The prompts it meets are answered
// with their default button and written to its error output, and so is the
// notice of a wait ("Aviso: " and its text).
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

#include "Dialogos.h"
#include "EnlacesInforme.h"
#include "EstadoEjecucion.h"
#include "FrmConsCpteVtasDetalle.h"
#include "FrmDetalleCaja.h"
#include "FrmBilletes.h"
#include "FrmEnviar.h"
#include "FrmFondoFijo.h"
#include "FrmMsgBox.h"
#include "FrmSalidaCaja.h"
#include "ProgramadorEsperas.h"
#include "MarcoProgreso.h"
#include "DatosDemoRecibos.h"
#include "ModInicio.h"
#include "PaginaConsola.h"
#include "Programa.h"
#include "VentanaVisor.h"
#include "clsConexionBD.h"
#include "VentanasX11.h"

namespace {

QByteArray g_fin;

class DialogosQueDicen : public DialogosGuion {
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        ++mostradas;
        std::fprintf(stderr, "MsgBox: %s\n", texto.toLocal8Bit().constData());
        if (sinTransferencia && texto.startsWith(QLatin1String("Desea realizar una transferencia"))) {
            mensajes.append({QStringLiteral("MsgBox"), texto, titulo, estilo});
            return vb::vbNo;
        }
        return DialogosGuion::MsgBox(texto, estilo, titulo);
    }
    void MostrarAviso(const QString& texto, const QString& titulo) override {
        std::fprintf(stderr, "Aviso: %s\n", QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' ')).toLocal8Bit().constData());
        std::fflush(stderr);
        DialogosGuion::MostrarAviso(texto, titulo);
    }
    int mostradas = 0;  // message boxes asked for so far
    bool sinTransferencia = false;  // the transfer's question answered "No", every other its default
};

DialogosQueDicen& dialogosQueDicen() {
    static DialogosQueDicen dialogos;
    return dialogos;
}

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

// The report of the console's box and day is on screen and whole: no run of
// "Aceptar  >>>" is under way (the load's, or the one a command makes again
// when its window closes, which a busy machine may still be writing). The
// commands refuse to act for a day whose report is not there.
bool informeTerminado(const FrmDetalleCaja* consola) {
    return consola->InformeEnPantalla() && !consola->InformeEnCurso() && !consola->FrmCartel->isVisible();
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
        // The link is followed on the load's report once it is written.
        if (!informeTerminado(consola)) return;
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

// What the X window manager says of the windows.
namespace gestor {
using namespace ::x11;
bool activa(const QWidget* w) {
    const std::vector<uint32_t> v = propiedadRaiz("_NET_ACTIVE_WINDOW");
    return !v.empty() && v.front() == de(w);
}
bool maximizada(const QWidget* w) {
    const std::vector<uint32_t> estado = propiedad(de(w), atomo("_NET_WM_STATE"));
    const auto tiene = [&](const char* a) { return std::find(estado.begin(), estado.end(), atomo(a)) != estado.end(); };
    return tiene("_NET_WM_STATE_MAXIMIZED_VERT") && tiene("_NET_WM_STATE_MAXIMIZED_HORZ");
}
bool transitoriaDe(const QWidget* w, const QWidget* abridor) {
    const std::vector<uint32_t> v = propiedad(de(w), XCB_ATOM_WM_TRANSIENT_FOR);
    return !v.empty() && v.front() == de(abridor);
}
}  // namespace gestor

QMessageBox* cajaVisible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<QMessageBox*>(w); c && c->isVisible()) return c;
    return nullptr;
}

// A box's "No" button, else its first one.
QAbstractButton* botonNo(const QMessageBox* caja) {
    QAbstractButton* no = nullptr;
    for (QAbstractButton* b : caja->buttons())
        if (b->text() == QLatin1String("No") || !no) no = b;
    return no;
}

// The first line of a box's text.
QByteArray primeraLinea(const QMessageBox* caja) {
    return caja->text().section(QLatin1Char('\n'), 0, 0).trimmed().toUtf8();
}

// The console maximised, its "Cierre Diario", and the question it asks
// looked at as the window manager sees it; one step per look.
// The first two steps of a look at the windows: the console maximised and,
// as a person finds it (maximised by the window manager, at work), said.
// True once that is done, `paso` then 2.
bool consolaMaximizada(FrmDetalleCaja* consola, int& paso, QDeadlineTimer& plazo) {
    if (paso == 0) {
        consola->showMaximized();
        plazo.setRemainingTime(60000);
        paso = 1;
        return false;
    }
    if (!(gestor::maximizada(consola) && gestor::activa(consola)) && !plazo.hasExpired()) return false;
    // The commands write for the day of the report on screen: the load's
    // report is waited for.
    if (!informeTerminado(consola)) return false;
    decir(QByteArray("consola maximizada: ") + (gestor::maximizada(consola) ? "1" : "0"));
    paso = 2;
    return true;
}

void pasoPregunta(FrmDetalleCaja* consola, int& paso) {
    static QDeadlineTimer plazo;
    if (paso < 2) {
        if (!consolaMaximizada(consola, paso, plazo)) return;
        plazo.setRemainingTime(60000);
        QPointer<QPushButton> cierre(consola->cmdCierre);
        QTimer::singleShot(0, cierre, [cierre] { cierre->click(); });
    } else if (paso == 2) {
        QMessageBox* caja = cajaVisible();
        if (!caja) return;
        const bool activa = gestor::activa(caja);
        const bool arriba = gestor::lugar(caja) > gestor::lugar(consola) && gestor::lugar(consola) >= 0;
        const bool transitoria = gestor::transitoriaDe(caja, consola);
        // The window manager takes its time: looked at until all holds, or
        // the time is up.
        if (!(activa && arriba && transitoria) && !plazo.hasExpired()) return;
        const QByteArray captura = qgetenv("CIERRECAJA_CAPTURA");
        if (!captura.isEmpty()) QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(captura));
        decir("pregunta: " + primeraLinea(caja) + " | activa=" + (activa ? "1" : "0") +
              " arriba=" + (arriba ? "1" : "0") + " transitoria=" + (transitoria ? "1" : "0"));
        if (QAbstractButton* no = botonNo(caja)) no->click();
        paso = 3;
    } else if (paso == 3) {
        if (cajaVisible()) return;
        paso = 4;
        decir("consola: pregunta");
        consola->CmdCancelar->click();
    }
}

// Each command's window, opened by its button on the maximised console,
// looked at as the window manager sees it, then closed; one step per look.
void pasoVentanas(FrmDetalleCaja* consola, int& paso) {
    static const char* const comandos[][2] = {{"CmdGastos", "FrmSalidaCaja"},
                                              {"CmdFF", "FrmFondoFijo"},
                                              {"CmdBilletes", "FrmBilletes"},
                                              {"CmdControlTarjeta", "FrmDatosTarjetaCierre"},
                                              {"CmdMail", "FrmEnviar"},
                                              // not a button: a sale's link in the report
                                              {"enlace", "FrmConsCpteVtasDetalle"}};
    static QDeadlineTimer plazo;
    static size_t cual = 0;
    static QPointer<QWidget> abierta;
    if (paso < 2) {
        consolaMaximizada(consola, paso, plazo);
    } else if (paso == 2) {
        // The report a closed window had made again (after "Fondo Fijo")
        // is waited for: a command pressed meanwhile opens no window.
        if (!informeTerminado(consola)) return;
        if (cual == std::size(comandos)) {
            paso = 5;
            decir("consola: ventanas");
            consola->CmdCancelar->click();
            return;
        }
        plazo.setRemainingTime(60000);
        if (qstrcmp(comandos[cual][0], "enlace") == 0) {
            QString factura;
            QSqlQuery q(gConexion().BaseDatos());
            if (q.exec(QStringLiteral("SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = 'FC' ORDER BY IDCOMPROBANTE")) &&
                q.next())
                factura = q.value(0).toString();
            paso = 3;
            // As its click hands it over; the voucher window is modal too.
            auto* pagina = static_cast<PaginaConsola*>(consola->WbExplorer->page());
            QTimer::singleShot(0, pagina, [pagina, factura] {
                emit pagina->EnlacePulsado(QUrl(EnlacesInforme::EnlaceOrigen(QStringLiteral("FC"), factura)));
            });
            return;
        }
        QPointer<QPushButton> boton = consola->findChild<QPushButton*>(QString::fromLatin1(comandos[cual][0]));
        if (!boton) {
            decir(QByteArray("sin boton: ") + comandos[cual][0]);
            ++cual;
            return;
        }
        paso = 3;
        // The window is modal: it opens from a loop of its own.
        QTimer::singleShot(0, boton, [boton] { boton->click(); });
    } else if (paso == 3) {
        QWidget* ventana = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(comandos[cual][1])) ventana = w;
        if (!ventana) {
            if (plazo.hasExpired()) {
                decir(QByteArray("ventana ") + comandos[cual][1] + ": no abrio");
                ++cual;
                paso = 2;
            }
            return;
        }
        const bool activa = gestor::activa(ventana);
        const bool arriba = gestor::lugar(ventana) > gestor::lugar(consola) && gestor::lugar(consola) >= 0;
        const bool transitoria = gestor::transitoriaDe(ventana, consola);
        if (!(activa && arriba && transitoria) && !plazo.hasExpired()) return;
        const QByteArray captura = qgetenv("CIERRECAJA_CAPTURA");
        if (cual == 0 && !captura.isEmpty())
            QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(captura));
        decir(QByteArray("ventana ") + comandos[cual][1] + ": activa=" + (activa ? "1" : "0") +
              " arriba=" + (arriba ? "1" : "0") + " transitoria=" + (transitoria ? "1" : "0"));
        abierta = ventana;
        paso = 4;
        ventana->close();
        if (auto* d = qobject_cast<QDialog*>(ventana); d && d->isVisible()) d->reject();
    } else if (paso == 4) {
        if (abierta && abierta->isVisible()) return;
        ++cual;
        paso = 2;
    }
}

// The pointer's button pressed on a window of the program, as the server
// hands it over (the window manager has handled the press by then), before
// Qt sees it: a press on a window a modal one blocks is dropped by Qt.
class PulsacionesX : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override {
        if (tipo != "xcb_generic_event_t") return false;
        if (const xcb_window_t w = x11::ventanaDePulsacion(static_cast<const xcb_generic_event_t*>(mensaje)))
            ventanas.push_back(w);
        return false;
    }
    std::vector<xcb_window_t> ventanas;
};

// The X window `id` (the innermost one a press went to) is `ventana`'s own
// or one inside it (a page has one of its own).
bool esDe(xcb_window_t id, const QWidget* ventana) {
    if (id == gestor::de(ventana)) return true;
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && w->winId() == id) {
            while (w->parent()) w = w->parent();
            return w == ventana->windowHandle();
        }
    return false;
}

// A point of `w`, away from every other window of the program on screen.
QPoint puntoLibre(const QWidget* w) {
    const QRect suyo = w->frameGeometry();
    for (int y = suyo.bottom() - 40; y > suyo.top() + 40; y -= 40)
        for (int x = suyo.right() - 40; x > suyo.left() + 40; x -= 40) {
            bool tapado = false;
            for (const QWidget* o : QApplication::topLevelWidgets())
                if (o != w && o->isVisible() && o->frameGeometry().adjusted(-8, -8, 8, 8).contains(x, y)) tapado = true;
            if (!tapado) return {x, y};
        }
    return {};
}

// The voucher window, modal to the console, opened by the report's link; a
// click on the console beside it, then Esc, as a person gives them; one step
// per look.
void pasoVisorClic(FrmDetalleCaja* consola, int& paso) {
    static QDeadlineTimer plazo;
    static PulsacionesX* pulsaciones = nullptr;
    static QPointer<QWidget> visor;
    static size_t antes = 0;
    const auto visorVisible = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("FrmConsCpteVtasDetalle")) return w;
        return static_cast<QWidget*>(nullptr);
    };
    const auto tieneElTeclado = [](const QWidget* w) {
        return gestor::activa(w) && QGuiApplication::focusWindow() == w->windowHandle();
    };
    if (paso < 2) {
        if (!consolaMaximizada(consola, paso, plazo)) return;
        pulsaciones = new PulsacionesX;
        qApp->installNativeEventFilter(pulsaciones);
        QString factura;
        QSqlQuery q(gConexion().BaseDatos());
        if (q.exec(QStringLiteral("SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = 'FC' ORDER BY IDCOMPROBANTE")) &&
            q.next())
            factura = q.value(0).toString();
        plazo.setRemainingTime(60000);
        paso = 3;
        // As its click hands it over; the voucher window is modal: it opens
        // from a loop of its own.
        auto* pagina = static_cast<PaginaConsola*>(consola->WbExplorer->page());
        QTimer::singleShot(0, pagina, [pagina, factura] {
            emit pagina->EnlacePulsado(QUrl(EnlacesInforme::EnlaceOrigen(QStringLiteral("FC"), factura)));
        });
    } else if (paso == 3) {
        QWidget* v = visorVisible();
        if (!v) {
            if (plazo.hasExpired()) {
                decir("visor: no abrio");
                paso = 7;
            }
            return;
        }
        const bool activa = tieneElTeclado(v);
        const bool arriba = gestor::lugar(v) > gestor::lugar(consola) && gestor::lugar(consola) >= 0;
        const bool transitoria = gestor::transitoriaDe(v, consola);
        if (!(cargada(v) && activa && arriba && transitoria) && !plazo.hasExpired()) return;
        decir(QByteArray("visor: activa=") + (activa ? "1" : "0") + " arriba=" + (arriba ? "1" : "0") +
              " transitoria=" + (transitoria ? "1" : "0"));
        visor = v;
        const QPoint punto = puntoLibre(consola);
        antes = pulsaciones->ventanas.size();
        if (punto.isNull() || !x11::clic(punto.x(), punto.y())) {
            decir("clic: no se pudo");
            paso = 7;
            return;
        }
        plazo.setRemainingTime(60000);
        paso = 4;
    } else if (paso == 4) {
        // The console got the click; the window manager handled it first.
        const auto& p = pulsaciones->ventanas;
        const bool enLaConsola = std::any_of(p.begin() + std::ptrdiff_t(antes), p.end(),
                                             [consola](xcb_window_t id) { return esDe(id, consola); });
        if (!enLaConsola && !plazo.hasExpired()) return;
        decir(QByteArray("clic: en la consola=") + (enLaConsola ? "1" : "0"));
        plazo.setRemainingTime(60000);
        paso = 5;
    } else if (paso == 5) {
        // Whoever has the keyboard now keeps it: the voucher window, or, as
        // long as the time runs, the console.
        const bool activa = visor && tieneElTeclado(visor);
        if (!activa && !plazo.hasExpired()) return;
        decir(QByteArray("visor tras el clic: activa=") + (activa ? "1" : "0"));
        x11::tecla(0xff1b);  // Escape
        plazo.setRemainingTime(60000);
        paso = 6;
    } else if (paso == 6) {
        const bool cerrado = !visor || !visor->isVisible();
        if (!cerrado && !plazo.hasExpired()) return;
        decir(QByteArray("visor con Esc: cerrado=") + (cerrado ? "1" : "0") +
              " consola=" + (consola->isVisible() ? "1" : "0"));
        if (visor && visor->isVisible()) visor->close();
        paso = 7;
    } else if (paso == 7) {
        if (visorVisible()) return;
        paso = 8;
        decir("consola: visor_clic");
        consola->CmdCancelar->click();
    }
}

// What the page's link to the receipt is like as the page lays it out now:
// the middle of its part within the view (in the view's pixels), and
// whether the page is all loaded and that point is on the link itself.
// A link outside the view is brought into it, as a person scrolls to it.
struct MedidaEnlace {
    QPoint punto;
    bool enSuSitio = false;
    QString direccion;
    bool operator==(const MedidaEnlace&) const = default;
};

void medirEnlaceAlRecibo(QWebEngineView* vista, std::function<void(const MedidaEnlace&)> listo) {
    // The pages run no script of their own; this runs in a world of its own.
    vista->page()->runJavaScript(
        QStringLiteral(
            "(function(){var a=null,ls=document.querySelectorAll('a[href]');"
            "for(var i=0;i<ls.length&&!a;i++)if(ls[i].getAttribute('href').toUpperCase().indexOf('_TC_CB_')>=0)a=ls[i];"
            "if(!a)return [];"
            "var r=a.getBoundingClientRect();"
            "var x0=Math.max(r.left,0),x1=Math.min(r.right,window.innerWidth),"
            "y0=Math.max(r.top,0),y1=Math.min(r.bottom,window.innerHeight);"
            "if(x1-x0<4||y1-y0<4){a.scrollIntoView({block:'center',inline:'center'});return [];}"
            "var x=Math.floor((x0+x1)/2),y=Math.floor((y0+y1)/2),e=document.elementFromPoint(x,y);"
            "return [x,y,document.readyState=='complete'&&!!e&&a.contains(e),a.getAttribute('href')];})()"),
        QWebEngineScript::ApplicationWorld, [listo = std::move(listo)](const QVariant& r) {
            const QVariantList v = r.toList();
            MedidaEnlace m;
            if (v.size() == 4)
                m = {QPoint(int(v[0].toDouble()), int(v[1].toDouble())), v[2].toBool(), v[3].toString()};
            listo(m);
        });
}

// The voucher window opened by the report's link; a click of the pointer on
// its page's link to the receipt opens the receipt's viewer, which gets Esc,
// and the voucher window Esc after it; one step per look.
void pasoVisorDeVisor(FrmDetalleCaja* consola, int& paso) {
    static QDeadlineTimer plazo;
    static QPointer<QWidget> visor, recibo;
    static PulsacionesX* pulsaciones = nullptr;
    static size_t antes = 0;
    // The last two measures of the link, once each is back.
    static std::optional<MedidaEnlace> anterior, ultima;
    static bool midiendo = false;
    const auto visibleDe = [](const char* clase) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(clase)) return w;
        return static_cast<QWidget*>(nullptr);
    };
    const auto tieneElTeclado = [](const QWidget* w) {
        return gestor::activa(w) && QGuiApplication::focusWindow() == w->windowHandle();
    };
    if (paso < 2) {
        if (!consolaMaximizada(consola, paso, plazo)) return;
        pulsaciones = new PulsacionesX;
        qApp->installNativeEventFilter(pulsaciones);
        QString factura;
        QSqlQuery q(gConexion().BaseDatos());
        if (q.exec(QStringLiteral("SELECT IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'CB' ORDER BY ID")) &&
            q.next())
            factura = q.value(0).toString();
        plazo.setRemainingTime(60000);
        paso = 3;
        auto* pagina = static_cast<PaginaConsola*>(consola->WbExplorer->page());
        QTimer::singleShot(0, pagina, [pagina, factura] {
            emit pagina->EnlacePulsado(QUrl(EnlacesInforme::EnlaceOrigen(QStringLiteral("FC"), factura)));
        });
    } else if (paso == 3) {
        QWidget* v = visibleDe("FrmConsCpteVtasDetalle");
        if (!v) {
            if (plazo.hasExpired()) {
                decir("visor: no abrio");
                paso = 10;
            }
            return;
        }
        if (!(cargada(v) && tieneElTeclado(v)) && !plazo.hasExpired()) return;
        visor = v;
        plazo.setRemainingTime(60000);
        paso = 4;
    } else if (paso == 4) {
        // The page laid out: the link measured in its place twice running,
        // the same both times.
        QWebEngineView* vista = visor ? navegadorDe(visor) : nullptr;
        const bool quieto = ultima && anterior && ultima->enSuSitio && *ultima == *anterior;
        if (vista && !quieto && !plazo.hasExpired()) {
            if (!midiendo) {
                midiendo = true;
                medirEnlaceAlRecibo(vista, [](const MedidaEnlace& m) {
                    anterior = ultima;
                    ultima = m;
                    midiendo = false;
                });
            }
            return;
        }
        if (!quieto) {
            decir("clic en el enlace: sin enlace en su sitio " + (ultima ? ultima->direccion.toUtf8() : QByteArray()));
            paso = 8;
            return;
        }
        // Where the link is on the screen, as the X server has the window.
        const QPoint punto = x11::enPantalla(vista, ultima->punto);
        antes = pulsaciones->ventanas.size();
        if (punto.isNull() || !x11::clic(punto.x(), punto.y())) {
            decir("clic en el enlace: no se pudo");
            paso = 8;
            return;
        }
        plazo.setRemainingTime(60000);
        paso = 5;
    } else if (paso == 5) {
        // The press reached the voucher window (the window manager handled
        // it first), and the receipt's viewer opened, has the page and the
        // keyboard, above the voucher window.
        const auto& p = pulsaciones->ventanas;
        const bool enElVisor = visor && std::any_of(p.begin() + std::ptrdiff_t(antes), p.end(), [](xcb_window_t id) {
                                   return esDe(id, visor);
                               });
        QWidget* r = visibleDe("FrmControlDiferenciasRECIBODetalle");
        const bool activa = r && tieneElTeclado(r);
        const bool arriba = r && visor && gestor::lugar(r) > gestor::lugar(visor) && gestor::lugar(visor) >= 0;
        if (!(enElVisor && r && cargada(r) && activa && arriba) && !plazo.hasExpired()) return;
        decir(QByteArray("clic en el enlace: en el visor=") + (enElVisor ? "1" : "0"));
        if (!r) {
            decir("visor del visor: no abrio");
            paso = 8;
            return;
        }
        recibo = r;
        decir(QByteArray("visor del visor: activa=") + (activa ? "1" : "0") + " arriba=" + (arriba ? "1" : "0"));
        x11::tecla(0xff1b);  // Escape
        plazo.setRemainingTime(60000);
        paso = 6;
    } else if (paso == 6) {
        const bool cerrado = !recibo || !recibo->isVisible();
        if (!cerrado && !plazo.hasExpired()) return;
        decir(QByteArray("visor del visor con Esc: cerrado=") + (cerrado ? "1" : "0") +
              " visor=" + (visor && visor->isVisible() ? "1" : "0"));
        if (recibo && recibo->isVisible()) recibo->close();
        plazo.setRemainingTime(60000);
        paso = 7;
    } else if (paso == 7) {
        // The voucher window gets the keyboard back, and its own Esc.
        if (visor && visor->isVisible() && !tieneElTeclado(visor) && !plazo.hasExpired()) return;
        if (visor && visor->isVisible()) x11::tecla(0xff1b);
        plazo.setRemainingTime(60000);
        paso = 8;
    } else if (paso == 8) {
        const bool cerrado = !visor || !visor->isVisible();
        if (!cerrado && !plazo.hasExpired()) return;
        decir(QByteArray("visor con Esc: cerrado=") + (cerrado ? "1" : "0") +
              " consola=" + (consola->isVisible() ? "1" : "0"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("VentanaVisor")) w->close();
        paso = 9;
    } else if (paso == 9) {
        if (visibleDe("VentanaVisor")) return;
        paso = 10;
        decir("consola: visor_de_visor");
        consola->CmdCancelar->click();
    }
}

// What is typed on the notice "Grabado correctamente": Enter and at once 1
// and 2; Enter held (past the display's repeat delay) with 3 and 4 typed
// behind it; Esc and at once 5. The amount box then holds the digits.
enum class EnAviso { EnterYDigitos, EnterSostenido, Esc };

EnAviso enAviso() {
    if (g_fin == "aviso_sostenido") return EnAviso::EnterSostenido;
    if (g_fin == "aviso_esc") return EnAviso::Esc;
    return EnAviso::EnterYDigitos;
}

// The keys typed on the notice, as a person's keyboard gives them through
// the X server; the amount they leave in the box.
QString teclearEnAviso() {
    switch (enAviso()) {
    case EnAviso::EnterSostenido:
        x11::pulsarTecla(0xff0d);
        for (const uint32_t simbolo : {0x33u, 0x34u}) x11::tecla(simbolo);  // 3 4
        // Held a little long, as a person does: the test's own input.
        QTimer::singleShot(1000, [] { x11::soltarTecla(0xff0d); });
        return QStringLiteral("34");
    case EnAviso::Esc:
        for (const uint32_t simbolo : {0xff1bu, 0x35u}) x11::tecla(simbolo);  // Esc 5
        return QStringLiteral("5");
    case EnAviso::EnterYDigitos: break;
    }
    for (const uint32_t simbolo : {0xff0du, 0x31u, 0x32u}) x11::tecla(simbolo);  // Enter 1 2
    return QStringLiteral("12");
}

// "Ajuste de Caja" on the maximised console, a movement typed and saved,
// and the keys typed on the notice that says it was saved (teclearEnAviso),
// as a person's keyboard gives them; one step per look.
void pasoAvisoEnter(FrmDetalleCaja* consola, int& paso) {
    static QString esperado;
    static QDeadlineTimer plazo;
    static QPointer<FrmSalidaCaja> movimiento;
    static QPointer<FrmMsgBox> aviso;
    static QString numero;
    static int mostradasAntes = 0;
    const auto tieneElTeclado = [](const QWidget* w) {
        return gestor::activa(w) && QGuiApplication::focusWindow() == w->windowHandle();
    };
    const auto importe = [] {
        auto* caja = movimiento ? qobject_cast<QLineEdit*>(movimiento->Logica().Campo("Importe")) : nullptr;
        return caja ? caja->text() : QString();
    };
    const auto numeroMostrado = [] {
        auto* caja = movimiento ? qobject_cast<QLineEdit*>(movimiento->Logica().Campo("NUMERO")) : nullptr;
        return caja ? caja->text() : QString();
    };
    const auto clicEn = [](QWidget* w) {
        const QPoint p = x11::enPantalla(w, w->rect().center());
        return !p.isNull() && x11::clic(p.x(), p.y());
    };
    const auto terminar = [&paso](const QByteArray& porque) {
        if (!porque.isEmpty()) decir(porque);
        if (aviso && aviso->isVisible()) aviso->hide();
        if (movimiento && movimiento->isVisible()) movimiento->reject();
        paso = 8;
    };
    if (paso < 2) {
        if (!consolaMaximizada(consola, paso, plazo)) return;
        plazo.setRemainingTime(60000);
        if (!clicEn(consola->CmdGastos)) return terminar("movimiento: no se pudo hacer clic");
        paso = 3;
    } else if (paso == 3) {
        movimiento = visible<FrmSalidaCaja>();
        auto* caja = movimiento ? movimiento->Logica().Campo("Importe") : nullptr;
        // The window opens with the keyboard on the amount.
        if (!(movimiento && tieneElTeclado(movimiento) && caja && caja->hasFocus())) {
            if (plazo.hasExpired()) terminar("movimiento: no abrio con el teclado en el importe");
            return;
        }
        numero = numeroMostrado();
        for (const uint32_t simbolo : {0x34u, 0x30u, 0x30u}) x11::tecla(simbolo);  // 4 0 0
        plazo.setRemainingTime(60000);
        paso = 4;
    } else if (paso == 4) {
        if (importe() != QLatin1String("400")) {
            if (plazo.hasExpired()) terminar("importe: " + importe().toUtf8());
            return;
        }
        if (!clicEn(movimiento->CmdGuardar)) return terminar("guardar: no se pudo hacer clic");
        plazo.setRemainingTime(60000);
        paso = 5;
    } else if (paso == 5) {
        aviso = visible<FrmMsgBox>();
        if (!(aviso && tieneElTeclado(aviso)) && !plazo.hasExpired()) return;
        decir(QByteArray("aviso: activa=") + (aviso && tieneElTeclado(aviso) ? "1" : "0"));
        if (!aviso) return terminar({});
        mostradasAntes = dialogosQueDicen().mostradas;
        esperado = teclearEnAviso();
        plazo.setRemainingTime(60000);
        paso = 6;
    } else if (paso == 6) {
        const bool cerrado = !aviso || !aviso->isVisible();
        if (!(cerrado && importe() == esperado) && !plazo.hasExpired()) return;
        decir(QByteArray("tras Enter: aviso cerrado=") + (cerrado ? "1" : "0") + " importe=" + importe().toUtf8() +
              " mensajes=" + QByteArray::number(dialogosQueDicen().mostradas - mostradasAntes) +
              " movimiento=" + (movimiento && movimiento->isVisible() ? "1" : "0"));
        decir("numero: " + numero.toUtf8() + " -> " + numeroMostrado().toUtf8());
        if (!cerrado || !movimiento || !movimiento->isVisible()) return terminar({});
        x11::tecla(0xff1b);  // Escape leaves the window
        plazo.setRemainingTime(60000);
        paso = 7;
    } else if (paso == 7) {
        if (movimiento && movimiento->isVisible() && !plazo.hasExpired()) return;
        terminar(movimiento && movimiento->isVisible() ? "movimiento: Esc no lo cerro" : "");
    } else if (paso == 8) {
        // The page the closed window has made again is waited for.
        if (visible<FrmSalidaCaja>() || visible<FrmMsgBox>() || !informeTerminado(consola)) return;
        paso = 9;
        decir("consola: " + g_fin);
        consola->CmdCancelar->click();
    }
}

// The keys the X server has handed to the program, as it reads them: a
// release of the key `marca` says every key typed before it was read.
class LecturaX : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override {
        if (tipo != "xcb_generic_event_t") return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(mensaje);
        if ((e->response_type & 0x7f) == XCB_KEY_RELEASE &&
            reinterpret_cast<const xcb_key_release_event_t*>(e)->detail == marca)
            ++marcas;
        return false;
    }
    uint8_t marca = 0;
    int marcas = 0;
};

// A key pressed and held past the display's repeat delay, as a person holds
// it a little long (the test's own input), then let go and a Shift typed
// as a mark: once the mark is read, the key's repeats and its release are.
class TeclaSostenida {
public:
    // Watching the program's reading starts before anything is typed.
    void Vigilar() {
        m_lectura = new LecturaX;
        m_lectura->marca = x11::codigoDeTecla(kMayuscula);
        qApp->installNativeEventFilter(m_lectura);
    }
    void Sostener(uint32_t simbolo) {
        x11::pulsarTecla(simbolo);
        QTimer::singleShot(1200, [this, simbolo] {
            x11::soltarTecla(simbolo);
            x11::tecla(kMayuscula);
            m_soltada = true;
        });
    }
    bool Leida() const { return m_soltada && m_lectura && m_lectura->marcas > 0; }

private:
    static constexpr uint32_t kMayuscula = 0xffe1;
    LecturaX* m_lectura = nullptr;
    bool m_soltada = false;
};

// Where cerradaPorX is: above 0 once the closing has started.
int g_pasoCierre = 0;

// The box closed the way a cashier closes it before re-opening it: its
// "Cierre X ", the count missing and the transfer declined, with the
// program's own questions answered by the test (they are not what is
// looked at) and the ticket's preview closed, then "Aceptar  >>>"
// for the report of the closed box. True once the console offers "Abrir
// caja cerrada"; one step per look.
bool cerradaPorX(FrmDetalleCaja* consola) {
    int& paso = g_pasoCierre;
    static QDeadlineTimer plazo;
    if (paso == 0) {
        paso = 1;
        plazo.setRemainingTime(120000);
        QPointer<FrmDetalleCaja> p(consola);
        QTimer::singleShot(0, p, [p] {
            EstablecerDialogos(&dialogosQueDicen());
            // Closed without a count, its balance left in the box.
            dialogosQueDicen().sinTransferencia = true;
            p->CmdTurno->click();
            dialogosQueDicen().sinTransferencia = false;
            EstablecerDialogos(nullptr);
            decir("cerrada por X");
            g_pasoCierre = 2;
        });
        return false;
    }
    if (paso == 1) {
        // The ticket's preview, closed as the cashier does.
        if (auto* vista = visible<QPrintPreviewDialog>()) vista->reject();
        return false;
    }
    if (paso == 2) {
        if (!informeTerminado(consola)) return false;
        paso = 3;
        consola->CmdAceptar->click();
        return false;
    }
    if (!(informeTerminado(consola) && consola->CmdAbrir->isEnabled())) {
        if (plazo.hasExpired()) {
            decir("abrir caja cerrada: no habilitado");
            return true;
        }
        return false;
    }
    return true;
}

// The console's "Cierre Diario" (or "Cierre X ") with no notes counted, the
// box having a destination box: on the program's own question "Aún no ha informado el
// conteo de billetes…", once it has the keyboard, Enter pressed and held
// past the display's repeat delay, then let go, and a Shift typed as a mark
// ("sostenida sobre: " the question). Once the mark is read (every repeat
// and the release with it), the box on screen ("tras soltar: " its first
// line, "arriba=" whether it is up); it and every box after it is answered
// "No" by a click of the pointer ("caja: " each one's first line), and so
// nothing is closed or started; one step per look.
void pasoEnterCierre(FrmDetalleCaja* consola, int& paso) {
    static QDeadlineTimer plazo;
    static QPointer<QMessageBox> primera;
    static TeclaSostenida enter;
    static bool comandoTerminado = false;
    const auto tieneElTeclado = [](const QWidget* w) {
        return gestor::activa(w) && QGuiApplication::focusWindow() == w->windowHandle();
    };
    // A button clicked as a person clicks it.
    const auto clicEn = [](QAbstractButton* boton) {
        if (!boton) return false;
        const QPoint p = x11::enPantalla(boton, boton->rect().center());
        return !p.isNull() && x11::clic(p.x(), p.y());
    };
    // "No" (else the only button).
    const auto responderNo = [&clicEn](QMessageBox* caja) { return clicEn(botonNo(caja)); };
    if (paso < 2) {
        // The box is closed first (for "Abrir caja cerrada"), looked at
        // again until it is; the closing's windows come while its report
        // is being made again.
        if (g_pasoCierre == 0 && !consolaMaximizada(consola, paso, plazo)) return;
        if (g_fin.startsWith("enter_abrir") && !cerradaPorX(consola)) {
            paso = 1;
            return;
        }
        paso = 2;
        enter.Vigilar();
        plazo.setRemainingTime(60000);
        QPointer<QPushButton> cierre(g_fin == "enter_cierre_x" ? consola->CmdTurno
                                     : g_fin.startsWith("enter_abrir") ? consola->CmdAbrir
                                                               : consola->cmdCierre);
        // The command runs in the click, its prompts in loops of their own.
        QTimer::singleShot(0, cierre, [cierre] {
            cierre->click();
            comandoTerminado = true;
        });
    } else if (paso == 2) {
        static QPointer<QMessageBox> conSi;
        QMessageBox* caja = cajaVisible();
        if (!caja || caja == conSi.data() || !tieneElTeclado(caja)) {
            if (plazo.hasExpired()) {
                decir("sostenida sobre: ninguna pregunta con el teclado");
                paso = 5;
            }
            return;
        }
        // For enter_transferencia the count's question is answered "Sí"
        // by the pointer, and Enter is held on the transfer's question.
        if (g_fin == "enter_transferencia" && primeraLinea(caja).startsWith("Aún no ha informado")) {
            QAbstractButton* si = nullptr;
            for (QAbstractButton* b : caja->buttons())
                if (b->text().remove(QLatin1Char('&')) == QStringLiteral("Sí")) si = b;
            conSi = caja;
            if (!clicEn(si)) caja->accept();
            plazo.setRemainingTime(60000);
            return;
        }
        primera = caja;
        decir("sostenida sobre: " + primeraLinea(caja));
        enter.Sostener(0xff0d);  // Enter
        plazo.setRemainingTime(60000);
        paso = 3;
    } else if (paso == 3) {
        // The mark read: the repeats and the release are read too. The
        // question the program asks after the held one is waited for.
        QMessageBox* caja = cajaVisible();
        const bool siguiente = caja && caja != primera.data();
        if (!(enter.Leida() && siguiente) && !plazo.hasExpired()) return;
        decir("tras soltar: " + (caja ? primeraLinea(caja) : QByteArray("ninguna")) +
              " | arriba=" + (siguiente ? "1" : "0"));
        plazo.setRemainingTime(60000);
        paso = 4;
    } else if (paso == 4) {
        // Every box left is answered "No", each once it has the keyboard.
        static QPointer<QMessageBox> respondida;
        QMessageBox* caja = cajaVisible();
        if (caja && caja != respondida.data()) {
            if (!tieneElTeclado(caja) && !plazo.hasExpired()) return;
            decir("caja: " + primeraLinea(caja));
            respondida = caja;
            if (!responderNo(caja)) caja->reject();
            plazo.setRemainingTime(60000);
            return;
        }
        // A daily closing's printer choice and send window are closed as
        // the cashier does; they are not what is looked at.
        if (auto* impresora = visible<QPrintDialog>()) impresora->reject();
        if (auto* envio = visible<FrmEnviar>()) envio->close();
        if (caja || !comandoTerminado || !informeTerminado(consola)) {
            if (plazo.hasExpired() && caja) caja->reject();
            return;
        }
        paso = 5;
    } else if (paso == 5) {
        if (cajaVisible()) return;
        paso = 6;
        decir("estado: " + consola->LblEstado->text().toUtf8());
        decir("consola: " + g_fin);
        consola->CmdCancelar->click();
    }
}

// "Fondo Fijo" (f2_fondo) or "Conteo Billetes" (f2_conteo) on the
// maximised console, clicked with the pointer; in its window, which opens
// with the keyboard on its first amount, 500 or 2 (notes of 20000) typed,
// then F2 pressed and held past the display's repeat delay, let go, and a
// Shift typed as a mark. Once the mark is read (every repeat and the
// release with it) and the report the closed window makes again is whole:
// "tras F2: abiertas=.. mensajes=.." how many of the program's windows
// besides the console are up and how many message boxes opened, "grabado: "
// what the day's open record holds (the float and how many records the day
// has; the count's total and how many of its rows hold notes); one step
// per look.
void pasoF2(FrmDetalleCaja* consola, int& paso) {
    static QDeadlineTimer plazo;
    static QPointer<QDialog> ventana;
    static TeclaSostenida f2;
    const bool fondo = g_fin == "f2_fondo";
    if (paso < 2) {
        if (!consolaMaximizada(consola, paso, plazo)) return;
        f2.Vigilar();
        QPushButton* boton = fondo ? consola->CmdFF : consola->CmdBilletes;
        const QPoint p = x11::enPantalla(boton, boton->rect().center());
        if (p.isNull() || !x11::clic(p.x(), p.y())) {
            decir("ventana: no se pudo hacer clic");
            paso = 5;
            return;
        }
        plazo.setRemainingTime(60000);
    } else if (paso == 2) {
        QDialog* abierta = fondo ? static_cast<QDialog*>(visible<FrmFondoFijo>()) : visible<FrmBilletes>();
        // The window opens with the keyboard on its first amount.
        const bool lista = abierta && gestor::activa(abierta) &&
                           QGuiApplication::focusWindow() == abierta->windowHandle() &&
                           qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!lista) {
            if (plazo.hasExpired()) {
                decir("ventana: no abrio con el teclado en el importe");
                paso = 5;
            }
            return;
        }
        ventana = abierta;
        if (fondo)
            for (const uint32_t simbolo : {0x35u, 0x30u, 0x30u}) x11::tecla(simbolo);  // 5 0 0
        else
            x11::tecla(0x32);  // 2
        f2.Sostener(0xffbf);  // F2
        plazo.setRemainingTime(60000);
        paso = 3;
    } else if (paso == 3) {
        const bool cerrada = !ventana || !ventana->isVisible();
        if (!(f2.Leida() && cerrada && informeTerminado(consola)) && !plazo.hasExpired()) return;
        int abiertas = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != consola && !w->inherits("QMenu")) ++abiertas;
        decir("tras F2: abiertas=" + QByteArray::number(abiertas) +
              " mensajes=" + QByteArray::number(dialogosQueDicen().mostradas));
        QSqlQuery q(gConexion().BaseDatos());
        const QString sql =
            fondo ? QStringLiteral("SELECT CambioInicial, (SELECT count(*) FROM V_MV_CIERRECAJA WHERE FechaOperativa = "
                                   "'2026-12-12 00:00:00') FROM V_MV_CIERRECAJA "
                                   "WHERE FechaOperativa = '2026-12-12 00:00:00' AND FechaCierre IS NULL")
                  : QStringLiteral("SELECT c.TotalEfectivoInformado, (SELECT count(*) FROM V_MV_CIERRECAJA00 b "
                                   "WHERE b.IdCierre = c.IdCierre AND b.Cantidad > 0) FROM V_MV_CIERRECAJA c "
                                   "WHERE c.FechaOperativa = '2026-12-12 00:00:00' AND c.FechaCierre IS NULL");
        QByteArray grabado = "sin registro";
        if (q.exec(sql) && q.next())
            grabado = QByteArray::number(q.value(0).toDouble(), 'f', 2) + " | " + q.value(1).toByteArray();
        decir("grabado: " + grabado);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && w != consola) d->reject();
        paso = 5;
    } else if (paso == 5) {
        if (visible<FrmFondoFijo>() || visible<FrmBilletes>() || cajaVisible() || !informeTerminado(consola)) return;
        paso = 6;
        decir("consola: " + g_fin);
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
            if (g_fin == "visores" || g_fin == "pregunta" || g_fin == "ventanas" || g_fin == "visor_clic" ||
                g_fin == "visor_de_visor" || g_fin.startsWith("aviso_") || g_fin.startsWith("enter_") || g_fin.startsWith("f2_")) {
                // A step that opens a window runs the loops that look again.
                if (ocupado) return;
                ocupado = true;
                if (g_fin == "visores") pasoVisores(consola, paso);
                else if (g_fin == "ventanas") pasoVentanas(consola, paso);
                else if (g_fin == "visor_clic") pasoVisorClic(consola, paso);
                else if (g_fin == "visor_de_visor") pasoVisorDeVisor(consola, paso);
                else if (g_fin.startsWith("aviso_")) pasoAvisoEnter(consola, paso);
                else if (g_fin.startsWith("enter_")) pasoEnterCierre(consola, paso);
                else if (g_fin.startsWith("f2_")) pasoF2(consola, paso);
                else pasoPregunta(consola, paso);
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
    // The question's own window is what is looked at there.
    if (g_fin != "pregunta" && !g_fin.startsWith("enter_")) EstablecerDialogos(&dialogosQueDicen());
    // The notice after a save closes by the key alone, however long the
    // machine takes to hand the key over.
    static std::optional<ProgramadorEsperasManual> sinVencer;
    if (g_fin == "aviso_enter") sinVencer.emplace();
    EstablecerDialogoAcceso([](const PedidoAcceso& p) {
        return RespuestaAcceso{true, p.base, p.servidor, QStringLiteral("CAJERO1"), QStringLiteral("caja1")};
    });
    // The program sees its own name and its parameters, as when started by hand.
    std::vector<char*> argumentos{argv[0]};
    for (int i = 2; i < argc; ++i) argumentos.push_back(argv[i]);
    argumentos.push_back(nullptr);
    return EjecutarPrograma(int(argumentos.size()) - 1, argumentos.data());
}
