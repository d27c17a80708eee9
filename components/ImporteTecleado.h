#pragma once
#include <QString>

// An amount as a person types it into a money box, in the form the amount
// reader (clsFunciones::TextoAMoneda) takes as the person meant it.
//
// The program writes every amount as "1.500,00", so a lone point standing
// where the program puts its thousands mark (one to three digits before it,
// the first not a zero, exactly three after it, no comma) groups thousands:
// "1.500" is fifteen hundred and comes back as "1500". A point before one or
// two digits stays the decimal mark of the numeric keypad ("15.30"); a comma
// is the decimal mark; every other text comes back as it is, which the
// reader already takes right ("1.234.567", "1.234,56", "0.500").
//
// Only for what a person types: values from the database, files and settings
// keep the reader's own rule, where "12.345" is twelve and a third.
QString ImporteTecleado(const QString& texto);
