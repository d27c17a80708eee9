#pragma once
#include <QString>
#include <functional>

// The budget link: the suite's web site shows a budget to the customer, who
// signs it there. The site's host is the installation setting
// [CierreCaja] HostWebPresupuestos of the suite INI, empty by default:
// without it no link is made.

// The caption of the link in the message.
extern const QString kLeyendaPresupuesto;

// The host setting; empty when missing or not a plain host name ("host" or
// "host:port").
QString HostWebPresupuestos();

// The account code disguised for the link: three characters per character
// of the code, which takes the place the cycle middle, last, first gives
// (anew with each code); the two other places are random digits 1 to 9,
// in the order drawn. An empty code gives an empty text.
QString EnmascararId(const QString& codigo);
// The digit source of EnmascararId (each call one digit 1..9); nullptr
// restores the system's generator.
void EstablecerAzarEnmascarar(std::function<int()> azar);

// "https://" host "/ac/budget_file?id=" EnmascararId(cuenta) "&ib=" the
// trimmed key DATABASE_ID_WEB (106 when empty) "&idc=" the trimmed contact
// id; each value percent-encoded. Empty without a host.
QString LinkPresupuesto(const QString& cuenta, const QString& idContacto);

// "<a href='" + direccion + "'> '" + leyenda + "' </a>."
QString BloqueLinkPresupuesto(const QString& direccion, const QString& leyenda);

// The text with a link block cut out and a CR LF in its place: from the
// first "<a href='" to the first "' </a>." after it (letter case ignored).
// Unchanged when there is none, or its end stands before its start.
QString QuitarBloqueLink(const QString& texto);
