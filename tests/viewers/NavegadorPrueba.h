#pragma once
// The viewers' window tests drive the real browser offscreen: its start-up
// flags, waiting for a condition while events run, and the page it holds.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

namespace {

const bool kMotorWeb = [] {
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// Runs events until the condition holds, checked every few milliseconds;
// false when it has not come to hold within the limit.
bool esperarHasta(const std::function<bool()>& condicion, int limiteMs = 30000) {
    if (condicion()) return true;
    QEventLoop bucle;
    QTimer revisar, limite;
    QObject::connect(&revisar, &QTimer::timeout, &bucle, [&] {
        if (condicion()) bucle.quit();
    });
    QObject::connect(&limite, &QTimer::timeout, &bucle, &QEventLoop::quit);
    revisar.start(20);
    limite.setSingleShot(true);
    limite.start(limiteMs);
    bucle.exec();
    return condicion();
}

// The page's HTML as the browser holds it (empty until it loaded).
QString htmlDe(QWebEngineView* vista) {
    QString html;
    bool listo = false;
    vista->page()->toHtml([&](const QString& h) {
        html = h;
        listo = true;
    });
    esperarHasta([&] { return listo; });
    return html;
}

}  // namespace
