/*
 * Reads JSON text by recursive descent into shared objects and arrays, collecting faults instead
 * of failing. ReadJson makes one Reader per call; ReadValue picks a routine by the next character,
 * and ReadObject and ReadArray call it back for what they hold. These routines share one position,
 * so each must leave it just past what it consumed or on the character that stopped it. Errors
 * raised by number parsing or a repeated key are caught by the innermost container, which records
 * a line, ends there and hands its partial contents to its parent.
 */
#include "JSON.h"

#include "RunTimeError.h"
#include "cStringBuilder.h"

namespace JSON {
namespace {

// One text for the whole process, rewritten by each ReadJson, so ReadErrors has to be called
// before the next read.
QString g_errorText;

constexpr int kTail = 20;
// Strings are short as a rule: a small chunk keeps many of them cheap.
constexpr int kStringChunk = 64;

// One read: the text, the 1-based position of the next character and the
// faults met so far.
class Reader {
public:
    // Keeps a reference to the text, not a copy, so the text must outlive the Reader.
    explicit Reader(const QString& text) : text_(text), n_(text.size()) {}

    // Nothing but an object or array can be a root. Empty text fails both Within tests and ends as
    // "Invalid JSON" too.
    JSONValue ReadRoot() {
        Skip();
        if (Within() && At() == u'{') return ReadObject();
        if (Within() && At() == u'[') return ReadArray();
        // Assigned instead of going through Fault, so this message carries no CR LF.
        errors_ = QStringLiteral("Invalid JSON");
        return {};
    }

    QString Errors() const { return errors_; }

private:
    bool Within() const { return pos_ >= 1 && pos_ <= n_; }
    char16_t At() const { return text_[pos_ - 1].unicode(); }
    QString Position() const { return QString::number(pos_); }
    // Up to 20 characters from the position.
    QString Tail() const { return Within() ? text_.mid(pos_ - 1, kTail) : QString(); }
    // Used for a missing bracket: the position is then past the end, where Tail would be empty.
    QString LastCharacters() const { return text_.right(kTail); }
    void Fault(const QString& line) { errors_ += line + QStringLiteral("\r\n"); }
    // A case-sensitive prefix test that leaves the position alone; the caller moves it on a match.
    bool StartsHere(QStringView word) const {
        return Within() && QStringView(text_).mid(pos_ - 1).startsWith(word);
    }

    // Blanks, parentheses and comments ("//" to the end of the line, "/*" to
    // "*/"); a lone "/" or "*" outside a comment counts as a blank.
    void Skip() {
        bool inBlock = false, skipping = false, mark = false;
        while (Within()) {
            const char16_t c = At();
            if (c == u'\r' || c == u'\n') {
                // A line break ends a "//" comment but not a block one.
                if (!inBlock) mark = skipping = false;
            } else if (c == u'\t' || c == u' ' || c == u'(' || c == u')') {
            } else if (c == u'/') {
                if (inBlock) {
                    if (mark) inBlock = mark = skipping = false;
                } else if (mark) {
                    mark = false;
                    skipping = true;
                } else {
                    mark = true;
                    skipping = false;
                }
            } else if (c == u'*') {
                if (mark) {
                    mark = false;
                    inBlock = skipping = true;
                } else {
                    mark = true;
                }
            } else if (!skipping) {
                return;
            }
            ++pos_;
        }
    }

    // Entering one more object or array; past the limit the read stops.
    bool Enter() {
        // A refusal leaves depth_ unchanged, so the callers return at once without reaching their
        // own decrement.
        if (depth_ < kMaxNesting) {
            ++depth_;
            return true;
        }
        Fault(QStringLiteral("Nesting deeper than %1 levels at position %2").arg(kMaxNesting).arg(pos_));
        // Never cleared again: the loops of all the enclosing containers test it and unwind, each
        // keeping what it has.
        stopped_ = true;
        return false;
    }

    JSONValue ReadValue() {
        Skip();
        // At the end of the text ReadNumber gives an empty value, and the container then reports
        // its missing bracket.
        if (!Within()) return ReadNumber();
        switch (At()) {
        case u'{': return ReadObject();
        case u'[': return ReadArray();
        case u'"':
        case u'\'': return ReadString();
        case u't':
        case u'f': return ReadBoolean();
        case u'n': return ReadNull();
        default: return ReadNumber();
        }
    }

    JSONValue ReadObject() {
        auto object = std::make_shared<JSONObject>();
        Skip();
        if (!Within() || At() != u'{') {
            Fault(QStringLiteral("Invalid Object at position ") + Position() + QStringLiteral(" : ") + Tail());
            return object;
        }
        if (!Enter()) return object;
        ++pos_;
        while (!stopped_) {
            Skip();
            if (!Within()) {
                // Each level still open adds its own line, so "[[" gives two faults from the
                // matching code in ReadArray.
                Fault(QStringLiteral("Missing '}': ") + LastCharacters());
                break;
            }
            if (At() == u'}') {
                ++pos_;
                break;
            }
            // The comma is stepped over when present but not demanded.
            if (At() == u',') {
                ++pos_;
                Skip();
            }
            const QString key = ReadKey();
            try {
                const JSONValue value = ReadValue();
                // A read cut short keeps what it holds, without a second fault.
                if (stopped_ && object->Exists(key)) break;
                // Raises on a repeated key: {"a":1,"a":2} keeps 1, records a fault and ends the
                // object there.
                object->Add(key, value);
            } catch (const RunTimeError& e) {
                Fault(e.Description() + QStringLiteral(": ") + key);
                break;
            }
        }
        // Every break above lands here, so each successful Enter is undone once and depth_ counts
        // open levels, not containers read.
        --depth_;
        return object;
    }

    JSONValue ReadArray() {
        auto array = std::make_shared<JSONArray>();
        Skip();
        if (!Within() || At() != u'[') {
            Fault(QStringLiteral("Invalid Array at position ") + Position() + QStringLiteral(" : ") + Tail());
            return array;
        }
        if (!Enter()) return array;
        ++pos_;
        while (!stopped_) {
            Skip();
            if (!Within()) {
                Fault(QStringLiteral("Missing ']': ") + LastCharacters());
                break;
            }
            if (At() == u']') {
                ++pos_;
                break;
            }
            // With the comma optional, "[1 2]" and "[1, 2]" both give two elements.
            if (At() == u',') {
                ++pos_;
                Skip();
            }
            try {
                // Taken after Skip, so it is where the element itself starts. The flag alone would
                // not do: in "[[tru]]" the inner array leaves misspelt_ set but has moved the
                // position, and the outer one must still add it.
                const qsizetype before = pos_;
                misspelt_ = false;
                const JSONValue value = ReadValue();
                // A misspelt literal leaves the position on itself: the array
                // ends there, as after a failed value, or it would read the
                // same word again without end.
                if (misspelt_ && pos_ == before) break;
                array->Add(value);
            } catch (const RunTimeError& e) {
                Fault(e.Description() + QStringLiteral(": ") + Tail());
                break;
            }
        }
        --depth_;
        return array;
    }

    // A key ends at a ":" outside quotes; blanks never belong to it, quotes
    // only toggle, and a closing quote must be followed by ":".
    QString ReadKey() {
        Skip();
        QString key;
        bool doubleQuote = false, singleQuote = false;
        while (Within()) {
            const char16_t c = At();
            if (c == u'"' || c == u'\'') {
                ++pos_;
                bool& flag = c == u'"' ? doubleQuote : singleQuote;
                flag = !flag;
                // Only a closing quote is checked. In "a:b":1 the inner colon meets an open quote
                // and joins the key, and the second colon ends it.
                if (!flag) {
                    Skip();
                    if (!Within() || At() != u':') {
                        // The object goes on after this fault: {"a" 1} records it and still stores
                        // 1 under a, since the position stays on the "1".
                        Fault(QStringLiteral("Invalid Key at position ") + Position() + QStringLiteral(" : ") + key);
                        return key;
                    }
                }
            } else if (c == u':') {
                ++pos_;
                if (!doubleQuote && !singleQuote) return key;
                key += QChar(c);
            } else if (c == u'\r' || c == u'\n' || c == u'\t' || c == u' ') {
                ++pos_;
            } else {
                key += QChar(c);
                ++pos_;
            }
        }
        return key;
    }

    static int HexValue(char16_t c) {
        if (c >= u'0' && c <= u'9') return c - u'0';
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        if (c >= u'A' && c <= u'F') return c - u'A' + 10;
        return -1;
    }

    JSONValue ReadString() {
        Skip();
        // Needs the position on a quote, which ReadValue ensures. That character alone closes the
        // string, so the other kind of quote can appear inside unescaped.
        const char16_t quote = At();
        ++pos_;
        cStringBuilder text;
        text.setChunkSize(kStringChunk);
        while (Within()) {
            const char16_t c = At();
            if (c == quote) {
                ++pos_;
                break;
            }
            if (c != u'\\') {
                text.Append(QStringView(&c, 1));
                ++pos_;
                continue;
            }
            ++pos_;
            // Text that ends inside the string returns what was gathered; the enclosing container
            // reports the fault.
            if (!Within()) break;
            const char16_t e = At();
            char16_t added = 0;
            switch (e) {
            case u'"':
            case u'\\':
            case u'/':
            case u'\'': added = e; break;
            case u'b': added = 0x08; break;
            case u'f': added = 0x0C; break;
            case u'n': added = u'\n'; break;
            case u'r': added = u'\r'; break;
            case u't': added = u'\t'; break;
            case u'u': {
                // Up to four hexadecimal digits; the position moves past four
                // characters whatever they were.
                unsigned value = 0;
                for (int k = 1; k <= 4 && pos_ + k <= n_; ++k) {
                    const int h = HexValue(text_[pos_ + k - 1].unicode());
                    if (h < 0) break;
                    value = value * 16 + static_cast<unsigned>(h);
                }
                const char16_t unit = static_cast<char16_t>(value);
                text.Append(QStringView(&unit, 1));
                pos_ += 5;
                continue;
            }
            default:
                // Not an escape: the character is read next as itself.
                continue;
            }
            text.Append(QStringView(&added, 1));
            ++pos_;
        }
        return text.toString();
    }

    // Gathers the characters a number may contain and leaves the form to Decimal::Parse. "1-2" is
    // gathered whole and raises there, as does the empty run when a value starts with some other
    // character; the container catches both.
    JSONValue ReadNumber() {
        Skip();
        const qsizetype start = pos_;
        while (Within()) {
            const char16_t c = At();
            if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' || c == u'E') {
                ++pos_;
                continue;
            }
            return Decimal::Parse(QStringView(text_).mid(start - 1, pos_ - start));
        }
        // Cut off by the end of the text: no value.
        return {};
    }

    JSONValue ReadBoolean() {
        Skip();
        if (StartsHere(u"true")) {
            pos_ += 4;
            return true;
        }
        if (StartsHere(u"false")) {
            pos_ += 5;
            return false;
        }
        Fault(QStringLiteral("Invalid Boolean at position ") + Position() + QStringLiteral(" : ") + Tail());
        // Lets ReadArray tell this false, which stands for no literal, from one really read.
        misspelt_ = true;
        return false;
    }

    JSONValue ReadNull() {
        Skip();
        if (StartsHere(u"null")) {
            pos_ += 4;
            // A real null is a value of its own, distinct from the empty value returned for a
            // misspelt one.
            return JSONValue::Null();
        }
        Fault(QStringLiteral("Invalid null value at position ") + Position() + QStringLiteral(" : ") + Tail());
        misspelt_ = true;
        return {};
    }

    const QString& text_;
    const qsizetype n_;
    // 1-based, as shown in the fault lines; At takes one off to index the text.
    qsizetype pos_ = 1;
    int depth_ = 0;
    bool stopped_ = false;
    // Objects do not consult it: their next ReadKey moves past the word, so they cannot stick on
    // it.
    bool misspelt_ = false;
    QString errors_;
};

}  // namespace

JSONValue ReadJson(const QString& text) {
    g_errorText.clear();
    Reader reader(text);
    JSONValue root = reader.ReadRoot();
    // Copied only once the read is over, since the Reader gathers faults in its own text.
    g_errorText = reader.Errors();
    return root;
}

QString ReadErrors() { return g_errorText; }

}  // namespace JSON
