#pragma once
#include <QString>

class clsReporte;

// The destination code of a printer-table default destination: "Pantalla"
// and "Ninguno" the screen, "Impresora" the printer, "E-M@ail" mail; any
// other word ("Selectivo", "Controlador Fiscal:", "Comandera", blank) 0.
qint16 CodigoDestinoDefault(const clsReporte& reporte, const QString& destinoDefault);

// What the printer check left for the next print.
enum class ImpresoraElegida { Impresora, Pantalla, Cancelado };

// Sets the report printer on the configured printer text "NAME|PORT" when
// that printer is installed (redirected or not). When it is not, the
// operator retries, sees the voucher on screen (the destination becomes the
// screen) or prints nothing.
ImpresoraElegida VerificaImpresoraComprobante(clsReporte& reporte, const QString& textoImpresora);

// The label of a printed copy: 1 "ORIGINAL", 2 "DUPLICADO", later
// "TRIPLICADO".
QString EtiquetaCopia(int copia);
