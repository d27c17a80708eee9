#pragma once
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

// An exact decimal number: a 96-bit magnitude, a sign and a scale of 0 to 28
// (the value is magnitude / 10^scale).
class Decimal {
public:
    Decimal() = default;
    Decimal(long long value);

    // Reads [sign] digits [. digits] [e [sign] digits] with "." as the
    // decimal point whatever the locale. Digits beyond the precision are
    // rounded half to even; an empty or malformed text raises error 13, a
    // value beyond the range error 6.
    static Decimal Parse(QStringView text);

    bool IsNegative() const { return negative_ && magnitude_ != 0; }
    int Scale() const { return scale_; }
    // Plain digits, "-" when negative and the given decimal point; no
    // trailing zeros after the point.
    QString ToString(QChar point = QLatin1Char('.')) const;

    bool operator==(const Decimal& other) const;

private:
    unsigned __int128 magnitude_ = 0;
    int scale_ = 0;
    bool negative_ = false;
};

class JSONObject;
class JSONArray;

// A value read from JSON or handed to the script evaluator. Objects and
// arrays are shared, as references to them are.
class JSONValue {
public:
    enum class Kind { Empty, Null, Boolean, Text, Number, Date, Object, Array };

    JSONValue() = default;
    static JSONValue Null() { return JSONValue(NullTag{}); }
    JSONValue(bool value) : value_(value) {}
    JSONValue(const QString& text) : value_(text) {}
    JSONValue(const char16_t* text) : value_(QString::fromUtf16(text)) {}
    JSONValue(const Decimal& number) : value_(number) {}
    JSONValue(const QDateTime& date) : value_(date) {}
    JSONValue(std::shared_ptr<JSONObject> object) : value_(std::move(object)) {}
    JSONValue(std::shared_ptr<JSONArray> array) : value_(std::move(array)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool IsEmpty() const { return kind() == Kind::Empty; }
    bool IsNull() const { return kind() == Kind::Null; }

    bool Boolean() const { return std::get<bool>(value_); }
    const QString& Text() const { return std::get<QString>(value_); }
    const Decimal& Number() const { return std::get<Decimal>(value_); }
    const QDateTime& Date() const { return std::get<QDateTime>(value_); }
    const std::shared_ptr<JSONObject>& Object() const { return std::get<std::shared_ptr<JSONObject>>(value_); }
    const std::shared_ptr<JSONArray>& Array() const { return std::get<std::shared_ptr<JSONArray>>(value_); }

private:
    struct NullTag {};
    explicit JSONValue(NullTag tag) : value_(tag) {}
    std::variant<std::monostate, NullTag, bool, QString, Decimal, QDateTime, std::shared_ptr<JSONObject>,
                 std::shared_ptr<JSONArray>>
        value_;
};

// Members in the order they were added; keys compared code unit by code
// unit, each key once.
class JSONObject {
public:
    int Count() const { return static_cast<int>(members_.size()); }
    bool Exists(const QString& key) const { return index_.contains(key); }
    // Empty when the key is missing.
    JSONValue Item(const QString& key) const;
    // Raises error 457 when the key is already there.
    void Add(const QString& key, const JSONValue& value);
    const QString& Key(int i) const { return members_[static_cast<size_t>(i)].first; }      // 0-based
    const JSONValue& Value(int i) const { return members_[static_cast<size_t>(i)].second; }  // 0-based

private:
    std::vector<std::pair<QString, JSONValue>> members_;
    QHash<QString, int> index_;
};

// Elements addressed from 1.
class JSONArray {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Raises error 9 outside 1..Count.
    const JSONValue& Item(int i) const;
    void Add(const JSONValue& value) { items_.append(value); }

private:
    QList<JSONValue> items_;
};
