#pragma once
#include <QList>
#include <QString>

// One printer the system has installed for this user.
struct ImpresoraInstalada {
    QString nombre;  // device name
    QString puerto;
};

// The installed printers, in the system's order: the CUPS queues unless a
// test has set its own list.
QList<ImpresoraInstalada> ImpresorasInstaladas();
// A fixed list in place of the system's (tests); nullptr restores the system.
void EstablecerImpresorasInstaladas(const QList<ImpresoraInstalada>* lista);

// The printer, copies, lines and default destination of a voucher type and
// letter for one workstation (blank estacion: this one, and estacion gets
// its key), else for every workstation. Without a row: blank printer and 0
// copies, lineas and destino left as they were.
void ObtieneImpresoraComprobante(const QString& tc, const QString& letra, QString& impresora, qint16& copias,
                                 qint16& lineas, QString& destino, QString& estacion);

// Whether the printer is installed: by its own name (ignoring case and
// blanks), or as a redirected printer "NAME (redirigido N)", whose device
// name and port are then returned. A blank name asks for any printer.
bool BuscaImpresora(const QString& nombre, QString& nombreReal, QString& puerto);

// The name without a last parenthesised part that holds "redir", trimmed.
QString NormalizaNombreImpresora(const QString& nombre);

// A printer text "NAME|PORT" split at its first "|", both trimmed; a text
// without "|" is a name with no port.
void SeparaImpresora(const QString& texto, QString& nombre, QString& puerto);
