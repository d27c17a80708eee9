// The entry editor's writes: a line's account saved at once, the balanced
// amounts of GRABAR, the account replacement, and the control sheet.
#include <QAction>
#include <QDir>
#include <QHash>
#include <QMenu>
#include <algorithm>
#include <cmath>

#include "ArchivoEntero.h"
#include "CotizacionComprobante.h"
#include "CabeceraRecibo.h"
#include "Dialogos.h"
#include "Emergentes.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "FrmMenus.h"
#include "ImporteTecleado.h"
#include "ModConfiguracion.h"
#include "ModLanzador.h"
#include "ModFormato.h"
#include "ModSentencias.h"
#include "ComunCaja.h"
#include "ModificaAsientos.h"
#include "ProgramaEscritorio.h"
#include "MonedaCuenta.h"
#include "Rutas.h"
#include "clsConexionBD.h"
#include "clsEstacion.h"
#include "FechaTecleada.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

const QString kAviso = QStringLiteral("Aviso al operador");

// The voucher a ledger line belongs to, as its key holds it.
CabeceraRecibo::Comprobante comprobanteDe(const ClaveLinea& k) {
    return {clsFunciones::NoNulo(k.valores[6]), clsFunciones::NoNulo(k.valores[7]), clsFunciones::NoNulo(k.valores[8]),
            clsFunciones::NoNulo(k.valores[9])};
}

// A voucher as a person names it ("RC 0001-00000012 X").
QString nombreComprobante(const CabeceraRecibo::Comprobante& c) {
    return (c.tc.trimmed() + QLatin1Char(' ') + c.sucursal.trimmed() + QLatin1Char('-') + c.numero.trimmed() +
            QLatin1Char(' ') + c.letra.trimmed())
        .trimmed();
}

const char* const kTarjeta[] = {"TJ_NroSocio", "TJ_NroCupon", "TJ_Cuotas", "TJ_Autorizo", "TJ_Observaciones"};

QString literal(const clsConexionBD& cn, const QVariant& v) {
    const bool numero = v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong ||
                        v.typeId() == QMetaType::Double || v.typeId() == QMetaType::UInt ||
                        v.typeId() == QMetaType::ULongLong;
    return cn.FormatoSQL(v, numero ? QStringLiteral("@") : QStringLiteral("'"));
}

// Equal to the text, NULL matching the empty text (as the grid shows it).
QString igualTexto(const clsConexionBD& cn, const QString& columna, const QString& valor) {
    if (valor.isEmpty()) return QStringLiteral("(") + columna + QStringLiteral(" IS NULL OR ") + columna + QStringLiteral(" = '')");
    return columna + QStringLiteral(" = ") + cn.FormatoSQL(valor);
}

// The same account code, whatever its case or blanks.
bool igual(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// An amount as its rounded fixed-point units of 1/10 000.
qint64 unidades(double importe) { return qint64(std::llround(importe * 10000.0)); }

// A stored date as a day: a date-time value, or a text as the engine wrote it.
QDate diaDe(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    const auto f = clsFunciones::TextoAFecha(clsFunciones::NoNulo(v));
    return f ? f->date() : QDate();
}

// An amount rounded to the configured decimals, as GRABAR stores it.
double comoSeGuarda(double importe) {
    return clsFunciones::TextoAMoneda(FmtMoneda(QString::number(importe, 'f', 4), -1, false));
}

// A line is always in its account's currency: the lines a replacement moves
// must be in the one the destination's lines state (on an account with no
// line yet, all in one currency, which becomes its own; on one whose lines
// state several, in those). Otherwise it says why; each line can still be
// moved on its own in the grid, which converts it.
std::optional<QString> monedaReemplazo(clsConexionBD& cn, const QString& origen, const QString& destino,
                                       const QString& filtro) {
    if (igual(origen, destino)) return std::nullopt;
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT DISTINCT MONEDA FROM MV_ASIENTOS WHERE (CUENTA = ") +
                               cn.FormatoSQL(origen) + QStringLiteral(") ") + filtro,
                           rs))
        return QStringLiteral("no se pudo leer la moneda de las líneas de la cuenta ") + origen + QStringLiteral(" (") +
               cn.UltimoError().descripcion + QStringLiteral(").");
    QList<int> mueven;
    for (; !rs.Eof(); rs.MoveNext()) {
        MonedaCuenta::Moneda m;
        m.codigo = clsFunciones::NoNulo(rs.Campo(0));
        if (!mueven.contains(m.Numero())) mueven << m.Numero();
    }
    std::sort(mueven.begin(), mueven.end());
    const MonedaCuenta::Estado d = MonedaCuenta::Leer(cn, destino);
    if (d.falla) return *d.falla + QLatin1Char('.');
    const bool admitido = d.establecida ? mueven.isEmpty() || mueven == QList<int>{d.establecida->Numero()}
                          : d.enLineas.isEmpty()
                              ? mueven.size() <= 1
                              : std::all_of(mueven.cbegin(), mueven.cend(), [&](int n) { return d.enLineas.contains(n); });
    if (admitido) return std::nullopt;
    QString deOrigen, deDestino;
    if (const auto falla = MonedaCuenta::Nombres(cn, mueven, deOrigen)) return *falla + QLatin1Char('.');
    if (const auto falla = MonedaCuenta::Nombres(cn, d.enLineas, deDestino)) return *falla + QLatin1Char('.');
    return QStringLiteral("las líneas que pasarían a la cuenta %1 están en %2 y la cuenta %1 está en %3; una línea "
                          "no queda en otra moneda que la de su cuenta. Cámbielas de a una en la grilla, donde cada "
                          "una toma la moneda de su nueva cuenta.")
        .arg(destino, deOrigen, deDestino);
}

// A line of `pesos` moved into the foreign currency `m` keeps its pesos,
// as a double-entry split keeps its value: it holds whole cents of the
// currency at a rate that states those very pesos (its pesos to the cent at
// the rate, and its pesos over the rate back to the same cents), so the
// ledger's pesos, its receipt and its box stay what was paid and a move
// back gives the line back whole. The rate is one it was or could have been
// booked at where one states it: `conocidas` in order (the rates its entry
// remembers in that currency, then the day's stored rates), so a line taken
// to pesos and back comes back in the very cents it was paid in. Only where
// none does, the rate its pesos imply at the day's rate `m.cotizacion` (to
// the ten-thousandth, as a rate is stored). Where the cents cannot be read
// back from the pesos at any stored rate (a rate below one cent per unit,
// or a huge amount), `motivo` refuses.
struct CentavosEnteros {
    double cotizacion = 1;
    QString motivo;
    qint64 centavos = 0;     // of the currency, at `cotizacion`
    bool inventada = false;  // no rate it was or could have been booked at states its pesos
};
CentavosEnteros centavosEnteros(double pesos, const MonedaCuenta::Moneda& m, const QList<double>& conocidas) {
    CentavosEnteros r;
    const double dia = m.cotizacion;
    const qint64 centavosPesos = std::llround(pesos * 100.0);
    const auto centavosA = [&](double c) { return std::llround(pesos / c * 100.0); };
    // The pair (pesos, rate) states `centavos`.
    const auto exacta = [&](qint64 centavos, double c) {
        return std::llround(EnPesos(double(centavos) / 100.0, c) * 100.0) == centavosPesos;
    };
    const auto legible = [&](qint64 centavos, double c) { return c > 0 && centavosA(c) == centavos; };
    for (const double c : conocidas)
        if (c > 0 && exacta(centavosA(c), c)) {
            r.cotizacion = c;
            r.centavos = centavosA(c);
            return r;
        }
    const qint64 centavos = centavosA(dia);
    const double enMoneda = double(centavos) / 100.0;
    r.cotizacion = dia;
    r.centavos = centavos;
    r.inventada = !conocidas.contains(dia);
    if (exacta(centavos, dia) && legible(centavos, dia)) return r;
    r.inventada = true;
    // The nearest stored rate that states the pair exactly; past about a
    // hundred units a step of the rate moves the pesos by more than a cent
    // and none may, so the nearest from which the cents read back.
    if (centavos != 0) {
        const qint64 base = std::llround(pesos / enMoneda * 10000.0);
        std::optional<double> hallada;
        for (qint64 k = 0; k <= 50 && !hallada; ++k)
            for (const qint64 u : {base - k, base + k})
                if (!hallada && exacta(centavos, double(u) / 10000.0) && legible(centavos, double(u) / 10000.0))
                    hallada = double(u) / 10000.0;
        if (!hallada && legible(centavos, double(base) / 10000.0)) hallada = double(base) / 10000.0;
        if (hallada) {
            r.cotizacion = *hallada;
            return r;
        }
    }
    r.motivo = QStringLiteral("la línea de %1 pesos no queda en centavos enteros de %2 a la cotización %3.")
                   .arg(FmtMoneda(QString::number(pesos, 'f', 4), 2), m.descripcion,
                        FmtMoneda(QString::number(dia, 'f', 4)));
    return r;
}

// The rates a line of voucher `c` on day `dia` was or could have been
// booked at in currency `m`, in the order they are tried: those its entry
// remembers (its ledger lines in that currency, in sequence, then its sale
// header when in that currency), then the day's stored rates, the latest
// first. A failed read is said (the caller refuses), never taken for none.
std::optional<QString> cotizacionesConocidas(clsConexionBD& cn, const CabeceraRecibo::Comprobante& c, const QDate& dia,
                                              const MonedaCuenta::Moneda& m, QList<double>& conocidas) {
    const auto agregar = [&](const QVariant& moneda, const QVariant& cotizacion) {
        MonedaCuenta::Moneda de;
        de.codigo = clsFunciones::NoNulo(moneda);
        const double valor = clsFunciones::NoNuloNumero(cotizacion);
        if (de.Misma(m) && valor > 0 && !conocidas.contains(valor)) conocidas << valor;
    };
    const QString donde = CabeceraRecibo::Condicion(cn, c);
    const auto fallo = [&](const QString& que) {
        return QStringLiteral("no se pudo leer ") + que + QStringLiteral(" (") + cn.UltimoError().descripcion.trimmed() +
               QStringLiteral(").");
    };
    clsRecordset lineas;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT MONEDA, COTIZACION FROM MV_ASIENTOS WHERE ") + donde +
                               QStringLiteral(" ORDER BY SECUENCIA, ID"),
                           lineas))
        return fallo(QStringLiteral("la cotización de las líneas del comprobante"));
    for (; !lineas.Eof(); lineas.MoveNext()) agregar(lineas.Campo(0), lineas.Campo(1));
    clsRecordset cabecera;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT MONEDA, COTIZACION FROM V_MV_CPTE WHERE ") + donde, cabecera))
        return fallo(QStringLiteral("la cotización del comprobante"));
    for (; !cabecera.Eof(); cabecera.MoveNext()) agregar(cabecera.Campo(0), cabecera.Campo(1));
    if (!dia.isValid()) return std::nullopt;
    clsRecordset delDia;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT * FROM TA_COTIZACION WITH(NOLOCK) WHERE FECHA_HORA >= ") +
                               cn.LiteralFecha(QDateTime(dia, QTime(0, 0))) + QStringLiteral(" AND FECHA_HORA < ") +
                               cn.LiteralFecha(QDateTime(dia.addDays(1), QTime(0, 0))) +
                               QStringLiteral(" ORDER BY ID DESC"),
                           delDia))
        return fallo(QStringLiteral("las cotizaciones del día"));
    const QString columna = QStringLiteral("MONEDA") + QString::number(m.Numero());
    for (; !delDia.Eof(); delDia.MoveNext())
        if (delDia.ExisteCampo(columna)) agregar(m.codigo, delDia.Campo(columna));
    return std::nullopt;
}

// The currency and rate a line was booked in, kept while the line is in
// another currency: a peso line stores rate 1 (every reader divides a line's
// pesos by its rate), so it cannot hold the dollars it was taken in itself.
// Kept in the program's own settings (group "CIERRECAJA", key
// "MONEDA_LINEA_" + the line's ID), with the pesos the line held: moved back
// into that currency with those pesos, the line takes that rate again, and
// so the very dollars it was booked with; the setting then goes.
struct MonedaDeOrigen {
    int moneda = 0;  // MonedaCuenta::Moneda::Numero(); 0: none kept
    double cotizacion = 0;
    double pesos = 0;
};

QString claveOrigen(qint64 id) { return QStringLiteral("MONEDA_LINEA_") + QString::number(id); }

QString condicionOrigen(const clsConexionBD& cn, qint64 id) {
    return QStringLiteral(" WHERE GRUPO = ") + cn.FormatoSQL(MonedaCuenta::kGrupoPrograma) + QStringLiteral(" AND CLAVE = ") +
           cn.FormatoSQL(claveOrigen(id));
}

// What is kept of line `id`'s booking; a failed read is said, never taken for none.
std::optional<QString> leerOrigen(clsConexionBD& cn, qint64 id, MonedaDeOrigen& origen) {
    origen = {};
    clsRecordset rs;
    if (!cn.AbrirRecordset(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION") + condicionOrigen(cn, id), rs))
        return QStringLiteral("no se pudo leer la moneda en que se registró la línea (") +
               cn.UltimoError().descripcion.trimmed() + QStringLiteral(").");
    if (rs.Eof()) return std::nullopt;
    const QStringList partes = clsFunciones::NoNulo(rs.Campo(0)).split(QLatin1Char('|'));
    bool okMoneda = false, okCotizacion = false, okPesos = false;
    const int moneda = partes.value(0).toInt(&okMoneda);
    const double cotizacion = partes.value(1).toDouble(&okCotizacion);
    const double pesos = partes.value(2).toDouble(&okPesos);
    // A value that is not ours states nothing: the line is taken as never booked in another currency.
    if (partes.size() == 3 && okMoneda && okCotizacion && okPesos && moneda > 1 && cotizacion > 0)
        origen = {moneda, cotizacion, pesos};
    return std::nullopt;
}

// Keeps (`origen` with a currency) or forgets what is kept of line `id`'s booking.
std::optional<QString> escribirOrigen(clsConexionBD& cn, qint64 id, const MonedaDeOrigen& origen) {
    bool ok = cn.EjecutarSQL(QStringLiteral("DELETE FROM TA_CONFIGURACION") + condicionOrigen(cn, id));
    if (ok && origen.moneda > 1) {
        const QString valor = QString::number(origen.moneda) + QLatin1Char('|') +
                              QString::number(origen.cotizacion, 'f', 4) + QLatin1Char('|') +
                              QString::number(origen.pesos, 'f', 4);
        ok = cn.EjecutarSQL(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES (") +
                            cn.FormatoSQL(claveOrigen(id)) + QStringLiteral(", ") +
                            cn.FormatoSQL(MonedaCuenta::kGrupoPrograma) + QStringLiteral(", ") + cn.FormatoSQL(valor) +
                            QStringLiteral(")"));
    }
    if (ok) return std::nullopt;
    return QStringLiteral("no se pudo guardar la moneda en que se registró la línea (") +
           cn.UltimoError().descripcion.trimmed() + QStringLiteral(").");
}

// A rate as a person reads it: at least two decimals, at most four, none trailing.
QString textoCotizacion(double cotizacion) {
    QString t = QString::number(cotizacion, 'f', 4);
    int decimales = 4;
    while (decimales > 2 && t.endsWith(QLatin1Char('0'))) {
        t.chop(1);
        --decimales;
    }
    return FmtMoneda(t, decimales);
}

// The rounding line an earlier release added beside a line it moved into a
// foreign currency, on the balancing-differences account, named by its
// detail; the line gave up (or took) its pesos.
QString detalleRedondeo(const QString& cuenta) {
    return QStringLiteral("Redondeo a centavos de la línea pasada a la cuenta ") + cuenta.trimmed();
}

}  // namespace

namespace {
int& esperaBloqueoMs() {
    static int ms = 2000;
    return ms;
}
}  // namespace

void ModificaAsientos::EstablecerEsperaBloqueo(int milisegundos) { esperaBloqueoMs() = milisegundos; }
int ModificaAsientos::esperaBloqueo() { return esperaBloqueoMs(); }

QString ModificaAsientos::CondicionLinea(int fila) const {
    const clsConexionBD& cn = gConexion();
    const ClaveLinea& k = m_modelo.Fila(fila).clave;
    QStringList partes;
    for (size_t i = 0; i < k.valores.size(); ++i) {
        const QString columna = QString::fromLatin1(ClaveLinea::Columnas()[i]);
        partes << (k.valores[i].isNull() ? columna + QStringLiteral(" IS NULL")
                                         : columna + QStringLiteral(" = ") + literal(cn, k.valores[i]));
    }
    return partes.join(QStringLiteral(" AND "));
}

void ModificaAsientos::pedirRecarga(const QString& motivo) {
    Dialogos().MsgBox(motivo + QStringLiteral("\r\nLos asientos se vuelven a cargar."), vb::vbExclamation, kAviso);
    CmdEjecutar();
}

bool ModificaAsientos::permiteGrabar(clsConexionBD::Transaccion& t) {
    if (!ControlAlGrabar) return true;
    const std::optional<QString> motivo = ControlAlGrabar();
    if (!motivo) return true;
    t.Deshacer();
    Dialogos().MsgBox(*motivo, vb::vbExclamation, kAviso);
    return false;
}

void ModificaAsientos::noSeCambio(const ErrorInfo& e) {
    const QString causa = e.descripcion.trimmed();
    Dialogos().MsgBox(QStringLiteral("No se cambió la cuenta: ") +
                          (causa.isEmpty() ? QStringLiteral("la base de datos no respondió.") : causa),
                      vb::vbCritical, kAviso);
}

bool ModificaAsientos::GuardarCuentaCelda(int fila, const QString& cuenta) {
    for (;;) {
        bool otraVez = false;
        const bool hecho = guardarCuentaCelda(fila, cuenta, otraVez);
        if (!otraVez) return hecho;
    }
}

bool ModificaAsientos::guardarCuentaCelda(int fila, const QString& cuenta, bool& otraVez) {
    if (fila < 1 || fila >= m_modelo.Filas() || !m_modelo.Editable(fila, ModeloAsientos::cCuenta)) return false;
    const FilaAsiento& f = m_modelo.Fila(fila);
    if (f.tipo != FilaAsiento::Tipo::Linea || f.clave.vacia()) {
        Dialogos().MsgBox(QStringLiteral("Mal Posicionamiento!!!, no se actualizará"), vb::vbCritical, kAviso);
        return false;
    }
    clsConexionBD& cn = gConexion();
    const QString donde = CondicionLinea(fila);
    // A line moved onto or off a receipt's discount or retention account
    // changes its header as an amount does.
    const CabeceraRecibo::Comprobante comprobante = comprobanteDe(f.clave);
    std::optional<CabeceraRecibo::Cuentas> cuentas;
    if (CabeceraRecibo::EsRecibo(comprobante.tc)) {
        QString motivo;
        cuentas = CabeceraRecibo::LeerCuentas(cn, motivo);
        if (!cuentas) {
            Dialogos().MsgBox(QStringLiteral("No se guardó la cuenta: ") + motivo, vb::vbCritical, kAviso);
            return false;
        }
    }
    // A line is always in its account's currency: moved, it takes the new
    // account's, whole cents of it at the rate of its own date, its pesos
    // kept. Where no currency is stated for the new account the user says
    // which, here, before the transaction; inside it the answer is checked
    // again.
    const bool otraCuenta = !igual(cuenta, clsFunciones::NoNulo(f.clave.valores[0]));
    MonedaCuenta::Moneda propia;
    QDate fechaLinea;
    double pesos = 0, pesosLeidos = 0;
    MonedaCuenta::Eleccion eleccion;
    const QString accion = QStringLiteral("cambiar la cuenta de la línea");
    if (otraCuenta) {
        clsRecordset linea;
        if (!cn.AbrirRecordset(QStringLiteral("SELECT MONEDA, COTIZACION, FECHA, IMPORTE FROM MV_ASIENTOS WHERE ") + donde,
                               linea)) {
            noSeCambio(cn.UltimoError());
            return false;
        }
        if (linea.Eof()) {
            pedirRecarga(QStringLiteral("La línea ya no está como se cargó: otra estación la modificó."));
            return false;
        }
        propia.codigo = clsFunciones::NoNulo(linea.Campo(0));
        propia.cotizacion = clsFunciones::NoNuloNumero(linea.Campo(1));
        fechaLinea = diaDe(linea.Campo(2));
        pesos = clsFunciones::NoNuloNumero(linea.Campo(3));
        pesosLeidos = pesos;
        eleccion = MonedaCuenta::Elegir(cn, cuenta, fechaLinea,
                                        QStringLiteral("¿La cuenta está en %1? La línea de ") +
                                            FmtMoneda(QString::number(pesos, 'f', 4)) +
                                            QStringLiteral(" pesos pasa a esa moneda."),
                                        QStringLiteral("Moneda de la línea"), accion, propia);
        if (!eleccion.moneda) {
            if (!eleccion.motivo.isEmpty())
                Dialogos().MsgBox(QStringLiteral("No se cambió la cuenta: ") + eleccion.motivo, vb::vbCritical, kAviso);
            return false;
        }
    }
    const EsperaBloqueo espera(cn, esperaBloqueo());
    clsConexionBD::Transaccion t(cn);
    // The line's lock is taken before it is read, and waited for here: on
    // SQLite by a write that leaves it as it is, as the amounts' save opens
    // with a write (a transaction that read first could not wait for the write
    // lock later: another desk's save would need the read undone, so it failed
    // at once); on SQL Server by a read held to the end, which runs none of
    // the ledger's update triggers. The box's check, when there is one, takes
    // its own lock first.
    if (!permiteGrabar(t)) return false;
    clsRecordset bloqueada;
    if (!cn.EjecutarSQL(cn.Dialecto().SqlBloquearFilas(QStringLiteral("MV_ASIENTOS"), QStringLiteral("CUENTA"), donde), nullptr,
                        &bloqueada)) {
        const ErrorInfo e = cn.UltimoError();
        t.Deshacer();
        noSeCambio(e);
        return false;
    }
    clsRecordset rs;
    const QString lectura = QStringLiteral("SELECT MA_CUENTAS.MEDIODEPAGO, MV_ASIENTOS.MONEDA, MV_ASIENTOS.[DEBE-HABER], "
                                           "MV_ASIENTOS.ID "
                                           "FROM MV_ASIENTOS "
                                           "LEFT JOIN MA_CUENTAS ON MV_ASIENTOS.CUENTA = MA_CUENTAS.CODIGO WHERE ") +
                            donde;
    if (!cn.AbrirRecordset(lectura, rs)) {
        const ErrorInfo e = cn.UltimoError();
        t.Deshacer();
        noSeCambio(e);
        return false;
    }
    if (rs.Bof()) {
        t.Deshacer();
        pedirRecarga(QStringLiteral("La línea ya no está como se cargó: otra estación la modificó."));
        return false;
    }
    const bool eraTarjeta = clsFunciones::NoNulo(rs.Campo(QStringLiteral("MEDIODEPAGO"))).trimmed().toUpper() == QLatin1String("TJ");
    const bool esTarjeta = m_modelo.Texto(fila, ModeloAsientos::cPrincipal).trimmed().toUpper() == QLatin1String("TJ");
    MonedaCuenta::Moneda leida;
    leida.codigo = clsFunciones::NoNulo(rs.Campo(QStringLiteral("MONEDA")));
    QString sql = QStringLiteral("UPDATE MV_ASIENTOS SET CUENTA = ") + cn.FormatoSQL(cuenta);
    QString condicionImporte;  // the pesos its rate was worked from
    std::optional<qint64> redondeo;  // the earlier release's rounding line the move takes away (its ID)
    QString cuentaRedondeo;
    std::optional<QString> aviso;  // a rate made up for the line, told once the change stands
    if (otraCuenta) {
        if (!leida.Misma(propia)) {
            t.Deshacer();
            pedirRecarga(QStringLiteral("La línea ya no está como se cargó: otra estación la modificó."));
            return false;
        }
        const MonedaCuenta::Lectura l = MonedaCuenta::Confirmar(cn, cuenta, fechaLinea, eleccion, accion, propia);
        if (!l.moneda) {
            t.Deshacer();
            if (l.otraCotizacion) {
                otraVez = true;
                return false;
            }
            Dialogos().MsgBox(QStringLiteral("No se cambió la cuenta: ") + l.motivo, vb::vbCritical, kAviso);
            return false;
        }
        if (!l.moneda->Misma(propia)) {
            // Leaving its currency, the line takes back the pesos an earlier
            // release moved off it onto a rounding line, and that line goes:
            // the line holds again what was paid.
            clsRecordset r;
            const QString origen = clsFunciones::NoNulo(f.clave.valores[0]);
            if (!cn.AbrirRecordset(QStringLiteral("SELECT ID, [DEBE-HABER], IMPORTE, CUENTA FROM MV_ASIENTOS WHERE ") +
                                       CabeceraRecibo::Condicion(cn, comprobante) + QStringLiteral(" AND DETALLE = ") +
                                       cn.FormatoSQL(detalleRedondeo(origen)) + QStringLiteral(" ORDER BY ID"),
                                   r)) {
                const ErrorInfo e = cn.UltimoError();
                t.Deshacer();
                noSeCambio(e);
                return false;
            }
            if (!r.Eof()) {
                redondeo = qint64(clsFunciones::NoNuloNumero(r.Campo(0)));
                const bool mismoLado = igual(clsFunciones::NoNulo(r.Campo(1)),
                                             clsFunciones::NoNulo(rs.Campo(2)));
                const double importe = clsFunciones::NoNuloNumero(r.Campo(2));
                pesos = std::round((pesos + (mismoLado ? importe : -importe)) * 10000.0) / 10000.0;
                cuentaRedondeo = clsFunciones::NoNulo(r.Campo(3));
                sql += QStringLiteral(", IMPORTE = ") + cn.FormatoSQL(pesos, QStringLiteral("@"));
            }
            const qint64 id = qint64(clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("ID"))));
            MonedaDeOrigen registrada;
            if (const auto falla = leerOrigen(cn, id, registrada)) {
                t.Deshacer();
                Dialogos().MsgBox(QStringLiteral("No se cambió la cuenta: ") + *falla, vb::vbCritical, kAviso);
                return false;
            }
            // Back in the currency it was booked in, with the pesos it left
            // with, the line takes back the dollars it was booked with: a
            // rate is chosen only for a line that was never in that currency.
            const bool deVuelta = registrada.moneda == l.moneda->Numero();
            const bool recupera = deVuelta && unidades(registrada.pesos) == unidades(pesos);
            double cotizacion = recupera ? registrada.cotizacion : l.moneda->cotizacion;
            if (l.moneda->Extranjera() && !recupera) {
                QList<double> conocidas;
                if (const auto falla = cotizacionesConocidas(cn, comprobante, fechaLinea, *l.moneda, conocidas)) {
                    t.Deshacer();
                    Dialogos().MsgBox(QStringLiteral("No se cambió la cuenta: ") + *falla, vb::vbCritical, kAviso);
                    return false;
                }
                const auto enteros = centavosEnteros(pesos, *l.moneda, conocidas);
                if (!enteros.motivo.isEmpty()) {
                    t.Deshacer();
                    Dialogos().MsgBox(QStringLiteral("No se cambió la cuenta: ") + enteros.motivo, vb::vbCritical,
                                      kAviso);
                    return false;
                }
                cotizacion = enteros.cotizacion;
                if (enteros.inventada)
                    aviso = QStringLiteral("La línea de %1 pesos quedó en la cuenta %2 como %3 %4 a la cotización %5, "
                                           "la que da esos pesos: ninguna cotización de %4 guardada para %6 los da.")
                                .arg(FmtMoneda(QString::number(pesos, 'f', 4), 2), cuenta.trimmed(),
                                     FmtMoneda(QString::number(double(enteros.centavos) / 100.0, 'f', 2), 2),
                                     l.moneda->descripcion, textoCotizacion(cotizacion),
                                     fechaLinea.isValid()
                                         ? QStringLiteral("el ") + fechaLinea.toString(QStringLiteral("dd/MM/yyyy"))
                                         : QStringLiteral("el día de la línea"));
            }
            // What is kept of the booking: forgotten once the line is back in
            // that currency; kept when the line leaves the foreign currency
            // it is in and none other is kept for it.
            std::optional<MonedaDeOrigen> guardar;
            if (deVuelta) guardar = MonedaDeOrigen{};
            else if (propia.Extranjera() && propia.cotizacion > 0 && (registrada.moneda == 0 || registrada.moneda == propia.Numero()))
                guardar = MonedaDeOrigen{propia.Numero(), propia.cotizacion, pesosLeidos};
            if (guardar) {
                if (const auto falla = escribirOrigen(cn, id, *guardar)) {
                    t.Deshacer();
                    Dialogos().MsgBox(QStringLiteral("No se cambió la cuenta: ") + *falla, vb::vbCritical, kAviso);
                    return false;
                }
            }
            if (l.moneda->Extranjera() || redondeo)
                condicionImporte = QStringLiteral(" AND ABS(IMPORTE - ") + cn.FormatoSQL(pesosLeidos, QStringLiteral("@")) +
                                   QStringLiteral(") < 0.00005");
            sql += QStringLiteral(", MONEDA = ") + cn.FormatoSQL(l.moneda->codigo) + QStringLiteral(", COTIZACION = ") +
                   cn.FormatoSQL(cotizacion, QStringLiteral("@"));
        }
    }
    QStringList tarjeta = f.tarjetaOriginal;
    tarjeta.resize(5);
    if (!(esTarjeta && eraTarjeta)) {
        const QString valor = esTarjeta ? QStringLiteral("1") : QString();
        for (int i = 0; i < 5; ++i) {
            sql += QStringLiteral(", ") + QLatin1String(kTarjeta[i]) + QStringLiteral(" = ") + cn.FormatoSQL(valor);
            tarjeta[i] = valor;
        }
    }
    // The presentation is tested by the UPDATE itself, so no workstation can present the card between read and write.
    sql += QStringLiteral(" WHERE ") + donde + condicionImporte + QStringLiteral(" AND ISNULL(TJ_PRESENTACION, 0) <= 0");
    for (int i = 0; i < 5; ++i) sql += QStringLiteral(" AND ") + igualTexto(cn, QLatin1String(kTarjeta[i]), f.tarjetaOriginal.value(i));
    long afectadas = 0;
    if (!cn.EjecutarSQL(sql, &afectadas)) {
        t.Deshacer();
        noSeCambio(cn.UltimoError());
        return false;
    }
    if (afectadas != 1) {
        t.Deshacer();
        // Why the UPDATE refused: a presented card, or a line changed elsewhere.
        clsRecordset actual;
        QVariant presentacion;
        if (cn.AbrirRecordset(QStringLiteral("SELECT TJ_PRESENTACION FROM MV_ASIENTOS WHERE ") + donde, actual) && !actual.Eof())
            presentacion = actual.Campo(QStringLiteral("TJ_PRESENTACION"));
        if (!presentacion.isNull() && clsFunciones::TextoAMoneda(clsFunciones::NoNulo(presentacion)) > 0) {
            Dialogos().MsgBox(QStringLiteral("Esta tarjeta fue presentada con el numero ") + clsFunciones::NoNulo(presentacion) +
                                  QStringLiteral("\r\n debe quitarla de la presentacion antes de modificar"),
                              vb::vbInformation, kAviso);
            return false;
        }
        pedirRecarga(QStringLiteral("La línea ya no está como se cargó: otra estación la modificó."));
        return false;
    }
    if (redondeo) {
        long quitadas = 0;
        if (!cn.EjecutarSQL(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE ID = ") + QString::number(*redondeo) +
                                QStringLiteral(" AND DETALLE = ") +
                                cn.FormatoSQL(detalleRedondeo(clsFunciones::NoNulo(f.clave.valores[0]))),
                            &quitadas)) {
            t.Deshacer();
            noSeCambio(cn.UltimoError());
            return false;
        }
        if (quitadas != 1) {
            t.Deshacer();
            pedirRecarga(QStringLiteral("La línea ya no está como se cargó: otra estación la modificó."));
            return false;
        }
    }
    if (cuentas) {
        QSet<QString> cambiadas{clsFunciones::NoNulo(f.clave.valores[0]).trimmed().toUpper(), cuenta.trimmed().toUpper()};
        if (redondeo) cambiadas.insert(cuentaRedondeo.trimmed().toUpper());
        if (const auto falla = CabeceraRecibo::Actualizar(cn, *cuentas, comprobante, cambiadas)) {
            t.Deshacer();
            Dialogos().MsgBox(QStringLiteral("No se guardó la cuenta: ") + *falla, vb::vbCritical, kAviso);
            return false;
        }
    }
    if (!t.Confirmar()) {
        noSeCambio(t.Error());
        return false;
    }
    Grabados << QStringLiteral("La cuenta ") + cuenta.trimmed() + QStringLiteral(" de una línea de ") +
                    nombreComprobante(comprobante) + QStringLiteral(" quedó grabada.");
    FilaAsiento& g = m_modelo.FilaModificable(fila);
    g.clave.valores[0] = cuenta;
    g.cuentaOriginal = cuenta;
    g.tarjetaOriginal = tarjeta;
    m_modelo.setTexto(fila, ModeloAsientos::cCuenta, cuenta);
    m_modelo.setTexto(fila, ModeloAsientos::cClave, g.clave.Texto());
    if (aviso) Dialogos().MsgBox(*aviso, vb::vbInformation, kAviso);
    return true;
}

bool ModificaAsientos::Grabar() {
    const ComandoBD comando(gConexion(), QStringLiteral("Grabar"));
    struct Cambio {
        int fila;
        double importe;
    };
    QList<Cambio> cambios;
    // Each entry (voucher, period, month, entry number) must balance on its
    // own: two entries of one voucher that only balance together are refused.
    QHash<QString, qint64> saldos;
    for (int r = 1; r < m_modelo.Filas(); ++r) {
        const FilaAsiento& f = m_modelo.Fila(r);
        if (f.tipo != FilaAsiento::Tipo::Linea || f.clave.vacia()) continue;
        const QString lado = f.debeHaberOriginal.trimmed().toUpper();
        if (lado != QLatin1String("D") && lado != QLatin1String("H")) continue;
        const QString texto = m_modelo.Texto(r, lado == QLatin1String("D") ? ModeloAsientos::cDebe : ModeloAsientos::cHaber);
        // The cell holds what was typed, or the grid's own form of an amount.
        const std::optional<QString> tecleado = ImporteTecleado(texto);
        const double valor = tecleado ? clsFunciones::TextoAMoneda(*tecleado) : 0;
        if (!tecleado || valor < 0) {
            Dialogos().MsgBox(QStringLiteral("El importe de la línea ") + m_modelo.Texto(r, 0) +
                                  QStringLiteral(" no es válido: debe ser un número no negativo."),
                              vb::vbCritical, QStringLiteral("Aviso al Operador"));
            return false;
        }
        // The bound every money box keeps: the sums of the closing stay exact.
        if (!ComunCaja::ImporteAdmitido(valor)) {
            Dialogos().MsgBox(QStringLiteral("El importe de la línea ") + m_modelo.Texto(r, 0) +
                                  QStringLiteral(" no es válido: ") + ComunCaja::TextoImporteExcedido(),
                              vb::vbCritical, QStringLiteral("Aviso al Operador"));
            return false;
        }
        const double importe = comoSeGuarda(valor);
        const ClaveLinea& k = f.clave;
        QString asiento;
        for (int i : {6, 7, 8, 9, 1, 2, 5})
            asiento += clsFunciones::NoNulo(k.valores[i]).trimmed().toUpper() + QLatin1Char('|');
        saldos[asiento] += lado == QLatin1String("D") ? unidades(importe) : -unidades(importe);
        if (unidades(importe) != unidades(f.importeOriginal)) cambios << Cambio{r, importe};
    }
    if (std::any_of(saldos.cbegin(), saldos.cend(), [](qint64 saldo) { return saldo != 0; })) {
        Dialogos().MsgBox(QStringLiteral("El asiento no balancea."), vb::vbCritical, QStringLiteral("Aviso al Operador"));
        return false;
    }
    clsConexionBD& cn = gConexion();
    // The receipts whose lines change, with the accounts changed in each:
    // their headers follow in the same transaction.
    QHash<QString, std::pair<CabeceraRecibo::Comprobante, QSet<QString>>> recibos;
    for (const Cambio& c : cambios) {
        const ClaveLinea& k = m_modelo.Fila(c.fila).clave;
        const CabeceraRecibo::Comprobante v = comprobanteDe(k);
        if (!CabeceraRecibo::EsRecibo(v.tc)) continue;
        auto& r = recibos[(v.tc.trimmed() + QLatin1Char('|') + v.sucursal + QLatin1Char('|') + v.numero + QLatin1Char('|') +
                           v.letra)
                              .toUpper()];
        r.first = v;
        r.second.insert(clsFunciones::NoNulo(k.valores[0]).trimmed().toUpper());
    }
    CabeceraRecibo::Cuentas cuentas;
    if (!recibos.isEmpty()) {
        QString motivo;
        const auto leidas = CabeceraRecibo::LeerCuentas(cn, motivo);
        if (!leidas) {
            Dialogos().MsgBox(QStringLiteral("No se grabó ningún importe: ") + motivo, vb::vbCritical,
                              QStringLiteral("Aviso al Operador"));
            return false;
        }
        cuentas = *leidas;
    }
    {
        const EsperaBloqueo espera(cn, esperaBloqueo());
        clsConexionBD::Transaccion t(cn);
        if (!cambios.isEmpty() && !permiteGrabar(t)) return false;
        for (const Cambio& c : cambios) {
            const FilaAsiento& f = m_modelo.Fila(c.fila);
            const QString sql = QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = ") + cn.FormatoSQL(c.importe, QStringLiteral("@")) +
                                QStringLiteral(" WHERE ") + CondicionLinea(c.fila) + QStringLiteral(" AND [DEBE-HABER] = ") +
                                cn.FormatoSQL(f.debeHaberOriginal) + QStringLiteral(" AND ABS(IMPORTE - ") +
                                cn.FormatoSQL(f.importeOriginal, QStringLiteral("@")) + QStringLiteral(") < 0.00005");
            long afectadas = 0;
            if (!cn.EjecutarSQL(sql, &afectadas)) {
                const ErrorInfo e = cn.UltimoError();
                t.Deshacer();
                Dialogos().MsgBox(QStringLiteral("No se grabó ningún importe: ") + e.descripcion, vb::vbCritical,
                                  QStringLiteral("Aviso al Operador"));
                return false;
            }
            if (afectadas != 1) {
                t.Deshacer();
                pedirRecarga(QStringLiteral("No se grabó ningún importe: la línea ") + m_modelo.Texto(c.fila, 0) +
                             QStringLiteral(" ya no está como se cargó (otra estación la modificó)."));
                return false;
            }
        }
        for (const auto& [comprobante, cambiadas] : std::as_const(recibos)) {
            if (const auto falla = CabeceraRecibo::Actualizar(cn, cuentas, comprobante, cambiadas)) {
                t.Deshacer();
                Dialogos().MsgBox(QStringLiteral("No se grabó ningún importe: ") + *falla, vb::vbCritical,
                                  QStringLiteral("Aviso al Operador"));
                return false;
            }
        }
        if (!t.Confirmar()) {
            Dialogos().MsgBox(QStringLiteral("No se grabó ningún importe: ") + t.Error().descripcion, vb::vbCritical,
                              QStringLiteral("Aviso al Operador"));
            return false;
        }
    }
    for (const Cambio& c : cambios) m_modelo.FilaModificable(c.fila).importeOriginal = c.importe;
    QStringList nombrados;
    for (const Cambio& c : cambios) {
        const QString n = nombreComprobante(comprobanteDe(m_modelo.Fila(c.fila).clave));
        if (!nombrados.contains(n)) nombrados << n;
    }
    if (!nombrados.isEmpty())
        Grabados << QStringLiteral("Los importes corregidos de ") + nombrados.join(QStringLiteral(", ")) +
                        QStringLiteral(" quedaron grabados.");
    emit cerrarVentana();
    return true;
}

QString ModificaAsientos::cuentaNoHallada(const QString& noExiste) {
    const clsConexionBD& cn = gConexion();
    if (cn.Errores().isEmpty()) return noExiste;
    return QStringLiteral("No se pudo comprobar la cuenta: ") + cn.Errores().first().descripcion.trimmed() +
           QStringLiteral("\r\nNo se modificó nada.");
}

bool ModificaAsientos::Reemplazar() {
    // A held database is waited for once and said once.
    const ComandoBD comando(gConexion(), QStringLiteral("Reemplazar"));
    const QString origenTipeado = Texto(CtaOrigen).trimmed(), destinoTipeado = Texto(CtaDestino).trimmed();
    FiltrosAsientos f;
    f.fechaDesde = Texto(FechaDesde).trimmed();
    f.fechaHasta = Texto(FechaHasta).trimmed();
    // The range is checked before the question, so a Yes always has one.
    if (f.fechaDesde.isEmpty()) {
        Dialogos().MsgBox(QStringLiteral("DEBE INFORMAR LA FECHA DESDE"));
        return false;
    }
    if (f.fechaHasta.isEmpty()) {
        Dialogos().MsgBox(QStringLiteral("DEBE INFORMAR LA FECHA HASTA"));
        return false;
    }
    // Read as every date box reads a typed date, and used in that one form.
    for (QString* d : {&f.fechaDesde, &f.fechaHasta}) {
        const auto dia = LeerFechaTecleada(*d);
        if (!dia) {
            Dialogos().MsgBox(QStringLiteral("La fecha ") + *d + QStringLiteral(" no es válida."));
            return false;
        }
        *d = dia->toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (Dialogos().MsgBox(QStringLiteral("Este proceso reemplaza la cuenta ") + origenTipeado + QStringLiteral(" por la cuenta ") +
                              destinoTipeado + QStringLiteral("\r\n-Esta seguro de continuar?"),
                          vb::vbYesNo | vb::vbDefaultButton2, QStringLiteral("Atención")) != vb::vbYes)
        return false;
    emit progresoTexto(0, QStringLiteral("ACTUALIZANDO CUENTA"));
    if (origenTipeado.isEmpty()) {
        Dialogos().MsgBox(QStringLiteral("DEBE INFORMAR LA CUENTA ORIGEN"));
        return false;
    }
    if (destinoTipeado.isEmpty()) {
        Dialogos().MsgBox(QStringLiteral("DEBE INFORMAR LA CUENTA DESTINO"));
        return false;
    }
    QString origen = origenTipeado, destino = destinoTipeado;
    clsRecordset rs;
    bool opcional = false;
    if (!ExisteCuenta(origen, rs, true, opcional)) {
        Dialogos().MsgBox(cuentaNoHallada(QStringLiteral("NO EXISTE LA CUENTA ORIGEN")));
        return false;
    }
    opcional = false;
    if (!ExisteCuenta(destino, rs, true, opcional)) {
        Dialogos().MsgBox(cuentaNoHallada(QStringLiteral("NO EXISTE LA CUENTA DESTINO")));
        return false;
    }
    f.cuentaDesde = Texto(CuentaDesde).trimmed();
    f.cuentaHasta = Texto(CuentaHasta).trimmed();
    f.tc = Texto(Tc).trimmed();
    f.unegocio = Texto(UNegocio).trimmed();
    clsConexionBD& cn = gConexion();
    const QString filtro = ArmarFiltroAsientos(cn, f);
    clsConexionBD::Transaccion t(cn);
    if (const auto motivo = monedaReemplazo(cn, origen, destino, filtro)) {
        t.Deshacer();
        Dialogos().MsgBox(QStringLiteral("No se reemplazó la cuenta: ") + *motivo + QStringLiteral(" No se modificó nada."));
        return false;
    }
    const int avance[] = {20, 50, 100};
    int paso = 0;
    for (const char* tabla : {"MV_ASIENTOS", "V_MV_CPTE", "C_MV_CPTE"}) {
        const QString sql = QStringLiteral("UPDATE ") + QLatin1String(tabla) + QStringLiteral(" SET CUENTA = ") +
                            cn.FormatoSQL(destino) + QStringLiteral(" where (CUENTA = ") + cn.FormatoSQL(origen) +
                            QStringLiteral(") ") + filtro;
        if (!cn.EjecutarSQL(sql)) {
            const ErrorInfo e = cn.UltimoError();
            t.Deshacer();
            Dialogos().MsgBox(QStringLiteral("No se reemplazó la cuenta: falló ") + QLatin1String(tabla) +
                              QStringLiteral(" (") + e.descripcion + QStringLiteral("). No se modificó nada."));
            return false;
        }
        const int p = avance[paso++];
        emit progresoTexto(p, p == 100 ? QStringLiteral("..") : QStringLiteral("ACTUALIZANDO CUENTA"));
    }
    if (!t.Confirmar()) {
        Dialogos().MsgBox(QStringLiteral("No se reemplazó la cuenta: ") + t.Error().descripcion);
        return false;
    }
    return true;
}

bool ModificaAsientos::GeneraHTML(const QString& archivo, QString* error) const {
    const QString carpeta = QDir::toNativeSeparators(CarpetaDatos());
    QStringList l = {QStringLiteral("<html>"), QString(), QStringLiteral("</head>"), QString(),
                     QStringLiteral("<body background=\"") + carpeta.toHtmlEscaped() + QStringLiteral("/stone.jpg\" text=\"navy\">"),
                     QStringLiteral("<br>"),
                     QStringLiteral("<H2 ALIGN = LEFT>Planilla Control de Comprobantes</H2>"),
                     QStringLiteral("<HR>"), QStringLiteral("<br>"), QStringLiteral("<br>"),
                     QStringLiteral("<TABLE Border=2 ALIGN = LEFT>"), QStringLiteral("<font size= \"1\">"),
                     QStringLiteral("<TR>")};
    const int columnas = m_modelo.Columnas();
    for (int c = 0; c < columnas; ++c) {
        const QString h = m_modelo.Encabezado(c).trimmed();
        const int n = c <= 5 ? 0 : c == 6 ? 24 : 8;
        const QString puntos(n, QLatin1Char('.'));
        const bool clave = h.compare(QLatin1String("CLAVE"), Qt::CaseInsensitive) == 0;
        l << QStringLiteral("<TH bgcolor = \"yellow\">") + (clave ? QString() : (puntos + h + puntos).toHtmlEscaped());
    }
    for (int r = 1; r < m_modelo.Filas(); ++r) {
        QString linea = QStringLiteral("<TR> ");
        for (int c = 0; c < columnas; ++c) {
            const QString t = m_modelo.Texto(r, c).trimmed();
            const bool clave = m_modelo.Encabezado(c).trimmed().compare(QLatin1String("CLAVE"), Qt::CaseInsensitive) == 0;
            linea += QStringLiteral("<TD>") + (clave || t.isEmpty() ? QStringLiteral("&nbsp") : t.toHtmlEscaped());
        }
        l << linea;
    }
    l << QStringLiteral("</FONT>") << QStringLiteral("</TABLE>") << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return EscribirArchivoEntero(archivo, clsFunciones::HaciaWindows1252(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
                                 error);
}

void ModificaAsientos::Reporte() {
    const QString archivo = clsFunciones::AgregarBarra(CarpetaDatos()) + QStringLiteral("pcc2.xls");
    QString error;
    if (!GeneraHTML(archivo, &error)) {
        Dialogos().MsgBox(QStringLiteral("No se pudo escribir la planilla ") + archivo + QStringLiteral(": ") + error,
                          vb::vbCritical, kAviso);
        return;
    }
    const bool quotear = archivo.contains(QLatin1Char(' ')) && !archivo.contains(QLatin1Char('"'));
    using ProgramaEscritorio::Respuesta;
    const Respuesta programa = ProgramaEscritorio::Para(QStringLiteral("application/vnd.ms-excel"));
    // A desktop that did not answer in time says nothing of a program: the
    // sheet is not opened on a guess, and the user is told where it stays.
    QString motivo;
    if (programa == Respuesta::SinRespuesta)
        motivo = QStringLiteral("el escritorio no respondió a tiempo si hay un programa de planillas de cálculo que la abra");
    else if (programa == Respuesta::NoHay ||
             !clsEstacion::AbrirArchivo(quotear ? QLatin1Char('"') + archivo + QLatin1Char('"') : archivo, 6))
        motivo = QStringLiteral("no hay un programa de planillas de cálculo instalado que la abra");
    if (!motivo.isEmpty())
        Dialogos().MsgBox(QStringLiteral("No se pudo abrir la planilla: ") + motivo +
                              QStringLiteral(". La planilla quedó grabada en ") + archivo + QLatin1Char('.'),
                          vb::vbExclamation, kAviso);
}

// ---- The grid's cell editor --------------------------------------------------

namespace {
ModificaAsientos::Lanzador& lanzador() {
    static ModificaAsientos::Lanzador l;
    return l;
}
}  // namespace

void ModificaAsientos::EstablecerLanzador(Lanzador l) { lanzador() = std::move(l); }

void ModificaAsientos::CeldaActual(int fila, int col) {
    m_campoActivo = kEditorCelda;
    const bool cuenta = col == ModeloAsientos::cCuenta && m_modelo.Editable(fila, col);
    m_etiquetaEditor = cuenta ? QStringLiteral("MA_CUENTAS") : QString();
    habilitar(QStringLiteral("CONSULTAR"), cuenta);
}

bool ModificaAsientos::TerminarEdicion(int fila, int col, QString& texto) {
    if (m_cargando || !m_modelo.Editable(fila, col)) return true;
    if (col == ModeloAsientos::cCuenta) {
        // The check and the save of the line's account are one command: a
        // held database is waited for once and said once.
        const ComandoBD comando(gConexion(), kTitulo);
        const QString descripcion = m_modelo.Texto(fila, ModeloAsientos::cDescripcion);
        const QString medio = m_modelo.Texto(fila, ModeloAsientos::cPrincipal);
        if (!ValidaCuentaCelda(fila, texto)) return false;
        const int carga = m_cargas;
        if (!GuardarCuentaCelda(fila, m_cuentaResuelta) && carga == m_cargas) {
            // Nothing was stored: the row shows what the line still holds.
            m_modelo.setTexto(fila, ModeloAsientos::cDescripcion, descripcion);
            m_modelo.setTexto(fila, ModeloAsientos::cPrincipal, medio);
        }
    } else {
        // A typed amount is shown as the grid shows every amount; a text
        // that is no amount stays as typed, for GRABAR to refuse.
        const QString t = texto.trimmed();
        const bool importe = col == ModeloAsientos::cDebe || col == ModeloAsientos::cHaber;
        const std::optional<QString> tecleado = importe ? ImporteTecleado(t) : std::nullopt;
        m_modelo.setTexto(fila, col, tecleado ? FmtMoneda(*tecleado) : t);
    }
    CalculaDiferenciaDH(QString(), true);
    return true;
}

QString ModificaAsientos::ParametroVerAsiento(int fila) const {
    if (fila < 1 || fila >= m_modelo.Filas()) return {};
    const FilaAsiento& f = m_modelo.Fila(fila);
    QString tc, sucursal, numero, letra;
    if (f.tipo == FilaAsiento::Tipo::Linea) {
        tc = clsFunciones::NoNulo(f.clave.valores[6]);
        sucursal = clsFunciones::NoNulo(f.clave.valores[7]);
        numero = clsFunciones::NoNulo(f.clave.valores[8]);
        letra = clsFunciones::NoNulo(f.clave.valores[9]);
    } else if (f.tipo == FilaAsiento::Tipo::Cabecera) {
        const QString t = m_modelo.Texto(fila, ModeloAsientos::cCuenta);
        const int p = t.lastIndexOf(QLatin1Char(' '));
        const QString id = t.mid(p + 1);
        if (p < 0 || id.size() != 13) return {};
        tc = t.left(p);
        sucursal = id.left(4);
        numero = id.mid(4, 8);
        letra = id.right(1);
    } else {
        return {};
    }
    return CamposParametro()
        .Campo(QStringLiteral("@TC="), tc)
        .Campo(QStringLiteral("@Sucursal="), sucursal)
        .Campo(QStringLiteral("@Numero="), numero)
        .Campo(QStringLiteral("@Letra="), letra)
        .Cerrar()
        .Texto();
}

void ModificaAsientos::MenuGrilla(int fila) {
    FrmMenus& menus = FrmMenus::Compartido();
    if (QAction* a = menus.Control(QStringLiteral("MNU_Emergente_XV_VerDetalle"))) a->setVisible(false);
    if (QAction* a = menus.Control(QStringLiteral("MNU_Emergente_XV_VerAsiento"))) a->setVisible(true);
    menus.PRespuesta.clear();
    QMenu* menu = menus.Menu(QStringLiteral("MNU_Emergente_XV"));
    if (!menu) return;
    MostrarEmergente(menu);
    if (menus.PRespuesta.compare(QLatin1String("VerAsiento"), Qt::CaseInsensitive) != 0) return;
    const QString parametro = ParametroVerAsiento(fila);
    if (parametro.isEmpty()) return;
    if (lanzador()) {
        lanzador()(QStringLiteral("shell:Ledvor"), parametro);
        return;
    }
    QString comando = QStringLiteral("shell:Ledvor"), adicional = parametro;
    qint64 resultado = 0;
    MenuExes(comando, adicional, resultado);
}
