#include "CarpetaProceso.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "FinPrograma.h"
#include "clsEstacion.h"

namespace {

// The folders this process holds. Never destroyed, so a window still holding
// one when the process ends finds the list there; the program's end removes
// what is left, with whatever else the program takes down then.
QStringList& carpetasVivas() {
    static QStringList* const carpetas = [] {
        AlTerminarPrograma([] {
            for (const QString& c : std::as_const(carpetasVivas())) QDir(c).removeRecursively();
            carpetasVivas().clear();
        });
        return new QStringList;
    }();
    return *carpetas;
}

bool procesoVivo(qint64 pid) {
    // Another account's process answers EPERM: it is running all the same.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

CarpetaProceso::CarpetaProceso(const QString& base, const QString& prefijo)
    : m_carpeta(QDir(base).filePath(prefijo + QLatin1Char('_') + QString::number(QCoreApplication::applicationPid()) +
                                    QStringLiteral("_XXXXXX"))) {
    if (m_carpeta.isValid()) carpetasVivas().append(m_carpeta.path());
}

CarpetaProceso::~CarpetaProceso() {
    if (m_carpeta.isValid()) carpetasVivas().removeOne(m_carpeta.path());
}

QString CarpetaProceso::Ruta() const { return m_carpeta.isValid() ? m_carpeta.path() : QString(); }

QString CarpetaProceso::Error() const { return m_carpeta.errorString(); }

void CarpetaProceso::LimpiarRestos(const QString& base, const QStringList& prefijos) {
    const QDir carpeta(base);
    for (const QString& prefijo : prefijos) {
        const QRegularExpression nombre(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(prefijo) + QStringLiteral("_([0-9]+)_[A-Za-z0-9]{6}")));
        for (const QFileInfo& info :
             carpeta.entryInfoList({prefijo + QStringLiteral("_*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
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
}

void CarpetaProceso::LimpiarRestosAlIniciar(const QStringList& prefijos) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        LimpiarRestos(clsEstacion::CarpetaTemporal(), prefijos);
}
