#pragma once
#include <QString>
#include <QStringList>
#include <utility>

class clsConexionBD;
class clsRecordset;

// Voucher numbering from the voucher books (talonarios, V_TA_CPTE): which
// type's books number a type, which book a new voucher is numbered from and
// what it proposes, the proposal moved past numbers already taken, and at
// save time the check of the number and the statements that advance the
// book and record the number as taken (V_MV_CTROL_CPTE).
//
// One object per numbering: it keeps the current book (gTalonario) from the
// proposal to the save. It works on the connection given (the main one by
// default); settings and the user's row come from the main connection.
// Errors go to the connection's database dialog: retry repeats the failing
// read, ignore goes on as if it had found nothing, anything else leaves.
class clsNumeracion {
public:
    explicit clsNumeracion(clsConexionBD* conexion = nullptr);

    // The book of the last choice or check; 0 until one is taken.
    qint16 gTalonario = 0;

    // The letters a voucher may have, the only texts that name book columns.
    static const QStringList& LetrasValidas();

    // A branch as the voucher's key holds it: a whole number of one to four
    // digits (blanks around it aside).
    static bool SucursalValida(const QString& sucursal);

    // The type whose books number `tc` (setting NUM_ + type); the type as
    // given when there is none.
    static QString ObtieneTCNumeracion(const QString& tc);

    // The proposal of the books of `tc` (already mapped). sucursal and letra
    // may come forced with a leading "*". Reads only. False when a read
    // failed and its dialog was left: nothing proposed is to be used (the
    // user's own branch, for one, was not read).
    bool Obtener_Nro_Comprobante_Contable(const QString& tc, QString& sucursal, QString& numero, QString& letra,
                                          bool& modificaNumeracion, const QString& unidadNegocio);

    // The proposal of a new voucher of `tc`: the book's, moved past the
    // numbers already taken where the type keeps its vouchers. For the other
    // types the proposed number's control row is freed when nothing was
    // saved under it. False, with the proposal not to be used, when a read
    // failed and its dialog was left.
    bool Obtener_Nro_Comprobante(const QString& tc, QString& sucursal, QString& numero, QString& letra,
                                 bool& modificaNumeracion, bool buscar, const QString& unidadNegocio,
                                 bool mantenerTipo = false);

    // Whether the voucher already has ledger lines (never for OC). A read
    // that failed answers false with `*fallo` set.
    bool ExisteAsientoComprobante(const QString& tc, const QString& sucursal, const QString& numero,
                                  const QString& letra, bool* fallo = nullptr);

    // Checks the number against the books of the type (letter, branch,
    // range, expiry when `fecha` is given) and makes the book that holds it the
    // current one. An empty letra becomes "X". False with the reason in
    // `mensaje`. A failed read is reported through `*fallo`.
    bool ValidaNumeroComprobante(const QString& tc, const QString& sucursal, const QString& numero, QString& letra,
                                 QString& mensaje, const QString& fecha, bool* fallo = nullptr);

    // At save time: checks the voucher's own number (numero - 1; numero is
    // the book's next number after the voucher) and, in batch mode, puts
    // into `sentenciaSQL` the statements that advance the book (never back)
    // and insert the number's control row (CR LF after each). The control row
    // is queued whenever a number is saved, even when the book is not
    // advanced. False when the save must stop: the check failed (its text in
    // *mensaje) or the error dialog was left.
    // `fecha` (the voucher's, "dd/mm/yyyy"), when given, refuses a book
    // past its expiry.
    bool ConsultaComprobante(QString& tc, const QString& sistema, const QString& sucursal, const QString& numero,
                             QString& letra, bool enLote, QString& sentenciaSQL, bool forzarControl = true,
                             bool sinActualizarTalonario = false, QString* mensaje = nullptr,
                             const QString& fecha = {});

    // A notice of the books (all books used up, a type without books).
    struct Aviso {
        QString texto;
        int estilo = 0;
        QString titulo;
    };
    // While a save's transaction is open the notices wait here instead of
    // being shown; the save shows them once its transaction has ended.
    void DiferirAvisos(bool diferir) { m_diferir = diferir; }
    QList<Aviso> TomarAvisos() { return std::exchange(m_avisos, {}); }

private:
    void avisar(const QString& texto, int estilo, const QString& titulo = {});
    bool m_diferir = false;
    QList<Aviso> m_avisos;
    clsConexionBD& cn() const;
    clsConexionBD* m_cn;
};
