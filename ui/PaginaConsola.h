#pragma once
#include <QUrl>
#include <QWebEnginePage>

// The page of the system's browsers (the console's report, the voucher
// viewers). Pages run no script, and a click on a link never navigates: the
// link carries a voucher key as text, and the window that shows the page
// reads it back and decides what to open. The click is handed over once the
// browser is done with it, since what a link opens may be a modal window.
class PaginaConsola : public QWebEnginePage {
    Q_OBJECT
public:
    explicit PaginaConsola(QObject* padre = nullptr);

signals:
    void EnlacePulsado(const QUrl& direccion);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool esMarcoPrincipal) override;

private:
    void entregarEnlace(const QUrl& direccion);
};
