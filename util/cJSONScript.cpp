/*
 * Evaluates a parsed JSON value as a small program and joins the text its parts give. Eval reads
 * the source and hands objects and nested arrays to ExecCommand, which turns scalars into text and
 * passes objects to Commands; Commands calls ExecCommand again for its arguments, so the two
 * recurse, bounded by nestingDepth_. Dialogs and variable changes take effect as evaluation
 * reaches them and stay done if a later command raises. variables_ outlives a call of Eval, so a
 * later script on the same instance sees what an earlier one set.
 */
#include "cJSONScript.h"

#include "Dialogos.h"
#include "JSON.h"
#include "RunTimeError.h"
#include "cStringBuilder.h"

namespace {

constexpr int kMaxNesting = 40;
// Outputs are short as a rule: a small chunk keeps the builders cheap.
constexpr int kOutputChunk = 256;

// Midnight counts as "no time": 7 March 2024 at 00:00 gives "07/03/2024", at 09:05 it gives
// "07/03/2024 09:05:00".
QString DateText(const QDateTime& date) {
    return date.time() == QTime(0, 0) ? date.toString(QStringLiteral("dd/MM/yyyy"))
                                      : date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// A scalar as written, in the program's es_AR form ("2,5"): the text of
// names, cases, types and template arguments.
QString PlainText(const JSONValue& v) {
    switch (v.kind()) {
    case JSONValue::Kind::Empty: return {};
    // Null raises here, while ExecCommand writes it as "null"; a caller that accepts a null, as
    // "switch" and "if" do, has to test for it first.
    case JSONValue::Kind::Null: throw RunTimeError::InvalidUseOfNull();
    case JSONValue::Kind::Boolean: return v.Boolean() ? QStringLiteral("True") : QStringLiteral("False");
    case JSONValue::Kind::Text: return v.Text();
    case JSONValue::Kind::Number: return v.Number().ToString(QLatin1Char(','));
    case JSONValue::Kind::Date: return DateText(v.Date());
    case JSONValue::Kind::Object:
    case JSONValue::Kind::Array: break;
    }
    throw RunTimeError::TypeMismatch();
}

// The named arguments of a command of the table: they come from its own
// object; a text or a list in its place is refused.
const JSONObject& Arguments(const JSONValue& value) {
    if (value.kind() == JSONValue::Kind::Text) throw RunTimeError::ObjectRequired();
    if (value.kind() == JSONValue::Kind::Array) throw RunTimeError::InvalidProcedureCall();
    // Commands lets through texts, objects and arrays only, so after the two tests above the value
    // is an object and the pointer can be followed.
    return *value.Object();
}

// Only "eq" ignores case; the other types order the texts by code unit, so "a" is "gt" "B". An
// unknown or empty type is false, which sends "if" to its "false" argument.
bool Compare(const QString& type, const QString& a, const QString& b) {
    if (type == QLatin1String("eq")) return a.toLower() == b.toLower();
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    if (type == QLatin1String("gt")) return c > 0;
    if (type == QLatin1String("lt")) return c < 0;
    if (type == QLatin1String("gte")) return c >= 0;
    if (type == QLatin1String("lte")) return c <= 0;
    return false;
}

// Holds one level of nesting for the length of a scope. The destructor also runs when a command
// raises, and copying is barred because a copy would lower the count twice.
class NestingGuard {
public:
    explicit NestingGuard(int& depth) : depth_(depth) { ++depth_; }
    ~NestingGuard() { --depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& depth_;
};

}  // namespace

QString cJSONScript::Eval(const QString& sJSON) {
    const JSONValue root = JSON::ReadJson(sJSON);
    // The errors are fetched straight after the read they belong to, before any nested command can
    // run.
    const QString errors = JSON::ReadErrors();
    cStringBuilder output;
    output.setChunkSize(kOutputChunk);
    if (!errors.isEmpty() || root.IsEmpty()) {
        Dialogos().MsgBox(errors, vb::vbExclamation, QStringLiteral("Parser Error"));
        return {};
    }
    if (root.kind() == JSONValue::Kind::Object) return ExecCommand(root);
    const JSONArray& elements = *root.Array();
    // Array items count from 1, whereas the keys and values of an object, in Commands, count from
    // 0.
    for (int i = 1; i <= elements.Count(); ++i) {
        const JSONValue& e = elements.Item(i);
        switch (e.kind()) {
        case JSONValue::Kind::Null: output.Append(u"null"); break;
        case JSONValue::Kind::Text: output.Append(e.Text()); break;
        case JSONValue::Kind::Date: output.Append(DateText(e.Date())); break;
        case JSONValue::Kind::Object:
        case JSONValue::Kind::Array: output.Append(ExecCommand(e)); break;
        // A number or a boolean is no command.
        default: throw RunTimeError::TypeMismatch();
        }
    }
    return output.toString();
}

QString cJSONScript::ExecCommand(const JSONValue& obj) {
    // Tested before the guard raises the count: calls that enter with 0 to 40 run, one that enters
    // with 41 gets this text. It is returned, not raised, so it lands in the output and the rest
    // of the script goes on.
    if (nestingDepth_ > kMaxNesting) return QStringLiteral("ERROR: Nesting level exceeded.");
    const NestingGuard guard(nestingDepth_);
    switch (obj.kind()) {
    case JSONValue::Kind::Empty: return {};
    case JSONValue::Kind::Null: return QStringLiteral("null");
    case JSONValue::Kind::Boolean: return obj.Boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case JSONValue::Kind::Text: return obj.Text();
    // A decimal point here, a comma in PlainText: 2.5 gives "2.5" as a value but "2,5" as a
    // variable name or marker argument.
    case JSONValue::Kind::Number: return obj.Number().ToString(QLatin1Char('.'));
    case JSONValue::Kind::Date: return DateText(obj.Date());
    case JSONValue::Kind::Object: return Commands(*obj.Object());
    // Unlike the root array in Eval, a nested one takes numbers and booleans too: [1, true] gives
    // "1true". Each element is evaluated one level deeper than the array.
    case JSONValue::Kind::Array: {
        cStringBuilder output;
        output.setChunkSize(kOutputChunk);
        const JSONArray& elements = *obj.Array();
        for (int i = 1; i <= elements.Count(); ++i) output.Append(ExecCommand(elements.Item(i)));
        return output.toString();
    }
    }
    return {};
}

QString cJSONScript::Commands(const JSONObject& commands) {
    cStringBuilder output;
    output.setChunkSize(kOutputChunk);
    for (int m = 0; m < commands.Count(); ++m) {
        const QString& key = commands.Key(m);
        const JSONValue& value = commands.Value(m);
        const JSONValue::Kind kind = value.kind();
        // Checked for every key before its command is looked at, so a number, a boolean or a null
        // raises even under a key that would become a marker.
        if (kind != JSONValue::Kind::Text && kind != JSONValue::Kind::Object && kind != JSONValue::Kind::Array)
            throw RunTimeError::ObjectRequired();
        const QString command = key.toLower();
        if (command == QLatin1String("alert")) {
            const JSONObject& a = Arguments(value);
            Dialogos().MsgBox(ExecCommand(a.Item(QStringLiteral("message"))), vb::vbInformation,
                              ExecCommand(a.Item(QStringLiteral("title"))));
        } else if (command == QLatin1String("input")) {
            const JSONObject& a = Arguments(value);
            // Each argument gets a statement of its own, so commands nested in them run in the
            // order prompt, title, default; C++ does not fix the order among the arguments of one
            // call.
            const QString prompt = ExecCommand(a.Item(QStringLiteral("prompt")));
            const QString title = ExecCommand(a.Item(QStringLiteral("title")));
            const QString byDefault = ExecCommand(a.Item(QStringLiteral("default")));
            output.Append(Dialogos().InputBox(prompt, title, byDefault).value_or(QString()));
        } else if (command == QLatin1String("switch")) {
            const JSONObject& a = Arguments(value);
            // Evaluated before the items are searched, so a "set" or "alert" nested in the default
            // takes effect even when an item matches.
            QString result = ExecCommand(a.Item(QStringLiteral("default")));
            const QString wanted = ExecCommand(a.Item(QStringLiteral("case"))).toLower();
            const JSONValue items = a.Item(QStringLiteral("items"));
            if (items.kind() != JSONValue::Kind::Array) throw RunTimeError::ObjectRequired();
            const JSONArray& list = *items.Array();
            for (int i = 1; i <= list.Count(); ++i) {
                const JSONValue& item = list.Item(i);
                if (item.kind() != JSONValue::Kind::Object) throw RunTimeError::ObjectRequired();
                const JSONValue itemCase = item.Object()->Item(QStringLiteral("case"));
                // A null case matches nothing.
                if (!itemCase.IsNull() && PlainText(itemCase).toLower() == wanted) {
                    result = ExecCommand(item.Object()->Item(QStringLiteral("return")));
                    break;
                }
            }
            output.Append(result);
        } else if (command == QLatin1String("set")) {
            const JSONObject& a = Arguments(value);
            const QString name = PlainText(a.Item(QStringLiteral("name")));
            // Evaluated before the insert, so a "get" of the same name inside the value still
            // reads the old text. The insert then replaces it; names are case-sensitive, and
            // nothing is added to the output.
            const QString stored = ExecCommand(a.Item(QStringLiteral("value")));
            if (!variables_) variables_.emplace();
            variables_->insert(name, stored);
        } else if (command == QLatin1String("get")) {
            const JSONObject& a = Arguments(value);
            const QString name = PlainText(a.Item(QStringLiteral("name")));
            if (!variables_) variables_.emplace();
            QString result = ExecCommand(variables_->value(name));
            // An unknown name and a stored empty text look the same here, and both give the
            // default, which is evaluated in that case only.
            if (result.isEmpty()) result = ExecCommand(a.Item(QStringLiteral("default")));
            output.Append(result);
        } else if (command == QLatin1String("if")) {
            const JSONObject& a = Arguments(value);
            const QString value1 = ExecCommand(a.Item(QStringLiteral("value1")));
            const QString value2 = ExecCommand(a.Item(QStringLiteral("value2")));
            const JSONValue typeValue = a.Item(QStringLiteral("type"));
            // A null type is no known type: the "false" argument.
            const QString type = typeValue.IsNull() ? QString() : PlainText(typeValue).toLower();
            // Only the chosen argument is evaluated; commands nested in the other one have no
            // effect.
            output.Append(ExecCommand(a.Item(Compare(type, value1, value2) ? QStringLiteral("true")
                                                                            : QStringLiteral("false"))));
        } else if (command == QLatin1String("return")) {
            // Adds its text and ends nothing: the loop goes on with the next key of the object.
            if (kind != JSONValue::Kind::Text) throw RunTimeError::TypeMismatch();
            output.Append(value.Text());
        } else {
            // A template marker for a later stage to fill.
            QString arguments;
            if (kind == JSONValue::Kind::Text) {
                arguments = value.Text();
            } else if (kind == JSONValue::Kind::Object) {
                const JSONObject& a = *value.Object();
                // Only the values go into the marker, their names are dropped: {"item": {"a": "x",
                // "b": 3}} gives "<%ITEM(x,3)%>". A null, object or array among them raises in
                // PlainText, and an array as the whole value leaves the brackets empty.
                for (int i = 0; i < a.Count(); ++i) {
                    if (i > 0) arguments += QLatin1Char(',');
                    arguments += PlainText(a.Value(i));
                }
            }
            output.Append(u"<%");
            output.Append(key.toUpper());
            output.Append(u"(");
            output.Append(arguments);
            output.Append(u")%>");
        }
    }
    return output.toString();
}
