#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The report file of a document: the workstation's row of TA_REPORTES, else
// the plain row of its name, else the defaults of the program folder. The
// four copies' files go to reportes (always four items). A report file X.rpt
// prints with X.html of its own folder when that folder holds one, else with
// the program's template of that name.
// nullopt when a read the choice needs failed (a held database, a cut
// connection): it stops at the first, said once with its cause, and the
// caller prints, writes and mails nothing. A failed read is never taken as
// "no row": that would pick another layout (a purchase on a sales one, an
// electronic invoice without its QR).
std::optional<QString> NombreReporte(const QString& nombre, const QString& puesto, QStringList& reportes,
                                     const QString& idComprobante);

// The file to print for a configured file (blank, a bare name, or a path
// ending in ".rpt") of a report name: a missing file is reported and the
// program folder's default takes its place. nullopt when the default's
// lookup of the voucher type failed (said with its cause).
std::optional<QString> VerificaArchivoReporte(const QString& archivo, const QString& nombre);

// Whether a report file can be printed: its template exists.
bool ExisteArchivoReporte(const QString& archivo);
