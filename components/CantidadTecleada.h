#pragma once
#include <QString>
#include <optional>

// A count of pieces (notes, coins) as a person types it into a count box:
// the one rule every count box shares, beside the amount's (ImporteTecleado).
//
// Taken, with blanks around it: digits ("1500", "007" is 7, "0"), or the
// thousands points as the program writes an amount, in groups of three after
// a first group of one to three digits that does not start with a zero
// ("1.500" is fifteen hundred pieces, as the shop reads "1.500" everywhere; a
// count never has decimals, so the point can mean nothing else).
// Anything else is no count: a decimal comma even with zero decimals
// ("1.500,00", "1500,5"), commas grouping ("1,500,00", "12,3,4"), groups that
// are not of three ("1.5.00", "15.30"), a sign ("-5", "+5"), blanks inside,
// letters, an exponent.
//
// The result is the count's digits without leading zeros ("0" for zero), so
// its length is the count's number of digits; nullopt when the text is no
// count (the empty text among them).
std::optional<QString> CantidadTecleada(const QString& texto);
