/*
 * Records a cash movement as a two-line ledger entry between a means-of-payment account and a
 * counter account, and prints it on request. SalidaCaja holds the checks and the save and works
 * directly on the controls of FrmSalidaCaja, which builds them and turns keys, focus changes and
 * clicks into calls on it. The boxes sit in one list, TxtFields, found by their DataField
 * property; its order is also that of validation and tabbing. A save goes through EjecutarComando,
 * ActualizarDatos and GrabaComprobante::Grabar, and reports through HayError and NumeroDuplicado.
 * Logica() loads the window on its first call.
 */
#include "FrmSalidaCaja.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <cmath>

#include "BarraEstadoEjecucion.h"
#include "BusquedaCodigo.h"
#include "CierreAperturaCaja.h"
#include "ComunCaja.h"
#include "CotizacionComprobante.h"
#include "Controles.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "EsperaBloqueo.h"
#include "EstiloLiviano.h"
#include "FrmMsgBox.h"
#include "GrabaComprobante.h"
#include "ImporteTecleado.h"
#include "ImprimeAsiento.h"
#include "LimiteTecleo.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModSentencias.h"
#include "ModValoresFormulario.h"
#include "MonedaCuenta.h"
#include "Numeracion.h"
#include "FechaTecleada.h"
#include "Rt_BusquedaCodigo.h"
#include "TeclasVirtuales.h"
#include "UCTecladoNum.h"
#include "clsBuscador.h"
#include "clsCampos.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

const QString kTitulo = QStringLiteral("CV - Aviso al Usuario");
const QString kConcepto = QStringLiteral("Egreso de caja");
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
const QString kSinMovimientos = QStringLiteral("no se pueden ingresar movimientos");
// Saves tried under successive numbers before the user is asked to change it: the counter runs
// from 0 to 4, and at 5 the loop in EjecutarComando gives up.
constexpr int kIntentos = 5;

// Fifteen twips make one pixel, with the fraction dropped: 1695 gives 113, and 1640 gives 109.
int px(int twips) { return twips / 15; }
QRect tw(int x, int y, int w, int h) { return {px(x), px(y), px(w), px(h)}; }

bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One hook shared by the windows of the process, created on first use. While it is empty,
// MostrarModal runs exec(); once set, the hook is called with the window in place of exec().
FrmSalidaCaja::Mostrador& mostrador() {
    static FrmSalidaCaja::Mostrador m;
    return m;
}

// A number padded with zeros to the width; other text unchanged.
QString ceros(const QString& t, int ancho) {
    // At width 4, "7" becomes "0007". "12345" keeps its five digits, because rightJustified pads
    // but does not cut here, and "-3" or "A1" come back as typed.
    bool ok = false;
    const qlonglong n = t.trimmed().toLongLong(&ok);
    if (!ok || n < 0) return t;
    return QString::number(n).rightJustified(ancho, QLatin1Char('0'));
}

// A lookup that found no row and one that could not read are told apart:
// the second is said with its reason (a held database, a cut connection),
// never as a value the cashier typed wrong. Empty when the last statement
// of the main connection read.
QString lecturaFallida(const QString& que) {
    // The error list belongs to the last statement, so this has to be called straight after the
    // lookup it explains, before anything else runs on the main connection.
    const clsConexionBD& cn = gConexion();
    if (cn.Errores().isEmpty()) return {};
    return QStringLiteral("No se pudo comprobar ") + que + QStringLiteral(": ") +
           cn.Errores().first().descripcion.trimmed();
}

// Movements that stand, named, and not to be typed again.
QString quedaronGrabados(const QStringList& comprobantes) {
    if (comprobantes.isEmpty()) return {};
    if (comprobantes.size() == 1)
        return QStringLiteral("El movimiento ") + comprobantes.first() +
               QStringLiteral(" quedó grabado; no lo cargue de nuevo.");
    return QStringLiteral("Los movimientos ") + comprobantes.join(QStringLiteral(", ")) +
           QStringLiteral(" quedaron grabados; no los cargue de nuevo.");
}

}  // namespace

// ============================================================================
// SalidaCaja
// ============================================================================

SalidaCaja::SalidaCaja(FrmSalidaCaja& ventana) : v(ventana), m_numeracion(std::make_unique<clsNumeracion>()) {}
// Defined here, where clsNumeracion and MonedaCuenta::Eleccion are complete types, which the
// owning pointers need in order to delete them.
SalidaCaja::~SalidaCaja() = default;

// Gives null when no box carries that data field. Callers spell the names in mixed case (fecha,
// Fecha, FECHA), so they rely on IndiceCampo to match them regardless of case.
QWidget* SalidaCaja::Campo(const QString& campoDatos) const {
    const int i = clsCampos::IndiceCampo(campoDatos, v.TxtFields);
    return i >= 0 ? v.TxtFields[i] : nullptr;
}

// Covers the two kinds of box in TxtFields, the single-line ones and the plain-text concept. Null
// or another kind of widget gives an empty text, so a failed Campo lookup can be passed in
// directly.
QString SalidaCaja::Texto(const QWidget* caja) {
    if (const auto* l = qobject_cast<const QLineEdit*>(caja)) return l->text();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(caja)) return p->toPlainText();
    return {};
}

// The counterpart of Texto: null or another kind of widget is ignored.
void SalidaCaja::FijarTexto(QWidget* caja, const QString& texto) {
    if (auto* l = qobject_cast<QLineEdit*>(caja)) PonerTextoEntero(l, texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(caja)) p->setPlainText(texto);
}

// Relies on the layout made by item() in CargarUnidadesNegocio, where the code takes the first
// four characters of the entry and a blank and the description follow. The padding is trimmed; an
// empty list gives an empty code.
QString SalidaCaja::unidadNegocio() const { return v.cboUNegocio->currentText().left(4).trimmed(); }

void SalidaCaja::Cargar() {
    m_cargando = true;
    clsFunciones::ConfigurarFormulario(&v, 0);
    AsignaIconoFormulario(&v);
    Inicializa(false);
    v.cboUNegocio->setEnabled(true);
    // Restored after Inicializa, so remembered values can replace its defaults, and before the
    // date and the amount are set below, so those two end with the values given here whatever was
    // restored.
    RecuperaUltimosValoresDB(&v, QString(), QString());
    v.CmbTipo->clear();
    // These captions are data as well as labels: filasAsiento compares the chosen text with
    // INGRESOS, ignoring case, to decide the debit and credit sides. Renaming that entry would
    // post income as an expense.
    v.CmbTipo->addItems({QStringLiteral("Egresos"), QStringLiteral("INGRESOS")});
    v.CmbTipo->setCurrentIndex(0);
    // The load checks the date it proposes: the caller's day when it gave
    // one, so no other day is refused before the window shows.
    FijarTexto(Campo(QStringLiteral("fecha")), FECHA_DEFAULT.isEmpty()
                                                   ? ObtieneFechaServidor().date().toString(kFormatoFecha)
                                                   : FECHA_DEFAULT);
    FijarTexto(Campo(QStringLiteral("Importe")), QString());
    // Lowered before the simulated Enter: TeclaAbajo stops short of moving on while the flag is
    // up, and here a valid date should move on as if the user had typed it.
    m_cargando = false;
    TeclaAbajo(Campo(QStringLiteral("fecha")), teclas::vkReturn);
    AplicarEstiloLiviano(&v, true, -1);
}

// Puts the defaults in the boxes: the configured document type first, then the caller's type and
// account over it when given. The number is proposed again at the end, inside
// CargarUnidadesNegocio, because it depends on the business unit as well as the type, and the unit
// is not chosen until then.
void SalidaCaja::Inicializa(bool) {
    clsConexionBD& cn = gConexion();
    QWidget* tc = Campo(QStringLiteral("TC"));
    FijarTexto(tc, Cfg(QStringLiteral("TPV_TCEGRESO")).trimmed());
    if (!TC_DEFAULT.isEmpty()) {
        FijarTexto(tc, TC_DEFAULT);
        ProponerNumero();
        v.lblTC->setText(clsFunciones::NoNulo(cn.BuscarCampo(QStringLiteral("VT_TA_CPTE"), TC_DEFAULT,
                                                             QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"))));
    }
    if (!CUENTA_DEFAULT.isEmpty()) {
        FijarTexto(Campo(QStringLiteral("Cuenta")), CUENTA_DEFAULT);
        v.lblcuenta->setText(clsFunciones::NoNulo(cn.BuscarCampo(QStringLiteral("MA_CUENTAS"), CUENTA_DEFAULT,
                                                                 QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"))));
    }
    QWidget* fecha = Campo(QStringLiteral("FECHA"));
    // A date already in the box is kept; an empty one gets the server's clock. During Cargar this
    // is provisional, since the date is written again there without the time.
    if (Texto(fecha).trimmed().isEmpty())
        FijarTexto(fecha, ObtieneFechaServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    fecha->setEnabled(true);
    FijarTexto(Campo(QStringLiteral("IMPORTE")), QString());
    FijarTexto(Campo(QStringLiteral("Observaciones")), kConcepto);
    FijarTexto(Campo(QStringLiteral("CuentaContra")), Cfg(QStringLiteral("TPV_CUENTAEGRESO")).trimmed());
    CargarUnidadesNegocio(QString());
    v.UCTecladoNum1->setImporte(QString());
}

// Fills the list with a preferred unit on top and then the units whose code begins with A. The
// preferred one is the requested code or, when none is requested, the unit of the current user, or
// failing that the first row of the table. A requested code that is not found leaves the top to
// the A units.
void SalidaCaja::CargarUnidadesNegocio(const QString& codigo) {
    clsConexionBD& cn = gConexion();
    // Clearing, adding and selecting would each raise currentIndexChanged, whose handler proposes
    // a number. With the signals held back, the single call at the end proposes it once, with the
    // final unit selected.
    const QSignalBlocker bloqueo(v.cboUNegocio);
    v.cboUNegocio->clear();
    auto item = [](const QVariant& cod, const QVariant& desc) {
        return clsFunciones::AlinearIzquierda(clsFunciones::NoNulo(cod), 4) + QLatin1Char(' ') +
               clsFunciones::NoNulo(desc);
    };
    QString primero;
    clsRecordset rs;
    if (!codigo.isEmpty()) {
        if (cn.AbrirRecordset(QStringLiteral("Select * from v_ta_unidadnegocio  where codigo = ") +
                                  cn.FormatoSQL(clsFunciones::CompletarCodigo(codigo, 4)),
                              rs) &&
            !rs.Eof()) {
            v.cboUNegocio->addItem(item(rs[QStringLiteral("codigo")], rs[QStringLiteral("descripcion")]));
            primero = clsFunciones::CompletarCodigo(clsFunciones::NoNulo(rs[QStringLiteral("codigo")]), 4);
        }
    } else {
        if (cn.AbrirRecordset(QStringLiteral("Select unegocio,descripcion from ta_usuarios inner join "
                                             "v_ta_unidadnegocio on unegocio = codigo where nombre = ") +
                                  cn.FormatoSQL(Estado().gUsuario),
                              rs) &&
            !rs.Eof()) {
            v.cboUNegocio->addItem(item(rs[QStringLiteral("unegocio")], rs[QStringLiteral("descripcion")]));
            primero = clsFunciones::CompletarCodigo(clsFunciones::NoNulo(rs[QStringLiteral("unegocio")]), 4);
        } else {
            clsRecordset todas;
            if (cn.AbrirRecordset(QStringLiteral("Select codigo,descripcion from v_ta_unidadnegocio "), todas) &&
                !todas.Eof()) {
                v.cboUNegocio->addItem(item(todas[QStringLiteral("codigo")], todas[QStringLiteral("descripcion")]));
                primero = clsFunciones::CompletarCodigo(clsFunciones::NoNulo(todas[QStringLiteral("codigo")]), 4);
            }
        }
    }
    clsRecordset otras;
    if (cn.AbrirRecordset(
            QStringLiteral("Select * from v_ta_unidadnegocio where codigo like 'A%' order by codigo"), otras)) {
        for (; !otras.Eof(); otras.MoveNext()) {
            const QString cod = clsFunciones::NoNulo(otras[QStringLiteral("codigo")]);
            // The unit already on top is skipped so it is not listed twice. Both codes are padded
            // to four characters before comparing, so a difference in stored padding does not hide
            // the match.
            if (igual(clsFunciones::CompletarCodigo(cod, 4), primero)) continue;
            v.cboUNegocio->addItem(item(cod, otras[QStringLiteral("descripcion")]));
        }
    }
    if (v.cboUNegocio->count() > 0) v.cboUNegocio->setCurrentIndex(0);
    // Choosing the first item counts as a click on the list.
    ProponerNumero();
}

// Asks the numbering for branch, number and letter for the current type and business unit, and
// shows them. False tells the caller that nothing could be proposed; the three boxes are then
// empty.
bool SalidaCaja::ProponerNumero() {
    QString sucursal, numero, letra;
    bool modifica = false;
    // A proposal whose reads failed (said by its dialog) shows no number:
    // the boxes are not filled with what was not read.
    const bool propuesto = m_numeracion->Obtener_Nro_Comprobante(Texto(Campo(QStringLiteral("TC"))), sucursal, numero,
                                                                 letra, modifica, true, unidadNegocio(), false);
    if (!propuesto) {
        sucursal.clear();
        numero.clear();
        letra.clear();
    }
    const QStringList campos{QStringLiteral("SUCURSAL"), QStringLiteral("NUMERO"), QStringLiteral("LETRA")};
    const QStringList valores{sucursal, numero, letra};
    for (int i = 0; i < 3; ++i) {
        QWidget* caja = Campo(campos[i]);
        FijarTexto(caja, valores[i]);
        // The numbering decides through this flag whether the user may type over the three values.
        caja->setEnabled(modifica);
    }
    // Read back from the boxes rather than from the variables, so it is in the same form
    // ActualizarDatos compares later. Equal texts there mean the user did not type a number of
    // their own.
    m_propuesto = numeroMostrado();
    return propuesto;
}

// Gives type, branch, a dash and the number, as in "0001-00000123" after the type. The letter and
// the blank before it are left out together when there is no letter.
QString SalidaCaja::comprobanteMostrado() const {
    const QString letra = Texto(Campo(QStringLiteral("LETRA"))).trimmed();
    return Texto(Campo(QStringLiteral("TC"))).trimmed() + QLatin1Char(' ') + Texto(Campo(QStringLiteral("SUCURSAL"))) +
           QLatin1Char('-') + Texto(Campo(QStringLiteral("NUMERO"))) +
           (letra.isEmpty() ? QString() : QLatin1Char(' ') + letra);
}

QString SalidaCaja::TextoGrabados() const { return quedaronGrabados(Grabados); }

// Serves both as the text announced to the user and as the key compared with m_propuesto, so a
// change of format has to suit both uses.
QString SalidaCaja::numeroMostrado() const {
    return Texto(Campo(QStringLiteral("SUCURSAL"))) + QLatin1Char(' ') + Texto(Campo(QStringLiteral("NUMERO"))) +
           Texto(Campo(QStringLiteral("LETRA")));
}

// ---- Checks -----------------------------------------------------------------

void SalidaCaja::fallo(QWidget* caja, const QString& mensaje) {
    HayError = true;
    Dialogos().MsgBox(mensaje, vb::vbOKOnly + vb::vbCritical, kTitulo);
    // A disabled box cannot take the focus, so it is left alone. Taking the focus runs AlEntrar
    // through the event filter, which is why CampoValida notes a refused date before calling this.
    if (caja && caja->isEnabled()) caja->setFocus();
}

// Has three outcomes: true or false when both limits were read, and no value when either read
// failed. The limits themselves count as inside the range.
std::optional<bool> SalidaCaja::FechaEnRangoOperativo(const QDate& fecha) {
    // Stands in for a limit whose text is not a date. As the lower limit it lets later days
    // through; as the upper one it refuses any day after it, so a bad upper setting blocks the
    // entry instead of opening it.
    const QDate cero(1899, 12, 30);
    // A setting that could not be read is not a missing one: its own box
    // has said why, and no range is made of it.
    bool leidos = true;
    auto extremo = [&](const QString& clave, const QString& aviso) {
        // Once one limit failed to read, the other is not tried, so the same failure is not waited
        // for and told twice.
        const std::optional<QString> leido = leidos ? CfgLeida(clave) : std::nullopt;
        if (!leido) {
            leidos = false;
            return cero;
        }
        const auto f = clsFunciones::TextoAFecha(leido->trimmed());
        if (!f) {
            Dialogos().MsgBox(aviso, vb::vbOKOnly + vb::vbCritical, QStringLiteral("AVISO AL OPERADOR"));
            return cero;
        }
        return f->date();
    };
    const QDate desde = extremo(QStringLiteral("FECHAOPERDESDE"),
                                QStringLiteral("Verifique la configuracion FECHA DESDE en Fechas Operativas Posibles"));
    const QDate hasta = extremo(QStringLiteral("FECHAOPERHASTA"),
                                QStringLiteral("Verifique la configuracion FECHA HASTA en Fechas Operativas Posibles"));
    if (!leidos) return std::nullopt;
    return fecha >= desde && fecha <= hasta;
}

// Checks one of the two accounts. The counter account must not be a title account, and the cash
// account must be a means of payment. The labels are reset first, so a refused code does not keep
// the description or currency of the account accepted before it.
void SalidaCaja::validarCuenta(QWidget* caja, bool contra) {
    QLabel* etiqueta = contra ? v.lblCuentaContra : v.lblcuenta;
    etiqueta->setText(QStringLiteral("..."));
    if (!contra) v.lblMoneda->clear();
    QString codigo = Texto(caja).trimmed();
    if (codigo.isEmpty())
        return fallo(caja, contra ? QStringLiteral("Debe ingresar una cuenta de contra partida")
                                  : QStringLiteral("Debe ingresar una cuenta"));
    clsRecordset rs;
    bool porOpcional = false;
    if (!ExisteCuenta(codigo, rs, true, porOpcional)) {
        if (const QString motivo = lecturaFallida(QStringLiteral("la cuenta")); !motivo.isEmpty())
            return fallo(caja, motivo);
        return fallo(caja, contra ? QStringLiteral("La cuenta ingresada no es válida")
                                  : QStringLiteral("La cuenta ingresada es incorrecta."));
    }
    if (contra && clsFunciones::NoNuloNumero(rs[QStringLiteral("Titulo")]) != 0)
        return fallo(caja, QStringLiteral("La cuenta ingresada no es válida, NO PUDE SER CUENTA TITULO"));
    if (!contra && clsFunciones::NoNulo(rs[QStringLiteral("MedioDePago")]).isEmpty())
        return fallo(caja, QStringLiteral("La cuenta ingresada es incorrecta. Debe ser una cuenta utilizada como "
                                          "Debitos/Creditos bancarios"));
    // The code as the row stores it replaces the typed one, so the save and the currency lookup
    // use the stored form.
    FijarTexto(caja, clsFunciones::NoNulo(rs[QStringLiteral("codigo")]));
    etiqueta->setText(clsFunciones::NoNulo(rs[QStringLiteral("Descripcion")]));
    if (!contra) mostrarMoneda();
}

// The currency text depends on both account and date, so it is refreshed when either is accepted,
// and after a save too. Without an account the label stays empty; with an unreadable date the
// lookup goes ahead without one.
void SalidaCaja::mostrarMoneda() {
    v.lblMoneda->clear();
    const QString cuenta = Texto(Campo(QStringLiteral("Cuenta"))).trimmed();
    if (cuenta.isEmpty()) return;
    const auto fecha = clsFunciones::TextoAFecha(Texto(Campo(QStringLiteral("Fecha"))).trimmed());
    v.lblMoneda->setText(
        MonedaCuenta::Rotulo(gConexion(), cuenta, fecha ? std::optional<QDate>(fecha->date()) : std::nullopt));
}

// Checks one box, chosen by its DataField, and rewrites it in normal form when it passes. The
// result is left in HayError, which is reset here, so callers must read it before checking another
// box. A field with no branch of its own, such as the concept, passes.
void SalidaCaja::CampoValida(QWidget* texto) {
    HayError = false;
    if (!texto) return;
    const QString t = Texto(texto);
    const QString campo = texto->property("DataField").toString();
    if (igual(campo, QStringLiteral("Fecha"))) {
        // Noted before the checks and cleared once they have all passed, so each early return
        // below leaves the refused text on record for AlEntrar.
        m_fechaRechazada = t;
        // Read as every date box reads a typed date.
        const std::optional<QDate> f = LeerFechaTecleada(t);
        if (!f) return fallo(texto, QStringLiteral("Debe ingresar un formato de fecha válido."));
        const std::optional<bool> enRango = FechaEnRangoOperativo(*f);
        if (!enRango) {  // the setting's own box has said why
            HayError = true;
            texto->setFocus();
            return;
        }
        if (!*enRango)
            return fallo(texto,
                         QStringLiteral("La fecha ingresada no respeta los rangos informados en la configuración"));
        const QString fecha = f->toString(kFormatoFecha);
        // A closed day or box keeps the figures its closing recorded; a
        // state that could not be read is not an open box.
        const QString caja = clsFunciones::CompletarCodigo(Estado().gCaja, 4);
        const auto estado = CierreAperturaCaja::LeerEstadoCierre(caja, fecha);
        if (estado.Cerrada())
            return fallo(texto, CierreAperturaCaja::TextoCajaCerrada(caja, fecha, estado, kSinMovimientos));
        if (!estado.Abierta())
            return fallo(texto, QStringLiteral("No se pudo comprobar si la caja está cerrada: ") +
                                    estado.error.descripcion.trimmed());
        m_fechaRechazada.reset();
        FijarTexto(texto, fecha);
        mostrarMoneda();
    } else if (igual(campo, QStringLiteral("Cuenta"))) {
        validarCuenta(texto, false);
    } else if (igual(campo, QStringLiteral("Importe"))) {
        const std::optional<QString> tecleado = ImporteTecleado(t);
        if (!tecleado) return fallo(texto, QStringLiteral("Debe ingresar un valor numerico"));
        // Applied to the amount as typed, in the account's own currency. The save checks again
        // after converting to pesos, because an amount that fits here may exceed the limit at the
        // day's rate.
        if (!ComunCaja::ImporteAdmitido(clsFunciones::TextoAMoneda(*tecleado)))
            return fallo(texto, ComunCaja::TextoImporteExcedido());
        FijarTexto(texto, FmtMoneda(*tecleado, -1, false));
    } else if (igual(campo, QStringLiteral("TC"))) {
        v.lblTC->setText(QStringLiteral("..."));
        if (t.trimmed().isEmpty()) return fallo(texto, QStringLiteral("Debe ingresar un tipo de comprobante"));
        clsRecordset rs;
        if (!gConexion().ExisteRegistro(QStringLiteral("VT_TA_CPTE"), t.trimmed(), QStringLiteral("CODIGO"), &rs, 8)) {
            if (const QString motivo = lecturaFallida(QStringLiteral("el tipo de comprobante")); !motivo.isEmpty())
                return fallo(texto, motivo);
            return fallo(texto, QStringLiteral("El TC ingresado no es válido"));
        }
        v.lblTC->setText(clsFunciones::NoNulo(rs[QStringLiteral("Descripcion")]));
        // A type whose number could not be proposed is not accepted yet.
        if (!ValidandoTodo && !ProponerNumero()) HayError = true;
    } else if (igual(campo, QStringLiteral("SUCURSAL")) || igual(campo, QStringLiteral("NUMERO"))) {
        if (t.trimmed().isEmpty()) return fallo(texto, QStringLiteral("Debe ingresar un número de comprobante"));
        // The branch is padded to four digits and the number to eight: "3" becomes "0003" and
        // "125" becomes "00000125".
        FijarTexto(texto, ceros(t, igual(campo, QStringLiteral("SUCURSAL")) ? 4 : 8));
    } else if (igual(campo, QStringLiteral("LETRA"))) {
        if (t.trimmed().isEmpty()) return fallo(texto, QStringLiteral("Debe ingresar un número de comprobante"));
    } else if (igual(campo, QStringLiteral("CUENTACONTRA"))) {
        validarCuenta(texto, true);
    }
}

// Goes through the boxes in TxtFields order, from the document type to the concept, and stops at
// the first refusal, so the user gets one message and the focus lands on that box.
bool SalidaCaja::ValidarCampos() {
    // While this is set, checking the document type does not propose a number; doing so would
    // overwrite the one on screen, including one the user typed.
    ValidandoTodo = true;
    HayError = false;
    for (QWidget* caja : std::as_const(v.TxtFields)) {
        CampoValida(caja);
        if (HayError) break;
    }
    ValidandoTodo = false;
    return !HayError;
}

// ---- Saving -----------------------------------------------------------------

QStringList SalidaCaja::filasAsiento(const GrabaComprobante::Registracion& r, const GrabaComprobante::Comprobante& c,
                                     const MonedaCuenta::Moneda& moneda, double importe) const {
    clsConexionBD& cn = gConexion();
    const QString fecha = Texto(Campo(QStringLiteral("Fecha")));
    const QString ladoCaja = igual(v.CmbTipo->currentText(), QStringLiteral("INGRESOS")) ? QStringLiteral("D")
                                                                                         : QStringLiteral("H");
    const QString ladoContra = ladoCaja == QLatin1String("H") ? QStringLiteral("D") : QStringLiteral("H");
    // The number the save took, which may have moved past the one shown.
    const QString tc = c.tc;
    const QString sucursal = c.sucursal;
    const QString numero = c.numero;
    const QString letra = c.letra;
    const QString cuenta = Texto(Campo(QStringLiteral("Cuenta"))).trimmed();
    const QString contra = Texto(Campo(QStringLiteral("CuentaContra"))).trimmed();
    // The server's clock, as every workstation stamps its writes.
    const QString grabacion = cn.LiteralFecha(ObtieneFechaServidor());
    const QString lfecha = cn.LiteralFecha(fecha);
    // Second argument of FormatoSQL: the quote for values written as text, the at sign for those
    // written as numbers. Codes made of digits, such as branch and number, go as text and keep
    // their leading zeros.
    const QString texto = QStringLiteral("'");
    const QString num = QStringLiteral("@");

    // Holds three statements in order: the cash account's ledger line, the counter account's line
    // and the application row. In the ledger lines CabImporte keeps the sign of the amount while
    // Importe takes its absolute value, since the side is told by the D or H column.
    QStringList lote;
    int secuencia = 0;
    for (const auto& [cuentaFila, lado] : {std::pair{cuenta, ladoCaja}, std::pair{contra, ladoContra}}) {
        ++secuencia;
        // The ledger is in pesos: the cash account's line says its currency
        // and rate, as a receipt's dollar line does; the counter line is pesos.
        const bool enMoneda = secuencia == 1;
        // Every value is a literal of the connection: the concept keeps its
        // apostrophes and a concept reading NULL stays a text.
        lote << QStringLiteral(
                    "INSERT INTO MV_ASIENTOS (Fecha,MES_OPERATIVO,[NUMERO ASIENTO],CUENTA,Secuencia,CabImporte,"
                    "FechaSubdiario,[DEBE-HABER],Importe,Periodo,TC,Sucursal,Numero,Letra,Tipo_Reg,Detalle,Moneda,"
                    "Cotizacion,Cpte_Origen,IdCajas,UNegocio,USUARIO_LOGEADO,Fechahora_Grabacion) VALUES (") +
                    QStringList{lfecha,
                                cn.FormatoSQL(r.mesOperativo, num),
                                cn.FormatoSQL(r.numeroAsiento, num),
                                cn.FormatoSQL(cuentaFila, texto),
                                cn.FormatoSQL(secuencia, num),
                                cn.FormatoSQL(importe, num),
                                lfecha,
                                cn.FormatoSQL(lado, texto),
                                cn.FormatoSQL(std::fabs(importe), num),
                                cn.FormatoSQL(QString::number(r.periodo), texto),
                                cn.FormatoSQL(tc, texto),
                                cn.FormatoSQL(sucursal, texto),
                                cn.FormatoSQL(numero, texto),
                                cn.FormatoSQL(letra, texto),
                                cn.FormatoSQL(r.tipoReg, texto),
                                cn.FormatoSQL(Texto(Campo(QStringLiteral("Observaciones"))), texto),
                                cn.FormatoSQL(enMoneda ? moneda.codigo : QStringLiteral("   1"), texto),
                                cn.FormatoSQL(enMoneda ? moneda.cotizacion : 1.0, num),
                                cn.FormatoSQL(Recepcion, texto),
                                cn.FormatoSQL(clsFunciones::CompletarCodigo(Estado().gCaja, 4), texto),
                                cn.FormatoSQL(clsFunciones::CompletarCodigo(v.cboUNegocio->currentText().left(4), 4),
                                              texto),
                                cn.FormatoSQL(Estado().gUsuario, texto),
                                grabacion}
                        .join(QLatin1Char(',')) +
                    QLatin1Char(')');
    }
    // The account is a quoted text like every other code ("0511" stays
    // "0511", a letter does not break the batch).
    lote << QStringLiteral(
                " insert into mv_APLICACION (CUENTA,TC , SUCURSAL, NUMERO, LETRA,  TCO_ORIGEN, SUCURSAL_ORIGEN, "
                "NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN)"
                "values(") +
                cn.FormatoSQL(contra, texto) + QStringLiteral(", 'VJ' ") + QStringLiteral(" , ") +
                cn.FormatoSQL(Recepcion.mid(0, 4), texto) + QStringLiteral(" , ") +
                cn.FormatoSQL(Recepcion.mid(4, 8), texto) + QStringLiteral(" , ") +
                cn.FormatoSQL(Recepcion.mid(12, 1), texto) + QStringLiteral(" , ") + cn.FormatoSQL(tc, texto) +
                QStringLiteral(" , ") + cn.FormatoSQL(sucursal, texto) + QStringLiteral(" , ") +
                cn.FormatoSQL(numero, texto) + QStringLiteral(" , ") + cn.FormatoSQL(letra, texto) +
                QStringLiteral(" , ") + cn.FormatoSQL(QStringLiteral("0"), num) + QStringLiteral(" , ") +
                cn.FormatoSQL(Recepcion, texto) + QStringLiteral(" , ") +
                cn.FormatoSQL(sucursal + numero + letra, texto) + QStringLiteral(" , ") +
                cn.FormatoSQL(QStringLiteral("0"), texto) + QStringLiteral(") ");
    // The application row above cuts Recepcion by position into four characters of branch, eight
    // of number and one of letter: "000100000123A" gives "0001", "00000123" and "A". The origin
    // columns carry this movement's own type and number. A shorter Recepcion simply yields empty
    // pieces.
    return lote;
}

// Validates the boxes, settles the currency of the amount and saves the movement. The outcome is
// left in the flags: both down after a save, NumeroDuplicado when another number should be tried,
// HayError when the user has to act first.
void SalidaCaja::ActualizarDatos() {
    HayError = false;
    NumeroDuplicado = false;
    if (!ValidarCampos()) return;
    for (const char* campo : {"Cuenta", "CuentaContra"}) {
        if (Texto(Campo(QLatin1String(campo))).trimmed().isEmpty()) {
            Dialogos().MsgBox(QStringLiteral("Faltan configurar las cuentas.\nImposible realizar el asiento."),
                              vb::vbOKOnly + vb::vbCritical, QStringLiteral("Atención"));
            HayError = true;
            return;
        }
    }
    GrabaComprobante::Comprobante c;
    c.tc = Texto(Campo(QStringLiteral("TC")));
    c.sucursal = Texto(Campo(QStringLiteral("SUCURSAL")));
    c.numero = Texto(Campo(QStringLiteral("NUMERO")));
    c.letra = Texto(Campo(QStringLiteral("LETRA")));
    c.fecha = Texto(Campo(QStringLiteral("Fecha")));
    c.unidadNegocio = unidadNegocio();
    c.nombre = QStringLiteral("el movimiento");
    // A number nobody typed is the books' one: taken again under the lock.
    c.numeroDelTalonario = numeroMostrado() == m_propuesto;
    // One transaction: the box's state, the ledger rows, the application
    // row, the control row and the book's advance, the number and the entry
    // number read under the write lock. The box may have been closed on
    // another desk since the date was checked.
    const QString caja = clsFunciones::CompletarCodigo(Estado().gCaja, 4);
    std::optional<QString> rechazo;
    bool cajaCerrada = false;
    // The amount is typed in the cash account's currency and stored in
    // pesos at the day's rate; a day without a rate saves nothing. Where no
    // currency is stated for the account the cashier says which one it is,
    // here, before the save's transaction; inside it the answer is checked
    // again and kept for the account.
    const QString cuenta = Texto(Campo(QStringLiteral("Cuenta"))).trimmed();
    const double tecleado =
        clsFunciones::TextoAMoneda(ImporteTecleado(Texto(Campo(QStringLiteral("Importe")))).value_or(QString()));
    const auto dia = clsFunciones::TextoAFecha(c.fecha);
    const QDate fechaDia = dia ? dia->date() : QDate();
    const QString accion = QStringLiteral("registrar el movimiento");
    // A retry after a duplicated number finds the answer of the earlier pass here and does not put
    // the question again.
    if (!m_eleccion) {
        MonedaCuenta::Eleccion e = MonedaCuenta::Elegir(
            gConexion(), cuenta, fechaDia,
            QStringLiteral("¿La cuenta está en %1? El importe ") + FmtMoneda(QString::number(tecleado, 'f', 4)) +
                QStringLiteral(" se graba en esa moneda."),
            QStringLiteral("Moneda del importe"), accion);
        if (!e.moneda) {
            // With no reason text there is nothing to tell: the error flag stops the save and the
            // focus goes to the amount. Otherwise the reason is shown, with the focus on the
            // account.
            if (e.motivo.isEmpty()) {
                HayError = true;
                Campo(QStringLiteral("Importe"))->setFocus();
            } else {
                fallo(Campo(QStringLiteral("Cuenta")), e.motivo + QStringLiteral("\nNo se grabó el movimiento."));
            }
            return;
        }
        m_eleccion = std::make_unique<MonedaCuenta::Eleccion>(std::move(e));
    }
    const MonedaCuenta::Eleccion eleccion = *m_eleccion;
    // Written by controlAlGrabar and read by the row builder, both through reference captures. The
    // rows are right only if Grabar runs the check before it asks for them, so keep that order
    // when changing either side.
    MonedaCuenta::Moneda moneda;
    double pesos = tecleado;
    QWidget* enFalta = nullptr;
    bool otraCotizacion = false;
    // Returns the text of a refusal, or no value to let the save go on. It tests the box's state
    // first, then the currency and rate, then the amount in pesos, and leaves in cajaCerrada,
    // enFalta and rechazo what the message after the save needs.
    c.controlAlGrabar = [&]() -> std::optional<QString> {
        const auto estado = CierreAperturaCaja::ComprobarCajaAbierta(caja, c.fecha);
        cajaCerrada = estado.Cerrada();
        rechazo = CierreAperturaCaja::TextoRechazo(caja, c.fecha, estado, kSinMovimientos);
        if (rechazo) return rechazo;
        const MonedaCuenta::Lectura l = MonedaCuenta::Confirmar(gConexion(), cuenta, fechaDia, eleccion, accion);
        otraCotizacion = l.otraCotizacion;
        if (!l.moneda) {
            enFalta = Campo(QStringLiteral("Cuenta"));
            rechazo = l.motivo + QStringLiteral("\nNo se grabó el movimiento.");
            return rechazo;
        }
        moneda = *l.moneda;
        // An amount of 10 at a rate of 1000 is held against the limit as 10000 pesos; an amount
        // already in pesos passes through unchanged.
        pesos = moneda.Extranjera() ? EnPesos(tecleado, moneda.cotizacion) : tecleado;
        if (!ComunCaja::ImporteAdmitido(pesos)) {
            enFalta = Campo(QStringLiteral("Importe"));
            rechazo = ComunCaja::TextoImporteExcedido();
        }
        return rechazo;
    };
    const auto s = GrabaComprobante::Grabar(*m_numeracion, gConexion(), c,
                                            [&](const GrabaComprobante::Registracion& r) {
                                                return filasAsiento(r, c, moneda, pesos);
                                            });
    // Only a retry under another number keeps the answer.
    if (s.resultado != GrabaComprobante::Resultado::NumeroDuplicado) m_eleccion.reset();
    // The rate the question named changed before the save: asked again with
    // the one the save would store.
    if (otraCotizacion) return ActualizarDatos();
    // Told here, once the save's transaction is over, with the date in focus
    // when the box was closed.
    if (rechazo) {
        fallo(cajaCerrada ? Campo(QStringLiteral("Fecha")) : enFalta, *rechazo);
        return;
    }
    // What was saved is what the boxes show and the print looks up.
    if (s.resultado == GrabaComprobante::Resultado::Grabado) {
        FijarTexto(Campo(QStringLiteral("SUCURSAL")), c.sucursal);
        FijarTexto(Campo(QStringLiteral("NUMERO")), c.numero);
        FijarTexto(Campo(QStringLiteral("LETRA")), c.letra);
    }
    // A duplicated number is kept apart from the errors, because EjecutarComando answers it by
    // trying again, whereas HayError ends the command.
    if (s.resultado == GrabaComprobante::Resultado::NumeroDuplicado) NumeroDuplicado = true;
    else if (s.resultado != GrabaComprobante::Resultado::Grabado) HayError = true;
}

// ---- Commands ---------------------------------------------------------------

void SalidaCaja::EjecutarComando(const QString& comando) {
    Aceptar = false;
    if (igual(comando, QStringLiteral("GRABAR"))) {
        // A held database is waited for once and said once, as "Guardar".
        const ComandoBD orden(gConexion(), QStringLiteral("Guardar"));
        // The number the user saw: announced again only when the save took
        // another one.
        const QString mostrado = numeroMostrado();
        // Drops a currency answer left by an earlier command, so each "Guardar" settles the
        // currency for its own amount. The answer survives just between the retries of the loop
        // below.
        m_eleccion.reset();
        int intentos = 0;
        // Saves until the number is accepted, an error stops it or the attempts run out. With a
        // duplicate on the first pass, a new number is proposed and the second pass saves under
        // it; NumeroAsignado then holds that number for the notice.
        for (;;) {
            if (intentos > kIntentos - 1) {
                Dialogos().MsgBox(QStringLiteral("Se ha detectado la numeracion duplicada!\nCambie la misma y vuelva "
                                                 "a intentarlo!"),
                                  vb::vbOKOnly + vb::vbInformation, QStringLiteral("Atención"));
                NumeroAsignado.clear();
                return;
            }
            ActualizarDatos();
            if (!NumeroDuplicado) break;
            ++intentos;
            HayError = false;
            NumeroDuplicado = false;
            // Refreshes m_propuesto along with the boxes, so on the next pass the number counts as
            // the books' own, even if the user had typed the duplicated one.
            ProponerNumero();
            NumeroAsignado = numeroMostrado();
        }
        if (HayError) {
            NumeroAsignado.clear();
            return;
        }
        // The save committed: whatever stops from here on says the movement stands.
        Grabados << comprobanteMostrado();
        // Names the steps still to come, for the text the command gives if it is stopped after the
        // save. With a print box ticked it reads "su impresión y el número del movimiento
        // siguiente"; otherwise just the second part.
        QStringList faltan;
        if (v.ChkImprimir->isChecked() || v.ChkImprimirComandera->isChecked()) faltan << QStringLiteral("su impresión");
        faltan << QStringLiteral("el número del movimiento siguiente");
        orden.AnotarGrabado(quedaronGrabados({Grabados.last()}),
                            QStringLiteral("No se hizo lo que seguía (") + faltan.join(QStringLiteral(" y ")) +
                                QStringLiteral("): cierre esta ventana y vuelva a abrirla cuando el otro programa "
                                               "libere la base de datos.") +
                                (QueFaltaAlCerrar.isEmpty() ? QString() : QLatin1Char(' ') + QueFaltaAlCerrar));
        // Compares the number on screen at the start with the one saved: 00000123 saved as
        // 00000124 is announced, an unchanged one is not.
        NumeroAsignado = numeroMostrado() != mostrado ? numeroMostrado() : QString();
        if (!NumeroAsignado.isEmpty()) {
            Dialogos().MsgBox(QStringLiteral("El numero asignado es: ") + NumeroAsignado,
                              vb::vbOKOnly + vb::vbInformation, QStringLiteral("Aviso al Operador"));
            NumeroAsignado.clear();
        }
        // Copied before ProponerNumero puts the next number in the boxes, so both prints look up
        // the movement just saved. The two calls differ in their last argument, true for the
        // comandera.
        const QString tc = Texto(Campo(QStringLiteral("TC")));
        const QString sucursal = Texto(Campo(QStringLiteral("SUCURSAL")));
        const QString numero = Texto(Campo(QStringLiteral("NUMERO")));
        const QString letra = Texto(Campo(QStringLiteral("LETRA")));
        const bool pantalla = v.Optdonde[0]->isChecked();
        if (v.ChkImprimir->isChecked())
            ImprimeAsiento(tc, sucursal, numero, letra, QStringLiteral("0"), QStringLiteral("0"), 0, false, pantalla,
                           false);
        if (v.ChkImprimirComandera->isChecked())
            ImprimeAsiento(tc, sucursal, numero, letra, QStringLiteral("0"), QStringLiteral("0"), 0, false, pantalla,
                           true);
        FijarTexto(Campo(QStringLiteral("Importe")), QString());
        // Lets TeclaAbajo tell this emptied amount from one the user left blank, so a stray Enter
        // raises no message.
        m_importeVaciado = true;
        FijarTexto(Campo(QStringLiteral("Observaciones")), kConcepto);
        ProponerNumero();
        // A currency the save kept for the account is said from now on.
        mostrarMoneda();
        Campo(QStringLiteral("Importe"))->setFocus();
        MuestraMensajeTemporal(QStringLiteral("Grabado correctamente"), 0, QString(), 2);
    } else if (igual(comando, QStringLiteral("CONSULTAR"))) {
        const ComandoBD orden(gConexion(), QStringLiteral("Consultar"));
        ConsultarCampo();
    } else if (igual(comando, QStringLiteral("SALIR"))) {
        // Hiding the window also ends the exec() loop of MostrarModal. The object stays alive, so
        // the caller can still read Grabados and TextoGrabados().
        v.hide();
    }
}

// Opens the search that fits the current box, chosen by its Tag: the calendar for a date, a list
// for accounts and document types. A box with any other Tag, or no current box, does nothing.
void SalidaCaja::ConsultarCampo() {
    if (!CampoActual) return;
    const QString tag = CampoActual->property("Tag").toString();
    QString elegido;
    bool hay = false;
    if (igual(tag, QStringLiteral("FECHA"))) {
        elegido = Texto(CampoActual);
        hay = clsFunciones::SeleccionarFecha(elegido, &v);
    } else if (igual(tag, QStringLiteral("MA_CUENTAS_CAJAYBANCO")) || igual(tag, QStringLiteral("VT_TA_CPTE"))) {
        QString sql;
        if (igual(tag, QStringLiteral("VT_TA_CPTE"))) {
            sql = QStringLiteral("SELECT * FROM VT_TA_CPTE");
        } else if (igual(CampoActual->property("DataField").toString(), QStringLiteral("Cuenta"))) {
            // The cash account must be a means of payment: offer only those.
            sql = QStringLiteral("SELECT * FROM MA_CUENTAS WHERE (MEDIODEPAGO<>'' and MEDIODEPAGO IS NOT NULL) and "
                                 "titulo = 0 AND CAJAYBANCO = 1");
        } else {
            // The counter account gets the complementary list: cash and bank accounts that are not
            // a means of payment. Title accounts are left out of both lists.
            sql = QStringLiteral("SELECT * FROM MA_CUENTAS WHERE (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and "
                                 "titulo = 0 AND CAJAYBANCO = 1");
        }
        clsBuscador buscador;
        buscador.CampoClave = QStringLiteral("CODIGO");
        if (buscador.MostrarBuscador(gConexion(), sql, nullptr, &v)) {
            elegido = buscador.ValorElegido();
            hay = !elegido.isEmpty();
        }
    } else {
        return;
    }
    // IndiceActual picks the box; CampoActual is the fallback when the index lies outside the
    // list.
    QWidget* caja = v.TxtFields.value(IndiceActual, CampoActual);
    if (hay) FijarTexto(caja, elegido.trimmed());
    caja->setFocus();
    // Passes the chosen value through the same check as a typed one and moves on if it holds.
    // After a cancelled search the box keeps its text, and that text is checked instead.
    TeclaAbajo(caja, teclas::vkReturn);
}

// ---- Events of the boxes --------------------------------------------------------

void SalidaCaja::AlEntrar(QWidget* caja) {
    // Records the current box, which the search, the code list and the numeric pad all write to,
    // and the text it had on entry, which Esc gives back for a date.
    IndiceActual = v.TxtFields.indexOf(caja);
    CampoActual = caja;
    TextoAlEntrar = Texto(caja);
    // Suppose the box is entered with day A, and day B is typed and refused. The focus returns
    // with B in the box, B matches m_fechaRechazada, and TextoAlEntrar becomes A again, so Esc
    // restores A.
    if (igual(caja->property("DataField").toString(), QStringLiteral("Fecha"))) {
        // A refused date is never the one Esc gives back: the message that
        // refused it took the focus, and the box gets it again with that date.
        if (!m_fechaRechazada || TextoAlEntrar != *m_fechaRechazada || m_fechaBuena.isEmpty())
            m_fechaBuena = TextoAlEntrar;
        else TextoAlEntrar = m_fechaBuena;
    }
    caja->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 255);"));
    const QString tag = caja->property("Tag").toString();
    if (v.ToolbarConsultar) v.ToolbarConsultar->setEnabled(!tag.isEmpty());
    if (auto* l = qobject_cast<QLineEdit*>(caja)) {
        l->selectAll();
        if (!tag.isEmpty()) l->setSelection(0, l->text().trimmed().length());
    }
}

void SalidaCaja::AlSalir(QWidget* caja) { caja->setStyleSheet(QStringLiteral("background-color: white;")); }

// Runs before the box itself handles the key. A key that ends the entry checks the box and, if it
// passes, moves on; other keys just update the state noted here.
void SalidaCaja::TeclaAbajo(QWidget* caja, int tecla) {
    if (!caja) return;
    // The text before the key acts. TeclaArriba hands over the text after it, so the code search
    // has both.
    v.BusquedaCodigo1->CodigoAnt = Texto(caja);
    const bool importe = caja == Campo(QStringLiteral("Importe"));
    // Any key other than Enter means a new amount is being typed, so from then on an Enter on an
    // empty box is checked as usual.
    if (importe && tecla != teclas::vkReturn) m_importeVaciado = false;
    if (!clsCampos::EsTeclaFin(tecla)) return;
    // The amount the save itself emptied waits for the next one: an Enter
    // on it (one typed behind the save's notice) checks nothing and says nothing.
    if (importe && m_importeVaciado && Texto(caja).isEmpty()) return;
    {
        // The box's check is a command of its own: its lookups wait once.
        const ComandoBD orden(gConexion(), QStringLiteral("Movimientos de Caja"));
        CampoValida(caja);
    }
    if (HayError) return;
    // The concept is the last box and does not move on from here: Enter is a new line in it, and
    // Tab changes the focus through the widget's own setting.
    if (igual(caja->property("DataField").toString(), QStringLiteral("OBSERVACIONES"))) return;
    if (m_cargando) return;
    clsCampos::SiguienteCampo(caja, tecla);
}

// Feeds the code search with the text as the released key left it. The concept is not a QLineEdit,
// so it takes no part.
void SalidaCaja::TeclaArriba(QWidget* caja, int tecla) {
    auto* l = qobject_cast<QLineEdit*>(caja);
    if (!l) return;
    v.BusquedaCodigo1->gConnString = gConexion().CadenaConexion();
    v.BusquedaCodigo1->Buscar = l->text();
    ActivaBusquedaCodigo(v.BusquedaCodigo1, l, tecla, QStringLiteral("0"));
}

// Treats the code picked from the list like a typed one: it goes into the current box, which takes
// the focus and is checked by a simulated Enter. With no current box nothing happens.
void SalidaCaja::CodigoSeleccionado() {
    QWidget* caja = v.TxtFields.value(IndiceActual);
    if (!caja) return;
    FijarTexto(caja, v.BusquedaCodigo1->codigo.trimmed());
    caja->setFocus();
    TeclaAbajo(caja, teclas::vkReturn);
    v.BusquedaCodigo1->hide();
}

// The pad sends the whole text, not a single character, so it replaces what the current box holds.
void SalidaCaja::TeclaPulsada(const QString& valor) {
    if (QWidget* caja = v.TxtFields.value(IndiceActual)) FijarTexto(caja, valor);
}

// ============================================================================
// FrmSalidaCaja
// ============================================================================

FrmSalidaCaja::FrmSalidaCaja(QWidget* padre) : QDialog(padre), m_logica(std::make_unique<SalidaCaja>(*this)) {
    setObjectName(QStringLiteral("FrmSalidaCaja"));
    setWindowTitle(QStringLiteral("Movimientos de Caja"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(px(11400), px(5085));
    // Builds the controls without filling them; the defaults and the remembered values are loaded
    // later, by the first call to Logica().
    construir();
}

FrmSalidaCaja::~FrmSalidaCaja() = default;

void FrmSalidaCaja::construir() {
    auto* marco = new QGroupBox(QStringLiteral(" Datos del Asiento "), this);
    marco->setObjectName(QStringLiteral("Frame2"));
    marco->setGeometry(tw(0, 0, 7635, 3285));

    struct Def {
        const char* campo;
        const char* tag;
        int largo;
        const char* etiqueta;
        QRect lugar;
    };
    // Row order sets the index of each box in TxtFields, and with it the tab order and the order
    // of validation. A length of 0 sets no typing limit, a null caption adds no label, and the Tag
    // selects the search in ConsultarCampo.
    const Def defs[] = {
        {"TC", "VT_TA_CPTE", 4, "Comprobante", tw(1560, 240, 735, 315)},
        {"SUCURSAL", "", 4, nullptr, tw(2340, 240, 735, 315)},
        {"NUMERO", "", 8, nullptr, tw(3120, 240, 1215, 315)},
        {"LETRA", "", 1, nullptr, tw(4380, 240, 375, 315)},
        {"CuentaContra", "MA_CUENTAS_CAJAYBANCO", 20, "Imputacion", tw(1560, 600, 1695, 315)},
        {"Fecha", "FECHA", 10, "Fecha", tw(1560, 960, 1455, 315)},
        {"Importe", "", 0, "Importe", tw(1560, 1320, 1695, 315)},
        {"Cuenta", "MA_CUENTAS_CAJAYBANCO", 20, "Medio de Pago", tw(1560, 2040, 1695, 315)},
        {"Observaciones", "", 254, "Concepto", tw(1560, 2400, 5955, 795)},
    };
    int i = 0;
    for (const Def& d : defs) {
        QWidget* caja;
        if (QLatin1String(d.campo) == QLatin1String("Observaciones")) {
            auto* p = new QPlainTextEdit(marco);
            p->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            p->setTabChangesFocus(true);
            // A plain-text box has no length limit of its own: the concept keeps 254 characters.
            connect(p, &QPlainTextEdit::textChanged, p, [p, largo = d.largo] {
                if (p->toPlainText().size() <= largo) return;
                // Without the blocker, the setPlainText below would raise textChanged again from
                // inside its own handler. A paste that brings the text to 260 characters is cut to
                // the first 254, with the cursor put at the end.
                const QSignalBlocker bloqueo(p);
                p->setPlainText(p->toPlainText().left(largo));
                p->moveCursor(QTextCursor::End);
            });
            caja = p;
        } else {
            auto* l = new QLineEdit(marco);
            if (d.largo > 0) LimitarTecleo(l, d.largo);
            caja = l;
        }
        // One array, as the suite names it: saved values are kept under the
        // array's name and each member's data field.
        caja->setObjectName(QStringLiteral("TxtFields"));
        caja->setProperty("Index", i++);
        caja->setProperty("DataField", QString::fromLatin1(d.campo));
        caja->setProperty("Tag", QString::fromLatin1(d.tag));
        caja->setGeometry(d.lugar);
        caja->installEventFilter(this);
        TxtFields << caja;
        if (d.etiqueta)
            Controles::Etiqueta(marco, nullptr, QString::fromLatin1(d.etiqueta),
                                QRect(px(120), d.lugar.y(), px(1400), d.lugar.height()));
    }
    // Index 5 is the Fecha row of the table above, counting from 0, so inserting or moving rows
    // means changing it here and in the calendar button. The box stays disabled until Inicializa
    // enables it.
    TxtFields[5]->setEnabled(false);
    AgregarBotonCalendario(static_cast<QLineEdit*>(TxtFields[5]), [this] {
        // The command works on the current box, so the date is made current first, whatever box
        // had the focus before.
        m_logica->AlEntrar(TxtFields[5]);
        m_logica->EjecutarComando(QStringLiteral("CONSULTAR"));
    });
    for (int k = 1; k < TxtFields.size(); ++k) QWidget::setTabOrder(TxtFields[k - 1], TxtFields[k]);

    lblTC = Controles::Etiqueta(marco, "lblTC", QStringLiteral("..."), tw(4800, 240, 2715, 315));
    lblCuentaContra = Controles::Etiqueta(marco, "lblCuentaContra", QStringLiteral("..."), tw(3300, 600, 4215, 315));
    lblcuenta = Controles::Etiqueta(marco, "lblcuenta", QStringLiteral("..."), tw(3300, 2040, 4215, 315));
    lblMoneda = Controles::Etiqueta(marco, "lblMoneda", QString(), tw(3300, 1320, 4215, 660));
    lblMoneda->setWordWrap(true);
    lblMoneda->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Two lines where one would cut the caption.
    Controles::Etiqueta(marco, nullptr, QStringLiteral("Tipo de Movimiento"), tw(120, 1640, 1400, 400))->setWordWrap(true);
    CmbTipo = new QComboBox(marco);
    CmbTipo->setObjectName(QStringLiteral("CmbTipo"));
    CmbTipo->setEditable(true);
    CmbTipo->setGeometry(tw(1560, 1680, 1695, 315));

    auto* lblUnidad = Controles::Etiqueta(this, nullptr, QStringLiteral("Unidad de Negocio:"), tw(5760, 3480, 2100, 315));
    QFont negrita = lblUnidad->font();
    negrita.setBold(true);
    lblUnidad->setFont(negrita);
    cboUNegocio = new QComboBox(this);
    cboUNegocio->setObjectName(QStringLiteral("cboUNegocio"));
    cboUNegocio->setGeometry(tw(7920, 3480, 3300, 315));
    // The number depends on the business unit, so choosing another one proposes again and replaces
    // the number on screen.
    connect(cboUNegocio, &QComboBox::currentIndexChanged, this, [this] { m_logica->ProponerNumero(); });

    auto* destino = new QGroupBox(QStringLiteral("Destino"), this);
    destino->setObjectName(QStringLiteral("Frame1"));
    destino->setGeometry(tw(0, 3360, 2655, 1695));
    Optdonde[0] = new QRadioButton(QStringLiteral("Pantalla"), destino);
    Optdonde[0]->setObjectName(QStringLiteral("Optdonde"));
    Optdonde[0]->setProperty("Index", 0);
    Optdonde[0]->setGeometry(tw(120, 240, 1200, 255));
    Optdonde[1] = new QRadioButton(QStringLiteral("Impresora"), destino);
    Optdonde[1]->setObjectName(QStringLiteral("Optdonde"));
    Optdonde[1]->setProperty("Index", 1);
    Optdonde[1]->setGeometry(tw(1320, 240, 1200, 255));
    Optdonde[1]->setChecked(true);
    auto casilla = [&](const char* nombre, const QString& texto, int y) {
        auto* c = new QCheckBox(texto, destino);
        c->setObjectName(QLatin1String(nombre));
        c->setProperty("DataField", QStringLiteral("BIST_ImprimirSalidaCaja"));
        c->setGeometry(tw(120, y, 2400, 255));
        return c;
    };
    ChkImprimir = casilla("ChkImprimir", QStringLiteral("&Hoja A4/Carta"), 600);
    ChkImprimirComandera = casilla("ChkImprimirComandera", QStringLiteral("&Comandera 80mm"), 960);
    ChkImprimirFiscal = casilla("ChkImprimirFiscal", QStringLiteral("&Fiscal"), 1320);
    ChkImprimirFiscal->hide();
    // The filter saves this box's state when the focus leaves it, and also gives it the command
    // keys.
    ChkImprimir->installEventFilter(this);

    CmdConsultarDatos = Controles::Boton(this, "CmdConsultarDatos", QStringLiteral("Consultar"), tw(2880, 4080, 1695, 735));
    CmdGuardar = Controles::Boton(this, "CmdGuardar", QStringLiteral("Guardar"), tw(4680, 4080, 1695, 735));
    CmdSalir = Controles::Boton(this, "CmdSalir", QStringLiteral("Salir"), tw(6480, 4080, 1695, 735));
    connect(CmdConsultarDatos, &QPushButton::clicked, this, [this] { m_logica->EjecutarComando(QStringLiteral("CONSULTAR")); });
    connect(CmdGuardar, &QPushButton::clicked, this, [this] { m_logica->EjecutarComando(QStringLiteral("GRABAR")); });
    connect(CmdSalir, &QPushButton::clicked, this, [this] { m_logica->EjecutarComando(QStringLiteral("SALIR")); });

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setGeometry(tw(0, 3000, 3000, 360));
    for (const auto& [clave, tip] : {std::pair{"Consultar", "[F5] Consultar"}, std::pair{"Grabar", "[F2] Grabar"},
                                     std::pair{"Salir", "[ESC] Salir"}}) {
        QAction* a = Toolbar1->addAction(QLatin1String(clave));
        a->setToolTip(QLatin1String(tip));
        // The captions double as command names: EjecutarComando compares them ignoring case, so
        // "Grabar" runs GRABAR. Changing a caption here would disconnect its action.
        const QString comando = QLatin1String(clave);
        connect(a, &QAction::triggered, this, [this, comando] { m_logica->EjecutarComando(comando); });
        // Kept so that AlEntrar can enable it for boxes that have a search and disable it for the
        // others.
        if (comando == QLatin1String("Consultar")) ToolbarConsultar = a;
    }
    Toolbar1->hide();

    UCTecladoNum1 = new UCTecladoNum(this);
    UCTecladoNum1->setObjectName(QStringLiteral("UCTecladoNum1"));
    UCTecladoNum1->setGeometry(tw(7680, 0, 3855, 3375));
    connect(UCTecladoNum1, &UCTecladoNum::TeclaPulsada, this, [this](const QString& valor) { m_logica->TeclaPulsada(valor); });
    connect(UCTecladoNum1, &UCTecladoNum::TeclaOK, this, [this] { focusNextChild(); });

    BusquedaCodigo1 = new BusquedaCodigo(this);
    BusquedaCodigo1->setObjectName(QStringLiteral("BusquedaCodigo1"));
    BusquedaCodigo1->hide();
    connect(BusquedaCodigo1, &BusquedaCodigo::CodigoObtenido, this, [this] { m_logica->CodigoSeleccionado(); });
    connect(BusquedaCodigo1, &BusquedaCodigo::FocoPerdido, BusquedaCodigo1, &QWidget::hide);

    // These controls need the filter just for F2, F5 and Esc; the text boxes and ChkImprimir were
    // given it where they were created.
    for (QWidget* w : QList<QWidget*>{CmbTipo, cboUNegocio, ChkImprimirComandera, Optdonde[0], Optdonde[1],
                                      CmdConsultarDatos, CmdGuardar, CmdSalir})
        w->installEventFilter(this);
}

// Loads the window on the first call. The flag goes up before Cargar, so a call that comes back
// here during the load gets the logic instead of starting a second load.
SalidaCaja& FrmSalidaCaja::Logica() {
    if (!m_cargada) {
        m_cargada = true;
        m_logica->Cargar();
    }
    return *m_logica;
}

void FrmSalidaCaja::EstablecerMostrador(Mostrador m) { mostrador() = std::move(m); }

// The load comes first, so the window, or the hook in its place, starts with the boxes filled and
// the date checked.
void FrmSalidaCaja::MostrarModal() {
    Logica();
    if (mostrador()) mostrador()(*this);
    else exec();
}

// Stores the values that RecuperaUltimosValoresDB brings back in Cargar. The destructor does not
// do it, so the window's owner has to call this.
void FrmSalidaCaja::Descargar() { GrabaUltimosValoresDB(this, QString(), QString(), false); }

// Routes focus and keys of the watched controls to the logic. An object that is not in TxtFields
// gives index -1, so it gets the command keys but none of the box handling. Returning true keeps a
// key from the control.
bool FrmSalidaCaja::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    const int indice = TxtFields.indexOf(w);
    switch (evento->type()) {
    case QEvent::FocusIn:
        if (indice >= 0) m_logica->AlEntrar(w);
        break;
    case QEvent::FocusOut:
        if (indice >= 0) m_logica->AlSalir(w);
        if (w == ChkImprimir)
            GrabaDfg(QStringLiteral("BIST_ImprimirSalidaCaja"), ChkImprimir->isChecked() ? 1 : 0, QString(), false,
                     kGrupoDatos, true, false);
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(evento);
        // The window sees its keys before the controls.
        if (BusquedaCodigo1->isVisible()) {
            // While the code list is open, F5 carries what was typed in it into the box and goes
            // on to the full search. F2 and Esc are not taken as commands meanwhile; for a text
            // box they go on to TeclaAbajo like other keys.
            if (k->key() == Qt::Key_F5) {
                SalidaCaja::FijarTexto(TxtFields.value(m_logica->IndiceActual), BusquedaCodigo1->TextoIngresado);
                m_logica->EjecutarComando(QStringLiteral("CONSULTAR"));
                return true;
            }
        } else if (k->key() == Qt::Key_Escape && indice >= 0 &&
                   igual(w->property("Tag").toString(), QStringLiteral("FECHA")) &&
                   SalidaCaja::Texto(w) != m_logica->TextoAlEntrar) {
            // Esc first gives back the date the box had; only then it leaves.
            SalidaCaja::FijarTexto(w, m_logica->TextoAlEntrar);
            return true;
        } else if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_F5 || k->key() == Qt::Key_Escape) {
            m_logica->EjecutarComando(k->key() == Qt::Key_F2   ? QStringLiteral("GRABAR")
                                      : k->key() == Qt::Key_F5 ? QStringLiteral("CONSULTAR")
                                                               : QStringLiteral("SALIR"));
            return true;
        }
        if (indice < 0) break;
        // The logic sees the key before the box changes, as CodigoAnt requires. For a single-line
        // box an end key stops here, because TeclaAbajo has already moved the focus and Qt would
        // move it once more.
        const int tecla = teclas::CodigoVirtual(k);
        const bool fin = clsCampos::EsTeclaFin(tecla);
        m_logica->TeclaAbajo(w, tecla);
        // Enter stays in the concept as a new line; elsewhere it was handled.
        if (fin && qobject_cast<QLineEdit*>(w)) return true;
        if (auto* l = qobject_cast<QLineEdit*>(w); l && !k->text().isEmpty()) {
            // FiltrarTecla gets the character code by reference; a zero afterwards means the
            // character is refused, and the key is swallowed before it reaches the box.
            int ascii = k->text().at(0).unicode();
            clsCampos::FiltrarTecla(l, ascii);
            if (ascii == 0) return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // By the time of the release the box already contains the typed character, so the search
        // works on the new text.
        if (indice >= 0) m_logica->TeclaArriba(w, teclas::CodigoVirtual(static_cast<QKeyEvent*>(evento)));
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Receives the keys that no control or filter consumed, for instance when the window itself has
// the focus, and maps them to the same commands as the filter.
void FrmSalidaCaja::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
    case Qt::Key_F2: m_logica->EjecutarComando(QStringLiteral("GRABAR")); return;
    case Qt::Key_F5: m_logica->EjecutarComando(QStringLiteral("CONSULTAR")); return;
    // Esc leaves through the command, without the dialog's own reject or a beep.
    case Qt::Key_Escape: m_logica->EjecutarComando(QStringLiteral("SALIR")); return;
    // Swallowed so that QDialog does not press a default button and run a command the user did not
    // ask for.
    case Qt::Key_Return:
    case Qt::Key_Enter: return;
    default: QDialog::keyPressEvent(evento);
    }
}
