#include "CarpetaEnvio.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "clsEstacion.h"

namespace {

const QString kPrefijo = QStringLiteral("FrmEnviar_");

// The folders this process holds. Never destroyed, so a window still holding
// one when the process ends finds the list there; the list's own handler at
// exit removes what is left.
QStringList& carpetasVivas() {
    static QStringList* const carpetas = [] {
        std::atexit([] {
            for (const QString& c : std::as_const(carpetasVivas())) QDir(c).removeRecursively();
        });
        return new QStringList;
    }();
    return *carpetas;
}

bool procesoVivo(qint64 pid) {
    // Another account's process answers EPERM: it is running all the same.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// An earlier run that crashed left its folder behind; this start clears it.
// A command without windows has no send window and leaves the folder alone.
void limpiarAlIniciar() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        CarpetaEnvio::LimpiarRestos(clsEstacion::CarpetaTemporal());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(limpiarAlIniciar)

CarpetaEnvio::CarpetaEnvio(const QString& base)
    : m_carpeta(QDir(base).filePath(kPrefijo + QString::number(QCoreApplication::applicationPid()) +
                                    QStringLiteral("_XXXXXX"))) {
    if (m_carpeta.isValid()) carpetasVivas().append(m_carpeta.path());
}

CarpetaEnvio::~CarpetaEnvio() {
    if (m_carpeta.isValid()) carpetasVivas().removeOne(m_carpeta.path());
}

QString CarpetaEnvio::Ruta() const { return m_carpeta.isValid() ? m_carpeta.path() : QString(); }

QString CarpetaEnvio::Error() const { return m_carpeta.errorString(); }

void CarpetaEnvio::LimpiarRestos(const QString& base) {
    static const QRegularExpression nombre(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(kPrefijo) + QStringLiteral("([0-9]+)_[A-Za-z0-9]{6}")));
    const QDir carpeta(base);
    for (const QFileInfo& info : carpeta.entryInfoList({kPrefijo + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const auto m = nombre.match(info.fileName());
        if (!m.hasMatch()) continue;
        // Only a folder of this account's own: a link there could lead anywhere.
        if (info.isSymLink() || info.ownerId() != ::geteuid()) continue;
        bool numero = false;
        const qint64 pid = m.captured(1).toLongLong(&numero);
        if (!numero || pid <= 1 || procesoVivo(pid)) continue;
        QDir(info.absoluteFilePath()).removeRecursively();
    }
}
