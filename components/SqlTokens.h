#pragma once
#include <QString>
#include <QStringView>
#include <string_view>
#include <vector>

// A small lexer for SQL Server text. Every character of the input belongs to
// exactly one token, so joining the tokens gives the text back unchanged; the
// dialect translation rewrites whole tokens and never looks inside a quoted
// literal.
enum class TipoToken : unsigned char {
    Espacio,      // blanks, tabs, line breaks
    Comentario,   // -- up to the line break, or /* ... */
    Palabra,      // identifier or keyword (also #temp names)
    Variable,     // @name, @@name
    Corchete,     // [name]
    Nombre,       // "name"
    Literal,      // 'text' with doubled apostrophes, also N'text'
    Numero,       // 12, 12.5, .5, 1e3, 0x1F
    Operador,     // + - * / % = < > <> != <= >= || and the rest
    AbreParen,
    CierraParen,
    Coma,
    Punto,
    PuntoComa,
};

struct TokenSQL {
    TipoToken tipo;
    int inicio;
    int largo;
    int par;   // for parentheses: index of the matching one, -1 when unmatched
};

class TokensSQL {
public:
    explicit TokensSQL(QStringView sql);

    int size() const { return static_cast<int>(m_tokens.size()); }
    const TokenSQL& operator[](int i) const { return m_tokens[static_cast<size_t>(i)]; }
    QStringView texto() const { return m_sql; }
    QStringView Texto(int i) const;

    // Blanks and comments carry no meaning.
    bool Significativo(int i) const;
    // Next / previous meaningful token from i (exclusive); size() / -1 when none.
    int Siguiente(int i) const;
    int Anterior(int i) const;
    // Next meaningful token, but not beyond fin (returns fin when none).
    int SiguienteHasta(int i, int fin) const;

    // Case-insensitive comparison of a word token with an upper-case ASCII word.
    bool Es(int i, const char* palabraMayus) const;
    // Upper-case ASCII copy of a word token into buf (empty when the token is
    // not a word, is too long or holds other letters). No allocation.
    std::string_view Mayus(int i, char (&buf)[32]) const;

    // True when a blank token holds a line break.
    bool TieneSalto(int i) const;
    // For N'text': the literal without its N prefix.
    bool EsLiteralUnicode(int i) const;

private:
    QStringView m_sql;
    std::vector<TokenSQL> m_tokens;
};

// Statement boundaries of a batch, as SQL Server reads it: ";" outside
// parentheses, and line breaks followed by a word that begins a new
// statement. Each entry is [first, last] meaningful token of one statement.
struct RangoSentencia {
    int primero;
    int ultimo;
};
std::vector<RangoSentencia> SentenciasDeLote(const TokensSQL& t);
