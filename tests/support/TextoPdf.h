#pragma once
// The text of a PDF as poppler's pdftotext reads it: laid out as printed, or
// in reading order. Empty when pdftotext fails; a missing pdftotext is an
// error of the machine, not of the test.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <stdexcept>

namespace prueba {

inline QString TextoPdf(const QString& ruta, bool comoImpreso = true) {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty()) throw std::runtime_error("falta pdftotext (poppler-utils, scripts/deps.sh)");
    QStringList argumentos;
    if (comoImpreso) argumentos << QStringLiteral("-layout");
    argumentos << ruta << QStringLiteral("-");
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace prueba
