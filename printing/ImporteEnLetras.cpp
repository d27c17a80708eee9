#include "ImporteEnLetras.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "ModFormato.h"

namespace {

const char* const kUnidades[] = {"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
const char* const kDecenas[] = {"", "diez", "veinte", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta",
                                "ochenta", "noventa"};
const char* const kPrefijosDecenas[] = {"", "dieci", "veinti", "treinta y ", "cuarenta y ", "cincuenta y ",
                                        "sesenta y ", "setenta y ", "ochenta y ", "noventa y "};
const char* const kCentenas[] = {"", "ciento", "doscientos", "trescientos", "cuatrocientos", "quinientos",
                                 "seiscientos", "setecientos", "ochocientos", "novecientos", "cien"};
const char* const kOnceAQuince[] = {"once", "doce", "trece", "catorce", "quince"};

QString palabrasGrupo(const QString& grupo) {
    const int c = grupo.at(0).digitValue(), d = grupo.at(1).digitValue(), u = grupo.at(2).digitValue();
    const int dos = d * 10 + u;
    QString decenas, unidades;
    if (u == 0) {
        decenas = QLatin1String(kDecenas[dos / 10]);
    } else if (dos >= 11 && dos <= 15) {
        decenas = QLatin1String(kOnceAQuince[dos - 11]);
    } else {
        unidades = QLatin1String(kUnidades[u]);
        decenas = QLatin1String(kPrefijosDecenas[d]);
    }
    const QString centenas = QLatin1String(grupo == QLatin1String("100") ? kCentenas[10] : kCentenas[c]);
    return centenas + QLatin1Char(' ') + decenas + unidades + QLatin1Char(' ');
}

// The digits of a whole-number text and its sign; false when it is none.
// "." groups thousands in the system's number format and is passed over.
bool leerEntero(QString texto, QString* digitos, bool* negativo) {
    texto = texto.trimmed();
    texto.remove(QLatin1Char('.'));
    *negativo = false;
    if (texto.startsWith(QLatin1Char('-')) || texto.startsWith(QLatin1Char('+'))) {
        *negativo = texto.startsWith(QLatin1Char('-'));
        texto = texto.mid(1).trimmed();
    }
    if (texto.isEmpty()) return false;
    for (const QChar ch : texto)
        if (!ch.isDigit() || ch.unicode() > 127) return false;
    while (texto.size() > 1 && texto.startsWith(QLatin1Char('0'))) texto.remove(0, 1);
    *digitos = texto;
    return true;
}

}  // namespace

QString EnteroEnLetras(const QString& texto) {
    QString digitos;
    bool negativo = false;
    if (!leerEntero(texto, &digitos, &negativo) || digitos == QLatin1String("0")) return QStringLiteral("cero");

    const QString doce = (QString(12, QLatin1Char('0')) + digitos).right(12);
    const QString grupos[4] = {doce.mid(9, 3), doce.mid(6, 3), doce.mid(3, 3), doce.mid(0, 3)};
    int mayor = -1;
    for (int i = 0; i < 4; ++i)
        if (grupos[i] != QLatin1String("000")) mayor = i;
    // More than a million and more than two, read on the whole amount as the
    // routine always has (so 10^12 and above go by their full digits).
    const bool masDeUnMillon = digitos.size() >= 7;
    const bool masDeDosMillones = digitos.size() > 7 || (digitos.size() == 7 && digitos > QLatin1String("1999999"));

    QString t;
    for (int i = 0; i <= mayor; ++i) {
        t = palabrasGrupo(grupos[i]) + t;
        if ((i == 0 || i == 2) && i + 1 <= 3 && grupos[i + 1] != QLatin1String("000")) t = QStringLiteral(" mil ") + t;
        if (i == 1 && masDeUnMillon) t = (masDeDosMillones ? QStringLiteral(" millones ") : QStringLiteral("un millon ")) + t;
    }
    t = t.simplified();
    if (t.startsWith(QLatin1String("un un "))) t = t.mid(3);
    if (negativo) t = QStringLiteral("menos ") + t;
    return t.trimmed();
}

QString ImporteEnLetras(const QString& texto, int ancho, const QString& moneda, const QString& centavos) {
    Q_UNUSED(centavos);
    const QString parteMoneda =
        moneda.isNull() ? QStringLiteral(" ") : QLatin1Char(' ') + moneda.trimmed() + QLatin1Char(' ');
    const QString separador = SeparadorDecimal();
    QString t = texto;
    t.remove(QLatin1Char(' '));
    auto sinBlancosFinales = [](QString s) {
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        return s;
    };
    QString r;
    const qsizetype p = t.indexOf(separador);
    if (p >= 0) {
        const QString cent = (t.mid(p + separador.size()) + QStringLiteral("000")).left(2);
        const QString palabras = EnteroEnLetras(t.left(p));
        if (cent.toInt() >= 1)
            r = sinBlancosFinales(palabras + parteMoneda + QStringLiteral("con ") + cent + QStringLiteral("/100"));
        else
            r = sinBlancosFinales(palabras + parteMoneda);
    } else {
        r = sinBlancosFinales(EnteroEnLetras(t) + parteMoneda) + QStringLiteral(" con 00/100");
    }
    if (ancho != 0) r = r.left(ancho).leftJustified(ancho, QLatin1Char(' '));
    return r;
}

QString FmtNumeroFijo(const QString& texto, qint16 enteros, qint16 decimales) {
    const QString separador = SeparadorDecimal();
    QString parteEntera, parteDecimal;
    const qsizetype p = texto.indexOf(separador);
    auto rellenar = [enteros](QString digitos, bool negativo) {
        if (digitos.size() < enteros) digitos = QString(enteros - digitos.size(), QLatin1Char('0')) + digitos;
        return negativo ? QLatin1Char('-') + digitos : digitos;
    };
    bool negativo = false;
    QString digitos;
    if (p >= 0) {
        if (!leerEntero(texto.left(p), &digitos, &negativo)) digitos = QStringLiteral("0");
        if (digitos == QLatin1String("0")) negativo = false;
        parteEntera = rellenar(digitos, negativo);
        parteDecimal = texto.mid(p + separador.size()).trimmed();
        if (parteDecimal.size() < decimales)
            parteDecimal += QString(decimales - parteDecimal.size(), QLatin1Char('0'));
        else
            parteDecimal = parteDecimal.left(decimales);
    } else {
        // A whole text without separator may still carry a point fraction.
        const double valor = std::nearbyint(QLocale::c().toDouble(texto.trimmed()));
        if (!std::isfinite(valor)) return {};
        negativo = valor < 0;
        // Written from the double itself: past 2^63 no integer type holds it.
        digitos = QString::number(std::fabs(valor), 'f', 0);
        parteEntera = rellenar(digitos, negativo);
        if (decimales > 0) parteDecimal = QString(decimales, QLatin1Char('0'));
    }
    return parteEntera + parteDecimal.trimmed();
}

qint16 CodigoAfipComprobante(const QString&, const QString&, const QVariant&) { return 0; }
qint16 CodigoAfipDocumento(const QString&) { return 0; }

QString TextoNumeroComa(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    bool ok = false;
    double d = valor.typeId() == QMetaType::QString ? QLocale::c().toDouble(valor.toString().trimmed(), &ok)
                                                     : valor.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return valor.toString();
    // Whole numbers (quantities, most amounts of a line) are written as such.
    if (d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    // Binary sums (0.1 + 0.2) are written as the amount they stand for.
    d = QString::number(d, 'g', 15).toDouble();
    QString s = QLocale::c().toString(d, 'f', QLocale::FloatingPointShortest);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}
