/*
 * Lets the program write its SQL in SQL Server's words and run it on SQL Server or SQLite.
 * TraductorSqlite tokenises a text, splits it into statements and rewrites them token by token;
 * what it cannot express it records, and the text is then prefixed so that SQLite refuses it. The
 * two dialect classes supply literals, locks, transactions and session statements, and turn driver
 * errors into SQL Server's numbers, so callers handle one set. On SQLite, PrepararConexion must
 * run before translated text does, because that text uses a collation and functions that SQLite
 * lacks.
 */
#include "DialectoSQL.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>
#include <unordered_map>

#include "DialectoSQLPruebas.h"
#include "SqlTokens.h"
#include "SqliteFunciones.h"
#include "ConsultaSql.h"

namespace {

// Marks a variable that stands for a bare name: both dialects drop the prefix, so "@Admin_CAJA"
// reaches either engine as "CAJA".
constexpr QLatin1String kPrefijoAdmin("@Admin_");
// Ties two distant places together: Traducir puts it at the head of a refused text, and
// DialectoSqlite::TraducirError looks for it in SQLite's message to recover the list of
// constructions. Both must use the same words.
constexpr QLatin1String kMarcaNoSoportado("NO SOPORTADO EN SQLITE: ");
constexpr long kErrorGenerico = 50000;

bool esAdmin(QStringView variable) { return variable.startsWith(kPrefijoAdmin, Qt::CaseInsensitive); }

// ---------------------------------------------------------------------------
// Words the SQLite translation reacts to.

enum class Kw : unsigned char {
    Ninguna,
    Select, Distinct, All, Top, Percent, With, Ties,
    From, Where, Union, Except, Intersect, Order, Group, Having, Into,
    As, Not, Exists, If, Else, Case, End, Insert, Update, Delete, Set, Values,
    Begin, Commit, Rollback, Tran, Transaction, Work, Save, Truncate, Table,
    Output, Inserted, Deleted, Apply, Cross, Outer, For, Option, Collate,
    // Functions, Getdate to ScopeIdentity: after FROM, INTO, UPDATE, ... the
    // same word names a table instead.
    Getdate, CurrentTimestamp, Isnull, Len, Datalength, Substring, Left, Right,
    Datepart, Year, Month, Day, Dateadd, Datediff, Convert, Cast,
    Ltrim, Rtrim, Trim, Upper, Lower, Replace, Substr, Coalesce, Nullif,
    ScopeIdentity,
    Dbo,
    SentenciaNoSoportada,   // MERGE, DECLARE, PRINT, EXEC, ...
    FuncionNoSoportada,     // CHARINDEX, PATINDEX, ...
    PalabraNoSoportada,     // PIVOT, UNPIVOT
};

// Expects the word already in upper case. A word that is not listed, the empty one included, gives
// Ninguna and is written out as it stands, so a T-SQL function missing from this table reaches
// SQLite unchanged. IFNULL shares ISNULL's entry, so both spellings get the same collation
// treatment.
Kw claveDe(std::string_view p) {
    static const std::unordered_map<std::string_view, Kw> kClaves = {
        {"SELECT", Kw::Select}, {"DISTINCT", Kw::Distinct}, {"ALL", Kw::All}, {"TOP", Kw::Top},
        {"PERCENT", Kw::Percent}, {"WITH", Kw::With}, {"TIES", Kw::Ties}, {"FROM", Kw::From},
        {"WHERE", Kw::Where}, {"UNION", Kw::Union}, {"EXCEPT", Kw::Except}, {"INTERSECT", Kw::Intersect},
        {"ORDER", Kw::Order}, {"GROUP", Kw::Group}, {"HAVING", Kw::Having}, {"INTO", Kw::Into},
        {"AS", Kw::As}, {"NOT", Kw::Not}, {"EXISTS", Kw::Exists}, {"IF", Kw::If}, {"ELSE", Kw::Else},
        {"CASE", Kw::Case}, {"END", Kw::End}, {"INSERT", Kw::Insert}, {"UPDATE", Kw::Update},
        {"DELETE", Kw::Delete}, {"SET", Kw::Set}, {"VALUES", Kw::Values}, {"BEGIN", Kw::Begin},
        {"COMMIT", Kw::Commit}, {"ROLLBACK", Kw::Rollback}, {"TRAN", Kw::Tran},
        {"TRANSACTION", Kw::Transaction}, {"WORK", Kw::Work}, {"SAVE", Kw::Save},
        {"TRUNCATE", Kw::Truncate}, {"TABLE", Kw::Table}, {"OUTPUT", Kw::Output},
        {"INSERTED", Kw::Inserted}, {"DELETED", Kw::Deleted}, {"APPLY", Kw::Apply}, {"CROSS", Kw::Cross},
        {"OUTER", Kw::Outer}, {"FOR", Kw::For}, {"OPTION", Kw::Option}, {"COLLATE", Kw::Collate},
        {"GETDATE", Kw::Getdate},
        {"CURRENT_TIMESTAMP", Kw::CurrentTimestamp}, {"ISNULL", Kw::Isnull}, {"LEN", Kw::Len},
        {"DATALENGTH", Kw::Datalength}, {"SUBSTRING", Kw::Substring}, {"LEFT", Kw::Left},
        {"RIGHT", Kw::Right}, {"DATEPART", Kw::Datepart}, {"YEAR", Kw::Year}, {"MONTH", Kw::Month},
        {"DAY", Kw::Day}, {"DATEADD", Kw::Dateadd}, {"DATEDIFF", Kw::Datediff}, {"CONVERT", Kw::Convert},
        {"CAST", Kw::Cast}, {"SCOPE_IDENTITY", Kw::ScopeIdentity}, {"DBO", Kw::Dbo},
        {"LTRIM", Kw::Ltrim}, {"RTRIM", Kw::Rtrim}, {"TRIM", Kw::Trim}, {"UPPER", Kw::Upper},
        {"LOWER", Kw::Lower}, {"REPLACE", Kw::Replace}, {"SUBSTR", Kw::Substr}, {"IFNULL", Kw::Isnull},
        {"COALESCE", Kw::Coalesce}, {"NULLIF", Kw::Nullif},
        // Statements with no SQLite counterpart.
        {"MERGE", Kw::SentenciaNoSoportada}, {"DECLARE", Kw::SentenciaNoSoportada},
        {"PRINT", Kw::SentenciaNoSoportada}, {"RAISERROR", Kw::SentenciaNoSoportada},
        {"WHILE", Kw::SentenciaNoSoportada}, {"GOTO", Kw::SentenciaNoSoportada},
        {"EXEC", Kw::SentenciaNoSoportada}, {"EXECUTE", Kw::SentenciaNoSoportada},
        {"USE", Kw::SentenciaNoSoportada}, {"WAITFOR", Kw::SentenciaNoSoportada},
        {"THROW", Kw::SentenciaNoSoportada},
        // T-SQL functions we do not translate. Those SQLite would run with a
        // different meaning (LOG is base 10 there) must never slip through.
        {"CHARINDEX", Kw::FuncionNoSoportada}, {"ISNUMERIC", Kw::FuncionNoSoportada},
        {"PATINDEX", Kw::FuncionNoSoportada}, {"STUFF", Kw::FuncionNoSoportada},
        {"REPLICATE", Kw::FuncionNoSoportada}, {"SPACE", Kw::FuncionNoSoportada},
        {"GETUTCDATE", Kw::FuncionNoSoportada}, {"SYSDATETIME", Kw::FuncionNoSoportada},
        {"SYSUTCDATETIME", Kw::FuncionNoSoportada}, {"NEWID", Kw::FuncionNoSoportada},
        {"IDENT_CURRENT", Kw::FuncionNoSoportada}, {"DATENAME", Kw::FuncionNoSoportada},
        {"EOMONTH", Kw::FuncionNoSoportada}, {"FORMAT", Kw::FuncionNoSoportada},
        {"TRY_CONVERT", Kw::FuncionNoSoportada}, {"TRY_CAST", Kw::FuncionNoSoportada},
        {"TRY_PARSE", Kw::FuncionNoSoportada}, {"PARSE", Kw::FuncionNoSoportada},
        {"ISDATE", Kw::FuncionNoSoportada}, {"STR", Kw::FuncionNoSoportada},
        {"LOG", Kw::FuncionNoSoportada}, {"OBJECT_ID", Kw::FuncionNoSoportada},
        {"DB_NAME", Kw::FuncionNoSoportada}, {"HOST_NAME", Kw::FuncionNoSoportada},
        {"APP_NAME", Kw::FuncionNoSoportada}, {"SUSER_SNAME", Kw::FuncionNoSoportada},
        {"USER_NAME", Kw::FuncionNoSoportada}, {"CHOOSE", Kw::FuncionNoSoportada},
        {"DATEFROMPARTS", Kw::FuncionNoSoportada}, {"SOUNDEX", Kw::FuncionNoSoportada},
        {"DIFFERENCE", Kw::FuncionNoSoportada},
        {"PIVOT", Kw::PalabraNoSoportada}, {"UNPIVOT", Kw::PalabraNoSoportada},
    };
    if (p.empty()) return Kw::Ninguna;
    const auto it = kClaves.find(p);
    return it == kClaves.end() ? Kw::Ninguna : it->second;
}

// Table hints: the ones SQLite can simply drop (it has no row locks to skip
// and chooses its own indexes), and the ones whose locking we cannot give.
enum class Sugerencia { No, Quitar, NoSoportada };

// The answer No also has a use: it tells sugerencias that a parenthesised list after a name is
// something else, such as a column list.
Sugerencia sugerenciaDe(std::string_view p) {
    static constexpr std::string_view kQuitar[] = {"NOLOCK", "NOEXPAND", "READUNCOMMITTED", "INDEX"};
    static constexpr std::string_view kNoSoportadas[] = {
        "ROWLOCK",  "UPDLOCK",       "HOLDLOCK",       "TABLOCK",   "TABLOCKX",  "PAGLOCK",   "XLOCK",
        "READPAST", "SERIALIZABLE",  "READCOMMITTED",  "REPEATABLEREAD", "FORCESEEK", "FORCESCAN", "NOWAIT",
        "READCOMMITTEDLOCK", "SNAPSHOT"};
    for (auto s : kQuitar)
        if (s == p) return Sugerencia::Quitar;
    for (auto s : kNoSoportadas)
        if (s == p) return Sugerencia::NoSoportada;
    return Sugerencia::No;
}

// One date style. `largo` is the length of the text the format yields, so convertido can leave out
// a substr that would cut nothing.
struct Estilo {
    int numero;
    const char* formato;
    int largo;
};

// CONVERT(varchar, date, style) for the styles with a fixed strftime form.
const Estilo* estiloFecha(int n) {
    // In strftime %f writes the seconds with three decimals, "SS.SSS". That is why styles 21 and
    // 121 are 23 long where 20 and 120 are 19. A style that is not in the table yields nullptr,
    // and the conversion is refused.
    static constexpr Estilo kEstilos[] = {
        {101, "%m/%d/%Y", 10}, {102, "%Y.%m.%d", 10}, {103, "%d/%m/%Y", 10},
        {104, "%d.%m.%Y", 10}, {105, "%d-%m-%Y", 10}, {108, "%H:%M:%S", 8},
        {110, "%m-%d-%Y", 10}, {112, "%Y%m%d", 8},    {120, "%Y-%m-%d %H:%M:%S", 19},
        {20, "%Y-%m-%d %H:%M:%S", 19}, {121, "%Y-%m-%d %H:%M:%f", 23}, {21, "%Y-%m-%d %H:%M:%f", 23},
        {126, "%Y-%m-%dT%H:%M:%f", 23}, {23, "%Y-%m-%d", 10},
    };
    for (const auto& e : kEstilos)
        if (e.numero == n) return &e;
    return nullptr;
}

// A parsed SQL type, filled by tipo and read by convertido. Desconocido still carries the name
// when there is one, so the refusal can say which type it was.
struct TipoSql {
    enum Clase { Texto, Entero, Bit, Moneda, Decimal, Real, Fecha, SoloFecha, Desconocido } clase = Desconocido;
    int largo = -1;    // -1 not given, 0 MAX
    int escala = -1;
    QString nombre;
};

// ---------------------------------------------------------------------------
// SQL Server text -> SQLite text.

class TraductorSqlite {
public:
    // Holds a view of the SQL text, not a copy: the caller's string must stay alive and unchanged
    // as long as the translator is used.
    explicit TraductorSqlite(QStringView sql) : m_sql(sql), t(sql) {}

    // Translates statement by statement and copies whatever lies between them as it stands.
    // SentenciasDeLote gives the last token inclusively while the methods here take half-open
    // ranges, hence the + 1. Refusals do not stop the work: they gather in m_no, and only at the
    // end does the marker go in front, so one run lists every construction that was met.
    QString Traducir() {
        QString out;
        out.reserve(m_sql.size() + m_sql.size() / 8 + 32);
        if (profundidadMaxima() > DialectoSqlite::kProfundidadMaximaSql) {
            // The translation walks one level per parenthesis: deeper text is
            // refused whole instead of exhausting the stack.
            marcar(QStringLiteral("más de %1 paréntesis anidados").arg(DialectoSqlite::kProfundidadMaximaSql));
            out = m_sql.toString();
        } else {
            const auto sentencias = SentenciasDeLote(t);
            int pos = 0;
            for (const auto& s : sentencias) {
                copiar(pos, s.primero, out);
                sentencia(s.primero, s.ultimo + 1, out);
                pos = s.ultimo + 1;
            }
            copiar(pos, t.size(), out);
        }
        if (!m_no.isEmpty()) {
            // Any statement beginning with a quoted name is a syntax error in
            // SQLite: the text never runs, and the error names what to fix.
            QString marca = m_no.join(QLatin1String(", "));
            // The marker is itself a quoted name, and TraducirError cuts it at the next double
            // quote. A quote inside the list would end both too early.
            marca.remove(u'"');
            out.prepend(QLatin1Char('"') + kMarcaNoSoportado + marca + QLatin1String("\" "));
        }
        return out;
    }

    const QStringList& noSoportadas() const { return m_no; }

private:
    // The state of one run of rango, that is, of one depth of parentheses. A group gets a fresh
    // Nivel through its own rango call, so a TOP inside a subquery places its LIMIT inside that
    // subquery, and commas within a function call are not taken for commas of the select list.
    struct Nivel {
        int a = 0, b = 0;
        int compuesto = -1;        // UNION / EXCEPT / INTERSECT at this level (lazy)
        int finLimite = -1;        // token after which the pending LIMIT goes
        QString limite;
        bool cerrarEnvoltura = false;
        bool enLista = false;      // inside a select list
        bool inicioItem = false;   // at the first token of a select-list item
    };

    QStringView m_sql;
    TokensSQL t;
    // The constructions refused so far, in order of appearance and without repeats. A single entry
    // is enough to refuse the whole text, not just its statement.
    QStringList m_no;
    // Calls (by the index of their name) whose result is a whole argument of
    // a function that ignores its arguments' collation: they need none.
    std::vector<bool> m_sinColacion;

    void marcar(const QString& que) {
        if (!m_no.contains(que)) m_no.append(que);
    }

    // A plain loop and not recursive, so it can measure text of any depth before the recursive
    // translation starts. A stray closing parenthesis does not take the level below zero: ") (a)"
    // measures 1.
    int profundidadMaxima() const {
        int nivel = 0, maxima = 0;
        for (int i = 0; i < t.size(); ++i) {
            if (t[i].tipo == TipoToken::AbreParen) maxima = std::max(maxima, ++nivel);
            else if (t[i].tipo == TipoToken::CierraParen && nivel > 0) --nivel;
        }
        return maxima;
    }

    Kw kw(int i) const {
        char buf[32];
        return claveDe(t.Mayus(i, buf));
    }
    QString mayus(int i) const { return t.Texto(i).toString().toUpper(); }

    void copiar(int a, int b, QString& out) const {
        for (int i = a; i < b; ++i) out += t.Texto(i);
    }

    // Line breaks are left alone on purpose: after a "--" comment the break is what ends the
    // comment, and without it the words that follow would become part of it.
    static void quitarBlancosFinales(QString& out) {
        qsizetype n = out.size();
        while (n > 0 && (out[n - 1] == u' ' || out[n - 1] == u'\t')) --n;
        out.truncate(n);
    }

    // After dropping a hint or a TOP: keep the words on both sides apart.
    void separar(int siguiente, int b, QString& out) const {
        // Adds a blank only where two words would otherwise touch. "FROM T(NOLOCK)WHERE" loses its
        // hint and needs one between T and WHERE; before a blank, a comma, a semicolon or a
        // closing parenthesis none is needed, nor after an opening one.
        if (siguiente >= b || out.isEmpty()) return;
        const TipoToken tipo = t[siguiente].tipo;
        if (tipo == TipoToken::Espacio || tipo == TipoToken::CierraParen || tipo == TipoToken::Coma ||
            tipo == TipoToken::PuntoComa)
            return;
        const QChar ultimo = out.back();
        if (ultimo.isSpace() || ultimo == u'(') return;
        out += u' ';
    }

    // Returns the range translated, not as written, with a level of its own. Use it when a piece
    // has to move or be written twice; each call translates again, so keep the result in a
    // variable.
    QString texto(int a, int b) {
        QString s;
        s.reserve(64);
        rango(a, b, s);
        return s.trimmed();
    }

    // Comma-separated arguments of the group (abre, cierra).
    std::vector<std::pair<int, int>> argumentos(int abre, int cierra) const {
        // Gives half-open token ranges and jumps over nested groups, so F(a, G(b, c)) has two
        // arguments. "F()" has none. A trailing comma yields a last, empty range, and so the count
        // reveals a malformed call to methods that check it.
        std::vector<std::pair<int, int>> r;
        int inicio = abre + 1;
        for (int i = abre + 1; i < cierra; ++i) {
            if (t[i].tipo == TipoToken::AbreParen && t[i].par > 0) {
                i = t[i].par;
            } else if (t[i].tipo == TipoToken::Coma) {
                r.emplace_back(inicio, i);
                inicio = i + 1;
            }
        }
        if (inicio < cierra || !r.empty()) r.emplace_back(inicio, cierra);
        return r;
    }

    // Index of the next meaningful token when it is '(' with its match below b.
    int parentesisSiguiente(int i, int b) const {
        // The -1 is how callers tell a word used as a name from a call: LEFT in "LEFT JOIN" has no
        // parenthesis after it and stays as written.
        const int n = t.SiguienteHasta(i, b);
        if (n < b && t[n].tipo == TipoToken::AbreParen && t[n].par > n && t[n].par < b) return n;
        return -1;
    }

    // Holds when the range has exactly one meaningful token, blanks and comments aside: "10"
    // passes as a number, "-10" and "n + 1" do not. SiguienteHasta searches after the index it is
    // given, hence a - 1, and reaches the bound when it finds nothing.
    bool unicoToken(int a, int b, TipoToken tipo, int* indice = nullptr) const {
        const int p = t.SiguienteHasta(a - 1, b);
        if (p >= b || t[p].tipo != tipo || t.SiguienteHasta(p, b) < b) return false;
        if (indice) *indice = p;
        return true;
    }

    // --- collation of text results -------------------------------------------

    // SQLite gives a function's result no collation, so it would compare
    // BINARY ('ADMIN' <> 'admin') where SQL Server ignores case and trailing
    // blanks. The text results we translate get the columns' collation back.
    void colacionar(int nombre, int cierra, QString& out) const {
        // The vector stays empty until some call is flagged, so the size is tested before reading
        // it. Below, a COLLATE already written after the call is respected and no second one is
        // added.
        if (static_cast<size_t>(nombre) < m_sinColacion.size() && m_sinColacion[static_cast<size_t>(nombre)]) return;
        if (t.Es(t.Siguiente(cierra), "COLLATE")) return;
        out += QLatin1String(" COLLATE ");
        out += QLatin1String(DialectoSqlite::kCollation);
    }

    // An argument that is one call as a whole (LTRIM(RTRIM(x)), LEN(LEFT(x, 2)),
    // CAST(UPPER(x) AS int)): the enclosing function neither compares nor
    // sorts it, so its result needs no collation of its own.
    void sinColacion(int a, int b) {
        // Flags the name only when the range is one word, its parentheses and nothing more;
        // LTRIM(x) + y does not qualify. It must run before the argument is translated, because
        // colacionar reads the flag while the inner call is being written. In UPPER(LTRIM(x)) only
        // the outer call ends up with a COLLATE.
        const int nombre = t.SiguienteHasta(a - 1, b);
        if (nombre >= b || t[nombre].tipo != TipoToken::Palabra) return;
        const int abre = t.SiguienteHasta(nombre, b);
        if (abre >= b || t[abre].tipo != TipoToken::AbreParen || t[abre].par <= abre || t[abre].par >= b) return;
        if (t.SiguienteHasta(t[abre].par, b) < b) return;
        if (m_sinColacion.empty()) m_sinColacion.resize(static_cast<size_t>(t.size()), false);
        m_sinColacion[static_cast<size_t>(nombre)] = true;
    }
    void sinColacion(const std::vector<std::pair<int, int>>& args) {
        for (const auto& [a, b] : args) sinColacion(a, b);
    }

    // A bare number among the arguments (ISNULL(SUM(x), 0)) makes the
    // result a number.
    bool argumentoNumerico(const std::vector<std::pair<int, int>>& args) const {
        for (const auto& [a, b] : args) {
            // A sign is stepped over, so ISNULL(x, -1) counts as a number too. ISNULL(x, '0') does
            // not, because its second argument is a text literal, and neither does an expression
            // such as 0 + y.
            int p = t.SiguienteHasta(a - 1, b);
            if (p < b && t[p].tipo == TipoToken::Operador && (t.Texto(p) == u"-" || t.Texto(p) == u"+"))
                p = t.SiguienteHasta(p, b);
            if (p < b && t[p].tipo == TipoToken::Numero && t.SiguienteHasta(p, b) == b) return true;
        }
        return false;
    }

    // LTRIM, UPPER, REPLACE, ISNULL, SUBSTRING, ... : the call as written (under
    // its SQLite name) followed by the collation.
    int funcionDeTexto(int i, int abre, Kw k, QString& out) {
        // ISNULL(SUM(x), 0) becomes ifnull(SUM(x), 0) with no collation, because of the bare 0.
        // UPPER(LTRIM(n)) keeps its words and gets one COLLATE at the end. The returned index is
        // the token after the closing parenthesis, as every rewriting method returns the next
        // token to read.
        const int cierra = t[abre].par;
        const auto args = argumentos(abre, cierra);
        bool colacion = true;
        if (k == Kw::Isnull || k == Kw::Coalesce || k == Kw::Nullif) colacion = !argumentoNumerico(args);
        // NULLIF compares its arguments: they keep their collation.
        if (k != Kw::Nullif) sinColacion(args);
        out += k == Kw::Isnull ? QStringView(u"ifnull") : k == Kw::Substring ? QStringView(u"substr") : t.Texto(i);
        copiar(i + 1, abre, out);
        out += u'(';
        rango(abre + 1, cierra, out);
        out += u')';
        if (colacion) colacionar(i, cierra, out);
        return cierra + 1;
    }

    // --- statements ---------------------------------------------------------

    void sentencia(int a, int b, QString& out) {
        // Handles what depends on the first word of a statement; the rest is left to rango. Cases
        // that only record a refusal still fall through to rango, so further refusals in the same
        // statement are listed as well.
        switch (kw(a)) {
        case Kw::If: sentenciaIf(a, b, out); return;
        case Kw::Truncate: {
            const int n = t.SiguienteHasta(a, b);
            if (n < b && kw(n) == Kw::Table) {
                // The tokens after TABLE, their leading blank included, follow directly: "TRUNCATE
                // TABLE T" becomes "DELETE FROM T".
                out += QLatin1String("DELETE FROM");
                rango(n + 1, b, out);
                return;
            }
            break;
        }
        case Kw::Set: {
            const int n = t.SiguienteHasta(a, b);
            // Only a statement that begins with SET comes here, a session setting or an assignment
            // to a variable. The SET of an UPDATE is met inside its statement and passes.
            marcar(QStringLiteral("SET ") + (n < b ? mayus(n) : QString()));
            break;
        }
        case Kw::Save: marcar(QStringLiteral("SAVE TRANSACTION")); break;
        default: break;
        }
        rango(a, b, out);
    }

    bool hayElse(int a, int b) const {
        // Counts open CASEs so that their ELSE is not taken for the ELSE of the IF: "UPDATE T SET
        // a = CASE WHEN b = 1 THEN 2 ELSE 3 END" has none. Groups in parentheses are skipped
        // whole.
        int casos = 0;
        for (int i = a; i < b; ++i) {
            if (t[i].tipo == TipoToken::AbreParen && t[i].par > i) {
                i = t[i].par;
                continue;
            }
            switch (kw(i)) {
            case Kw::Case: ++casos; break;
            case Kw::End: if (casos > 0) --casos; break;
            case Kw::Else: if (casos == 0) return true; break;
            default: break;
            }
        }
        return false;
    }

    // First token of the given word at depth 0 in [a, b), or -1.
    int buscar(int a, int b, Kw palabra) const {
        // Groups are skipped, so the WHERE of a subquery is not mistaken for that of the
        // statement. Callers depend on this to find the place where a condition can be added.
        for (int i = a; i < b; ++i) {
            if (t[i].tipo == TipoToken::AbreParen && t[i].par > i) {
                i = t[i].par;
                continue;
            }
            if (t[i].tipo == TipoToken::Palabra && kw(i) == palabra) return i;
        }
        return -1;
    }

    // IF [NOT] EXISTS (subquery) <one statement> becomes the statement with
    // the condition in its WHERE.
    void sentenciaIf(int a, int b, QString& out) {
        // Records the refusal and still translates the whole statement, so that its other problems
        // are reported too. Each test that leads here is made before anything is written to out,
        // since the statement would otherwise appear twice.
        auto noTraducible = [&] {
            marcar(QStringLiteral("IF"));
            rango(a, b, out);
        };
        int n = t.SiguienteHasta(a, b);
        bool negado = false;
        if (n < b && kw(n) == Kw::Not) {
            negado = true;
            n = t.SiguienteHasta(n, b);
        }
        if (n >= b || kw(n) != Kw::Exists) return noTraducible();
        const int abre = parentesisSiguiente(n, b);
        if (abre < 0) return noTraducible();
        const int cierra = t[abre].par;
        const int cuerpo = t.SiguienteHasta(cierra, b);
        // An ELSE would need a second statement, and one statement with a condition in its WHERE
        // cannot express that.
        if (cuerpo >= b || hayElse(cuerpo, b)) return noTraducible();
        const QString condicion = (negado ? QLatin1String("NOT EXISTS (") : QLatin1String("EXISTS (")) +
                                  texto(abre + 1, cierra) + u')';
        switch (kw(cuerpo)) {
        // "IF NOT EXISTS (SELECT 1 FROM T WHERE K = 5) INSERT INTO T (K) VALUES (5)" becomes
        // "INSERT INTO T (K) SELECT 5 WHERE NOT EXISTS (SELECT 1 FROM T WHERE K = 5)". VALUES
        // takes no WHERE, so the row has to be written as a SELECT.
        case Kw::Insert: {
            const int valores = buscar(cuerpo, b, Kw::Values);
            if (valores < 0) return noTraducible();
            const int grupo = parentesisSiguiente(valores, b);
            // Only one row of values is accepted. With a second group, or anything else after the
            // first, the rewriting would lose what follows, so it is refused.
            if (grupo < 0 || t.SiguienteHasta(t[grupo].par, b) < b) return noTraducible();
            rango(cuerpo, valores, out);
            out += QLatin1String("SELECT ");
            out += texto(grupo + 1, t[grupo].par);
            out += QLatin1String(" WHERE ");
            out += condicion;
            return;
        }
        case Kw::Update:
        case Kw::Delete: {
            const int donde = buscar(cuerpo, b, Kw::Where);
            if (donde < 0) {
                rango(cuerpo, b, out);
                out += QLatin1String(" WHERE ");
                out += condicion;
            } else {
                rango(cuerpo, donde + 1, out);
                // The parentheses keep an OR of the original condition together: "a = 1 OR b = 2"
                // becomes "(a = 1 OR b = 2) AND EXISTS (...)". Without them AND would bind to the
                // second half only, and rows with a = 1 would be changed whatever the subquery
                // found.
                out += QLatin1String(" (");
                out += texto(donde + 1, b);
                out += QLatin1String(") AND ");
                out += condicion;
            }
            return;
        }
        default: return noTraducible();
        }
    }

    // --- one level of tokens ------------------------------------------------

    bool esCompuesto(Nivel& nv) const {
        // Worked out once per level and remembered: -1 is not yet known, 0 no, 1 yes. Only a TOP
        // or a parenthesised SELECT asks for it, so most levels never pay for the scan. A UNION
        // inside a nested group does not count for this level.
        if (nv.compuesto < 0) {
            nv.compuesto = 0;
            for (int i = nv.a; i < nv.b; ++i) {
                if (t[i].tipo == TipoToken::AbreParen && t[i].par > i) {
                    i = t[i].par;
                    continue;
                }
                const Kw k = t[i].tipo == TipoToken::Palabra ? kw(i) : Kw::Ninguna;
                if (k == Kw::Union || k == Kw::Except || k == Kw::Intersect) {
                    nv.compuesto = 1;
                    break;
                }
            }
        }
        return nv.compuesto == 1;
    }

    // The heart of the translation. It walks the tokens from a up to b, appends their SQLite form
    // to out, and lets each kind of token go to a method that returns the index of the next token
    // to read. Groups come back here through grupo and texto, one call per depth, which is why
    // Traducir limits the depth first. A method must return an index beyond the one it received,
    // or the loop would not end.
    void rango(int a, int b, QString& out) {
        Nivel nv;
        nv.a = a;
        nv.b = b;
        int i = a;
        while (i < b) {
            const TokenSQL& k = t[i];
            // Looks at the first meaningful token of each select-list item. "SELECT total = a + b"
            // names a column in SQL Server, while in SQLite it is a comparison that runs and gives
            // 0, 1 or NULL; it would produce wrong data without an error, so it is refused.
            if (nv.inicioItem && t.Significativo(i)) {
                nv.inicioItem = false;
                if (k.tipo == TipoToken::Palabra || k.tipo == TipoToken::Corchete || k.tipo == TipoToken::Nombre ||
                    k.tipo == TipoToken::Variable) {
                    const int n = t.SiguienteHasta(i, b);
                    if (n < b && t[n].tipo == TipoToken::Operador && t.Texto(n) == u"=")
                        marcar(k.tipo == TipoToken::Variable ? QStringLiteral("SELECT @variable = ...")
                                                             : QStringLiteral("SELECT alias = expresión"));
                }
            }
            switch (k.tipo) {
            case TipoToken::Espacio:
            case TipoToken::Comentario:
                out += t.Texto(i);
                ++i;
                break;
            case TipoToken::Literal:
                // N'a'N'b' without its N's would read as one literal 'a''b',
                // and so would 'a'db..'b' once the schema is skipped: two
                // literals side by side are malformed, kept apart and refused.
                if ((i > a && t[i - 1].tipo == TipoToken::Literal) || out.endsWith(u'\'')) {
                    marcar(QStringLiteral("dos literales seguidos"));
                    out += u' ';
                }
                // SQLite has no N prefix for literals: N'abc' is written 'abc'. The content,
                // doubled quotes included, is not touched.
                out += t.EsLiteralUnicode(i) ? t.Texto(i).mid(1) : t.Texto(i);
                ++i;
                break;
            case TipoToken::Variable: i = variable(i, out); break;
            case TipoToken::Palabra: i = palabra(i, nv, out); break;
            case TipoToken::Corchete: i = nombre(i, b, out); break;
            case TipoToken::AbreParen: i = grupo(i, nv, out); break;
            case TipoToken::Operador:
                if (t.Texto(i) == u"+") concatenacion(i, b);
                out += t.Texto(i);
                ++i;
                break;
            case TipoToken::Coma:
                // Commas inside a function call do not get here with enLista set, since the group
                // runs in a level of its own.
                if (nv.enLista) nv.inicioItem = true;
                out += t.Texto(i);
                ++i;
                break;
            case TipoToken::PuntoComa:
                nv.enLista = false;
                out += t.Texto(i);
                ++i;
                break;
            default:
                out += t.Texto(i);
                ++i;
                break;
            }
            // Tested with > and not with equality because one step may consume many tokens and
            // jump past the mark. "SELECT TOP 5 a FROM T ;" gives "SELECT a FROM T LIMIT 5 ;": the
            // LIMIT follows T at once, before the blank and the semicolon. Clearing the mark
            // leaves the level ready for the next member of a UNION.
            if (nv.finLimite >= 0 && i > nv.finLimite) {
                out += QLatin1String(" LIMIT ");
                out += nv.limite;
                if (nv.cerrarEnvoltura) out += u')';
                nv.finLimite = -1;
            }
        }
    }

    // A + next to a text literal is concatenation in SQL Server and a sum in
    // SQLite: callers must build it with Concatenar.
    void concatenacion(int i, int b) {
        auto esTexto = [&](int j) {
            // Only a literal whose trimmed content is not a number counts as text: 'A' or ''
            // beside the + is refused, '10' is not. The quotes, and the N if there is one, are cut
            // off before the test.
            if (j < 0 || j >= b || t[j].tipo != TipoToken::Literal) return false;
            QStringView v = t.Texto(j);
            if (t.EsLiteralUnicode(j)) v = v.mid(1);
            v = v.mid(1, v.size() - 2).trimmed();
            bool numero = false;
            (void)v.toDouble(&numero);
            return !numero;
        };
        if (esTexto(t.Anterior(i)) || esTexto(t.SiguienteHasta(i, b)))
            marcar(QStringLiteral("+ entre textos (usar Concatenar)"));
    }

    int variable(int i, QString& out) {
        const QStringView v = t.Texto(i);
        // System variables start with two signs; of them only @@IDENTITY has a translation and the
        // others are refused by name. An ordinary @name stays, since SQLite accepts that form as a
        // named parameter.
        if (v.startsWith(u"@@")) {
            if (v.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0) {
                out += QLatin1String("last_insert_rowid()");
            } else {
                marcar(v.toString().toUpper());
                out += v;
            }
        } else if (esAdmin(v)) {
            out += v.mid(kPrefijoAdmin.size());
        } else {
            out += v;
        }
        return i + 1;
    }

    // db.dbo.T, dbo.T, [dbo].T, db..T -> T. Returns the first token to keep.
    int saltarEsquema(int i, int b) const {
        // Gives back i itself when there is nothing to skip, and callers test for exactly that.
        // The points must touch the names. For "db.dbo.T" the result is i + 4, for "dbo.T" i + 2,
        // for "db..T" i + 3. An alias and its column, "c.NOMBRE", match none of the forms and stay
        // whole.
        auto esDbo = [&](int j) {
            if (j >= b) return false;
            if (t[j].tipo == TipoToken::Palabra) return t.Es(j, "DBO");
            if (t[j].tipo == TipoToken::Corchete)
                return t.Texto(j).compare(QLatin1String("[dbo]"), Qt::CaseInsensitive) == 0;
            return false;
        };
        auto esNombre = [&](int j) {
            return j < b && (t[j].tipo == TipoToken::Palabra || t[j].tipo == TipoToken::Corchete);
        };
        auto esPunto = [&](int j) { return j < b && t[j].tipo == TipoToken::Punto; };
        if (esDbo(i) && esPunto(i + 1)) return i + 2;
        if (esNombre(i) && esPunto(i + 1)) {
            if (esDbo(i + 2) && esPunto(i + 3)) return i + 4;
            if (esPunto(i + 2)) return i + 3;   // db..T
        }
        return i;
    }

    int nombre(int i, int b, QString& out) {
        // When a qualifier is skipped nothing is written: the loop in rango goes on at the name
        // itself, which is then treated like any other token.
        const int j = saltarEsquema(i, b);
        if (j != i) return j;
        out += t.Texto(i);
        return i + 1;
    }

    // A parenthesised group that is not a function call we rewrite.
    int grupo(int i, Nivel& nv, QString& out) {
        // Tries three readings in order: a hint list after a table name, which is dropped; a
        // parenthesised member of a UNION, which becomes a derived table; and an ordinary group,
        // translated inside its parentheses. A parenthesis without its pair in this level is
        // written alone, and the tokens after it go on in the same level.
        const int cierra = t[i].par;
        if (cierra < 0 || cierra >= nv.b) {
            out += t.Texto(i);
            return i + 1;
        }
        const int previo = t.Anterior(i);
        if (previo >= nv.a && (t[previo].tipo == TipoToken::Palabra || t[previo].tipo == TipoToken::Corchete ||
                               t[previo].tipo == TipoToken::Nombre)) {
            // FROM T (NOLOCK)
            const Sugerencia s = sugerencias(i, cierra, /*conIndice=*/false);
            if (s != Sugerencia::No) {
                quitarBlancosFinales(out);
                separar(cierra + 1, nv.b, out);
                return cierra + 1;
            }
        }
        const int primero = t.SiguienteHasta(i, cierra);
        // Only a group at the start of the level or right after UNION, ALL, EXCEPT or INTERSECT is
        // a member. "(SELECT a FROM T) UNION (SELECT b FROM U)" becomes "SELECT * FROM (SELECT a
        // FROM T) UNION SELECT * FROM (SELECT b FROM U)". A subquery elsewhere, as in "x IN
        // (SELECT ...)", keeps its plain parentheses.
        if (primero < cierra && kw(primero) == Kw::Select && esCompuesto(nv)) {
            const Kw k = previo >= nv.a ? kw(previo) : Kw::Ninguna;
            if (previo < nv.a || k == Kw::Union || k == Kw::All || k == Kw::Except || k == Kw::Intersect) {
                // SQLite takes no parentheses around the members of a UNION.
                out += QLatin1String("SELECT * FROM (");
                rango(i + 1, cierra, out);
                out += u')';
                return cierra + 1;
            }
        }
        out += u'(';
        rango(i + 1, cierra, out);
        out += u')';
        return cierra + 1;
    }

    // The hint list inside (abre, cierra): NOLOCK, INDEX(ix), INDEX = ix, ...
    // Marks the ones we cannot honour.
    Sugerencia sugerencias(int abre, int cierra, bool conIndice) {
        // Reads names and commas in turn. One word that is no hint, or a missing comma, makes the
        // whole list something else, a column list for instance. That is why unsupported hints are
        // gathered first and recorded only once the list has been read to its end.
        Sugerencia r = Sugerencia::No;
        QStringList noSoportadas;
        bool esperaNombre = true;
        for (int i = t.SiguienteHasta(abre, cierra); i < cierra; i = t.SiguienteHasta(i, cierra)) {
            if (!esperaNombre) {
                if (t[i].tipo != TipoToken::Coma) return Sugerencia::No;
                esperaNombre = true;
                continue;
            }
            char buf[32];
            const std::string_view p = t.Mayus(i, buf);
            const Sugerencia s = sugerenciaDe(p);
            if (s == Sugerencia::No) return Sugerencia::No;
            if (p == "INDEX") {
                // Without WITH, a list holding just the word INDEX may be a column of that name,
                // so it is not taken for a hint.
                if (!conIndice && r == Sugerencia::No && t.SiguienteHasta(i, cierra) >= cierra) return Sugerencia::No;
                const int n = t.SiguienteHasta(i, cierra);
                if (n < cierra && t[n].tipo == TipoToken::AbreParen && t[n].par > n) {
                    i = t[n].par;
                } else if (n < cierra && t.Texto(n) == u"=") {
                    // Moves onto the index name, so the next turn of the loop expects a comma:
                    // "INDEX = IX_A, NOLOCK" reads as two hints.
                    i = t.SiguienteHasta(n, cierra);
                    if (i >= cierra) return Sugerencia::No;
                }
            }
            if (s == Sugerencia::NoSoportada)
                noSoportadas.append(QString::fromLatin1(p.data(), static_cast<qsizetype>(p.size())));
            if (r != Sugerencia::NoSoportada) r = s;
            esperaNombre = false;
        }
        // Still waiting for a name here means the list was empty or ended in a comma.
        if (esperaNombre) return Sugerencia::No;
        for (const QString& s : noSoportadas) marcar(QStringLiteral("WITH(%1)").arg(s));
        // One hint that cannot be honoured outweighs those that can be dropped: "WITH (NOLOCK,
        // UPDLOCK)" is refused, because running without the lock would change what the statement
        // promises.
        if (!noSoportadas.isEmpty()) r = Sugerencia::NoSoportada;
        return r;
    }

    // --- words --------------------------------------------------------------

    // INSERT INTO LOG (...) names a table, not the function LOG().
    bool esNombreDeTabla(int i) const {
        const int p = t.Anterior(i);
        if (p < 0) return false;
        const Kw k = kw(p);
        return k == Kw::Into || k == Kw::From || k == Kw::Update || k == Kw::Table || k == Kw::Delete ||
               t.Es(p, "JOIN");
    }

    // Handles one word. A case that returns has written its own translation and consumed the
    // tokens involved; a case that breaks has at most recorded a refusal, and the word is written
    // as it stands at the end. A function name without parentheses after it takes the second road,
    // so a column called MONTH passes untouched.
    int palabra(int i, Nivel& nv, QString& out) {
        const int b = nv.b;
        {
            const int j = saltarEsquema(i, b);
            if (j != i) return j;
        }
        // The test that follows compares positions in the enum: a function word added to Kw must
        // sit between Getdate and ScopeIdentity to be recognised as a possible table name.
        Kw k = kw(i);
        // INSERT INTO LEFT (...) names a table, whatever the word.
        if (k >= Kw::Getdate && k <= Kw::ScopeIdentity && esNombreDeTabla(i)) k = Kw::Ninguna;
        switch (k) {
        case Kw::Select: return select(i, nv, out);
        case Kw::With: {
            const int abre = parentesisSiguiente(i, b);
            if (abre >= 0) {
                if (sugerencias(abre, t[abre].par, true) == Sugerencia::No) {
                    // Not a hint list: leave it for SQLite to refuse, and say so.
                    const int primero = t.SiguienteHasta(abre, t[abre].par);
                    marcar(QStringLiteral("WITH(") + (primero < t[abre].par ? mayus(primero) : QString()) + u')');
                    break;
                }
                quitarBlancosFinales(out);
                separar(t[abre].par + 1, b, out);
                return t[abre].par + 1;
            }
            break;
        }
        // select consumes the TOP that it can read, so one that arrives here belongs to another
        // statement or has a form select could not take.
        case Kw::Top: marcar(QStringLiteral("TOP fuera de SELECT")); break;
        case Kw::From:
        case Kw::Where:
        case Kw::Group:
        case Kw::Order:
        case Kw::Having:
        case Kw::Union:
        case Kw::Except:
        case Kw::Intersect: nv.enLista = false; break;
        case Kw::Into:
            // enLista tells the two uses apart: it is set in "SELECT a INTO T", which would create
            // a table, and not in "INSERT INTO T".
            if (nv.enLista) marcar(QStringLiteral("SELECT ... INTO"));
            nv.enLista = false;
            break;
        case Kw::Getdate:
        case Kw::ScopeIdentity: {
            const int abre = parentesisSiguiente(i, b);
            if (abre >= 0 && t.SiguienteHasta(abre, t[abre].par) == t[abre].par) {
                // SQLite's 'now' is in UTC; 'localtime' brings it to the clock of the machine, as
                // GETDATE gives the server's local time.
                out += k == Kw::Getdate ? QLatin1String("datetime('now','localtime')")
                                        : QLatin1String("last_insert_rowid()");
                return t[abre].par + 1;
            }
            break;
        }
        case Kw::CurrentTimestamp: out += QLatin1String("datetime('now','localtime')"); return i + 1;
        case Kw::Isnull:
        case Kw::Substring:
        case Kw::Substr:
        case Kw::Ltrim:
        case Kw::Rtrim:
        case Kw::Trim:
        case Kw::Upper:
        case Kw::Lower:
        case Kw::Replace:
        case Kw::Coalesce:
        case Kw::Nullif: {
            const int abre = parentesisSiguiente(i, b);
            if (abre < 0) break;
            return funcionDeTexto(i, abre, k, out);
        }
        case Kw::Len:
        case Kw::Datalength: {
            const int abre = parentesisSiguiente(i, b);
            if (abre < 0) break;
            // Collation does not affect a length, so a text function that is the whole argument is
            // spared its COLLATE.
            sinColacion(abre + 1, t[abre].par);
            // LEN does not count trailing blanks; DATALENGTH does.
            out += k == Kw::Len ? QLatin1String("length(rtrim(") : QLatin1String("length(");
            rango(abre + 1, t[abre].par, out);
            out += k == Kw::Len ? QLatin1String("))") : QLatin1String(")");
            return t[abre].par + 1;
        }
        case Kw::Left:
        case Kw::Right: {
            const int abre = parentesisSiguiente(i, b);
            if (abre < 0) break;
            return izquierdaDerecha(i, abre, k == Kw::Left, out);
        }
        case Kw::Datepart:
        case Kw::Year:
        case Kw::Month:
        case Kw::Day: {
            const int abre = parentesisSiguiente(i, b);
            if (abre < 0) break;
            return datepart(i, abre, k, out);
        }
        case Kw::Dateadd:
        case Kw::Datediff: {
            const int abre = parentesisSiguiente(i, b);
            if (abre < 0) break;
            return dateaddDiff(i, abre, k == Kw::Dateadd, out);
        }
        case Kw::Convert: {
            const int abre = parentesisSiguiente(i, b);
            if (abre < 0) break;
            return convert(i, abre, out);
        }
        case Kw::Cast: {
            const int abre = parentesisSiguiente(i, b);
            if (abre < 0) break;
            return cast(i, abre, out);
        }
        case Kw::Delete: return borrar(i, b, out);
        case Kw::Update: {
            const int n = t.SiguienteHasta(i, b);
            if (n < b && kw(n) == Kw::Top) marcar(QStringLiteral("UPDATE TOP"));
            // Looks for a FROM after SET at the same depth, the form that updates from a join. A
            // FROM within a subquery in parentheses is not found and passes.
            const int set = buscar(i + 1, b, Kw::Set);
            if (set >= 0 && buscar(set, b, Kw::From) >= 0) marcar(QStringLiteral("UPDATE ... FROM"));
            break;
        }
        case Kw::Begin:
        case Kw::Commit:
        case Kw::Rollback: return transaccion(i, k, b, out);
        case Kw::Output: {
            const int n = t.SiguienteHasta(i, b);
            // Requires INSERTED, DELETED or a variable to follow, so a column that happens to be
            // called OUTPUT is not refused.
            if (n < b && (kw(n) == Kw::Inserted || kw(n) == Kw::Deleted || t[n].tipo == TipoToken::Variable))
                marcar(QStringLiteral("OUTPUT"));
            break;
        }
        case Kw::Apply: {
            const int p = t.Anterior(i);
            if (p >= nv.a && (kw(p) == Kw::Cross || kw(p) == Kw::Outer)) marcar(mayus(p) + QLatin1String(" APPLY"));
            break;
        }
        case Kw::For: {
            const int n = t.SiguienteHasta(i, b);
            if (n < b && (t.Es(n, "XML") || t.Es(n, "JSON") || t.Es(n, "BROWSE")))
                marcar(QStringLiteral("FOR ") + mayus(n));
            break;
        }
        case Kw::Option:
            if (parentesisSiguiente(i, b) >= 0) marcar(QStringLiteral("OPTION (...)"));
            break;
        case Kw::Collate: {
            // Server collations (Latin1_General_CI_AI, DATABASE_DEFAULT, ...)
            // don't exist here: a case-blind one becomes ours, a
            // case-sensitive one SQLite's BINARY. SQLite's own names stay.
            const int n = t.SiguienteHasta(i, b);
            if (n >= b || t[n].tipo != TipoToken::Palabra) break;
            // "Latin1_General_CS_AS" contains "_CS" and becomes BINARY; "Modern_Spanish_CI_AS"
            // does not and becomes the program's own collation. The word COLLATE and the name are
            // consumed together.
            const QString nombre = mayus(n);
            if (nombre == QLatin1String(DialectoSqlite::kCollation) || nombre == QLatin1String("BINARY") ||
                nombre == QLatin1String("NOCASE") || nombre == QLatin1String("RTRIM"))
                break;
            out += QLatin1String("COLLATE ");
            out += nombre.contains(QLatin1String("_CS")) ? QLatin1String("BINARY")
                                                         : QLatin1String(DialectoSqlite::kCollation);
            return n + 1;
        }
        case Kw::If: marcar(QStringLiteral("IF")); break;
        case Kw::SentenciaNoSoportada:
        case Kw::PalabraNoSoportada: marcar(mayus(i)); break;
        case Kw::FuncionNoSoportada:
            if (parentesisSiguiente(i, b) >= 0 && !esNombreDeTabla(i)) marcar(mayus(i));
            break;
        default:
            // Temporary tables are recognised by the # of their name; DialectoSqlite names an
            // ordinary table where DialectoSqlServer uses one.
            if (t.Texto(i).startsWith(u'#')) marcar(QStringLiteral("tabla temporal ") + t.Texto(i).toString());
            break;
        }
        out += t.Texto(i);
        return i + 1;
    }

    // SELECT [DISTINCT|ALL] TOP n ... -> SELECT ... LIMIT n at the end of that
    // SELECT. A member of a UNION gets its LIMIT inside a derived table.
    int select(int i, Nivel& nv, QString& out) {
        // Opens a select list in the level and takes out a TOP if there is one. Its count cannot
        // be written here, because LIMIT belongs at the end of the SELECT: this method works out
        // where that is and leaves the text in nv, and rango writes it on passing that token.
        const int b = nv.b;
        int n = t.SiguienteHasta(i, b);
        int distinto = -1;
        if (n < b && (kw(n) == Kw::Distinct || kw(n) == Kw::All)) {
            distinto = n;
            n = t.SiguienteHasta(n, b);
        }
        nv.enLista = true;
        nv.inicioItem = true;
        if (n >= b || kw(n) != Kw::Top) {
            const int hasta = distinto >= 0 ? distinto + 1 : i + 1;
            copiar(i, hasta, out);
            return hasta;
        }
        // TOP n, TOP (expr), TOP n PERCENT, TOP n WITH TIES
        int despues = -1;
        QString limite;
        const int valor = t.SiguienteHasta(n, b);
        // The count may itself be an expression, so it is translated through texto; a lone number
        // or variable is taken as written. Any other form is refused.
        if (valor < b && t[valor].tipo == TipoToken::AbreParen && t[valor].par > valor && t[valor].par < b) {
            limite = texto(valor + 1, t[valor].par);
            despues = t[valor].par + 1;
        } else if (valor < b && (t[valor].tipo == TipoToken::Numero || t[valor].tipo == TipoToken::Variable)) {
            limite = t.Texto(valor).toString();
            despues = valor + 1;
        } else {
            marcar(QStringLiteral("TOP"));
            out += t.Texto(i);
            return i + 1;
        }
        bool sinLimite = false;
        int m = t.SiguienteHasta(despues - 1, b);
        if (m < b && kw(m) == Kw::Percent) {
            // TOP 100 PERCENT means every row, so the words are dropped and no LIMIT is set.
            // Another percentage would need the number of rows beforehand.
            if (limite == QLatin1String("100")) sinLimite = true;
            else marcar(QStringLiteral("TOP n PERCENT"));
            despues = m + 1;
            m = t.SiguienteHasta(m, b);
        }
        if (m < b && kw(m) == Kw::With && kw(t.SiguienteHasta(m, b)) == Kw::Ties) {
            marcar(QStringLiteral("TOP ... WITH TIES"));
            despues = t.SiguienteHasta(m, b) + 1;
        }
        const bool compuesto = esCompuesto(nv);
        if (!sinLimite) {
            // The last meaningful token of this SELECT.
            int ultimo = -1;
            // Finds the last token of this SELECT. In a UNION the ORDER BY orders the whole result
            // and must stay outside the member: "SELECT TOP 3 a FROM T UNION SELECT b FROM U ORDER
            // BY 1" becomes "SELECT * FROM (SELECT a FROM T LIMIT 3) UNION SELECT b FROM U ORDER
            // BY 1". In a single SELECT the ORDER BY is included, because it decides which rows
            // the LIMIT keeps.
            for (int j = despues; j < b; ++j) {
                const TokenSQL& tk = t[j];
                if (tk.tipo == TipoToken::PuntoComa) break;
                if (tk.tipo == TipoToken::Palabra) {
                    const Kw kj = kw(j);
                    if (kj == Kw::Union || kj == Kw::Except || kj == Kw::Intersect) break;
                    if (compuesto && kj == Kw::Order) break;
                }
                // Jumps to the closing parenthesis, which then counts as the last token: a SELECT
                // that ends in a subquery gets its LIMIT after that subquery, not inside it.
                if (tk.tipo == TipoToken::AbreParen && tk.par > j && tk.par < b) j = tk.par;
                if (t.Significativo(j)) ultimo = j;
            }
            if (ultimo < 0) ultimo = despues - 1;
            nv.finLimite = ultimo;
            nv.limite = limite;
            nv.cerrarEnvoltura = compuesto;
            if (compuesto) out += QLatin1String("SELECT * FROM (");
        }
        out += t.Texto(i);
        if (distinto >= 0) copiar(i + 1, distinto + 1, out);
        separar(despues, b, out);
        return despues;
    }

    int izquierdaDerecha(int i, int abre, bool izquierda, QString& out) {
        const int cierra = t[abre].par;
        // LEFT(x, 2) becomes substr(x, 1, 2). RIGHT(x, 3) becomes substr(x, -3, 3), since a
        // negative start counts from the end in SQLite. When the length is more than a single
        // number it is parenthesised before the sign: RIGHT(x, n + 1) gives substr(x, -(n + 1), n
        // + 1), where a bare minus would negate n alone. The length appears twice, so it is
        // evaluated twice.
        const auto args = argumentos(abre, cierra);
        if (args.size() != 2) {
            marcar(mayus(i) + QLatin1String("()"));
            out += t.Texto(i);
            return i + 1;
        }
        sinColacion(args);
        const QString x = texto(args[0].first, args[0].second);
        const QString n = texto(args[1].first, args[1].second);
        if (izquierda) {
            out += QLatin1String("substr(") + x + QLatin1String(", 1, ") + n + u')';
        } else {
            int unico = -1;
            // A number with a sign is not a single token, so RIGHT(x, -1) is written with
            // parentheses too and no "--" can appear, which would start a comment.
            const bool literal = unicoToken(args[1].first, args[1].second, TipoToken::Numero, &unico);
            out += QLatin1String("substr(") + x + QLatin1String(", ") +
                   (literal ? u'-' + n : QLatin1String("-(") + n + u')') + QLatin1String(", ") + n + u')';
        }
        colacionar(i, cierra, out);
        return cierra + 1;
    }

    std::string_view parte(int a, int b) const {
        int p = -1;
        if (!unicoToken(a, b, TipoToken::Palabra, &p)) return {};
        char buf[32];
        return SqliteFunciones::ParteFecha(t.Mayus(p, buf));
    }

    int datepart(int i, int abre, Kw k, QString& out) {
        const int cierra = t[abre].par;
        // YEAR(f), MONTH(f) and DAY(f) are brought to the same form as DATEPART. A wrong number of
        // arguments leaves the part empty, no branch below matches, and the call is refused.
        const auto args = argumentos(abre, cierra);
        std::string_view p;
        QString fecha;
        if (k == Kw::Datepart) {
            if (args.size() == 2) {
                p = parte(args[0].first, args[0].second);
                fecha = texto(args[1].first, args[1].second);
            }
        } else if (args.size() == 1) {
            p = k == Kw::Year ? "year" : k == Kw::Month ? "month" : "day";
            fecha = texto(args[0].first, args[0].second);
        }
        auto entero = [&](const char* formato) {
            // strftime returns text: without the CAST, July would be '07' and would not compare as
            // the number 7.
            return QLatin1String("CAST(strftime('") + QLatin1String(formato) + QLatin1String("', ") + fecha +
                   QLatin1String(") AS INTEGER)");
        };
        QString r;
        // The quarter relies on integer division: March is (3 + 2) / 3 = 1, April 6 / 3 = 2,
        // December 14 / 3 = 4. The week adds the weekday of January 1st to the day of the year: in
        // a year that starts on a Wednesday (3), Saturday the 4th gives (4 + 3 - 1) / 7 + 1 = 1
        // and Sunday the 5th gives 7 / 7 + 1 = 2. An unknown part leaves r empty.
        if (p == "year") r = entero("%Y");
        else if (p == "month") r = entero("%m");
        else if (p == "day") r = entero("%d");
        else if (p == "hour") r = entero("%H");
        else if (p == "minute") r = entero("%M");
        else if (p == "second") r = entero("%S");
        else if (p == "dayofyear") r = entero("%j");
        else if (p == "weekday") r = u'(' + entero("%w") + QLatin1String(" + 1)");   // Sunday = 1
        else if (p == "quarter") r = QLatin1String("((") + entero("%m") + QLatin1String(" + 2) / 3)");
        else if (p == "week")
            // Week 1 holds January 1st; weeks begin on Sunday.
            r = QLatin1String("((") + entero("%j") + QLatin1String(" + CAST(strftime('%w', ") + fecha +
                QLatin1String(", 'start of year') AS INTEGER) - 1) / 7 + 1)");
        if (r.isEmpty()) {
            marcar(QStringLiteral("DATEPART(") +
                   (args.empty() ? QString() : texto(args[0].first, args[0].second).toUpper()) + u')');
            out += t.Texto(i);
            return i + 1;
        }
        out += r;
        return cierra + 1;
    }

    int dateaddDiff(int i, int abre, bool suma, QString& out) {
        const int cierra = t[abre].par;
        const auto args = argumentos(abre, cierra);
        // Both functions take exactly three arguments, the first a bare date part. With another
        // count, or a part ParteFecha does not know, p is empty and the call is refused under its
        // own name.
        const std::string_view p = args.size() == 3 ? parte(args[0].first, args[0].second) : std::string_view();
        if (p.empty()) {
            marcar(mayus(i) + u'(' +
                   (args.empty() ? QString() : texto(args[0].first, args[0].second).toUpper()) + u')');
            out += t.Texto(i);
            return i + 1;
        }
        // These two are not SQLite built-ins: the translated text runs only on a connection where
        // they have been registered. The part travels as a quoted text, the other arguments
        // translated and in their original order.
        out += suma ? QLatin1String("vx_dateadd('") : QLatin1String("vx_datediff('");
        out += QLatin1String(p.data(), static_cast<qsizetype>(p.size()));
        out += QLatin1String("', ");
        out += texto(args[1].first, args[1].second);
        out += QLatin1String(", ");
        out += texto(args[2].first, args[2].second);
        out += u')';
        return cierra + 1;
    }

    TipoSql tipo(int a, int b) const {
        // Reads a type such as DECIMAL(12, 2) into largo 12 and escala 2; VARCHAR(MAX) gives largo
        // 0. Words left over after the type, or a length that is neither a number nor MAX, make it
        // Desconocido. A bracketed type name is not read and comes back without a name, which the
        // refusal shows as "?".
        TipoSql r;
        const int p = t.SiguienteHasta(a - 1, b);
        if (p >= b || t[p].tipo != TipoToken::Palabra) return r;
        r.nombre = t.Texto(p).toString().toUpper();
        int n = t.SiguienteHasta(p, b);
        if (r.nombre == QLatin1String("DOUBLE") && n < b && t.Es(n, "PRECISION")) {
            r.nombre += QLatin1String(" PRECISION");
            n = t.SiguienteHasta(n, b);
        }
        if (n < b && t[n].tipo == TipoToken::AbreParen && t[n].par > n && t[n].par < b) {
            const auto args = argumentos(n, t[n].par);
            if (!args.empty()) {
                int q = -1;
                if (unicoToken(args[0].first, args[0].second, TipoToken::Numero, &q)) r.largo = t.Texto(q).toInt();
                else if (unicoToken(args[0].first, args[0].second, TipoToken::Palabra, &q) && t.Es(q, "MAX"))
                    r.largo = 0;
                else return TipoSql{TipoSql::Desconocido, -1, -1, r.nombre};
            }
            if (args.size() > 1) {
                int q = -1;
                if (!unicoToken(args[1].first, args[1].second, TipoToken::Numero, &q))
                    return TipoSql{TipoSql::Desconocido, -1, -1, r.nombre};
                r.escala = t.Texto(q).toInt();
            }
            n = t.SiguienteHasta(t[n].par, b);
        }
        if (n < b) return TipoSql{TipoSql::Desconocido, -1, -1, r.nombre};
        const QString& x = r.nombre;
        auto es = [&](std::initializer_list<const char*> nombres) {
            for (const char* c : nombres)
                if (x == QLatin1String(c)) return true;
            return false;
        };
        if (es({"VARCHAR", "NVARCHAR", "CHAR", "NCHAR"})) {
            r.clase = TipoSql::Texto;
            if (r.largo < 0) r.largo = 30;   // SQL Server's length for CAST / CONVERT without one
        } else if (es({"TEXT", "NTEXT", "SYSNAME"})) {
            r.clase = TipoSql::Texto;
            r.largo = x == QLatin1String("SYSNAME") ? 128 : 0;
        } else if (es({"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT"})) {
            r.clase = TipoSql::Entero;
        } else if (x == QLatin1String("BIT")) {
            r.clase = TipoSql::Bit;
        } else if (es({"MONEY", "SMALLMONEY"})) {
            r.clase = TipoSql::Moneda;
        } else if (es({"DECIMAL", "NUMERIC", "DEC"})) {
            r.clase = TipoSql::Decimal;
            // A DECIMAL without a scale has no decimals in SQL Server: CAST(x AS DECIMAL(5)) is
            // therefore rounded to 0 places.
            if (r.escala < 0) r.escala = 0;
        } else if (es({"FLOAT", "REAL", "DOUBLE PRECISION"})) {
            r.clase = TipoSql::Real;
        } else if (es({"DATETIME", "SMALLDATETIME", "DATETIME2"})) {
            r.clase = TipoSql::Fecha;
        } else if (x == QLatin1String("DATE")) {
            r.clase = TipoSql::SoloFecha;
        }
        return r;
    }

    // Expects the expression already translated. A null result means the conversion was refused
    // and recorded; convert and cast then write the call as it was. estilo is -1 when none was
    // given.
    QString convertido(const QString& expr, const TipoSql& tp, int estilo) {
        switch (tp.clase) {
        case TipoSql::Texto: {
            QString r = QLatin1String("CAST(") + expr + QLatin1String(" AS TEXT)");
            int natural = -1;
            if (estilo > 0) {
                const Estilo* e = estiloFecha(estilo);
                if (!e) {
                    marcar(QStringLiteral("CONVERT estilo %1").arg(estilo));
                    return {};
                }
                r = QLatin1String("strftime('") + QLatin1String(e->formato) + QLatin1String("', ") + expr + u')';
                natural = e->largo;
            }
            // Cuts only when the type is shorter than the text can be. CONVERT(varchar(10), f,
            // 120) becomes substr(strftime('%Y-%m-%d %H:%M:%S', f), 1, 10), because 10 is less
            // than 19; with style 103 the text is already 10 long and no substr is written. MAX,
            // stored as 0, does not cut.
            if (tp.largo > 0 && (natural < 0 || tp.largo < natural))
                r = QLatin1String("substr(") + r + QLatin1String(", 1, ") + QString::number(tp.largo) + u')';
            return r;
        }
        case TipoSql::Entero: return QLatin1String("CAST(") + expr + QLatin1String(" AS INTEGER)");
        // Goes through REAL because SQL Server turns any value other than zero into 1: an integer
        // cast would make 0.5 a 0. A NULL stays NULL.
        case TipoSql::Bit: return QLatin1String("(CAST(") + expr + QLatin1String(" AS REAL) <> 0)");
        case TipoSql::Moneda: return QLatin1String("round(CAST(") + expr + QLatin1String(" AS REAL), 4)");
        case TipoSql::Decimal:
            return QLatin1String("round(CAST(") + expr + QLatin1String(" AS REAL), ") + QString::number(tp.escala) +
                   u')';
        case TipoSql::Real: return QLatin1String("CAST(") + expr + QLatin1String(" AS REAL)");
        case TipoSql::Fecha:
        case TipoSql::SoloFecha:
            // A missing style is passed as 0. The third argument, present only for DATE,
            // distinguishes it from the types that carry a time.
            return QLatin1String("vx_fecha(") + expr + QLatin1String(", ") + QString::number(qMax(estilo, 0)) +
                   (tp.clase == TipoSql::SoloFecha ? QLatin1String(", 1)") : QLatin1String(")"));
        case TipoSql::Desconocido: break;
        }
        marcar(QStringLiteral("tipo ") + (tp.nombre.isEmpty() ? QStringLiteral("?") : tp.nombre));
        return {};
    }

    int convert(int i, int abre, QString& out) {
        const int cierra = t[abre].par;
        const auto args = argumentos(abre, cierra);
        int estilo = -1;
        int q = -1;
        // Only a style written as a plain number can be translated, since the format must be
        // chosen while translating. A style held in a variable is refused, and the 0 assigned
        // merely lets the rest be examined.
        if (args.size() == 3) {
            if (unicoToken(args[2].first, args[2].second, TipoToken::Numero, &q)) estilo = t.Texto(q).toInt();
            else {
                marcar(QStringLiteral("CONVERT con estilo variable"));
                estilo = 0;
            }
        }
        if (args.size() < 2 || args.size() > 3) {
            marcar(QStringLiteral("CONVERT()"));
            out += t.Texto(i);
            return i + 1;
        }
        const TipoSql tp = tipo(args[0].first, args[0].second);
        // convertido treats 0 as no style at all and would write a plain CAST, so a style 0 given
        // for a text type has to be stopped here.
        if (estilo == 0 && tp.clase == TipoSql::Texto) marcar(QStringLiteral("CONVERT estilo 0"));
        sinColacion(args[1].first, args[1].second);
        const QString r = convertido(texto(args[1].first, args[1].second), tp, estilo);
        if (r.isEmpty()) {
            // Left as written: the statement is refused anyway.
            out += t.Texto(i);
            return i + 1;
        }
        out += r;
        if (tp.clase == TipoSql::Texto) colacionar(i, cierra, out);
        return cierra + 1;
    }

    int cast(int i, int abre, QString& out) {
        const int cierra = t[abre].par;
        int como = -1;
        // Looks for the AS at the depth of this call; the AS of a CAST nested in the argument lies
        // inside its own parentheses and is skipped.
        for (int j = abre + 1; j < cierra; ++j) {
            if (t[j].tipo == TipoToken::AbreParen && t[j].par > j) {
                j = t[j].par;
                continue;
            }
            if (t[j].tipo == TipoToken::Palabra && kw(j) == Kw::As) como = j;
        }
        if (como < 0) {
            marcar(QStringLiteral("CAST()"));
            out += t.Texto(i);
            return i + 1;
        }
        const TipoSql tp = tipo(como + 1, cierra);
        sinColacion(abre + 1, como);
        const QString r = convertido(texto(abre + 1, como), tp, -1);
        if (r.isEmpty()) {
            out += t.Texto(i);
            return i + 1;
        }
        out += r;
        if (tp.clase == TipoSql::Texto) colacionar(i, cierra, out);
        return cierra + 1;
    }

    // DELETE T WHERE ... -> DELETE FROM T WHERE ...
    int borrar(int i, int b, QString& out) {
        // Writes DELETE, and FROM when the text lacks it, and leaves the remaining tokens to
        // rango. "DELETE T WHERE a = 1" becomes "DELETE FROM T WHERE a = 1".
        out += t.Texto(i);
        const int n = t.SiguienteHasta(i, b);
        if (n >= b) return i + 1;
        const Kw k = kw(n);
        if (k == Kw::Top) {
            marcar(QStringLiteral("DELETE TOP"));
            return i + 1;
        }
        // Marks where the search for another FROM begins: after the FROM already present, or after
        // DELETE when there was none. In "DELETE T FROM T JOIN U ..." the search finds the FROM
        // behind the table name, and the statement is refused.
        int desde = n;
        if (k != Kw::From) {
            const TipoToken tp = t[n].tipo;
            if (tp != TipoToken::Palabra && tp != TipoToken::Corchete && tp != TipoToken::Nombre &&
                tp != TipoToken::Variable)
                return i + 1;
            out += QLatin1String(" FROM");
            desde = i;
        }
        // DELETE T FROM T JOIN ... names the table twice.
        if (buscar(desde + 1, b, Kw::From) >= 0) marcar(QStringLiteral("DELETE ... FROM ... JOIN"));
        return i + 1;
    }

    // BEGIN TRAN[SACTION] [name] -> BEGIN; COMMIT / ROLLBACK likewise.
    int transaccion(int i, Kw k, int b, QString& out) {
        // "COMMIT TRAN Caja" becomes "COMMIT": a transaction name has no place in SQLite. The next
        // word is taken for the name only if it is no known keyword, so the start of another
        // statement is not swallowed. A COMMIT or ROLLBACK that stands alone is written unchanged.
        int n = t.SiguienteHasta(i, b);
        const Kw sig = n < b ? kw(n) : Kw::Ninguna;
        if (sig == Kw::Tran || sig == Kw::Transaction || (k != Kw::Begin && sig == Kw::Work)) {
            const int nombreTx = t.SiguienteHasta(n, b);
            if (nombreTx < b && (t[nombreTx].tipo == TipoToken::Palabra || t[nombreTx].tipo == TipoToken::Variable) &&
                kw(nombreTx) == Kw::Ninguna)
                n = nombreTx;
            out += k == Kw::Begin ? QLatin1String("BEGIN") : k == Kw::Commit ? QLatin1String("COMMIT")
                                                                              : QLatin1String("ROLLBACK");
            return n + 1;
        }
        if (k == Kw::Begin && n < b && (t.Es(n, "TRY") || t.Es(n, "CATCH") || t.Es(n, "DISTRIBUTED")))
            marcar(QStringLiteral("BEGIN ") + mayus(n));
        out += t.Texto(i);
        return i + 1;
    }
};

// ---------------------------------------------------------------------------
// Error texts.

QString tablaDe(const QString& campo) {
    // "T.C" -> T ; "main.T" -> T
    const qsizetype punto = campo.indexOf(u'.');
    // For a list of columns the first point decides, so "T.A, T.B" gives T.
    return punto < 0 ? campo : campo.left(punto);
}

// SQLite names each column of a failed constraint with its table; "T.A, T.B" becomes "A, B".
QString columnasDe(const QString& lista) {
    QStringList columnas;
    for (const QString& c : lista.split(u',', Qt::SkipEmptyParts)) {
        const QString x = c.trimmed();
        const qsizetype punto = x.lastIndexOf(u'.');
        columnas << (punto < 0 ? x : x.mid(punto + 1));
    }
    return columnas.join(QLatin1String(", "));
}

QString sinEsquemaMain(QString nombre) {
    if (nombre.startsWith(QLatin1String("main."), Qt::CaseInsensitive)) nombre = nombre.mid(5);
    return nombre;
}

}  // namespace

// ===========================================================================

namespace {
// Empty unless a test sets it. Being a static inside a function, it is built at first use and does
// not depend on the order in which the program's globals start.
std::function<std::unique_ptr<DialectoSQL>(DialectoSQL::Motor)>& fabricaPruebas() {
    static std::function<std::unique_ptr<DialectoSQL>(DialectoSQL::Motor)> fabrica;
    return fabrica;
}
}  // namespace

void DialectoSQLPruebas::EstablecerFabrica(std::function<std::unique_ptr<DialectoSQL>(DialectoSQL::Motor)> fabrica) {
    fabricaPruebas() = std::move(fabrica);
}

QString DialectoSQL::LiteralTexto(const QString& texto) const {
    // Doubles the quotes and adds the outer ones: O'Brien becomes 'O''Brien'. The SQL Server
    // dialect builds on this result.
    return u'\'' + QString(texto).replace(u'\'', QLatin1String("''")) + u'\'';
}

QString DialectoSQL::TextoEsperaBloqueo() {
    return QStringLiteral("Se superó el tiempo de espera de la solicitud de bloqueo: la base de datos está en uso por "
                          "otra conexión.");
}

std::unique_ptr<DialectoSQL> DialectoSQL::Crear(Motor motor) {
    // A test factory may answer for one engine only: where it returns null, the real dialect is
    // made.
    if (fabricaPruebas())
        if (auto propio = fabricaPruebas()(motor)) return propio;
    if (motor == Motor::Sqlite) return std::make_unique<DialectoSqlite>();
    return std::make_unique<DialectoSqlServer>();
}

// Recognises a call to a procedure with plain arguments, and answers false for anything it cannot
// take apart completely. Both outputs are written only at the very end, so after a false they keep
// what they held. Text arguments keep their quotes and lose the N: "EXEC dbo.P 5, N'a'" gives P
// with the arguments 5 and 'a'.
bool DialectoSQL::ParsearExec(const QString& sql, QString* procedimiento, QStringList* argumentos) {
    const TokensSQL t(sql);
    int i = t.Siguiente(-1);
    if (i >= t.size() || !(t.Es(i, "EXEC") || t.Es(i, "EXECUTE"))) return false;
    // The procedure name: [db.][dbo.]name, brackets allowed.
    QString nombre;
    i = t.Siguiente(i);
    // Each part of the name replaces the previous one, so in "db.dbo.P" the last, P, remains.
    // Brackets are removed from the part.
    while (i < t.size() && (t[i].tipo == TipoToken::Palabra || t[i].tipo == TipoToken::Corchete)) {
        QStringView parte = t.Texto(i);
        if (t[i].tipo == TipoToken::Corchete) parte = parte.mid(1, parte.size() - 2);
        nombre = parte.toString();
        if (i + 1 < t.size() && t[i + 1].tipo == TipoToken::Punto) {
            i += 2;
            while (i < t.size() && t[i].tipo == TipoToken::Punto) ++i;   // db..name
            continue;
        }
        ++i;
        break;
    }
    if (nombre.isEmpty()) return false;
    // The arguments: literals, numbers, NULL / DEFAULT, one token each.
    QStringList args;
    // Walks back over blanks, comments and semicolons, so that a closing ";" is not read as an
    // argument.
    int ultimo = t.size();
    for (int k = t.size() - 1; k >= i; --k) {
        if (!t.Significativo(k)) continue;
        if (t[k].tipo == TipoToken::PuntoComa) {
            ultimo = k;
            continue;
        }
        break;
    }
    int j = t.SiguienteHasta(i - 1, ultimo);
    while (j < ultimo) {
        QString arg;
        if (t[j].tipo == TipoToken::Operador && (t.Texto(j) == u"-" || t.Texto(j) == u"+")) {
            // A sign must have a number behind it, and the two become one argument: "- 5" gives
            // "-5", while "+5" gives "5".
            const int n = t.SiguienteHasta(j, ultimo);
            if (n >= ultimo || t[n].tipo != TipoToken::Numero) return false;
            arg = (t.Texto(j) == u"-" ? QStringLiteral("-") : QString()) + t.Texto(n).toString();
            j = n;
        } else if (t[j].tipo == TipoToken::Literal) {
            arg = (t.EsLiteralUnicode(j) ? t.Texto(j).mid(1) : t.Texto(j)).toString();
        } else if (t[j].tipo == TipoToken::Numero || t[j].tipo == TipoToken::Variable ||
                   (t[j].tipo == TipoToken::Palabra && (t.Es(j, "NULL") || t.Es(j, "DEFAULT")))) {
            arg = t.Texto(j).toString();
        } else {
            return false;
        }
        args << arg;
        j = t.SiguienteHasta(j, ultimo);
        if (j >= ultimo) break;
        if (t[j].tipo != TipoToken::Coma) return false;   // named arguments, OUTPUT, a second statement
        j = t.SiguienteHasta(j, ultimo);
        // A comma with nothing after it is refused rather than read as one argument less.
        if (j >= ultimo) return false;
    }
    if (procedimiento) *procedimiento = nombre;
    if (argumentos) *argumentos = args;
    return true;
}

// --- SQL Server -------------------------------------------------------------

QString DialectoSqlServer::AdaptarSQL(const QString& sql) const {
    // Text without an @ cannot hold the prefix and skips the tokenising. For the rest, only
    // variable tokens are looked at, so "@Admin_" inside a literal or a comment stays as it is;
    // everything else goes to the server unchanged.
    if (!sql.contains(u'@')) return sql;
    const TokensSQL t(sql);
    QString out;
    out.reserve(sql.size());
    for (int i = 0; i < t.size(); ++i) {
        const QStringView v = t.Texto(i);
        if (t[i].tipo == TipoToken::Variable && esAdmin(v)) out += v.mid(kPrefijoAdmin.size());
        else out += v;
    }
    return out;
}

QString DialectoSqlServer::LiteralFecha(const QDateTime& fecha) const {
    if (!fecha.isValid()) return QStringLiteral("NULL");
    // The day comes first, and the server reads it so only because SqlAbrirSesion sends SET
    // DATEFORMAT dmy: a session without it could swap day and month. Midnight is written as a date
    // alone, and fractions of a second are dropped.
    const QTime h = fecha.time();
    if (h.hour() == 0 && h.minute() == 0 && h.second() == 0)
        return u'\'' + fecha.toString(QStringLiteral("dd/MM/yyyy")) + u'\'';
    return u'\'' + fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + u'\'';
}

QString DialectoSqlServer::Concatenar(const QStringList& partes) const {
    if (partes.isEmpty()) return QStringLiteral("''");
    return partes.join(QLatin1String(" + "));
}

QString DialectoSQL::TextoConexionCortada() {
    return QStringLiteral("Se cortó la conexión con el servidor de base de datos: la operación no terminó. La "
                          "conexión se vuelve a abrir en la próxima operación.");
}

namespace {
// The driver's words for a connection the server or the network cut: ODBC's
// state 08S01 ("Communication link failure") and FreeTDS's own numbers for a
// read or write on a socket that is gone.
bool esConexionCortada(const QSqlError& error) {
    static const QStringList numeros = {QStringLiteral("20004"), QStringLiteral("20006"), QStringLiteral("20017"),
                                        QStringLiteral("20047")};
    if (numeros.contains(error.nativeErrorCode().trimmed())) return true;
    const QString texto = error.databaseText() + u' ' + error.driverText() + u' ' + error.nativeErrorCode();
    return texto.contains(QLatin1String("Communication link failure"), Qt::CaseInsensitive) ||
           texto.contains(QLatin1String("08S01")) ||
           texto.contains(QLatin1String("Connection is not open"), Qt::CaseInsensitive);
}
}  // namespace

ErrorInfo DialectoSqlServer::TraducirError(const QSqlError& error) const {
    ErrorInfo e;
    if (error.type() == QSqlError::NoError) return e;
    // Tested before the number is read: a lost connection gets one number of the program's own,
    // whatever code the driver gave for it.
    if (esConexionCortada(error)) return {kErrorConexionCortada, TextoConexionCortada(), {}, {}};
    // QODBC gives the first native number; keep SQL Server's own numbering.
    static const QRegularExpression numero(QStringLiteral("-?\\d+"));
    const QRegularExpressionMatch m = numero.match(error.nativeErrorCode());
    // A native code with no digits in it, or a code of 0, becomes the generic number, so an error
    // never carries 0, the value of "no error".
    e.numero = m.hasMatch() ? m.captured().toLong() : 0;
    if (e.numero == 0) e.numero = kErrorGenerico;
    e.descripcion = error.databaseText().trimmed();
    if (e.descripcion.isEmpty()) e.descripcion = error.text().trimmed();
    // The lock time-out says what the embedded database says for it.
    if (e.numero == 1222) e.descripcion = TextoEsperaBloqueo();
    return e;
}

QString DialectoSqlServer::LiteralTexto(const QString& texto) const {
    const QString base = DialectoSQL::LiteralTexto(texto);
    QString r;
    qsizetype desde = 0;
    // Starts at 1, past the opening quote, on text whose quotes are already doubled. T-SQL joins
    // lines at a backslash that ends one and drops both characters, so the literal is split
    // between the backslash and the break. For abc\, a line break and def the result is
    // (CAST('abc\' AS varchar(max)) + '<line break>def'). The outer parentheses keep the sum
    // together within a larger expression.
    for (qsizetype i = 1; i + 1 < base.size(); ++i) {
        if (base[i] != u'\\' || (base[i + 1] != u'\r' && base[i + 1] != u'\n')) continue;
        // 'abc\' + '<line break>def': no backslash ends a line inside a literal.
        // Literals joined by + make at most varchar(8000): the first piece is
        // varchar(max), so a longer text is not cut.
        r += base.mid(desde, i + 1 - desde) + (desde == 0 ? QStringLiteral("' AS varchar(max)) + '") : QStringLiteral("' + '"));
        desde = i + 1;
    }
    // desde moves only when a split was made, so 0 means the plain literal will do.
    if (desde == 0) return base;
    return QStringLiteral("(CAST(") + r + base.mid(desde) + u')';
}

QStringList DialectoSqlServer::SqlAbrirSesion(int esperaMs) const {
    // Row counts never come before a statement's rows; an error the server
    // aborts a statement for undoes the whole transaction, so nothing after
    // it runs; date literals read day first whatever the login's language;
    // a lock held by another desk is waited for as long as a command.
    return {QStringLiteral("SET NOCOUNT ON"), QStringLiteral("SET XACT_ABORT ON"), QStringLiteral("SET DATEFORMAT dmy"),
            SqlEsperaBloqueo(esperaMs)};
}

QString DialectoSqlServer::SqlEsperaBloqueo(int milisegundos) const {
    return QStringLiteral("SET LOCK_TIMEOUT %1").arg(milisegundos);
}

// @@ROWCOUNT speaks of the statement run just before it, so this must be the very next one on the
// connection. The SQLite dialect returns an empty text: there is no such query to send.
QString DialectoSqlServer::SqlFilasAfectadas() const { return QStringLiteral("SELECT @@ROWCOUNT"); }

// Nothing to do on the connection itself: the settings of this engine are statements, and
// SqlAbrirSesion lists them.
bool DialectoSqlServer::PrepararConexion(QSqlDatabase&, QString*) const { return true; }

// Nested BEGIN / COMMIT only count levels on the server; the outermost
// COMMIT writes and any ROLLBACK undoes all of it.
QString DialectoSqlServer::SqlIniciarTransaccion(int) const { return QStringLiteral("BEGIN TRANSACTION"); }
QString DialectoSqlServer::SqlConfirmarTransaccion(int) const { return QStringLiteral("COMMIT TRANSACTION"); }
QString DialectoSqlServer::SqlDeshacerTransaccion() const { return QStringLiteral("ROLLBACK TRANSACTION"); }
QStringList DialectoSqlServer::SqlMarca(const QString& nombre) const { return {QStringLiteral("SAVE TRANSACTION ") + nombre}; }
// Rolling back to a saved name leaves the transaction open. SQL Server has no statement to release
// such a name, so SqlSoltarMarca returns an empty list.
QStringList DialectoSqlServer::SqlVolverAMarca(const QString& nombre) const {
    return {QStringLiteral("ROLLBACK TRANSACTION ") + nombre};
}
QStringList DialectoSqlServer::SqlSoltarMarca(const QString&) const { return {}; }
std::optional<bool> DialectoSqlServer::TransaccionAbierta(QSqlDatabase& db) const {
    // With XACT_ABORT on, a failed statement may have undone the whole.
    if (!db.isOpen()) return std::nullopt;
    // An empty optional means it could not be found out, which is not the same as no transaction.
    // The value is read before SoltarConsulta, which reads the query to its end and finishes it.
    QSqlQuery q = ConsultaSql(db);
    if (!q.exec(QStringLiteral("SELECT @@TRANCOUNT")) || !q.next()) return std::nullopt;
    const bool abierta = q.value(0).toInt() > 0;
    SoltarConsulta(q);
    return abierta;
}

// Written right after the table name in a SELECT, with blanks on both sides so it can be joined
// without care. UPDLOCK with HOLDLOCK keeps the rows read from being changed by others until the
// transaction ends.
QString DialectoSqlServer::BloqueoLecturaHastaFin() const { return QStringLiteral(" WITH(UPDLOCK, HOLDLOCK) "); }
QString DialectoSqlServer::SqlTomarBloqueoEscritura(const QString&, const QString&) const { return {}; }
QString DialectoSqlServer::SqlBloquearFilas(const QString& tabla, const QString& columna, const QString& condicion) const {
    return QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ") + tabla + BloqueoLecturaHastaFin() +
           QStringLiteral("WHERE ") + condicion;
}

// The # makes the table private to the connection, so each new connection has to create it again
// with the statement below.
QString DialectoSqlServer::TablaComprobantesElegidos() const { return QStringLiteral("#CPTES_ELEGIDOS"); }

QString DialectoSqlServer::SqlCrearComprobantesElegidos() const {
    // The keys take the database's collation, not tempdb's: compared with
    // the ledger's columns they would otherwise clash. USUARIO holds the
    // program copy's key: computer name, login and run.
    return QStringLiteral(
        "IF OBJECT_ID('tempdb..#CPTES_ELEGIDOS') IS NULL CREATE TABLE #CPTES_ELEGIDOS ("
        "USUARIO VARCHAR(200) COLLATE DATABASE_DEFAULT NOT NULL, CLAVE VARCHAR(40) COLLATE DATABASE_DEFAULT NOT NULL)");
}

// The length is -1 for MAX columns, so the condition leaves them out along with the columns that
// are not text. The table name is bound to the single parameter.
QString DialectoSqlServer::SqlLargosColumnas() const {
    return QStringLiteral("SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS "
                          "WHERE TABLE_NAME = ? AND CHARACTER_MAXIMUM_LENGTH > 0");
}

// --- SQLite -----------------------------------------------------------------

QString DialectoSqlite::AdaptarSQL(const QString& sql) const {
    TraductorSqlite traductor(sql);
    return traductor.Traducir();
}

// Runs the full translation for its refusals alone and discards the text; an empty list means that
// the translator found nothing to refuse.
QStringList DialectoSqlite::ConstruccionesNoSoportadas(const QString& sql) {
    TraductorSqlite traductor(sql);
    traductor.Traducir();
    return traductor.noSoportadas();
}

QString DialectoSqlite::LiteralFecha(const QDateTime& fecha) const {
    if (!fecha.isValid()) return QStringLiteral("NULL");
    // Year first and with the time present even at midnight, so that dates stored as text sort and
    // compare in the order of time.
    return u'\'' + fecha.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\'';
}

QString DialectoSqlite::Concatenar(const QStringList& partes) const {
    if (partes.isEmpty()) return QStringLiteral("''");
    return partes.join(QLatin1String(" || "));
}

// Puts SQLite's messages into SQL Server's numbers and Spanish texts. SQLite has few codes, so
// most cases are recognised by words of the message, and the order of the tests matters: the first
// match wins. A message that matches none keeps its own text under the generic number.
ErrorInfo DialectoSqlite::TraducirError(const QSqlError& error) const {
    ErrorInfo e;
    if (error.type() == QSqlError::NoError) return e;
    const QString msg = error.databaseText().trimmed().isEmpty() ? error.text().trimmed()
                                                                   : error.databaseText().trimmed();
    bool ok = false;
    const int codigo = error.nativeErrorCode().toInt(&ok);
    // Extended codes carry the basic one in their low byte: 1555, a primary key violation, gives
    // 19, the code of all constraints. A code that is not a number gives -1, which matches none,
    // and only the message decides.
    const int primario = ok ? (codigo & 0xFF) : -1;
    auto fijar = [&](long numero, const QString& texto) {
        e.numero = numero;
        e.descripcion = texto;
        return e;
    };
    auto resto = [&](QLatin1String prefijo) { return msg.mid(msg.indexOf(prefijo) + prefijo.size()).trimmed(); };
    auto contiene = [&](const char* s) { return msg.contains(QString::fromUtf8(s), Qt::CaseInsensitive); };

    // Must come first: SQLite reports a refused text as a syntax error near the marker, so the
    // general syntax case below would catch it too. What stands between the marker and the next
    // double quote is the list that Traducir wrote.
    if (msg.contains(kMarcaNoSoportado)) {
        QString que = resto(kMarcaNoSoportado);
        const qsizetype fin = que.indexOf(u'"');
        if (fin >= 0) que.truncate(fin);
        return fijar(kErrorGenerico, QStringLiteral("La instrucción usa construcciones de SQL Server que no se "
                                                    "pueden ejecutar en SQLite: %1.").arg(que));
    }
    if (contiene("UNIQUE constraint failed") || contiene("PRIMARY KEY must be unique") || contiene("is not unique")) {
        // "UNIQUE constraint failed: T.A, T.B" gives table T and the columns A, B. The older
        // wordings name nothing usable, so the table is shown as "?" and the columns are left out.
        QString campos = contiene("UNIQUE constraint failed") ? resto(QLatin1String("UNIQUE constraint failed:")) : QString();
        const QString tabla = tablaDe(campos);
        // The code tells the two apart only because PrepararConexion turned extended result codes
        // on; the message reads the same for both.
        const bool clavePrimaria = codigo == SQLITE_CONSTRAINT_PRIMARYKEY || contiene("PRIMARY KEY");
        QString texto = QStringLiteral("Infracción de la restricción %1. No se puede insertar una clave duplicada en "
                                       "el objeto '%2'.")
                            .arg(clavePrimaria ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE KEY"),
                                 tabla.isEmpty() ? QStringLiteral("?") : tabla);
        if (!campos.isEmpty()) texto += QStringLiteral(" Columnas: %1.").arg(columnasDe(campos));
        return fijar(2627, texto);
    }
    if (contiene("FOREIGN KEY constraint failed"))
        return fijar(547, QStringLiteral("La instrucción está en conflicto con la restricción FOREIGN KEY."));
    if (contiene("NOT NULL constraint failed")) {
        const QString campo = resto(QLatin1String("NOT NULL constraint failed:"));
        // "T.C" is split at its last point into column C and, through tablaDe, table T.
        const qsizetype punto = campo.lastIndexOf(u'.');
        return fijar(515, QStringLiteral("No se puede insertar el valor NULL en la columna '%1', tabla '%2'. La "
                                         "columna no admite valores NULL.")
                              .arg(punto < 0 ? campo : campo.mid(punto + 1), tablaDe(campo)));
    }
    if (contiene("CHECK constraint failed"))
        return fijar(547, QStringLiteral("La instrucción está en conflicto con la restricción CHECK '%1'.")
                              .arg(resto(QLatin1String("CHECK constraint failed:"))));
    if (contiene("no such table:"))
        return fijar(208, QStringLiteral("El nombre de objeto '%1' no es válido.")
                              .arg(sinEsquemaMain(resto(QLatin1String("no such table:")))));
    if (contiene("no such column:"))
        return fijar(207, QStringLiteral("El nombre de columna '%1' no es válido.")
                              .arg(resto(QLatin1String("no such column:"))));
    if (contiene("ambiguous column name:"))
        return fijar(209, QStringLiteral("El nombre de columna '%1' es ambiguo.")
                              .arg(resto(QLatin1String("ambiguous column name:"))));
    if (contiene("no such function:"))
        return fijar(195, QStringLiteral("'%1' no es un nombre de función integrada reconocido.")
                              .arg(resto(QLatin1String("no such function:"))));
    if (contiene("wrong number of arguments to function"))
        return fijar(174, QStringLiteral("El número de argumentos de la función %1 no es válido.")
                              .arg(resto(QLatin1String("wrong number of arguments to function"))));
    if (contiene("syntax error") || contiene("unrecognized token") || contiene("incomplete input")) {
        static const QRegularExpression cerca(QStringLiteral("near \"(.*)\": syntax error"));
        static const QRegularExpression token(QStringLiteral("unrecognized token: \"(.*)\""));
        // Tries both wordings of SQLite for the offending word. "incomplete input" names none, so
        // the message speaks of the end of the statement.
        QRegularExpressionMatch m = cerca.match(msg);
        if (!m.hasMatch()) m = token.match(msg);
        if (m.hasMatch())
            return fijar(102, QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(m.captured(1)));
        return fijar(102, QStringLiteral("Sintaxis incorrecta cerca del final de la instrucción."));
    }
    if (contiene("has no column named"))
        return fijar(207, QStringLiteral("El nombre de columna '%1' no es válido.")
                              .arg(resto(QLatin1String("has no column named"))));
    if (contiene("values were supplied") || contiene("values for"))
        return fijar(213, QStringLiteral("El nombre de columna o los valores especificados no corresponden a la "
                                         "definición de la tabla."));
    if (contiene("already exists")) {
        static const QRegularExpression existe(QStringLiteral("(?:table|index|view|trigger) (\\S+) already exists"));
        const QRegularExpressionMatch m = existe.match(msg);
        return fijar(2714, QStringLiteral("Ya hay un objeto con el nombre '%1' en la base de datos.")
                               .arg(m.hasMatch() ? m.captured(1) : msg));
    }
    if (contiene("Error de conversión")) return fijar(241, msg);
    // SQL Server's own texts for these, as for the others above.
    if (primario == SQLITE_MISMATCH || contiene("datatype mismatch"))
        return fijar(245, QStringLiteral("Error de conversión: un valor no es del tipo de datos de su columna."));
    if (contiene("duplicate column name:"))
        return fijar(2705, QStringLiteral("Los nombres de columna de cada tabla deben ser únicos. El nombre de "
                                          "columna '%1' se especificó más de una vez.")
                               .arg(resto(QLatin1String("duplicate column name:"))));
    // A busy file and a locked table both become 1222, SQL Server's lock time-out, with the same
    // text as there, so callers need a single test for "try again later".
    if (primario == SQLITE_BUSY || primario == SQLITE_LOCKED || contiene("database is locked") ||
        contiene("database table is locked"))
        return fijar(1222, TextoEsperaBloqueo());
    if (primario == SQLITE_READONLY || contiene("readonly database"))
        return fijar(3906, QStringLiteral("No se puede actualizar la base de datos porque es de sólo lectura."));
    if (primario == SQLITE_CANTOPEN || primario == SQLITE_NOTADB || contiene("unable to open database") ||
        contiene("file is not a database"))
        return fijar(4060, QStringLiteral("No se puede abrir la base de datos: %1.")
                               .arg(primario == SQLITE_NOTADB || contiene("file is not a database")
                                        ? QStringLiteral("el archivo no es una base de datos")
                                        : QStringLiteral("no se puede abrir el archivo")));
    if (primario == SQLITE_FULL || contiene("database or disk is full"))
        return fijar(1105, QStringLiteral("No se pudo asignar espacio en la base de datos porque el disco está lleno."));
    if (contiene("datatype mismatch"))
        return fijar(245, QStringLiteral("Error de conversión: el valor no corresponde al tipo de datos de la columna."));
    return fijar(kErrorGenerico, msg);
}

QString DialectoSqlite::SqlIniciarTransaccion(int nivel) const {
    // SQLite refuses a BEGIN inside a transaction, so inner levels are savepoints named by their
    // number: level 1 is BEGIN, level 2 SAVEPOINT cc_nivel_2. The confirmation must be asked with
    // the same level, or it would release another savepoint or commit too soon.
    return nivel <= 1 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT cc_nivel_%1").arg(nivel);
}
QString DialectoSqlite::SqlConfirmarTransaccion(int nivel) const {
    return nivel <= 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT cc_nivel_%1").arg(nivel);
}
// Undoes everything, open savepoints included, as ROLLBACK does on SQL Server.
QString DialectoSqlite::SqlDeshacerTransaccion() const { return QStringLiteral("ROLLBACK"); }
QStringList DialectoSqlite::SqlMarca(const QString& nombre) const { return {QStringLiteral("SAVEPOINT ") + nombre}; }
QStringList DialectoSqlite::SqlVolverAMarca(const QString& nombre) const {
    // Going back keeps the savepoint on the stack: it is let go after.
    return {QStringLiteral("ROLLBACK TO SAVEPOINT ") + nombre, QStringLiteral("RELEASE SAVEPOINT ") + nombre};
}
QStringList DialectoSqlite::SqlSoltarMarca(const QString& nombre) const {
    return {QStringLiteral("RELEASE SAVEPOINT ") + nombre};
}
std::optional<bool> DialectoSqlite::TransaccionAbierta(QSqlDatabase& db) const {
    // Asks the engine itself instead of keeping a count, since SQLite can roll a transaction back
    // on its own after some errors. The type name is checked because the cast below is only valid
    // for a sqlite3 handle. Autocommit is off exactly while a transaction is open.
    const QVariant h = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return std::nullopt;
    sqlite3* s = *static_cast<sqlite3* const*>(h.constData());
    if (!s) return std::nullopt;
    return sqlite3_get_autocommit(s) == 0;
}

// SQLite gets its settings in PrepararConexion; the time to wait for a lock is sent separately
// through SqlEsperaBloqueo.
QStringList DialectoSqlite::SqlAbrirSesion(int) const { return {}; }
QString DialectoSqlite::SqlEsperaBloqueo(int milisegundos) const {
    return QStringLiteral("PRAGMA busy_timeout = %1").arg(milisegundos);
}
QString DialectoSqlite::SqlFilasAfectadas() const { return {}; }

QStringList DialectoSQL::SepararLote(const QString& lote) const {
    // Cuts the pieces from the original text by position, untranslated, so blanks and comments
    // within a statement survive and whatever lies between two statements is left out.
    const TokensSQL t(lote);
    QStringList r;
    for (const auto& s : SentenciasDeLote(t)) {
        const int inicio = t[s.primero].inicio;
        const int fin = t[s.ultimo].inicio + t[s.ultimo].largo;
        r.append(lote.mid(inicio, fin - inicio));
    }
    return r;
}

// SQLite has no lock hints. The single blank keeps apart the words that callers join around it.
QString DialectoSqlite::BloqueoLecturaHastaFin() const { return QStringLiteral(" "); }
// Matches no row and changes nothing, yet it is a write, so SQLite takes the database's write lock
// at once. Taken at the start of a transaction, it avoids having to turn a read lock into a write
// lock later, which fails if another connection has written meanwhile.
QString DialectoSqlite::SqlTomarBloqueoEscritura(const QString& tabla, const QString& columna) const {
    return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + columna + QStringLiteral(" = ") + columna +
           QStringLiteral(" WHERE 1 = 0");
}

QString DialectoSqlite::SqlBloquearFilas(const QString& tabla, const QString& columna, const QString& condicion) const {
    // Writes each matching row's column back to itself to take the write lock, which in SQLite
    // covers the whole database. Unlike the SQL Server statement it returns no rows, so callers
    // must not try to read any.
    return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + columna + QStringLiteral(" = ") + columna +
           QStringLiteral(" WHERE ") + condicion;
}

QString DialectoSqlite::TablaComprobantesElegidos() const { return QStringLiteral("AUX_CPTES_ELEGIDOS"); }

// Creates nothing: the table named above has to exist in the database already. It is not private
// to the connection as SQL Server's is, so its rows must be told apart by their contents.
QString DialectoSqlite::SqlCrearComprobantesElegidos() const { return {}; }

// Takes the length out of the declared type: for "VARCHAR(150)" the substr starts after the
// parenthesis and leaves "150)", which the CAST reads as 150. Types declared without a parenthesis
// are left out.
QString DialectoSqlite::SqlLargosColumnas() const {
    // CAST reads the leading digits of "150)".
    return QStringLiteral("SELECT name, CAST(substr(type, instr(type, '(') + 1) AS INTEGER) FROM pragma_table_info(?) "
                          "WHERE instr(type, '(') > 0 AND CAST(substr(type, instr(type, '(') + 1) AS INTEGER) > 0");
}

bool DialectoSqlite::PrepararConexion(QSqlDatabase& db, QString* error) const {
    auto fallo = [&](const QString& texto) {
        if (error) *error = texto;
        return false;
    };
    if (!db.isOpen()) return fallo(QStringLiteral("No se pudo preparar la conexión SQLite: la conexión no está abierta."));
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // Qt hands over the handle inside a QVariant; its type name is compared first, because reading
    // another driver's handle as a sqlite3 pointer would be undefined.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return fallo(QStringLiteral("No se pudo preparar la conexión SQLite: el controlador no es SQLite."));
    sqlite3* s = *static_cast<sqlite3* const*>(h.constData());
    if (!s) return fallo(QStringLiteral("No se pudo preparar la conexión SQLite: la conexión no está abierta."));
    // Extended codes let TraducirError tell a primary key from a unique index.
    sqlite3_extended_result_codes(s, 1);
    char* mensaje = nullptr;
    // SQLite 3.40's automatic indexes lose matches on VXCI codes padded on
    // one side only ('K1  ' against 'K1'); the schema declares the indexes
    // its joins need instead.
    // 64 MiB of page cache, taken only as pages are read: the closing report
    // of a busy day reads about 100 MB and with the default 2 MB spent an
    // eighth of its time reading pages back through the kernel. No memory
    // map: the database may sit on a shared folder.
    const int rc = sqlite3_exec(
        s, "PRAGMA foreign_keys = ON; PRAGMA automatic_index = OFF; PRAGMA cache_size = -65536", nullptr, nullptr,
        &mensaje);
    if (rc != SQLITE_OK) {
        // The pragmas read the file's schema: another program holding the
        // file is said as every statement says it.
        const int primario = rc & 0xFF;
        const QString texto = primario == SQLITE_BUSY || primario == SQLITE_LOCKED
                                  ? TextoEsperaBloqueo()
                                  : QString::fromUtf8(mensaje ? mensaje : "");
        sqlite3_free(mensaje);
        return fallo(QStringLiteral("No se pudo preparar la conexión SQLite: %1").arg(texto));
    }
    // The last step decides the result: the COLLATE that the translator writes names kCollation,
    // so a connection where this failed cannot run the translated text.
    return SqliteFunciones::Registrar(s, kCollation, error);
}
