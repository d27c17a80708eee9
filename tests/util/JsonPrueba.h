/*
 * Turns a JSONValue tree into one line of text by recursion, so a test can compare a whole tree
 * with a single string.
 */
#pragma once
#include <QString>

#include "JSONValue.h"

// A value written compactly for comparisons: {k:v,...}, [a,b], "text",
// numbers with ".", true/false, null, and ~ for an empty value.
inline QString Dump(const JSONValue& v) {
    switch (v.kind()) {
    case JSONValue::Kind::Empty: return QStringLiteral("~");
    case JSONValue::Kind::Null: return QStringLiteral("null");
    case JSONValue::Kind::Boolean: return v.Boolean() ? QStringLiteral("true") : QStringLiteral("false");
    // Quotes inside the text are not escaped; the result is for comparing, not for parsing back.
    case JSONValue::Kind::Text: return QLatin1Char('"') + v.Text() + QLatin1Char('"');
    case JSONValue::Kind::Number: return v.Number().ToString();
    case JSONValue::Kind::Date: return v.Date().toString(Qt::ISODate);
    case JSONValue::Kind::Object: {
        QString s = QStringLiteral("{");
        // Object entries count from 0, while array items below count from 1.
        for (int i = 0; i < v.Object()->Count(); ++i)
            s += (i ? QStringLiteral(",") : QString()) + v.Object()->Key(i) + QLatin1Char(':') +
                 Dump(v.Object()->Value(i));
        return s + QLatin1Char('}');
    }
    case JSONValue::Kind::Array: {
        QString s = QStringLiteral("[");
        for (int i = 1; i <= v.Array()->Count(); ++i)
            s += (i > 1 ? QStringLiteral(",") : QString()) + Dump(v.Array()->Item(i));
        return s + QLatin1Char(']');
    }
    }
    // Reached only by a kind without a case above; gives a null string.
    return {};
}
