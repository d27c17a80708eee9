#pragma once
#include <QDateTime>
#include <QString>

// The few conversions of the classic runtime the routines rely on, with its
// exact rules and es_AR output whatever the machine's locale.
namespace vb {

// The number at the start of a text: blanks, tabs and line breaks are passed
// over wherever they stand, then an optional sign, digits, "." as the decimal
// point and an optional exponent ("E" or "D") are read up to the first other
// character. 0 when no digit comes first ("abc", "", ",5").
double Val(const QString& texto);

// Rounds to `decimales` places, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4, 1.245 -> 1.24). Decided on the number's shortest decimal text,
// so 1.005 is a half as it is written, not the binary value just below.
double RedondearPar(double valor, int decimales = 0);

// A number through a digit mask: "0" is a digit always written, "#" one
// written only when significant, "," anywhere before the decimal point
// groups thousands, "." marks the decimal point. Written es_AR: "." between
// thousands, "," before the decimals. The value is rounded to the mask's
// decimals with halves away from zero, as the runtime's Format does:
//   Format(1234.5, "###,###,##0.00") -> "1.234,50"
//   Format(0.98, "#####.00")         -> ",98"
//   Format(5, "#####00")             -> "05"
//   Format(0, "###")                 -> ""
// Any other character of the mask is written as it stands, at its place
// before or after the digits.
QString Format(double valor, const QString& mascara);

// A date and time through a date mask: d dd (day), m mm (month, or minutes
// right after an hour or right before seconds), yy yyyy, h hh (24-hour
// clock), n nn (minutes), s ss; every other character is written as it
// stands. Format(31/12/2024 18:05:09, "dd/mm/yy hh:mm") -> "31/12/24 18:05".
QString Format(const QDateTime& fecha, const QString& mascara);

// The runtime's Trim: blanks only at both ends (tabs and line breaks stay),
// as the suite's readers compare their fields.
QString Trim(const QString& texto);

}  // namespace vb
