#pragma once
// A closing page's figures section by section, for the tests that check the
// page over every box against the boxes' own pages added: the cash detail
// (float, collected, in, out, transfers, notes counted, over/short), the
// other currencies' cash, the consolidated table by account and column,
// the card summary, the collections detail's totals, the current account's
// receipts and Total Venta by row. Only cells that read as amounts count.
#include <QDate>
#include <QMap>
#include <QPair>
#include <QRegularExpression>
#include <cstdlib>
#include <QStringList>
#include <algorithm>

#include "InformePrueba.h"
#include "ParesDiaVariado.h"

namespace prueba {

// "section|row|column" -> cents.
using Cifras = QMap<QString, qint64>;

inline bool EsImporte(const QString& celda) {
    static const QRegularExpression importe(QStringLiteral("^\\$?\\s*\\(?-?[0-9.]+,[0-9]{2}\\)?$"));
    return importe.match(celda.trimmed()).hasMatch();
}

inline Cifras CifrasDePagina(const QString& pagina) {
    Cifras r;
    auto poner = [&r](const QString& clave, const QString& celda) {
        if (EsImporte(celda)) r[clave] += centavos(celda);
    };
    const DetalleEfectivo d = detalleEfectivo(pagina);
    for (auto it = d.importes.cbegin(); it != d.importes.cend(); ++it)
        r[QStringLiteral("DETALLE EFECTIVO|") + it.key()] += centavos(it.value());
    if (d.hayDiferencia) r[QStringLiteral("DETALLE EFECTIVO|Diferencia")] += centavos(DifCajaDe(d));
    for (const QStringList& f : filas(pagina, QStringLiteral("Detalle Efectivo otro")))
        if (f.size() == 4)
            for (int i = 1; i < 4; ++i) poner(QStringLiteral("Detalle Efectivo otro|%1|%2").arg(f[0]).arg(i), f[i]);
    // The consolidated table by account, whatever box a row names; the
    // rate (column 10) is no amount to add.
    for (const QStringList& f : filasConsolidado(pagina)) {
        const QString cuenta = f.size() >= 12 ? f[1] + QLatin1Char(' ') + f[2] : QStringLiteral("TOTAL");
        const int desde = f.size() >= 12 ? 3 : 0;
        for (int i = desde; i < f.size(); ++i)
            if (f.size() < 12 || i != 10)
                poner(QStringLiteral("SALDO CONSOLIDADO|%1|%2").arg(cuenta).arg(f.size() >= 12 ? i : i + 100), f[i]);
    }
    for (const QStringList& f : filas(pagina, QStringLiteral("Resumen de cobranzas con Tarjetas"), 2))
        for (int i = 1; i < f.size(); ++i) poner(QStringLiteral("Tarjetas|%1|%2").arg(f[0]).arg(i), f[i]);
    const QStringList cobranzas =
        filaCon(filas(pagina, QStringLiteral(">Detalle de Cobranzas<")), QStringLiteral("Totales"));
    for (qsizetype i = cobranzas.indexOf(QStringLiteral("Totales")) + 1; i > 0 && i < cobranzas.size(); ++i)
        poner(QStringLiteral("Detalle de Cobranzas|Totales|%1").arg(i), cobranzas[i]);
    for (const QStringList& f : filas(pagina, QStringLiteral("Cobranzas en Cuenta Corriente"), 2))
        if (f.size() == 8 && f[1].startsWith(QLatin1String("CB")))
            for (int i = 3; i < 8; ++i)
                poner(QStringLiteral("Cobranzas en Cuenta Corriente|%1-%2|%3").arg(f[1], f[2]).arg(i), f[i]);
    for (const QStringList& f : filas(pagina, QStringLiteral("Total Venta por Comprobante"), 2))
        for (int i = 1; i < f.size(); ++i) poner(QStringLiteral("Total Venta|%1|%2").arg(f[0]).arg(i), f[i]);
    return r;
}

// The figures that stand without the detail by account: the cash detail,
// the other currencies' cash and Total Venta.
inline Cifras SinDetallePorCuenta(const Cifras& cifras) {
    Cifras r;
    for (auto it = cifras.cbegin(); it != cifras.cend(); ++it)
        if (it.key().startsWith(QLatin1String("DETALLE EFECTIVO|")) ||
            it.key().startsWith(QLatin1String("Detalle Efectivo otro|")) || it.key().startsWith(QLatin1String("Total Venta|")))
            r.insert(it.key(), it.value());
    return r;
}

inline void Sumar(Cifras& a, const Cifras& b) {
    for (auto it = b.cbegin(); it != b.cend(); ++it) a[it.key()] += it.value();
}

// Every key whose figures differ, `texto` filled with the key and both
// figures in pesos (a missing one is 0).
inline QStringList Distintas(const Cifras& una, const Cifras& otra, const QString& texto) {
    QStringList r;
    QStringList claves = una.keys() + otra.keys();
    claves.removeDuplicates();
    claves.sort();
    for (const QString& k : claves)
        if (una.value(k) != otra.value(k))
            r << texto.arg(k).arg(double(una.value(k)) / 100, 0, 'f', 2).arg(double(otra.value(k)) / 100, 0, 'f', 2);
    return r;
}

// Every figure that differs, "key: page X, boxes Y" (a missing one is 0).
inline QStringList Diferencias(const Cifras& pagina, const Cifras& cajas) {
    return Distintas(pagina, cajas, QStringLiteral("%1: every box %2, the boxes added %3"));
}

// The boxes "Detalle Efectivo otro" says it leaves out of its drawers'
// differences on an open day, drawer (its description) -> boxes ("3"): its
// lines "EFECTIVO DOLARES, EFECTIVO REALES: La caja 3 todavía no informó
// ..." (the page writes its accented letters as character references).
inline QMap<QString, QStringList> SinContarOtros(const QString& pagina) {
    static const QRegularExpression linea(QStringLiteral("^(.+?): Las? cajas? (.+?) todav"));
    static const QRegularExpression codigo(QStringLiteral("\\b\\w+\\b"));
    QMap<QString, QStringList> r;
    for (const QStringList& f : filas(pagina, QStringLiteral("Detalle Efectivo otro")))
        if (f.size() == 1)
            if (const QRegularExpressionMatch m = linea.match(f[0]); m.hasMatch()) {
                QStringList cajas;
                for (auto it = codigo.globalMatch(m.captured(2)); it.hasNext();) {
                    const QString c = it.next().captured(0);
                    if (c != QLatin1String("y")) cajas << c;
                }
                for (const QString& cajon : m.captured(1).split(QStringLiteral(", "))) r[cajon] << cajas;
            }
    return r;
}

// Every figure a page states twice that disagrees, "what: one X, the other Y"
// (cents): the consolidated table's cash rows against the cash detail
// (collected, in, out, transfers, the float and the balance they make), or
// the record's TOTAL EFECTIVO where the table is the record's; each counted
// drawer of "Detalle Efectivo otro" against its rows' balance in its
// currency (a cent a row apart at most: each row is shown rounded), unless a
// box of the page is stated by its record; each drawer's Diferencia its
// Cobrado less its Rendido, less the rows of the boxes the section says it
// leaves out of that drawer's difference; and each column of the table's TOTAL against its
// rows added.
inline QStringList ContradiccionesDePagina(const QString& pagina, const QString& cuentaEfectivo = QStringLiteral("1110101")) {
    QStringList r;
    auto comparar = [&r](const QString& que, qint64 una, qint64 otra, qint64 margen = 0) {
        if (std::abs(una - otra) > margen)
            r << QStringLiteral("%1: %2 against %3").arg(que).arg(double(una) / 100, 0, 'f', 2).arg(double(otra) / 100, 0, 'f', 2);
    };
    const DetalleEfectivo d = detalleEfectivo(pagina);
    auto detalle = [&d](const char* etiqueta) { return centavos(d.importes.value(QLatin1String(etiqueta))); };
    const qint64 movimiento = detalle("Total Efectivo Cobrado") + detalle("Total Ingresos") - detalle("Total Egresos") -
                              detalle("Total Transferencias");
    const QList<QStringList> tabla = filasConsolidado(pagina);
    const QStringList guardado = filaCon(filas(pagina, QStringLiteral("SALDO CONSOLIDADO DE CAJA"), 2),
                                         QStringLiteral("TOTAL EFECTIVO"));
    if (guardado.size() == 2) {
        comparar(QStringLiteral("the record's TOTAL EFECTIVO and the cash detail's movement"), centavos(guardado[1]),
                 movimiento);
        return r;
    }
    qint64 efectivo[6] = {};
    qint64 sumas[6] = {};
    QStringList total;
    QMap<QString, QPair<qint64, int>> enMoneda;  // description -> balance in its currency, rows
    for (const QStringList& f : tabla) {
        if (f.size() < 12 || f[0] == QLatin1String("***")) {
            total = f;
            continue;
        }
        for (int i = 0; i < 6; ++i) sumas[i] += centavos(f[3 + i]);
        if (f[1] == cuentaEfectivo)
            for (int i = 0; i < 6; ++i) efectivo[i] += centavos(f[3 + i]);
        auto& m = enMoneda[f[2]];
        m.first += centavos(f[11]);
        ++m.second;
    }
    comparar(QStringLiteral("cash Inicial and Fondo Fijo Inicial"), efectivo[0], detalle("Fondo Fijo Inicial"));
    comparar(QStringLiteral("cash Cobranzas and Total Efectivo Cobrado"), efectivo[1], detalle("Total Efectivo Cobrado"));
    comparar(QStringLiteral("cash Ingresos and Total Ingresos"), efectivo[2], detalle("Total Ingresos"));
    comparar(QStringLiteral("cash Egresos and Total Egresos"), efectivo[3], detalle("Total Egresos"));
    comparar(QStringLiteral("cash Transfer. and Total Transferencias"), efectivo[4], detalle("Total Transferencias"));
    comparar(QStringLiteral("cash S.Actual and the cash detail's float and movement"), efectivo[5],
             detalle("Fondo Fijo Inicial") + movimiento);
    if (total.size() >= 9)
        for (int i = 0; i < 6; ++i)
            comparar(QStringLiteral("TOTAL column %1 and its rows").arg(i + 3), centavos(total[3 + i]), sumas[i]);
    // A box stated by its record's totals has no row for the other drawers
    // it counted, and its line says so.
    bool conRegistro = false;
    for (const QStringList& f : tabla) conRegistro = conRegistro || f.value(2).endsWith(QLatin1String("(registro del cierre)"));
    const QMap<QString, QStringList> sinContar = SinContarOtros(pagina);
    for (const QStringList& f : filas(pagina, QStringLiteral("Detalle Efectivo otro")))
        if (f.size() == 4 && EsImporte(f[1])) {
            // Its difference is what was collected less what was counted,
            // but for what the boxes it names as not counted hold (a cent a
            // row apart at most, and a cent for the two roundings).
            qint64 fuera = 0;
            int filasFuera = 0;
            for (const QStringList& t : tabla)
                if (t.size() >= 12 && t[2] == f[0] && sinContar.value(f[0]).contains(t[0])) {
                    fuera += centavos(t[11]);
                    ++filasFuera;
                }
            comparar(QStringLiteral("%1 Diferencia and Cobrado less Rendido").arg(f[0]), centavos(f[3]),
                     centavos(f[1]) - fuera - centavos(f[2]), filasFuera ? filasFuera + 1 : 0);
            if (conRegistro) continue;
            const auto m = enMoneda.value(f[0]);
            comparar(QStringLiteral("%1 Cobrado and its rows' Saldo Mon.").arg(f[0]), centavos(f[1]), m.first, m.second);
        }
    return r;
}

// "SALDO DETALLADO DE CAJA" against the consolidated table of the same page
// of the day `dia`, "what: one X, the other Y" (cents) where they disagree:
// what came into each account on the day is what the table's rows of that account collected and
// took in (a chosen receipt of an earlier day, listed on its own date, counts
// in the previous balance). Nothing where a box is stated by its record.
inline QStringList ContradiccionesDetallado(const QString& pagina, const QDate& dia) {
    const QList<QStringList> tabla = filasConsolidado(pagina);
    for (const QStringList& f : tabla)
        if (f.value(2).endsWith(QLatin1String("(registro del cierre)"))) return {};
    // A table of the record's totals has no rows by account.
    if (std::none_of(tabla.cbegin(), tabla.cend(), [](const QStringList& f) { return f.size() >= 12; })) return {};
    Cifras detallado, entrado;
    const QList<QStringList> lineas = filas(pagina, QStringLiteral("SALDO DETALLADO DE CAJA"), 2);
    for (const QStringList& f : lineas)
        if (f.size() == 8 && EsImporte(f[5]) && QDate::fromString(f[3], QStringLiteral("dd/MM/yyyy")) == dia)
            detallado[f[1]] += centavos(f[5]);
    for (const QStringList& f : tabla)
        if (f.size() >= 12 && f[0] != QLatin1String("***")) entrado[f[1]] += centavos(f[4]) + centavos(f[5]);
    return Distintas(detallado, entrado,
                     QStringLiteral("%1 in SALDO DETALLADO and its rows' Cobranzas+ and Ingresos+: %2 against %3"));
}

// Whether the page says, under "Detalle Efectivo otro" or the table after
// it, that box `caja` ("1") is stated by its record there (a line of its own
// naming the box). With no box, the page is one box's own: its line speaks
// of "El cierre" of the page, as its other sections' lines do, naming none
// (the page writes its accented letters as character references).
inline bool DiceOtroDelRegistro(const QString& pagina, const QString& caja = QString()) {
    const QRegularExpression nombre(caja.isEmpty()
                                        ? QStringLiteral("^El cierre no guard\\S+ .*su cobrado es el de todo su d")
                                        : QStringLiteral("\\bcierres? de las? cajas? (\\d+, )*%1\\b").arg(caja),
                                    QRegularExpression::CaseInsensitiveOption);
    for (const QStringList& f : filas(pagina, QStringLiteral("Detalle Efectivo otro"), 2))
        if (f.size() == 1 && nombre.match(f[0]).hasMatch()) return true;
    return false;
}

}  // namespace prueba
