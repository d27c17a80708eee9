#pragma once
#include <QHash>
#include <QString>
#include <optional>

#include "JSONValue.h"

// Runs a small script written as JSON and returns the text it produces. A
// script is an array whose elements are evaluated in order and joined (a
// root object runs as one command object); a text stands for itself, an
// object is a set of commands: "alert" and "input" (through the prompt
// interface), "switch", "set", "get", "if" and "return"; any other key
// becomes a template marker "<%KEY(arguments)%>" for a later stage. Nothing
// reaches a shell, a file or the network. Variables last as long as the
// instance.
//
// A script the reader does not read cleanly is not run: its faults show in a
// message box titled "Parser Error" and the result is empty. Malformed
// commands raise a RunTimeError to the caller of Eval, which loses the output
// built so far; the nesting count is brought back on the way out.
class cJSONScript {
public:
    QString Eval(const QString& sJSON);
    // Evaluates one value; "ERROR: Nesting level exceeded." past 40 levels.
    QString ExecCommand(const JSONValue& obj);

private:
    QString Commands(const JSONObject& commands);

    std::optional<QHash<QString, QString>> variables_;
    int nestingDepth_ = 0;
};
