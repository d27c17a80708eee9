/*
 * Damages a few JSON texts at random and reads each result, checking that every read returns
 * within a CPU limit and that no fault text means a root that is not empty. Mutar draws its
 * changes from a generator with a fixed seed, so the same build reads the same texts on each run.
 * The last test replaces the damage with extreme nesting, which must end in a fault.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "JSON.h"
#include "JsonPrueba.h"
#include "Relojes.h"

namespace {

const QString kSemillas[] = {
    "{'a':1,'b':[1,2,{'c':'x'}],\"d\":null,e:true}",
    "( [1, 2, /* c */ 3] ) // tail",
    "[{'set': {'name': 'v', 'value': 'abc'}}, {'get': {'name': 'v'}}]",
    "{\"k\\\"ey\": \"va\\u00e9l\\n\\\\\", 'x': -1.5e-3, 'y': [[],{}]}",
    "[\"\\uD83D\\uDE00\", 'it\\'s', 79228162514264337593543950335]",
};

// Byte-level mutations: truncations, flips, inserted quotes, slashes,
// stars, backslashes, "\u" at the end, lone surrogates, brackets.
QString Mutar(QString s, QRandomGenerator& rng) {
    const int cambios = 1 + rng.bounded(4);
    for (int k = 0; k < cambios; ++k) {
        const int n = static_cast<int>(s.size());
        // Can equal n, so that an insertion may land at the end; the cases that touch an existing
        // character check p < n first.
        const int p = n ? rng.bounded(n + 1) : 0;
        switch (rng.bounded(10)) {
        case 0: s.truncate(p); break;
        case 1:
            // Flips one of the 16 bits of the character: bit 5 turns "[" (0x5B) into "{" (0x7B).
            if (p < n) s[p] = QChar(static_cast<char16_t>(s[p].unicode() ^ (1u << rng.bounded(16))));
            break;
        case 2: s.insert(p, rng.bounded(2) ? QChar('"') : QChar('\'')); break;
        case 3: s.insert(p, QChar('/')); break;
        case 4: s.insert(p, QChar('*')); break;
        case 5: s.insert(p, QChar('\\')); break;
        case 6: s += QStringLiteral("\\u"); break;
        // Covers 0xD800 to 0xDFFF, high and low surrogates alike.
        case 7: s.insert(p, QChar(static_cast<char16_t>(0xD800 + rng.bounded(0x800)))); break;
        case 8: s.insert(p, QString(1 + rng.bounded(40), rng.bounded(2) ? QChar('[') : QChar('{'))); break;
        case 9:
            if (p < n) s.remove(p, 1 + rng.bounded(3));
            break;
        }
    }
    return s;
}

// Every read returns, either clean with a root or with a fault text.
TEST(JsonFuzz, EveryMutatedTextReturnsCleanOrWithFaults) {
    QRandomGenerator rng(20261213);
    const qint64 cpu = prueba::TiempoCpuMs();
    int limpias = 0, conFaltas = 0;
    for (int i = 0; i < 20000; ++i) {
        const QString texto = Mutar(kSemillas[i % std::size(kSemillas)], rng);
        const JSONValue root = JSON::ReadJson(texto);
        const QString faltas = JSON::ReadErrors();
        if (faltas.isEmpty()) {
            ASSERT_FALSE(root.IsEmpty()) << texto.toStdString();
            ++limpias;
        } else {
            ++conFaltas;
        }
        // Run for its walk through the tree, partial trees of faulty texts included; the result is
        // not compared.
        Dump(root);
    }
    // Both outcomes must occur, or the loop would have tested just one of its branches.
    EXPECT_GT(limpias, 0);
    EXPECT_GT(conFaltas, 0);
    // No read hangs or runs away: the reads' own CPU time, which a busy machine does not stretch.
    EXPECT_LT(prueba::TiempoCpuMs() - cpu, 20000);
}

TEST(JsonFuzz, HundredThousandBracketsDeepEndsWithAFault) {
    for (const QString& texto : {QString(100000, '['), QString(100000, '{'),
                                 QString(50000, '[') + QString(50000, '{'),
                                 QStringLiteral("{a:") + QString(100000, '[')}) {
        JSON::ReadJson(texto);
        EXPECT_FALSE(JSON::ReadErrors().isEmpty());
    }
}

}  // namespace
