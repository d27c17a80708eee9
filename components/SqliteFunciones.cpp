/*
 * Gives an SQLite connection SQL Server's behaviour for comparing text, matching LIKE patterns and
 * working with dates. Registrar installs the collation and the SQL functions, while Comparar, Like
 * and FechaIso offer the same logic to C++ callers. Text is decoded from UTF-8 and turned into
 * integer keys by clave; LIKE and the collation share those keys, so they agree on case and
 * accents. Dates pass through leerFecha into a FechaHora and leave as ISO text, with DATEADD and
 * DATEDIFF computing on Julian days and seconds in between. Between calls, LIKE keeps a compiled
 * pattern held by SQLite and a key buffer per thread.
 */
#include "SqliteFunciones.h"

// Built twice: into the program, and into the loadable extension (vxci) for
// the sqlite3 shell and SQLite browsers, where every SQLite call goes through
// the routine table the loading program hands over.
#ifdef CIERRECAJA_EXTENSION_SQLITE
#include <sqlite3ext.h>
// Only declares the routine table pointer. SQLITE_EXTENSION_INIT1 has to define it in one source
// of the extension, and SQLITE_EXTENSION_INIT2 has to fill it before any SQLite call here runs.
SQLITE_EXTENSION_INIT3
#else
#include <sqlite3.h>
#endif

#include <QChar>
#include <QDate>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <cstdio>
#include <cstring>
#include <vector>

namespace SqliteFunciones {
namespace {

// ---------------------------------------------------------------------------
// Character keys. Every character maps to (base letter << 8) | accent rank:
// case variants share the key, accented Latin-1 letters sort right after
// their base letter, and comparing keys gives the collation's order.

constexpr uint32_t kEspacio = uint32_t(' ') << 8;

// Upper-case block 0xC0-0xDE (and its lower-case twin 0xE0-0xFE): base
// letter and accent rank; base 0 keeps the character's own key.
struct Acento { unsigned char base; unsigned char rango; };
// Entry k describes 0xC0 + k, so the order of the entries is fixed. The rank goes with the accent
// mark: 2 is the acute and 5 the diaeresis. Ñ carries the tilde's 4, which places it after plain n
// and before o.
inline constexpr Acento kAcentos[31] = {
    {'a', 1}, {'a', 2}, {'a', 3}, {'a', 4}, {'a', 5}, {'a', 6}, {'a', 7},  // À Á Â Ã Ä Å Æ
    {'c', 1},                                                              // Ç
    {'e', 1}, {'e', 2}, {'e', 3}, {'e', 5},                                // È É Ê Ë
    {'i', 1}, {'i', 2}, {'i', 3}, {'i', 5},                                // Ì Í Î Ï
    {'d', 1}, {'n', 4},                                                    // Ð Ñ
    {'o', 1}, {'o', 2}, {'o', 3}, {'o', 4}, {'o', 5},                      // Ò Ó Ô Õ Ö
    {0, 0},                                                                // × ÷
    {'o', 6},                                                              // Ø
    {'u', 1}, {'u', 2}, {'u', 3}, {'u', 5},                                // Ù Ú Û Ü
    {'y', 2},                                                              // Ý
    {0, 0},                                                                // Þ þ
};

// Built at compile time: the collation runs millions of times per report and
// a lazily built table costs a guard check on every call.
struct TablaClaves {
    // The low byte is left free for the accent rank: 'A' and 'a' both give 0x6100, 'á' gives
    // 0x6102 and 'b' gives 0x6200.
    std::array<uint32_t, 256> clave{};
    // Lets the collation compare ASCII bytes directly, in the same order their keys would give.
    std::array<unsigned char, 128> minuscula{};
    // Starts with each character as its own key, then overwrites the ASCII letters and the
    // accented block; the later steps rely on the earlier ones having run.
    constexpr TablaClaves() {
        for (uint32_t c = 0; c < 256; ++c) clave[c] = c << 8;
        for (uint32_t c = 0; c < 128; ++c) {
            const uint32_t m = (c >= 'A' && c <= 'Z') ? c + 32 : c;
            minuscula[c] = static_cast<unsigned char>(m);
            clave[c] = m << 8;
        }
        for (int k = 0; k < 31; ++k) {
            const uint32_t mayus = 0xC0 + static_cast<uint32_t>(k), minus = 0xE0 + static_cast<uint32_t>(k);
            if (kAcentos[k].base) {
                clave[mayus] = clave[minus] = (uint32_t(kAcentos[k].base) << 8) | kAcentos[k].rango;
            } else if (mayus == 0xDE) {
                // Þ has no base letter, so both cases take the key of þ. × and ÷ also have base 0
                // but are different characters and keep the keys set by the first loop.
                clave[mayus] = clave[minus] = minus << 8;
            }
        }
        // Its capital, U+0178, lies outside the table and reaches this entry through the
        // lower-casing in clave.
        clave[0xFF] = (uint32_t('y') << 8) | 5;  // ÿ
    }
};

inline constexpr TablaClaves kTabla{};

constexpr const TablaClaves& tabla() { return kTabla; }

// Characters from 256 up are ordered by the code point of their lower-case form. That form can
// fall back into the table, as the Kelvin sign U+212A does with 'k', hence the second lookup.
inline uint32_t clave(char32_t c) {
    if (c < 256) return tabla().clave[c];
    const char32_t m = QChar::toLower(c);
    if (m < 256) return tabla().clave[m];
    return uint32_t(m) << 8;
}

// Decodes one UTF-8 character at s[i], advancing i. A malformed byte stands
// for itself.
inline char32_t decodificar(const unsigned char* s, int n, int& i) {
    const unsigned char b = s[i];
    if (b < 0x80) {
        ++i;
        return b;
    }
    int extra = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        ++i;
        return b;
    }
    // A sequence cut off by the end of the text yields its first byte alone and advances by one,
    // so nothing past n is read and the calling loops still move on.
    if (i + extra > n - 1) {
        ++i;
        return b;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char x = s[i + k];
        // The bytes after a broken lead byte are decoded afresh: 0xC3 followed by 'a' gives 0xC3
        // and then 'a', losing neither.
        if ((x & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        c = (c << 6) | (x & 0x3F);
    }
    i += extra + 1;
    return c;
}

// ---------------------------------------------------------------------------
// LIKE

struct ElementoLike {
    enum Tipo : unsigned char { Caracter, Uno, Todos, Clase } tipo;
    bool negada = false;
    uint32_t clave = 0;
    uint32_t primerRango = 0;
    uint32_t rangos = 0;
};

struct PatronLike {
    std::vector<ElementoLike> elementos;
    std::vector<std::pair<uint32_t, uint32_t>> rangos;   // inclusive key ranges of the classes
    // 0 stands for no escape character. It is kept with the pattern so that funcionLike can tell
    // when a stored one was compiled with another escape.
    char32_t escape = 0;
};

// Each character takes at least one byte, so reserving n entries is enough.
std::vector<char32_t> aCaracteres(const unsigned char* s, int n) {
    std::vector<char32_t> r;
    r.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n;) r.push_back(decodificar(s, n, i));
    return r;
}

// Appends to p, which must therefore arrive empty.
void compilar(const unsigned char* s, int n, char32_t escape, PatronLike& p) {
    const std::vector<char32_t> c = aCaracteres(s, n);
    p.escape = escape;
    p.elementos.reserve(c.size());
    const size_t total = c.size();
    for (size_t i = 0; i < total; ++i) {
        const char32_t x = c[i];
        // An escape at the very end has nothing after it and goes on to the branches below like
        // any other character.
        if (escape && x == escape && i + 1 < total) {
            p.elementos.push_back({ElementoLike::Caracter, false, clave(c[++i]), 0, 0});
        } else if (x == U'%') {
            // A run of '%' matches the same texts as a single one, so repeats are dropped.
            if (p.elementos.empty() || p.elementos.back().tipo != ElementoLike::Todos)
                p.elementos.push_back({ElementoLike::Todos, false, 0, 0, 0});
        } else if (x == U'_') {
            p.elementos.push_back({ElementoLike::Uno, false, 0, 0, 0});
        } else if (x == U'[') {
            size_t j = i + 1;
            const bool negada = j < total && c[j] == U'^';
            if (negada) ++j;
            size_t cierre = j + 1;   // a ']' right after '[' is a member
            while (cierre < total && c[cierre] != U']') ++cierre;
            // Without a closing ']' the '[' stands for itself: the pattern '[ab' matches the text
            // '[ab'.
            if (j >= total || cierre >= total) {
                p.elementos.push_back({ElementoLike::Caracter, false, clave(x), 0, 0});
                continue;
            }
            ElementoLike e{ElementoLike::Clase, negada, 0, static_cast<uint32_t>(p.rangos.size()), 0};
            for (size_t k = j; k < cierre; ++k) {
                // A '-' makes a range only between two members, so in '[a-]' it is a member
                // itself. Range ends are compared as keys, which puts 'á' and 'ñ' inside '[a-z]'.
                if (k + 2 < cierre && c[k + 1] == U'-') {
                    uint32_t a = clave(c[k]), b = clave(c[k + 2]);
                    // Ends given in reverse are accepted: '[z-a]' means the same as '[a-z]'.
                    if (a > b) std::swap(a, b);
                    p.rangos.emplace_back(a, b);
                    k += 2;
                } else {
                    const uint32_t a = clave(c[k]);
                    p.rangos.emplace_back(a, a);
                }
                ++e.rangos;
            }
            p.elementos.push_back(e);
            // Leaves i on the ']', which the loop's own increment then passes.
            i = cierre;
        } else {
            p.elementos.push_back({ElementoLike::Caracter, false, clave(x), 0, 0});
        }
    }
}

inline bool coincideUno(const PatronLike& p, const ElementoLike& e, uint32_t k) {
    switch (e.tipo) {
    case ElementoLike::Caracter: return e.clave == k;
    case ElementoLike::Uno: return true;
    case ElementoLike::Clase: {
        bool dentro = false;
        for (uint32_t r = 0; r < e.rangos && !dentro; ++r) {
            const auto& rg = p.rangos[e.primerRango + r];
            dentro = k >= rg.first && k <= rg.second;
        }
        return dentro != e.negada;
    }
    case ElementoLike::Todos: break;
    }
    return false;
}

// Single-character elements and % only: the last % is the only point worth
// backtracking to.
bool coincide(const PatronLike& p, const uint32_t* s, size_t n) {
    const size_t np = p.elementos.size();
    size_t pi = 0, si = 0;
    size_t estrella = SIZE_MAX, marca = 0;
    while (si < n) {
        if (pi < np && p.elementos[pi].tipo == ElementoLike::Todos) {
            // Remembers where the '%' stands and lets it match nothing at first; marca is where
            // the text it has swallowed ends.
            estrella = pi++;
            marca = si;
            continue;
        }
        if (pi < np && coincideUno(p, p.elementos[pi], s[si])) {
            ++pi;
            ++si;
            continue;
        }
        if (estrella == SIZE_MAX) return false;
        // Lets the last '%' take one more character and retries right after it. For '%ab' on
        // 'aab', 'a' matches, 'b' fails against the second 'a', marca becomes 1 and 'ab' then
        // matches from there.
        pi = estrella + 1;
        si = ++marca;
    }
    while (pi < np && p.elementos[pi].tipo == ElementoLike::Todos) ++pi;
    return pi == np;
}

bool likeUtf8(const unsigned char* texto, int nt, const PatronLike& p) {
    // Reused from row to row so that matching does not allocate each time; its contents last for
    // one call.
    thread_local std::vector<uint32_t> claves;
    claves.clear();
    claves.reserve(static_cast<size_t>(nt));
    for (int i = 0; i < nt;) claves.push_back(clave(decodificar(texto, nt, i)));
    // The full text goes first because its blanks may be wanted: 'a ' matches 'a_' here, while it
    // matches 'a' only after the blanks are removed below.
    if (coincide(p, claves.data(), claves.size())) return true;
    // SQL Server ignores the trailing blanks of the text being matched.
    size_t n = claves.size();
    while (n > 0 && claves[n - 1] == kEspacio) --n;
    return n != claves.size() && coincide(p, claves.data(), n);
}

// SQLite calls this when it drops the stored pattern, so the object must have been created with
// new.
void borrarPatron(void* p) { delete static_cast<PatronLike*>(p); }

// SQLite turns 'x LIKE y ESCAPE z' into like(y, x, z), so the pattern is argument 0 and the text
// argument 1. A NULL in any of them makes the result NULL.
void funcionLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int k = 0; k < argc; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    char32_t escape = 0;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const std::vector<char32_t> c = aCaracteres(e, sqlite3_value_bytes(argv[2]));
        // The limit is counted in characters and not bytes, so an accented letter is accepted; an
        // empty escape is an error.
        if (c.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE debe ser un único carácter.", -1);
            return;
        }
        escape = c[0];
    }
    // SQLite keeps this data while argument 0 stays constant within the statement, which saves
    // compiling the pattern for each row. The escape may still change between rows, so it is
    // compared as well.
    auto* patron = static_cast<PatronLike*>(sqlite3_get_auxdata(ctx, 0));
    if (!patron || patron->escape != escape) {
        auto nuevo = std::make_unique<PatronLike>();
        compilar(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), escape, *nuevo);
        patron = nuevo.release();
        // Ownership passes to SQLite here, so the pointer has to be read back before it is used.
        sqlite3_set_auxdata(ctx, 0, patron, borrarPatron);
        // SQLite may free it at once when the pattern is not a constant.
        patron = static_cast<PatronLike*>(sqlite3_get_auxdata(ctx, 0));
        // Nothing was kept, so the pattern is compiled into a local object that serves this call
        // alone.
        if (!patron) {
            PatronLike local;
            compilar(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), escape, local);
            sqlite3_result_int(ctx, likeUtf8(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), local));
            return;
        }
    }
    sqlite3_result_int(ctx, likeUtf8(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), *patron));
}

// ---------------------------------------------------------------------------
// Dates

struct FechaHora {
    // The defaults are SQL Server's zero date, which is what an empty text or a bare time keeps.
    int anio = 1900, mes = 1, dia = 1, hora = 0, minuto = 0, segundo = 0;
};

const char* const kErrorConversion = "Error de conversión al convertir una cadena de caracteres en fecha y/u hora.";

// A cursor over n bytes that does not rely on a terminator. Past the end ver and verEn give '\0',
// so comparisons with a digit or separator simply fail.
class Lector {
public:
    Lector(const char* s, int n) : m_s(s), m_n(n) {}
    bool fin() const { return m_i >= m_n; }
    char ver() const { return fin() ? '\0' : m_s[m_i]; }
    char verEn(int desplazamiento) const {
        return m_i + desplazamiento < m_n ? m_s[m_i + desplazamiento] : '\0';
    }
    void blancos() {
        while (!fin() && (ver() == ' ' || ver() == '\t')) ++m_i;
    }
    // Up to max digits; the count read in *cifras.
    bool numero(int* valor, int max, int* cifras = nullptr) {
        // max lets run-together digits be read in parts, '20240131' as 4, 2 and 2. It also
        // prevents overflow, since the largest value passed is 9 and 999999999 fits an int.
        int v = 0, k = 0;
        while (!fin() && k < max && ver() >= '0' && ver() <= '9') {
            v = v * 10 + (ver() - '0');
            ++m_i;
            ++k;
        }
        if (cifras) *cifras = k;
        *valor = v;
        return k > 0;
    }
    bool signo(char c) {
        if (ver() != c) return false;
        ++m_i;
        return true;
    }
    // Looks ahead without moving, so that parsear can choose a format before reading anything.
    int restantesDigitos() const {
        int k = m_i;
        while (k < m_n && m_s[k] >= '0' && m_s[k] <= '9') ++k;
        return k - m_i;
    }
    bool palabra(const char* p) {
        const int l = static_cast<int>(std::strlen(p));
        if (m_i + l > m_n) return false;
        // Clearing bit 0x20 turns a lower-case letter into its capital, so p must be given in
        // capitals. The cursor moves only when the whole word matches.
        for (int k = 0; k < l; ++k)
            if ((m_s[m_i + k] & ~0x20) != p[k]) return false;
        m_i += l;
        return true;
    }

private:
    const char* m_s;
    int m_n;
    int m_i = 0;
};

// Seconds are optional. A failure can leave the cursor moved and *f half filled, so callers must
// give up on false.
bool leerHora(Lector& l, FechaHora* f) {
    if (!l.numero(&f->hora, 2)) return false;
    if (!l.signo(':')) return false;
    if (!l.numero(&f->minuto, 2)) return false;
    if (l.signo(':')) {
        if (!l.numero(&f->segundo, 2)) return false;
        // FechaHora holds whole seconds, so a fraction of up to nine digits is read and dropped
        // without rounding.
        if (l.signo('.') || l.signo(',')) {
            int descarte = 0;
            l.numero(&descarte, 9);
        }
    }
    l.blancos();
    // '12:30 AM' becomes 00:30, '1:05 PM' becomes 13:05 and '12:00 PM' stays at 12.
    if (l.palabra("PM")) {
        if (f->hora < 12) f->hora += 12;
    } else if (l.palabra("AM")) {
        if (f->hora == 12) f->hora = 0;
    }
    // numero accepts values up to 99, so the ranges are checked here, after the AM/PM change.
    return f->hora < 24 && f->minuto < 60 && f->segundo < 60;
}

// The number of digits decides, not the value: '49' gives 2049 and '50' gives 1950, while '0049'
// stays year 49.
int anioCompleto(int a, int cifras) {
    if (cifras > 2) return a;
    return a < 50 ? 2000 + a : 1900 + a;   // SQL Server's two-digit year cutoff (2049)
}

// The count of leading digits picks the format: four put the year first, eight are yyyymmdd, and
// one or two begin a bare time or a date with the year last. The whole text must be used up, so
// trailing characters other than blanks make it fail.
bool parsear(const char* s, int n, int estilo, FechaHora* f) {
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
    Lector l(s, n);
    l.blancos();
    *f = FechaHora{};
    if (l.fin()) return true;   // '' is 1900-01-01, as on SQL Server
    const int digitos = l.restantesDigitos();
    // Has to come before the date branch for one or two digits, which would reject the ':' as a
    // separator.
    if (digitos >= 1 && digitos <= 2 && l.verEn(digitos) == ':') {
        // A bare time: that time on 1900-01-01.
        if (!leerHora(l, f)) return false;
        l.blancos();
        return l.fin();
    }
    if (digitos == 4) {
        // yyyy-mm-dd, yyyy/mm/dd, yyyy.mm.dd
        l.numero(&f->anio, 4);
        // The second separator must equal the first, so '2024-01/31' is refused.
        const char sep = l.ver();
        if (sep != '-' && sep != '/' && sep != '.') return false;
        l.signo(sep);
        if (!l.numero(&f->mes, 2) || !l.signo(sep) || !l.numero(&f->dia, 2)) return false;
    } else if (digitos == 8) {
        // The eight digits have already been counted, so these reads cannot fail.
        l.numero(&f->anio, 4);
        l.numero(&f->mes, 2);
        l.numero(&f->dia, 2);
    } else if (digitos >= 1 && digitos <= 2) {
        int a = 0, b = 0, c = 0, cifras = 0;
        l.numero(&a, 2);
        const char sep = l.ver();
        if (sep != '-' && sep != '/' && sep != '.') return false;
        l.signo(sep);
        if (!l.numero(&b, 2) || !l.signo(sep) || !l.numero(&c, 4, &cifras)) return false;
        if (cifras != 2 && cifras != 4) return false;
        // Day first is the rule unless the style says otherwise: '03/04/2024' is 3 April under
        // style 0 and 4 March under 101.
        const bool mesPrimero = estilo == 101 || estilo == 110 || estilo == 1 || estilo == 10;
        f->dia = mesPrimero ? b : a;
        f->mes = mesPrimero ? a : b;
        f->anio = anioCompleto(c, cifras);
    } else {
        return false;
    }
    // After a 'T' a time is required; after blanks it may be absent, which leaves midnight.
    if (l.ver() == 'T' || l.ver() == 't') {
        l.signo(l.ver());
        if (!leerHora(l, f)) return false;
    } else {
        l.blancos();
        if (!l.fin() && !leerHora(l, f)) return false;
    }
    l.blancos();
    // The parts were read without range checks; isValid is what rejects a month 13 or 30 February.
    return l.fin() && QDate(f->anio, f->mes, f->dia).isValid();
}

// SQL Server reads numbers as days since 1900-01-01 (the fraction is the time).
FechaHora desdeNumero(double dias) {
    // floor and not truncation, so that negative numbers keep a positive time: 1.5 is 1900-01-02
    // 12:00:00 and -0.25 is 1899-12-31 18:00:00.
    const double base = std::floor(dias);
    FechaHora f;
    const QDate d = QDate(1900, 1, 1).addDays(static_cast<qint64>(base));
    f.anio = d.year();
    f.mes = d.month();
    f.dia = d.day();
    int seg = static_cast<int>(std::llround((dias - base) * 86400.0));
    // A fraction just short of a full day can round up to 86400, which would read as hour 24; it
    // is held at 23:59:59.
    if (seg >= 86400) seg = 86399;
    f.hora = seg / 3600;
    f.minuto = seg / 60 % 60;
    f.segundo = seg % 60;
    return f;
}

// Nulo and Error stay apart because a NULL date gives a NULL result, while unreadable text makes
// the query fail.
enum class Valor { Nulo, Ok, Error };

// The storage type decides: the integer 20240101 is a count of days, while the text '20240101' is
// 1 January 2024. estilo matters for text alone.
Valor leerFecha(sqlite3_value* v, int estilo, FechaHora* f) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return Valor::Nulo;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: *f = desdeNumero(sqlite3_value_double(v)); return Valor::Ok;
    default: break;
    }
    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return parsear(s, sqlite3_value_bytes(v), estilo, f) ? Valor::Ok : Valor::Error;
}

void resultadoFecha(sqlite3_context* ctx, const FechaHora& f) {
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.anio, f.mes, f.dia, f.hora,
                                f.minuto, f.segundo);
    // SQLITE_TRANSIENT makes SQLite copy the text, since buf is gone once this returns.
    sqlite3_result_text(ctx, buf, n, SQLITE_TRANSIENT);
}

qint64 diaJuliano(const FechaHora& f) { return QDate(f.anio, f.mes, f.dia).toJulianDay(); }
qint64 segundosDelDia(const FechaHora& f) { return f.hora * 3600 + f.minuto * 60 + f.segundo; }

// segundos must lie between 0 and 86399; a larger value would give an hour past 23 instead of the
// next day.
FechaHora desdeJuliano(qint64 jd, qint64 segundos) {
    FechaHora f;
    const QDate d = QDate::fromJulianDay(jd);
    f.anio = d.year();
    f.mes = d.month();
    f.dia = d.day();
    f.hora = static_cast<int>(segundos / 3600);
    f.minuto = static_cast<int>(segundos / 60 % 60);
    f.segundo = static_cast<int>(segundos % 60);
    return f;
}

// The result views the constant names in ParteFecha, not buf, so it stays valid after the return.
// NULL, empty text and names of 32 bytes or more give an empty view, which callers report as an
// unknown part.
std::string_view parteDe(sqlite3_value* v) {
    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!s) return {};
    char buf[32];
    const int n = sqlite3_value_bytes(v);
    if (n <= 0 || n >= 32) return {};
    for (int k = 0; k < n; ++k) buf[k] = static_cast<char>(s[k] >= 'a' && s[k] <= 'z' ? s[k] - 32 : s[k]);
    return ParteFecha(std::string_view(buf, static_cast<size_t>(n)));
}

// vx_fecha(x, style[, date only]): CONVERT(datetime, x, style) as ISO text.
void funcionFecha(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    FechaHora f;
    const int estilo = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    switch (leerFecha(argv[0], estilo, &f)) {
    case Valor::Nulo: sqlite3_result_null(ctx); return;
    case Valor::Error: sqlite3_result_error(ctx, kErrorConversion, -1); return;
    case Valor::Ok: break;
    }
    if (argc > 2 && sqlite3_value_int(argv[2]) != 0) f.hora = f.minuto = f.segundo = 0;
    resultadoFecha(ctx, f);
}

// fn_solo_fecha(x): the suite's dbo.FN_SOLO_FECHA, the date part of a date
// and time (midnight), as ISO text.
void funcionSoloFecha(sqlite3_context* ctx, int, sqlite3_value** argv) {
    FechaHora f;
    switch (leerFecha(argv[0], 0, &f)) {
    case Valor::Nulo: sqlite3_result_null(ctx); return;
    case Valor::Error: sqlite3_result_error(ctx, kErrorConversion, -1); return;
    case Valor::Ok: break;
    }
    f.hora = f.minuto = f.segundo = 0;
    resultadoFecha(ctx, f);
}

// vx_dateadd(part, n, date): DATEADD as SQL Server does it (adding a month to
// the 31st gives the last day of the next month).
void funcionDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    FechaHora f;
    switch (leerFecha(argv[2], 0, &f)) {
    case Valor::Nulo: sqlite3_result_null(ctx); return;
    case Valor::Error: sqlite3_result_error(ctx, kErrorConversion, -1); return;
    case Valor::Ok: break;
    }
    const std::string_view parte = parteDe(argv[0]);
    // A fractional count loses its decimals: 1.9 is taken as 1.
    const qint64 n = sqlite3_value_int64(argv[1]);
    qint64 jd = diaJuliano(f);
    qint64 seg = segundosDelDia(f);
    // Changes the day and leaves seg alone, so the time of day is kept. Years go through here as
    // twelve months: 29 February 2024 plus one year is 28 February 2025.
    auto sumarMeses = [&](qint64 meses) {
        const QDate d = QDate(f.anio, f.mes, f.dia).addMonths(static_cast<int>(meses));
        jd = d.toJulianDay();
    };
    if (parte == "year") sumarMeses(n * 12);
    else if (parte == "quarter") sumarMeses(n * 3);
    else if (parte == "month") sumarMeses(n);
    else if (parte == "day" || parte == "dayofyear" || parte == "weekday") jd += n;
    else if (parte == "week") jd += 7 * n;
    else if (parte == "hour" || parte == "minute" || parte == "second") {
        const qint64 paso = parte == "hour" ? 3600 : parte == "minute" ? 60 : 1;
        qint64 total = seg + n * paso;
        qint64 dias = total / 86400;
        total %= 86400;
        // Division in C++ rounds toward zero, so going back past midnight leaves a negative
        // remainder. 00:30 minus one hour gives -1800, which becomes 84600 on the day before,
        // 23:30.
        if (total < 0) {
            total += 86400;
            --dias;
        }
        jd += dias;
        seg = total;
    } else {
        sqlite3_result_error(ctx, "DATEADD: parte de fecha no reconocida.", -1);
        return;
    }
    resultadoFecha(ctx, desdeJuliano(jd, seg));
}

// vx_datediff(part, from, to): the number of part boundaries crossed, as
// SQL Server counts them (DATEDIFF(year, '2023-12-31', '2024-01-01') = 1).
void funcionDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    FechaHora a, b;
    const Valor va = leerFecha(argv[1], 0, &a);
    const Valor vb = leerFecha(argv[2], 0, &b);
    // Errors are checked before NULLs, so an unreadable date fails even when the other one is
    // NULL.
    if (va == Valor::Error || vb == Valor::Error) {
        sqlite3_result_error(ctx, kErrorConversion, -1);
        return;
    }
    if (va == Valor::Nulo || vb == Valor::Nulo) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view parte = parteDe(argv[0]);
    const qint64 ja = diaJuliano(a), jb = diaJuliano(b);
    // Both dates are turned into a running count of the unit and the counts are subtracted. From
    // 10:59 to 11:00 is thus one hour, and from 31 March to 1 April one quarter.
    qint64 r = 0;
    if (parte == "year") r = b.anio - a.anio;
    else if (parte == "quarter") r = (b.anio * 4 + (b.mes - 1) / 3) - (a.anio * 4 + (a.mes - 1) / 3);
    else if (parte == "month") r = (b.anio * 12 + b.mes) - (a.anio * 12 + a.mes);
    else if (parte == "day" || parte == "dayofyear" || parte == "weekday") r = jb - ja;
    else if (parte == "week") {
        // Weeks begin on Sunday; julian day 0 was a Monday.
        auto semana = [](qint64 jd) { return (jd + 1) >= 0 ? (jd + 1) / 7 : -((-(jd + 1) + 6) / 7); };
        // From a Saturday to the Sunday after it is one week; from that Sunday to the following
        // Saturday is none.
        r = semana(jb) - semana(ja);
    } else if (parte == "hour") r = (jb * 24 + b.hora) - (ja * 24 + a.hora);
    else if (parte == "minute") r = (jb * 1440 + b.hora * 60 + b.minuto) - (ja * 1440 + a.hora * 60 + a.minuto);
    else if (parte == "second") r = (jb * 86400 + segundosDelDia(b)) - (ja * 86400 + segundosDelDia(a));
    else {
        sqlite3_result_error(ctx, "DATEDIFF: parte de fecha no reconocida.", -1);
        return;
    }
    sqlite3_result_int64(ctx, r);
}

// ---------------------------------------------------------------------------
// Collation helpers

constexpr uint64_t kBitsAltos = 0x8080808080808080ull;
constexpr uint64_t kOchoBlancos = 0x2020202020202020ull;

// memcpy allows a load from any address without alignment or aliasing trouble. Eight bytes must be
// readable at p.
inline uint64_t ochoBytes(const unsigned char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The eight bytes of s from p on, blanks past its end (little-endian).
inline uint64_t ochoBytesConBlancos(const unsigned char* s, int n, int p) {
    if (p <= n - 8) return ochoBytes(s + p);
    if (p >= n) return kOchoBlancos;
    const int quedan = n - p;
    // Loads the last eight bytes of the text and shifts out those before p. With n = 10 and p = 8,
    // bytes 2 to 9 are loaded, a shift of 48 bits leaves bytes 8 and 9, and blanks fill the rest.
    if (n >= 8) return (ochoBytes(s + n - 8) >> (8 * (8 - quedan))) | (kOchoBlancos << (8 * quedan));
    // Short texts: two overlapping loads instead of a memcpy call per row.
    const unsigned char* q = s + p;
    uint64_t w;
    // With five bytes left, the loads cover bytes 0-3 and 1-4. The shared bytes land on the same
    // positions with equal values, so the OR leaves them intact.
    if (quedan >= 4) {
        uint32_t bajo, alto;
        std::memcpy(&bajo, q, 4);
        std::memcpy(&alto, q + quedan - 4, 4);
        w = bajo | (uint64_t(alto) << (8 * (quedan - 4)));
    } else if (quedan >= 2) {
        uint16_t bajo, alto;
        std::memcpy(&bajo, q, 2);
        std::memcpy(&alto, q + quedan - 2, 2);
        w = bajo | (uint64_t(alto) << (8 * (quedan - 2)));
    } else {
        w = *q;
    }
    return w | (kOchoBlancos << (8 * quedan));
}

// 'A'-'Z' to 'a'-'z' in eight bytes below 0x80 (no carry crosses a byte).
inline uint64_t minusculasAscii(uint64_t w) {
    // 'A' is 0x41 and reaches 0x80 with 0x3F added; 'Z' is 0x5A and only reaches 0x7F with 0x25,
    // while the character after it gets to 0x80. The bit left for capitals, moved two places
    // right, is the 0x20 that makes them lower case.
    const uint64_t desdeA = w + 0x3F3F3F3F3F3F3F3Full;   // high bit set from 'A' on
    const uint64_t trasZ = w + 0x2525252525252525ull;    // high bit set after 'Z'
    return w | (((desdeA & ~trasZ) & kBitsAltos) >> 2);
}

// Sign of s[i..n) against the blanks the shorter text is padded with.
int restoContraBlancos(const unsigned char* s, int n, int i) {
    while (i < n) {
        if (i <= n - 8 && ochoBytes(s + i) == kOchoBlancos) {
            i += 8;
            continue;
        }
        const unsigned char c = s[i];
        if (c == ' ') {
            ++i;
            continue;
        }
        // The first character that is not a blank decides. A tab sorts below a blank, so a text
        // ending in one comes before the same text without it.
        if (c < 0x80) return tabla().minuscula[c] < ' ' ? -1 : 1;
        const uint32_t k = clave(decodificar(s, n, i));
        if (k != kEspacio) return k < kEspacio ? -1 : 1;
    }
    return 0;
}

inline int compararUtf8(const unsigned char* a, int na, const unsigned char* b, int nb) {
    int i = 0, j = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Grouping and sorting compare mostly plain ASCII codes and names.
        // While both texts are ASCII they stay aligned byte for byte, so eight
        // bytes go at a time, the shorter text padded with the blanks it
        // compares as.
        const int fin = na > nb ? na : nb;
        int p = 0;
        for (; p < fin; p += 8) {
            const uint64_t wa = ochoBytesConBlancos(a, na, p), wb = ochoBytesConBlancos(b, nb, p);
            // The test comes before any comparison because the masks in minusculasAscii hold only
            // for bytes below 0x80.
            if ((wa | wb) & kBitsAltos) break;
            if (wa == wb) continue;
            const uint64_t la = minusculasAscii(wa), lb = minusculasAscii(wb);
            if (la == lb) continue;
            // In little-endian order the lowest differing byte is the earliest character; clearing
            // the low three bits moves from the differing bit to the start of its byte.
            const int corrimiento = std::countr_zero(la ^ lb) & ~7;
            return ((la >> corrimiento) & 0xFF) < ((lb >> corrimiento) & 0xFF) ? -1 : 1;
        }
        // No difference in any block, so 'ab' and 'AB  ' count as equal.
        if (p >= fin) return 0;
        // All bytes before p were ASCII and equal but for case, so p is a character boundary in
        // both texts. It may lie past the end of the shorter one; the loop is then skipped and the
        // tail is weighed against blanks.
        i = j = p;
    }
    const auto& minus = tabla().minuscula;
    while (i < na && j < nb) {
        const unsigned char ca = a[i], cb = b[j];
        if ((ca | cb) < 0x80) {
            if (ca != cb) {
                const unsigned char la = minus[ca], lb = minus[cb];
                if (la != lb) return la < lb ? -1 : 1;
            }
            ++i;
            ++j;
            continue;
        }
        // decodificar advances i and j separately, since equal keys can come from characters of
        // different byte lengths.
        const uint32_t ka = clave(decodificar(a, na, i));
        const uint32_t kb = clave(decodificar(b, nb, j));
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    // The shorter text counts as padded with blanks.
    if (i < na) return restoContraBlancos(a, na, i);
    // The longer text is now b, so the sign is turned round.
    if (j < nb) return -restoContraBlancos(b, nb, j);
    return 0;
}

// SQLite calls the collation directly, without another call in between.
int colacion(void*, int na, const void* a, int nb, const void* b) {
    return compararUtf8(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

}  // namespace

int Comparar(const char* a, int na, const char* b, int nb) {
    return compararUtf8(reinterpret_cast<const unsigned char*>(a), na, reinterpret_cast<const unsigned char*>(b), nb);
}

// Compiles the pattern anew on each call; an escape of 0 means none.
bool Like(QStringView texto, QStringView patron, char32_t escape) {
    const QByteArray t = texto.toUtf8(), p = patron.toUtf8();
    PatronLike compilado;
    compilar(reinterpret_cast<const unsigned char*>(p.constData()), static_cast<int>(p.size()), escape, compilado);
    return likeUtf8(reinterpret_cast<const unsigned char*>(t.constData()), static_cast<int>(t.size()), compilado);
}

// p must be in capitals already. 'Y' is the day of the year and not the year, and 'M' is the month
// while 'MI' and 'N' are minutes.
std::string_view ParteFecha(std::string_view p) {
    struct Par { std::string_view alias, parte; };
    static constexpr Par kPartes[] = {
        {"YEAR", "year"},       {"YY", "year"},     {"YYYY", "year"},     {"QUARTER", "quarter"},
        {"QQ", "quarter"},      {"Q", "quarter"},   {"MONTH", "month"},   {"MM", "month"},
        {"M", "month"},         {"DAYOFYEAR", "dayofyear"}, {"DY", "dayofyear"}, {"Y", "dayofyear"},
        {"DAY", "day"},         {"DD", "day"},      {"D", "day"},         {"WEEK", "week"},
        {"WK", "week"},         {"WW", "week"},     {"WEEKDAY", "weekday"}, {"DW", "weekday"},
        {"W", "weekday"},       {"HOUR", "hour"},   {"HH", "hour"},       {"MINUTE", "minute"},
        {"MI", "minute"},       {"N", "minute"},    {"SECOND", "second"}, {"SS", "second"},
        {"S", "second"},
    };
    for (const auto& par : kPartes)
        if (par.alias == p) return par.parte;
    return {};
}

// Text that is no date gives a null string, but empty text gives '1900-01-01 00:00:00'.
QString FechaIso(QStringView texto, int estilo) {
    const QByteArray u = texto.toUtf8();
    FechaHora f;
    if (!parsear(u.constData(), static_cast<int>(u.size()), estilo, &f)) return {};
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", f.anio, f.mes, f.dia, f.hora, f.minuto, f.segundo);
}

bool Registrar(sqlite3* db, const char* nombreColacion, QString* error) {
    // Reads sqlite3_errmsg right after the failed call, before another one on the connection
    // replaces the message.
    auto fallo = [&](const char* que) {
        if (error)
            *error = QStringLiteral("No se pudo preparar la conexión SQLite (%1): %2")
                         .arg(QString::fromUtf8(que), QString::fromUtf8(sqlite3_errmsg(db)));
        return false;
    };
    if (!db) {
        if (error) *error = QStringLiteral("No se pudo preparar la conexión SQLite: no hay conexión abierta.");
        return false;
    }
    // Indexes built with this collation are stored in its order, so a change to the keys requires
    // a REINDEX of existing databases.
    if (sqlite3_create_collation_v2(db, nombreColacion, SQLITE_UTF8, nullptr, colacion, nullptr) != SQLITE_OK)
        return fallo("colación");
    // SQLITE_DETERMINISTIC promises equal results for equal arguments, so a function added here
    // must not read the clock or other changing state.
    const int banderas = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Funcion {
        const char* nombre;
        int argumentos;
        void (*f)(sqlite3_context*, int, sqlite3_value**);
    };
    static constexpr Funcion kFunciones[] = {
        {"like", 2, funcionLike},          {"like", 3, funcionLike},          {"vx_fecha", 2, funcionFecha},
        {"vx_fecha", 3, funcionFecha},     {"vx_dateadd", 3, funcionDateAdd}, {"vx_datediff", 3, funcionDateDiff},
        {"fn_solo_fecha", 1, funcionSoloFecha},
    };
    // Registering 'like' replaces the function behind SQLite's LIKE operator on this connection. A
    // failure stops the loop and leaves what was already registered in place.
    for (const auto& f : kFunciones)
        if (sqlite3_create_function_v2(db, f.nombre, f.argumentos, banderas, nullptr, f.f, nullptr, nullptr,
                                       nullptr) != SQLITE_OK)
            return fallo(f.nombre);
    return true;
}

}  // namespace SqliteFunciones
