#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include "ErrorInfo.h"

// The saved column sets of the search windows: for a table or view, the
// columns the user chose to see, in order, and an optional extra condition.
//
// Column-set file "consultas.cvq" of the data folder (clsBuscador's
// ArchivoConsultas): fixed records of 1202 bytes numbered from 1, no header,
// Windows-1252, each text field left-aligned and filled with blanks:
//   Nombre 100 | Tabla 100 | Campos 500 | Filtro 500 | CR LF
// Campos lists the columns each after a bar and closed by one:
// "|DESCRIPCION|IDARTICULO|". The first record of a table wins.
//
// Width file "CONSULTASLEN.CVQ" beside it: one line per table,
// "TABLA","1529.188|1575.081|" and CR LF.

struct ConsultaGuardada {
    QString Nombre;
    QString Tabla;
    QString Campos;
    QString Filtro;
};

inline constexpr int kAnchoNombreConsulta = 100;
inline constexpr int kAnchoTablaConsulta = 100;
inline constexpr int kAnchoCamposConsulta = 500;
inline constexpr int kAnchoFiltroConsulta = 500;
inline constexpr int kLargoRegistroConsulta = 1202;
inline constexpr int kMaximoRegistrosConsulta = 32767;

// One record as the file holds it, and back (fields keep their fill).
QByteArray RegistroConsulta(const ConsultaGuardada& consulta);
ConsultaGuardada LeerRegistroConsulta(const QByteArray& registro);
// Every whole record of a column-set file, in order (none when missing).
QList<ConsultaGuardada> LeerConsultas(const QString& archivo);

// The column-set file: clsBuscador's ArchivoConsultas, or consultas.cvq of
// the data folder while it is not set. The width file of the data folder.
QString ArchivoConsultasActual();
QString ArchivoAnchosConsulta();

// Appends the eleven default sets (articles, customers, suppliers,
// contacts, salespeople, technicians, maintenance, accounts, tasks,
// business units, warehouses) to the column-set file, creating it. Does not
// look for sets already there. The file is written whole: when it cannot
// be, it stays as it was and the answer is false with the reason in *error.
bool GrabaConsultasPorDefecto(ErrorInfo* error = nullptr);

// For the two troop views ("v_mv_tropa", "V_MV_TROPA_STOCK", any case)
// appends the view's default set and records its widths; any other name
// changes nothing. A record that cannot be written leaves the widths alone.
void GrabaConsultaTropa(const QString& Tabla);

// Records the widths text of a table in the width file, replacing its
// earlier line (the new line goes last), the file written whole. Shows
// nothing: false with the reason in *error when the file cannot be written
// (it stays as it was) or when the table's name holds a quote, a comma or a
// line break (or the widths a quote or a line break), which would break the
// line.
bool GrabaAnchosConsulta(const QString& Tabla, const QString& Anchos, ErrorInfo* error = nullptr);

// The SQL column list of the table's saved set, comma-separated ("*" when
// the table has none or it is empty) and its first column (empty when no
// set was found). "V_MA_ARTICULOS" and "STK_MA_ARTICULOS" get their columns
// qualified by the table; a request for "STK_MA_ARTICULOS" served by the
// articles set gets the deposit columns too (and stock and reorder point
// when the configuration shows stock in searches). `Reservado` is not used.
void ObtieneCamposConsulta(const QString& Tabla, QString& Campos, QString& CampoPrincipal,
                           const QVariant& Reservado = {});
