/*
 * Turns loosely typed values and text into numbers, dates, SQL literals and fixed-width codes, and
 * also keeps secrets enciphered and window positions on disk. The number readers share one
 * normaliser that brings a text to C notation before an exact decimal or a double is taken from
 * it, and dates are parsed once before being written as SQL. Secrets are enciphered and opened
 * with an installation key that is read from its file when needed rather than kept in memory; it
 * must be created before the first secret is stored. The SQL engine for dates, the replacement
 * date picker and the user name for window settings are process-wide state, to be set before the
 * calls that depend on them.
 */
#include "clsFunciones.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMainWindow>
#include <QMetaType>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Dialogos.h"
#include "Rutas.h"
#include "TransaccionesAbiertas.h"
#include "clsEstacion.h"

// ===========================================================================
// Field values
// ===========================================================================

namespace {
QString textoDeDoble(double d) {
    // Infinity and NaN have no decimal digits, so they keep Qt's own names for them.
    if (!std::isfinite(d)) return QString::number(d);
    QString s = QLocale::c().toString(d, 'f', QLocale::FloatingPointShortest);
    // A negative zero would otherwise show its sign.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

// An invalid date gives the empty text. A time of midnight is left out: 5 March 2024 at 00:00
// gives "05/03/2024", and at 14:07:09 it gives "05/03/2024 14:07:09".
QString textoDeFecha(const QDateTime& dt) {
    if (!dt.isValid()) return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Milliseconds do not count, so half a second past midnight still prints as a date alone.
    const bool conHora = t.hour() || t.minute() || t.second();
    // Written by hand: a report shows thousands of dates, and a format
    // string is read again for each one. Years outside 1-9999 go through Qt.
    if (d.year() < 1 || d.year() > 9999) {
        QString s = d.toString(QStringLiteral("dd/MM/yyyy"));
        if (conHora) s += QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
        return s;
    }
    // Ten units for the date and nine for the blank and the time. There is no terminator, so the
    // length is passed explicitly when the QString is built.
    char16_t b[19];
    // Writes exactly two digits at position i, so v must lie in 0 to 99. The year check above
    // keeps both halves of the year within that.
    auto dos = [&](int i, int v) {
        b[i] = char16_t(u'0' + v / 10);
        b[i + 1] = char16_t(u'0' + v % 10);
    };
    dos(0, d.day());
    b[2] = u'/';
    dos(3, d.month());
    b[5] = u'/';
    // The year goes in as two pairs: 2024 is written as 20 and then 24.
    dos(6, d.year() / 100);
    dos(8, d.year() % 100);
    if (!conHora) return QString(reinterpret_cast<const QChar*>(b), 10);
    b[10] = u' ';
    dos(11, t.hour());
    b[13] = u':';
    dos(14, t.minute());
    b[16] = u':';
    dos(17, t.second());
    return QString(reinterpret_cast<const QChar*>(b), 19);
}
}  // namespace

// Null and invalid values become the empty text. Types whose default Qt text differs from the
// wanted one are handled here by hand; the rest use QVariant's own conversion.
QString clsFunciones::NoNulo(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::Bool: return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return textoDeDoble(valor.toDouble());
    // A plain date is passed as midnight, which textoDeFecha prints without a time.
    case QMetaType::QDate: return textoDeFecha(QDateTime(valor.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime: return textoDeFecha(valor.toDateTime());
    case QMetaType::QTime: return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QByteArray: return QString::fromUtf8(valor.toByteArray());
    default: return valor.toString();
    }
}

// Null, invalid and unreadable values all give 0, so a caller that must tell them apart from a
// real zero has to check before calling.
double clsFunciones::NoNuloNumero(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return 0.0;
    switch (valor.typeId()) {
    case QMetaType::Bool: return valor.toBool() ? 1.0 : 0.0;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return valor.toDouble();
    // Text goes through the tolerant reader, so "1,5" gives 1.5, which QVariant's own C-style
    // conversion would not accept.
    case QMetaType::QString: return TextoADoble(valor.toString());
    default: {
        bool ok = false;
        const double d = valor.toDouble(&ok);
        return ok ? d : 0.0;
    }
    }
}

// ===========================================================================
// Codes and fixed widths
// ===========================================================================

QString clsFunciones::CompletarCodigo(const QString& codigo, int ancho) {
    // Codes made only of digits are aligned right and all others left: with width 5, "12" becomes
    // "   12" and "A1" becomes "A1   ". A code that already fills the width is returned trimmed
    // but never cut.
    const QString t = codigo.trimmed();
    if (ancho <= 0 || t.size() >= ancho) return t;
    // An empty code does not count as digits; either way it comes out as `ancho` blanks.
    bool soloDigitos = !t.isEmpty();
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            soloDigitos = false;
            break;
        }
    return soloDigitos ? t.rightJustified(ancho, QLatin1Char(' ')) : t.leftJustified(ancho, QLatin1Char(' '));
}

// The result has exactly `ancho` characters: the last argument makes leftJustified cut a longer
// text. A width of zero or less gives the empty text.
QString clsFunciones::AlinearIzquierda(const QString& texto, int ancho) {
    if (ancho <= 0) return {};
    return texto.leftJustified(ancho, QLatin1Char(' '), true);
}

// Unlike AlinearIzquierda, a text longer than the width comes back whole instead of losing
// characters.
QString clsFunciones::AlinearDerecha(const QString& texto, int ancho) {
    if (ancho <= 0 || texto.size() >= ancho) return texto;
    return texto.rightJustified(ancho, QLatin1Char(' '));
}

// Removes blanks and NUL characters from the end only. Leading blanks stay, since CompletarCodigo
// puts them before numeric codes and they are part of the key's form.
QString clsFunciones::QuitarRelleno(const QString& texto) {
    qsizetype fin = texto.size();
    while (fin > 0 && (texto[fin - 1] == QLatin1Char(' ') || texto[fin - 1] == QChar(0))) --fin;
    return texto.left(fin);
}

// ===========================================================================
// Numbers
// ===========================================================================

namespace {
// The number text in C notation ("-1234.5", "1e-05"), or empty when the text
// is no number. See the header for the notations read.
QString normalizarNumero(const QString& texto) {
    // Works in three steps: scan the mantissa and count its marks, decide which mark is the
    // decimal one, then copy the digits with that mark as a point. "-1.234,50" comes out as
    // "-1234.50".
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    qsizetype i = 0;
    QString signo;
    if (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) {
        if (t[0] == QLatin1Char('-')) signo = QStringLiteral("-");
        i = 1;
    }
    // Mantissa: digits and marks; then an optional exponent.
    qsizetype j = i;
    int puntos = 0, comas = 0, digitos = 0;
    qsizetype ultimoPunto = -1, ultimaComa = -1;
    for (; j < t.size(); ++j) {
        const QChar c = t[j];
        // isDigit also accepts the digits of other scripts, which C notation does not, so only the
        // ASCII ones are counted.
        if (c.isDigit() && c.unicode() < 128) ++digitos;
        else if (c == QLatin1Char('.')) { ++puntos; ultimoPunto = j; }
        else if (c == QLatin1Char(',')) { ++comas; ultimaComa = j; }
        else break;
    }
    // A sign or a mark on its own, such as "-" or ".", is not a number.
    if (digitos == 0) return {};
    QString exponente;
    if (j < t.size()) {
        if (t[j] != QLatin1Char('e') && t[j] != QLatin1Char('E')) return {};
        // An exponent belongs to C notation, where the comma has no place, so "1,5e3" is refused.
        if (comas > 0) return {};
        qsizetype k = j + 1;
        QString e = QStringLiteral("e");
        if (k < t.size() && (t[k] == QLatin1Char('-') || t[k] == QLatin1Char('+'))) e += t[k++];
        const qsizetype inicio = k;
        for (; k < t.size(); ++k) {
            if (!(t[k].isDigit() && t[k].unicode() < 128)) return {};
            e += t[k];
        }
        // "1e" and "1e+" lack the digits of the exponent.
        if (k == inicio) return {};
        exponente = e;
    }

    // A null QChar means that the mark is absent. It never equals a character of the mantissa,
    // which holds only digits, points and commas, so the copy loop below needs no extra test.
    QChar decimal, miles;
    if (puntos > 0 && comas > 0) {
        // With both marks present, the last one is the decimal mark: "1.234,5" and "1,234.5" both
        // give 1234.5. The decimal mark may appear only once, so "1.234,5,6" is refused.
        decimal = ultimoPunto > ultimaComa ? QLatin1Char('.') : QLatin1Char(',');
        miles = decimal == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
        if ((decimal == QLatin1Char('.') ? puntos : comas) != 1) return {};
    } else if (puntos > 0) {
        // A lone mark is taken as decimal, so "1.234" reads as 1.234 and not 1234. When repeated
        // it can only separate groups, so "1.234.567" reads as 1234567. The comma follows the same
        // rule.
        if (puntos == 1) decimal = QLatin1Char('.');
        else miles = QLatin1Char('.');
    } else if (comas > 0) {
        if (comas == 1) decimal = QLatin1Char(',');
        else miles = QLatin1Char(',');
    }
    if (!exponente.isEmpty() && !miles.isNull()) return {};

    QString salida = signo;
    salida.reserve(j - i + exponente.size() + 1);
    for (qsizetype k = i; k < j; ++k) {
        const QChar c = t[k];
        if (c == miles) continue;
        salida += c == decimal ? QLatin1Char('.') : c;
    }
    // "12," and ",5" are numbers; C notation wants "12.0" and "0.5".
    if (salida.endsWith(QLatin1Char('.'))) salida += QLatin1Char('0');
    // The zero goes in after the sign: "-.5" becomes "-0.5".
    const qsizetype primero = signo.size();
    if (salida.size() > primero && salida[primero] == QLatin1Char('.')) salida.insert(primero, QLatin1Char('0'));
    return salida + exponente;
}

// The normalised number as a count of ten-thousandths, halves to even.
// Empty when it does not fit.
std::optional<qint64> diezmilesimos(const QString& normal) {
    // Works on the digits as text, so the decimal value is never blurred by a binary fraction
    // before it is rounded. `normal` must come from normalizarNumero and not be empty.
    QString mantisa = normal;
    int exponente = 0;
    const qsizetype e = mantisa.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        bool ok = false;
        exponente = mantisa.mid(e + 1).toInt(&ok);
        // The limits bound how many zeros are padded below. Outside them the caller falls back to
        // an ordinary double.
        if (!ok || exponente > 40 || exponente < -400) return std::nullopt;
        mantisa.truncate(e);
    }
    bool negativo = false;
    if (mantisa.startsWith(QLatin1Char('-'))) {
        negativo = true;
        mantisa.remove(0, 1);
    }
    const qsizetype punto = mantisa.indexOf(QLatin1Char('.'));
    QString enteros = punto >= 0 ? mantisa.left(punto) : mantisa;
    QString decimales = punto >= 0 ? mantisa.mid(punto + 1) : QString();
    // Move the decimal point by the exponent.
    if (exponente > 0) {
        // Takes `exponente` digits from the decimals, padding with zeros when they run out:
        // "1.5e3" has integer part "1" and moves "500", giving "1500".
        const QString mover = decimales.left(exponente).leftJustified(exponente, QLatin1Char('0'));
        enteros += mover;
        decimales = decimales.mid(exponente);
    } else if (exponente < 0) {
        const int n = -exponente;
        // Pads the integer part so that there are n digits to move: for "12.5e-3" it becomes
        // "012", the decimals become "0125" and the integer part is left empty, which reads as
        // 0.0125.
        const QString relleno = enteros.rightJustified(n, QLatin1Char('0'));
        decimales = relleno.right(n) + decimales;
        enteros = relleno.left(relleno.size() - n);
    }
    while (enteros.size() > 1 && enteros[0] == QLatin1Char('0')) enteros.remove(0, 1);
    // The shift to the left may have consumed every integer digit.
    if (enteros.isEmpty()) enteros = QStringLiteral("0");
    // With 14 integer digits and 4 decimals the value stays below 10^18, which fits in a qint64,
    // so the multiplication below cannot overflow.
    if (enteros.size() > 14) return std::nullopt;  // beyond the currency range

    const QString cuatro = decimales.left(4).leftJustified(4, QLatin1Char('0'));
    const QString resto = decimales.mid(4);
    qint64 valor = enteros.toLongLong() * 10000 + cuatro.toLongLong();
    if (!resto.isEmpty()) {
        const int primera = resto[0].digitValue();
        // Tells an exact half from anything above it: a remainder of "5" or "500" is a tie, while
        // "501" is more than half.
        bool masAlla = false;
        for (qsizetype k = 1; k < resto.size(); ++k)
            if (resto[k] != QLatin1Char('0')) { masAlla = true; break; }
        // A tie goes up only from an odd count: "1.00005" stays at 10000, while "1.00015" goes
        // from 10001 to 10002. The sign is applied afterwards, so negative amounts round the same
        // way.
        if (primera > 5 || (primera == 5 && (masAlla || (valor % 2) != 0))) ++valor;
    }
    return negativo ? -valor : valor;
}

QLocale localeArgentina() { return QLocale(QLocale::Spanish, QLocale::Argentina); }
}  // namespace

// The empty text is a valid zero. Text that is no number also gives 0.0 but sets `ok` to false, so
// only `ok` tells the two apart.
double clsFunciones::TextoAMoneda(const QString& texto, bool* ok) {
    if (ok) *ok = true;
    if (texto.trimmed().isEmpty()) return 0.0;
    const QString normal = normalizarNumero(texto);
    if (normal.isEmpty()) {
        if (ok) *ok = false;
        return 0.0;
    }
    if (const auto v = diezmilesimos(normal)) return double(*v) / 10000.0;
    // Out of the fixed-point range: the nearest double, rounded as close as it allows.
    const double d = QLocale::c().toDouble(normal);
    // A number such as "1e400" is well formed but has no finite double, and it is reported as a
    // failure.
    if (!std::isfinite(d)) {
        if (ok) *ok = false;
        return 0.0;
    }
    return d;
}

// Rounds in two steps: to whole ten-thousandths first, which removes the binary noise, then in
// integers with halves to even. With two decimals, 2.345 becomes 23450, then quotient 234 and
// remainder 50, a tie on an even quotient, so 2.34; 2.355 gives 235 and 50, so 2.36.
double clsFunciones::RedondearMoneda(double importe, int decimales) {
    if (!std::isfinite(importe)) return importe;
    // The scale holds four decimals, so more cannot be asked of it.
    decimales = qBound(0, decimales, 4);
    const long double escalado = static_cast<long double>(importe) * 10000.0L;
    // Beyond this the scaled value nears the limit of qint64, where llround and the sums below
    // would overflow; the amount is returned as it came.
    if (std::fabs(escalado) > 9.0e17L) return importe;
    const qint64 x = std::llround(escalado);
    // m is how many ten-thousandths make one unit of the last decimal kept: 100 for two decimals
    // and 1 for four, where the remainder is always 0 and nothing more is rounded.
    qint64 m = 1;
    for (int k = decimales; k < 4; ++k) m *= 10;
    // The magnitude is rounded and the sign put back later, so -2.345 gives -2.34 just as 2.345
    // gives 2.34.
    const qint64 a = x < 0 ? -x : x;
    qint64 q = a / m;
    const qint64 r = a % m;
    if (2 * r > m || (2 * r == m && (q % 2) != 0)) ++q;
    const qint64 resultado = (x < 0 ? -q : q) * m;
    return double(resultado) / 10000.0;
}

// Reads the same notations as TextoAMoneda but keeps every decimal instead of stopping at four. On
// failure the value is 0 and only `ok` tells it from a real zero.
double clsFunciones::TextoADoble(const QString& texto, bool* ok) {
    const QString normal = normalizarNumero(texto);
    bool bien = false;
    double d = normal.isEmpty() ? 0.0 : QLocale::c().toDouble(normal, &bien);
    if (!bien || !std::isfinite(d)) {
        d = 0.0;
        bien = texto.trimmed().isEmpty();  // the empty text reads 0, as in the amount reader
    }
    if (ok) *ok = bien;
    return d;
}

// Accepts whatever TextoADoble reads and rounds it: "2,5" gives 2 and "3,5" gives 4. The empty
// text gives 0 with `ok` true.
int clsFunciones::TextoAEntero(const QString& texto, bool* ok) {
    bool bien = false;
    const double d = TextoADoble(texto, &bien);
    if (!bien) {
        if (ok) *ok = false;
        return 0;
    }
    const double r = std::nearbyint(d);  // the default rounding mode sends halves to even
    // Checked before the cast, because converting a double outside the range of int is undefined
    // in C++.
    if (r > double(std::numeric_limits<int>::max()) || r < double(std::numeric_limits<int>::min())) {
        if (ok) *ok = false;
        return 0;
    }
    if (ok) *ok = true;
    return int(r);
}

// The empty text is not numeric here, although the readers accept it as zero.
bool clsFunciones::EsNumerico(const QString& texto) { return !normalizarNumero(texto).isEmpty(); }

// A text that cannot be read as an amount comes back unchanged, while the empty text counts as
// zero. "1234567.5" gives "1.234.567,50".
QString clsFunciones::FormatoImporte(const QString& importe) {
    bool ok = false;
    const double v = TextoAMoneda(importe, &ok);
    if (!ok) return importe;
    return localeArgentina().toString(RedondearMoneda(v, 2), 'f', 2);
}

// ===========================================================================
// Texts
// ===========================================================================

QString clsFunciones::ReemplazarCaracter(const QString& texto, const QString& buscar, const QString& reemplazo) {
    // Qt matches an empty search text at every position, which would insert the replacement
    // between all the characters.
    if (buscar.isEmpty()) return texto;
    QString s = texto;
    return s.replace(buscar, reemplazo);
}

QString clsFunciones::ReemplazarCadena(const QString& texto, const QString& buscar, const QString& reemplazo) {
    return ReemplazarCaracter(texto, buscar, reemplazo);
}

// Drops control characters, both below 0x20 and from 0x7F to 0x9F, and single quotes, but keeps
// tabs and line breaks: "d'oro" becomes "doro". Quotes are removed here, not doubled as
// literalTexto does.
QString clsFunciones::LimpiarTexto(const QString& texto) {
    QString s;
    s.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\r' || u == u'\n') s += c;
        else if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) continue;
        else if (u == u'\'') continue;
        else s += c;
    }
    return s;
}

// Skipping empty parts keeps blanks at either end from counting as words, so a blank text has 0.
int clsFunciones::ContarPalabras(const QString& texto) {
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    return int(texto.split(blancos, Qt::SkipEmptyParts).size());
}

// Compares trimmed texts without regard to case; a blank value is found only if the list holds a
// blank element. The same answer goes to the return value and to `encontrado`, which may be null.
bool clsFunciones::EstaEnLista(const QString& valor, const QStringList& lista, bool* encontrado) {
    const QString v = valor.trimmed();
    bool hallado = false;
    for (const QString& elemento : lista)
        if (QString::compare(elemento.trimmed(), v, Qt::CaseInsensitive) == 0) {
            hallado = true;
            break;
        }
    if (encontrado) *encontrado = hallado;
    return hallado;
}

// ===========================================================================
// Paths
// ===========================================================================

QString clsFunciones::AgregarBarra(const QString& ruta) {
    // An empty path stays empty; adding a slash would turn it into the root folder.
    if (ruta.isEmpty()) return {};
    qsizetype fin = ruta.size();
    while (fin > 0 && (ruta[fin - 1] == QLatin1Char('/') || ruta[fin - 1] == QLatin1Char('\\'))) --fin;
    // The path was separators only: "//" is the root and gives "/", while backslashes alone name
    // no folder here and give the empty text.
    if (fin == 0) return ruta.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    return ruta.left(fin) + QLatin1Char('/');
}

// `nombre` keeps the extension: "a/b.tar.gz" gives "a/", "b.tar.gz" and "gz". Each output pointer
// may be null.
void clsFunciones::SepararRutaArchivo(const QString& ruta, QString* carpeta, QString* nombre, QString* extension) {
    // Without a separator this is -1, so the folder below comes out empty and the name is the
    // whole text.
    const qsizetype barra = std::max(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char('\\')));
    const QString dir = ruta.left(barra + 1);
    const QString archivo = ruta.mid(barra + 1);
    const qsizetype punto = archivo.lastIndexOf(QLatin1Char('.'));
    if (carpeta) *carpeta = dir;
    if (nombre) *nombre = archivo;
    // A dot in first place starts a hidden file's name, not an extension, so ".perfil" has none.
    if (extension) *extension = punto > 0 ? archivo.mid(punto + 1) : QString();
}

// ===========================================================================
// Dates
// ===========================================================================

namespace {
// Engine used by the FechaSQL that takes no engine; it stays at Sqlite until EstablecerMotorFechas
// changes it.
DialectoSQL::Motor g_motorFechas = DialectoSQL::Motor::Sqlite;
// Kept inside a function so that it is built on first use, whatever the order in which other
// static objects start. The reference lets the setter assign to it.
clsFunciones::SelectorFecha& selectorFecha() {
    static clsFunciones::SelectorFecha s;
    return s;
}

// Each dialect is built once and lives until the program ends, so the reference returned stays
// valid. An engine other than SqlServer gets the Sqlite dialect.
const DialectoSQL& dialecto(DialectoSQL::Motor motor) {
    static const std::unique_ptr<DialectoSQL> sqlServer = DialectoSQL::Crear(DialectoSQL::Motor::SqlServer);
    static const std::unique_ptr<DialectoSQL> sqlite = DialectoSQL::Crear(DialectoSQL::Motor::Sqlite);
    return motor == DialectoSQL::Motor::SqlServer ? *sqlServer : *sqlite;
}

// Doubling each single quote keeps the text inside its SQL literal: "d'oro" becomes 'd''oro'.
QString literalTexto(const QString& texto) {
    QString s = texto;
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}
}  // namespace

// A text cannot fit both patterns: the first needs a mark after one or two digits, the second
// starts with four. "3/4/2024" is therefore always 3 April. Blank, unknown or impossible dates
// give no value.
std::optional<QDateTime> clsFunciones::TextoAFecha(const QString& texto) {
    static const QRegularExpression dmy(QStringLiteral(
        R"(^(\d{1,2})[/.-](\d{1,2})[/.-](\d{4}|\d{2})(?:[ T]+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    // Fractions of a second are accepted, as databases write them, and dropped.
    static const QRegularExpression iso(QStringLiteral(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?$)"));
    const QString t = texto.trimmed();
    int dia = 0, mes = 0, anio = 0;
    QRegularExpressionMatch m = dmy.match(t);
    if (m.hasMatch()) {
        dia = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        anio = m.captured(3).toInt();
        // Two-digit years turn at 30: 29 is 2029 and 30 is 1930.
        if (m.captured(3).size() == 2) anio += anio < 30 ? 2000 : 1900;
    } else {
        m = iso.match(t);
        if (!m.hasMatch()) return std::nullopt;
        anio = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        dia = m.captured(3).toInt();
    }
    const QDate fecha(anio, mes, dia);
    // The patterns check only the count of digits; this refuses dates such as 31/02/2024.
    if (!fecha.isValid()) return std::nullopt;
    QTime hora(0, 0);
    // Both patterns number hour, minute and second as groups 4, 5 and 6, so this code serves
    // either match. Without a time the result is midnight.
    if (!m.captured(4).isEmpty()) {
        hora = QTime(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
        if (!hora.isValid()) return std::nullopt;
    }
    return QDateTime(fecha, hora);
}

QString clsFunciones::FechaSQL(const QString& fecha) { return FechaSQL(fecha, g_motorFechas); }

// A blank text becomes NULL. A text that is no date is still passed on, quoted as plain text, so
// the result is always usable as one SQL value.
QString clsFunciones::FechaSQL(const QString& fecha, DialectoSQL::Motor motor) {
    if (fecha.trimmed().isEmpty()) return QStringLiteral("NULL");
    if (const auto dt = TextoAFecha(fecha)) return dialecto(motor).LiteralFecha(*dt);
    return literalTexto(fecha);
}

void clsFunciones::EstablecerMotorFechas(DialectoSQL::Motor motor) { g_motorFechas = motor; }

void clsFunciones::EstablecerSelectorFecha(SelectorFecha selector) { selectorFecha() = std::move(selector); }

// `fecha` is both the starting date and the result, and it is written only when the method returns
// true.
bool clsFunciones::SeleccionarFecha(QString& fecha, QWidget* padre) {
    // The picker waits for a person: no transaction stays open meanwhile.
    DeshacerTransaccionesAbiertas();
    const auto actual = TextoAFecha(fecha);
    // A blank or unreadable text opens the picker on today.
    const QDate inicial = actual ? actual->date() : QDate::currentDate();
    std::optional<QDate> elegida;
    // A selector that has been set takes the place of the dialog; like it, it returns no date to
    // cancel.
    if (selectorFecha()) {
        elegida = selectorFecha()(inicial);
    } else {
        // The dialog lives on the stack and is the parent of its widgets, so they are destroyed
        // with it when this block ends.
        QDialog dialogo(padre);
        dialogo.setWindowTitle(QStringLiteral("Seleccionar fecha"));
        dialogo.setLocale(localeArgentina());
        auto* calendario = new QCalendarWidget(&dialogo);
        calendario->setLocale(localeArgentina());
        calendario->setFirstDayOfWeek(Qt::Monday);
        calendario->setSelectedDate(inicial);
        auto* botones = new QDialogButtonBox(&dialogo);
        botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
        botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        auto* capas = new QVBoxLayout(&dialogo);
        capas->addWidget(calendario);
        capas->addWidget(botones);
        QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
        QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
        // Activating a day in the calendar accepts the dialog without going through the button.
        QObject::connect(calendario, &QCalendarWidget::activated, &dialogo, &QDialog::accept);
        if (dialogo.exec() == QDialog::Accepted) elegida = calendario->selectedDate();
    }
    if (!elegida || !elegida->isValid()) return false;
    fecha = elegida->toString(QStringLiteral("dd/MM/yyyy"));
    return true;
}

// ===========================================================================
// Stored secrets
// ===========================================================================

namespace {
constexpr char kPrefijoCifrado[] = "cx1.";
constexpr size_t kLargoClave = crypto_secretbox_KEYBYTES;

// Runs sodium_init once even if several threads arrive together, and keeps the answer. A return of
// 1 means that it was already initialised, which is also good; only a negative value is a failure.
bool sodiumListo() {
    static std::once_flag una;
    static bool listo = false;
    std::call_once(una, [] { listo = sodium_init() >= 0; });
    return listo;
}

// read may deliver fewer bytes than asked, so it loops until `largo` is reached. A signal is
// retried; an error or an early end of file fails, perhaps with part of `destino` filled.
bool leerTodo(int fd, unsigned char* destino, size_t largo) {
    size_t leidos = 0;
    while (leidos < largo) {
        const ssize_t n = ::read(fd, destino + leidos, largo - leidos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        leidos += size_t(n);
    }
    unsigned char sobra;
    return ::read(fd, &sobra, 1) == 0;  // exactly the key, nothing more
}

// Like leerTodo, goes on after a partial write or a signal. Success means that the system took
// every byte, not that they reached the disk; the caller uses fsync for that.
bool escribirTodo(int fd, const unsigned char* origen, size_t largo) {
    size_t escritos = 0;
    while (escritos < largo) {
        const ssize_t n = ::write(fd, origen + escritos, largo - escritos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        escritos += size_t(n);
    }
    return true;
}

// The states matter because only Falta may lead to a new key; in the other two failures a file is,
// or may be, there and has to be kept.
enum class EstadoClave { Lista, Falta, SinLectura, Danada };

// Reads the key file. A file of the wrong size is an error, never replaced:
// a new key would make every stored secret unreadable.
EstadoClave leerClaveEstado(const QByteArray& ruta, unsigned char* clave) {
    const int fd = ::open(ruta.constData(), O_RDONLY | O_CLOEXEC);
    // Any failure other than a missing file counts as unreadable, so that a doubtful case is never
    // taken as leave to create a key.
    if (fd < 0) return errno == ENOENT ? EstadoClave::Falta : EstadoClave::SinLectura;
    const bool ok = leerTodo(fd, clave, kLargoClave);
    ::close(fd);
    return ok ? EstadoClave::Lista : EstadoClave::Danada;
}

bool leerClave(const QByteArray& ruta, unsigned char* clave) {
    return leerClaveEstado(ruta, clave) == EstadoClave::Lista;
}

// Creates the key file with a new random key. Written to a private file
// first and linked into place, so that two workstations starting at once
// end with one key: the loser of the race reads the winner's.
bool crearClave(const QByteArray& ruta, unsigned char* clave) {
    // The caller's `clave` is filled only once a key file is in place, so it never holds a key
    // that was not stored.
    std::array<unsigned char, kLargoClave> nueva{};
    randombytes_buf(nueva.data(), nueva.size());
    // Process id and random number keep two creators from sharing a temporary name. It lies beside
    // the final file because a hard link cannot cross file systems.
    const QByteArray temporal =
        ruta + ".tmp." + QByteArray::number(qint64(::getpid())) + "." + QByteArray::number(randombytes_random());
    bool listo = false;
    const int fd = ::open(temporal.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // The key is flushed to disk before it gets its final name, so the name never points to a
        // file still being written. fchmod sets the mode exactly, whatever the umask left of it.
        const bool escrito = ::fchmod(fd, 0600) == 0 && escribirTodo(fd, nueva.data(), nueva.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (escrito) {
            // link fails when the name exists, where rename would replace the file. That is what
            // keeps the first key in place.
            if (::link(temporal.constData(), ruta.constData()) == 0) {
                std::copy(nueva.begin(), nueva.end(), clave);
                listo = true;
            } else if (errno == EEXIST) {
                listo = leerClave(ruta, clave);
            } else {
                // A file system without hard links: create in place, exclusively.
                const int directo = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (directo >= 0) {
                    listo = ::fchmod(directo, 0600) == 0 && escribirTodo(directo, nueva.data(), nueva.size()) &&
                            ::fsync(directo) == 0;
                    ::close(directo);
                    // A failed write removes the file, because a short one would later be read as
                    // a damaged key and block the creation of another.
                    if (listo) std::copy(nueva.begin(), nueva.end(), clave);
                    else ::unlink(ruta.constData());
                } else if (errno == EEXIST) {
                    listo = leerClave(ruta, clave);
                }
            }
        }
        ::unlink(temporal.constData());
    }
    sodium_memzero(nueva.data(), nueva.size());
    return listo;
}

// The installation's key, read from its file on every use (a few times a
// run), so that a key file replaced or removed meanwhile is noticed instead
// of enciphering under a key that no longer exists. Created when `crear`
// and there is none yet.
bool claveInstalacion(bool crear, unsigned char* clave) {
    // On success `clave` holds kLargoClave bytes. On failure it is cleared where it may have been
    // touched, and the caller must not use it.
    if (!sodiumListo()) return false;
    const QByteArray ruta = QFile::encodeName(clsFunciones::ArchivoClave());
    if (leerClave(ruta, clave)) return true;
    // A key is created only when nothing can be found at the path. A file that is there but could
    // not be read falls through to the failure below.
    if (crear && ::access(ruta.constData(), F_OK) != 0 && crearClave(ruta, clave)) return true;
    sodium_memzero(clave, kLargoClave);
    return false;
}

// Key bytes that are wiped when they go out of scope.
struct Clave {
    // The destructor runs on every way out of a function, early returns included. sodium_memzero
    // is used because a plain memset on a dying object may be optimised away.
    std::array<unsigned char, kLargoClave> bytes{};
    ~Clave() { sodium_memzero(bytes.data(), bytes.size()); }
};
}  // namespace

QString clsFunciones::ArchivoClave() { return CarpetaDatos() + QStringLiteral("/cierrecaja.key"); }

namespace {
// What is wrong with the key file and what to do about it, from one read of
// the file.
struct LecturaClave {
    // Keeps the fault and its cure apart, so that one read of the file can serve a short notice, a
    // full one or a question.
    EstadoClave estado = EstadoClave::Lista;
    QString problema;
    QString remedio;
    // No value means that the key is in order.
    std::optional<QString> texto(bool conRemedio) const {
        if (estado == EstadoClave::Lista) return std::nullopt;
        return problema + (conRemedio ? remedio : QString());
    }
};

// The key bytes are read only to judge the file and are wiped when `clave` goes out of scope;
// nothing but the state and its texts leaves here.
LecturaClave leerArchivoClave() {
    Clave clave;
    const QString ruta = clsFunciones::ArchivoClave();
    LecturaClave l;
    l.estado = leerClaveEstado(QFile::encodeName(ruta), clave.bytes.data());
    switch (l.estado) {
    case EstadoClave::Lista: return l;
    case EstadoClave::Falta:
        l.problema = QStringLiteral("No se encuentra el archivo de llave de esta instalación (se buscó en \"%1\").");
        l.remedio = QStringLiteral(" Copie allí el archivo cierrecaja.key de la estación de donde vino la base de datos "
                                   "(o de otra estación de esta instalación, o de una copia de seguridad). Si ésta es "
                                   "la primera estación de la instalación, cree la llave con \"cierrecaja "
                                   "--cifrar-clave --nueva-llave\".");
        break;
    case EstadoClave::SinLectura:
        l.problema =
            QStringLiteral("No se puede abrir el archivo de llave de esta instalación \"%1\" (sin permiso de lectura).");
        l.remedio = QStringLiteral(" Dé permiso de lectura sobre ese archivo al usuario que usa el programa.");
        break;
    case EstadoClave::Danada:
        l.problema = QStringLiteral(
            "El archivo de llave de esta instalación \"%1\" está dañado: no tiene el largo de una llave.");
        l.remedio = QStringLiteral(" Reemplácelo por el cierrecaja.key de otra estación de esta instalación o de una "
                                   "copia de seguridad.");
        break;
    }
    // Each problem text above has one %1 for the path; Lista returned earlier and has no text.
    l.problema = l.problema.arg(ruta);
    return l;
}
}  // namespace

std::optional<QString> clsFunciones::ProblemaArchivoClave() { return leerArchivoClave().texto(false); }

bool clsFunciones::FaltaArchivoClave() { return leerArchivoClave().estado == EstadoClave::Falta; }

std::optional<QString> clsFunciones::AvisoArchivoClave() { return leerArchivoClave().texto(true); }

// No value means that the key is in place and work may go on; otherwise the text tells the user
// why it cannot. Only a missing file leads to the question.
std::optional<QString> clsFunciones::PedirArchivoClave() {
    const LecturaClave lectura = leerArchivoClave();
    if (lectura.estado == EstadoClave::Lista) return std::nullopt;
    // An unreadable or damaged key file is the installation's key all the
    // same: never replaced from here.
    if (lectura.estado != EstadoClave::Falta) return lectura.texto(true);
    const QString pregunta =
        lectura.problema +
        QStringLiteral("\n\n¿Es ésta la primera estación de esta instalación?\n\n"
                       "Sí: se crea allí una llave nueva y se sigue. Lo que otras estaciones hayan guardado cifrado "
                       "con su propia llave (claves de conexiones, de usuarios o de cuentas) no se podrá leer con "
                       "ella.\n"
                       "No: no se guarda nada; copie allí el archivo cierrecaja.key de otra estación de esta "
                       "instalación.");
    // The second button, No, is the default, so pressing Enter by habit does not create a key.
    if (Dialogos().MsgBox(pregunta, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2, QStringLiteral("Atencion")) !=
        vb::vbYes)
        return lectura.texto(true);
    if (CrearArchivoClave()) return std::nullopt;
    // A file that came meanwhile (another desk copying its key in) is kept,
    // and its own fault is the one to mend, not the folder's permission.
    const LecturaClave despues = leerArchivoClave();
    if (despues.estado == EstadoClave::Lista) return std::nullopt;
    if (despues.estado != EstadoClave::Falta) return despues.texto(true);
    return QStringLiteral("No se pudo crear el archivo de llave \"%1\": revise el permiso de escritura sobre "
                          "esa carpeta.")
        .arg(ArchivoClave());
}

// Also true when a readable key already exists, which is left as it is. The key itself is wiped on
// return.
bool clsFunciones::CrearArchivoClave() {
    Clave clave;
    return claveInstalacion(true, clave.bytes.data());
}

// The result is the prefix followed by the base64 of nonce, authentication code and enciphered
// text. Five bytes of text make 24 + 16 + 5 = 45 bytes, 60 characters in base64 and 64 with the
// prefix, which matters for the width of the column that holds it.
std::optional<QString> clsFunciones::Encriptar(const QString& texto) {
    Clave clave;
    // Never creates a key: without one there is no result, and PedirArchivoClave or
    // CrearArchivoClave has to come first.
    if (!claveInstalacion(false, clave.bytes.data())) return std::nullopt;
    QByteArray claro = texto.toUtf8();
    QByteArray caja(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + claro.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(caja.data());
    // A fresh nonce for each call, since reusing one under the same key would break the cipher.
    // The same text therefore gives a different result each time, and stored results cannot be
    // compared to see whether two secrets are equal.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(claro.constData()),
                          size_t(claro.size()), nonce, clave.bytes.data());
    sodium_memzero(claro.data(), size_t(claro.size()));

    // This length includes the final NUL that sodium_bin2base64 writes, and the conversion to
    // QString below stops there.
    const size_t largo = sodium_base64_encoded_len(size_t(caja.size()), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    QByteArray b64(qsizetype(largo), '\0');
    sodium_bin2base64(b64.data(), largo, reinterpret_cast<const unsigned char*>(caja.constData()), size_t(caja.size()),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    return QString::fromLatin1(kPrefijoCifrado) + QString::fromLatin1(b64.constData());
}

namespace {
enum class Descifrado { Hecho, NoEsNuestro, OtraLlave, SinLlave };

// The form is checked before the key is read, so a text that Encriptar did not write is
// NoEsNuestro even when there is no key file. `resultado` is written only for Hecho.
Descifrado descifrar(const QString& cifrado, QString* resultado) {
    const QString t = cifrado.trimmed();
    if (!t.startsWith(QLatin1String(kPrefijoCifrado))) return Descifrado::NoEsNuestro;
    // sizeof counts the terminating NUL of the prefix, hence the one taken off.
    const QByteArray b64 = t.mid(qsizetype(sizeof(kPrefijoCifrado) - 1)).toLatin1();
    const size_t minimo = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    QByteArray caja(b64.size(), '\0');  // base64 never decodes to more bytes than characters
    size_t largo = 0;
    const char* fin = nullptr;
    // The decoder must consume the whole text, or trailing characters would pass unnoticed. The
    // minimum length keeps the subtractions below from wrapping round, as size_t has no negatives.
    if (!sodiumListo() || b64.isEmpty() ||
        sodium_base642bin(reinterpret_cast<unsigned char*>(caja.data()), size_t(caja.size()), b64.constData(),
                          size_t(b64.size()), nullptr, &largo, &fin, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        fin != b64.constData() + b64.size() || largo < minimo)
        return Descifrado::NoEsNuestro;

    Clave clave;
    // A key file that is missing, unreadable or damaged ends here alike; ProblemaArchivoClave
    // tells which.
    if (!claveInstalacion(false, clave.bytes.data())) return Descifrado::SinLlave;
    const auto* nonce = reinterpret_cast<const unsigned char*>(caja.constData());
    QByteArray claro(qsizetype(largo - minimo), '\0');
    // The authentication code does not match. A text altered after it was stored looks the same as
    // one enciphered under another key, so both give OtraLlave.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(claro.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   largo - crypto_secretbox_NONCEBYTES, nonce, clave.bytes.data()) != 0)
        return Descifrado::OtraLlave;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work during this conversion to QString, so hasError means something
    // only after it.
    QString texto = utf8.decode(claro);
    sodium_memzero(claro.data(), size_t(claro.size()));
    if (utf8.hasError()) return Descifrado::NoEsNuestro;
    *resultado = texto;
    return Descifrado::Hecho;
}
}  // namespace

// No value covers every failure. A secret that was itself empty comes back as a value holding the
// empty text, so test the optional and not the text.
std::optional<QString> clsFunciones::Desencriptar(const QString& cifrado) {
    QString texto;
    if (descifrar(cifrado, &texto) != Descifrado::Hecho) return std::nullopt;
    return texto;
}

// Asks why Desencriptar failed. It deciphers the text again, reading the key file once more, and
// discards the result.
bool clsFunciones::CifradoConOtraLlave(const QString& cifrado) {
    QString texto;
    return descifrar(cifrado, &texto) == Descifrado::OtraLlave;
}

bool clsFunciones::CifradoSinLlave(const QString& cifrado) {
    QString texto;
    return descifrar(cifrado, &texto) == Descifrado::SinLlave;
}

// ===========================================================================
// Dialogs and windows
// ===========================================================================

int clsFunciones::MensajeError(const ErrorInfo& error, int botones, const QString& rutina) {
    // Error number 0 means no error: nothing is shown and 0 is returned in place of a button.
    if (error.numero == 0) return 0;
    // Both arguments go in with one call, so a "%1" or "%2" inside the error's own description is
    // left as text.
    QString texto = QStringLiteral("Ha ocurrido el siguiente error (%1) %2")
                        .arg(QString::number(error.numero), error.descripcion.trimmed());
    if (!error.origen.trimmed().isEmpty()) texto += QStringLiteral("\nOrigen: ") + error.origen.trimmed();
    if (!rutina.trimmed().isEmpty()) texto += QStringLiteral("\nRutina: ") + rutina.trimmed();
    return Dialogos().MsgBox(texto, botones, QStringLiteral("Aviso al operador"));
}

void clsFunciones::ConfigurarFormulario(QWidget* ventana, int opcion) {
    Q_UNUSED(opcion);
    // Sets the Argentine number and date format for the window; Qt passes it on to child widgets
    // that have no locale of their own.
    if (ventana) ventana->setLocale(localeArgentina());
}

namespace {
QString& usuarioEstados() {
    static QString u;
    return u;
}

// A name made safe as one key of the settings file ("/" would open a group).
QString parteClave(QString s) {
    s = s.trimmed();
    s.replace(QLatin1Char('/'), QLatin1Char('_'));
    s.replace(QLatin1Char('\\'), QLatin1Char('_'));
    // A blank name still needs a key, or the group path would have an empty part.
    return s.isEmpty() ? QStringLiteral("_") : s;
}

// Saving and restoring must both build the group here to find the same entry. User "caja1", window
// "frmCierre" and key "2" give "CAJA1/frmCierre_2". `ventana` must not be null; both callers check
// it.
QString grupoEstado(const QWidget* ventana, const QString& clave) {
    QString usuario = usuarioEstados().trimmed();
    // Until a user is set, the positions are kept under the operating-system user.
    if (usuario.isEmpty()) usuario = clsEstacion::UsuarioEstacion();
    QString nombre = ventana->objectName();
    // Unnamed windows of the same class share one entry unless `clave` tells them apart.
    if (nombre.isEmpty()) nombre = QString::fromLatin1(ventana->metaObject()->className());
    QString grupo = parteClave(usuario.toUpper()) + QLatin1Char('/') + parteClave(nombre);
    if (!clave.trimmed().isEmpty()) grupo += QLatin1Char('_') + parteClave(clave);
    return grupo;
}

QString archivoEstados() { return CarpetaDatos() + QStringLiteral("/ventanas.ini"); }
}  // namespace

void clsFunciones::EstablecerUsuario(const QString& usuario) { usuarioEstados() = usuario; }

void clsFunciones::GuardarEstadoFormulario(QWidget* ventana, const QString& clave) {
    if (!ventana) return;
    QSettings ajustes(archivoEstados(), QSettings::IniFormat);
    ajustes.beginGroup(grupoEstado(ventana, clave));
    ajustes.setValue(QStringLiteral("geometria"), ventana->saveGeometry());
    // Only a main window has toolbars and docks, whose layout saveGeometry does not cover.
    if (auto* principal = qobject_cast<QMainWindow*>(ventana))
        ajustes.setValue(QStringLiteral("estado"), principal->saveState());
    ajustes.endGroup();
    ajustes.sync();
}

// Returns false and leaves the window as it is when nothing was saved for this user, window and
// key.
bool clsFunciones::RestaurarEstadoFormulario(QWidget* ventana, const QString& clave) {
    if (!ventana) return false;
    QSettings ajustes(archivoEstados(), QSettings::IniFormat);
    ajustes.beginGroup(grupoEstado(ventana, clave));
    const QByteArray geometria = ajustes.value(QStringLiteral("geometria")).toByteArray();
    const QByteArray estado = ajustes.value(QStringLiteral("estado")).toByteArray();
    ajustes.endGroup();
    if (geometria.isEmpty()) return false;
    // restoreGeometry brings a window saved on a screen that is gone back
    // onto the screens there are.
    bool ok = ventana->restoreGeometry(geometria);
    // The layout is restored after the size it has to fit in. restoreState stands first in the
    // condition so that it runs even when the geometry failed.
    if (auto* principal = qobject_cast<QMainWindow*>(ventana); principal && !estado.isEmpty())
        ok = principal->restoreState(estado) && ok;
    return ok;
}

// Decides by the presence of a property called "Index", whatever its value. A null control gives
// false.
bool clsFunciones::EsArregloDeControles(const QObject* control, bool* resultado) {
    const bool es = control && control->property("Index").isValid();
    if (resultado) *resultado = es;
    return es;
}

// ===========================================================================
// Windows-1252
// ===========================================================================

namespace {
// 0x80..0x9F; the unused bytes 81, 8D, 8F, 90 and 9D map to the C1 control of
// the same number, as Windows itself decodes them.
constexpr std::array<char16_t, 32> k1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

// Each byte gives exactly one character, so the text is sized once and every position is filled.
// Bytes outside 0x80 to 0x9F have the same number in Unicode; 0x80 comes from the table as the
// euro sign.
QString clsFunciones::DesdeWindows1252(const QByteArray& bytes) {
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* destino = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        destino[i] = (b >= 0x80 && b < 0xA0) ? QChar(k1252[b - 0x80]) : QChar(char16_t(b));
    }
    return s;
}

// A character without a place in the code page becomes "?" and sets `exacto` to false; one outside
// the basic plane takes two units and so gives two of them. Text made by DesdeWindows1252 always
// returns to the same bytes.
QByteArray clsFunciones::HaciaWindows1252(const QString& texto, bool* exacto) {
    QByteArray salida;
    salida.reserve(texto.size());
    bool todo = true;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // These ranges have the same number in both encodings. The characters between them go
        // through the table, including the five controls it maps to themselves.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            salida += char(u);
            continue;
        }
        char byte = '?';
        bool hallado = false;
        for (size_t k = 0; k < k1252.size(); ++k)
            if (k1252[k] == u) {
                byte = char(0x80 + k);
                hallado = true;
                break;
            }
        if (!hallado) todo = false;
        salida += byte;
    }
    if (exacto) *exacto = todo;
    return salida;
}
