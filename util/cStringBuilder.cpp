/*
 * Keeps text at the front of a QString that is larger than the text and padded with spaces.
 * storage_ holds capacityBytes_ / 2 characters, and usedBytes_, never above capacityBytes_, marks
 * where the text ends, so readers must cut at Length(). Writers call Grow first and At afterwards,
 * because growing may move the storage and leave an earlier pointer dangling.
 */
#include "cStringBuilder.h"

#include <cstring>
#include <limits>

#include "RunTimeError.h"

namespace {
constexpr std::int64_t kMaxBytes = std::numeric_limits<std::int32_t>::max();

// The limit is 2147483647 bytes, so 1073741823 characters fit and one more raises.
std::int32_t BytesOf(std::int64_t characters) {
    const std::int64_t bytes = 2 * characters;
    if (bytes > kMaxBytes) throw RunTimeError::Overflow();
    return static_cast<std::int32_t>(bytes);
}
}  // namespace

void cStringBuilder::setChunkSize(int iChunkSize) {
    if (iChunkSize < 1) return;
    chunkBytes_ = BytesOf(iChunkSize);
}

QString cStringBuilder::toString() const { return QStringView(storage_).left(Length()).toString(); }

char16_t* cStringBuilder::At(std::int32_t byteOffset) {
    return reinterpret_cast<char16_t*>(storage_.data()) + byteOffset / 2;
}

void cStringBuilder::Grow(std::int64_t neededBytes) {
    if (neededBytes > kMaxBytes) throw RunTimeError::Overflow();
    if (capacityBytes_ >= neededBytes) return;
    // Rounds the missing bytes up to whole chunks: with chunks of 512 and a capacity of 512, a
    // need of 1100 lacks 588, takes 2 chunks and gives 1536.
    const std::int64_t chunks = (neededBytes - capacityBytes_ + chunkBytes_ - 1) / chunkBytes_;
    const std::int64_t nueva = capacityBytes_ + chunks * chunkBytes_;
    // Rounding up can pass the limit although the need itself did not. Both checks come before the
    // resize, so a raise leaves the text as it was.
    if (nueva > kMaxBytes) throw RunTimeError::Overflow();
    // The added room is filled with spaces; the text stays where it is.
    storage_.resize(nueva / 2, QLatin1Char(' '));
    capacityBytes_ = static_cast<std::int32_t>(nueva);
}

void cStringBuilder::setTheString(QStringView sThis) {
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    const std::int32_t len = BytesOf(sThis.size());
    Grow(len);
    std::memmove(At(0), sThis.utf16(), static_cast<size_t>(len));
    usedBytes_ = len;
}

void cStringBuilder::Clear() {
    storage_ = QString();
    usedBytes_ = 0;
    capacityBytes_ = 0;
}

void cStringBuilder::Append(QStringView sThis) {
    if (sThis.isEmpty()) return;
    const std::int64_t len = 2 * static_cast<std::int64_t>(sThis.size());
    Grow(usedBytes_ + len);
    std::memmove(At(usedBytes_), sThis.utf16(), static_cast<size_t>(len));
    usedBytes_ += static_cast<std::int32_t>(len);
}

void cStringBuilder::AppendNL(QStringView sThis) {
    Append(sThis);
    Append(u"\r\n");
}

void cStringBuilder::Insert(int iIndex, QStringView sThis) {
    // Doubled in 64 bits so that a large index cannot wrap round; an index equal to the length is
    // valid and appends.
    if (iIndex < 0 || 2 * static_cast<std::int64_t>(iIndex) > usedBytes_) throw RunTimeError::SubscriptOutOfRange();
    if (sThis.isEmpty()) return;
    const std::int64_t len = 2 * static_cast<std::int64_t>(sThis.size());
    const std::int32_t p = 2 * iIndex;
    Grow(usedBytes_ + len);
    // The tail moves before the new text is written over its old place: "cd" into "abef" at 2
    // shifts 4 bytes from offset 4 to 8.
    std::memmove(At(p + static_cast<std::int32_t>(len)), At(p), static_cast<size_t>(usedBytes_ - p));
    std::memmove(At(p), sThis.utf16(), static_cast<size_t>(len));
    usedBytes_ += static_cast<std::int32_t>(len);
}

void cStringBuilder::Remove(int iIndex, int lLen) {
    const std::int64_t desde = 2 * static_cast<std::int64_t>(iIndex);
    const std::int64_t hasta = desde + 2 * static_cast<std::int64_t>(lLen);
    if (iIndex < 0 || lLen < 0 || desde > usedBytes_ || hasta > usedBytes_) throw RunTimeError::SubscriptOutOfRange();
    if (lLen == 0) return;
    // Closes the gap and keeps the capacity: removing 2 after the first of "abcdef" moves "def"
    // from byte 6 to 2, leaving "adef".
    std::memmove(At(static_cast<std::int32_t>(desde)), At(static_cast<std::int32_t>(hasta)),
                 static_cast<size_t>(usedBytes_ - hasta));
    usedBytes_ -= static_cast<std::int32_t>(hasta - desde);
}

int cStringBuilder::Find(QStringView sToFind, int lStartIndex, int compare) const {
    const QStringView texto = QStringView(storage_).left(Length());
    const qsizetype desde = lStartIndex <= 0 ? 0 : lStartIndex - 1;
    if (desde > texto.size()) return 0;
    // Searches the used part only, so the padding never matches: "an" in "banana" from 3 starts at
    // offset 2, is found at 3 and returns 4.
    const qsizetype i = texto.indexOf(sToFind, desde, compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return i < 0 ? 0 : static_cast<int>(i + 1);
}

void cStringBuilder::HeapMinimize() {
    if (capacityBytes_ - usedBytes_ <= chunkBytes_) return;
    // Whole chunks off until the spare room is at most one chunk.
    const std::int32_t sobra = capacityBytes_ - usedBytes_ - chunkBytes_;
    // With chunks of 512, a capacity of 2048 and 600 used, the excess of 936 rounds up to 2
    // chunks, leaving 1024.
    const std::int32_t nueva = capacityBytes_ - (sobra + chunkBytes_ - 1) / chunkBytes_ * chunkBytes_;
    storage_.truncate(nueva / 2);
    storage_.squeeze();
    capacityBytes_ = nueva;
}
