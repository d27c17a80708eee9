#!/usr/bin/python3
"""Reads every SQL Server text of a recorded run as a T-SQL parser does.

    comprobar_tsql.py TEXTOS.json

TEXTOS.json is a JSON list of the texts as they were sent, one execution
each. Every text must be one statement that sqlglot's T-SQL dialect parses
(Debian's python3-sqlglot). The forms that parser does not know are listed by
name in FORMAS_NO_CONOCIDAS and checked by their own pattern instead. What
the parser takes but SQL Server does not is refused by name: "||" (the
server concatenates with "+") and a SET, PRINT or DECLARE followed by more
on its line (two statements in one text). Prints how many texts and shapes were read and how
many took each unknown form; exits 1 naming every text that fails.
"""
import json
import re
import sys

import sqlglot
from sqlglot import expressions as exp
from sqlglot.errors import ParseError, TokenError

# T-SQL that sqlglot 10.6 (Debian 12) cannot parse, or parses as something
# else, by name. Each form is a pattern the whole text must match; the parts it
# names (a condition's query, the statement an IF guards) are parsed in turn, a
# part written "SELECT {resto}" being that text with the named group put in.
_PARENTESIS = r"\((?:[^()']|'(?:[^']|'')*'|\((?:[^()']|'(?:[^']|'')*'|\([^()]*\))*\))*\)"
FORMAS_NO_CONOCIDAS = {
    "SAVE TRANSACTION <marca>": (r"SAVE\s+TRAN(SACTION)?\s+\w+", ()),
    "ROLLBACK TRANSACTION <marca>": (r"ROLLBACK\s+TRAN(SACTION)?\s+\w+", ()),
    "ALTER TABLE ... DISABLE/ENABLE TRIGGER ALL": (r"ALTER\s+TABLE\s+[\w.\[\]]+\s+(DISABLE|ENABLE)\s+TRIGGER\s+ALL", ()),
    "IF [NOT] EXISTS (<consulta>) <sentencia>": (
        r"IF\s+(NOT\s+)?EXISTS\s*(?P<consulta>" + _PARENTESIS + r")\s*(?P<sentencia>(INSERT|UPDATE|DELETE|SELECT)\b.*)",
        ("consulta", "sentencia")),
    "IF OBJECT_ID(...) IS NULL <sentencia>": (
        r"IF\s+OBJECT_ID\s*\('([^']|'')*'\)\s+IS\s+NULL\s+(?P<sentencia>CREATE\s+TABLE\b.*)", ("sentencia",)),
    # sqlglot takes PERCENT for a column and stops at WITH TIES: the query is
    # read without them (WITH TIES needs the query's ORDER BY).
    "SELECT TOP <n> PERCENT / WITH TIES <consulta>": (
        r"SELECT\s+TOP\s+(\d+(\.\d+)?|\(\s*\d+(\.\d+)?\s*\))\s+(?=PERCENT\s|WITH\s+TIES\s)"
        r"(PERCENT\s+)?(?P<empates>WITH\s+TIES\s+)?(?P<resto>.*)", ("SELECT {resto}",)),
    "EXEC <procedimiento> <argumentos>": (
        r"EXEC(UTE)?\s+[\w.\[\]]+(\s+('([^']|'')*'|[-\w.@]+)(\s*,\s*('([^']|'')*'|[-\w.@]+))*)?", ()),
}

_LITERAL = re.compile(r"'(?:[^']|'')*'")

# The SET statements a session sends: the option and its one value, or the
# isolation level; anything after them on the line is a second statement.
_SET_SOLO = re.compile(r"SET\s+(TRANSACTION\s+ISOLATION\s+LEVEL\s+(READ\s+(UN)?COMMITTED|REPEATABLE\s+READ|"
                       r"SNAPSHOT|SERIALIZABLE)|\w+\s+(ON|OFF|-?\d+|\w+))\s*;?", re.I)


# A DECLARE's one variable: its name, type and starting value; a table
# variable; a cursor over its query. A list of variables is split on its
# commas first.
_TIPO = r"[\w.\[\]]+(\s*\(\s*(\d+|max)\s*(,\s*\d+\s*)?\))?"
_VARIABLE = re.compile(r"@\w+\s+(AS\s+)?" + _TIPO + r"(\s*=\s*(?P<valor>.+))?", re.I | re.S)
_TABLA = re.compile(r"@\w+\s+(AS\s+)?TABLE\s*(?P<columnas>\(.*\))", re.I | re.S)
_CURSOR = re.compile(r"\w+\s+(INSENSITIVE\s+)?(SCROLL\s+)?CURSOR\b((\s+\w+)*?)\s+FOR\s+(?P<consulta>SELECT\b.*)",
                     re.I | re.S)


def partes_de_lista(texto):
    """The text cut at its commas outside parentheses and literals."""
    partes, nivel, actual, literal = [], 0, "", False
    for c in texto:
        if c == "'":
            literal = not literal
        elif not literal and c in "()":
            nivel += 1 if c == "(" else -1
        elif not literal and nivel == 0 and c == ",":
            partes.append(actual)
            actual = ""
            continue
        actual += c
    return partes + [actual]


def una_expresion(texto):
    """True when the whole text is one expression (no alias, nothing after)."""
    try:
        e = exp.maybe_parse(texto.strip(), dialect="tsql")
    except (ParseError, TokenError):
        return False
    return e is not None and not isinstance(e, exp.Alias)


def orden_sola(verbo, resto):
    """None when PRINT or DECLARE with `resto` is one statement; else why not."""
    solo = "%s seguido de otra sentencia en la misma línea" % verbo
    if verbo == "PRINT":
        return None if una_expresion(resto) else solo
    m = _CURSOR.fullmatch(resto.strip())
    if m:
        error = una_sentencia(m.group("consulta"))
        return "DECLARE ... CURSOR FOR: %s" % error if error else None
    m = _TABLA.fullmatch(resto.strip())
    if m:
        return None if una_sentencia("CREATE TABLE T " + m.group("columnas")) is None else solo
    for parte in partes_de_lista(resto):
        m = _VARIABLE.fullmatch(parte.strip())
        if not m or (m.group("valor") is not None and not una_expresion(m.group("valor"))):
            return solo
    return None


def forma(texto):
    """The text with its literals and numbers blanked: its shape."""
    t = _LITERAL.sub("'?'", texto)
    t = re.sub(r"\b\d+(\.\d+)?\b", "0", t)
    return re.sub(r"\s+", " ", t).strip()


def una_sentencia(texto):
    """None when sqlglot reads the text as one statement; else why not."""
    texto = texto.strip()
    if texto.startswith("(") and texto.endswith(")"):
        texto = texto[1:-1]
    try:
        sentencias = [s for s in sqlglot.parse(texto, read="tsql") if s is not None]
    except (ParseError, TokenError) as e:
        return str(e).splitlines()[0]
    if len(sentencias) != 1:
        return "%d sentencias en un texto" % len(sentencias)
    sentencia = sentencias[0]
    # A statement sqlglot keeps as a bare command (SET ...) holds one line.
    if isinstance(sentencia, exp.Command):
        if "\n" in texto:
            return "una orden de varias líneas"
        if re.match(r"SET\b", texto, re.I) and not _SET_SOLO.fullmatch(texto):
            return "SET seguido de otra sentencia en la misma línea"
        orden = re.match(r"(PRINT|DECLARE)\b", texto, re.I)
        if orden:
            error = orden_sola(orden.group(1).upper(), texto[orden.end():])
            if error:
                return error
    # "||" is concatenation to the parser's other dialects, not to SQL Server.
    if sentencia.find(exp.DPipe) is not None:
        return "|| no concatena en T-SQL (se usa +)"
    return None


def ordenada(consulta):
    """True when the query (read already) has its own ORDER BY."""
    return sqlglot.parse_one(consulta, read="tsql").args.get("order") is not None


def leer(texto):
    """(why the text is not read, or None; the unknown form it took, or None)."""
    for nombre, (patron, partes) in FORMAS_NO_CONOCIDAS.items():
        m = re.fullmatch(patron, texto.strip(), re.I | re.S)
        if not m:
            continue
        for parte in partes:
            error = una_sentencia(parte.format(**m.groupdict()) if "{" in parte else m.group(parte))
            if error:
                return "%s (%s): %s" % (nombre, parte, error), None
        if m.groupdict().get("empates") and not ordenada("SELECT " + m.group("resto")):
            return "%s: WITH TIES sin ORDER BY" % nombre, None
        return None, nombre
    return una_sentencia(texto), None


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        textos = json.load(f)
    fallas = []
    por_forma = {}
    for texto in textos:
        error, nombre = leer(texto)
        if error:
            fallas.append((texto, error))
        elif nombre:
            por_forma[nombre] = por_forma.get(nombre, 0) + 1
    formas = {forma(t) for t in textos}
    print("%d textos, %d formas, leídos con sqlglot %s (tsql)" % (len(textos), len(formas), sqlglot.__version__))
    for nombre in FORMAS_NO_CONOCIDAS:
        print("  forma que sqlglot no conoce, comprobada por su patrón: %s: %d" % (nombre, por_forma.get(nombre, 0)))
    for texto, error in fallas:
        print("NO SE LEE: %s\n  %s" % (error, texto))
    print("%d leídos, %d sin leer" % (len(textos) - len(fallas), len(fallas)))
    return 1 if fallas else 0


if __name__ == "__main__":
    sys.exit(main())
