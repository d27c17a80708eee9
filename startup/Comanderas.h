#pragma once
#include <QByteArray>
#include <QString>

// Comanderas.cfg: the kitchen printers of the workstations, in the data
// folder. A file of fixed 910-byte records (record k from byte (k - 1) x 910;
// a shorter tail is no record), each made of 17 fixed-width fields of
// Windows-1252 text filled on the right:
//
//   #   width  offset  content
//   1    254      0    workstation key: computer name, "|", second identity
//   2    150    254    kitchen printer name (a record without one names no printer)
//   3      5    404    serial port ("COM1")
//   4      2    409
//   5      1    411    "S": print the title line
//   6    150    412    title
//   7      1    562    "S": print the address line
//   8    150    563    address
//   9      1    713    "S": print the voucher line
//  10      1    714    "S": print the customer line
//  11      1    715    "S": print the footer line
//  12    150    716    footer
//  13      1    866
//  14     20    867
//  15     20    887
//  16      1    907    "S": items on two lines
//  17      2    908
//
// This program only reads the file.

class DatosComandera {
public:
    static constexpr int kLargoRegistro = 910;
    static constexpr int kCantidadCampos = 17;

    DatosComandera() = default;
    // A record from its bytes; anything but exactly 910 bytes gives an empty record.
    explicit DatosComandera(const QByteArray& registro);

    bool Vacio() const { return m_bytes.isEmpty(); }
    const QByteArray& Bytes() const { return m_bytes; }

    // Offset and width of field 1..17; 0 for another number.
    static int Posicion(int campo);
    static int Ancho(int campo);

    // The field as stored, fill included ("" for a field number out of range
    // or an empty record).
    QString Campo(int campo) const;
    // The field without its fill (trailing blanks and NULs), as readers compare it.
    QString CampoSinRelleno(int campo) const;

    QString Equipo() const { return CampoSinRelleno(1); }
    QString NombreComandera() const { return CampoSinRelleno(2); }

private:
    QByteArray m_bytes;
};

// The file of this installation (an existing file is found whatever the case
// of its name); the empty text restores it after EstablecerArchivoComanderas.
QString ArchivoComanderas();
void EstablecerArchivoComanderas(const QString& ruta);

// The record TieneComandera read last, for the kitchen ticket. Empty until a
// record has been read.
DatosComandera& RegistroComandera();

// Looks for this workstation's kitchen printer: the first record whose field
// 1 equals NombrePC "|" UsuarioEstacion (trimmed) and whose printer name is
// not blank; with `nombre` given, the first such record with that printer
// name. Both comparisons ignore case. On a match `encontrada` becomes true
// (it is never set false: callers pass false). RegistroComandera() holds the
// last record read, the match when there is one. A missing or unreadable
// file reads as no records; nothing is reported.
void TieneComandera(bool& encontrada, const QString& nombre = {});
