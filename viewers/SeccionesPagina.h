#pragma once
#include <QString>
#include <QStringList>

#include "EnlacesInforme.h"
#include "EscrituraPagina.h"

class clsRecordset;

// The pieces every voucher page shares, the voucher detail window's and the
// drill-down viewers': the business-name row, the title, the heading of a
// detail table, a link cell, the reception reports, the action history, the
// business-unit line and the entry link. Internal to viewers/.
namespace SeccionesPagina {

inline const QString kTabla = QStringLiteral("<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>");
inline const QString kCab = QStringLiteral("<TD CLASS=TableCABDetalle");
inline const QString kFila = QStringLiteral("<TD CLASS=TableROWDetalle>");
inline const QString kFilaDerecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");
inline const QString kFinCelda = QStringLiteral("</TD>");

bool esTipo(const QString& tc, const char* tipo);
QString campo(const clsRecordset& rs, const char* nombre);

// The business name (setting NOMBRE) and today's date.
void filaEmpresa(EscrituraPagina& e);

// The title: the type's description from `tablaTipos` and the number; a type
// the table lacks (or no query) gives the type code, the table then ended by
// `finSinDescripcion`.
void titulo(EscrituraPagina& e, const EnlacesInforme::ClaveComprobante& c, bool consultar,
            const QString& tablaTipos = QStringLiteral("TA_COMPROBANTES"),
            const QString& finSinDescripcion = QStringLiteral("</TR></TABLE>"));
// What follows a title that found its description.
QString finTituloConDescripcion();

// The heading line of a detail section: its title and its caption cells.
void encabezadoDetalle(EscrituraPagina& e, const char* titulo, const QStringList& captions);

// A cell that links to a voucher: the link is made of trimmed values, so a
// type stored "CB  " still gives a link the router reads. The account, when
// given, follows the key.
QString celdaEnlace(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                    const QString& texto, const QString& cuenta = {});

// The stock vouchers received from this voucher (types `tipos`).
void recepciones(EscrituraPagina& e, const EnlacesInforme::ClaveComprobante& c, const QStringList& tipos);

// The action history of the voucher, narrowed by `condicionExtra` (SQL
// already formatted) when it is not empty. `baja` is the text of a "B" row.
void historial(EscrituraPagina& e, const EnlacesInforme::ClaveComprobante& c, const QString& condicionExtra,
               const QString& baja = QStringLiteral("BAJA/MODIF"));

void unidadNegocio(EscrituraPagina& e, const clsRecordset& cab);

// "[VER ASIENTO]", with the account after the key when one is given.
void enlaceAsiento(EscrituraPagina& e, const EnlacesInforme::ClaveComprobante& c, const QString& cuenta = {});

}  // namespace SeccionesPagina
