#pragma once
#include <QString>
#include <QStringView>
#include <cstdint>

// A growable UTF-16 text buffer: the storage grows by whole chunks (8192
// characters unless set), so an append copies only the new piece. Counts and
// positions are in characters; the sizes are kept in bytes and must stay
// within 32 bits (error 6 otherwise). Positions out of range raise error 9
// before anything changes.
class cStringBuilder {
public:
    int Length() const { return usedBytes_ / 2; }
    int Capacity() const { return capacityBytes_ / 2; }
    int ChunkSize() const { return chunkBytes_ / 2; }
    // A size below one character is ignored: growth could not make progress.
    void setChunkSize(int iChunkSize);

    QString toString() const;
    // Replaces the whole text; an empty text releases the buffer as Clear.
    void setTheString(QStringView sThis);
    void Clear();

    void Append(QStringView sThis);
    void AppendNL(QStringView sThis);
    // Inserts so that sThis begins after the first iIndex characters.
    void Insert(int iIndex, QStringView sThis);
    // Removes lLen characters that begin after the first iIndex characters.
    void Remove(int iIndex, int lLen);
    // 1-based position of sToFind at or after lStartIndex (1-based; 0 or less
    // is the start), 0 when none. compare 0 code unit by code unit, 1 without
    // regard to case.
    int Find(QStringView sToFind, int lStartIndex = 0, int compare = 0) const;
    // Gives back spare room beyond one chunk.
    void HeapMinimize();

private:
    void Grow(std::int64_t neededBytes);
    char16_t* At(std::int32_t byteOffset);

    QString storage_;
    std::int32_t chunkBytes_ = 16384;
    std::int32_t usedBytes_ = 0;
    std::int32_t capacityBytes_ = 0;
};
