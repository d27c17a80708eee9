/*
 * Checks cStringBuilder as a buffer whose capacity is kept apart from the length of its text and
 * grows by whole chunks. The tests edit a short text and look at the text and the capacity
 * together, since HeapMinimize, an empty text and Clear give room back in different amounts. A
 * position out of range raises a RunTimeError, which ErrorOf turns into its number, and must leave
 * the text as it was.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RunTimeError.h"
#include "cStringBuilder.h"

namespace {

// The number of the run-time error the step raises, 0 when none.
int ErrorOf(const std::function<void()>& step) {
    // Catches RunTimeError alone; another exception goes on to the test framework and fails the
    // test.
    try {
        step();
    } catch (const RunTimeError& e) {
        return e.Number();
    }
    return 0;
}

// Three characters in one default chunk, which leaves room for the small edits of the tests to
// stay within 8192.
cStringBuilder Abc() {
    cStringBuilder sb;
    sb.Append(u"abc");
    return sb;
}

TEST(StringBuilder, NewInstanceIsEmptyWithTheDefaultChunk) {
    cStringBuilder sb;
    EXPECT_EQ(sb.Length(), 0);
    // Nothing is reserved until the first text arrives.
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(sb.toString(), "");
}

TEST(StringBuilder, GrowsByWholeChunks) {
    struct Caso {
        int chunk;
        int length;
        int capacity;
    };
    // The capacity is the length rounded up to a multiple of the chunk: 10 in chunks of 4 gives
    // 12, 12 stays at 12, and 8193 needs a second chunk of 8192.
    const Caso casos[] = {{8192, 3, 8192}, {8192, 8193, 16384}, {4, 10, 12}, {4, 12, 12}, {1, 5, 5}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.length);
        cStringBuilder sb;
        sb.setChunkSize(c.chunk);
        sb.Append(QString(c.length, 'x'));
        EXPECT_EQ(sb.Length(), c.length);
        EXPECT_EQ(sb.Capacity(), c.capacity);
    }
}

TEST(StringBuilder, InsertsAndRemovesInPlaceOrRaisesNineLeavingTheText) {
    struct Caso {
        const char* operacion;
        std::function<void(cStringBuilder&)> paso;
        const char* texto;
        int error;
    };
    // Positions count from 0. Insert takes 0 to the length, so 3 appends and 4 is refused. Remove
    // needs position plus count within the length: 3 + 0 passes, 2 + 2 does not.
    const Caso casos[] = {
        {"insert x at 0", [](cStringBuilder& s) { s.Insert(0, u"x"); }, "xabc", 0},
        {"insert x at 3", [](cStringBuilder& s) { s.Insert(3, u"x"); }, "abcx", 0},
        {"insert x at 1", [](cStringBuilder& s) { s.Insert(1, u"xy"); }, "axybc", 0},
        {"insert x at 4", [](cStringBuilder& s) { s.Insert(4, u"x"); }, "abc", 9},
        {"insert x at -1", [](cStringBuilder& s) { s.Insert(-1, u"x"); }, "abc", 9},
        {"remove 1 at 1", [](cStringBuilder& s) { s.Remove(1, 1); }, "ac", 0},
        {"remove 0 at 3", [](cStringBuilder& s) { s.Remove(3, 0); }, "abc", 0},
        {"remove 2 at 2", [](cStringBuilder& s) { s.Remove(2, 2); }, "abc", 9},
        {"remove -1 at 2", [](cStringBuilder& s) { s.Remove(2, -1); }, "abc", 9},
        {"remove 1 at -1", [](cStringBuilder& s) { s.Remove(-1, 1); }, "abc", 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operacion);
        cStringBuilder sb = Abc();
        EXPECT_EQ(ErrorOf([&] { c.paso(sb); }), c.error);
        EXPECT_EQ(sb.toString(), c.texto);
        EXPECT_EQ(sb.Capacity(), 8192);
    }
}

TEST(StringBuilder, InsertLongerThanTheSpareRoomGrowsByAsManyChunksAsNeeded) {
    cStringBuilder sb;
    sb.setChunkSize(4);
    sb.Append(u"abc");
    // 3 + 10 = 13 characters need four chunks of 4, so adding one chunk to the first would not be
    // enough.
    sb.Insert(1, QString(10, 'x'));
    EXPECT_EQ(sb.toString(), "a" + QString(10, 'x') + "bc");
    EXPECT_EQ(sb.Capacity(), 16);
}

TEST(StringBuilder, FindsWithinTheTextOnly) {
    cStringBuilder sb = Abc();
    // The result counts from 1, and 0 means not found. A start of 0 searches from the beginning, a
    // start past the end finds nothing without an error, and a last argument of 1 ignores case.
    EXPECT_EQ(sb.Find(u"c", 0, 0), 3);
    EXPECT_EQ(sb.Find(u"b", 3, 0), 0);
    EXPECT_EQ(sb.Find(u"B", 1, 0), 0);
    EXPECT_EQ(sb.Find(u"B", 1, 1), 2);
    EXPECT_EQ(sb.Find(u"a", 9, 0), 0);
    // The removed "c" still stands in the spare room.
    sb.Remove(2, 1);
    EXPECT_EQ(sb.Find(u"c", 0, 0), 0);
    // A match may not begin in the text and end in the spare room either.
    EXPECT_EQ(sb.Find(u"bc", 0, 0), 0);
}

TEST(StringBuilder, HeapMinimizeKeepsAtMostOneChunkOfSpareRoom) {
    cStringBuilder sb;
    sb.Append(QString(20000, 'x'));
    EXPECT_EQ(sb.Capacity(), 24576);
    // Leaves 100 of the 20000 characters, so two of the three chunks can go.
    sb.Remove(100, 19900);
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8192);
    EXPECT_EQ(sb.toString(), QString(100, 'x'));

    // Here the spare room is 16384 - 10000 = 6384, less than a chunk, so nothing is released.
    cStringBuilder grande;
    grande.Append(QString(10000, 'y'));
    grande.HeapMinimize();
    EXPECT_EQ(grande.Capacity(), 16384);
    EXPECT_EQ(grande.Length(), 10000);
}

TEST(StringBuilder, TheStringReplacesWithoutShrinkingAndEmptyReleases) {
    cStringBuilder sb;
    sb.Append(u"something longer");
    sb.setTheString(u"abc");
    EXPECT_EQ(sb.Capacity(), 8192);
    EXPECT_EQ(sb.Length(), 3);
    EXPECT_EQ(sb.toString(), "abc");
    sb.setTheString(u"");
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    sb.setChunkSize(4);
    sb.Append(u"x");
    sb.Clear();
    EXPECT_EQ(sb.Capacity(), 0);
    // Clear gives up the buffer but keeps the chunk size that was set.
    EXPECT_EQ(sb.ChunkSize(), 4);
}

TEST(StringBuilder, AppendNLAddsCrLfAndBadChunkSizesAreRefused) {
    cStringBuilder sb;
    sb.AppendNL(u"x");
    EXPECT_EQ(sb.toString(), "x\r\n");
    // The line end counts as two characters.
    EXPECT_EQ(sb.Length(), 3);

    // A size of 0 leaves 8192 without an error, while the oversized one raises error 6 and changes
    // nothing.
    sb.setChunkSize(0);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(ErrorOf([&] { sb.setChunkSize(0x40000000); }), 6);
    EXPECT_EQ(sb.ChunkSize(), 8192);
}

}  // namespace
