/*
 * Feeds texts to JSON::ReadJson and checks both parts of its answer: the root it returns, compared
 * through Dump, and the fault text that JSON::ReadErrors gives afterwards. That text is state kept
 * between calls, so each check of ReadErrors has to come before the next read. The table fixes
 * which lenient forms read without a fault and how much of the tree is left when there is one; the
 * other tests cover member order, array bounds, depth and running time.
 */
#include <gtest/gtest.h>

#include "JSON.h"
#include "JsonPrueba.h"
#include "Relojes.h"
#include "RunTimeError.h"

namespace {

// Ends each fault line in the expected texts; "Invalid JSON" is the one fault that comes without
// it.
const QString CRLF = QStringLiteral("\r\n");

// One text with the exact tree and fault text it must give. An empty faltas means the read must
// end without faults.
struct Caso {
    QString texto;
    QString arbol;   // Dump of the root
    QString faltas;  // the error text
};

TEST(JsonReader, ReadsTheLenientFormsAndListsItsFaults) {
    const QString tm = QStringLiteral("Type mismatch: ");
    // Positions in the faults count from 1: in "[1, nul, 2]" the word starts at the fifth
    // character. What was read before a fault stays in the tree, there "[1]", and a repeated key
    // keeps its first value. The largest number that fits is 79228162514264337593543950335; one
    // more is an overflow.
    const Caso casos[] = {
        {"", "~", "Invalid JSON"},
        {"  // only a comment\n /* and a block */ ", "~", "Invalid JSON"},
        {"5", "~", "Invalid JSON"},
        {"( [1, 2] )", "[1,2]", ""},
        {"// lead\n[1, /* between */ 2]", "[1,2]", ""},
        {"{a:1}", "{a:1}", ""},
        {"{'a':'x'}", "{a:\"x\"}", ""},
        {"{\"first name\": 1}", "{firstname:1}", ""},
        {"[1 2]", "[1,2]", ""},
        {"[,1,2]", "[1,2]", ""},
        {"[1,]", "[1]", tm + "]" + CRLF},
        {"{'a':1,}", "{a:1,}:~}", "Missing '}': {'a':1,}" + CRLF},
        {"{'a':1,'a':2}", "{a:1}",
         "This key is already associated with an element of this collection: a" + CRLF},
        {"{'k' 1}", "{k:1}", "Invalid Key at position 6 : k" + CRLF},
        {"{\"k\" 1}", "{k:1}", "Invalid Key at position 6 : k" + CRLF},
        {"{'a':TRUE}", "{}", tm + "a" + CRLF},
        {"{\"a'b\":1}", "{ab:1}:~}", "Missing '}': {\"a'b\":1}" + CRLF},
        {"['\\u00e9\\n\\q']", QString("[\"") + QChar(0xE9) + "\nq\"]", ""},
        {"['abc", "[\"abc\"]", "Missing ']': ['abc" + CRLF},
        {"[1", "[~]", "Missing ']': [1" + CRLF},
        {"[1 /* a*b */ , 2]", "[1]", "Missing ']': [1 /* a*b */ , 2]" + CRLF},
        {"[true, false, null, -0.5e1, 'it''s']", "[true,false,null,-5,\"it\",\"s\"]", ""},
        {"{'o':{'p':[1,{'q':null}]},'z':2}", "{o:{p:[1,{q:null}]},z:2}", ""},
        // Misspelt literals: the array ends at the word; an object reads on.
        {"[tru]", "[]", "Invalid Boolean at position 2 : tru]" + CRLF},
        {"[1, nul, 2]", "[1]", "Invalid null value at position 5 : nul, 2]" + CRLF},
        {"{'a':tru}", "{a:false,tru}:~}", "Invalid Boolean at position 6 : tru}" + CRLF + "Missing '}': {'a':tru}" + CRLF},
        // "." is the decimal point whatever the locale; decimals are exact.
        {"[2.5, 0.1, 79228162514264337593543950335, 1.0000000000000000000000000001]",
         "[2.5,0.1,79228162514264337593543950335,1.0000000000000000000000000001]", ""},
        {"[79228162514264337593543950336]", "[]", "Overflow: ]" + CRLF},
        {"[1.2.3]", "[]", tm + "]" + CRLF},
        // Tails are cut to 20 characters.
        {"[tru" + QString(100, 'x') + "]", "[]", "Invalid Boolean at position 2 : tru" + QString(17, 'x') + CRLF},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const JSONValue root = JSON::ReadJson(c.texto);
        EXPECT_EQ(Dump(root), c.arbol);
        EXPECT_EQ(JSON::ReadErrors(), c.faltas);
    }
}

TEST(JsonReader, KeepsMembersInTextOrderAndKeysCaseSensitive) {
    const JSONValue root = JSON::ReadJson("{'z':1,'a':2,'A':3}");
    // Stops the test here when the root is no object, since the next line dereferences Object().
    ASSERT_EQ(root.kind(), JSONValue::Kind::Object);
    const JSONObject& o = *root.Object();
    ASSERT_EQ(o.Count(), 3);
    // Keys count from 0, unlike array items. A key that is not there, such as "Z", gives an empty
    // value and no error.
    EXPECT_EQ(o.Key(0), "z");
    EXPECT_EQ(o.Key(2), "A");
    EXPECT_EQ(o.Item("a").Number(), Decimal(2));
    EXPECT_TRUE(o.Item("Z").IsEmpty());
}

TEST(JsonReader, ArraysCountFromOne) {
    const JSONValue root = JSON::ReadJson("['a','b']");
    EXPECT_EQ(root.Array()->Item(1).Text(), "a");
    EXPECT_EQ(root.Array()->Item(2).Text(), "b");
    // The valid indexes of two items are 1 and 2, so the neighbours on both sides must raise the
    // error.
    EXPECT_THROW(root.Array()->Item(0), RunTimeError);
    EXPECT_THROW(root.Array()->Item(3), RunTimeError);
}

TEST(JsonReader, ASecondReadReplacesTheFaultsOfTheFirst) {
    JSON::ReadJson("[1");
    EXPECT_FALSE(JSON::ReadErrors().isEmpty());
    JSON::ReadJson("[1]");
    EXPECT_EQ(JSON::ReadErrors(), "");
}

TEST(JsonReader, DeepNestingEndsWithOneFaultLine) {
    const QString profundo = QString(100000, '[');
    const JSONValue root = JSON::ReadJson(profundo);
    EXPECT_EQ(root.kind(), JSONValue::Kind::Array);
    // The 513th bracket is the first one too deep, and the read stops there: one line in all, not
    // one more for each array left open.
    EXPECT_EQ(JSON::ReadErrors(), "Nesting deeper than 512 levels at position 513" + CRLF);

    // 512 levels still read cleanly.
    const QString justo = QString(512, '[') + QString(512, ']');
    JSON::ReadJson(justo);
    EXPECT_EQ(JSON::ReadErrors(), "");
}

// A megabyte of bad literals inside an object, or of tiny strings, reads in
// time proportional to its size.
TEST(JsonReader, ReadingStaysLinear) {
    // The size grows with each round and goes into the key, so no key written here repeats.
    QString malas = QStringLiteral("{");
    while (malas.size() < 1000000) malas += QStringLiteral("'k%1':tru ").arg(malas.size());
    QString cadenas = QStringLiteral("[");
    while (cadenas.size() < 1000000) cadenas += QStringLiteral("'a','\\u0041',");
    cadenas += QStringLiteral("'") + QString(1000000, 'z') + QStringLiteral("']");
    // Taken once both texts are built, so that only the reads count.
    const qint64 cpu = prueba::TiempoCpuMs();
    JSON::ReadJson(malas);
    // Each fault quotes a cut tail, so the fault text stays in proportion to the input. Quoting
    // the whole rest each time would make it grow with the square of the size.
    EXPECT_LT(JSON::ReadErrors().size(), 12 * malas.size());
    JSON::ReadJson(cadenas);
    EXPECT_EQ(JSON::ReadErrors(), "");
    // A quadratic reader needs hours on these megabyte texts; a linear one a
    // second or two. Its own CPU time, which a busy machine does not stretch.
    EXPECT_LT(prueba::TiempoCpuMs() - cpu, 60000);
}

}  // namespace
