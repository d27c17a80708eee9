#include "PaginaConsola.h"

#include <QPointer>
#include <QWebEngineSettings>

PaginaConsola::PaginaConsola(QObject* padre) : QWebEnginePage(padre) {
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
}

bool PaginaConsola::acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool esMarcoPrincipal) {
    Q_UNUSED(esMarcoPrincipal);
    if (tipo == NavigationTypeLinkClicked) {
        if (TomaEnlaces && !TomaEnlaces()) {
            emit EnlaceDescartado(url);
            return false;
        }
        m_enlaces.append(url);
        if (m_enlaces.size() == 1 && !m_entregando)
            QMetaObject::invokeMethod(this, &PaginaConsola::entregarEnlace, Qt::QueuedConnection);
        return false;
    }
    return true;
}

void PaginaConsola::entregarEnlace() {
    if (m_entregando || m_enlaces.isEmpty()) return;
    // The refused click still runs a load of its own, which ends (failed) a
    // moment later, later still on a busy machine. A page asked for before
    // it ends (the report shown again once the window the link opened is
    // closed) joins that load and can be lost with it: no page, and no word
    // that it finished. So the click is handed over once the browser is idle.
    if (isLoading()) {
        connect(this, &QWebEnginePage::loadingChanged, this, &PaginaConsola::entregarEnlace,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    // What the link opens may be modal and may close the window of this
    // page: the page may be gone when it returns.
    QPointer<PaginaConsola> viva(this);
    m_entregando = true;
    emit EnlacePulsado(m_enlaces.takeFirst());
    if (!viva) return;
    m_entregando = false;
    if (!m_enlaces.isEmpty())
        QMetaObject::invokeMethod(this, &PaginaConsola::entregarEnlace, Qt::QueuedConnection);
}
