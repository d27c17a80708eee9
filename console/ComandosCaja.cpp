#include "ComandosCaja.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <functional>

#include "ArchivoIniSuite.h"
#include "CierreAperturaCaja.h"
#include "ComunCaja.h"
#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "FrmSalidaCaja.h"
#include "EstadoEjecucion.h"
#include "ImprimeCierre.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModLanzador.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace CAC = CierreAperturaCaja;
using ComunCaja::Numero;
using ComunCaja::Texto;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
const QString kSinSegundoCierre = QStringLiteral("no se puede volver a cerrar");
// A closing refused on the transfer road also tells that nothing was sent.
const QString kSinCierreNiTransferencia = QStringLiteral("no se puede volver a cerrar ni transferir su saldo");
const QString kSinMovimientos = QStringLiteral("no se pueden ingresar movimientos");
// A command refused at its start points to the way out.
const QString kSinComprobantes =
    QStringLiteral("No quedó ningún comprobante tildado en \"Seleccionar comprobantes\": no se rinde ni se transfiere "
                   "ningún comprobante.");
const QString kUseAbrirCaja = QStringLiteral("; use \"Abrir caja cerrada\" si necesita corregirla");

bool esSi(const QString& valor) { return valor.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

bool si(const QString& texto, int estilo, const QString& titulo) {
    return Dialogos().MsgBox(texto, estilo, titulo) == vb::vbYes;
}

using ComunCaja::Ejecutar;
using ComunCaja::MostrarErrorBD;

// Ends a command's transaction; one undone on the way is shown like any
// failed write.
bool confirmar(clsConexionBD& cn, clsConexionBD::Transaccion& tx) {
    if (tx.Confirmar()) return true;
    if (cn.Errores().isEmpty()) cn.AgregarError(tx.Error());
    MostrarErrorBD(cn, tx);
    return false;
}

// The day record of the date, created when missing, marked closed by the
// signed-on user at the server's time, in the command's transaction `tx`.
bool cerrarDia(clsConexionBD& cn, const QString& fecha, const clsConexionBD::Transaccion& tx) {
    const QString f = cn.LiteralFecha(fecha);
    return Ejecutar(cn,
                    QStringLiteral("IF NOT EXISTS (SELECT * FROM V_MV_COMANDACAB WHERE FECHA=") + f +
                        QStringLiteral(") INSERT INTO V_MV_COMANDACAB (FECHA) VALUES (") + f + QStringLiteral(")"),
                    tx) &&
           Ejecutar(cn,
                    QStringLiteral("UPDATE V_MV_COMANDACAB SET CERRADA=1,USUARIO=") + Texto(cn, Estado().gUsuario) +
                        QStringLiteral(",FECHAHORA=") + cn.FormatoSQL(ObtieneFechaServidor()) +
                        QStringLiteral(" WHERE FECHA=") + f,
                    tx);
}

// Gets or creates the closing record and closes it with its totals over the
// vouchers of the hand-over; `id` gets the record. The routines show their
// own errors.
bool cerrarRegistro(const clsConexionBD::Transaccion& tx, const QString& caja, const QString& fecha, qint32& id,
                    const ComprobantesElegidos& elegidos) {
    id = 0;
    CAC::VerificaApertura(caja.trimmed(), fecha, id);
    if (id == 0 || !tx.Vigente()) return false;
    QString c = caja.trimmed();
    return CAC::CerrarCaja(c, fecha, id, elegidos) && tx.Vigente();
}

// A read that failed stops its command: said with its reason (a held
// database, a cut connection) and what was not done.
void decirLecturaFallida(const QString& que, const QString& consecuencia) {
    const clsConexionBD& cn = gConexion();
    Dialogos().MsgBox(QStringLiteral("No se pudo leer ") + que + QStringLiteral(": ") +
                          (cn.Errores().isEmpty() ? QString() : cn.Errores().first().descripcion.trimmed()) + kCrLf +
                          consecuencia,
                      vb::vbOKOnly | vb::vbCritical, QStringLiteral("Atención"));
}

// The command under way met a held database and gave up at the wait: it
// stops here; its one message is said when it ends (ComandoBD).
bool detenido() { return ComandoDetenido(gConexion()); }

// The id of the closing record of the box and date as text; empty without one.
QString idCierreDe(const QString& caja, const QString& fecha) {
    const qint32 id = CAC::ObtieneIdCierre(clsFunciones::CompletarCodigo(caja, 4), fecha);
    return id == 0 ? QString() : QString::number(id);
}

// What the re-open's question says of the later days the box closed: their
// dates (the first ten, and how many more), and, when the cash carries the
// previous balance, that their pages will tell the change. Empty for none.
QString textoCierresPosteriores(const QString& caja, const QStringList& fechas, bool conSaldoAnterior) {
    if (fechas.isEmpty()) return {};
    constexpr qsizetype kNombrados = 10;
    QString lista = fechas.mid(0, kNombrados).join(QStringLiteral(", "));
    if (fechas.size() > kNombrados)
        lista += QStringLiteral(" y ") + QString::number(fechas.size() - kNombrados) + QStringLiteral(" días más");
    QString t = (fechas.size() == 1 ? QStringLiteral("La caja ") + caja + QStringLiteral(" ya cerró un día posterior: ")
                                    : QStringLiteral("La caja ") + caja + QStringLiteral(" ya cerró días posteriores: ")) +
                lista + QStringLiteral(". Sus cierres no cambian");
    if (conSaldoAnterior)
        t += QStringLiteral("; si corrige este día, el saldo anterior de esos días ya no será el que guardaron y sus "
                            "páginas lo dirán");
    return t + QLatin1Char('.') + kCrLf;
}

// A closing that committed, as a stop after it names it: kind, box and day.
QString cierreGrabado(const QString& cierre, const QString& caja, const QString& fecha, bool conDia) {
    return QStringLiteral("El ") + cierre + QStringLiteral(" de la caja ") + caja.trimmed() + QStringLiteral(" del ") +
           fecha.trimmed() +
           (conDia ? QStringLiteral(" quedó grabado: la caja y el día quedaron cerrados; no lo haga de nuevo.")
                   : QStringLiteral(" quedó grabado: la caja quedó cerrada; no lo haga de nuevo."));
}

// What a command may have left undone when it stopped, each with the way
// to get it done once the database is free.
const Pendiente kPagina{QStringLiteral("la página de la caja"),
                        QStringLiteral("pulse \"Aceptar  >>>\" para volver a armar la página")};
const Pendiente kImpresion{QStringLiteral("la impresión"), QStringLiteral("imprima con \"Imprimir\"")};
const Pendiente kMensaje{QStringLiteral("el mensaje"), QStringLiteral("avise con \"Mensaje\"")};
const Pendiente kEnvio{QStringLiteral("el envío de la información"),
                       QStringLiteral("envíe con \"Enviar Información\"")};
const Pendiente kTransferencia{QStringLiteral("la transferencia de su saldo"),
                               QStringLiteral("transfiera el saldo con \"Transferencias\"")};
const Pendiente kTicketX{QStringLiteral("su ticket"),
                         QStringLiteral("imprima el ticket con \"Cierre Z\", que en una caja cerrada imprime lo que "
                                        "guardó su cierre")};

// A step a command takes after its save, and what a stop before its end
// leaves undone.
struct PasoTrasGrabar {
    Pendiente pendiente;
    std::function<void()> hacer;
};

QList<Pendiente> pendientesDe(const QList<PasoTrasGrabar>& pasos) {
    QList<Pendiente> r;
    for (const PasoTrasGrabar& p : pasos) r << p.pendiente;
    return r;
}

// Takes `pasos` in their order; before each, the command is told that what
// is left is `antes` (still undone whatever the steps do), that step and
// those after it, so a stop names only what was not done. The first step a
// held database stopped is the last one taken.
void hacerEnOrden(const ComandoBD& comando, const QList<Pendiente>& antes, const QList<PasoTrasGrabar>& pasos) {
    for (qsizetype i = 0; i < pasos.size(); ++i) {
        if (ComandoDetenido(gConexion())) return;
        comando.AnotarGrabado({}, TextoQueFalta(antes + pendientesDe(pasos.mid(i))));
        pasos[i].hacer();
    }
}

// The run-time box set for a scope, the previous one given back at its end.
class CajaEnCurso {
public:
    explicit CajaEnCurso(const QString& caja) : m_anterior(Estado().gCaja) { Estado().gCaja = caja; }
    ~CajaEnCurso() { Estado().gCaja = m_anterior; }
    CajaEnCurso(const CajaEnCurso&) = delete;
    CajaEnCurso& operator=(const CajaEnCurso&) = delete;

private:
    QString m_anterior;
};

}  // namespace

// ---- Shared pieces ----------------------------------------------------------------

QString ComandosCaja::CajaSeleccionada() const {
    return clsFunciones::CompletarCodigo(m_consola.TextoCaja().left(4).trimmed(), 4);
}

QString ComandosCaja::ParametroTransferencia(const QString& unegocio, const QString& caja, const QString& desde,
                                             const QString& hasta, const QString& comprobantes, bool desdeInicio) {
    return CamposParametro()
        .Campo(QStringLiteral("@DESDECOMANDA"), unegocio)
        .Campo(caja)
        .Campo(desdeInicio ? QStringLiteral("01/01/1900") : desde)
        .Campo(hasta)
        .Lista(comprobantes.split(QLatin1Char('|')), QLatin1Char('@'))
        .Texto();
}

std::optional<ComandosCaja::Destino> ComandosCaja::destino(const QString& cajaCerrada) {
    Destino d;
    // A setting that could not be read is no "no transfer": said, and the
    // command stops.
    const std::optional<QString> codigo = CfgLeida(QStringLiteral("TPV_CAJADESTINO"));
    if (!codigo) return std::nullopt;
    d.codigo = codigo->trimmed();
    if (d.codigo.isEmpty()) return d;
    // The destination box's own closing has nowhere to send its balance.
    if (clsFunciones::CompletarCodigo(d.codigo, 4) == clsFunciones::CompletarCodigo(cajaCerrada.trimmed(), 4)) {
        d.codigo.clear();
        return d;
    }
    // A description that could not be read is no "no such box": the
    // command stops with the reason.
    bool leida = true;
    auto descripcion = [&leida](const QString& codigo) {
        clsConexionBD& cn = gConexion();
        const QString texto = clsFunciones::NoNulo(
            cn.BuscarCampo(QStringLiteral("v_ta_cajas"), codigo, QStringLiteral("Descripcion"), QStringLiteral("IdCajas")));
        leida = leida && cn.Errores().isEmpty();
        return texto;
    };
    // The setting is often written without the fill of the stored codes
    // ("1" for "   1"): the box is then found by its code four wide.
    QString texto = descripcion(d.codigo);
    if (texto.isEmpty() && leida) texto = descripcion(clsFunciones::CompletarCodigo(d.codigo, 4));
    if (!leida) {
        decirLecturaFallida(QStringLiteral("la caja de destino ") + d.codigo, QStringLiteral("No se realizó nada."));
        return std::nullopt;
    }
    d.texto = d.codigo + QStringLiteral(": ") + texto;
    return d;
}

bool ComandosCaja::cajaElegida() const {
    if (!CajaSeleccionada().trimmed().isEmpty()) return true;
    // A blank box would get a closing record of its own.
    Dialogos().MsgBox(QStringLiteral("Seleccione la caja a cerrar."), vb::vbExclamation, QStringLiteral("Atencion"));
    return false;
}

namespace {

bool mismaFecha(const QString& a, const QString& b) {
    const auto fa = clsFunciones::TextoAFecha(a.trimmed());
    const auto fb = clsFunciones::TextoAFecha(b.trimmed());
    return fa && fb && fa->date() == fb->date();
}

QString nombreCaja(const QString& caja, bool todasCajas) {
    if (todasCajas) return QStringLiteral("todas las cajas");
    return caja.trimmed().isEmpty() ? QStringLiteral("ninguna caja") : QStringLiteral("la caja ") + caja.trimmed();
}

}  // namespace

QString ComandosCaja::TextoNoSeAbrio(const QString& orden) {
    return QStringLiteral("la ventana de \"") + orden.trimmed() + QStringLiteral("\" no se abrió.");
}

QString ComandosCaja::TextoOtroDia(const std::optional<DiaEnPantalla>& enPantalla, const QString& fecha,
                                   const QString& caja, bool todasCajas, const QString& efecto) {
    const QString arriba = nombreCaja(caja, todasCajas) + QStringLiteral(" y la fecha ") + fecha.trimmed();
    const QString salida = QStringLiteral("Pulse \"Aceptar  >>>\" para generar el informe de ") + arriba +
                           QStringLiteral(" y vuelva a intentarlo.");
    if (!enPantalla)
        return QStringLiteral("El último informe se canceló antes de terminar: no hay informe en pantalla y ") +
               efecto + kCrLf + salida;
    return QStringLiteral("El informe en pantalla es de ") + nombreCaja(enPantalla->caja, enPantalla->todasCajas) +
           QStringLiteral(" y la fecha ") + enPantalla->fecha + QStringLiteral(", pero arriba figuran ") + arriba +
           QStringLiteral(": ") + efecto + kCrLf + salida;
}

QString ComandosCaja::TextoEleccionOtroDia(const std::optional<DiaEnPantalla>& enPantalla, const QString& fecha,
                                           const QString& caja, bool todasCajas, const QString&) {
    const QString arriba = nombreCaja(caja, todasCajas) + QStringLiteral(" y la fecha ") + fecha.trimmed();
    const QString cancelar = QStringLiteral("\"Cancelar\" deja los comprobantes como estaban al abrir la lista.");
    if (!enPantalla)
        return QStringLiteral("El último informe se canceló antes de terminar: la elección de comprobantes no se "
                              "aplicó y sigue como está.") +
               kCrLf + QStringLiteral("Pulse \"Aceptar  >>>\" para generar el informe de ") + arriba +
               QStringLiteral(" y vuelva a elegir; ") + cancelar;
    const QString suyo = nombreCaja(enPantalla->caja, enPantalla->todasCajas) + QStringLiteral(" y la fecha ") +
                         enPantalla->fecha;
    return QStringLiteral("Los comprobantes elegidos son de ") + suyo + QStringLiteral(", pero arriba figuran ") +
           arriba + QStringLiteral(": la elección no se aplicó y sigue como está.") + kCrLf +
           QStringLiteral("Vuelva a poner ") + suyo + QStringLiteral(" y pulse \"Aceptar\"; ") + cancelar;
}

QString ComandosCaja::TextoInformeEnCurso(const QString& efecto) {
    return QStringLiteral("El informe todavía se está generando: ") + efecto + kCrLf +
           QStringLiteral("Espere a que termine y vuelva a intentarlo.");
}

std::optional<DiaEnPantalla> ComandosCaja::diaArriba(TextoRechazo rechazo, const QString& efecto) const {
    const bool todas = m_consola.TodasCajas();
    // A blank list would have the command write for a box nobody chose.
    if (!todas && !cajaElegida()) return std::nullopt;
    const QString caja = CajaSeleccionada();
    const QString fecha = m_consola.TextoFecha();
    const std::optional<DiaEnPantalla> enPantalla = m_consola.InformeEnPantalla();
    if (enPantalla && enPantalla->todasCajas == todas && mismaFecha(enPantalla->fecha, fecha) &&
        (todas || clsFunciones::CompletarCodigo(enPantalla->caja.trimmed(), 4) == caja)) {
        // With every box on screen the commands of one box take the list's,
        // the one their questions name. The range is the report's own.
        const QString dia = enPantalla->fecha.trimmed();
        const QString desde = enPantalla->desde.trimmed(), hasta = enPantalla->hasta.trimmed();
        return DiaEnPantalla{caja, dia, todas, desde.isEmpty() ? dia : desde, hasta.isEmpty() ? dia : hasta};
    }
    // A run not yet ended left nothing on screen, and was not cancelled.
    const QString texto = !enPantalla && m_consola.InformeEnCurso() ? TextoInformeEnCurso(efecto)
                                                                     : rechazo(enPantalla, fecha, caja, todas, efecto);
    Dialogos().MsgBox(texto, vb::vbExclamation, QStringLiteral("Atencion"));
    return std::nullopt;
}

std::optional<DiaEnPantalla> ComandosCaja::DiaAEscribir(const QString& efecto) const {
    return diaArriba(&ComandosCaja::TextoOtroDia, efecto);
}

std::optional<DiaEnPantalla> ComandosCaja::DiaDeLaEleccion() const {
    return diaArriba(&ComandosCaja::TextoEleccionOtroDia,
                     QStringLiteral("la elección de comprobantes no se aplicó y sigue como está."));
}

std::optional<DiaEnPantalla> ComandosCaja::CajaYDiaAEscribir(const QString& efecto) const {
    if (!cajaElegida() || !fechasValidas({m_consola.TextoFecha()})) return std::nullopt;
    return DiaAEscribir(efecto);
}

QString ComandosCaja::TextoTodasLasCajas(const QString& orden) {
    return QStringLiteral("\"") + orden +
           QStringLiteral("\" es de una sola caja y el informe en pantalla es de todas las cajas: no se hizo nada.") +
           kCrLf + QStringLiteral("Destilde \"Todas las Cajas\", elija la caja en la lista, pulse \"Aceptar  >>>\" y "
                                  "vuelva a intentarlo.");
}

std::optional<DiaEnPantalla> ComandosCaja::DiaDeUnaCaja(const QString& orden, bool conCaja,
                                                      const QString& efecto) const {
    // With every box on screen the box list still names one: acting on it
    // would count, close or transfer a box the page does not show.
    if (m_consola.TodasCajas()) {
        Dialogos().MsgBox(TextoTodasLasCajas(orden), vb::vbExclamation, QStringLiteral("Atencion"));
        return std::nullopt;
    }
    return conCaja ? CajaYDiaAEscribir(efecto) : DiaAEscribir(efecto);
}

std::optional<DiaEnPantalla> ComandosCaja::DiaDeVentana(const QString& orden, bool conCaja) const {
    return DiaDeUnaCaja(orden, conCaja, TextoNoSeAbrio(orden));
}

bool ComandosCaja::fechasValidas(const QStringList& fechas) const {
    for (const QString& f : fechas)
        if (!clsFunciones::TextoAFecha(f)) {
            Dialogos().MsgBox(QStringLiteral("La Fecha Ingresada no es válida!!!"), vb::vbCritical,
                              QStringLiteral("Aviso al operador..."));
            return false;
        }
    return true;
}

bool ComandosCaja::cajaAbierta(const QString& consecuencia) const {
    const QString caja = CajaSeleccionada();
    const QString fecha = m_consola.TextoFecha();
    const CAC::EstadoCierre estado = CAC::LeerEstadoCierre(caja, fecha);
    // A state that cannot be read here is left to the write's own check,
    // unless the database is held: then the command stops here.
    if (detenido()) return false;
    if (!estado.Cerrada()) return true;
    CAC::AvisarRechazo(caja, fecha, estado, consecuencia + kUseAbrirCaja);
    return false;
}

bool ComandosCaja::confirmarSinConteo(const DiaEnPantalla& dia) const {
    // A count that could not be read is no missing count: the closing stops
    // with the reason (a held database is said as such).
    const std::optional<double> informado = CAC::LeerEfectivoInformado(dia.caja, dia.fecha);
    if (!informado) {
        decirLecturaFallida(QStringLiteral("el conteo de billetes de la caja"), QStringLiteral("El cierre no se realizó."));
        return false;
    }
    if (*informado != 0) return true;
    return si(QStringLiteral("Aún no ha informado el conteo de billetes") + kCrLf +
                  QStringLiteral("-Esta seguro de realizar el cierre?"),
              vb::vbYesNo | vb::vbQuestion, QStringLiteral("Atención"));
}

bool ComandosCaja::preguntarTransferencia(const Destino& d, const DiaEnPantalla& dia) const {
    return si(QStringLiteral("Desea realizar una transferencia ") + kCrLf + QStringLiteral(" desde la caja ") +
                  dia.CajaVisible() + QStringLiteral(" hacia la caja ") + d.texto +
                  QStringLiteral(", fecha operativa ") + dia.fecha + kCrLf +
                  QStringLiteral(" -Desea realizar la transferencia?"),
              vb::vbYesNo | vb::vbExclamation, QStringLiteral("TRANSFERENCIA ENTRE CAJAS"));
}

QString ComandosCaja::parametroTransferencia(bool desdeInicio, const DiaEnPantalla& dia) const {
    return parametroTransferencia(desdeInicio, dia, m_consola.ComprobantesIncluidos());
}

QString ComandosCaja::parametroTransferencia(bool desdeInicio, const DiaEnPantalla& dia,
                                             const ComprobantesElegidos& elegidos) const {
    return ParametroTransferencia(Estado().gUNegocio, dia.caja, dia.desde, dia.hasta, elegidos.lista, desdeInicio);
}

bool ComandosCaja::sinComprobantesATransferir() const {
    return sinComprobantesATransferir(m_consola.ComprobantesIncluidos());
}

bool ComandosCaja::sinComprobantesATransferir(const ComprobantesElegidos& elegidos) const {
    if (!elegidos.Ninguno()) return false;
    Dialogos().MsgBox(kSinComprobantes + kCrLf + QStringLiteral("La transferencia no se inicia."),
                      vb::vbOKOnly | vb::vbInformation, QStringLiteral("Atención"));
    return true;
}

ComandosCaja::InicioTransferencia ComandosCaja::iniciarTransferencia(const QString& parametro) {
    // The suite's transfer program is not part of this system: what kept it
    // from starting is told in the caller's one message, with where it was
    // looked for, instead of the launcher's error and its second notice.
    const QString nombre = QString::fromLatin1(kProgramaTransferencia).section(QLatin1Char(':'), 1);
    const QString ruta = RutaProgramaSuite(nombre, false);
    const QString donde = QDir::toNativeSeparators(ruta);
    const QFileInfo programa(ruta);
    InicioTransferencia inicio;
    if (!programa.isFile()) {
        inicio.motivo = QStringLiteral("El programa de transferencias entre cajas no está instalado.") + kCrLf +
                        QStringLiteral("Se lo buscó en: ") + donde + kCrLf +
                        QStringLiteral("Indique su ubicación con la clave Pendar de la sección [") +
                        kSeccionProgramasSuite + QStringLiteral("] de ") + ArchivoIniSuite() + QLatin1Char('.');
        return inicio;
    }
    if (!programa.isExecutable()) {
        inicio.motivo = QStringLiteral("El programa de transferencias entre cajas no se puede ejecutar: ") + donde +
                        QStringLiteral(" no tiene permiso de ejecución.");
        return inicio;
    }
    ErrorInfo error;
    inicio.tarea = IniciarProgramaSuite(nombre, parametro, error);
    if (inicio.tarea <= 0) {
        inicio.tarea = 0;
        inicio.motivo = QStringLiteral("El programa de transferencias entre cajas no se pudo iniciar: ") + donde +
                        QLatin1Char('.');
    }
    return inicio;
}

bool ComandosCaja::transferir(const QString& parametro) {
    const InicioTransferencia inicio = iniciarTransferencia(parametro);
    if (inicio.tarea > 0) return true;
    Dialogos().MsgBox(inicio.motivo, vb::vbExclamation, QStringLiteral("Transferencias"));
    return false;
}

// ---- Re-open ----------------------------------------------------------------------

void ComandosCaja::AbrirCaja() {
    const ComandoBD comando(gConexion(), QStringLiteral("Abrir caja cerrada"));
    const auto dia = DiaDeUnaCaja(QStringLiteral("Abrir caja cerrada"), false);
    if (!dia) return;
    const QString caja = dia->caja;
    const QString fecha = dia->fecha;
    // What could not be read is never "no balance" nor "no vouchers": the
    // re-open stops with the reason.
    const std::optional<QString> cuentas = CAC::LeerCuentasConSaldo(caja, fecha);
    const std::optional<qint32> id =
        cuentas ? CAC::LeerIdCierre(clsFunciones::CompletarCodigo(caja, 4), fecha) : std::nullopt;
    const std::optional<bool> rendidos =
        !id ? std::nullopt : *id == 0 ? std::optional<bool>(false) : CAC::TieneComprobantesRendidos(*id);
    if (!rendidos) {
        decirLecturaFallida(QStringLiteral("el cierre de la caja"), QStringLiteral("La caja no se abrió."));
        return;
    }
    // The later days this box closed keep the figures of their closing: the
    // cashier learns which before choosing to correct this one.
    const std::optional<QStringList> posteriores = CAC::LeerCierresPosteriores(caja, fecha);
    if (!posteriores) {
        decirLecturaFallida(QStringLiteral("los cierres posteriores de la caja"), QStringLiteral("La caja no se abrió."));
        return;
    }
    bool conSaldoAnterior = false;
    if (!posteriores->isEmpty()) {
        // A setting that could not be read has said so.
        const std::optional<QString> efectivo = CfgLeida(QStringLiteral("EFCierreCajaConSaldoanterior"));
        if (!efectivo) return;
        const std::optional<QString> general = CfgLeida(QStringLiteral("CierreCajaConSaldoanterior"));
        if (!general) return;
        conSaldoAnterior = esSi(*efectivo) || esSi(*general);
    }
    if (cuentas->isEmpty())
        Dialogos().MsgBox(QStringLiteral("Esta caja ya tienen realizada la transferencia, se recomienda anular la "
                                         "transferencia para abrir nuevamente la caja"),
                          vb::vbInformation, QStringLiteral("Atencion"));
    const QString idCierre = *id == 0 ? QString() : QString::number(*id);
    // Both questions come before anything is released: a No leaves all as it was.
    if (*rendidos && !si(QStringLiteral("Este cierre tiene comprobantes aplicados. Si abre la caja, esos "
                                       "comprobantes se liberarán y quedaran pendientes de rendir. ") +
                            kCrLf + QStringLiteral("¿Está seguro que quiere continuar?"),
                        vb::vbYesNo | vb::vbCritical, QStringLiteral("Aviso")))
        return;
    if (!si(QStringLiteral("Se procederá a abrir la fecha operativa ") + fecha + QStringLiteral(" de la caja ") +
                dia->CajaVisible() + kCrLf +
                textoCierresPosteriores(dia->CajaVisible(), *posteriores, conSaldoAnterior) +
                QStringLiteral("-Esta seguro?"),
            vb::vbYesNo | vb::vbQuestion, QStringLiteral("Atencion")))
        return;

    {
        clsConexionBD& cn = gConexion();
        // The vouchers are released and the balances dropped only with a
        // re-open that lands.
        clsConexionBD::Transaccion tx(cn);
        if (*rendidos) {
            const QString liberar = QStringLiteral("UPDATE MV_ASIENTOS SET OrdenDeCompra=null WHERE OrdenDeCompra=") +
                                    Texto(cn, idCierre);
            // The lines lose their mark without firing the table's triggers;
            // the embedded database has none to hold back.
            // One statement per line, each run and checked on its own.
            const QString sql = cn.EsSqlite() ? liberar
                                              : QStringLiteral("ALTER TABLE MV_ASIENTOS DISABLE TRIGGER ALL") + kCrLf +
                                                    liberar + kCrLf +
                                                    QStringLiteral("ALTER TABLE MV_ASIENTOS ENABLE TRIGGER ALL");
            if (!Ejecutar(cn, sql)) return;
            if (!Ejecutar(cn, QStringLiteral("DELETE FROM V_MV_CierreCaja02 WHERE IDCIERRE=") + idCierre)) return;
        }
        if (!CAC::ReabrirCaja(caja, fecha)) return;
        if (!confirmar(cn, tx)) return;
    }
    // The box is open from here on, whatever stops later.
    comando.AnotarGrabado(QStringLiteral("La caja ") + dia->CajaVisible() + QStringLiteral(" del ") + fecha +
                              QStringLiteral(" quedó abierta; no la abra de nuevo."),
                          TextoQueFalta({kPagina}));
    if (CAC::EstadoCaja(caja, fecha).compare(QLatin1String(CAC::kAbierto), Qt::CaseInsensitive) == 0) {
        Dialogos().MsgBox(QStringLiteral("La caja ") + caja + QStringLiteral(" ha sido abierta con exito"),
                          vb::vbInformation, QStringLiteral("Atencion"));
        m_consola.Aceptar();
    }
}

// ---- Daily closing ------------------------------------------------------------------

bool ComandosCaja::cajaAbiertaAlCerrar(clsConexionBD::Transaccion& tx, const QString& caja, const QString& fecha,
                                       const QString& consecuencia) {
    // Another desk may have closed the box since the command began: the one
    // that finds it closed here writes, prints, mails and transfers nothing.
    const CAC::EstadoCierre estado = CAC::ComprobarCajaAbierta(caja, fecha);
    if (estado.Abierta()) return true;
    tx.Deshacer();
    CAC::AvisarRechazo(caja, fecha, estado, consecuencia, tx);
    return false;
}

std::optional<QString> ComandosCaja::CajaCerradaAlGrabar(const QString& consecuencia) const {
    const QString caja = CajaSeleccionada();
    const QString fecha = m_consola.TextoFecha();
    return CAC::TextoRechazo(caja, fecha, CAC::ComprobarCajaAbierta(caja, fecha), consecuencia);
}

bool ComandosCaja::cerrarFecha(const QString& caja, const QString& fecha, const QString& consecuencia, bool conDia,
                               qint32* idCierre) {
    clsConexionBD& cn = gConexion();
    clsConexionBD::Transaccion tx(cn);
    if (!cajaAbiertaAlCerrar(tx, caja, fecha, consecuencia)) return false;
    qint32 id = 0;
    if (!cerrarRegistro(tx, caja, fecha, id, m_consola.ComprobantesIncluidos())) return false;
    // The day record is created when missing: else the date would stay open
    // while the closing says it is done.
    if (conDia && !cerrarDia(cn, fecha, tx)) return false;
    if (!confirmar(cn, tx)) return false;
    if (idCierre) *idCierre = id;
    return true;
}

bool ComandosCaja::cerrarRango(const QString& caja, const QString& fechaDesde, const QString& fechaHasta,
                               const QString& consecuencia) {
    clsConexionBD& cn = gConexion();
    const auto desde = clsFunciones::TextoAFecha(fechaDesde);
    const auto hasta = clsFunciones::TextoAFecha(fechaHasta);
    if (!desde || !hasta) return false;

    // The day records, the closing records and the balances of every date
    // land together.
    clsConexionBD::Transaccion tx(cn);
    QString lote;
    const ComprobantesElegidos elegidos = m_consola.ComprobantesIncluidos();
    // The chosen keys are staged once, after the first day's check: every
    // day of the range joins the same set.
    bool preparados = false;
    for (QDate dia = desde->date(); dia <= hasta->date(); dia = dia.addDays(1)) {
        const QString fecha = dia.toString(kFormatoFecha);
        // The record is closed while its day still reads open.
        if (!cajaAbiertaAlCerrar(tx, caja, fecha, consecuencia)) return false;
        qint32 id = 0;
        if (!cerrarRegistro(tx, caja, fecha, id, elegidos)) return false;
        if (!cerrarDia(cn, fecha, tx)) return false;
        m_consola.FijarCajaReporte(caja);

        const QString idCierre = idCierreDe(caja, fecha);
        if (idCierre.isEmpty()) {
            tx.Deshacer();
            MostrarErrorBD(cn, tx);
            return false;
        }
        clsRecordset rs;
        if (!preparados) preparados = CAC::PrepararComprobantes(cn, elegidos);
        if (!preparados || !cn.AbrirRecordset(CAC::SqlSaldosCierre(cn, caja, fecha, elegidos), rs)) {
            tx.Deshacer();
            MostrarErrorBD(cn, tx);
            return false;
        }
        // A second closing of the date replaces the balances of the first.
        lote += QStringLiteral("DELETE FROM V_MV_CIERRECAJA02 WHERE IDCIERRE = ") + idCierre + kCrLf;
        for (; !rs.Eof(); rs.MoveNext())
            lote += QStringLiteral("INSERT INTO V_MV_CIERRECAJA02 (IDCIERRE,CUENTA,IMPORTE) VALUES (") + idCierre +
                    QLatin1Char(',') + Texto(cn, clsFunciones::NoNulo(rs.Campo(QStringLiteral("CUENTA")))) +
                    QLatin1Char(',') +
                    Numero(cn, clsFunciones::TextoAMoneda(clsFunciones::NoNulo(rs.Campo(QStringLiteral("Saldo"))))) +
                    QStringLiteral(")") + kCrLf;
    }
    if (!lote.trimmed().isEmpty() && !Ejecutar(cn, lote, tx)) return false;
    return confirmar(cn, tx);
}

void ComandosCaja::CierreDiario() {
    const ComandoBD comando(gConexion(), QStringLiteral("Cierre Diario"));
    const bool rango = m_consola.CierreCajaRango();
    // Settings that could not be read (said already) stop the closing: a
    // blank taken from them would choose its road.
    const std::optional<QString> conSaldoAnterior = CfgLeida(QStringLiteral("EFCierreCajaConSaldoanterior"));
    if (!conSaldoAnterior) return;
    const std::optional<QString> esMozo = CfgLeida(QStringLiteral("ESMOZO_") + Estado().gUsuario.trimmed());
    if (!esMozo) return;
    const bool desdeInicio = esSi(*conSaldoAnterior);
    const bool mozo = esSi(*esMozo);

    // Every step below works on this box and day, the ones on screen, and
    // on the range their report ran for.
    const auto dia = DiaDeUnaCaja(QStringLiteral("Cierre Diario"));
    if (!dia || (rango && !fechasValidas({dia->desde, dia->hasta})) || !cajaAbierta(kSinSegundoCierre)) return;
    const std::optional<Destino> leido = destino(dia->caja);
    if (!leido) return;
    const Destino d = *leido;
    if (!confirmarSinConteo(*dia)) return;
    if (rango && !si(QStringLiteral("Se cerrará la caja en el rango informado: desde el ") + dia->desde +
                         QStringLiteral(" hasta el ") + dia->hasta,
                     vb::vbYesNo | vb::vbInformation, QStringLiteral("Aviso")))
        return;

    bool transferir = false;
    if ((mozo || !d.codigo.isEmpty()) && m_consola.ComprobantesIncluidos().Ninguno()) {
        // An empty list would send the transfer program every voucher.
        if (!si(kSinComprobantes + kCrLf + QStringLiteral("-Desea cerrar la caja sin transferencia?"),
                vb::vbYesNo | vb::vbExclamation, QStringLiteral("Atención")))
            return;
    } else {
        transferir = mozo || (!d.codigo.isEmpty() && preguntarTransferencia(d, *dia));
    }
    const QString caja = dia->caja;
    const QString fecha = dia->fecha;

    if (transferir) {
        // The balance sent is the one of the range and vouchers the user
        // chose; the closing moves the range's start.
        const QString parametro = parametroTransferencia(rango && desdeInicio, *dia);
        // The range ends on the day on screen, the one closed.
        const QString hasta = fecha;
        // The box is closed first, its check inside the close's transaction:
        // only the desk whose close commits starts the transfer, so two desks
        // never send one balance twice and no transfer leaves from a box
        // still open. A desk refused here starts nothing and says so.
        const QString consecuencia = mozo ? kSinSegundoCierre : kSinCierreNiTransferencia;
        // A range closing closes only its last date.
        if (rango ? !cerrarRango(caja, hasta, hasta, consecuencia) : !cerrarFecha(caja, fecha, consecuencia, true))
            return;
        const QList<PasoTrasGrabar> pasos{{kImpresion, [this] { m_consola.Imprimir(); }},
                                          {kMensaje, [this] { m_consola.Mensaje(); }},
                                          {kPagina, [this] { m_consola.Aceptar(); }},
                                          {kEnvio, [this] { m_consola.EnviarInformacion(); }}};
        // A waiter's closing sends no balance through the transfer program.
        const QList<Pendiente> sinTransferir = mozo ? QList<Pendiente>{} : QList<Pendiente>{kTransferencia};
        comando.AnotarGrabado(cierreGrabado(QStringLiteral("cierre diario"), caja, hasta, true),
                              TextoQueFalta(sinTransferir + pendientesDe(pasos)));
        m_consola.FhRangoDesde() = rango ? hasta : QString();
        if (detenido()) return;
        const InicioTransferencia inicio = mozo ? InicioTransferencia{} : iniciarTransferencia(parametro);
        // A transfer started is not to be started again; one that did not
        // start stays to be done, named first as it is due first.
        const QList<Pendiente> antes = inicio.tarea > 0 ? QList<Pendiente>{} : sinTransferir;
        if (inicio.tarea > 0)
            comando.AnotarGrabado(QStringLiteral("La transferencia de su saldo se inició; no la inicie de nuevo."),
                                  TextoQueFalta(pendientesDe(pasos)));
        if (mozo || inicio.tarea > 0) {
            Dialogos().MsgBox(QStringLiteral("Cierre de Caja y Transferencia") + kCrLf +
                                  QStringLiteral("Pulse Aceptar para continuar"),
                              vb::vbOKOnly | vb::vbInformation, QStringLiteral("Atención"));
        } else {
            // The box is closed by now and nothing moved its balance: the
            // cashier reads both in one message, and the way to send it.
            Dialogos().MsgBox(QStringLiteral("La caja ") + caja.trimmed() + QStringLiteral(" quedó cerrada para la fecha ") +
                                  (rango ? hasta : fecha) + QStringLiteral(", pero su saldo no se transfirió.") +
                                  kCrLf + kCrLf + inicio.motivo + kCrLf + kCrLf +
                                  QStringLiteral("Cuando el programa esté disponible, transfiera el saldo con "
                                                 "\"Transferencias\"."),
                              vb::vbOKOnly | vb::vbExclamation, QStringLiteral("Cierre Diario"));
        }
        hacerEnOrden(comando, antes, pasos);
        return;
    }

    if (!si(QStringLiteral("RECUERDE: Al realizar el cierre, ya no podrá ingresar ") + kCrLf +
                QStringLiteral("movimientos en esta fecha ") + fecha + QStringLiteral(" en la caja ") +
                dia->CajaVisible() + kCrLf + kCrLf +
                QStringLiteral("-Desea realizar el cierre?"),
            vb::vbYesNo | vb::vbExclamation, QStringLiteral("Atencion")))
        return;
    if (!cerrarFecha(caja, fecha, kSinSegundoCierre, true)) return;
    const QList<PasoTrasGrabar> pasos{{kImpresion, [this] { m_consola.Imprimir(); }},
                                      {kMensaje, [this] { m_consola.Mensaje(); }},
                                      {kPagina, [this] { m_consola.Aceptar(); }}};
    comando.AnotarGrabado(cierreGrabado(QStringLiteral("cierre diario"), caja, fecha, true),
                          TextoQueFalta(pendientesDe(pasos)));
    hacerEnOrden(comando, {}, pasos);
}

// ---- Shift and Z closings -------------------------------------------------------------

std::optional<bool> ComandosCaja::MesasAbiertas(const QString& fecha, bool mayorACero) {
    clsConexionBD& cn = gConexion();
    const QString condicion =
        mayorACero ? QStringLiteral(" and ((Estado = 'A' And (cobrado=0 or cobrado is null) and total > 0) or "
                                    "(Estado <> 'L' AND ((cobrado=0 or cobrado is null) and total > 0)))")
                   : QStringLiteral(" and (Estado = 'A' or (Estado <> 'L' AND (cobrado=0 or cobrado is null)))");
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("Select * from v_mv_comanda where FhOperativa = ") + cn.LiteralFecha(fecha) +
                               condicion,
                           rs))
        return std::nullopt;
    return !rs.Eof();
}

void ComandosCaja::CierreX() {
    const ComandoBD comando(gConexion(), QStringLiteral("Cierre X"));
    const auto dia = DiaDeUnaCaja(QStringLiteral("Cierre X"));
    if (!dia || !cajaAbierta(kSinSegundoCierre)) return;
    const std::optional<Destino> leido = destino(dia->caja);
    if (!leido) return;
    const Destino d = *leido;
    if (!confirmarSinConteo(*dia)) return;
    if (!si(QStringLiteral("Se procedera al cierre de caja ") + m_consola.TextoCaja() +
                QStringLiteral(", fecha operativa ") + dia->fecha + kCrLf + QStringLiteral("-Confirma?"),
            vb::vbYesNo | vb::vbQuestion, QStringLiteral("Atencion")))
        return;

    const QString caja = dia->caja;
    const QString fecha = dia->fecha;
    // The record is closed first: its totals are computed once, inside the
    // close's transaction, and the ticket prints what was stored, so no
    // other desk's write lands between the ticket's figures and the close.
    // A box another desk closed meanwhile gets no ticket and no transfer.
    qint32 id = 0;
    if (!cerrarFecha(caja, fecha, kSinSegundoCierre, false, &id)) return;
    // The record stands closed from here on: a stop at its ticket says so,
    // and how to have the ticket again.
    // A box with a destination hands its balance over after the ticket.
    const QList<Pendiente> trasTicket =
        d.codigo.isEmpty() ? QList<Pendiente>{kPagina} : QList<Pendiente>{kTransferencia, kPagina};
    comando.AnotarGrabado(cierreGrabado(QStringLiteral("cierre X"), caja, fecha, false),
                          TextoQueFalta(QList<Pendiente>{kTicketX} + trasTicket));
    {
        // The ticket of the box the question named, whatever box the last
        // report ran on; a blind user's ticket takes this close as its own.
        CajaEnCurso enCurso(caja);
        CAC::ImprimeCierre(false, caja, fecha, true, id, m_consola.ComprobantesIncluidos());
    }
    if (detenido()) return;
    comando.AnotarGrabado({}, TextoQueFalta(trasTicket));
    if (!d.codigo.isEmpty() && !sinComprobantesATransferir() && preguntarTransferencia(d, *dia)) {
        // A transfer that did not start stays to be done.
        if (transferir(parametroTransferencia(false, *dia)))
            comando.AnotarGrabado(QStringLiteral("La transferencia de su saldo se inició; no la inicie de nuevo."),
                                  TextoQueFalta({kPagina}));
    } else if (!detenido()) {
        // Not asked for (or nothing ticked to send): only the page is left.
        comando.AnotarGrabado({}, TextoQueFalta({kPagina}));
    }
    m_consola.Aceptar();
}

void ComandosCaja::CierreZ() {
    const ComandoBD comando(gConexion(), QStringLiteral("Cierre Z"));
    if (!fechasValidas({m_consola.TextoFecha()})) return;
    // The ticket is of the box and day on screen, which the question names.
    const auto dia = DiaDeUnaCaja(QStringLiteral("Cierre Z"), false);
    if (!dia) return;
    const QString fecha = dia->fecha;
    if (!si(kCrLf + QStringLiteral("Al emitir un cierre Z, no podrá ingresar más movimientos para la fecha operativa: ") +
                fecha + QStringLiteral(" en la caja ") + dia->CajaVisible() + kCrLf + QStringLiteral("¿Confirma?") +
                kCrLf.repeated(5),
            vb::vbYesNo | vb::vbQuestion, QStringLiteral("Atención")))
        return;
    const auto abiertas = MesasAbiertas(fecha, true);
    if (!abiertas) {
        MostrarErrorBD(gConexion());
        return;
    }
    if (*abiertas) {
        Dialogos().MsgBox(QStringLiteral("Todavía hay mesas que se encuentran sin cobrar.") + kCrLf +
                              QStringLiteral("No se puede realizar el cierre") + kCrLf + kCrLf +
                              QStringLiteral("Compruebe que todas las mesas esten cobradas y vuelva a intentarlo"),
                          vb::vbInformation, QStringLiteral("Aviso al Usuario"));
        return;
    }
    CajaEnCurso enCurso(dia->caja);
    CAC::ImprimeCierre(true, dia->caja, fecha, true, 0, m_consola.ComprobantesIncluidos());
}

void ComandosCaja::Transferencias() {
    const ComandoBD comando(gConexion(), QStringLiteral("Transferencias"));
    const bool desdeInicio = esSi(Cfg(QStringLiteral("EFCierreCajaConSaldoanterior")));
    // The balance sent is that of the box, day and vouchers on screen.
    const auto dia = comando.Detenido() ? std::nullopt : DiaDeUnaCaja(QStringLiteral("Transferencias"));
    if (!dia) return;
    // A closed box hands over what its closing was made over, whatever is
    // ticked now, read as its Z ticket reads it: the choice it stored, else
    // the vouchers its transfer marked. One that kept neither may have been
    // made over fewer vouchers than are ticked: nothing is handed over.
    const std::optional<qint32> id = CAC::LeerIdCierre(dia->caja, dia->fecha);
    const std::optional<CAC::AlcanceCierre> alcance = id ? CAC::LeerAlcanceCierre(*id) : std::nullopt;
    if (!alcance) {
        decirLecturaFallida(QStringLiteral("qué comprobantes abarcó el cierre de la caja"),
                            QStringLiteral("La transferencia no se inició."));
        return;
    }
    if (alcance->SoloTotales()) {
        Dialogos().MsgBox(CAC::TextoCierreSinComprobantes(dia->caja, dia->fecha) +
                              QStringLiteral(": no se sabe qué comprobantes transferir y la transferencia no se "
                                             "inició.") +
                              kCrLf +
                              QStringLiteral("Para transferirlos, abra la caja con \"Abrir caja cerrada\", elija los "
                                             "comprobantes y vuelva a cerrarla con la transferencia."),
                          vb::vbOKOnly | vb::vbInformation, QStringLiteral("Transferencias"));
        return;
    }
    const ComprobantesElegidos elegidos = alcance->Cerrado() ? alcance->elegidos : m_consola.ComprobantesIncluidos();
    if (sinComprobantesATransferir(elegidos)) return;
    // Nothing to wait for when the program did not start (said why).
    if (!transferir(parametroTransferencia(m_consola.CierreCajaRango() && desdeInicio, *dia, elegidos))) return;
    Dialogos().MsgBox(QStringLiteral("Transferencia de Caja, pulse aceptar para continuar"), vb::vbInformation,
                      QStringLiteral("Atención"));
    Dialogos().MsgBox(QStringLiteral("Transferencia de Caja, pulse aceptar"), vb::vbInformation,
                      QStringLiteral("Atención"));
}

void ComandosCaja::AjusteCaja() {
    // The command is the window's opening; what is done in the window are
    // commands of their own ("Guardar"), each with its own wait.
    std::optional<ComandoBD> comando;
    comando.emplace(gConexion(), QStringLiteral("Ajuste de Caja"));
    const auto dia = DiaDeVentana(QStringLiteral("Ajuste de Caja"));
    if (!dia || !cajaAbierta(kSinMovimientos)) return;
    clsConexionBD& cn = gConexion();
    // The movement window writes for the run-time box: the one on screen.
    CajaEnCurso enCurso(dia->caja);
    FrmSalidaCaja ventana;
    ventana.setWindowTitle(ventana.windowTitle() + QStringLiteral(" - Caja ") + dia->CajaVisible());
    // Set before the first use of a control: the load already sees it.
    ventana.SinCargar().TC_DEFAULT = Cfg(QStringLiteral("EQU_DOZ_CreditoCaja")).trimmed();
    ventana.SinCargar().FECHA_DEFAULT = dia->fecha;
    SalidaCaja& s = ventana.Logica();
    QWidget* tc = s.Campo(QStringLiteral("TC"));
    SalidaCaja::FijarTexto(tc, s.TC_DEFAULT);
    s.CampoValida(tc);
    s.CUENTA_DEFAULT = clsFunciones::NoNulo(cn.BuscarCampo(QStringLiteral("MA_CUENTAS"),
                                                           Cfg(QStringLiteral("MedioDePagoContado")).trimmed(),
                                                           QStringLiteral("Codigo"), QStringLiteral("CodigoOpcional")));
    QWidget* cuenta = s.Campo(QStringLiteral("Cuenta"));
    SalidaCaja::FijarTexto(cuenta, s.CUENTA_DEFAULT);
    s.CampoValida(cuenta);
    SalidaCaja::FijarTexto(s.Campo(QStringLiteral("FECHA")), dia->fecha);
    s.Importe.clear();
    if (cn.ExisteRegistro(QStringLiteral("MA_CUENTAS"), QStringLiteral("511"), QStringLiteral("Codigo"))) {
        QWidget* contra = s.Campo(QStringLiteral("CuentaContra"));
        SalidaCaja::FijarTexto(contra, QStringLiteral("511"));
        s.CampoValida(contra);
    }
    // A window whose defaults could not be read is not opened half-filled.
    if (comando->Detenido()) return;
    comando.reset();
    // A stop inside the window is its one word: it says the page too.
    s.QueFaltaAlCerrar = QStringLiteral("Al cerrarla, si la base de datos sigue en uso, la página de la caja no se "
                                        "vuelve a armar: pulse \"Aceptar  >>>\" cuando se libere.");
    ventana.MostrarModal();
    // The window's close is one command: its last values stored and, when it
    // saved a movement, the report rebuilt to show it.
    TrasVentana(QStringLiteral("Ajuste de Caja"), s.TextoGrabados(), !s.Grabados.isEmpty(),
                [&ventana] { ventana.Descargar(); });
}

QString ComandosCaja::TextoPaginaSinArmar() {
    return QStringLiteral("La página de la caja no se volvió a armar: pulse \"Aceptar  >>>\" cuando el otro programa "
                          "libere la base de datos.");
}

void ComandosCaja::TrasVentana(const QString& orden, const QString& queQuedo, bool armar,
                               const std::function<void()>& cierre) {
    const ComandoBD comando(gConexion(), orden, ComandoBD::Sigue::CierreDeVentana);
    // What the window saved stands whatever stops here.
    if (!queQuedo.isEmpty()) comando.AnotarGrabado(queQuedo, TextoPaginaSinArmar());
    if (cierre) cierre();
    if (armar && !comando.Detenido()) m_consola.Aceptar();
}
