#pragma once
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "FiltroAsientos.h"

// The card-collection review ("Datos Tarjeta"): for the console's operating
// date and cash box, the collection lines on card (and, on request, cash)
// accounts with the voucher each one settles, and the total per card. Only
// reads; corrections are made in the entry editor.
class DatosTarjetaCierre {
public:
    // "dd/mm/yyyy" as the console shows it, and the cash box as its key
    // stores it (empty: every box).
    QString fecha;
    QString Caja;

    static const QStringList& EncabezadosDetalle();  // "FECHA" ... "SOCIO"
    static const QStringList& EncabezadosTotales();  // "TARJETA", "IMPORTE"
    // Column widths in letters ("X" of the window's font).
    static const QList<int>& AnchosDetalle();  // 12, 16, 18, 35, 12, 10
    static const QList<int>& AnchosTotales();  // 40, 12

    // The load: date and box, then both grids with cash lines. False at the
    // first read that failed (its error said).
    bool Cargar(const QString& fechaConsola, const QString& caja);

    // Fill the grids; a failing query shows its error and leaves the grid
    // as it was. False then.
    bool CargarTarjetas(bool efectivo);
    bool CargarResumenTarjetas(bool efectivo);
    // The amounts as the program shows every amount ("1.234,56").
    QList<QStringList> Detalle;   // six texts per line
    QList<QStringList> Totales;   // card, total

    QString SqlDetalle(bool efectivo) const;
    QString SqlTotales(bool efectivo) const;

    // The non-empty detail cells (row, column from 0; column 0 never) that
    // hold the text, any case; the last row with one, -1 when none.
    QSet<QPair<int, int>> Buscar(const QString& texto, int* ultimaFila = nullptr) const;

    // The collection voucher of a detail row: split at the first "_" of its
    // collection key. Without one: "Seleccione un movimiento a modificar!".
    std::optional<ComprobanteInicio> Cobranza(int fila) const;

private:
    QString filtroCaja() const;
};
