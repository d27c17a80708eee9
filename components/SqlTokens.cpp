/*
 * Splits SQL text into tokens in a single pass from left to right, then finds where the statements
 * of a batch begin and end by walking those tokens. The constructor fills the token list and pairs
 * parentheses with a stack; the query methods work on token indexes and read the characters
 * through the caller's view. SentenciasDeLote skips blanks with Significativo, notices line breaks
 * with TieneSalto and compares keywords through Mayus. Tokens hold positions instead of text, so
 * the characters behind the view must outlive the object and stay unchanged.
 */
#include "SqlTokens.h"

#include <array>
#include <cstring>

namespace {

// Besides letters, '_' and '#' can begin a word, which keeps '#temp' in one token. Above ASCII,
// isLetter decides.
bool esInicioPalabra(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '#';
    return c.isLetter();
}

// Digits, '@' and '$' continue a word but cannot begin one: 'a@1' is one word, while '@a' goes to
// the variable branch.
bool esParteDePalabra(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '#' ||
               u == '@' || u == '$';
    return c.isLetterOrNumber();
}

bool esDigito(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

bool esBlanco(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\f' || u == '\v';
    return c.isSpace();
}

}  // namespace

// Each branch moves i past at least one character and records the span from inicio, so the tokens
// cover the text without gaps and the loop ends. The order of the tests matters where two kinds
// share a first character, as '-' and '--' do. A literal, bracketed name or block comment left
// open runs to the end of the text as one token.
TokensSQL::TokensSQL(QStringView sql) : m_sql(sql) {
    const qsizetype n = sql.size();
    m_tokens.reserve(static_cast<size_t>(n / 3 + 4));
    std::vector<int> pila;
    pila.reserve(16);
    qsizetype i = 0;
    auto agregar = [&](TipoToken tipo, qsizetype inicio, qsizetype fin) {
        m_tokens.push_back({tipo, static_cast<int>(inicio), static_cast<int>(fin - inicio), -1});
    };
    while (i < n) {
        const QChar c = sql[i];
        const char16_t u = c.unicode();
        const qsizetype inicio = i;
        if (esBlanco(c)) {
            while (i < n && esBlanco(sql[i])) ++i;
            agregar(TipoToken::Espacio, inicio, i);
        } else if (u == '-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n' && sql[i] != u'\r') ++i;
            // The line break stays out of the comment and begins the next blank token, where
            // SentenciasDeLote notices it.
            agregar(TipoToken::Comentario, inicio, i);
        } else if (u == '/' && i + 1 < n && sql[i + 1] == u'*') {
            // SQL Server nests block comments.
            int nivel = 0;
            while (i < n) {
                if (sql[i] == u'/' && i + 1 < n && sql[i + 1] == u'*') {
                    ++nivel;
                    i += 2;
                } else if (sql[i] == u'*' && i + 1 < n && sql[i + 1] == u'/') {
                    i += 2;
                    if (--nivel == 0) break;
                } else {
                    ++i;
                }
            }
            agregar(TipoToken::Comentario, inicio, i);
        } else if (u == '\'' || ((u == 'N' || u == 'n') && i + 1 < n && sql[i + 1] == u'\'')) {
            // The N' test has to come before the word branch, which would otherwise take the N as
            // a word and split it from its literal.
            i += (u == '\'') ? 1 : 2;
            while (i < n) {
                if (sql[i] == u'\'') {
                    if (i + 1 < n && sql[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            agregar(TipoToken::Literal, inicio, i);
        } else if (u == '[' || u == '"') {
            // Both forms double their closing mark to include it in the name, so [a]]b] is one
            // token.
            const char16_t cierre = (u == '[') ? u']' : u'"';
            ++i;
            while (i < n) {
                if (sql[i] == cierre) {
                    if (i + 1 < n && sql[i + 1] == cierre) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            agregar(u == '[' ? TipoToken::Corchete : TipoToken::Nombre, inicio, i);
        } else if (u == '@') {
            ++i;
            if (i < n && sql[i] == u'@') ++i;
            while (i < n && esParteDePalabra(sql[i])) ++i;
            // A lone '@' names nothing and is recorded as an operator.
            agregar(i - inicio > 1 ? TipoToken::Variable : TipoToken::Operador, inicio, i);
        } else if (esDigito(c) || (u == '.' && i + 1 < n && esDigito(sql[i + 1]))) {
            if (u == '0' && i + 1 < n && (sql[i + 1] == u'x' || sql[i + 1] == u'X')) {
                i += 2;
                while (i < n && (esDigito(sql[i]) || (sql[i].toLower() >= u'a' && sql[i].toLower() <= u'f'))) ++i;
            } else {
                while (i < n && esDigito(sql[i])) ++i;
                if (i < n && sql[i] == u'.') {
                    ++i;
                    while (i < n && esDigito(sql[i])) ++i;
                }
                if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
                    // The exponent is taken only when a digit follows, with or without a sign.
                    // '1e5' is one number, but in '1em' the number stops at '1' and 'em' becomes a
                    // word.
                    qsizetype j = i + 1;
                    if (j < n && (sql[j] == u'+' || sql[j] == u'-')) ++j;
                    if (j < n && esDigito(sql[j])) {
                        i = j;
                        while (i < n && esDigito(sql[i])) ++i;
                    }
                }
            }
            agregar(TipoToken::Numero, inicio, i);
        } else if (esInicioPalabra(c)) {
            ++i;
            while (i < n && esParteDePalabra(sql[i])) ++i;
            agregar(TipoToken::Palabra, inicio, i);
        } else if (u == '(') {
            // The size before adding is the index the opening token is about to get, so this line
            // must stay ahead of agregar.
            pila.push_back(static_cast<int>(m_tokens.size()));
            ++i;
            agregar(TipoToken::AbreParen, inicio, i);
        } else if (u == ')') {
            ++i;
            agregar(TipoToken::CierraParen, inicio, i);
            // A closing parenthesis with no open partner keeps par at -1, as do the openings still
            // in pila at the end of the text.
            if (!pila.empty()) {
                const int abre = pila.back();
                pila.pop_back();
                const int cierra = static_cast<int>(m_tokens.size()) - 1;
                m_tokens[static_cast<size_t>(abre)].par = cierra;
                m_tokens.back().par = abre;
            }
        } else if (u == ',') {
            ++i;
            agregar(TipoToken::Coma, inicio, i);
        } else if (u == '.') {
            ++i;
            agregar(TipoToken::Punto, inicio, i);
        } else if (u == ';') {
            ++i;
            agregar(TipoToken::PuntoComa, inicio, i);
        } else {
            ++i;
            if (i < n) {
                const char16_t v = sql[i].unicode();
                // The u < 0x80 test is needed because narrowing to char would make U+012B look
                // like '+'. '==' is not among the pairs and stays two tokens.
                const bool doble = (u == '<' && (v == '>' || v == '=')) || (u == '>' && v == '=') ||
                                   (u == '!' && (v == '=' || v == '<' || v == '>')) || (u == '|' && v == '|') ||
                                   (v == '=' && std::strchr("+-*/%&|^", static_cast<char>(u)) && u < 0x80);
                if (doble) ++i;
            }
            agregar(TipoToken::Operador, inicio, i);
        }
    }
}

// Gives a view into the original text without copying it; i is not checked and must be a valid
// index.
QStringView TokensSQL::Texto(int i) const {
    const TokenSQL& t = m_tokens[static_cast<size_t>(i)];
    return m_sql.mid(t.inicio, t.largo);
}

bool TokensSQL::Significativo(int i) const {
    const TipoToken t = m_tokens[static_cast<size_t>(i)].tipo;
    return t != TipoToken::Espacio && t != TipoToken::Comentario;
}

// Passing -1 finds the first meaningful token.
int TokensSQL::Siguiente(int i) const {
    const int n = size();
    for (++i; i < n; ++i)
        if (Significativo(i)) return i;
    return n;
}

// Passing size() finds the last meaningful token.
int TokensSQL::Anterior(int i) const {
    for (--i; i >= 0; --i)
        if (Significativo(i)) return i;
    return -1;
}

// The token at fin is not examined, so passing the index of a closing parenthesis keeps the search
// inside it.
int TokensSQL::SiguienteHasta(int i, int fin) const {
    for (++i; i < fin; ++i)
        if (Significativo(i)) return i;
    return fin;
}

// Indexes outside the list answer false, so results of Siguiente and Anterior can be passed
// straight in. Just the token's letters are raised to upper case; a lower-case letter in palabra
// can never match.
bool TokensSQL::Es(int i, const char* palabra) const {
    if (i < 0 || i >= size()) return false;
    const TokenSQL& t = m_tokens[static_cast<size_t>(i)];
    if (t.tipo != TipoToken::Palabra) return false;
    const size_t largo = std::strlen(palabra);
    if (static_cast<size_t>(t.largo) != largo) return false;
    for (size_t k = 0; k < largo; ++k) {
        char16_t u = m_sql[t.inicio + static_cast<qsizetype>(k)].unicode();
        if (u >= 'a' && u <= 'z') u = static_cast<char16_t>(u - 32);
        if (u != static_cast<unsigned char>(palabra[k])) return false;
    }
    return true;
}

// The view points into buf, so it lasts until buf is reused or goes out of scope. Words of up to
// 31 characters fit.
std::string_view TokensSQL::Mayus(int i, char (&buf)[32]) const {
    if (i < 0 || i >= size()) return {};
    const TokenSQL& t = m_tokens[static_cast<size_t>(i)];
    if (t.tipo != TipoToken::Palabra || t.largo >= 32) return {};
    for (int k = 0; k < t.largo; ++k) {
        char16_t u = m_sql[t.inicio + k].unicode();
        if (u >= 0x80) return {};
        if (u >= 'a' && u <= 'z') u = static_cast<char16_t>(u - 32);
        buf[k] = static_cast<char>(u);
    }
    return std::string_view(buf, static_cast<size_t>(t.largo));
}

// A block comment that spans lines counts as a break too.
bool TokensSQL::TieneSalto(int i) const {
    const TokenSQL& t = m_tokens[static_cast<size_t>(i)];
    if (t.tipo != TipoToken::Espacio && t.tipo != TipoToken::Comentario) return false;
    const QStringView v = m_sql.mid(t.inicio, t.largo);
    return v.contains(u'\n') || v.contains(u'\r');
}

bool TokensSQL::EsLiteralUnicode(int i) const {
    const TokenSQL& t = m_tokens[static_cast<size_t>(i)];
    return t.tipo == TipoToken::Literal && m_sql[t.inicio] != u'\'';
}

// --- statement boundaries ----------------------------------------------------

namespace {

// WITH is absent from the list, so it begins a statement only where none is open: at the start of
// the batch or after a closing ';'.
bool esComienzo(std::string_view p) {
    static constexpr std::array<std::string_view, 17> kComienzos = {
        "INSERT", "UPDATE",   "DELETE", "BEGIN", "COMMIT", "ROLLBACK", "IF",    "EXEC",  "EXECUTE",
        "DECLARE", "CREATE", "DROP",   "ALTER", "TRUNCATE", "SET",   "SELECT", "MERGE"};
    for (auto c : kComienzos)
        if (c == p) return true;
    return false;
}

// Words after which the next word continues the same clause (trigger
// headers, ON DELETE CASCADE, upserts, INSERT OR ...).
bool ligaSiguiente(std::string_view p) {
    static constexpr std::array<std::string_view, 9> kLiga = {"ON", "DO", "OF", "AFTER", "BEFORE",
                                                              "FOR", "INSTEAD", "OR", "INTO"};
    for (auto c : kLiga)
        if (c == p) return true;
    return false;
}

// A SELECT whose last word leaves it unfinished (UNION, FROM, AND, ...).
bool selectIncompleta(const TokensSQL& t, int ultimo) {
    if (ultimo < 0) return true;
    switch (t[ultimo].tipo) {
    case TipoToken::Coma:
    case TipoToken::Operador:
    case TipoToken::AbreParen:
    case TipoToken::Punto: return true;
    case TipoToken::Palabra: break;
    // A number, literal, variable, quoted name or closing parenthesis can end a statement, so a
    // SELECT on the next line begins another one.
    default: return false;
    }
    static constexpr std::array<std::string_view, 36> kAbiertas = {
        "UNION", "ALL",   "EXCEPT", "INTERSECT", "SELECT", "DISTINCT", "FROM",  "WHERE",  "AND",
        "OR",    "NOT",   "ON",     "JOIN",      "BY",     "AS",       "IN",    "EXISTS", "TOP",
        "HAVING", "LIKE", "BETWEEN", "IS",       "THEN",   "ELSE",     "WHEN",  "CASE",   "INTO",
        "SET",   "VALUES", "INNER", "LEFT",      "RIGHT",  "OUTER",    "CROSS", "FULL",   "ESCAPE"};
    char buf[32];
    const std::string_view p = t.Mayus(ultimo, buf);
    for (auto c : kAbiertas)
        if (c == p) return true;
    return false;
}

}  // namespace

// Walks the tokens once, keeping the open statement in primero and ultimo. Whether a word begins a
// new statement is decided before that word is added, so cerrar stores a range ending at the
// previous meaningful token.
std::vector<RangoSentencia> SentenciasDeLote(const TokensSQL& t) {
    std::vector<RangoSentencia> r;
    const int n = t.size();
    int profundidad = 0;
    int primero = -1;
    int ultimo = -1;
    // The statement's kind: its first word, or for IF / WITH the word that
    // begins its body.
    char bufTipo[32];
    // Views bufTipo and not the loop's buf, which is gone by the next token.
    std::string_view tipo;
    bool esperaCuerpo = false;   // IF / WITH still waiting for its statement
    bool esIf = false;
    bool updateConSet = false;
    bool insertConValores = false;
    bool esCreate = false;
    bool esTrigger = false;
    int bloque = 0;              // BEGIN ... END inside a trigger body
    int casos = 0;               // open CASE expressions
    bool salto = false;

    // With no open statement nothing is stored, so ';;' yields no empty range. The flags are reset
    // together because each one describes just the statement being closed.
    auto cerrar = [&] {
        if (primero >= 0) r.push_back({primero, ultimo});
        primero = ultimo = -1;
        tipo = {};
        esperaCuerpo = esIf = updateConSet = insertConValores = esCreate = esTrigger = false;
        bloque = casos = 0;
    };
    // The copy fits because p comes from Mayus, which returns at most 31 bytes.
    auto fijarTipo = [&](std::string_view p) {
        std::memcpy(bufTipo, p.data(), p.size());
        tipo = std::string_view(bufTipo, p.size());
    };

    for (int i = 0; i < n; ++i) {
        if (!t.Significativo(i)) {
            if (profundidad == 0 && t.TieneSalto(i)) salto = true;
            continue;
        }
        const TokenSQL& tok = t[i];
        // A ';' inside parentheses or a trigger's BEGIN ... END does not close the statement. The
        // one that does belongs to no range.
        if (tok.tipo == TipoToken::PuntoComa && profundidad == 0 && bloque == 0) {
            cerrar();
            salto = false;
            continue;
        }
        char buf[32];
        const std::string_view p = tok.tipo == TipoToken::Palabra ? t.Mayus(i, buf) : std::string_view();
        if (primero >= 0 && profundidad == 0 && bloque == 0 && !p.empty() && esComienzo(p)) {
            char bufUlt[32];
            const std::string_view previa = t.Mayus(ultimo, bufUlt);
            // The body's first word needs no line break before it. It also replaces the kind, so
            // the UPDATE rules below apply to 'IF ... UPDATE t SET ...'.
            if (esperaCuerpo) {
                // IF NOT EXISTS (...) INSERT ... is one statement.
                esperaCuerpo = false;
                fijarTipo(p);
            } else if (salto && !ligaSiguiente(previa)) {
                // A line break before a starting word splits unless the open statement still needs
                // that word. In 'UPDATE t' followed by 'SET a = 1' the first SET continues and a
                // second one on a later line splits. 'INSERT INTO t (a)' followed by SELECT is one
                // statement, but after 'VALUES (1)' the SELECT begins another.
                bool nueva = true;
                if (p == "SET") nueva = !(tipo == "UPDATE" && !updateConSet);
                else if (p == "SELECT") {
                    // INSERT ... SELECT and CREATE VIEW ... AS SELECT go on; after
                    // a complete statement of any kind a SELECT begins the next.
                    if (tipo == "INSERT") nueva = insertConValores && t[ultimo].tipo == TipoToken::CierraParen;
                    else if (tipo == "CREATE" || tipo == "ALTER" || tipo == "WITH") nueva = false;
                    else nueva = !selectIncompleta(t, ultimo);
                }
                else if (p == "BEGIN" && esTrigger) nueva = false;
                if (nueva) cerrar();
            }
        }
        // A break counts just for the meaningful token right after it.
        salto = false;
        if (primero < 0) {
            primero = i;
            if (!p.empty()) {
                fijarTipo(p);
                esIf = p == "IF";
                esperaCuerpo = esIf || p == "WITH";
                esCreate = p == "CREATE";
            }
        }
        if (tok.tipo == TipoToken::AbreParen) {
            ++profundidad;
        } else if (tok.tipo == TipoToken::CierraParen) {
            // A stray ')' must not push the depth below zero, or later boundaries would go unseen.
            if (profundidad > 0) --profundidad;
        } else if (profundidad == 0 && !p.empty() && i != primero) {
            // CASE is tracked first so that its END does not close a trigger block and its ELSE is
            // not taken for the one of an IF. After an IF's own ELSE a new body is awaited.
            if (p == "CASE") ++casos;
            else if (p == "END" && casos > 0) --casos;
            else if (p == "SET" && tipo == "UPDATE") updateConSet = true;
            else if (p == "VALUES" && tipo == "INSERT") insertConValores = true;
            else if (p == "ELSE" && esIf && casos == 0) esperaCuerpo = true;
            else if (p == "TRIGGER" && esCreate) esTrigger = true;
            else if (esTrigger && p == "BEGIN") ++bloque;
            else if (esTrigger && p == "END" && bloque > 0) --bloque;
        }
        ultimo = i;
    }
    // The last statement usually has no ';' after it and is stored here.
    cerrar();
    return r;
}
