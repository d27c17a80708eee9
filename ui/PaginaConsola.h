#pragma once
#include <QUrl>
#include <QWebEnginePage>
#include <functional>
#include <optional>

// The page of the system's browsers (the console's report, the voucher
// viewers). Pages run no script, and a click on a link never navigates: the
// link carries a voucher key as text, and the window that shows the page
// reads it back and decides what to open. The click is handed over once the
// browser is done with it, since what a link opens may be a modal window.
// One link at a time: a click made while another is being handed over or
// what it opened still runs (a modal viewer), or while the window says it
// takes none (TomaEnlaces), opens nothing: it is part of the one before (a
// double click, a click the modal window would have refused an instant
// later) and is only said (EnlaceDescartado).
class PaginaConsola : public QWebEnginePage {
    Q_OBJECT
public:
    explicit PaginaConsola(QObject* padre = nullptr);

    // Asked at each click; none set: every click is taken.
    std::function<bool()> TomaEnlaces;

signals:
    void EnlacePulsado(const QUrl& direccion);
    // A click refused and not handed over; its own load still runs.
    void EnlaceDescartado(const QUrl& direccion);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool esMarcoPrincipal) override;

private:
    void entregarEnlace();

    std::optional<QUrl> m_enlace;  // the click being handed over or whose window runs
};
