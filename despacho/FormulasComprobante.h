#pragma once
#include <array>

#include "TrabajoComprobante.h"

// The named formulas of a voucher's report, as "Name = 'value'" texts.
//
// The formula list (loaded once per print): the issuing company's name,
// address line, town, postal code and telephone, its IVA condition and
// CUIT, and the caller's own formulas; stock vouchers get none of these.
// The company is the voucher's business unit, else the company-wide
// settings. False when a lookup failed and the user chose to leave.
bool ArmaFormulasComprobante(TrabajoComprobante& trabajo);

// The payment footer of an invoice ("PieDePagina"): how it was paid and the
// configured legend, appended to the formula list.
void AgregaPieDePagina(TrabajoComprobante& trabajo);

// Which optional formulas one print call carries.
enum class FormulasCopia {
    Ninguna,
    Ordinaria,    // the copy label as "Encabezado" (fourth)
    Electronica,  // the electronic invoice's header set, with the copy label
    Empresa,      // the company set of the third-party and commission reports
};

// The five optional formulas of one print call; blank ones are missing.
std::array<QString, 5> ArmaFormulasCopia(const TrabajoComprobante& trabajo, FormulasCopia tipo, const QString& etiqueta);
