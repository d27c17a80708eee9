#pragma once
#include <QString>
#include <optional>

// An amount as a person types it into a money box: the one rule every money
// box shares (the float, a movement's amount, a note count, an amount of the
// entry editor), so that a text means the same amount wherever it is typed.
//
// Taken, with a sign in front or not and blanks around it:
// - digits, with the decimal comma or not ("1500", "1500,5", "0,125");
// - thousands points as the program writes them, in groups of three after a
//   first group of one to three digits that does not start with a zero, with
//   the decimal comma after them or not ("1.500" is fifteen hundred,
//   "1.234.567", "1.500,00");
// - one point that stands nowhere the program puts a thousands mark, the
//   decimal point of the numeric keypad ("15.30", "0.500", "1234.567").
// Anything else is no amount: two decimal commas ("605,18605,18"), commas
// grouping thousands ("1,500,00"), groups that are not of three ("1.5.00"),
// blanks inside, letters, an exponent.
//
// The result is the amount in plain form, with a decimal comma and no
// thousands mark ("1500", "15,30", "-1500,5"; "-0" is "0"), which the amount
// reader (clsFunciones::TextoAMoneda), FmtMoneda and this function all read
// as the same amount; nullopt when the text is no amount (the empty text
// among them, and a row of digits longer than any number the reader holds).
//
// Only for what a person types: values from the database, files and settings
// keep the amount reader's own rule, where "12.345" is twelve and a third.
std::optional<QString> ImporteTecleado(const QString& texto);
