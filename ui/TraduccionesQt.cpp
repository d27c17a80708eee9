/*
 * Loads Qt's Spanish catalogues once and installs them in the application, which must already
 * exist.
 */
#include "TraduccionesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool CargarTraduccionesQt() {
    static QTranslator* traductor = nullptr;
    if (traductor) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    // "qt_es" brings qtbase_es and the other modules' catalogues with it.
    if (!t->load(QLocale(QLocale::Spanish, QLocale::Argentina), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    // Remembered only after success, so a failed load can be tried again.
    traductor = t;
    return true;
}
