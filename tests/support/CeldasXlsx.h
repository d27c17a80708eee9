#pragma once
// The cells of an Excel workbook's first sheet as an office program reads
// them: the workbook is a zip of XML parts, taken out with unzip; shared
// strings are resolved. "A1" -> text (numbers as written, "1234.5").
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <stdexcept>

namespace prueba {

inline QByteArray ParteZip(const QString& zip, const QString& parte) {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (programa.isEmpty()) throw std::runtime_error("falta unzip (scripts/deps.sh)");
    QProcess p;
    p.start(programa, {QStringLiteral("-p"), zip, parte});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

inline QHash<QString, QString> CeldasXlsx(const QString& ruta) {
    QStringList compartidas;
    QXmlStreamReader ss(ParteZip(ruta, QStringLiteral("xl/sharedStrings.xml")));
    while (!ss.atEnd()) {
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("si")) compartidas << QString();
        else if (ss.isStartElement() && ss.name() == QLatin1String("t") && !compartidas.isEmpty())
            compartidas.last() += ss.readElementText();
    }
    QHash<QString, QString> celdas;
    QXmlStreamReader hoja(ParteZip(ruta, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString referencia, tipo;
    while (!hoja.atEnd()) {
        hoja.readNext();
        if (!hoja.isStartElement()) continue;
        if (hoja.name() == QLatin1String("c")) {
            referencia = hoja.attributes().value(QLatin1String("r")).toString();
            tipo = hoja.attributes().value(QLatin1String("t")).toString();
        } else if (hoja.name() == QLatin1String("v")) {
            const QString v = hoja.readElementText();
            celdas.insert(referencia, tipo == QLatin1String("s") ? compartidas.value(v.toInt()) : v);
        }
    }
    return celdas;
}

// The column letters of a cell in the header row that holds `titulo`.
inline QString ColumnaDe(const QHash<QString, QString>& celdas, const QString& titulo) {
    for (auto it = celdas.cbegin(); it != celdas.cend(); ++it)
        if (it.value() == titulo && it.key().endsWith(QLatin1String("1")) && it.key().size() <= 3 &&
            !it.key().at(it.key().size() - 2).isDigit())
            return it.key().chopped(1);
    return {};
}

}  // namespace prueba
