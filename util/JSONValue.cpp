/*
 * Implements the values a JSON read produces: exact decimal numbers, objects and arrays. A Decimal
 * is a whole magnitude of up to 96 bits, a count of decimal places and a sign, so 1.5 is 15 with
 * scale 1. Parse rounds what does not fit in the decimal places and raises when the whole part
 * does not fit. Objects pair a member list with a key index that must change together.
 */
#include "JSONValue.h"

#include "RunTimeError.h"

namespace {

using u128 = unsigned __int128;
// 2^96 - 1.
constexpr u128 kMaxMagnitude = (static_cast<u128>(1) << 96) - 1;
constexpr int kMaxScale = 28;
// The largest magnitude has 29 digits, and any 29-digit number fits in 128 bits, so DigitsValue
// cannot wrap before its comparison.
constexpr int kMaxDigits = 29;

// ASCII digits only, as the code subtracts '0' to get their values.
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Digits as a number, or nothing when they pass the magnitude.
bool DigitsValue(QStringView digits, u128& value) {
    if (digits.size() > kMaxDigits) return false;
    value = 0;
    for (QChar c : digits) value = value * 10 + static_cast<unsigned>(c.unicode() - '0');
    return value <= kMaxMagnitude;
}

}  // namespace

// Widens before negating, because the lowest long long has no positive counterpart in its own
// type.
Decimal::Decimal(long long value) : magnitude_(value < 0 ? -static_cast<u128>(value) : value), negative_(value < 0) {}

// Takes an optional sign, digits with an optional point, and an optional exponent, with no blanks.
// ".5" and "5." both pass.
Decimal Decimal::Parse(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) negative = text[i++] == QLatin1Char('-');
    QString digits;
    long long fraction = 0;
    bool anyDigit = false;
    for (; i < n && IsDigit(text[i]); ++i) {
        anyDigit = true;
        // Leading zeros are left out so that the length of digits can be compared with kMaxDigits.
        if (!digits.isEmpty() || text[i] != QLatin1Char('0')) digits.append(text[i]);
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        for (++i; i < n && IsDigit(text[i]); ++i) {
            anyDigit = true;
            ++fraction;
            if (!digits.isEmpty() || text[i] != QLatin1Char('0')) digits.append(text[i]);
        }
    }
    // Rejects an empty text, a lone sign and a lone point.
    if (!anyDigit) throw RunTimeError::TypeMismatch();
    long long exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            expNegative = text[i++] == QLatin1Char('-');
        if (i == n || !IsDigit(text[i])) throw RunTimeError::TypeMismatch();
        for (; i < n && IsDigit(text[i]); ++i)
            // Far beyond any scale or magnitude: the result is already decided.
            if (exponent < 1000000) exponent = exponent * 10 + (text[i].unicode() - '0');
        if (expNegative) exponent = -exponent;
    }
    if (i != n) throw RunTimeError::TypeMismatch();

    Decimal d;
    d.negative_ = negative;
    // The fraction digits skipped as leading zeros still count in the scale.
    long long scale = fraction - exponent;
    if (digits.isEmpty()) {
        d.scale_ = static_cast<int>(std::clamp<long long>(scale, 0, kMaxScale));
        return d;
    }
    if (scale < 0) {
        // Checked before the zeros are built, so a huge exponent never makes a huge string.
        if (digits.size() - scale > kMaxDigits) throw RunTimeError::Overflow();
        digits.append(QString(static_cast<qsizetype>(-scale), QLatin1Char('0')));
        scale = 0;
    }
    // Drop digits from the end, rounding half to even, until the scale and
    // the magnitude fit.
    long long drop = std::max<long long>(scale - kMaxScale, 0);
    drop = std::max<long long>(drop, static_cast<long long>(digits.size()) - kMaxDigits);
    // Each pass starts again from the original digits, so a number is rounded once and not on top
    // of an earlier rounding.
    for (;; ++drop) {
        // Dropping more than scale digits would cut into the whole part.
        if (drop > scale) throw RunTimeError::Overflow();
        const qsizetype keep = drop >= digits.size() ? 0 : digits.size() - static_cast<qsizetype>(drop);
        u128 value = 0;
        if (keep > 0 && !DigitsValue(QStringView(digits).left(keep), value)) continue;
        if (drop > 0) {
            const qsizetype first = keep;  // first dropped digit, when there is one
            bool up = false;
            // When every digit is dropped the first still decides: 6e-29 becomes 1e-28. When drop
            // exceeds the digit count, as for 6e-30, the result is zero.
            if (first < digits.size() && drop <= digits.size()) {
                const int d0 = digits[first].unicode() - '0';
                bool rest = false;
                for (qsizetype k = first + 1; k < digits.size() && !rest; ++k) rest = digits[k] != QLatin1Char('0');
                // On an exact half the last kept digit decides: 1.5e-28 and 2.5e-28 both become
                // 2e-28.
                up = d0 > 5 || (d0 == 5 && (rest || (value & 1) != 0));
            }
            if (up) ++value;
            // Rounding up can pass the limit by one; the next pass drops another digit.
            if (value > kMaxMagnitude) continue;
        }
        d.magnitude_ = value;
        d.scale_ = static_cast<int>(scale - drop);
        return d;
    }
}

QString Decimal::ToString(QChar point) const {
    u128 m = magnitude_;
    int scale = scale_;
    // Trailing decimal zeros are not printed: 1.50 gives "1.5", and zero of any scale gives "0".
    while (scale > 0 && m % 10 == 0) {
        m /= 10;
        --scale;
    }
    QString digits;
    do {
        digits.prepend(QChar(u'0' + static_cast<char16_t>(m % 10)));
        m /= 10;
    } while (m != 0);
    if (scale > 0) {
        // Pads so that a digit stands before the point: magnitude 5 with scale 2 becomes "005",
        // then "0.05".
        if (digits.size() <= scale) digits.prepend(QString(scale - digits.size() + 1, QLatin1Char('0')));
        digits.insert(digits.size() - scale, point);
    }
    if (IsNegative()) digits.prepend(QLatin1Char('-'));
    return digits;
}

bool Decimal::operator==(const Decimal& other) const {
    // Equal values compare equal whatever their scales.
    u128 a = magnitude_, b = other.magnitude_;
    int sa = scale_, sb = other.scale_;
    // Reduces the larger scale instead of raising the smaller, which could overflow 128 bits. 150
    // at scale 2 becomes 15 at scale 1, equal to 1.5; 155 cannot be reduced, so the scales stay
    // different and the values unequal.
    while (sa > sb && a % 10 == 0) { a /= 10; --sa; }
    while (sb > sa && b % 10 == 0) { b /= 10; --sb; }
    return a == b && (sa == sb || a == 0) && (IsNegative() == other.IsNegative());
}

// An absent key gives an empty value, where JSONArray::Item raises for a bad index.
JSONValue JSONObject::Item(const QString& key) const {
    const auto it = index_.constFind(key);
    return it == index_.cend() ? JSONValue() : members_[static_cast<size_t>(*it)].second;
}

void JSONObject::Add(const QString& key, const JSONValue& value) {
    // Tested before anything changes, so a refused key leaves the object as it was.
    if (index_.contains(key)) throw RunTimeError::DuplicateKey();
    // The size before the append is the slot the new member will take, so this line must come
    // first.
    index_.insert(key, static_cast<int>(members_.size()));
    members_.emplace_back(key, value);
}

// Indexes run from 1 to the size; 0 raises. The reference points into the array's own storage.
const JSONValue& JSONArray::Item(int i) const {
    if (i < 1 || i > items_.size()) throw RunTimeError::SubscriptOutOfRange();
    return items_[i - 1];
}
