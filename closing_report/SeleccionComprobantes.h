#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "ComprobantesElegidos.h"

class clsConexionBD;
class clsRecordset;

// The console's two lists of the vouchers of a hand-over: the ticked ones
// (ComprobantesIncluidos) and the unticked ones (ComprobantesExcluidos), each
// "TC-IDCOMPROBANTE" keys joined by "|". The hand-over selection fills them;
// the report and the closing commands read them through Elegidos(). Both
// start empty, and until the cashier chooses, an empty list restricts
// nothing; once the cashier chose (a tick, "Marcar"/"Desmarcar" or the
// frame's "Aceptar"), an empty list is a choice of no voucher.
class SeleccionComprobantes {
public:
    QString ComprobantesIncluidos;
    QString ComprobantesExcluidos;
    bool Elegida = false;

    // What every road acts on: no restriction while nothing was chosen and
    // the list is empty, else the listed keys (maybe none).
    ComprobantesElegidos Elegidos() const {
        return {Elegida || !ComprobantesIncluidos.trimmed().isEmpty(), ComprobantesIncluidos};
    }
    bool Restringe() const { return Elegidos().restringe; }
    // What the frame's "Aceptar" says when it leaves no voucher ticked (the
    // closing then hands over none and the report counts no receipt); empty
    // while some voucher is chosen or nothing was chosen.
    QString AvisoSinElegidos() const;
    // Stages the chosen keys for the restriction below (see
    // CierreAperturaCaja::PrepararComprobantes); run before the queries that
    // append it.
    bool Preparar(clsConexionBD& cn) const;

    // The restriction the report's queries append: empty without a choice,
    // else the condition that joins the staged keys. The type column is
    // compared without its fill (types are stored padded, "CB  ", while the
    // keys carry them trimmed).
    QString ArmaWhereCptesExcluidos(const QString& campoTC, const QString& campoIdCpte,
                                    const clsConexionBD& conexion) const;
    // The same on the main connection.
    QString ArmaWhereCptesExcluidos(const QString& campoTC, const QString& campoIdCpte) const;

    // The unticked keys, upper-cased, for the test below: a loop over many
    // rows builds it once.
    QSet<QString> ClavesExcluidas() const;
    static bool Seleccionado(const QSet<QString>& excluidas, const QString& tc, const QString& idComprobante);

    // False when TC + "-" + id is one of the unticked keys (whole entries,
    // compared without regard to case); true otherwise, and always true while
    // nothing is unticked. The caller passes the parts as it wants them
    // compared.
    bool EstaElComprobanteSeleccionado(const QString& tc, const QString& idComprobante) const;

    // ---- The candidate list of the hand-over ---------------------------------

    // A row of the frame "Comprobantes incluidos": the seven columns as text
    // and the tick. Period rows read "CPTE. PERIODO", previous-balance rows
    // "SALDO ANTERIOR".
    struct Candidato {
        QString tc, idComprobante, fecha, cuenta, nombre, importe, detalle;
        QString caja;          // the box of the line it was listed by
        QString claveControl;  // the list control's own key (unique per row)
        bool marcado = true;
        // The key the two lists hold: trimmed TC + "-" + trimmed id.
        QString Clave() const { return tc.trimmed() + QLatin1Char('-') + idComprobante.trimmed(); }
    };
    QList<Candidato> Candidatos;

    // What a load of the candidate list reads.
    struct Carga {
        QString rangoDesde, rangoHasta;  // the console's range, "dd/mm/yyyy"
        QString fecha;                   // previous balances are those before this date
        QString caja;                    // 4 characters; ignored with todasCajas
        bool todasCajas = false;
        bool incluirRendidos = false;    // previous-balance lines already handed over count too
        QString buscar;                  // customer name or voucher number, trimmed; empty for all
    };
    // Opens a record set; false when it could not be read (the caller has
    // told the user).
    using Consulta = std::function<bool(const QString& sql, clsRecordset& rs)>;

    // Rebuilds Candidatos and ComprobantesIncluidos: the unmarked collection
    // lines of the range (receipts on the credit side, CJA vouchers on the
    // debit side) and the open vouchers of the previous balance, leaving out
    // CJA vouchers whose lines lie in more than one box; one row a voucher
    // (its first listed line). A voucher unticked
    // before (in ComprobantesExcluidos) comes unticked. Three queries,
    // whatever the size of the day. False when one could not be read.
    bool CargaComprobantesASeleccionar(const clsConexionBD& cn, const Carga& carga, const Consulta& consulta);
    // "Buscar": the list keys (claveControl) of the candidates the search
    // text finds; the candidates and both lists stay as they are, a search
    // only narrows what the frame shows. Nothing when a query failed.
    std::optional<QSet<QString>> Buscar(const clsConexionBD& cn, const Carga& carga, const Consulta& consulta) const;

    // The tick event of a row: the key leaves one list (every occurrence,
    // then "||" becomes "|", and a single character left empties it) and is
    // appended to the other.
    void MarcarComprobante(const QString& clave, bool marcado);
    // "Marcar" / "Desmarcar" over the given candidates: their ticks set and
    // both lists rebuilt once.
    void MarcarCandidatos(const QList<int>& filas, bool marcar);
    // The frame's "Aceptar": both lists rebuilt from the rows' ticks, first
    // to last.
    void AceptarMarcas();

    // The list without any occurrence of the key (case ignored), cleaned up
    // as the tick event does.
    static QString QuitarClave(QString lista, const QString& clave);
    // The key appended, with "|" in front unless the list is empty.
    static void AgregarClave(QString& lista, const QString& clave);
};
