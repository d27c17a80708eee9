#pragma once
#include <QDate>
#include <QString>
#include <optional>

// The one reading of a date a person types in any date box: day, month and
// year apart ("31/12/2026", "3/1/27", "31-12-2026", "31.12.26") or run
// together ("31122026", "311226"). A two-digit year is read as
// clsFunciones::TextoAFecha reads it (00-29 this century, 30-99 the last).
// A day the calendar does not have (31/11, 29/02 of a common year, day or
// month 0), a missing year or anything else is no date.
std::optional<QDate> LeerFechaTecleada(const QString& texto);
// That date as dd/MM/yyyy, the only form the rest of the program reads; a
// text that is no date comes back as it was, for its window to refuse.
QString FechaTecleada(const QString& texto);
