#pragma once
#include <QString>

#include "JSONValue.h"

// A lenient JSON reader: comments, parentheses around the text, single-quoted
// strings, bare keys and missing commas are accepted; instead of stopping at a
// fault it records a line in the error text and goes on, so the caller gets
// what could be read and the list of faults. It never raises.
namespace JSON {

// The maximum depth of nested objects and arrays; deeper text ends the read
// with a fault line.
inline constexpr int kMaxNesting = 512;

// The root (an object or an array), or an empty value when the text does not
// begin, after comments and blanks, with "{" or "[". Characters after the
// root are not looked at. Empties the error text first.
JSONValue ReadJson(const QString& text);

// The faults of the last ReadJson, one line each ending in CR LF ("Invalid
// JSON" alone when there is no root); empty after a clean read.
QString ReadErrors();

}  // namespace JSON
