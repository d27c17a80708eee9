/*
 * Runs scripts written in JSON through cJSONScript and compares the text they give, while
 * GuionDialogos answers the prompts and records them in mensajes. The items of an array are
 * evaluated in order and their results joined; the members of an object are commands. Variables
 * belong to the instance and outlive an Eval, so each case of the first table gets a new one. A
 * text the parser faults shows a message and gives an empty result, whereas a malformed command
 * raises a RunTimeError.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "Dialogos.h"
#include "JSON.h"
#include "RunTimeError.h"
#include "cJSONScript.h"

namespace {

struct Caso {
    const char* guion;
    const char* resultado;
};

TEST(JsonScript, EvaluatesTheCommands) {
    // The comparisons work on text: "10" is lt "9" because "1" comes before "9". "B" and "b" are
    // equal for eq, yet "B" is also lt "b". Command names ignore case, as "Return" shows. A
    // variable never set and without a default gives an empty text. fmt writes 2.5 as "2,5" and
    // true as "True", while the same values as items of an inner array give "2.5" and "true".
    const Caso casos[] = {
        {"['a', null, 'b']", "anullb"},
        {"[{'set': {'name': 'v', 'value': 'abc'}}, {'get': {'name': 'v'}}]", "abc"},
        {"[{'get': {'name': 'v', 'default': 'none'}}]", "none"},
        {"[{'if': {'value1': 'B', 'value2': 'b', 'type': 'eq', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'if': {'value1': 'B', 'value2': 'b', 'type': 'gt', 'true': 'yes', 'false': 'no'}}]", "no"},
        {"[{'if': {'value1': 'B', 'value2': 'b', 'type': 'lt', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'if': {'value1': '10', 'value2': '9', 'type': 'lt', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'gte', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'ne', 'true': 'yes', 'false': 'no'}}]", "no"},
        {"[{'switch': {'case': 'B', 'default': 'other', 'items': [{'case': 'a', 'return': 'first'}, "
         "{'case': 'b', 'return': 'second'}]}}]",
         "second"},
        {"[{'switch': {'case': 'c', 'default': 'other', 'items': [{'case': 'a', 'return': 'first'}, "
         "{'case': 'b', 'return': 'second'}]}}]",
         "other"},
        {"[{'field': 'x'}]", "<%FIELD(x)%>"},
        {"[{'fmt': {'a': 'x', 'b': 'y'}}]", "<%FMT(x,y)%>"},
        {"[{'fmt': {'a': 2.5, 'b': true}}]", "<%FMT(2,5,True)%>"},
        {"[{'fmt': ['x']}]", "<%FMT()%>"},
        {"[{'return': 'done'}]", "done"},
        {"[{'Return': 'done'}]", "done"},
        {"[{'set': {'name': 'v', 'value': '1'}, 'get': {'name': 'v'}}]", "1"},
        {"[[2.5, true, {'get': {'name': 'nada'}}]]", "2.5true"},
        {"{'set': {'name': 'w', 'value': 'root'}, 'get': {'name': 'w'}}", "root"},
        {"[{'set': {'name': 'x', 'value': {'if': {'value1': 'a', 'value2': 'a', 'type': 'eq', 'true': "
         "{'return': 'nested'}}}}}, {'get': {'name': 'x'}}]",
         "nested"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guion);
        GuionDialogos dialogos;
        cJSONScript script;
        EXPECT_EQ(script.Eval(c.guion), c.resultado);
        // None of these commands prompts, and a parser error would show up here as a message too.
        EXPECT_TRUE(dialogos->mensajes.isEmpty());
    }
}

TEST(JsonScript, VariablesLastAsLongAsTheInstance) {
    cJSONScript script;
    EXPECT_EQ(script.Eval("[{'set': {'name': 'v', 'value': 'abc'}}, {'get': {'name': 'v'}}]"), "abc");
    // The default is not used, because the value set by the previous Eval is still there. Names of
    // variables keep their case, so "V" is another variable, and a second instance starts with
    // none.
    EXPECT_EQ(script.Eval("[{'get': {'name': 'v', 'default': 'none'}}]"), "abc");
    EXPECT_EQ(script.Eval("[{'get': {'name': 'V', 'default': 'none'}}]"), "none");
    cJSONScript otro;
    EXPECT_EQ(otro.Eval("[{'get': {'name': 'v', 'default': 'none'}}]"), "none");
}

TEST(JsonScript, AlertAndInputGoThroughThePrompts) {
    GuionDialogos dialogos;
    // Answers to the two inputs, in order. The second has no value and adds nothing to the result:
    // an empty text from the alert, "Ana", "/", an empty text and "." join into "Ana/.".
    dialogos->textos = {QString("Ana"), std::nullopt};
    cJSONScript script;
    const QString guion =
        "[{'alert': {'message': {'return': 'Hola'}, 'title': 'T'}}, "
        "{'input': {'prompt': 'Nombre', 'title': 'Alta', 'default': 'x'}}, '/', "
        "{'input': {'prompt': 'Otro'}}, '.']";
    EXPECT_EQ(script.Eval(guion), "Ana/.");
    // One message box and two input boxes. The alert's message is a command itself, so it is
    // evaluated before the box shows "Hola".
    ASSERT_EQ(dialogos->mensajes.size(), 3);
    EXPECT_EQ(dialogos->mensajes[0].tipo, "MsgBox");
    EXPECT_EQ(dialogos->mensajes[0].texto, "Hola");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "T");
    EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbInformation);
    EXPECT_EQ(dialogos->mensajes[1].tipo, "InputBox");
    EXPECT_EQ(dialogos->mensajes[1].texto, "Nombre");
    EXPECT_EQ(dialogos->mensajes[1].titulo, "Alta");
}

TEST(JsonScript, AScriptNotReadCleanlyShowsTheParserError) {
    const struct {
        const char* guion;
        QString texto;
    } casos[] = {
        {"x", "Invalid JSON"},
        {"[1", "Missing ']': [1\r\n"},
    };
    for (const auto& c : casos) {
        GuionDialogos dialogos;
        cJSONScript script;
        // A fault stops the script before any command runs, even for a text such as "[1" from
        // which the reader still returns an array.
        EXPECT_EQ(script.Eval(c.guion), "");
        ASSERT_EQ(dialogos->mensajes.size(), 1);
        EXPECT_EQ(dialogos->mensajes[0].texto, c.texto);
        EXPECT_EQ(dialogos->mensajes[0].titulo, "Parser Error");
        EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbExclamation);
    }
}

TEST(JsonScript, ScalarsUseThePointWhateverTheLocale) {
    const QLocale antes;
    // This locale writes a decimal comma, so a conversion that went through the default locale
    // would show up in the plain values as "2,5".
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    cJSONScript script;
    EXPECT_EQ(script.Eval("[{'fmt': {'a': 2.5}}, [2.5]]"), "<%FMT(2,5)%>2.5");
    EXPECT_EQ(script.ExecCommand(true), "true");
    EXPECT_EQ(script.ExecCommand(Decimal::Parse(u"2.5")), "2.5");
    EXPECT_EQ(script.ExecCommand(JSONValue::Null()), "null");
    // Day before month, and no time when it is midnight.
    EXPECT_EQ(script.ExecCommand(QDateTime(QDate(2026, 3, 1), QTime(0, 0))), "01/03/2026");
    // The default locale is shared by the whole process. The checks above do not leave the
    // function when they fail, so it is still put back for the tests that follow.
    QLocale::setDefault(antes);
}

TEST(JsonScript, NestingStopsPastFortyLevels) {
    // Puts niveles arrays inside an outer one, so anidado(40) opens 41 brackets and is the deepest
    // script that still runs.
    const auto anidado = [](int niveles) {
        return "[" + QString(niveles, '[') + "'x'" + QString(niveles, ']') + "]";
    };
    cJSONScript script;
    EXPECT_EQ(script.Eval(anidado(40)), "x");
    // The limit is reported as the result of Eval, not as an exception.
    EXPECT_EQ(script.Eval(anidado(41)), "ERROR: Nesting level exceeded.");
}

TEST(JsonScript, MalformedCommandsStopTheEvaluationAndTheNextEvalWorks) {
    const struct {
        const char* guion;
        int error;
        bool arriba = false;  // a number or a boolean stops only at the top
    } casos[] = {
        {"[1]", 13, true},
        {"[true]", 13, true},
        {"[{'alert': 5}]", 424},
        {"[{'field': null}]", 424},
        {"[{'alert': ['x']}]", 5},
        {"[{'switch': {'case': 'a'}}]", 424},
        {"[{'switch': {'case': 'a', 'items': ['a']}}]", 424},
        {"[{'return': {'a': 'b'}}]", 13},
        {"[{'fmt': {'a': null}}]", 94},
        {"[{'fmt': {'a': ['x']}}]", 13},
        {"[{'get': {'name': null}}]", 94},
        {"[{'set': 'v'}]", 424},
    };
    // Shared by all the cases on purpose: what one failed script leaves behind would be seen by
    // the next.
    cJSONScript script;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guion);
        // Deep inside the script, so that the nesting count is raised.
        const QString guion = c.arriba ? QString(c.guion) : QString("[[[") + c.guion + "]]]";
        try {
            script.Eval(guion);
            ADD_FAILURE() << "no error";
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.Number(), c.error);
        }
        // Forty levels are the most that Eval takes, so this works only if the error put the
        // nesting count back to its start. A single level left over would give the nesting error
        // instead of "x".
        EXPECT_EQ(script.Eval("[" + QString(40, '[') + "'x'" + QString(40, ']') + "]"), "x");
    }
}

}  // namespace
