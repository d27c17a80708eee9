#include "TeclasDePregunta.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "FinPrograma.h"

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// Longer than any desktop lets a held key wait before it repeats (they offer
// up to 2 s): a press that follows a quiet key this long, its release unseen,
// is a new press.
constexpr quint64 kQuieta = 2500;

// A key by the key of the keyboard when the platform says it (a held key's
// repeats and its release carry the same one), else by what it types.
quint64 idDe(const QKeyEvent* tecla) {
    return tecla->nativeScanCode() ? quint64(tecla->nativeScanCode()) : (quint64(1) << 32) | quint32(tecla->key());
}

bool esDeTecla(QEvent::Type tipo) {
    return tipo == QEvent::KeyPress || tipo == QEvent::KeyRelease || tipo == QEvent::ShortcutOverride;
}

// The keys a prompt answers: its default button and its way out.
bool responde(const QKeyEvent* tecla) {
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_Escape;
}

class Guardia : public QObject, public QAbstractNativeEventFilter {
public:
    Guardia() {
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &Guardia::revisarTodas);
    }
    ~Guardia() override {
        // Run by the program's end while the application is whole.
        if (QCoreApplication::instance()) {
            qApp->removeEventFilter(this);
            qApp->removeNativeEventFilter(this);
        }
        // The prompts that were let go and waited for their keys go now.
        for (const auto& p : m_preguntas)
            if (p->soltada && p->ventana && !p->ventana->isVisible()) delete p->ventana.data();
    }

    static Guardia*& La() {
        static Guardia* guardia = nullptr;
        return guardia;
    }

    void Vigilar(QDialog* ventana) {
        auto p = std::make_unique<Pregunta>();
        p->ventana = ventana;
        p->duena = ventana->parentWidget();
        m_preguntas.push_back(std::move(p));
    }
    void Soltar(QDialog* ventana) {
        // A prompt that went with its window leaves its record behind.
        for (const auto& p : m_preguntas)
            if (!p->ventana || p->ventana == ventana) p->soltada = true;
        revisarTodas();
    }
    int Vigiladas() const { return int(m_preguntas.size()); }

    // On X, a key the server routed to the prompt's window and read once the
    // prompt has closed is sent on to the window that asked, as the server
    // would have sent it had that window had the keyboard: Qt takes no more
    // keys for a prompt it has let go, and a digit typed right behind the
    // closing key would be lost.
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override {
#if QT_CONFIG(xcb)
        if (tipo != "xcb_generic_event_t") return false;
        auto* e = static_cast<xcb_generic_event_t*>(mensaje);
        const uint8_t clase = e->response_type & 0x7f;
        if (clase != XCB_KEY_PRESS && clase != XCB_KEY_RELEASE) return false;
        auto* tecla = reinterpret_cast<xcb_key_press_event_t*>(e);
        for (const auto& p : m_preguntas) {
            if (!p->cerrada || !p->duena || !p->id || tecla->event != xcb_window_t(p->id)) continue;
            if (const WId destino = p->duena->window()->internalWinId()) {
                tecla->event = xcb_window_t(destino);
                tecla->child = XCB_NONE;
            }
            break;
        }
#else
        Q_UNUSED(tipo);
        Q_UNUSED(mensaje);
#endif
        return false;
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        const QEvent::Type tipo = evento->type();
        if (tipo == QEvent::Show || tipo == QEvent::Hide) {
            for (const auto& p : m_preguntas) {
                if (objeto != p->ventana.data()) continue;
                // Its window's id, kept: Qt lets the window itself go soon
                // after the prompt closes.
                if (const WId id = p->ventana->internalWinId()) p->id = id;
                if (tipo == QEvent::Hide) cerrada(*p);
            }
            return false;
        }
        if (!esDeTecla(tipo)) return false;
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (retenida(tecla)) {
            // A key on its way nowhere makes no shortcut either.
            if (tipo == QEvent::ShortcutOverride) tecla->accept();
            return true;
        }
        Pregunta* p = preguntaDe(objeto);
        if (!p) return false;
        const quint64 id = idDe(tecla);
        if (!p->cerrada) {
            if (!tecla->isAutoRepeat()) {
                if (tipo == QEvent::KeyPress) p->pulsadas.insert(id, tecla->timestamp());
                else if (tipo == QEvent::KeyRelease) p->pulsadas.remove(id);
            }
            return false;
        }
        if (tipo == QEvent::ShortcutOverride) return true;
        if (tipo == QEvent::KeyPress && !p->porTecla && !p->tomada && responde(tecla)) {
            p->tomada = true;
            m_retenidas.insert(id, {tecla->timestamp(), std::nullopt});
            return true;
        }
        if (p->duena) {
            QWidget* ventana = p->duena->window();
            QWidget* destino = ventana->focusWidget() ? ventana->focusWidget() : ventana;
            QKeyEvent copia(tipo, tecla->key(), tecla->modifiers(), tecla->nativeScanCode(), tecla->nativeVirtualKey(),
                            tecla->nativeModifiers(), tecla->text(), tecla->isAutoRepeat(), tecla->count());
            copia.setTimestamp(tecla->timestamp());
            QCoreApplication::sendEvent(destino, &copia);
        }
        return true;
    }

private:
    struct Pregunta {
        QPointer<QDialog> ventana;
        QPointer<QWidget> duena;  // the window that asked
        QHash<quint64, quint64> pulsadas;  // keys pressed in it and not let go, with when
        WId id = 0;  // its window on the display
        bool cerrada = false;
        bool soltada = false;
        bool porTecla = false;  // closed with a key of it down
        bool tomada = false;    // took the Enter or Esc meant for it after it closed
    };
    // A key held from a prompt that has closed.
    struct Retenida {
        quint64 ultima = 0;                  // when it was last seen
        std::optional<quint64> soltadaEn;    // its last release since
    };

    Pregunta* preguntaDe(const QObject* objeto) const {
        const auto* w = qobject_cast<const QWidget*>(objeto);
        const auto* v = w ? nullptr : qobject_cast<const QWindow*>(objeto);
        for (auto p = m_preguntas.crbegin(); p != m_preguntas.crend(); ++p) {
            const QDialog* ventana = (*p)->ventana.data();
            if (!ventana) continue;
            if (w && (w == ventana || ventana->isAncestorOf(w))) return p->get();
            if (v && v == ventana->windowHandle()) return p->get();
        }
        return nullptr;
    }

    // Whether `tecla` is the repeat or the release of a key held from a
    // closed prompt; a new press lets the key go free.
    bool retenida(const QKeyEvent* tecla) {
        const auto r = m_retenidas.find(idDe(tecla));
        if (r == m_retenidas.end()) return false;
        const quint64 cuando = tecla->timestamp();
        switch (tecla->type()) {
        case QEvent::KeyRelease:
            if (!tecla->isAutoRepeat()) r->soltadaEn = cuando;
            r->ultima = cuando;
            return true;
        case QEvent::ShortcutOverride: return !nueva(*r, tecla);
        default: break;
        }
        if (nueva(*r, tecla)) {
            m_retenidas.erase(r);
            return false;
        }
        r->soltadaEn.reset();
        r->ultima = cuando;
        return true;
    }
    static bool nueva(const Retenida& r, const QKeyEvent* tecla) {
        if (tecla->isAutoRepeat()) return false;
        const quint64 cuando = tecla->timestamp();
        // A release and a press at one time are a repeat; a platform that
        // gives no times has no such pairs.
        if (r.soltadaEn) return cuando == 0 || cuando != *r.soltadaEn;
        return cuando > r.ultima + kQuieta;
    }

    void cerrada(Pregunta& p) {
        if (p.cerrada) return;
        p.cerrada = true;
        p.porTecla = !p.pulsadas.isEmpty();
        for (auto t = p.pulsadas.cbegin(); t != p.pulsadas.cend(); ++t) m_retenidas.insert(t.key(), {t.value(), std::nullopt});
        p.pulsadas.clear();
        // The window that asked takes the keyboard back at once, whatever the
        // window manager does with a window that goes.
        if (p.duena && p.duena->window()->isVisible() && !p.duena->window()->isMinimized())
            p.duena->window()->activateWindow();
    }

    void revisarTodas() {
        // Keys the display routed to a prompt before its window went are
        // still on their way until the platform says another window has the
        // keyboard: until then they are handed over, not lost with the
        // prompt's window. None has it while the window manager moves the
        // keyboard; with the window that asked gone, there is no one to
        // hand them to.
        const QWindow* conTeclado = QGuiApplication::focusWindow();
        for (auto it = m_preguntas.begin(); it != m_preguntas.end();) {
            Pregunta& p = **it;
            const bool enOtra = conTeclado && !(p.ventana && conTeclado == p.ventana->windowHandle());
            const bool aQuien = p.duena && p.duena->window()->isVisible();
            if (!p.soltada || (p.ventana && !enOtra && aQuien)) {
                ++it;
                continue;
            }
            if (p.ventana) p.ventana->deleteLater();
            it = m_preguntas.erase(it);
        }
    }

    std::vector<std::unique_ptr<Pregunta>> m_preguntas;
    QHash<quint64, Retenida> m_retenidas;
};

Guardia* guardia() {
    Guardia*& g = Guardia::La();
    if (!g && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        g = new Guardia;
        // It leaves the application before the application goes.
        AlTerminarPrograma([] { delete std::exchange(Guardia::La(), nullptr); });
    }
    return g;
}

}  // namespace

namespace teclas_pregunta {
void Vigilar(QDialog* pregunta) {
    if (Guardia* g = guardia()) g->Vigilar(pregunta);
}

void Soltar(QDialog* pregunta) {
    if (Guardia* g = Guardia::La()) g->Soltar(pregunta);
    else if (pregunta) pregunta->deleteLater();
}

int Vigiladas() { return Guardia::La() ? Guardia::La()->Vigiladas() : 0; }
}  // namespace teclas_pregunta
