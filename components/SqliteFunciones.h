#pragma once
#include <QString>
#include <QStringView>
#include <string_view>

struct sqlite3;

// SQL Server behaviour on an SQLite connection: text comparison ignoring
// letter case and trailing blanks (the collation every text column of the
// embedded schema declares), LIKE with [a-z] / [^a] classes, and the date
// functions the dialect translation calls (vx_fecha, vx_dateadd,
// vx_datediff).
namespace SqliteFunciones {

// Name of the collation of every text column of the embedded schema.
inline constexpr const char* kColacion = "VXCI";

// Registers the collation under nombreColacion plus like() and the vx_
// functions on an open connection. False with a message when SQLite refuses.
bool Registrar(sqlite3* db, const char* nombreColacion, QString* error);

// The collation's order on UTF-8 texts: <0, 0 or >0. Letter case does not
// count ('FC' = 'fc'), accents do ('a' <> 'á', 'á' = 'Á', 'a' < 'á' < 'b'),
// and the shorter text is compared as if padded with blanks ('FC' = 'FC  ').
int Comparar(const char* a, int largoA, const char* b, int largoB);
inline int Comparar(QStringView a, QStringView b) {
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    return Comparar(ua.constData(), static_cast<int>(ua.size()), ub.constData(), static_cast<int>(ub.size()));
}

// texto LIKE patron as SQL Server evaluates it: % _ [abc] [a-z] [^a],
// ignoring letter case and the text's trailing blanks. escape 0: none.
bool Like(QStringView texto, QStringView patron, char32_t escape = 0);

// The date part names of DATEPART / DATEADD / DATEDIFF (year, yy, yyyy, ...)
// to the canonical name: "year", "quarter", "month", "dayofyear", "day",
// "week", "weekday", "hour", "minute", "second"; empty when unknown. The
// argument is upper-case.
std::string_view ParteFecha(std::string_view parteMayus);

// A date text as SQL Server converts it to datetime with a CONVERT style
// (103 dd/mm/yyyy, 101 mm/dd/yyyy, 112 yyyymmdd, 120 ISO; ISO text is
// always accepted): "yyyy-mm-dd hh:mm:ss", or empty when it is no date.
QString FechaIso(QStringView texto, int estilo);

}  // namespace SqliteFunciones
