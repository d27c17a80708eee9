/*
 * Checks the sign that SqliteFunciones::Comparar gives for two UTF-8 texts against a slow
 * reference. The reference decodes one character at a time, turns it into a numeric key and lets
 * the first different key decide; what is left of the longer text is then compared with blanks. A
 * table of fixed pairs first proves the reference against orders written by hand, and random pairs
 * then compare both implementations. Both tests also swap the arguments and expect the opposite
 * sign.
 */
#include <gtest/gtest.h>

#include <QChar>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "SqliteFunciones.h"

// The collation compares eight ASCII bytes at a time; these tests hold it to
// the plain character-by-character comparison it replaced, kept here as the
// reference, on awkward pairs and on many random ones.

namespace {

int signo(int x) { return (x > 0) - (x < 0); }

// Sort keys for the code points below 256: the base letter in the bits from 8 up, the accent's
// rank in the low byte. So 'a' is 0x6100, 'á' 0x6102 and 'b' 0x6200: an accented letter sorts
// after its plain one and before the next letter.
struct ClavesReferencia {
    std::array<uint32_t, 256> clave{};
    std::array<unsigned char, 128> minuscula{};
    ClavesReferencia() {
        for (uint32_t c = 0; c < 256; ++c) clave[c] = c << 8;
        for (uint32_t c = 0; c < 128; ++c) {
            // Folding to lower case puts the signs between 'Z' and 'a' before the letters: '_' is
            // 0x5F and 'A' becomes 0x61. Folded to upper case, 'A' would be 0x41 and sort first.
            const uint32_t m = (c >= 'A' && c <= 'Z') ? c + 32 : c;
            minuscula[c] = static_cast<unsigned char>(m);
            clave[c] = m << 8;
        }
        struct Acento { unsigned char base; unsigned char rango; };
        // Entry k serves both 0xC0 + k and 0xE0 + k, the two cases of one letter. A base of 0
        // marks a position without a base letter.
        static constexpr Acento kAcentos[31] = {
            {'a', 1}, {'a', 2}, {'a', 3}, {'a', 4}, {'a', 5}, {'a', 6}, {'a', 7}, {'c', 1},
            {'e', 1}, {'e', 2}, {'e', 3}, {'e', 5}, {'i', 1}, {'i', 2}, {'i', 3}, {'i', 5},
            {'d', 1}, {'n', 4}, {'o', 1}, {'o', 2}, {'o', 3}, {'o', 4}, {'o', 5}, {0, 0},
            {'o', 6}, {'u', 1}, {'u', 2}, {'u', 3}, {'u', 5}, {'y', 2}, {0, 0},
        };
        for (int k = 0; k < 31; ++k) {
            const uint32_t mayus = 0xC0 + static_cast<uint32_t>(k), minus = 0xE0 + static_cast<uint32_t>(k);
            if (kAcentos[k].base) {
                // For k = 9, 'É' (0xC9) and 'é' (0xE9) both get {'e', 2}, that is 0x6502.
                clave[mayus] = clave[minus] = (uint32_t(kAcentos[k].base) << 8) | kAcentos[k].rango;
            } else if (mayus == 0xDE) {
                // 'Þ' and 'þ' share the key 0xFE00. The other entry without a base, 0xD7 and 0xF7,
                // is no case pair, so each keeps the key from the first loop.
                clave[mayus] = clave[minus] = minus << 8;
            }
        }
        // The loop ends at 0xFE, so 'ÿ' is set here. Its capital U+0178 lies outside the table and
        // gets here through toLower in claveReferencia.
        clave[0xFF] = (uint32_t('y') << 8) | 5;
    }
};

const ClavesReferencia& claves() {
    static const ClavesReferencia t;
    return t;
}

// Above Latin-1 the character is folded first and looked up again if that brings it below 256: the
// Kelvin sign U+212A becomes 'k' and gets 0x6B00. Other characters use the folded code point
// shifted by 8, on the same scale as the table.
uint32_t claveReferencia(char32_t c) {
    if (c < 256) return claves().clave[c];
    const char32_t m = QChar::toLower(c);
    if (m < 256) return claves().clave[m];
    return uint32_t(m) << 8;
}

// Reads the character at s[i] and moves i past it; i must be below n. A byte that starts no
// complete sequence is returned as its own value and only that byte is consumed, so every call
// advances, and a lone 0xE9 compares equal to a well-formed 'é'.
char32_t decodificarReferencia(const unsigned char* s, int n, int& i) {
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
    // The last continuation byte would be at i + extra, which must not pass n - 1. For a lone
    // 0xC3, n is 1 and extra is 1, so the byte stands for itself.
    if (i + extra > n - 1) {
        ++i;
        return b;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char x = s[i + k];
        if ((x & 0xC0) != 0x80) {
            ++i;
            return b;
        }
        c = (c << 6) | (x & 0x3F);
    }
    i += extra + 1;
    return c;
}

int compararReferencia(const std::string& ta, const std::string& tb) {
    const auto* a = reinterpret_cast<const unsigned char*>(ta.data());
    const auto* b = reinterpret_cast<const unsigned char*>(tb.data());
    const int na = static_cast<int>(ta.size()), nb = static_cast<int>(tb.size());
    constexpr uint32_t kEspacio = uint32_t(' ') << 8;
    const auto& minus = claves().minuscula;
    int i = 0, j = 0;
    while (i < na && j < nb) {
        const unsigned char ca = a[i], cb = b[j];
        // Only when both bytes are ASCII can the two indexes move together by one; otherwise each
        // side advances by the length of its own character.
        if ((ca | cb) < 0x80) {
            if (ca != cb) {
                const unsigned char la = minus[ca], lb = minus[cb];
                if (la != lb) return la < lb ? -1 : 1;
            }
            ++i;
            ++j;
            continue;
        }
        const uint32_t ka = claveReferencia(decodificarReferencia(a, na, i));
        const uint32_t kb = claveReferencia(decodificarReferencia(b, nb, j));
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    // Only trailing blanks count as nothing: "abc" equals "abc   ", but a leftover 0x1F (key
    // 0x1F00, below the blank's 0x2000) makes the longer text the smaller one.
    while (i < na) {
        const uint32_t k = claveReferencia(decodificarReferencia(a, na, i));
        if (k != kEspacio) return k < kEspacio ? -1 : 1;
    }
    while (j < nb) {
        const uint32_t k = claveReferencia(decodificarReferencia(b, nb, j));
        if (k != kEspacio) return kEspacio < k ? -1 : 1;
    }
    return 0;
}

// Copies into exactly sized buffers so that a read past either end is seen
// by the sanitizers.
int comparar(const std::string& a, const std::string& b) {
    // For an empty text data() may be null, so Comparar must cope with a null pointer of length 0.
    const std::vector<char> ca(a.begin(), a.end()), cb(b.begin(), b.end());
    return SqliteFunciones::Comparar(ca.data(), static_cast<int>(ca.size()), cb.data(), static_cast<int>(cb.size()));
}

std::string visible(const std::string& s) {
    std::string r;
    for (const unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            r += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            r += buf;
        }
    }
    return r;
}

}  // namespace

TEST(Colacion, CasosDificilesComoLaComparacionCaracterPorCaracter) {
    using namespace std::string_literals;
    struct Par {
        std::string a, b;
        int orden;
    };
    // Exactly 24 bytes, three blocks of eight, so what each row appends starts on a block
    // boundary.
    const std::string largo = "PRODUCTOS DE LIMPIEZA Y ";
    // The s suffix keeps embedded NULs, which a plain literal would lose along with all that
    // follows them.
    const Par pares[] = {
        {"", "", 0},
        {"", "        ", 0},
        {"", "                 ", 0},
        {"   ", "\t", 1},
        {"abc", "abc         ", 0},
        {"ABCDEFGH", "abcdefgh", 0},
        {"ABCDEFGHIJ", "abcdefghij        ", 0},
        {"abcdefgh", "abcdefgi", -1},
        {"abcdefghZ", "abcdefgha", 1},
        {"abcdefgh", "abcdefgh!", -1},
        {"abcdefgh", "abcdefgh\x1f", 1},
        {"abc\0"s, "abc", -1},
        {"abcdefgh\0"s, "abcdefgh", -1},
        {"a\0b"s, "a\0c"s, -1},
        {"a\0b"s, "A\0B"s, 0},
        {"@", "`", -1},
        {"[", "a", -1},
        {"[", "Z", -1},
        {"~", "\x7f", -1},
        {"_", "A", -1},
        {"12345678 9", "12345678  9", 1},
        {"abcdefg h", "abcdefg  h", 1},
        {"sin blancos", "sin blancos \x01", 1},
        {"sin blancos", "sin blancos  !", -1},
        {largo + "PERFUMERIA", largo + "perfumería", -1},
        {largo + "PERFUMERÍA", largo + "perfumería   ", 0},
        {largo + "Ñ", largo + "ñ", 0},
        {largo + "N", largo + "ñ", -1},
        {largo + "ñ", largo + "O", -1},
        {"ÁRBOL", "árbol", 0},
        {"ÁRBOLES PARA", "árboles para  ", 0},
        {"añoañoañoaño", "AÑOAÑOAÑOAÑO", 0},
        {"Straße", "STRASSE", 1},
        {"ẞ", "ß", 0},
        {"İ", "i", 1},
        {"Kelvin", "\xe2\x84\xaa" "elvin", 0},
        {"ΩMEGA", "ωmega", 0},
        {"abcdefgh😀", "ABCDEFGH😀  ", 0},
        {"\xff", "\xc3\xbf", 0},
        {"\xe9", "é", 0},
        {"\xc3", "\xc3", 0},
        {"\xc3", "\xc3 ", 0},
        {"abcdefg\xc3", "abcdefg\xc3\xa9", -1},
        {"abcdefgh\xc3", "ABCDEFGH\xc3", 0},
        {"\xf0\x9f", "\xf0\x9f\x98", -1},
        {"\x80", "\x7f", 1},
        {"texto\xa0", "texto", 1},
        {"é", "éé", -1},
        {"é ", "é", 0},
        {"zzzzzzzzzzzzzzzzzzzz", "zzzzzzzzzzzzzzzzzzz", 1},
        {"ZZZZZZZZZZZZZZZZZZZ ", "zzzzzzzzzzzzzzzzzzz", 0},
    };
    for (const Par& p : pares) {
        SCOPED_TRACE(visible(p.a) + " / " + visible(p.b));
        // The reference is asserted first: if it disagrees with the row, the test stops before
        // judging Comparar by it.
        ASSERT_EQ(signo(compararReferencia(p.a, p.b)), p.orden);
        EXPECT_EQ(signo(comparar(p.a, p.b)), p.orden);
        EXPECT_EQ(signo(comparar(p.b, p.a)), -p.orden);
    }
}

TEST(Colacion, ParesAlAzarComoLaComparacionCaracterPorCaracter) {
    // Fragments chosen to meet every branch: case, blanks, control bytes, the
    // bytes around 'A'-'Z', Latin-1 accents, other scripts, folds that change
    // the length, and broken UTF-8.
    const std::vector<std::string> trozos = {
        "a", "A", "z", "Z", "m", "M", "0", "9", " ", "  ", "        ", "\t", std::string(1, '\0'), "\x1f", "@", "[",
        "`", "{", "~", "\x7f", "_", "-", "é", "É", "e", "ñ", "Ñ", "n", "ÿ", "Ÿ", "ß", "ẞ", "İ", "i", "\xe2\x84\xaa",
        "k", "Ω", "ω", "😀", "\xff", "\xc3", "\xe9", "\x80", "\xf0\x9f", "\xe2\x84", "PRODUCTOS ", "limpieza",
    };
    // The fixed seed makes a failing pair come up again on the next run.
    std::mt19937 azar(20261214);
    auto entre = [&](int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar); };
    auto texto = [&](int maxTrozos) {
        std::string s;
        for (int k = entre(0, maxTrozos); k > 0; --k) s += trozos[static_cast<size_t>(entre(0, int(trozos.size()) - 1))];
        return s;
    };
    // Most pairs share a start, as rows of one group do.
    auto variante = [&](std::string s) {
        switch (entre(0, 5)) {
        case 0: return texto(12);
        case 1:
            for (char& c : s)
                if (c >= 'a' && c <= 'z' && entre(0, 1)) c = static_cast<char>(c - 32);
            return s;
        case 2: return s + std::string(static_cast<size_t>(entre(1, 12)), ' ');
        // The cut falls on any byte, so it may split a multibyte character and leave broken UTF-8
        // at the end.
        case 3: return s.substr(0, static_cast<size_t>(entre(0, int(s.size()))));
        case 4: {
            const size_t corte = static_cast<size_t>(entre(0, int(s.size())));
            return s.substr(0, corte) + texto(3) + s.substr(corte);
        }
        default: return s + texto(3);
        }
    };
    int iguales = 0, menores = 0, mayores = 0;
    for (int n = 0; n < 200000; ++n) {
        const std::string a = texto(n % 2 ? 6 : 24);
        const std::string b = variante(a);
        const int esperado = signo(compararReferencia(a, b));
        if (signo(comparar(a, b)) != esperado || signo(comparar(b, a)) != -esperado) {
            ADD_FAILURE() << visible(a) << " / " << visible(b) << ": se esperaba " << esperado;
            return;
        }
        (esperado == 0 ? iguales : esperado < 0 ? menores : mayores)++;
    }
    // The pairs must exercise all three outcomes in earnest.
    EXPECT_GT(iguales, 10000);
    EXPECT_GT(menores, 10000);
    EXPECT_GT(mayores, 10000);
}
