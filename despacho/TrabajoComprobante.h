#pragma once
#include <QString>
#include <QStringList>

#include "ModUnidadNegocio.h"

// What a voucher print did, so that nobody sends a file that was not
// written: at least one print was made (and none failed), nothing was
// printed (special destinations, missing report files), the user cancelled
// at the printer check, or a print or a lookup failed (the user was told).
enum class ResultadoImpresion { Impreso, NadaImpreso, Cancelado, Fallido };

// What one print of a voucher works on: the caller's values, and what each
// step (selection, formulas, per-article re-prints) leaves for the next.
struct TrabajoComprobante {
    // ---- The caller's values --------------------------------------------
    QString tc;             // voucher type as the caller has it
    QString idComprobante;  // branch (4), number (8), letter (1)
    QString idComplemento;
    QString formulario;                  // report key in, report file out
    QStringList camposOrden{QString()};  // sort fields of every print
    QString formulaSeleccion;            // record selection, extended by the family
    QStringList formulas;                // the caller's named formulas
    qint16 codigoDestino = -1;           // -1: the type's default destination
    bool sinFiltroId = false;            // not restricted to this voucher's id

    // ---- Worked out by the print ----------------------------------------
    bool esStock = false;
    bool electronico = false;
    // The caller asked for the file destination: the destination words and
    // rules that would leave it unwritten (or overwrite it) do not apply.
    bool aArchivo = false;
    // The type's destination prints no report (the kitchen ticket, a voucher
    // left unprinted): no report file is looked up, nor missed aloud.
    bool sinReporte = false;
    QString letra;           // 13th character of the id
    QString destinoDefault;  // the printer table's word, trimmed
    QString impresora;       // "NAME|PORT"
    QStringList reportes{QString(), QString(), QString(), QString()};  // one file per copy

    // Named formulas for CargarFormulas; always ends with one empty element.
    QStringList listaFormulas{QString()};
    // The issuing company, kept for the formulas of each print call.
    DatosUnidadNegocio empresa;
    QString direccion;  // the company-wide address line
    bool conjuntoEmpresa = false;  // the company set is worked out (not a stock voucher)
};
