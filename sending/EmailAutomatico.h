#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "TrabajoComprobante.h"

// The files the automatic voucher e-mail attaches: the voucher (or receipt,
// or payment order with its withholding certificates) printed into a fresh
// folder TEMP/E-MAILS/ENVIOS/<date>/<time>, beside an HTML copy of the same
// print. FrmEnviar::VerificaeMail fills the send window with them.
namespace EmailAutomatico {

// Creates the folder of one send, TEMP/E-MAILS/ENVIOS/dd-MM-yyyy/HH.mm.ss
// (AhoraLocal), and gives its path without a trailing "/"; empty when it
// cannot be created.
QString CarpetaEnvio();

// A report format's number by its name (any case): HTML/HTM 22, RTF 15,
// XLS 25, PDF 31, RPT 7; 0 for any other name.
int NumeroFormato(const QString& nombre);

// The attachment format of e-mails: "eMail_formatoadjunto" trimmed and
// upper-cased, "PDF" when it is empty.
QString FormatoAdjunto();

// The attachment file of a document: `raiz` + "1." + the format as
// configured, except a workbook, which is an Excel 2007 file and is named
// `raiz` + "1.xlsx" whatever the case of the setting (named .xls, Excel calls
// it damaged). The automatic e-mail and the budget export name it alike.
QString ArchivoAdjunto(const QString& raiz, const QString& formato);

// One print of a document of the e-mail.
struct PedidoImpresion {
    QString TC;             // the voucher's type (the payment's for its certificates)
    QString IdComprobante;  // branch 4, number 8, letter 1
    QString formulario;     // report key: the type, "LiqOPG", "RETIBR", "RETIGAN", "RETIVA"
    QString seleccion;      // the selection the print starts from
    QStringList formulas;   // the receipt staging's formulas
    QString archivoReporte; // "Todos" for ordinary vouchers, else empty
    bool pantalla = false;  // to the screen instead of the file
    QString archivo;        // the file to write
    int formato = 0;        // its report format
};
// Prints one document; the voucher dispatch (ImprimirComprobante) by default.
using Impresor = std::function<ResultadoImpresion(const PedidoImpresion&)>;
// Tests replace the print; an empty function puts the dispatch back.
void EstablecerImpresor(Impresor impresor);

// What the attachment step leaves for the e-mail.
struct Adjuntos {
    QString lista;      // attachment paths joined by ";", empty when nothing is attached
    QString copiaHtml;  // the last HTML copy, deleted when the e-mail is done
    bool seguir = true; // false: the e-mail stops here (screen output, or a failure told)
};

// The attachment step for one voucher. A blank Cuenta takes the voucher id.
// Ordinary vouchers are staged and TC comes back padded to its key width
// ("FC  "). Receipts (CB, CBCT, CBFP) and payments (PG, PGFP, OPG, IBR, IVA,
// GAN) are staged by the receipt staging; a payment's withholding
// certificates (gross income, income tax, VAT, when its ledger lines carry
// them) are printed after it, each named after its type (C001_IVA1.PDF),
// and listed after the payment. "@CJA" attaches nothing. Each document is
// printed to an HTML copy and then to the attachment in the configured
// format. PorPantalla shows each document on the screen once and stops the
// e-mail. An XLS attachment is an Excel 2007 workbook and is named so
// (C001_FC1.xlsx, ArchivoAdjunto). A staging, query or print that fails (a print that wrote nothing
// included) is told in a message and stops the e-mail.
Adjuntos GenerarAdjuntos(QString& Cuenta, QString& TC, const QString& IdComprobante, bool PorPantalla);

}  // namespace EmailAutomatico
