#include "PaginaConsola.h"

#include <QWebEngineSettings>

PaginaConsola::PaginaConsola(QObject* padre) : QWebEnginePage(padre) {
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
}

bool PaginaConsola::acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool esMarcoPrincipal) {
    Q_UNUSED(esMarcoPrincipal);
    if (tipo == NavigationTypeLinkClicked) {
        QMetaObject::invokeMethod(this, [this, url] { entregarEnlace(url); }, Qt::QueuedConnection);
        return false;
    }
    return true;
}

void PaginaConsola::entregarEnlace(const QUrl& direccion) {
    // The refused click still runs a load of its own, which ends (failed) a
    // moment later, later still on a busy machine. A page asked for before
    // it ends (the report shown again once the window the link opened is
    // closed) joins that load and can be lost with it: no page, and no word
    // that it finished. So the click is handed over once the browser is idle.
    if (isLoading()) {
        connect(this, &QWebEnginePage::loadFinished, this, [this, direccion] { entregarEnlace(direccion); },
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    emit EnlacePulsado(direccion);
}
