#pragma once
#include <QString>
#include <QStringList>

// The print data of vouchers staged for their report files: every voucher
// of the selection gets, in AUX_MV_CPTE under this workstation's station
// text (NombrePC|UsuarioEstacion, case kept, not cut), its header row, its
// tasks, item lines with batches and series, pending supplies of a delivery
// note's order, other concepts and footer, with the amount in words, header
// text and payment terms on every row; and one AUX_MV_CPTEQR row (keyed by
// the voucher, written under gIdPuesto) with the electronic-invoice QR and
// the pictures.

// The run's parameters, as the callers hand them over. After the run TC
// holds the type brought to key width ("FC  "), or in "Todo" mode the type
// of the first voucher staged.
struct ParametrosStaging {
    QString TC;
    QString SucursalDesde, NumeroDesde, LetraDesde;
    QString ComplementoDesde = QStringLiteral("0");
    qint16 FilasTitulo = 3;
    QString SucursalHasta, NumeroHasta, LetraHasta, ComplementoHasta;
    // V_MV_CPTE.ID values separated by commas (whole numbers only).
    QString ListaId;
    // IdComprobante values separated by commas, each between apostrophes.
    QString ListaIdComprobante;
    QString IdTarea;
    bool MantenerFilas = false;
};

// Stages the selection in one transaction: the workstation's earlier rows
// are deleted (unless MantenerFilas) and every voucher's rows written, or,
// when any statement fails, nothing changes and `motivo` tells why in
// Spanish (naming the voucher and, for an item, its line). An empty
// selection clears the rows and answers true.
bool GeneraAuxiliarComprobantes(ParametrosStaging& p, QString* motivo = nullptr);

// What the last run sent to the database: row inserts and every other
// statement (reads, deletes, updates), for the benchmark.
struct EstadisticaStaging {
    int inserciones = 0;
    int otras = 0;
};
EstadisticaStaging UltimaEstadisticaStaging();

// ---- Pieces the run is made of, for whoever tests them -------------------

// The elements of a "|" list, always followed by one empty element:
// "A||B" gives A, "", B, "".
void Cuenta_Series_Y_Lotes(const QString& lista, QStringList& elementos);
// The batches whose amount (at the same place of `cantidades`) is above
// zero, each followed by one blank: "L1|L2|L3" with "5|0|2" gives "L1 L3 ".
// Character 255 (U+00FF) is removed from `lotes`.
QString Cuenta_Series_Lotes(QString& lotes, const QString& cantidades);
// "\e1" ... "\fa" of a rich text replaced by their plain vowels.
QString ReemplazaAcentosRtf(QString& texto);
bool TieneApostrofe(const QString& texto);
