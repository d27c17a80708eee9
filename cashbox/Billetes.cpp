#include "Billetes.h"

#include <cmath>
#include <functional>
#include <optional>

#include "BilletesPruebas.h"
#include "CierreAperturaCaja.h"
#include "ComunCaja.h"
#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "FechaTecleada.h"
#include "CantidadTecleada.h"
#include "ModFormato.h"
#include "ModLotes.h"
#include "ModSentencias.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");


using ComunCaja::Numero;
using ComunCaja::Paso;
using ComunCaja::Texto;

double importe(const QString& valor) { return clsFunciones::TextoAMoneda(valor); }
double producto(double a, double b) { return clsFunciones::RedondearMoneda(a * b, 4); }

std::function<void()>& entreFilasYTotal() {
    static std::function<void()> hook;
    return hook;
}

// A date column read as its calendar day; an invalid date for a null.
QDate diaDe(const QVariant& valor) {
    if (valor.isNull()) return {};
    QDateTime fecha = valor.toDateTime();
    if (!fecha.isValid()) fecha = clsFunciones::TextoAFecha(valor.toString()).value_or(QDateTime());
    return fecha.date();
}

// One step of a routine under the common error dialog.
template <class F>
Paso ejecutarPaso(F&& paso) {
    return ComunCaja::EjecutarPaso(
        paso, [] { return clsFunciones::MensajeError(ComunCaja::PrimerError(gConexion(), QStringLiteral("Billetes"))); });
}

// A reading step: what it reads goes to `destino` once the read succeeds.
template <class T, class F>
Paso leerPaso(F&& lectura, T& destino) {
    return ejecutarPaso([&] {
        const std::optional<T> valor = lectura();
        if (valor) destino = *valor;
        return valor.has_value();
    });
}

// The day of the latest sales voucher: an invalid date when there is none,
// nullopt when the query fails.
std::optional<QDate> diaUltimaVenta(clsConexionBD& cn) {
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("select max(fecha) as Fh from v_mv_cpte NOLOCK where (tc = 'tk' or tc = "
                                          "'tkfc' or tc = 'fp' or tc = 'fc') "),
                           rs))
        return std::nullopt;
    return rs.Eof() ? QDate() : diaDe(rs.Campo(QStringLiteral("Fh")));
}

// Whether the day record of the day exists (closed only, when asked).
std::optional<bool> hayDia(clsConexionBD& cn, const QDate& dia, bool soloCerrado) {
    clsRecordset rs;
    QString sql = QStringLiteral("Select * from V_MV_COMANDACAB where FECHA = ") + cn.FormatoSQL(dia);
    if (soloCerrado) sql += QStringLiteral(" AND CERRADA=1");
    if (!cn.AbrirRecordset(sql, rs)) return std::nullopt;
    return !rs.Eof();
}

}  // namespace

void BilletesPruebas::EstablecerEntreFilasYTotal(std::function<void()> entre) { entreFilasYTotal() = std::move(entre); }

// ---- Current operating date ---------------------------------------------------

QDate Billetes::UltimaFechaConMov() {
    clsConexionBD& cn = gConexion();
    const QDate dia = diaUltimaVenta(cn).value_or(QDate());
    return dia.isValid() ? dia : ObtieneFechaServidor().date();
}

QDate Billetes::UltimaFecha() {
    clsConexionBD& cn = gConexion();
    QDate dia;
    const Paso venta = leerPaso([&] { return diaUltimaVenta(cn); }, dia);
    if (venta == Paso::Salir) return dia;
    if (!dia.isValid()) dia = ObtieneFechaServidor().date();

    // Closed days are passed over; each has its row, so this ends.
    for (;;) {
        bool cerrado = false;
        const Paso paso = leerPaso([&] { return hayDia(cn, dia, true); }, cerrado);
        if (paso == Paso::Salir) return dia;
        if (paso == Paso::Seguir || !cerrado) break;
        dia = dia.addDays(1);
    }

    bool existe = true;
    const Paso paso = leerPaso([&] { return hayDia(cn, dia, false); }, existe);
    // Another workstation may create the same day meanwhile: its row is as
    // good as ours, so the insert's outcome does not matter.
    if (paso == Paso::Hecho && !existe)
        cn.EjecutarSQL(QStringLiteral("INSERT INTO V_MV_COMANDACAB (FECHA) VALUES(") + cn.FormatoSQL(dia) +
                       QStringLiteral(")"));
    return dia;
}

// ---- Reading --------------------------------------------------------------------

double Billetes::LeerCantidad(const QString& texto) {
    const std::optional<QString> tecleada = CantidadTecleada(texto);
    return tecleada && tecleada->size() <= kCifrasCantidad ? tecleada->toDouble() : 0;
}

std::optional<QString> Billetes::CantidadRechazada(const QString& texto, const QString& denominacion) {
    if (texto.trimmed().isEmpty()) return std::nullopt;
    const std::optional<QString> tecleada = CantidadTecleada(texto);
    const QString deQue = QStringLiteral("La cantidad de piezas de ") + denominacion.trimmed();
    if (!tecleada)
        return deQue + QStringLiteral(" no es un número entero de piezas: escríbala solo con cifras, sin coma ni "
                                      "signo (por ejemplo 1500).");
    if (tecleada->size() > kCifrasCantidad) return deQue + QStringLiteral(" es demasiado grande. ") + TextoCantidadMaxima();
    return std::nullopt;
}

QString Billetes::TextoCantidadMaxima() {
    return QStringLiteral("La cantidad de piezas admite hasta %1 cifras (9.999.999).").arg(kCifrasCantidad);
}

QString Billetes::TextoNumero(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid()) return {};
    bool ok = false;
    double numero = valor.toDouble(&ok);
    if (!ok) numero = clsFunciones::TextoAMoneda(valor.toString());
    return QString::number(numero, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QList<Billetes::ConteoBillete> Billetes::ConteoDelCierre(qint32 idCierre) {
    QList<ConteoBillete> filas;
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT CuentaMoneda,denominacion, cantidad, valor FROM V_MV_CierreCaja00  "
                                          "WHERE  idcierre = ") +
                               QString::number(idCierre) + QStringLiteral(" order by cuentamoneda,id"),
                           rs))
        return filas;
    for (; !rs.Eof(); rs.MoveNext())
        filas.append({clsFunciones::NoNulo(rs.Campo(QStringLiteral("CuentaMoneda"))).trimmed(),
                      clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("denominacion"))),
                      clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("cantidad"))),
                      clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("valor")))});
    return filas;
}

// ---- Grid -------------------------------------------------------------------------

void Billetes::vaciarRanuras() {
    for (Ranura& r : Ranuras) r = Ranura{};
}

void Billetes::Inicializa() {
    for (Ranura& r : Ranuras) r.cantidad.clear();
    TextoTotal.clear();
}

double Billetes::sumaDeLaGrilla() const { return sumaDe(Ranuras); }

double Billetes::sumaDe(const std::array<Ranura, kRanuras>& ranuras) {
    double total = 0;
    for (const Ranura& r : ranuras)
        total = clsFunciones::RedondearMoneda(total + producto(importe(r.denominacion), LeerCantidad(r.cantidad)), 4);
    return total;
}

int Billetes::cargarRanuras(clsRecordset& rs, std::array<Ranura, kRanuras>& ranuras) {
    int i = 0;
    for (; !rs.Eof() && i < kRanuras; rs.MoveNext(), ++i) {
        ranuras[size_t(i)].denominacion = TextoNumero(rs.Campo(QStringLiteral("Denominacion")));
        ranuras[size_t(i)].cantidad = TextoNumero(rs.Campo(QStringLiteral("Cantidad")));
    }
    return i;
}

double Billetes::Totaliza() {
    const double total = sumaDeLaGrilla();
    TextoTotal = FmtMoneda(QString::number(total, 'f', 4), -1, false, nullptr);
    return total;
}

QString Billetes::ObtieneCambio2(double denominacion) const {
    for (const Ranura& r : Ranuras)
        if (importe(r.denominacion) == denominacion) return r.cantidad;
    return QStringLiteral("0");
}

QString Billetes::ObtieneInicial(double denominacion) {
    clsRecordset rs;
    if (!leerGuardado("NROGUIACARGA", CuentaCambio, denominacion, rs)) return QStringLiteral("0");
    return TextoNumero(rs.Campo(QStringLiteral("CambioInicial")));
}

bool Billetes::leerGuardado(const char* columnaGuia, const QString& cuenta, double denominacion,
                            clsRecordset& rs) const {
    // Without a closing nothing was counted yet (a guide's rows carry 0).
    if (!guiaElegida() && m_idCierre == 0) return false;
    clsConexionBD& cn = gConexion();
    const QString clave = guiaElegida() ? QStringLiteral("select * from v_mv_cierrecaja00 where ") +
                                              QLatin1String(columnaGuia) + QStringLiteral(" = ") + Texto(cn, guia())
                                        : QStringLiteral("select * from v_mv_cierrecaja00 where idcierre = ") +
                                              QString::number(m_idCierre);
    if (!cn.AbrirRecordset(clave + QStringLiteral(" and cuentamoneda = ") + Texto(cn, cuenta) +
                               QStringLiteral(" and denominacion = ") + Numero(cn, denominacion),
                           rs)) {
        anotarFalla(QStringLiteral("los billetes contados"));
        return false;
    }
    return !rs.Eof();
}

void Billetes::anotarFalla(const QString& que) const {
    if (!m_falla.isEmpty()) return;
    m_falla = QStringLiteral("No se pudo leer ") + que + QStringLiteral(": ") +
              ComunCaja::PrimerError(gConexion(), QStringLiteral("Billetes")).descripcion.trimmed();
}

QString Billetes::LecturaFallida() const { return m_falla; }

// ---- Closing of the window -----------------------------------------------------

Billetes::Billetes(const QString& caja, const QDate& dia) : m_caja(caja.trimmed()), m_dia(dia) {}

qint32 Billetes::leerCierre(const QDate& dia) {
    // Looking creates nothing: the day's closing is made by the store that
    // needs it, inside its checked transaction.
    // A record that could not be read is not "none yet".
    const std::optional<qint32> id =
        dia.isValid() ? CierreAperturaCaja::LeerIdCierre(m_caja, dia.toString(kFormatoFecha)) : std::optional<qint32>(0);
    if (!id) anotarFalla(QStringLiteral("el cierre de la caja"));
    m_idCierre = id.value_or(0);
    return m_idCierre;
}

// ---- Load and showing -----------------------------------------------------------

bool Billetes::Cargar() {
    TextoFecha = FechaOperativa;
    TextoUsuario = Estado().gUsuario;
    TextoFechaHora = ObtieneFechaServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    Totaliza();
    return Mostrar();
}

bool Billetes::Mostrar() {
    m_falla.clear();
    // The totals of the list follow what was stored since the last showing,
    // in the closing the window works on now.
    leerCierre(m_dia);
    CargarArqueo();
    if (!Cuentas.isEmpty()) Seleccionada = 0;
    const QString falla = m_falla;
    ElegirSolapa(kSolapaCantidad);
    if (!falla.isEmpty()) m_falla = falla;
    return m_falla.isEmpty();
}

void Billetes::ElegirSolapa(int solapa) {
    Solapa = solapa;
    if (solapa == kSolapaCantidad) AbrirCuenta();
}

// ---- List of cash accounts -------------------------------------------------------

QString Billetes::ObtieneCantidad(double denominacion, const QString& cuenta) {
    clsRecordset rs;
    if (!leerGuardado("NroGuiaCarga", cuenta.trimmed(), denominacion, rs)) return QStringLiteral("0");
    const QVariant cantidad = rs.Campo(QStringLiteral("Cantidad"));
    if (clsFunciones::NoNuloNumero(cantidad) == 0) return TextoNumero(rs.Campo(QStringLiteral("valor")));
    return TextoNumero(cantidad);
}

void Billetes::CargarArqueo() {
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    // The two code columns may carry different collations on the server.
    const QString colacion = QStringLiteral(" COLLATE Latin1_General_CI_AI  ");
    if (!cn.AbrirRecordset(QStringLiteral("select a.*, b.descripcion from ta_monedas_billete a inner join ma_cuentas b "
                                          "on a.cuenta") +
                               colacion + QStringLiteral("= b.codigo") + colacion +
                               QStringLiteral("WHERE b.mediodepago = 'EF' order by cuenta asc, denominacion desc"),
                           rs)) {
        anotarFalla(QStringLiteral("las cuentas de efectivo"));
        return;
    }
    if (rs.Eof()) return;

    const int antes = Seleccionada;
    Cuentas.clear();
    double total = 0;
    auto cerrarFila = [&] {
        if (!Cuentas.isEmpty()) Cuentas.last().cantidad = total > 0 ? TextoNumero(total) : QString();
        total = 0;
    };
    // One row per account, even for accounts that share a description.
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString cuenta = clsFunciones::NoNulo(rs.Campo(QStringLiteral("cuenta")));
        if (Cuentas.isEmpty() || Cuentas.last().cuenta.trimmed().compare(cuenta.trimmed(), Qt::CaseInsensitive) != 0) {
            cerrarFila();
            Cuentas.append({cuenta, clsFunciones::NoNulo(rs.Campo(QStringLiteral("descripcion"))), QString()});
        }
        const double denominacion = clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("denominacion")));
        total = clsFunciones::RedondearMoneda(total + producto(importe(ObtieneCantidad(denominacion, cuenta)), denominacion), 4);
    }
    cerrarFila();
    Seleccionada = antes >= 0 && antes < Cuentas.size() ? antes : 0;
}

// ---- Opening an account ------------------------------------------------------------

void Billetes::AbrirCuenta() {
    m_falla.clear();
    if (Cuentas.isEmpty()) return;
    if (Seleccionada < 0 || Seleccionada >= Cuentas.size()) Seleccionada = 0;
    FechaOperativa = TextoFecha;
    const FilaCuenta fila = Cuentas[Seleccionada];
    TextoCuenta = fila.descripcion;
    CargaBillCuenta(fila.cuenta);
    Solapa = kSolapaCantidad;
}

void Billetes::CargaBillCuenta(QString cuenta) {
    vaciarRanuras();
    // A grid that could not be read holds no account: nothing typed over it
    // replaces the account's stored counts.
    const auto noLeida = [this](const QString& que) {
        anotarFalla(que);
        m_cuentaAbierta.clear();
    };
    if (cuenta.trimmed().isEmpty()) {
        const std::optional<QString> efectivo = CierreAperturaCaja::LeerCuentaEfectivo();
        if (!efectivo) return noLeida(QStringLiteral("la cuenta de efectivo"));
        cuenta = *efectivo;
    }
    cuenta = cuenta.trimmed();
    m_cuentaAbierta = cuenta;

    const QDate dia = m_dia;
    TextoFecha = dia.isValid() ? dia.toString(kFormatoFecha) : QString();
    TextoUsuario = Estado().gUsuario;
    TextoFechaHora = ObtieneFechaServidor().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (leerCierre(dia) == 0 && !m_falla.isEmpty()) return noLeida(QStringLiteral("el cierre de la caja"));
    Totaliza();

    clsConexionBD& cn = gConexion();
    if (guiaElegida() || m_idCierre != 0) {
        const QString sql = guiaElegida() ? QStringLiteral("select * from v_mv_cierrecaja00 where nroguiacarga=") +
                                                Texto(cn, guia())
                                          : QStringLiteral("select * from v_mv_cierrecaja00 where idcierre=") +
                                                QString::number(m_idCierre) + QStringLiteral(" and cuentamoneda=") +
                                                Texto(cn, cuenta);
        // In the order they were stored, which is the grid's order.
        clsRecordset rs;
        if (!cn.AbrirRecordset(sql + QStringLiteral(" order by ID"), rs)) return noLeida(QStringLiteral("los billetes contados"));
        if (!rs.Eof()) {
            cargarRanuras(rs, Ranuras);
            Totaliza();
            return;
        }
    }

    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT * FROM TA_MONEDAS_BILLETE WHERE CUENTA = ") + Texto(cn, cuenta) +
                               QStringLiteral(" ORDER BY DENOMINACION DESC"),
                           rs))
        return noLeida(QStringLiteral("las denominaciones de la cuenta ") + cuenta);
    if (rs.Eof()) return;
    for (int i = 0; !rs.Eof() && i < kRanuras; rs.MoveNext(), ++i)
        Ranuras[size_t(i)].denominacion = TextoNumero(rs.Campo(QStringLiteral("DENOMINACION")));
    TextoTotal.clear();
}

// ---- Saving ---------------------------------------------------------------------------

bool Billetes::grillaAdmitida() const {
    double total = 0;
    m_ranuraRechazada = -1;
    for (int i = 0; i < kRanuras; ++i) {
        const Ranura& r = Ranuras[size_t(i)];
        if (r.denominacion.trimmed().isEmpty()) continue;
        // A count that is not whole pieces would be stored as another count.
        if (const std::optional<QString> motivo = CantidadRechazada(r.cantidad, r.denominacion)) {
            m_ranuraRechazada = i;
            Dialogos().MsgBox(*motivo + QStringLiteral("\r\nNo se grabó el conteo."), vb::vbCritical,
                              QStringLiteral("Aviso al operador..."));
            return false;
        }
        const double denominacion = importe(r.denominacion), cantidad = LeerCantidad(r.cantidad);
        total += std::fabs(denominacion * cantidad);
        if (ComunCaja::ImporteAdmitido(denominacion) && ComunCaja::ImporteAdmitido(cantidad) &&
            ComunCaja::ImporteAdmitido(denominacion * cantidad) && ComunCaja::ImporteAdmitido(total))
            continue;
        Dialogos().MsgBox(ComunCaja::TextoImporteExcedido(), vb::vbCritical, QStringLiteral("Aviso al operador..."));
        return false;
    }
    return true;
}

bool Billetes::cajaConocida() const {
    const QString consecuencia = QStringLiteral(": no se pueden informar los billetes rendidos.");
    if (m_caja.isEmpty()) {
        Dialogos().MsgBox(QStringLiteral("No se indicó la caja del conteo") + consecuencia, vb::vbExclamation,
                          QStringLiteral("Atencion"));
        return false;
    }
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    // The setting and the list may write the code without its fill ("1" for "   1").
    if (!cn.AbrirRecordset(QStringLiteral("SELECT IdCajas FROM V_TA_CAJAS WHERE IdCajas IN (") +
                               Texto(cn, clsFunciones::CompletarCodigo(m_caja, 4)) + QLatin1Char(',') +
                               Texto(cn, m_caja) + QLatin1Char(')'),
                           rs)) {
        ComunCaja::MostrarErrorBD(cn);
        return false;
    }
    if (!rs.Eof()) return true;
    Dialogos().MsgBox(QStringLiteral("La caja ") + m_caja + QStringLiteral(" no existe") + consecuencia,
                      vb::vbExclamation, QStringLiteral("Atencion"));
    return false;
}

bool Billetes::GrabaBilletes(const QString& cuenta) {
    m_cajaCerrada = false;
    // A count the money columns cannot hold, or for a box the shop does not
    // have, is refused before anything is written.
    if (!grillaAdmitida() || !cajaConocida()) return false;
    const QDate dia = m_dia;
    if (!dia.isValid()) return false;
    clsConexionBD& cn = gConexion();
    const QString caja = m_caja;
    const QString fecha = dia.toString(kFormatoFecha);
    // Another desk's write is waited for only briefly; then its lock is said.
    const EsperaBloqueo espera(cn, ComunCaja::EsperaBloqueoMs());
    CierreAperturaCaja::EstadoCierre estado;
    std::function<void()> aviso;
    {
        // The box is looked at where its counts are written: one closed on
        // another desk since the window opened keeps the counts it closed
        // with, and no other day or record gets them.
        clsConexionBD::Transaccion tx(cn);
        estado = CierreAperturaCaja::ComprobarCajaAbierta(caja, fecha);
        if (estado.Abierta()) {
            if (grabarConteo(cuenta, caja, fecha, aviso) && tx.Confirmar()) {
                // The count stands whatever stops after it: a second save replaces it.
                AnotarGrabado(cn,
                              QStringLiteral("El conteo de la cuenta ") + cuenta.trimmed() +
                                  QStringLiteral(" de la caja ") + caja.trimmed() + QStringLiteral(" del ") + fecha +
                                  QStringLiteral(" quedó grabado."),
                              QStringLiteral("No se hizo lo que seguía (el total contado de la caja y la página de la "
                                             "caja): cuando el otro programa libere la base de datos, pulse "
                                             "\"[F2] Aceptar\" otra vez (el conteo se reemplaza, no se suma)."));
                return true;
            }
            if (!aviso) {
                if (cn.Errores().isEmpty()) cn.AgregarError(tx.Error());
                const ErrorInfo error = cn.Errores().first();
                aviso = [error] { Dialogos().MsgBox(error.descripcion, vb::vbOKOnly); };
            }
        }
    }
    if (!estado.Abierta()) {
        m_cajaCerrada = estado.Cerrada();
        CierreAperturaCaja::AvisarRechazo(caja, fecha, estado,
                                          QStringLiteral("no se pueden informar los billetes rendidos"));
        return false;
    }
    if (aviso) aviso();
    return false;
}

std::optional<QString> Billetes::cuentaDelTotal(const QString& guardada) const {
    const std::optional<QString> leida = CierreAperturaCaja::LeerCuentaEfectivo();
    if (!leida) return std::nullopt;
    const QString efectivo = leida->trimmed();
    for (const FilaCuenta& f : Cuentas)
        if (!efectivo.isEmpty() && f.cuenta.trimmed().compare(efectivo, Qt::CaseInsensitive) == 0) return efectivo;
    // Without the cash account in the list, accept hands back the account
    // stored.
    return guardada;
}

bool Billetes::grabarConteo(const QString& cuenta, const QString& caja, const QString& fecha,
                            std::function<void()>& aviso) {
    // The day's closing is made here, inside the checked transaction, when
    // the count is the first thing stored for it.
    qint32 id = 0;
    CierreAperturaCaja::VerificaApertura(caja, fecha, id);
    m_idCierre = id;
    if (id == 0) return false;
    clsConexionBD& cn = gConexion();
    const QString codigo = cuenta.trimmed();

    // The earlier counts go in the same transaction as the new ones, so a
    // failed save leaves the account's counts as they were.
    QStringList lote;
    m_falla.clear();
    // The counted cash is the count of the cash account: a count whose
    // account could not be told stores nothing.
    std::optional<QString> cuentaTotal;
    if (NoEsGuiaCarga && !(cuentaTotal = cuentaDelTotal(codigo))) anotarFalla(QStringLiteral("la cuenta de efectivo"));
    lote << QStringLiteral("DELETE FROM V_MV_CIERRECAJA00 where CUENTAMONEDA=") + Texto(cn, codigo) +
                QStringLiteral(" AND IDCIERRE=") + QString::number(id);
    for (const Ranura& r : Ranuras) {
        if (r.denominacion.trimmed().isEmpty()) continue;
        const double denominacion = importe(r.denominacion);
        const double cantidad = LeerCantidad(r.cantidad);
        const double cambioFinal = LeerCantidad(ObtieneCambio2(denominacion));
        // The stored initial change keeps the stored reading.
        const double cambioInicial = importe(ObtieneInicial(denominacion));
        AgregaCampo(QStringLiteral("IdCierre"), QVariant(id), QStringLiteral("@"), true);
        AgregaCampo(QStringLiteral("cuentamoneda"), QVariant(codigo), QStringLiteral("'"));
        AgregaCampo(QStringLiteral("Denominacion"), QVariant(denominacion), QStringLiteral("@"));
        AgregaCampo(QStringLiteral("cantidad"), QVariant(cantidad), QStringLiteral("@"));
        AgregaCampo(QStringLiteral("Valor"), QVariant(producto(cantidad, denominacion)), QStringLiteral("@"));
        AgregaCampo(QStringLiteral("CambioFinal"), QVariant(cambioFinal), QStringLiteral("@"));
        AgregaCampo(QStringLiteral("CambioInicial"), QVariant(cambioInicial), QStringLiteral("@"));
        AgregaCampo(QStringLiteral("NroGuiaCarga"), QVariant(QString()), QStringLiteral("'"));
        ArmaSentenciaSQL(gCamposSQL(), lote, QStringLiteral("v_mv_cierrecaja00"));
    }
    // An initial change (or the cash account) that could not be read is not
    // stored as none.
    if (!m_falla.isEmpty()) {
        aviso = [falla = m_falla] { Dialogos().MsgBox(falla, vb::vbCritical, QStringLiteral("Aviso al Operador!")); };
        return false;
    }
    bool huboError = false;
    long errorNativo = 0;
    QString mensaje;
    // Its complaint is said once the transaction ended.
    GActualizarDatoScript(lote, huboError, errorNativo, false, false, nullptr, &mensaje, false);
    if (huboError) {
        aviso = [mensaje] {
            if (!mensaje.trimmed().isEmpty())
                Dialogos().MsgBox(mensaje, vb::vbCritical + vb::vbOKOnly, QStringLiteral("Aviso al Operador!"));
        };
        return false;
    }
    if (!NoEsGuiaCarga) return true;

    if (entreFilasYTotal()) entreFilasYTotal()();
    // The counted cash is what the stored rows of its account add up to, read
    // back in this transaction the way the window reads them.
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("select Denominacion, Cantidad from v_mv_cierrecaja00 where idcierre=") +
                               QString::number(id) + QStringLiteral(" and cuentamoneda=") +
                               Texto(cn, *cuentaTotal) + QStringLiteral(" order by ID"),
                           rs))
        return false;
    std::array<Ranura, kRanuras> guardadas{};
    cargarRanuras(rs, guardadas);
    return cn.EjecutarSQL(QStringLiteral("UPDATE V_MV_CIERRECAJA SET TotalEfectivoInformado = ") +
                          Numero(cn, sumaDe(guardadas)) + QStringLiteral(" WHERE IDCIERRE = ") + QString::number(id));
}

bool Billetes::grabarGuia(const QString& efectivo) {
    if (!grillaAdmitida()) return false;
    clsConexionBD& cn = gConexion();
    const QString guia = this->guia();
    QStringList lote;
    lote << QStringLiteral("delete from v_mv_cierrecaja00 where nroguiacarga=") + Texto(cn, guia);
    // Slots without a denomination would come back as pieces worth 0.
    for (const Ranura& r : Ranuras) {
        if (r.denominacion.trimmed().isEmpty()) continue;
        const double denominacion = importe(r.denominacion);
        const double cantidad = LeerCantidad(r.cantidad);
        AgregaCampo(QStringLiteral("IDCIERRE"), QVariant(QString::number(m_idCierre)), QStringLiteral("'"), true);
        AgregaCampo(QStringLiteral("CUENTAMONEDA"), QVariant(efectivo), QStringLiteral("'"));
        AgregaCampo(QStringLiteral("DENOMINACION"), QVariant(denominacion), QStringLiteral("@"));
        AgregaCampo(QStringLiteral("CANTIDAD"), QVariant(cantidad), QStringLiteral("@"));
        AgregaCampo(QStringLiteral("VALOR"), QVariant(producto(cantidad, denominacion)), QStringLiteral("@"));
        AgregaCampo(QStringLiteral("COTIZACION"), QVariant(1.0), QStringLiteral("@"));
        AgregaCampo(QStringLiteral("NROGUIACARGA"), QVariant(guia), QStringLiteral("'"));
        ArmaSentenciaSQL(gCamposSQL(), lote, QStringLiteral("V_MV_CIERRECAJA00"));
    }
    bool huboError = false;
    long errorNativo = 0;
    GActualizarDatoScript(lote, huboError, errorNativo, false, false, nullptr, nullptr, true);
    if (huboError) return false;
    vaciarRanuras();
    return true;
}

// ---- Commands -------------------------------------------------------------------------

bool Billetes::GrabarYVolver() {
    m_ranuraRechazada = -1;
    if (!m_cuentaAbierta.isEmpty() && !GrabaBilletes(m_cuentaAbierta)) return false;
    if (Cuentas.size() == 1) return ComandoAceptar();
    Solapa = kSolapaMoneda;
    CargarArqueo();
    return false;
}

bool Billetes::ComandoAceptar() {
    // The cash account names the guide's rows and the total handed back:
    // one that could not be read stops the command before anything is
    // stored, and the window stays open with the reason.
    m_falla.clear();
    m_ranuraRechazada = -1;
    const std::optional<QString> leida = CierreAperturaCaja::LeerCuentaEfectivo();
    if (!leida) {
        anotarFalla(QStringLiteral("la cuenta de efectivo"));
        Dialogos().MsgBox(m_falla, vb::vbCritical, QStringLiteral("Aviso al operador..."));
        return false;
    }
    // The grid is stored under the account it holds, whichever row the
    // list shows selected.
    if (!m_cuentaAbierta.isEmpty() && !GrabaBilletes(m_cuentaAbierta)) return false;
    if (!NoEsGuiaCarga) return grabarGuia(*leida);

    ImporteBilletes = 0;
    m_falla.clear();
    const QString efectivo = leida->trimmed();
    for (int i = 0; !efectivo.isEmpty() && i < Cuentas.size(); ++i) {
        if (Cuentas[i].cuenta.trimmed().compare(efectivo, Qt::CaseInsensitive) == 0) {
            Seleccionada = i;
            AbrirCuenta();
            break;
        }
    }
    // A cash count that could not be read back is no total: the window
    // stays open with the reason.
    if (!m_falla.isEmpty()) {
        Dialogos().MsgBox(m_falla, vb::vbCritical, QStringLiteral("Aviso al operador..."));
        return false;
    }
    ImporteBilletes = sumaDeLaGrilla();
    return true;
}

bool Billetes::ComandoCancelar() {
    Aceptar = false;
    return true;
}

// ---- Date box ----------------------------------------------------------------------------

bool Billetes::CampoValida(const QString& textoCampo, const QString& campoDatos) {
    m_campoInvalido = false;
    if (campoDatos.trimmed().compare(QLatin1String(kCampoFecha), Qt::CaseInsensitive) != 0) return true;
    const std::optional<QDate> dia = LeerFechaTecleada(textoCampo);
    if (!dia) {
        m_campoInvalido = true;
        Dialogos().MsgBox(QStringLiteral("La Fecha Ingresada no es válida!!!"), vb::vbCritical,
                          QStringLiteral("Aviso al operador..."));
        return false;
    }
    // The opening checks read the date as the box now shows it.
    TextoFecha = dia->toString(kFormatoFecha);
    if (ValidaFhOperativa) ValidaFhOperativa(*this);
    return !m_campoInvalido;
}
