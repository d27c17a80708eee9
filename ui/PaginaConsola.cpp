#include "PaginaConsola.h"

#include <QWebEngineSettings>

PaginaConsola::PaginaConsola(QObject* padre) : QWebEnginePage(padre) {
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
}

bool PaginaConsola::acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool esMarcoPrincipal) {
    Q_UNUSED(esMarcoPrincipal);
    if (tipo == NavigationTypeLinkClicked) {
        QMetaObject::invokeMethod(this, [this, url] { emit EnlacePulsado(url); }, Qt::QueuedConnection);
        return false;
    }
    return true;
}
