#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace prueba {

// Amounts written otherwise than the one money formatter does ("." between
// thousands, "," before two decimals): a "." before decimals, a "," without
// the thousands grouped, or more than two decimals. Measures of product
// names ("COCA COLA 2.25 L") are not amounts.
inline QStringList ImportesAjenos(const QString& texto) {
    static const QRegularExpression etiquetas(QStringLiteral("<[^>]*>"));
    static const QRegularExpression ajeno(QStringLiteral(
        R"((?<![\d.,/:])(\d+\.\d{1,2}|\d{4,},\d+|\d{1,3}(\.\d{3})*,\d{3,}|\d+\.\d{4,})(?![\d/:])(?!\s*(?:ML|L|KG|G|CC)\b))"));
    QString plano = texto;
    plano.replace(etiquetas, QStringLiteral(" "));
    QStringList r;
    for (auto it = ajeno.globalMatch(plano); it.hasNext();) {
        const auto m = it.next();
        r << plano.mid(qMax(0, int(m.capturedStart()) - 40), m.capturedLength() + 60).simplified();
    }
    return r;
}

// True when the text is an amount as the money formatter writes it with two
// decimals, a "$ " before it or not.
inline bool EnFormatoMoneda(const QString& texto) {
    static const QRegularExpression moneda(QStringLiteral(R"(^(\$\s*)?-?\d{1,3}(\.\d{3})*,\d{2}$)"));
    return moneda.match(texto.trimmed()).hasMatch();
}

// True when the text is a number of any form ("15000", "4976,8", "$ 0",
// "1.234,50"): what a cell holding an amount holds.
inline bool PareceNumero(const QString& texto) {
    static const QRegularExpression numero(QStringLiteral(R"(^(\$\s*)?-?\d[\d.,]*$)"));
    return numero.match(texto.trimmed()).hasMatch();
}

// Amounts after a "$ " that are not in the money format ("$ 0", "$ 510").
inline QStringList ImportesConSignoAjenos(const QString& texto) {
    static const QRegularExpression signo(QStringLiteral(R"(\$\s*(-?\d[\d.,]*\d|-?\d))"));
    QStringList r;
    for (auto it = signo.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        if (!EnFormatoMoneda(m.captured(1))) r << m.captured(0);
    }
    return r;
}

// The cells of a page's tables whose caption names an amount (Importe,
// Egreso, Ingreso, Total, Valor, Saldo, Efectivo, Tarjeta, Débito, Debe,
// Haber, Neto, IVA ...) and that hold a number not in the money format, as
// "caption: text". A table's captions are its cells of class TableCaption;
// each <TR> starts a row, whose cells line up with them.
inline QStringList CeldasDeImporteAjenas(const QString& pagina) {
    static const QRegularExpression marca(QStringLiteral(R"(<(/?)(table|tr|td|th)\b([^>]*)>)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression claseCaption(QStringLiteral(R"(class\s*=\s*TableCaption)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression importe(
        QStringLiteral(R"(^(Importe|Egreso|Ingreso|Total|Valor|Saldo|S\.|Efectivo|Tarjeta|D[eé]bito|Debe|Haber|Neto|)"
                       R"(No Grav|Imp\.|IVA|Monto|Precio|Cobranza|Inicial|Actual))"),
        QRegularExpression::CaseInsensitiveOption);
    // Built once: a big day's page has thousands of cells.
    static const QRegularExpression finCelda(QStringLiteral("</td>|<td\\b|<tr\\b|</tr>"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression etiquetas(QStringLiteral("<[^>]*>"));
    QStringList r;
    QStringList captions;
    bool filaDeCaptions = false;
    int columna = 0;
    for (auto it = marca.globalMatch(pagina); it.hasNext();) {
        const auto m = it.next();
        const bool cierre = !m.captured(1).isEmpty();
        const QString tag = m.captured(2).toLower();
        if (cierre) continue;
        if (tag == QLatin1String("table")) {
            captions.clear();
            columna = 0;
            filaDeCaptions = false;
        } else if (tag == QLatin1String("tr")) {
            columna = 0;
            filaDeCaptions = false;
        } else if (tag == QLatin1String("td")) {
            const qsizetype inicio = m.capturedEnd();
            // Each match would check the page's text from here to its end
            // again; the page is a whole string already.
            qsizetype fin = finCelda
                                .match(pagina, inicio, QRegularExpression::NormalMatch,
                                       QRegularExpression::DontCheckSubjectStringMatchOption)
                                .capturedStart();
            if (fin < 0) fin = pagina.size();
            QString texto = pagina.mid(inicio, fin - inicio);
            texto.replace(etiquetas, QStringLiteral(" "));
            texto.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
            texto = texto.simplified();
            if (claseCaption.match(m.captured(3)).hasMatch()) {
                if (!filaDeCaptions) captions.clear();
                filaDeCaptions = true;
                captions << texto;
            } else {
                const QString caption = captions.value(columna);
                if (importe.match(caption).hasMatch() && PareceNumero(texto) && !EnFormatoMoneda(texto))
                    r << caption + QStringLiteral(": ") + texto;
            }
            ++columna;
        }
    }
    return r;
}

// True when the text is a number in the plain form some pages keep for
// stored values: digits, and "," before decimals that do not end in 0
// ("4976,8", "510").
inline bool EnFormaLlana(const QString& texto) {
    static const QRegularExpression llana(QStringLiteral(R"(^-?\d+(,\d*[1-9])?$)"));
    return llana.match(texto.trimmed()).hasMatch();
}

// The cells of a page that hold a number neither in the money format nor in
// the plain form: a "." before decimals, a grouping with other decimals, a
// plain number with trailing zeros.
inline QStringList CeldasNumericasAjenas(const QString& pagina) {
    static const QRegularExpression celda(QStringLiteral(R"(<td\b[^>]*>(.*?)(?=</td>|<td\b|<tr\b|</tr>))"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression etiquetas(QStringLiteral("<[^>]*>"));
    QStringList r;
    for (auto it = celda.globalMatch(pagina); it.hasNext();) {
        QString t = it.next().captured(1);
        t.replace(etiquetas, QStringLiteral(" "));
        t.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        t = t.simplified();
        if (PareceNumero(t) && !EnFormatoMoneda(t) && !EnFormaLlana(t)) r << t;
    }
    return r;
}

// Every amount of a page or a window's texts not written by the money
// formatter, found by the three readings above.
inline QStringList TodosLosImportesAjenos(const QString& texto) {
    return ImportesAjenos(texto) + ImportesConSignoAjenos(texto) + CeldasDeImporteAjenas(texto);
}

}  // namespace prueba
