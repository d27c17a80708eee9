/*
 * Reads numbers out of text, rounds them, and writes numbers and dates through masks. Rounding
 * works on decimal digits held as text, not on the binary value: RedondearPar and the numeric
 * Format both take the shortest text of the absolute value, pass it to redondearTexto with their
 * own rule for ties, and put the sign back last. Number masks are parsed once and kept per thread,
 * while date masks are parsed on each call. Output does not follow the system's locale: masks use
 * a point for decimals and a comma for groups, and the result has them the other way round.
 */
#include "FuncionesVB.h"

#include <QLocale>
#include <cmath>

namespace {

// What to do with an exact half: AlPar takes 2.5 to 2 and 3.5 to 4, LejosDelCero takes 2.5 to 3.
// Anything above or below the half rounds the same way under both.
enum class Mitad { AlPar, LejosDelCero };

// The digits of a non-negative number in fixed notation, as short as still
// reads back the same value ("1.005", "0.1", "1234").
QString textoDecimal(double valor) { return QString::number(valor, 'f', QLocale::FloatingPointShortest); }

// Adds one unit in the last place of a text of digits; "99" becomes "100".
QString sumarUno(QString digitos) {
    // The carry moves left through the nines: "129" turns its 9 into 0, then its 2 into 3, giving
    // "130".
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        if (digitos[i] != QLatin1Char('9')) {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return digitos;
        }
        digitos[i] = QLatin1Char('0');
    }
    // Reached only when no digit could absorb the carry, so the text grows by one. Callers must
    // therefore find the decimal point by counting from the right.
    return QLatin1Char('1') + digitos;
}

// A non-negative decimal text rounded to `decimales` places: the integer
// digits and exactly `decimales` fraction digits.
void redondearTexto(const QString& texto, int decimales, Mitad mitad, QString* entero, QString* fraccion) {
    const qsizetype punto = texto.indexOf(QLatin1Char('.'));
    QString e = punto < 0 ? texto : texto.left(punto);
    QString f = punto < 0 ? QString() : texto.mid(punto + 1);
    if (e.isEmpty()) e = QStringLiteral("0");
    // Nothing to cut off, only zeros to add: "1.5" to three places gives "1" and "500".
    if (f.size() <= decimales) {
        *entero = e;
        *fraccion = f.leftJustified(decimales, QLatin1Char('0'));
        return;
    }
    // Never empty here, since the fraction is longer than `decimales`, so reading its first
    // character is valid.
    const QString resto = f.mid(decimales);
    f.truncate(decimales);
    const QChar primera = resto[0];
    bool subir = false;
    if (primera > QLatin1Char('5')) {
        subir = true;
    } else if (primera == QLatin1Char('5')) {
        // A 5 is an exact half only if nothing but zeros follows it. "1.005" to two places leaves
        // "5", a tie, even though the double nearest to 1.005 is not exactly that.
        bool masQueMitad = false;
        for (qsizetype i = 1; i < resto.size(); ++i)
            if (resto[i] != QLatin1Char('0')) masQueMitad = true;
        if (masQueMitad || mitad == Mitad::LejosDelCero) {
            subir = true;
        } else {
            // With no decimals kept, the digit whose parity decides is the last one of the integer
            // part.
            const QChar ultima = f.isEmpty() ? e.back() : f.back();
            subir = (ultima.digitValue() % 2) != 0;
        }
    }
    if (subir) {
        // Both parts are joined so that a carry can cross the point: "9.996" to two places gives
        // "999", then "1000", split again as "10" and "00".
        const QString todo = sumarUno(e + f);
        e = todo.left(todo.size() - decimales);
        f = todo.right(decimales);
    }
    *entero = e;
    *fraccion = f;
}

// True for an empty text too, which is what the fraction is when a mask has no decimals.
bool esCero(const QString& digitos) {
    for (const QChar c : digitos)
        if (c != QLatin1Char('0')) return false;
    return true;
}

QString dosDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

namespace vb {

// Reads the number at the start of the text and ignores what follows: "12abc" gives 12, and "1,5"
// gives 1 because only a point separates decimals. Blanks are dropped wherever they are, so "1
// 234" gives 1234.
double Val(const QString& texto) {
    QString limpio;
    limpio.reserve(texto.size());
    for (const QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            limpio += c;
    qsizetype i = 0;
    const qsizetype n = limpio.size();
    QString numero;
    if (i < n && (limpio[i] == QLatin1Char('-') || limpio[i] == QLatin1Char('+'))) numero += limpio[i++];
    bool hayDigitos = false;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to ASCII ones.
    while (i < n && limpio[i].isDigit() && limpio[i].unicode() < 128) {
        numero += limpio[i++];
        hayDigitos = true;
    }
    if (i < n && limpio[i] == QLatin1Char('.')) {
        numero += limpio[i++];
        while (i < n && limpio[i].isDigit() && limpio[i].unicode() < 128) {
            numero += limpio[i++];
            hayDigitos = true;
        }
    }
    if (!hayDigitos) return 0.0;
    // D marks an exponent just as E does, and is rewritten as "e" for the conversion. The exponent
    // is gathered apart and added only if it has digits, so "12E+" still gives 12.
    if (i < n && (limpio[i].toUpper() == QLatin1Char('E') || limpio[i].toUpper() == QLatin1Char('D'))) {
        QString exponente = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < n && (limpio[j] == QLatin1Char('-') || limpio[j] == QLatin1Char('+'))) exponente += limpio[j++];
        bool digitosExp = false;
        while (j < n && limpio[j].isDigit() && limpio[j].unicode() < 128) {
            exponente += limpio[j++];
            digitosExp = true;
        }
        if (digitosExp) numero += exponente;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(numero, &ok);
    // A number too large for a double, such as "1E400", gives 0 and not infinity.
    return ok && std::isfinite(v) ? v : 0.0;
}

// Rounds ties to the even digit: 0.125 to two places gives 0.12, and 0.135 gives 0.14. Infinities
// and NaN come back as they are, having no digits to round.
double RedondearPar(double valor, int decimales) {
    if (!std::isfinite(valor)) return valor;
    decimales = qBound(0, decimales, 15);
    QString entero, fraccion;
    redondearTexto(textoDecimal(std::fabs(valor)), decimales, Mitad::AlPar, &entero, &fraccion);
    const double r = QLocale::c().toDouble(fraccion.isEmpty() ? entero : entero + QLatin1Char('.') + fraccion);
    // A negative value that rounds to nothing returns plain zero, not negative zero.
    return valor < 0 && r != 0 ? -r : r;
}

namespace {
// A number mask taken apart: the digit section runs from the first
// placeholder to the last placeholder, group mark or decimal point; the
// rest is literal text.
struct MascaraNumero {
    QString mascara;
    bool digitos = false;  // false: the mask has no placeholder at all
    QString prefijo, sufijo;
    bool punto = false;
    bool agrupar = false;
    int minimoEntero = 0;
    int decimales = 0;
    int minimoDecimales = 0;  // trailing "#" decimals are written only when they are not zero
};

// For "#,##0.00 Kg" the result is an empty prefix, grouping on, at least one integer digit, two
// decimals and the suffix " Kg".
MascaraNumero leerMascara(const QString& mascara) {
    MascaraNumero m;
    m.mascara = mascara;
    auto esMarca = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
    };
    qsizetype inicio = -1;
    // A comma does not open the digit section, so one ahead of the first placeholder stays in the
    // prefix.
    for (qsizetype i = 0; i < mascara.size(); ++i)
        if (mascara[i] == QLatin1Char('#') || mascara[i] == QLatin1Char('0') || mascara[i] == QLatin1Char('.')) {
            inicio = i;
            break;
        }
    if (inicio < 0) return m;
    m.digitos = true;
    qsizetype fin = inicio;
    while (fin < mascara.size() && esMarca(mascara[fin])) ++fin;
    m.prefijo = mascara.left(inicio);
    m.sufijo = mascara.mid(fin);
    const QString digitos = mascara.mid(inicio, fin - inicio);

    const qsizetype punto = digitos.indexOf(QLatin1Char('.'));
    m.punto = punto >= 0;
    const QString parteEntera = punto < 0 ? digitos : digitos.left(punto);
    const QString parteDecimal = punto < 0 ? QString() : digitos.mid(punto + 1).remove(QLatin1Char(','));
    m.agrupar = parteEntera.contains(QLatin1Char(','));
    m.minimoEntero = int(parteEntera.count(QLatin1Char('0')));
    m.decimales = int(parteDecimal.size());
    // Only the "#" at the end are optional: "0.0##" allows three decimals and requires one, while
    // "0.#0" requires both.
    m.minimoDecimales = m.decimales;
    while (m.minimoDecimales > 0 && parteDecimal[m.minimoDecimales - 1] == QLatin1Char('#')) --m.minimoDecimales;
    return m;
}

// A report formats thousands of amounts with one or two masks: the last
// few masks are kept taken apart.
const MascaraNumero& mascaraLeida(const QString& mascara) {
    // Being per thread, the slots need no lock. They are refilled in turn, and a hit does not
    // renew a slot, so the returned reference holds only until later misses on the same thread
    // come round to it.
    constexpr int kGuardadas = 4;
    thread_local MascaraNumero guardadas[kGuardadas];
    thread_local bool llenas[kGuardadas] = {};
    thread_local int siguiente = 0;
    for (int i = 0; i < kGuardadas; ++i)
        if (llenas[i] && guardadas[i].mascara.size() == mascara.size() && guardadas[i].mascara == mascara)
            return guardadas[i];
    const int i = siguiente;
    siguiente = (siguiente + 1) % kGuardadas;
    guardadas[i] = leerMascara(mascara);
    llenas[i] = true;
    return guardadas[i];
}
}  // namespace

QString Format(double valor, const QString& mascara) {
    const MascaraNumero& m = mascaraLeida(mascara);
    if (!m.digitos) return mascara;
    const int decimales = m.decimales;
    const int minimoEntero = m.minimoEntero;
    const int minimoDecimales = m.minimoDecimales;
    const bool agrupar = m.agrupar;

    QString entero, fraccion;
    redondearTexto(textoDecimal(std::fabs(valor)), decimales, Mitad::LejosDelCero, &entero, &fraccion);
    // The sign is decided after rounding, so -0.004 with "0.00" is written "0,00".
    const bool negativo = valor < 0 && !(esCero(entero) && esCero(fraccion));

    while (entero.size() > 1 && entero.front() == QLatin1Char('0')) entero.remove(0, 1);
    // A zero integer part is written only if the mask has a "0" for it: 0.5 gives "0,50" with
    // "0.00" but ",50" with "#.00".
    if (entero == QLatin1String("0")) entero.clear();
    // Padding comes before grouping so that the added zeros are grouped too: 5 with "0,000" gives
    // "0.005".
    if (entero.size() < minimoEntero) entero = entero.rightJustified(minimoEntero, QLatin1Char('0'));
    if (agrupar && entero.size() > 3) {
        QString agrupado;
        const qsizetype n = entero.size();
        for (qsizetype i = 0; i < n; ++i) {
            // A mark goes in wherever a multiple of three digits remains: "1234567" gets one
            // before the 2 and one before the 5.
            if (i > 0 && (n - i) % 3 == 0) agrupado += QLatin1Char('.');
            agrupado += entero[i];
        }
        entero = agrupado;
    }
    while (fraccion.size() > minimoDecimales && fraccion.back() == QLatin1Char('0')) fraccion.chop(1);

    QString resultado = entero;
    // The comma depends on the mask alone: 5 with "0.##" gives "5,".
    if (m.punto) resultado += QLatin1Char(',') + fraccion;
    // The sign goes ahead of the prefix, not next to the digits.
    return (negativo ? QStringLiteral("-") : QString()) + m.prefijo + resultado + m.sufijo;
}

// Splits the mask into runs of one letter and literal text, then writes them in order. The split
// comes first because the meaning of an "m" depends on the field after it.
QString Format(const QDateTime& fecha, const QString& mascara) {
    struct Pieza {
        QChar letra;  // lower case; a null char for literal text
        int largo;
        QString literal;
    };
    QList<Pieza> piezas;
    for (qsizetype i = 0; i < mascara.size();) {
        const QChar c = mascara[i].toLower();
        if (QStringLiteral("dmyhns").contains(c)) {
            qsizetype j = i;
            while (j < mascara.size() && mascara[j].toLower() == c) ++j;
            piezas.append({c, int(j - i), {}});
            i = j;
        } else {
            if (piezas.isEmpty() || !piezas.back().letra.isNull()) piezas.append({QChar(), 0, {}});
            piezas.back().literal += mascara[i];
            ++i;
        }
    }
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    QString salida;
    QChar anterior;  // the last date or time letter written
    for (qsizetype k = 0; k < piezas.size(); ++k) {
        const Pieza& p = piezas[k];
        if (p.letra.isNull()) {
            salida += p.literal;
            continue;
        }
        QChar letra = p.letra;
        // An "m" means minutes right after hours or right before seconds, whatever literals lie
        // between; otherwise it is the month. In "dd/mm/yyyy hh:mm" the first is the month and the
        // second the minutes.
        if (letra == QLatin1Char('m')) {
            QChar siguiente;
            for (qsizetype j = k + 1; j < piezas.size(); ++j)
                if (!piezas[j].letra.isNull()) {
                    siguiente = piezas[j].letra;
                    break;
                }
            if (anterior == QLatin1Char('h') || siguiente == QLatin1Char('s')) letra = QLatin1Char('n');
        }
        const bool dos = p.largo >= 2;
        switch (letra.unicode()) {
        case 'd': salida += dos ? dosDigitos(d.day()) : QString::number(d.day()); break;
        case 'm': salida += dos ? dosDigitos(d.month()) : QString::number(d.month()); break;
        case 'y':
            // One or two letters write the last two digits of the year; three or more write it
            // whole, padded to four.
            salida += p.largo <= 2 ? dosDigitos(d.year() % 100) : QString::number(d.year()).rightJustified(4, '0');
            break;
        case 'h': salida += dos ? dosDigitos(t.hour()) : QString::number(t.hour()); break;
        case 'n': salida += dos ? dosDigitos(t.minute()) : QString::number(t.minute()); break;
        case 's': salida += dos ? dosDigitos(t.second()) : QString::number(t.second()); break;
        default: break;
        }
        anterior = letra == QLatin1Char('n') ? QLatin1Char('n') : p.letra;
    }
    return salida;
}

// Removes only plain spaces at both ends; tabs and line breaks stay. A text of spaces alone
// becomes empty.
QString Trim(const QString& texto) {
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && texto[inicio] == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && texto[fin - 1] == QLatin1Char(' ')) --fin;
    return texto.mid(inicio, fin - inicio);
}

}  // namespace vb
