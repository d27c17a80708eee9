#include "GrabaComprobante.h"

#include "ComunContable.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ModSentencias.h"
#include "Numeracion.h"
#include "Registracion.h"
#include "TransaccionGrabacion.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace GrabaComprobante {

namespace {

constexpr long kClaveDuplicada = 2627;

std::function<void()>& trasBloqueo() {
    static std::function<void()> hook;
    return hook;
}

// What a save has to tell, kept until its transaction has ended.
struct Avisos {
    QList<clsNumeracion::Aviso> lista;
    Salida fallar(const QString& mensaje, bool mostrar = true) {
        Salida s;
        s.mensaje = mensaje;
        if (mostrar && !mensaje.isEmpty())
            lista.append({mensaje, vb::vbOKOnly + vb::vbCritical, QStringLiteral("CV - Aviso al Usuario")});
        return s;
    }
    // A read the save needed that failed, said with its cause.
    Salida noLeido(const clsConexionBD& cn, const QString& que) {
        return fallar(QStringLiteral("No se pudo leer %1: %2\r\nNo se grabó el comprobante.")
                          .arg(que, cn.Errores().first().descripcion.trimmed()));
    }
    // What a failed write means: a duplicate number, or an error to show
    // (the engine's words, a full disk's among them) with what it left: the
    // voucher, whose transaction was undone, not stored.
    Salida fallaEscritura(const clsConexionBD& cn, const QString& nombre) {
        if (!cn.Errores().isEmpty() && cn.Errores().first().numero == kClaveDuplicada) {
            Salida s;
            s.resultado = Resultado::NumeroDuplicado;
            s.mensaje = cn.Errores().first().descripcion;
            return s;
        }
        const QString noGrabado = QStringLiteral("No se grabó ") + nombre + QLatin1Char('.');
        return fallar(cn.Errores().isEmpty() ? noGrabado
                                             : cn.Errores().first().descripcion.trimmed() + QStringLiteral("\r\n") +
                                                   noGrabado);
    }
};

// The books' notices wait while the save's transaction is open.
struct AvisosDiferidos {
    explicit AvisosDiferidos(clsNumeracion& n) : numeracion(n) { numeracion.DiferirAvisos(true); }
    ~AvisosDiferidos() { numeracion.DiferirAvisos(false); }
    clsNumeracion& numeracion;
};

Salida grabarEnTransaccion(clsNumeracion& numeracion, clsConexionBD& cn, Comprobante& comprobante,
                           const ArmarFilas& filas, Avisos& avisos) {
    const auto fecha = clsFunciones::TextoAFecha(comprobante.fecha);
    if (!fecha) return avisos.fallar(QStringLiteral("La fecha del comprobante no es válida: %1").arg(comprobante.fecha));

    // Read outside the transaction: they do not change while vouchers are
    // saved.
    // A read that failed stops the save with its cause: never period 1, no
    // registration type nor a voucher type without its system.
    Registracion reg;
    reg.mesOperativo = fecha->date().month();
    reg.periodo = ObtienePeriodo(fecha->date());
    if (const clsConexionBD& principal = gConexion(); !principal.Errores().isEmpty())
        return avisos.noLeido(principal, QStringLiteral("el ejercicio contable del ") + comprobante.fecha.trimmed());
    reg.tipoReg = ::Registracion::ObtieneTipoRegCont(comprobante.tc, &cn);
    // Empty only when its database dialog was left: that box said why.
    if (reg.tipoReg.isEmpty()) return avisos.fallar(QStringLiteral("No se grabó el comprobante."), false);
    const QVariant sistemaLeido = cn.BuscarCampo(QStringLiteral("VT_TA_CPTE"), comprobante.tc, QStringLiteral("SISTEMA"),
                                                 QStringLiteral("CODIGO"));
    if (!cn.Errores().isEmpty())
        return avisos.noLeido(cn, QStringLiteral("el tipo de comprobante ") + comprobante.tc.trimmed());
    const QString sistema = clsFunciones::NoNulo(sistemaLeido);

    // The first statement locks the voucher book to the end: from here on
    // another save of the book waits, so the book, the numbers taken and the
    // highest entry number read below cannot change under us (on SQLite it
    // takes the database's write lock).
    const QString tipoLibro = clsFunciones::CompletarCodigo(clsNumeracion::ObtieneTCNumeracion(comprobante.tc), 4);
    AvisosDiferidos diferidos(numeracion);
    TransaccionGrabacion tx(cn, QStringLiteral("V_TA_CPTE"), QStringLiteral("TALONARIO"),
                            QStringLiteral("CODIGO = ") + cn.FormatoSQL(tipoLibro));
    if (!tx.Iniciada()) return avisos.fallaEscritura(cn, comprobante.nombre);
    if (trasBloqueo()) trasBloqueo()();
    if (comprobante.controlAlGrabar) {
        if (const auto rechazo = comprobante.controlAlGrabar()) {
            tx.Deshacer();
            return avisos.fallar(*rechazo, false);
        }
    }

    // Under the lock the books' proposal is the number no other desk is
    // saving: a proposal taken meanwhile by another desk moves on here.
    if (comprobante.numeroDelTalonario) {
        QString sucursal, numero, letra;
        bool modifica = false;
        const bool propuesto = numeracion.Obtener_Nro_Comprobante(comprobante.tc, sucursal, numero, letra, modifica,
                                                                  true, comprobante.unidadNegocio);
        // A read error there has been told (and the transaction undone).
        if (!propuesto || !tx.Iniciada()) {
            tx.Deshacer();
            return avisos.fallar(QStringLiteral("No se grabó el comprobante."), false);
        }
        // Every book used up: the books' notice tells it.
        if (numero.isEmpty()) return avisos.fallar(QStringLiteral("No se grabó el comprobante."), false);
        comprobante.sucursal = sucursal;
        comprobante.numero = numero;
        comprobante.letra = letra;
    }

    QString tc = comprobante.tc;
    QString letra = comprobante.letra;
    QString libro;
    QString mensaje;
    // The book's next number is the voucher's plus one (00000123 gives 124).
    const QString siguiente =
        QString::number(qint64(clsFunciones::TextoAMoneda(comprobante.numero)) + 1);
    if (!numeracion.ConsultaComprobante(tc, sistema, comprobante.sucursal, siguiente, letra, true, libro, true, false,
                                        &mensaje, comprobante.fecha))
        return avisos.fallar(mensaje.isEmpty() ? QStringLiteral("No se grabó el comprobante.") : mensaje,
                             !mensaje.isEmpty());
    // The ledger rows carry the key the control row marks as taken (branch
    // and number padded, the letter the check settled), so the number
    // stays protected and the voucher's link finds its rows.
    comprobante.sucursal = ComunContable::Ceros(clsFunciones::TextoAMoneda(comprobante.sucursal), 4);
    comprobante.numero = ComunContable::Ceros(clsFunciones::TextoAMoneda(siguiente) - 1, 8);
    comprobante.letra = letra;

    reg.numeroAsiento = ::Registracion::ValidaTCRegistraciones(reg.mesOperativo, reg.periodo, reg.tipoReg, &cn, true);
    if (reg.numeroAsiento <= 0) return avisos.fallar(QStringLiteral("No se pudo obtener el número de asiento."), false);

    QStringList sentencias;
    for (const QString& s : filas(reg))
        if (!s.trimmed().isEmpty()) sentencias << s;
    sentencias << cn.Dialecto().SepararLote(libro);
    for (const QString& s : std::as_const(sentencias)) {
        if (s.trimmed().isEmpty()) continue;
        if (!tx.Ejecutar(s)) {
            tx.Deshacer();
            return avisos.fallaEscritura(cn, comprobante.nombre);
        }
    }
    if (!tx.Confirmar()) return avisos.fallaEscritura(cn, comprobante.nombre);
    Salida s;
    s.resultado = Resultado::Grabado;
    s.registracion = reg;
    return s;
}

}  // namespace

void Pruebas::EstablecerTrasBloqueo(std::function<void()> hook) { trasBloqueo() = std::move(hook); }

Salida Grabar(clsNumeracion& numeracion, clsConexionBD& cn, Comprobante& comprobante, const ArmarFilas& filas) {
    Avisos avisos;
    const Salida s = grabarEnTransaccion(numeracion, cn, comprobante, filas, avisos);
    // The transaction has ended here (or it is the caller's, already undone
    // when the save failed): now a person may read.
    for (const auto& a : numeracion.TomarAvisos() + avisos.lista) Dialogos().MsgBox(a.texto, a.estilo, a.titulo);
    return s;
}

Salida GrabarConReintento(clsNumeracion& numeracion, clsConexionBD& cn, Comprobante& comprobante,
                          const QString& unidadNegocio, const ArmarFilas& filas, int intentos) {
    // Inside a transaction the caller holds, a duplicate has undone the
    // caller's whole transaction: the caller decides what comes next.
    if (cn.NivelTransaccion() > 0) intentos = 1;
    Salida s;
    for (int intento = 1; intento <= intentos; ++intento) {
        s = Grabar(numeracion, cn, comprobante, filas);
        if (s.resultado != Resultado::NumeroDuplicado) return s;
        if (intentos == 1) return s;
        if (intento == intentos) break;
        QString sucursal, numero, letra;
        bool modifica = false;
        // A proposal that could not be read has been told: nothing more is tried.
        if (!numeracion.Obtener_Nro_Comprobante(comprobante.tc, sucursal, numero, letra, modifica, true, unidadNegocio)) {
            s.resultado = Resultado::Fallido;
            s.mensaje = QStringLiteral("No se grabó el comprobante.");
            return s;
        }
        comprobante.sucursal = sucursal;
        comprobante.numero = numero;
        comprobante.letra = letra;
    }
    s.resultado = Resultado::Fallido;
    s.mensaje = QStringLiteral("El número %1-%2 del comprobante %3 ya fue utilizado; no se pudo grabar con otro número.")
                    .arg(comprobante.sucursal, comprobante.numero, comprobante.tc.trimmed());
    Dialogos().MsgBox(s.mensaje, vb::vbOKOnly + vb::vbCritical, QStringLiteral("CV - Aviso al Usuario"));
    return s;
}

}  // namespace GrabaComprobante
