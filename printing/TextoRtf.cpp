#include "TextoRtf.h"

#include <QList>

#include "clsFunciones.h"

bool EsTextoRtf(const QString& texto) {
    return texto.trimmed().startsWith(QLatin1String("{\\rtf"), Qt::CaseInsensitive);
}

QString TextoPlanoRtf(const QString& rtf) {
    QString r;
    r.reserve(rtf.size());
    QList<bool> omitir{false};  // per open group: its text is not shown
    int saltar = 0;             // characters still to pass over after \uN
    const qsizetype n = rtf.size();
    auto agregar = [&](const QString& s) {
        if (saltar > 0) {
            --saltar;
            return;
        }
        if (!omitir.last()) r += s;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = rtf.at(i);
        if (c == QLatin1Char('{')) {
            omitir.append(omitir.last());
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (omitir.size() > 1) omitir.removeLast();
            continue;
        }
        if (c == QLatin1Char('\r')) continue;
        if (c != QLatin1Char('\\')) {
            agregar(QString(c));
            continue;
        }
        if (i + 1 >= n) break;
        const QChar d = rtf.at(i + 1);
        if (d == QLatin1Char('\\') || d == QLatin1Char('{') || d == QLatin1Char('}')) {
            agregar(QString(d));
            ++i;
            continue;
        }
        if (d == QLatin1Char('\'')) {
            bool ok = false;
            const int codigo = rtf.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) agregar(clsFunciones::DesdeWindows1252(QByteArray(1, char(codigo))));
            i += 3;
            continue;
        }
        if (d == QLatin1Char('*')) {
            omitir.last() = true;
            ++i;
            continue;
        }
        if (!d.isLetter()) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && rtf.at(j).isLetter() && rtf.at(j).unicode() < 128) ++j;
        const QString palabra = rtf.mid(i + 1, j - i - 1).toLower();
        qsizetype k = j;
        if (k < n && rtf.at(k) == QLatin1Char('-')) ++k;
        while (k < n && rtf.at(k).isDigit()) ++k;
        const QString numero = rtf.mid(j, k - j);
        if (k < n && rtf.at(k) == QLatin1Char(' ')) ++k;
        i = k - 1;
        if (palabra == QLatin1String("par") || palabra == QLatin1String("line")) agregar(QStringLiteral("\n"));
        else if (palabra == QLatin1String("tab")) agregar(QStringLiteral("\t"));
        else if (palabra == QLatin1String("u")) {
            agregar(QString(QChar(char16_t(numero.toInt()))));
            saltar = 1;
        } else if (palabra == QLatin1String("fonttbl") || palabra == QLatin1String("colortbl") ||
                   palabra == QLatin1String("stylesheet") || palabra == QLatin1String("info") ||
                   palabra == QLatin1String("pict"))
            omitir.last() = true;
    }
    return r.trimmed();
}
