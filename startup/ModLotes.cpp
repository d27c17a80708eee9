/*
 * Joins a batch of statements into one script, runs it in a transaction and, when the database
 * reports errors, rolls it back and stores the script with its error in AUX_ERR; a separate
 * routine inserts the action rows of vouchers. Both work on gConexion(). The batch runner learns
 * the outcome from that connection's error list and empties the list after reading it, so a
 * refused commit is not mixed up with a failed statement. The voucher routine builds its row in
 * the process-wide list of gCamposSQL(), so it must not be called while another statement is being
 * put together there.
 */
#include "ModLotes.h"

#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FuncionesVB.h"
#include "ModFormato.h"
#include "ModSentencias.h"
#include "ObservadorSQL.h"
#include "Reloj.h"
#include "clsEstacion.h"
#include "clsFunciones.h"

namespace {
const QChar kCR(13);

// Runs a statement of its own and forgets what it reports: the callers have
// already taken the errors that matter.
void enviar(clsConexionBD& cn, const QString& sql) {
    NotificarSQL(sql);
    cn.EjecutarSQL(sql);
}
}  // namespace

// The transaction is opened by the Transaccion object, not by the text: the server gets `cuerpo`
// alone, while the framed `texto` goes to the observer, to `script` and to AUX_ERR. Sending the
// framed text would begin a second transaction inside the first.
void GActualizarDatoScript(const QStringList& lote, bool& huboError, long& errorNativo, bool ignorarDuplicados,
                           bool ignorarClaveForanea, QString* script, QString* mensajeError, bool mostrarMensaje) {
    huboError = false;
    QString cuerpo;
    for (const QString& sentencia : lote)
        if (!sentencia.trimmed().isEmpty()) cuerpo += kCR + sentencia;
    if (cuerpo.isEmpty()) return;
    const QString texto = QStringLiteral("BEGIN TRANSACTION ") + kCR + kCR + cuerpo + kCR;
    if (script) *script = texto;

    clsConexionBD& cn = gConexion();
    long numero = 0;
    QString textoError;
    // Takes the database's errors of the last call, if any.
    auto tomarErrores = [&]() {
        const QList<ErrorInfo> errores = cn.Errores();
        if (errores.isEmpty()) return;
        huboError = true;
        numero = errores.first().numero;
        // The last error of several is the server's closing summary: left out.
        const qsizetype listados = errores.size() == 1 ? 1 : errores.size() - 1;
        // With one error that error is listed; with three, the first two are, one line each as
        // "number : description".
        for (qsizetype i = 0; i < listados; ++i)
            textoError += QString::number(errores[i].numero) + QStringLiteral(" : ") + errores[i].descripcion +
                          QStringLiteral("\r\n");
        if (mensajeError) *mensajeError = textoError;
        // Only the first error's number decides, 2627 for a duplicate key and 547 for a constraint
        // conflict. `huboError` stays true, so the rollback still follows; the emptied
        // `textoError` is what later keeps the message box away.
        if ((ignorarDuplicados && numero == 2627) || (ignorarClaveForanea && numero == 547)) {
            if (mensajeError) *mensajeError = errores.first().descripcion;
            textoError.clear();
        }
        // The list must be empty before the commit, or the second call would take these errors for
        // the commit's own.
        cn.LimpiarErrores();
    };

    NotificarSQL(texto);
    {
        // The script's transaction joins the caller's when one is held.
        clsConexionBD::Transaccion tx(cn);
        cn.EjecutarSQL(cuerpo);
        tomarErrores();
        if (!huboError) {
            NotificarSQL(QStringLiteral("COMMIT TRANSACTION"));
            // A commit the database refuses leaves nothing written: a failed
            // script like any other, not a success.
            tx.Confirmar();
            tomarErrores();
        }
        if (huboError) tx.Deshacer();
    }
    // The inner block has ended the transaction by now, so the AUX_ERR row is written after the
    // rollback and survives it, unless a caller's transaction is still around both.
    if (huboError) {
        NotificarSQL(QStringLiteral("ROLLBACK TRANSACTION"));
        cn.LimpiarErrores();
        QString programa = NombreEjecutable();
        RegistraErrorScript(texto, programa, numero, textoError);
        if (!textoError.trimmed().isEmpty() && mostrarMensaje)
            Dialogos().MsgBox(textoError, vb::vbCritical + vb::vbOKOnly, QStringLiteral("Aviso al Operador!"));
    }
    errorNativo = numero;
}

// The row is added through an updatable recordset instead of an INSERT text, so the script can be
// stored with its quotes as they are.
void RegistraErrorScript(const QString& script, QString& programa, long errorNativo, const QString& textoError) {
    if (programa.isEmpty()) programa = NombreEjecutable();
    clsConexionBD& cn = gConexion();
    // The row this reads is not used: the query only opens a recordset with the table's columns
    // for AddNew, and one row is enough for that.
    const QString sql = QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) ");
    NotificarSQL(sql);
    clsRecordset rs;
    if (!cn.AbrirRecordset(sql, rs, clsRecordset::adOpenDynamic, clsRecordset::adLockOptimistic)) return;
    rs.AddNew();
    rs.Fijar(QStringLiteral("Proceso"), NombreEjecutable());
    rs.Fijar(QStringLiteral("fecha"), vb::Format(AhoraLocal(), FormatoFechaHora()));
    rs.Fijar(QStringLiteral("Error"), qlonglong(errorNativo));
    rs.Fijar(QStringLiteral("Descripcion"), clsFunciones::AlinearIzquierda(textoError, 250));
    rs.Fijar(QStringLiteral("sql"), script);
    rs.Fijar(QStringLiteral("PC"), clsEstacion::NombrePC());
    rs.Fijar(QStringLiteral("Usuario"), Estado().gUsuario);
    rs.Update();
    cn.CerrarRecordset(rs);
}

// `idComplemento` is written with the number mark "@", and an empty text would give no number
// there, hence the "0".
void RegistraAccionComprobante(const QString& tc, const QString& idComprobante, QString& idComplemento, bool alta,
                               bool modificacion, const QString& systemUser, const QString& cuenta, bool error) {
    if (idComplemento.isEmpty()) idComplemento = QStringLiteral("0");
    const QDateTime ahora = ObtieneFechaServidor();
    clsConexionBD& cn = gConexion();
    // The flags are tried in order, so `error` wins over `alta` and `alta` over `modificacion`:
    // with both `alta` and `error` set the row says 'ER'. The quotes are part of these texts
    // because they go into the field list as finished literals.
    const QString accion = error ? QStringLiteral("'ER'")
                           : alta ? QStringLiteral("'A'")
                           : modificacion ? QStringLiteral("'M'")
                                          : QStringLiteral("'B'");
    const EstadoEjecucion& estado = Estado();
    // Every value is a literal of the connection, so no text of a user or a
    // caller can end its quotes.
    QList<CampoSQL>& campos = gCamposSQL();
    // This assignment replaces whatever the shared list held; ArmaCamposValores then empties it,
    // so nothing of this row reaches the next statement.
    campos = {
        {QStringLiteral("TC"), cn.FormatoSQL(clsFunciones::CompletarCodigo(tc.trimmed(), 4))},
        {QStringLiteral("IdComprobante"), cn.FormatoSQL(idComprobante)},
        {QStringLiteral("IdComplemento"), cn.FormatoSQL(idComplemento, QStringLiteral("@"))},
        {QStringLiteral("Tipo_accion"), accion},
        {QStringLiteral("FECHAHORA"), cn.FormatoSQL(ahora)},
        {QStringLiteral("Usuario"), cn.FormatoSQL(estado.gUsuario)},
        {QStringLiteral("PC"), cn.FormatoSQL(clsEstacion::NombrePC())},
        {QStringLiteral("SYSTEMUSER"), cn.FormatoSQL(clsFunciones::AlinearIzquierda(systemUser, 255).trimmed())},
        {QStringLiteral("Proceso"),
         cn.FormatoSQL(clsFunciones::AlinearIzquierda(
             NombreEjecutable().trimmed() + QLatin1Char(' ') + estado.gParametroAdicional, 255))},
        {QStringLiteral("ProcesoLote"), QStringLiteral("''")},
        {QStringLiteral("Cuenta"), cn.FormatoSQL(clsFunciones::AlinearIzquierda(cuenta.trimmed(), 15).trimmed())},
    };
    QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    ArmaCamposValores(sql, campos, true);
    enviar(cn, sql);
}
