/*
 * Translates a selection formula in two passes: the text is first cut into tokens, then a
 * recursive descent parser reads them left to right and writes the SQL condition. Each comparison
 * writes its "?" and appends its bound values in the same step, which keeps the two lists in the
 * same order. Every rule returns false on failure and the callers pass it straight up, so the
 * first error ends the translation. The field reference check stands apart from the parser and can
 * be called by itself.
 */
#include "FormulaSeleccion.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace {

enum class Tipo { Campo, Texto, Numero, AbreParentesis, CierraParentesis, Igual, Coma, Palabra, Fin };

struct Token {
    Tipo tipo = Tipo::Fin;
    QString texto;  // field reference, text value, number or word
    int posicion = 0;  // 0-based index into the formula
};

// QChar::isDigit also accepts the digits of other scripts; this test does not.
bool esCifra(QChar c) { return c >= u'0' && c <= u'9'; }

// The whole name must match, hence the anchored pattern. Only ASCII letters, digits, "_", blanks
// and "-" pass, so a name cannot hold the "]" that would end its SQL brackets early. "NUMERO
// ASIENTO" passes; "1A" and "AÑO" do not.
bool esIdentificador(const QString& s) {
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_ \\-]*")));
    return re.match(s).hasMatch();
}

// Serves one formula: the tokens, the position and the values pile up in its members and are not
// reset.
class Traductor {
public:
    Traductor(const QString& formula, bool sqlite) : m_formula(formula), m_sqlite(sqlite) {}

    // On failure only error is filled in. where is then empty, just as for a blank formula, so
    // ok() must be looked at before where is taken to mean every row.
    CondicionSQL traducir() {
        CondicionSQL r;
        if (!separar()) {
            r.error = m_error;
            return r;
        }
        if (m_tokens.size() == 1) return r;  // only the end: a blank formula
        QString where;
        if (!condicion(&where)) {
            r.error = m_error;
            return r;
        }
        // The rules stop at the first token they cannot use without complaining. In "{T.A} = 1 )"
        // the condition ends after the 1, and the leftover parenthesis is caught here.
        if (actual().tipo != Tipo::Fin) {
            r.error = mensaje(QStringLiteral("sobra texto después de la condición"), actual().posicion);
            return r;
        }
        r.where = where;
        r.valores = m_valores;
        r.tablas = m_tablas;
        return r;
    }

private:
    // posicion counts from 0 and is shown counting from 1, with up to 30 characters of the formula
    // from there on. At the end of the formula the excerpt is empty.
    QString mensaje(const QString& detalle, int posicion) const {
        QString resto = m_formula.mid(posicion, 30);
        if (posicion + 30 < m_formula.size()) resto += QStringLiteral("…");
        return QStringLiteral("La fórmula de selección no se puede traducir: %1 (posición %2: «%3»).")
            .arg(detalle)
            .arg(posicion + 1)
            .arg(resto);
    }
    // Returns false so that a rule can fail in one statement. The first message is kept, being the
    // closest to the cause.
    bool fallar(const QString& detalle, int posicion) {
        if (m_error.isEmpty()) m_error = mensaje(detalle, posicion);
        return false;
    }

    // ---- tokens ----
    bool separar() {
        const QString& f = m_formula;
        int i = 0;
        const int n = f.size();
        while (i < n) {
            const QChar c = f[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.posicion = i;
            if (c == u'{') {
                // The reference runs to the first closing brace whatever it holds; its contents
                // are checked later by TraducirCampo.
                const int fin = f.indexOf(u'}', i + 1);
                if (fin < 0) return fallar(QStringLiteral("falta la llave de cierre del campo"), i);
                t.tipo = Tipo::Campo;
                t.texto = f.mid(i + 1, fin - i - 1);
                i = fin + 1;
            } else if (c == u'\'' || c == u'"') {
                QString valor;
                int j = i + 1;
                bool cerrado = false;
                while (j < n) {
                    // Only the quote that opened the text can close it; the other kind is an
                    // ordinary character. 'a''b' gives a'b, and "a'b" gives the same.
                    if (f[j] == c) {
                        if (j + 1 < n && f[j + 1] == c) {  // doubled quote: one quote of the value
                            valor += c;
                            j += 2;
                            continue;
                        }
                        cerrado = true;
                        break;
                    }
                    valor += f[j];
                    ++j;
                }
                if (!cerrado) return fallar(QStringLiteral("falta la comilla de cierre del texto"), i);
                t.tipo = Tipo::Texto;
                t.texto = valor;
                i = j + 1;
            } else if (c.isDigit() || (c == u'-' && i + 1 < n && f[i + 1].isDigit())) {
                // Only the digits 0-9 make a number; other scripts' digits
                // (Arabic-Indic, full-width) are refused, never read as 0.
                int j = i + 1;
                while (j < n && esCifra(f[j])) ++j;
                // A point belongs to the number only with a digit after it. "1.5" is one token,
                // while "5." leaves the point behind, to be refused as a sign on the next turn.
                if (j + 1 < n && f[j] == u'.' && esCifra(f[j + 1])) {
                    j += 2;
                    while (j < n && esCifra(f[j])) ++j;
                }
                // Catches a point followed by a digit that the step above did not take: a foreign
                // digit, or a second decimal part as in "1.5.2".
                const bool decimalAjeno = j + 1 < n && f[j] == u'.' && f[j + 1].isDigit();
                // The index skips a leading minus to test the first digit. A letter, digit or "_"
                // stuck to the number, as in "12A", refuses it instead of splitting it into two
                // tokens.
                if (!esCifra(f[c == u'-' ? i + 1 : i]) || decimalAjeno ||
                    (j < n && (f[j].isLetterOrNumber() || f[j] == u'_')))
                    return fallar(QStringLiteral("número mal formado (solo se admiten las cifras 0 a 9)"), i);
                t.tipo = Tipo::Numero;
                t.texto = f.mid(i, j - i);
                i = j;
            } else if (c.isLetter()) {
                int j = i + 1;
                while (j < n && (f[j].isLetterOrNumber() || f[j] == u'_')) ++j;
                t.tipo = Tipo::Palabra;
                t.texto = f.mid(i, j - i);
                i = j;
            } else if (c == u'(') {
                t.tipo = Tipo::AbreParentesis;
                ++i;
            } else if (c == u')') {
                t.tipo = Tipo::CierraParentesis;
                ++i;
            } else if (c == u'=') {
                t.tipo = Tipo::Igual;
                ++i;
            } else if (c == u',') {
                t.tipo = Tipo::Coma;
                ++i;
            } else {
                return fallar(QStringLiteral("el signo «%1» no se admite").arg(c), i);
            }
            m_tokens.append(t);
        }
        // The closing Fin token lets the rules look at the current token without checking bounds:
        // none of them advances past it. Its position is the formula's length, where "incomplete"
        // errors then point.
        Token fin;
        fin.posicion = n;
        m_tokens.append(fin);
        return true;
    }

    const Token& actual() const { return m_tokens[m_pos]; }
    bool esPalabra(const Token& t, const char* palabra) const {
        return t.tipo == Tipo::Palabra && t.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
    }

    // ---- grammar ----
    bool condicion(QString* out) { return serie("OR", &Traductor::alternativa, out); }
    // AND sits below OR in the grammar and so binds tighter, as it does in SQL. That is why no
    // parentheses are added: {T.A} = 1 OR {T.B} = 2 AND {T.C} = 3 keeps its grouping when written
    // back flat.
    bool alternativa(QString* out) { return serie("AND", &Traductor::factor, out); }

    // operand { word operand }, written back joined by the word.
    bool serie(const char* palabra, bool (Traductor::*operando)(QString*), QString* out) {
        QString parte;
        if (!(this->*operando)(&parte)) return false;
        *out = parte;
        // A loop and not recursion, so a long chain of conditions adds no stack depth.
        while (esPalabra(actual(), palabra)) {
            ++m_pos;
            if (!(this->*operando)(&parte)) return false;
            *out += QLatin1Char(' ') + QLatin1String(palabra) + QLatin1Char(' ') + parte;
        }
        return true;
    }

    bool factor(QString* out) {
        const Token& t = actual();
        if (t.tipo == Tipo::AbreParentesis) {
            // One level of recursion per parenthesis: deeper input is refused
            // with a message instead of exhausting the stack.
            if (m_profundidad >= kProfundidadMaximaFormula)
                return fallar(QStringLiteral("hay más de %1 paréntesis anidados").arg(kProfundidadMaximaFormula),
                              t.posicion);
            ++m_pos;
            QString dentro;
            ++m_profundidad;
            const bool bien = condicion(&dentro);
            // Lowered before the result is looked at, so the count covers open parentheses only;
            // groups side by side do not add up.
            --m_profundidad;
            if (!bien) return false;
            if (actual().tipo != Tipo::CierraParentesis)
                return fallar(QStringLiteral("falta el paréntesis de cierre"), actual().posicion);
            ++m_pos;
            *out = QStringLiteral("(") + dentro + QStringLiteral(")");
            return true;
        }
        if (t.tipo == Tipo::Campo) return comparacion(out);
        if (t.tipo == Tipo::Fin) return fallar(QStringLiteral("la condición está incompleta"), t.posicion);
        return fallar(QStringLiteral("se esperaba un campo {TABLA.CAMPO} o un paréntesis"), t.posicion);
    }

    bool comparacion(QString* out) {
        const Token campo = actual();
        QString tabla, columna, error;
        // The token dropped its braces and TraducirCampo requires them. Its message carries no
        // position, which is added here.
        if (!TraducirCampo(QLatin1Char('{') + campo.texto + QLatin1Char('}'), &tabla, &columna, &error))
            return fallar(error, campo.posicion);
        ++m_pos;
        if (actual().tipo != Tipo::Igual)
            return fallar(QStringLiteral("solo se admite la comparación por igual (=)"), actual().posicion);
        ++m_pos;
        const Token valor = actual();
        switch (valor.tipo) {
            case Tipo::Texto:
                // The text goes to the bound values as it is and never into the SQL, so quotes in
                // it need no escaping.
                m_valores.append(valor.texto);
                *out = columna + QStringLiteral(" = ?");
                ++m_pos;
                break;
            case Tipo::Numero: {
                // A number that cannot be read is refused, never bound as 0.
                bool ok = false;
                QVariant numero;
                // A point decides the bound type: 5 is bound as a 64-bit integer, 5.0 as a double.
                // 9223372036854775808 is one past the integer range and is refused.
                if (valor.texto.contains(u'.')) {
                    const double d = valor.texto.toDouble(&ok);
                    ok = ok && std::isfinite(d);
                    numero = d;
                } else {
                    numero = valor.texto.toLongLong(&ok);
                }
                if (!ok) return fallar(QStringLiteral("el número no se puede leer (fuera de rango)"), valor.posicion);
                m_valores.append(numero);
                *out = columna + QStringLiteral(" = ?");
                ++m_pos;
                break;
            }
            case Tipo::Palabra:
                if (esPalabra(valor, "Date")) {
                    QDate dia;
                    // fecha advances past the closing parenthesis itself, so this case does not
                    // move m_pos. The condition it writes has two "?", matched by the two values
                    // of agregarDia.
                    if (!fecha(&dia)) return false;
                    agregarDia(dia);
                    *out = QStringLiteral("(%1 >= ? AND %1 < ?)").arg(columna);
                    break;
                }
                // Any word other than Date is no value and gets the same message as a wrong sign.
                [[fallthrough]];
            default:
                return fallar(QStringLiteral("se esperaba un valor: un texto entre comillas, un número o Date(año, mes, día)"),
                              valor.posicion);
        }
        agregarTabla(tabla);
        return true;
    }

    // Date(year, month, day), the current token being the word Date.
    bool fecha(QDate* dia) {
        const int inicio = actual().posicion;
        ++m_pos;
        if (actual().tipo != Tipo::AbreParentesis)
            return fallar(QStringLiteral("Date lleva año, mes y día entre paréntesis"), actual().posicion);
        ++m_pos;
        int partes[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            if (k > 0) {
                if (actual().tipo != Tipo::Coma)
                    return fallar(QStringLiteral("Date lleva año, mes y día separados por comas"), actual().posicion);
                ++m_pos;
            }
            const Token& t = actual();
            bool ok = false;
            // Converted before the token's type is known, which does no harm: the test below
            // refuses a token that is not a number, and decimals too.
            partes[k] = t.texto.toInt(&ok);
            if (t.tipo != Tipo::Numero || !ok || t.texto.contains(u'.'))
                return fallar(QStringLiteral("Date lleva números enteros"), t.posicion);
            ++m_pos;
        }
        if (actual().tipo != Tipo::CierraParentesis)
            return fallar(QStringLiteral("falta el paréntesis de cierre de Date"), actual().posicion);
        ++m_pos;
        *dia = QDate(partes[0], partes[1], partes[2]);
        // QDate does not roll over: Date(2024, 2, 30) has three good integers and is refused here.
        // The error points at the word Date, since no single number need be the wrong one.
        if (!dia->isValid()) return fallar(QStringLiteral("la fecha no existe"), inicio);
        return true;
    }

    void agregarDia(const QDate& dia) {
        // The upper bound is the next day and is excluded, so any time within the day matches.
        // Date(2024, 12, 31) binds 2024-12-31 and 2025-01-01, and as text "2024-12-31 18:30" falls
        // between them.
        const QDate siguiente = dia.addDays(1);
        if (m_sqlite) {
            // ISO text compares in date order, with or without a time part.
            m_valores.append(dia.toString(QStringLiteral("yyyy-MM-dd")));
            m_valores.append(siguiente.toString(QStringLiteral("yyyy-MM-dd")));
        } else {
            m_valores.append(QDateTime(dia, QTime(0, 0)));
            m_valores.append(QDateTime(siguiente, QTime(0, 0)));
        }
    }

    // Names differing only in case count as one table; the list is short enough for a plain
    // search.
    void agregarTabla(const QString& tabla) {
        for (const QString& t : std::as_const(m_tablas))
            if (t.compare(tabla, Qt::CaseInsensitive) == 0) return;
        m_tablas.append(tabla);
    }

    const QString m_formula;
    // Changes only how the dates are bound, not the SQL text.
    const bool m_sqlite;
    QList<Token> m_tokens;
    // Index of the current token; it only moves forward, as the grammar needs no backtracking.
    int m_pos = 0;
    int m_profundidad = 0;
    QString m_error;
    // In the order of the "?" in the condition; a rule that writes one must append its value
    // before another rule runs.
    QList<QVariant> m_valores;
    QStringList m_tablas;
};

}  // namespace

// Blanks around the reference and around each name are dropped. The output pointers may be null,
// and tabla and campoSql are written only on success.
bool TraducirCampo(const QString& referencia, QString* tabla, QString* campoSql, QString* error) {
    const QString r = referencia.trimmed();
    if (!r.startsWith(u'{') || !r.endsWith(u'}')) {
        if (error) *error = QStringLiteral("«%1» no es un campo {TABLA.CAMPO}").arg(r);
        return false;
    }
    const QString dentro = r.mid(1, r.size() - 2);
    // The first point splits the names. In {A.B.C} the rest, "B.C", still holds a point and is
    // refused by esIdentificador.
    const int punto = dentro.indexOf(u'.');
    const QString t = punto < 0 ? QString() : dentro.left(punto).trimmed();
    const QString c = punto < 0 ? QString() : dentro.mid(punto + 1).trimmed();
    if (t.isEmpty() || c.isEmpty()) {
        if (error) *error = QStringLiteral("el campo {%1} no indica tabla y campo").arg(dentro);
        return false;
    }
    if (!esIdentificador(t) || !esIdentificador(c)) {
        if (error) *error = QStringLiteral("el campo {%1} tiene caracteres no admitidos").arg(dentro);
        return false;
    }
    if (tabla) *tabla = t;
    if (campoSql) *campoSql = QStringLiteral("[%1].[%2]").arg(t, c);
    return true;
}

CondicionSQL TraducirFormulaSeleccion(const QString& formula, bool sqlite) {
    return Traductor(formula, sqlite).traducir();
}
