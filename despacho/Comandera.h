#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

// The kitchen (or bar) ticket of an order, sent as plain text to the
// workstation's kitchen printer on its serial port. `destino` is the
// voucher type's default destination ("Comandera :COCINA"); `soloCocina` and
// `soloBarra` print one section only. Answers whether the ticket reached the
// printer; when it did not, the user has been told why.
bool ImprimeEnComandera(const QString& tc, const QString& idComprobante, const QString& destino, bool soloCocina,
                        bool soloBarra);

// The ticket's bytes (Windows-1252 text and the printer's ESC/POS control
// sequences) for the kitchen printer record RegistroComandera() holds. False
// when the voucher could not be read; the user has then been told why.
bool ArmaTicketComandera(const QString& tc, const QString& idComprobante, bool soloCocina, bool soloBarra,
                         QByteArray* ticket);

// An item line with its amount: the first `ancho` - 9 characters of the text,
// filled with blanks to that width, "$ " and the amount "###0.00" right-
// aligned in 7 characters (a wider amount is written whole, never cut).
QString FormatoLineaImporte(const QString& texto, double importe, double ancho);

// The device of serial port "COMn": the suite INI file's setting COMn of
// section [CierreCaja] (a device path, or a name under /dev), else
// /dev/ttyS(n-1). Empty for a number below 1.
//
//   [CierreCaja]
//   COM3=/dev/ttyUSB0
QString DispositivoPuertoCom(int numero);

// Owner of the workstation's one serial port, created on first use and kept
// for the life of the program; the port's line is fixed at 9600 baud, 8 data
// bits, no parity, 1 stop bit.
class FrmMvVentas {
public:
    static FrmMvVentas& Instancia();
    QSerialPort& MSComm1() { return *m_puerto; }
    // Puts another port object in place of the plain one (tests: a port whose
    // writes fail); nullptr puts a plain one back.
    void EstablecerPuerto(std::unique_ptr<QSerialPort> puerto);

private:
    FrmMvVentas();
    std::unique_ptr<QSerialPort> m_puerto;
};
