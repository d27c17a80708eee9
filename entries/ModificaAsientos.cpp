/*
 * Loads accounting entry lines chosen by the filter boxes into the grid, sums debit and credit,
 * and checks the accounts typed in boxes and cells. CmdEjecutar guards and reports a load;
 * cargarAsientos reads the lookup data first, then walks the lines, puts a heading row over each
 * run of one voucher and hands the finished list to the model at once. m_cargando turns commands
 * away while the load lets events run, and m_falla keeps the reason of its first failed read.
 * m_campoActivo, set on focus or right click, decides what CONSULTAR searches. The window learns
 * of changes through signals.
 */
#include "ModificaAsientos.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdint>
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif
#include <stdexcept>

#include "Dialogos.h"
#include "Dll_Display.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"
#include "FinPrograma.h"
#include "ImporteTecleado.h"
#include "ModConfiguracion.h"
#include "ModConsultaLike.h"
#include "ModFormato.h"
#include "ModSentencias.h"
#include "UnaVezPorValor.h"
#include "clsBuscador.h"
#include "clsCampos.h"
#include "clsConexionBD.h"
#include "FechaTecleada.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {

const QString kTituloAviso = QStringLiteral("Aviso al Operador...");
// The load lets the window breathe this often, not at every record.
constexpr qint64 kIntervaloEventosMs = 25;

QString nn(const QVariant& v) { return clsFunciones::NoNulo(v); }
QString norm(const QString& s) { return s.trimmed().toUpper(); }
bool igual(const QString& a, const QString& b) { return norm(a) == norm(b); }

// An amount rounded to the configured decimals, as FmtMoneda shows it.
double redondeado(double v) {
    // The amount is formatted and read back, so totals add the figures the formatter would show,
    // not the double's hidden decimals.
    return clsFunciones::TextoAMoneda(FmtMoneda(QString::number(v, 'f', 4), -1, false));
}

// A blank stays blank here; a missing amount must not turn into a formatted zero.
QString Importe(const QString& texto) { return texto.trimmed().isEmpty() ? QString() : FmtMoneda(texto); }

// An amount cell, as typed or in the grid's own form; what is no amount
// counts nothing (GRABAR refuses it).
double importeCelda(const QString& texto) {
    const std::optional<QString> tecleado = ImporteTecleado(texto);
    return tecleado ? clsFunciones::TextoAMoneda(*tecleado) : 0;
}

// A number in the display's plain form: decimal comma, no grouping, no
// trailing zeros.
QString numeroLlano(double v) {
    // With a decimal comma, 1234.5 goes from "1234.5000" to "1234.5" and ends as "1234,5". The
    // loop stops once the point is gone, so 100 keeps its own zeros.
    QString s = QString::number(v, 'f', 4);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is cut down to "-0"; the sign is
    // dropped.
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s.replace(QLatin1Char('.'), SeparadorDecimal());
}

// Sets and hashes filled from one query are searched with values from another, so both sides must
// build their keys here. The bars keep the parts apart: "1|23" and "12|3" stay different.
QString claveVoucher(const QString& tc, const QString& suc, const QString& num, const QString& letra) {
    return norm(tc) + QLatin1Char('|') + norm(suc) + QLatin1Char('|') + norm(num) + QLatin1Char('|') + norm(letra);
}

ErrorInfo errorDe(const QString& texto) {
    ErrorInfo e;
    e.numero = -1;
    e.descripcion = texto;
    return e;
}

const char* const kCamposTarjeta[] = {"TJ_NroSocio", "TJ_NroCupon", "TJ_Cuotas", "TJ_Autorizo", "TJ_Observaciones"};

// The same value, of the same type: what the load shows of both is the same.
bool mismoValor(const QVariant& a, const QVariant& b) {
    // The type is compared first because QVariant can call an int and a long long equal. A false
    // "different" costs completarPrincipales only some repeated work.
    return a.typeId() == b.typeId() && a.isNull() == b.isNull() && a == b;
}

// SECUENCIA 1 as the line's text shows it, with no text made for a number.
bool esUno(const QVariant& v) {
    // A null integer is not 1. Types outside the integer cases go by their text, which must be
    // exactly "1", so "01" does not count.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return !v.isNull() && v.toLongLong() == 1;
    default: return nn(v) == QLatin1String("1");
    }
}

// A large load writes tens of megabytes of rows once, into fresh memory: on
// Linux that memory asks for large pages, so the load does not stop for a
// page fault every 4 KB. Smaller loads do not span a large page and are left
// as they are.
void PaginasGrandes(void* inicio, size_t bytes) {
#ifdef Q_OS_LINUX
    constexpr std::uintptr_t kPagina = std::uintptr_t(2) << 20;
    // The start is rounded up and the end down to whole 2 MB pages, so the advice stays inside the
    // block. A block of 10 MB starting at 3 MB gives 4 to 12 MB. When no whole page fits, hasta is
    // not above desde and nothing is asked. The result is ignored because the call is only a hint.
    const std::uintptr_t desde = (reinterpret_cast<std::uintptr_t>(inicio) + kPagina - 1) & ~(kPagina - 1);
    const std::uintptr_t hasta = (reinterpret_cast<std::uintptr_t>(inicio) + bytes) & ~(kPagina - 1);
    if (hasta > desde) madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_HUGEPAGE);
#else
    Q_UNUSED(inicio);
    Q_UNUSED(bytes);
#endif
}

// The texts of the load's numbers, each made once: amounts by their exact
// value (bits, so -0 keeps its own text), line numbers by position.
class TextosCompartidos {
public:
    // Amounts are shown as the money formatter writes them; a missing one
    // stays blank.
    const QString cero = Importe(QStringLiteral("0"));
    QString De(const QVariant& v) {
        return UnaVezPorValor(m_importes, v, [&] { return Importe(nn(v)); }, kMaximo);
    }
    const QString& Numero(int n) {
        while (m_numeros.size() <= n) m_numeros << QString::number(m_numeros.size());
        return m_numeros[n];
    }

private:
    // A day of all different amounts keeps a bounded memo.
    static constexpr qsizetype kMaximo = 1 << 16;
    QHash<quint64, QString> m_importes;
    QStringList m_numeros;
};

// These codes have their voucher header looked up by main account as well as by id; other codes go
// by id alone.
bool esCompra(const QString& tc) {
    static const QStringList compras = {QStringLiteral("FCC"), QStringLiteral("NCC"), QStringLiteral("NDC"),
                                        QStringLiteral("FPC"), QStringLiteral("NCCP")};
    return compras.contains(norm(tc));
}

}  // namespace

const std::array<ModificaAsientos::DefinicionCaja, ModificaAsientos::kCajas>& ModificaAsientos::Cajas() {
    // A box's number is its position here and in m_textos, so the order must match the box
    // constants. The second text is the tag CmdConsultar turns into a search; a box with an empty
    // tag has none.
    static const std::array<DefinicionCaja, kCajas> cajas = {{
        {"CuentaDesde", "MA_CUENTAS", 15},
        {"CuentaHasta", "MA_CUENTAS", 15},
        {"FechaDesde", "FECHA", 10},
        {"FechaHasta", "FECHA", 10},
        {"SUCURSAL", "", 4},
        {"USUARIO", "TA_USUARIOS", 50},
        {"TC", "Vt_TA_CPTE", 4},
        {"NUMERO", "", 8},
        {"LETRA", "", 1},
        {"UNEGOCIO", "V_TA_UNIDADNEGOCIO", 4},
        {"CTAORIGEN", "MA_CUENTAS", 15},
        {"CTADESTINO", "MA_CUENTAS", 15},
        {"ContieneCuenta", "MA_CUENTAS", 15},
    }};
    return cajas;
}

ModificaAsientos::ModificaAsientos(QObject* padre) : QObject(padre) {}
ModificaAsientos::~ModificaAsientos() = default;

void ModificaAsientos::setTexto(int caja, const QString& texto) {
    // An unchanged text sends no signal, so a listener that writes the same text back does not
    // start a loop.
    if (caja < 0 || caja >= kCajas || m_textos[caja] == texto) return;
    m_textos[caja] = texto;
    emit cajaCambiada(caja);
}

void ModificaAsientos::habilitar(const QString& tag, bool valor) {
    m_items.insert(tag, valor);
    emit itemBarra(tag, valor);
}

void ModificaAsientos::Cargar() {
    InicializaGrids();
    habilitar(QStringLiteral("NUEVO"), false);
    habilitar(QStringLiteral("BORRAR"), false);
    habilitar(QStringLiteral("GRABAR"), true);
    habilitar(QStringLiteral("CERRAR"), true);
    habilitar(QStringLiteral("CANCELAR"), true);
    habilitar(QStringLiteral("CONSULTAR"), true);
    habilitar(QStringLiteral("PLANILLA"), false);
    habilitar(QStringLiteral("REPORTE"), true);

    bool marca = false;
    // A starting voucher fills its four boxes and runs the load at once. The mark is acted on
    // separately, even when no voucher comes with it.
    const std::optional<ComprobanteInicio> c = TomarComprobanteInicio(Estado().gParametroAdicional, &marca);
    if (marca) m_ventanaNormal = true;
    if (c) {
        setTexto(Tc, c->tc);
        setTexto(Sucursal, c->sucursal);
        setTexto(Numero, c->numero);
        setTexto(Letra, c->letra);
        CmdEjecutar();
    }
}

// The column count is taken from DatosCabecera at this moment, so a change of that option shows at
// the next load or CANCELAR.
void ModificaAsientos::InicializaGrids() { m_modelo.Inicializar(DatosCabecera); }

// ContieneCuenta is left out on purpose: as a condition on lines it would hide the other lines of
// the entry. cargarAsientos applies it to vouchers.
FiltrosAsientos ModificaAsientos::filtros() const {
    FiltrosAsientos f;
    // Typed dates are read as every date box reads them.
    f.fechaDesde = FechaTecleada(Texto(FechaDesde).trimmed());
    f.fechaHasta = FechaTecleada(Texto(FechaHasta).trimmed());
    f.cuentaDesde = Texto(CuentaDesde).trimmed();
    f.cuentaHasta = Texto(CuentaHasta).trimmed();
    f.usuario = Texto(Usuario).trimmed();
    f.tc = Texto(Tc).trimmed();
    f.sucursal = Texto(Sucursal).trimmed();
    f.numero = Texto(Numero).trimmed();
    f.letra = Texto(Letra).trimmed();
    f.unegocio = Texto(UNegocio).trimmed();
    return f;
}

void ModificaAsientos::mostrarError(const ErrorInfo& e, const QString& rutina) {
    ErrorInfo error = e;
    // An error object that holds no error still gets a text, so the message does not come up
    // empty.
    if (!error.hayError()) error = errorDe(QStringLiteral("Error desconocido"));
    clsFunciones::MensajeError(error, vb::vbOKOnly | vb::vbCritical, rutina);
}

bool ModificaAsientos::abrir(const QString& sql, clsRecordset& rs) {
    clsConexionBD& cn = gConexion();
    // Counts the reads of one load; cargarAsientos sets it back to 0.
    ++m_consultas;
    if (cn.AbrirRecordset(sql, rs)) return true;
    // The load stops at its first read that failed; the reason is kept for
    // its one message.
    if (m_falla.isEmpty()) {
        const QString causa = cn.Errores().isEmpty() ? QString() : cn.Errores().first().descripcion.trimmed();
        m_falla = causa.isEmpty() ? QStringLiteral("la base de datos no respondió.") : causa;
    }
    return false;
}

bool ModificaAsientos::CmdEjecutar() {
    // The load processes events, so the button can be pressed again before it ends. That second
    // call is refused instead of entering the load twice.
    if (m_cargando) return false;
    // The load is one command: a held database is waited for once and said
    // once, with the command's name.
    const ComandoBD comando(gConexion(), QStringLiteral("Ejecutar"));
    m_cargando = true;
    m_falla.clear();
    emit cargandoCambio(true);
    bool leido = false;
    // An exception is turned into the failure text, so the code below still clears m_cargando and
    // tells the window the load is over. Without that, later commands would be turned away for
    // good.
    try {
        leido = cargarAsientos();
    } catch (const std::exception& e) {
        m_falla = QString::fromUtf8(e.what());
    }
    if (!leido) {
        // Lines that were not all read are not shown, nor their balance.
        InicializaGrids();
        m_textoSuma.clear();
        m_desbalance = false;
        emit sumaCambiada();
    }
    m_cargando = false;
    emit cargandoCambio(false);
    emit grillaCargada();
    // By now the window has left its loading state, so it is not held in it while the message is
    // open. A command that was stopped gets no second message here.
    if (!leido && !m_falla.isEmpty() && !ComandoDetenido(gConexion()))
        Dialogos().MsgBox(QStringLiteral("No se pudieron leer los asientos: ") + m_falla +
                              QStringLiteral("\r\nNo se muestra ningún asiento."),
                          vb::vbOKOnly | vb::vbCritical, kTitulo);
    return leido;
}

// What the lines need besides their own record, read once per load.
struct ModificaAsientos::Auxiliares {
    QSet<QString> conCuenta;                  // entries (voucher, date, entry number) with the "contains" account
    // entry -> main account, its description; read only when a voucher's
    // first line is not among the loaded ones
    QHash<QString, QPair<QString, QString>> principal;
    bool principalesLeidos = false;
    QHash<QString, QPair<QString, QString>> ventas;     // TC|id -> province, tax number
    QHash<QString, QPair<QString, QString>> compras;    // TC|account|id -> province, tax number
    QHash<QString, QPair<QString, QString>> adicional;  // account -> province, tax number
    QHash<QString, QString> provincias;      // province code -> description
};

namespace {
// The vouchers of the selection, read once and joined by their key.
QString VouchersFiltrados(const QString& filtro) {
    // DISTINCT is what keeps the join from multiplying rows: a voucher with three selected lines
    // would otherwise bring each of its X lines three times. The outer query must name its table
    // X.
    return QStringLiteral(" INNER JOIN (SELECT DISTINCT MV_ASIENTOS.TC, MV_ASIENTOS.SUCURSAL, "
                          "MV_ASIENTOS.NUMERO, MV_ASIENTOS.LETRA ") +
           DesdeAsientosFiltrados(filtro) +
           QStringLiteral(") F ON X.TC = F.TC AND X.SUCURSAL = F.SUCURSAL AND X.NUMERO = F.NUMERO "
                          "AND X.LETRA = F.LETRA");
}
}  // namespace

// Returns false at the first read that fails. Without DatosCabecera only the "contains" read can
// be needed, and with that box empty nothing is read.
bool ModificaAsientos::leerAuxiliares(const QString& filtro, Auxiliares& aux) {
    clsConexionBD& cn = gConexion();
    const QString contiene = Texto(ContieneCuenta).trimmed();
    const QString vouchers = VouchersFiltrados(filtro);
    clsRecordset rs;
    if (!contiene.isEmpty()) {
        // Looks at all the lines of the selected vouchers, not only at the selected ones, so an
        // entry is found even when its line with this account falls outside the filter. The keys
        // are voucher, date and entry number, in the same form cargarAsientos builds to search the
        // set.
        const QString sql =
            QStringLiteral("SELECT DISTINCT X.TC, X.SUCURSAL, X.NUMERO, X.LETRA, X.FECHA, X.[NUMERO ASIENTO] "
                           "FROM MV_ASIENTOS X") + vouchers + QStringLiteral(" WHERE X.CUENTA = ") +
            cn.FormatoSQL(contiene);
        if (!abrir(sql, rs)) return false;
        for (; !rs.Eof(); rs.MoveNext())
            aux.conCuenta.insert(claveVoucher(nn(rs["TC"]), nn(rs["SUCURSAL"]), nn(rs["NUMERO"]), nn(rs["LETRA"])) +
                                 QLatin1Char('|') + nn(rs["FECHA"]) + QLatin1Char('|') + nn(rs["NUMERO ASIENTO"]));
    }
    if (!DatosCabecera) return true;
    // Voucher headers: the first row of a voucher counts, as a lookup would.
    if (!abrir(CabecerasAsientos(filtro), rs)) return false;
    const int iOrigen = rs.IndiceCampo(QStringLiteral("ORIGEN")), iTc = rs.IndiceCampo(QStringLiteral("TC")),
              iId = rs.IndiceCampo(QStringLiteral("IDCOMPROBANTE")), iCuenta = rs.IndiceCampo(QStringLiteral("CUENTA")),
              iProvincia = rs.IndiceCampo(QStringLiteral("IDprovincia")),
              iDocumento = rs.IndiceCampo(QStringLiteral("DOCUMENTONUMERO"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const bool compra = nn(rs.Campo(iOrigen)) == QLatin1String("C");
        // A purchase with TC "fcc", account 2101 and id 000100000012A gets the key
        // "FCC|2101|000100000012A"; a sale leaves the account out. completarPrincipales must build
        // the same form, though it picks the table by esCompra(tc) and not by ORIGEN.
        QString k = norm(nn(rs.Campo(iTc))) + QLatin1Char('|');
        if (compra) k += norm(nn(rs.Campo(iCuenta))) + QLatin1Char('|');
        k += norm(nn(rs.Campo(iId)));
        auto& destino = compra ? aux.compras : aux.ventas;
        if (!destino.contains(k)) destino.insert(k, {nn(rs.Campo(iProvincia)), nn(rs.Campo(iDocumento))});
    }
    // Read whole, whatever the selection. insert replaces, so here and in the provinces the last
    // row of a repeated code counts, while for the headers above it is the first.
    if (!abrir(QStringLiteral("SELECT CODIGO, PROVINCIA, NUMERO_DOCUMENTO FROM MA_CUENTASADIC"), rs))
        return false;
    for (; !rs.Eof(); rs.MoveNext())
        aux.adicional.insert(norm(nn(rs["CODIGO"])), {nn(rs["PROVINCIA"]), nn(rs["NUMERO_DOCUMENTO"])});
    if (!abrir(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_ESTADOS"), rs))
        return false;
    for (; !rs.Eof(); rs.MoveNext()) aux.provincias.insert(norm(nn(rs["CODIGO"])), nn(rs["DESCRIPCION"]));
    return true;
}

bool ModificaAsientos::leerPrincipales(const QString& filtro, Auxiliares& aux) {
    // Set before the read, so a selection whose answer is empty is still asked only once per load.
    aux.principalesLeidos = true;
    // The LEFT JOIN keeps a first line whose account is not in MA_CUENTAS; its description is then
    // blank.
    const QString principales =
        QStringLiteral("SELECT X.TC, X.SUCURSAL, X.NUMERO, X.LETRA, X.MES_OPERATIVO, X.[NUMERO ASIENTO], X.CUENTA, "
                       "C.DESCRIPCION FROM MV_ASIENTOS X") +
        VouchersFiltrados(filtro) + QStringLiteral(" LEFT JOIN MA_CUENTAS C ON X.CUENTA = C.CODIGO WHERE X.SECUENCIA = 1");
    clsRecordset rs;
    if (!abrir(principales, rs)) return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        // Voucher, month and entry number, in the order completarPrincipales joins clave and
        // entrada.
        const QString k = claveVoucher(nn(rs["TC"]), nn(rs["SUCURSAL"]), nn(rs["NUMERO"]), nn(rs["LETRA"])) +
                          QLatin1Char('|') + nn(rs["MES_OPERATIVO"]) + QLatin1Char('|') + nn(rs["NUMERO ASIENTO"]);
        aux.principal.insert(k, {nn(rs["CUENTA"]), nn(rs["DESCRIPCION"])});
    }
    return true;
}

// Fills columns 12 and 13 of the rows from c.desde to the end of the list, so it has to run before
// the next voucher's heading is appended. c.primera is the index of the loaded first line,
// negative when there is none. False means that the read of the first lines failed.
bool ModificaAsientos::completarPrincipales(const QString& filtro, Auxiliares& aux, QVector<FilaAsiento>& filas,
                                            const Comprobante& c) {
    // Key values of a line: 2 MES_OPERATIVO, 5 [NUMERO ASIENTO], 6-9 the voucher.
    const auto voucher = [](const FilaAsiento& f) {
        return claveVoucher(nn(f.clave.valores[6]), nn(f.clave.valores[7]), nn(f.clave.valores[8]),
                            nn(f.clave.valores[9]));
    };
    // The pointer stays good because no row is added to the list in here.
    const FilaAsiento* primera = c.primera >= 0 ? &filas[c.primera] : nullptr;
    // Lines that all wrote the voucher in the same letters are all the first
    // line's voucher: no key to build for them.
    const bool todasDeLaPrimera = primera && c.exacto;
    const QString vPrimera = primera && !todasDeLaPrimera ? voucher(*primera) : QString();
    const FilaAsiento* previa = nullptr;
    QString principalTexto, provincia;
    for (qsizetype i = c.desde; i < filas.size(); ++i) {
        FilaAsiento& f = filas[i];
        const auto& v = f.clave.valores;
        // Lines of one entry share the same main-account texts.
        bool mismaEntrada = previa && mismoValor(v[2], previa->clave.valores[2]) &&
                            mismoValor(v[5], previa->clave.valores[5]);
        for (int k = 6; mismaEntrada && !c.exacto && k <= 9; ++k)
            mismaEntrada = mismoValor(v[k], previa->clave.valores[k]);
        if (!mismaEntrada) {
            const QString tc = nn(v[6]), id = nn(v[7]) + nn(v[8]) + nn(v[9]);
            const QString entrada = QLatin1Char('|') + nn(v[2]) + QLatin1Char('|') + nn(v[5]);
            QString clave;
            bool dePrimera = todasDeLaPrimera;
            if (!dePrimera) {
                clave = voucher(f);
                dePrimera = primera && clave == vPrimera;
            }
            QString principal, descripcion;
            if (dePrimera) {
                // The voucher's only first line is the one loaded: the main
                // account of its own entry, none for another entry.
                if (entrada == QLatin1Char('|') + nn(primera->clave.valores[2]) + QLatin1Char('|') +
                                   nn(primera->clave.valores[5])) {
                    principal = primera->celdas.texto(1);
                    descripcion = primera->celdas.texto(2);
                }
            } else {
                // Reached only when the voucher's first line is not among the loaded rows. The
                // read covers the whole selection, so later vouchers find their answer in the
                // hash.
                if (!aux.principalesLeidos && !leerPrincipales(filtro, aux)) return false;
                const auto p = aux.principal.value(clave + entrada);
                principal = p.first;
                descripcion = p.second;
            }
            const bool compra = esCompra(tc);
            // The account in a purchase key is the entry's main account, not the account of the
            // line being filled.
            const QString claveCabecera = compra ? norm(tc) + QLatin1Char('|') + norm(principal) + QLatin1Char('|') + norm(id)
                                                 : norm(tc) + QLatin1Char('|') + norm(id);
            const auto& cabeceras = compra ? aux.compras : aux.ventas;
            const auto it = cabeceras.constFind(claveCabecera);
            // Without a header row for the voucher, province and tax number come from the main
            // account's own data, or stay blank if that is missing too.
            const QPair<QString, QString> datos =
                it != cabeceras.constEnd() ? it.value() : aux.adicional.value(norm(principal));
            // Description "Varios", account 2101 and number 123 give "Varios(2101) Cuit:123". With
            // no main account the brackets remain, empty.
            principalTexto = descripcion + QLatin1Char('(') + principal + QStringLiteral(") Cuit:") + datos.second;
            provincia = aux.provincias.value(norm(datos.first));
        }
        f.celdas.setTexto(12, principalTexto);
        f.celdas.setTexto(13, provincia);
        previa = &f;
    }
    return true;
}

bool ModificaAsientos::cargarAsientos() {
    using namespace ColoresAsientos;
    m_consultas = 0;
    ++m_cargas;
    // Comes before the reads so that the old lines are gone while they run, and so that
    // m_modelo.Columnas() below already follows DatosCabecera.
    InicializaGrids();
    clsConexionBD& cn = gConexion();
    QString filtro = ArmarFiltroAsientos(cn, filtros());
    const bool conContiene = !Texto(ContieneCuenta).trimmed().isEmpty();
    Auxiliares aux;
    // Must come before the lines: whether a voucher is shown is decided at its first record, when
    // conCuenta has to be complete.
    if (!leerAuxiliares(filtro, aux)) return false;
    clsRecordset rs;
    if (!abrir(ConsultaAsientos(filtro), rs)) return false;

    const int columnas = m_modelo.Columnas();
    QVector<FilaAsiento> filas;
    // A heading row per voucher at most: the list never grows during the load.
    filas.reserve(2 * qMax(0, rs.RecordCount()) + 1);
    // Placed between the reserve and the first row, while the new memory is still unwritten.
    PaginasGrandes(filas.data(), size_t(filas.capacity()) * sizeof(FilaAsiento));
    // Built in its place in the list, never copied there.
    const auto nuevaFila = [&]() -> FilaAsiento& {
        FilaAsiento& f = filas.emplace_back();
        f.celdas.resize(columnas);
        return f;
    };
    // The first heading takes this row over. If no voucher is shown it stays, as the grid's one
    // empty line.
    nuevaFila();

    // Columns by position, looked up once rather than by name on every line.
    const auto col = [&rs](const char* nombre) { return rs.IndiceCampo(QLatin1String(nombre)); };
    const int iTc = col("TC"), iSuc = col("Sucursal"), iNum = col("Numero"), iLetra = col("Letra"),
              iFecha = col("fecha"), iAsiento = col("numero asiento"), iDetalle = col("Detalle"),
              iUNegocio = col("UNegocio"), iTipoVista = col("TipoVista"), iMedio = col("MedioDePago"),
              iDh = col("Debe-Haber"), iCuenta = col("Cuenta"), iImporte = col("Importe"),
              iDescripcion = col("Descripcion"), iNombre = col("Nombre"), iLibro = col("LIBRO"),
              iNeto = col("NetoGravado"), iNoGrav = col("NoGravado"), iIva = col("ImporteIVA"),
              iIvaRec = col("ImporteIVA_Recargo"), iTotal = col("Total");
    std::array<int, 10> iClave;
    // Same order as ClaveLinea::Columnas. The values are later used by position: 3 for SECUENCIA,
    // 2 and 5 for the entry, 6 to 9 for the voucher.
    const char* camposClave[10] = {"Cuenta", "Periodo", "Mes_Operativo", "Secuencia", "Tipo_Reg",
                                   "numero asiento", "TC", "Sucursal", "Numero", "Letra"};
    for (int i = 0; i < 10; ++i) iClave[i] = col(camposClave[i]);
    std::array<int, 5> iTarjeta;
    for (int i = 0; i < 5; ++i) iTarjeta[i] = col(kCamposTarjeta[i]);
    const auto es = [](const QString& texto, const char* valor) {
        return QStringView(texto).trimmed().compare(QLatin1String(valor), Qt::CaseInsensitive) == 0;
    };
    // A day repeats its amounts and line numbers over and over: each text is
    // made once and the cells share it.
    TextosCompartidos textos;

    Dll_Display cartel;
    // The progress notice is left out when another part of the program opened the window, and when
    // there is nothing to read.
    const bool conCartel = !gLlamadoInterno && !rs.Bof();
    if (conCartel) cartel.CartelInicio(QStringLiteral("Cargando Asientos"), true);
    QElapsedTimer reloj;
    reloj.start();
    // At least 1, because the percentage divides by it.
    const int total = qMax(1, rs.RecordCount());
    // porcentaje starts at -1 so that the first record reports even 0 percent.
    int posicion = 0, porcentaje = -1, barra = 0, linea = 0;
    QString previoTc, previoSuc, previoNum, previoLetra, previoId;
    bool primero = true, saltar = false, cancelado = false;

    // The main-account columns of a voucher's lines are written once the
    // voucher has been read: its first line (SECUENCIA 1, one per voucher)
    // is then known when the selection holds it, and only a voucher without
    // it there needs the database.
    Comprobante actual;
    bool fallo = false;
    const auto completar = [&]() {
        // A failure is only noted in fallo, since a lambda cannot leave the loop; the callers test
        // it. actual is then started afresh, so the next voucher does not inherit this one's rows.
        if (DatosCabecera && actual.desde >= 0 && !completarPrincipales(filtro, aux, filas, actual)) fallo = true;
        actual = Comprobante();
    };

    for (; !rs.Eof(); rs.MoveNext()) {
        ++posicion;
        const QString tc = nn(rs.Campo(iTc)), suc = nn(rs.Campo(iSuc)), num = nn(rs.Campo(iNum)),
                      letra = nn(rs.Campo(iLetra));
        // The same texts need no comparison without regard to case and blanks,
        // nor the voucher's id joined again.
        const bool exacto = !primero && tc == previoTc && suc == previoSuc && num == previoNum && letra == previoLetra;
        // Branch 0001, number 00000012 and letter A give "000100000012A".
        const QString id = exacto ? previoId : suc + num + letra;
        // Only the previous record is compared, so vouchers are runs of neighbouring lines: one
        // that came back after another voucher would get a second heading.
        const bool mismo = exacto || (!primero && igual(tc, previoTc) && igual(id, previoId));
        // One line written with other case or blanks is enough: completarPrincipales then builds
        // and compares keys for this voucher.
        if (mismo && !exacto) actual.exacto = false;
        if (!mismo) {
            primero = false;
            // The finished voucher has to be completed before its successor's heading joins the
            // list, because its rows are taken to reach the end.
            completar();
            if (fallo) break;
            // Decided once, with the date and entry number of the first record read, and kept for
            // the rest of the voucher's lines.
            saltar = conContiene && !aux.conCuenta.contains(claveVoucher(tc, suc, num, letra) + QLatin1Char('|') +
                                                            nn(rs.Campo(iFecha)) + QLatin1Char('|') +
                                                            nn(rs.Campo(iAsiento)));
            if (!saltar) {
                const bool reusar = filas.size() == 1 && filas[0].tipo == FilaAsiento::Tipo::Vacia;
                FilaAsiento& c = reusar ? filas.last() : nuevaFila();
                c.tipo = FilaAsiento::Tipo::Cabecera;
                // Column 0 keeps its plain background, as headings carry no line number.
                for (int col = 1; col < columnas; ++col) c.celdas.setFondo(col, kCabecera);
                for (int col : {1, 2}) {
                    c.celdas.setLetra(col, kBlanco);
                    c.celdas.setNegrita(col, true);
                }
                c.celdas.setTexto(1, tc + QLatin1Char(' ') + id);
                c.celdas.setTexto(2, nn(rs.Campo(iDetalle)).left(40) + QStringLiteral(" Uneg: ") + nn(rs.Campo(iUNegocio)));
                // The heading is already in the list, so its size is the index of the voucher's
                // first line to come.
                actual.desde = filas.size();
            }
            // Line numbers start again at 1 under each heading.
            linea = 0;
        }
        // Done for skipped vouchers as well; otherwise their second line would look like a new
        // voucher and be tested again.
        if (!exacto) {
            previoTc = tc;
            previoSuc = suc;
            previoNum = num;
            previoLetra = letra;
            previoId = id;
        }

        // Runs from 1 to 51 and back to 1. It moves with each record, though the notice is drawn
        // only when the interval has passed.
        barra = barra > 50 ? 1 : barra + 1;
        if (reloj.elapsed() >= kIntervaloEventosMs) {
            reloj.restart();
            // Lets the window repaint and take clicks. Commands that arrive here meet m_cargando
            // and return.
            QCoreApplication::processEvents();
            if (conCartel) {
                bool cancelar = false;
                cartel.CartelMostrar(cancelar, QStringLiteral("Cargando Asientos"), QStringLiteral("Espere por Favor"),
                                     QString(barra, QLatin1Char('|')));
                if (cancelar) {
                    // The notice is closed before the question is asked and opened again if the
                    // answer is no. After a yes it is already closed, which is why the closing
                    // after the loop tests cancelado.
                    cartel.CartelCerrar();
                    if (Dialogos().MsgBox(QStringLiteral("Desea cancelar el proceso?"), vb::vbYesNo,
                                          QStringLiteral("Atencion")) == vb::vbYes) {
                        cancelado = true;
                        break;
                    }
                    cartel.CartelInicio(QString(), true);
                }
            }
        }
        // Record 150 of 300 gives 50. The signal goes out only when the whole number changes, not
        // for each line of a long load.
        const int p = int(posicion * 100.0 / total);
        if (p != porcentaje) {
            porcentaje = p;
            emit progreso(p);
        }
        // Tested after the progress steps, so skipped lines still move the percentage and keep the
        // window alive.
        if (saltar) continue;

        FilaAsiento& f = nuevaFila();
        f.tipo = FilaAsiento::Tipo::Linea;
        f.celdas.setTexto(0, textos.Numero(++linea));
        const QString tipoVista = nn(rs.Campo(iTipoVista)), medio = nn(rs.Campo(iMedio));
        const QString dhTexto = nn(rs.Campo(iDh));
        const bool debe = es(dhTexto, "D"), haber = es(dhTexto, "H");
        // Lines with TipoVista CL or PR, or MedioDePago CH, get no editable cell. On the others
        // the account can be edited, and the amount only on the side where the line has it.
        if (!es(tipoVista, "CL") && !es(tipoVista, "PR") && !es(medio, "CH")) {
            f.celdas.setFondo(1, kEditable);
            f.celdas.setEditable(1, true);
            const int lado = debe ? 3 : haber ? 4 : -1;
            if (lado > 0) {
                f.celdas.setFondo(lado, kEditable);
                f.celdas.setEditable(lado, true);
            }
        }
        const QVariant vImporte = rs.Campo(iImporte);
        const QString cuenta = nn(rs.Campo(iCuenta)), importe = textos.De(vImporte);
        f.celdas.setTexto(1, cuenta);
        f.celdas.setTexto(2, nn(rs.Campo(iDescripcion)));
        // The opposite side shows a formatted zero. A line that is neither D nor H shows zero on
        // both.
        f.celdas.setTexto(3, debe ? importe : textos.cero);
        f.celdas.setTexto(4, haber ? importe : textos.cero);
        for (int i = 0; i < 10; ++i) f.clave.valores[i] = rs.Campo(iClave[i]);
        f.cuentaOriginal = cuenta;
        f.debeHaberOriginal = dhTexto;
        // Kept from the database value, not from the formatted cell, so no decimals are lost in
        // the comparison a save makes.
        f.importeOriginal = clsFunciones::NoNuloNumero(vImporte);
        bool conTarjeta = false;
        // One filled field is enough to keep all five, as they are later read by position.
        for (int i : iTarjeta) conTarjeta = conTarjeta || !nn(rs.Campo(i)).isEmpty();
        if (conTarjeta) {
            f.tarjetaOriginal.reserve(5);
            for (int i : iTarjeta) f.tarjetaOriginal << nn(rs.Campo(i));
        }
        // Without a Nombre these cells are not written, and the row then needs no separate block
        // for their texts.
        if (!nn(rs.Campo(iNombre)).isEmpty()) {
            f.celdas.setTexto(6, nn(rs.Campo(iLibro)));
            f.celdas.setTexto(7, textos.De(rs.Campo(iNeto)));
            f.celdas.setTexto(8, textos.De(rs.Campo(iNoGrav)));
            f.celdas.setFondo(9, kIva);
            f.celdas.setTexto(9, textos.De(rs.Campo(iIva)));
            f.celdas.setTexto(10, textos.De(rs.Campo(iIvaRec)));
            f.celdas.setTexto(11, textos.De(rs.Campo(iTotal)));
        }
        // An index and not a pointer, kept until completar uses it. If several lines had SECUENCIA
        // 1, the last would count.
        if (DatosCabecera && esUno(f.clave.valores[3])) actual.primera = filas.size() - 1;
    }
    // The last voucher has no successor to trigger this in the loop.
    completar();
    if (conCartel && !cancelado) cartel.CartelCerrar();
    emit progreso(0);
    if (fallo) return false;
    m_modelo.Reemplazar(std::move(filas));
    // A cancelled load counts as read: the rows gathered so far are shown, and the sums query is
    // not run for a partial list.
    if (cancelado) return true;
    // A failed sum fails the load, and CmdEjecutar then empties the grid again.
    return CalculaDiferenciaDH(filtro, false);
}

// Sums either the grid's cells or, with the given condition, the database's lines; where matters
// only for the second. False comes only from a failed read.
bool ModificaAsientos::CalculaDiferenciaDH(QString where, bool desdeGrilla) {
    m_textoSuma.clear();
    // Four characters cover both "and " and " and". A condition that starts otherwise gets the
    // word put in front, since SumasDebeHaber receives it as a continuation.
    if (!where.isEmpty() && where.left(4).trimmed().toLower() != QLatin1String("and"))
        where = QStringLiteral(" and ") + where;
    double debe = 0, haber = 0;
    if (desdeGrilla) {
        for (int r = 1; r < m_modelo.Filas(); ++r) {
            // Here each amount is rounded before it is added, so the total matches the cells as
            // shown. The database branch rounds only the finished sum of each side.
            debe += redondeado(importeCelda(m_modelo.Texto(r, ModeloAsientos::cDebe)));
            haber += redondeado(importeCelda(m_modelo.Texto(r, ModeloAsientos::cHaber)));
        }
    } else {
        // Both sides in one pass over the selection's lines. The condition is
        // the filter's chain of " And " terms, so each side sums the lines
        // its own statement would.
        clsRecordset rs;
        if (!abrir(SumasDebeHaber(where), rs)) {
            // The text was cleared at the start, so this signal blanks the label and leaves no old
            // balance on it.
            emit sumaCambiada();
            return false;
        }
        debe = redondeado(clsFunciones::TextoAMoneda(nn(rs[QStringLiteral("DEBE")])));
        haber = redondeado(clsFunciones::TextoAMoneda(nn(rs[QStringLiteral("HABER")])));
    }
    const QString dif = FmtMoneda(QString::number(debe - haber, 'f', 4), -1, false);
    m_textoSuma = QStringLiteral("Debe : ") + numeroLlano(debe) + QStringLiteral("\r\nHaber : ") + numeroLlano(haber) +
                  QStringLiteral("\r\nDif : ") + dif;
    // Tested on the formatted difference, so a binary remainder such as that of 0.1 + 0.2 - 0.3 is
    // not taken for an imbalance.
    m_desbalance = clsFunciones::TextoAMoneda(dif) != 0;
    emit sumaCambiada();
    return true;
}

void ModificaAsientos::CajaEnfocada(int caja) {
    m_campoActivo = caja;
    // The range is tested before the table is indexed, so a number outside the boxes simply turns
    // CONSULTAR off. So does a box with an empty tag, such as SUCURSAL.
    habilitar(QStringLiteral("CONSULTAR"), caja >= 0 && caja < kCajas && QString::fromLatin1(Cajas()[caja].etiqueta).trimmed() != QString());
}

// True only when the key ends the entry and the check passed, so the caller may move on. Other
// keys return false with nothing checked.
bool ModificaAsientos::TeclaEnCaja(int caja, int keyCode) {
    if (!clsCampos::EsTeclaFin(keyCode)) return false;
    // The box's check is a command of its own: its lookups wait once.
    const ComandoBD comando(gConexion(), kTitulo);
    ValidaCampo(caja);
    return !m_cuentaInvalida;
}

void ModificaAsientos::ClickDerechoEnCaja(int caja) {
    // Set first, because CmdConsultar takes its box from here.
    m_campoActivo = caja;
    CmdConsultar();
}

// Checks a box and completes its text; the outcome is left in m_cuentaInvalida, which TeclaEnCaja
// reads. Boxes without a case of their own pass as they are.
void ModificaAsientos::ValidaCampo(int caja) {
    m_cuentaInvalida = false;
    if (caja < 0 || caja >= kCajas) return;
    QString mensaje;
    const QString texto = Texto(caja).trimmed();
    try {
        switch (caja) {
        case CuentaDesde:
        case CuentaHasta: {
            if (texto.isEmpty()) break;
            QString codigo = texto;
            clsRecordset rs;
            bool porOpcional = false;
            // Earlier errors are cleared so that whatever the connection holds afterwards belongs
            // to this lookup.
            gConexion().LimpiarErrores();
            if (!ExisteCuenta(codigo, rs, true, porOpcional)) {
                m_cuentaInvalida = true;
                mensaje = cuentaNoHallada(QStringLiteral("La cuenta ingresada es inexistente"));
                break;
            }
            // The box takes the code back from the variable the lookup worked on. A blank upper
            // limit is filled with the same code, which selects a single account.
            setTexto(caja, codigo);
            if (caja == CuentaDesde && Texto(CuentaHasta).trimmed().isEmpty()) setTexto(CuentaHasta, codigo);
            break;
        }
        case FechaDesde:
            if (Texto(FechaHasta).trimmed().isEmpty() && !texto.isEmpty()) setTexto(FechaHasta, Texto(caja));
            break;
        case Sucursal:
        case Numero: {
            const int ancho = caja == Sucursal ? 4 : 8;
            bool ok = false;
            const int n = clsFunciones::TextoAEntero(texto, &ok);
            // Typing 12 gives 0012 in SUCURSAL and 00000012 in NUMERO. Blank, negative or
            // non-numeric text is left as typed, without a message.
            if (!texto.isEmpty() && ok && clsFunciones::EsNumerico(texto) && n >= 0)
                setTexto(caja, QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0')));
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        m_cuentaInvalida = true;
        mostrarError(errorDe(QString::fromUtf8(e.what())), QStringLiteral("ValidaCampo"));
    }
    if (m_cuentaInvalida) {
        // After an exception mensaje is empty, since mostrarError has already spoken; the focus
        // still returns to the box.
        if (!mensaje.trimmed().isEmpty()) Dialogos().MsgBox(mensaje, vb::vbInformation, kTituloAviso);
        emit enfocarCaja(caja);
    }
}

// Checks an account typed in a grid cell. When accepted, the line's description is updated and the
// code goes to m_cuentaResuelta, while the account cell itself is not written here. When refused,
// texto is set back to the account the grid still shows.
bool ModificaAsientos::ValidaCuentaCelda(int fila, QString& texto) {
    m_cuentaInvalida = false;
    QString mensaje;
    const QString codigoTipeado = texto.trimmed();
    if (codigoTipeado.isEmpty()) {
        mensaje = QStringLiteral("Debe ingresar una cuenta");
    } else {
        QString codigo = codigoTipeado;
        clsRecordset rs;
        bool porOpcional = false;
        gConexion().LimpiarErrores();
        if (!ExisteCuenta(codigo, rs, true, porOpcional)) {
            mensaje = cuentaNoHallada(QStringLiteral("La cuenta ingresada es inexistente"));
        } else if (clsFunciones::NoNuloNumero(rs["Titulo"]) != 0 || igual(nn(rs["Titulo"]), QStringLiteral("True"))) {
            // Titulo is accepted as a number other than 0 or as the text True, whichever form the
            // field arrives in.
            mensaje = QStringLiteral("La cuenta ingresada no imputable");
        } else if (igual(nn(rs["TipoVista"]), QStringLiteral("CL")) || igual(nn(rs["TipoVista"]), QStringLiteral("PR")) ||
                   igual(nn(rs["MedioDePago"]), QStringLiteral("CH"))) {
            // The same three codes that lock a line during the load, so an editable line cannot be
            // moved to an account that would lock it.
            mensaje = QStringLiteral("La cuenta ingresada no es válida en este contexto");
        } else {
            m_modelo.setTexto(fila, ModeloAsientos::cDescripcion, nn(rs["Descripcion"]));
            m_modelo.setTexto(fila, ModeloAsientos::cPrincipal, nn(rs["MedioDePago"]));
            m_cuentaResuelta = codigo;
        }
    }
    if (!mensaje.isEmpty()) m_cuentaInvalida = true;
    if (m_cuentaInvalida) {
        texto = m_modelo.Texto(fila, ModeloAsientos::cCuenta);
        if (!mensaje.isEmpty()) Dialogos().MsgBox(mensaje, vb::vbInformation, kTituloAviso);
    }
    return !m_cuentaInvalida;
}

void ModificaAsientos::CmdConsultar() {
    if (m_campoActivo < 0 || m_cargando) return;
    try {
        // The cell editor has no entry in Cajas(), so it brings its own tag and is recognised
        // before the range test.
        const bool enEditor = m_campoActivo == kEditorCelda;
        if (!enEditor && m_campoActivo >= kCajas) return;
        const QString tag = norm(enEditor ? m_etiquetaEditor : QString::fromLatin1(Cajas()[m_campoActivo].etiqueta));
        if (tag.isEmpty()) return;
        clsConexionBD& cn = gConexion();
        QString valor;
        auto buscador = [&](const QString& sql, const QString& clave) {
            clsBuscador b;
            b.CampoClave = clave;
            // A failed search is shown and leaves valor empty, so the blank test further down
            // returns and the box keeps its text.
            if (!b.MostrarBuscador(cn, sql)) {
                mostrarError(cn.UltimoError(), QStringLiteral("CmdConsultar"));
                return;
            }
            valor = b.ValorElegido();
        };
        if (tag == QLatin1String("FECHA")) {
            if (!clsFunciones::SeleccionarFecha(valor)) return;
        } else if (tag == QLatin1String("MA_CUENTAS")) {
            // Title accounts are not offered in either case. Opened from another part of the
            // program, the list also leaves out accounts with no MEDIODEPAGO and those with CH.
            const QString condicion = gLlamadoInterno
                                          ? QStringLiteral("( NOT MEDIODEPAGO IS NULL AND MEDIODEPAGO<>'CH') and TITULO = 0")
                                          : QStringLiteral("TITULO = 0");
            if (norm(Cfg(QStringLiteral("UsaConsultaLike"), nullptr, QStringLiteral("DATOS"))) == QLatin1String("SI")) {
                QString tabla = QStringLiteral("MA_CUENTAS"), texto, d1, d2, d3;
                SubConsultaLike(tabla, texto, valor, QVariant(), false, condicion, d1, d2, d3);
            } else {
                buscador(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE ") + condicion, QStringLiteral("CODIGO"));
            }
        } else if (tag == QLatin1String("TA_USUARIOS")) {
            // Only the names: the users table also holds the stored passwords.
            buscador(QStringLiteral("SELECT NOMBRE FROM TA_USUARIOS"), QStringLiteral("NOMBRE"));
        } else if (tag == QLatin1String("VT_TA_CPTE")) {
            buscador(QStringLiteral("SELECT * FROM VT_TA_CPTE"), QStringLiteral("CODIGO"));
        } else if (tag == QLatin1String("V_TA_UNIDADNEGOCIO")) {
            buscador(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO"), QStringLiteral("CODIGO"));
        } else {
            return;
        }
        if (valor.trimmed().isEmpty()) return;
        if (tag != QLatin1String("FECHA")) valor = valor.trimmed();
        if (enEditor) {
            // The text is set before the signal, so whoever receives it finds the chosen value
            // there.
            TextoEditor = valor;
            emit editorTerminado();
            return;
        }
        // Copied because the signals sent below can move the focus, and with it m_campoActivo. The
        // chosen value is then checked as if Enter had been pressed, and only a valid one moves on
        // to the next box.
        const int caja = m_campoActivo;
        setTexto(caja, valor);
        if (TeclaEnCaja(caja, 13)) emit siguienteCaja(caja);
    } catch (const std::exception& e) {
        mostrarError(errorDe(QString::fromUtf8(e.what())), QStringLiteral("CmdConsultar"));
    }
}

void ModificaAsientos::Comando(const QString& tag) {
    // Covers all the toolbar commands, CERRAR included, for as long as a load runs.
    if (m_cargando) return;
    const QString t = tag.toUpper();
    try {
        if (t == QLatin1String("CERRAR")) {
            emit cerrarVentana();
        } else if (t == QLatin1String("CANCELAR")) {
            InicializaGrids();
            // The discarded lines' balance goes with them.
            m_textoSuma.clear();
            m_desbalance = false;
            emit sumaCambiada();
        } else if (t == QLatin1String("GRABAR")) {
            // Only a window opened from another part of the program saves on this command.
            // Otherwise the user is told that each Enter on a changed value saves it.
            if (gLlamadoInterno)
                Grabar();
            else
                Dialogos().MsgBox(QStringLiteral("LOS DATOS SE GRABAN AUTOMATICAMENTE CADA VEZ QUE PULSA LA TECLA ENTER "
                                                 "AL MODIFICAR UN DATO"),
                                  vb::vbOKOnly);
        } else if (t == QLatin1String("CONSULTAR")) {
            CmdConsultar();
        } else if (t == QLatin1String("REPORTE")) {
            Reporte();
        }
    } catch (const std::exception& e) {
        mostrarError(errorDe(QString::fromUtf8(e.what())), t);
    }
}

void ModificaAsientos::AlCerrar() {
    // Opened on its own, the window is the whole program, so closing it ends the process. Opened
    // from elsewhere, the caller goes on running.
    if (!gLlamadoInterno) TerminarPrograma(0);
}
