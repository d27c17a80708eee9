#pragma once
// The final summary of an X or Z ticket as staged (AUX_MV_CPTE, XO rows)
// read against the columns of the closing record it names; the summary as
// the ticket prints it and whether its lines add up; and whether a page says
// its closed day's figures changed, read as the page is written.
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cmath>
#include <optional>

#include "BaseTemporal.h"

namespace prueba {

// Each line of the ticket's final summary and the record's column it states.
struct FilaResumen {
    const char* etiqueta;
    const char* columna;
};
inline constexpr FilaResumen kFilasResumen[] = {
    {"EFECTIVO INFORMADO", "TotalEfectivoInformado"}, {"EFECTIVO INICIAL", "CambioInicial"},
    {"EFECTIVO COBRADO", "TotalEfectivo"},           {"OTROS INGRESOS", "TotalOtrosIngresos"},
    {"EGRESOS", "TotalGastos"},                      {"SALDO FINAL", "DifCaja"}};

// The staged summary's amount of that label ("SALDO FINAL", ...), as a number.
inline double ImporteResumen(BaseTemporal& base, const char* etiqueta) {
    const QString t = base.valor(QStringLiteral("SELECT COLUMNA6 FROM AUX_MV_CPTE WHERE TIPO = 'XO' AND COLUMNA2 = '%1'")
                                     .arg(QLatin1String(etiqueta)))
                          .toString();
    // The ticket writes amounts in regional text ("1234,5").
    return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The float's line where the shop carries the previous balance: the float
// and what the drawer held before the day, as the page's "Inicial+Ant".
inline constexpr const char* kInicialConAnterior = "EFECTIVO INICIAL+ANT";

// One text per figure of the staged summary that is missing or is not the
// record's column (`registro`: "FROM V_MV_CIERRECAJA WHERE ..."); empty when
// the ticket states the record. With the previous balance carried, give what
// the drawer held before the day (`anterior`, cents): the float's line must
// then be "EFECTIVO INICIAL+ANT", the record's float plus it.
inline QStringList DiferenciasResumen(BaseTemporal& base, const QString& registro,
                                      std::optional<qint64> anterior = std::nullopt) {
    QStringList diferencias;
    for (const FilaResumen& r : kFilasResumen) {
        QString etiqueta = QString::fromLatin1(r.etiqueta);
        double esperado =
            base.valor(QStringLiteral("SELECT ") + QString::fromLatin1(r.columna) + QLatin1Char(' ') + registro).toDouble();
        if (anterior && etiqueta == QLatin1String("EFECTIVO INICIAL")) {
            etiqueta = QString::fromLatin1(kInicialConAnterior);
            esperado += double(*anterior) / 100;
        }
        const QVariant ticket =
            base.valor(QStringLiteral("SELECT COLUMNA6 FROM AUX_MV_CPTE WHERE TIPO = 'XO' AND COLUMNA2 = '") + etiqueta +
                       QLatin1Char('\''));
        // The ticket writes amounts in regional text ("1234,5").
        const double impreso = ticket.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        if (!ticket.isValid() || std::abs(impreso - esperado) > 0.005)
            diferencias << etiqueta + QStringLiteral(": ticket ") + ticket.toString() + QStringLiteral(", expected ") +
                               QString::number(esperado, 'f', 4);
    }
    return diferencias;
}

// ---- The summary as the ticket prints it ------------------------------------------

// An amount as the ticket prints it ("-111.665,90") in cents, exactly.
inline qint64 CentavosImpresos(QString t) {
    t = t.trimmed();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    t.remove(QRegularExpression(QStringLiteral("[^0-9,]")));
    const QStringList partes = t.split(QLatin1Char(','));
    const qint64 c = partes.value(0).toLongLong() * 100 + partes.value(1).leftJustified(2, QLatin1Char('0')).left(2).toLongLong();
    return negativo ? -c : c;
}

// The final summary of a ticket's text (as pdftotext reads it), each line's
// amount in cents by the label the ticket prints; empty without a summary.
inline QMap<QString, qint64> LineasResumen(const QString& texto) {
    QMap<QString, qint64> r;
    const QString t = texto.simplified();
    const qsizetype desde = t.indexOf(QStringLiteral("RESUMEN FINAL"));
    if (desde < 0) return r;
    static const QRegularExpression linea(
        QStringLiteral("(EFECTIVO INFORMADO|EFECTIVO INICIAL\\+ANT|EFECTIVO INICIAL|EFECTIVO COBRADO|OTROS INGRESOS|"
                       "EGRESOS|SALDO FINAL) (-?[0-9.]+,[0-9]{2})"));
    for (auto it = linea.globalMatch(t, desde); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!r.contains(m.captured(1))) r.insert(m.captured(1), CentavosImpresos(m.captured(2)));
        if (m.captured(1) == QLatin1String("SALDO FINAL")) break;
    }
    return r;
}

// Why a ticket's printed summary does not add up; empty when it does. Its
// SALDO FINAL (the over/short, over above 0) is EFECTIVO INFORMADO less the
// cash the box started from (EFECTIVO INICIAL, or EFECTIVO INICIAL+ANT with
// the previous balance) less EFECTIVO COBRADO, the box's whole cash movement
// (the record's TotalEfectivo: OTROS INGRESOS and EGRESOS are parts of it).
// Each of those lines is printed once, the float's under one label only.
inline QStringList DescuadreResumen(const QString& texto) {
    const QMap<QString, qint64> l = LineasResumen(texto);
    QStringList r;
    for (const char* etiqueta : {"EFECTIVO INFORMADO", "EFECTIVO COBRADO", "OTROS INGRESOS", "EGRESOS", "SALDO FINAL"})
        if (!l.contains(QLatin1String(etiqueta))) r << QStringLiteral("no line ") + QLatin1String(etiqueta);
    const bool inicial = l.contains(QStringLiteral("EFECTIVO INICIAL"));
    const bool conAnterior = l.contains(QString::fromLatin1(kInicialConAnterior));
    if (inicial == conAnterior) r << QStringLiteral("the float's line printed %1 times").arg(int(inicial) + int(conAnterior));
    if (!r.isEmpty()) return r;
    const qint64 arranque = l.value(inicial ? QStringLiteral("EFECTIVO INICIAL") : QString::fromLatin1(kInicialConAnterior));
    const qint64 segun = l.value(QStringLiteral("EFECTIVO INFORMADO")) - arranque - l.value(QStringLiteral("EFECTIVO COBRADO"));
    if (segun != l.value(QStringLiteral("SALDO FINAL")))
        r << QStringLiteral("the lines give %1 cents, SALDO FINAL is %2").arg(segun).arg(l.value(QStringLiteral("SALDO FINAL")));
    return r;
}

// ---- A page as written -------------------------------------------------------------

// A page's text with its character references decoded ("d&#237;a" is
// "día"), its tags left: what a reader of the page reads in it.
inline QString TextoDePagina(const QString& html) {
    static const QRegularExpression referencia(QStringLiteral("&(#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z]+);"));
    static const QMap<QString, QString> nombradas{{QStringLiteral("amp"), QStringLiteral("&")},
                                                  {QStringLiteral("lt"), QStringLiteral("<")},
                                                  {QStringLiteral("gt"), QStringLiteral(">")},
                                                  {QStringLiteral("quot"), QStringLiteral("\"")},
                                                  {QStringLiteral("apos"), QStringLiteral("'")},
                                                  {QStringLiteral("nbsp"), QString(QChar(0xa0))}};
    QString r;
    r.reserve(html.size());
    qsizetype desde = 0;
    for (auto it = referencia.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString nombre = m.captured(1);
        QString texto = m.captured(0);
        if (nombre.startsWith(QLatin1String("#x")) || nombre.startsWith(QLatin1String("#X")))
            texto = QString(QChar(char16_t(nombre.mid(2).toUInt(nullptr, 16))));
        else if (nombre.startsWith(QLatin1Char('#')))
            texto = QString(QChar(char16_t(nombre.mid(1).toUInt())));
        else if (nombradas.contains(nombre))
            texto = nombradas.value(nombre);
        r += QStringView(html).mid(desde, m.capturedStart() - desde);
        r += texto;
        desde = m.capturedEnd();
    }
    r += QStringView(html).mid(desde);
    return r;
}

// Whether a page says that its closed day's figures changed after its
// closing (its terms no longer give the difference its closing stored):
// `texto` is the program's sentence (SeccionesSaldo::TextoCifrasCambiadas),
// sought in the page as a reader reads it.
inline bool DiceCifrasCambiadas(const QString& pagina, const QString& texto) {
    // The sentence's fixed part, before the figures it names.
    return TextoDePagina(pagina).contains(texto.section(QLatin1Char(':'), 0, 0));
}

}  // namespace prueba
