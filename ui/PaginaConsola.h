#pragma once
#include <QList>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>

// The page of the system's browsers (the console's report, the voucher
// viewers). Pages run no script, and a click on a link never navigates: the
// link carries a voucher key as text, and the window that shows the page
// reads it back and decides what to open. The click is handed over once the
// browser is done with it, since what a link opens may be a modal window.
// Clicks are handed over in order, one at a time: the next once what the
// last one opened has returned (a modal window, closed). A window that takes
// one link at a time says which clicks it takes (TomaEnlaces); a click it
// refuses opens nothing and is only said (EnlaceDescartado).
class PaginaConsola : public QWebEnginePage {
    Q_OBJECT
public:
    explicit PaginaConsola(QObject* padre = nullptr);

    // Asked at each click; none set: every click is taken.
    std::function<bool()> TomaEnlaces;
    // A click is waiting to be handed over, or what one opened still runs.
    bool EnlaceEnCurso() const { return m_entregando || !m_enlaces.isEmpty(); }

signals:
    void EnlacePulsado(const QUrl& direccion);
    // A click refused and not handed over; its own load still runs.
    void EnlaceDescartado(const QUrl& direccion);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool esMarcoPrincipal) override;

private:
    void entregarEnlace();

    QList<QUrl> m_enlaces;  // clicks taken and not yet handed over
    bool m_entregando = false;  // what a click opened has not returned yet
};
