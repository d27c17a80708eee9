#include "ContextoInforme.h"

#include <QHash>
#include <array>
#include <bit>
#include <optional>

#include "CierreAperturaCaja.h"
#include "EstadoEjecucion.h"
#include "EscritorInforme.h"
#include "ModFormato.h"
#include "ProgresoInforme.h"
#include "SeleccionComprobantes.h"
#include "UnaVezPorValor.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace {
constexpr int kReintentar = 4;

// A real column's text ("-1234.56789", as the record set writes a double:
// plain digits, no exponent) read to the ten thousandth, halves to even, as
// the amount reader reads it but without its intermediate texts. Nothing
// for any other text, or one beyond the currency range: the reader decides.
std::optional<double> diezmilesimos(QStringView t) {
    qsizetype i = 0;
    const bool negativo = !t.isEmpty() && t[0] == QLatin1Char('-');
    if (negativo) ++i;
    qint64 valor = 0;
    int enteros = 0;
    bool hayDigitos = false;
    for (; i < t.size() && t[i] != QLatin1Char('.'); ++i) {
        const char16_t c = t[i].unicode();
        if (c < '0' || c > '9') return std::nullopt;
        hayDigitos = true;
        if (enteros == 0 && c == '0') continue;  // leading zeros
        if (++enteros > 14) return std::nullopt;
        valor = valor * 10 + (c - '0');
    }
    if (!hayDigitos) return std::nullopt;
    int decimales = 0, primera = 0;
    bool masAlla = false;
    if (i < t.size()) ++i;  // the point
    if (i == t.size() && t.back() == QLatin1Char('.')) return std::nullopt;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < '0' || c > '9') return std::nullopt;
        if (decimales < 4) valor = valor * 10 + (c - '0');
        else if (decimales == 4) primera = c - '0';
        else if (c != '0') masAlla = true;
        ++decimales;
    }
    for (; decimales < 4; ++decimales) valor *= 10;
    if (primera > 5 || (primera == 5 && (masAlla || (valor % 2) != 0))) ++valor;
    return double(negativo ? -valor : valor) / 10000.0;
}
// Enough for every amount of a busy day; past it the texts start over.
constexpr qsizetype kTextosGuardados = 1 << 16;
constexpr int kIgnorar = 5;
}  // namespace

ContextoInforme::ContextoInforme(clsConexionBD& conexion, EscritorInforme& archivo, ProgresoInforme& progreso_,
                                 const SeleccionComprobantes& seleccion_, MedicionConsultas& medicion_)
    : cn(conexion), NumeroArc(archivo), progreso(progreso_), seleccion(seleccion_), medicion(medicion_) {}

void ContextoInforme::Paso() {
    if (!progreso.Paso(TituloPaso, DetallePaso)) throw InterrupcionInforme{ResultadoInforme::Cancelado};
}

int ContextoInforme::Error(const ErrorInfo& error) {
    const int respuesta = clsFunciones::MensajeError(error);
    if (respuesta != kReintentar && respuesta != kIgnorar) throw InterrupcionInforme{ResultadoInforme::Abandonado};
    return respuesta;
}

int ContextoInforme::ErrorDeLectura(const QString& sinDetalle) {
    ErrorInfo e = cn.Errores().isEmpty() ? ErrorInfo{} : cn.Errores().first();
    if (!e.hayError()) e = ErrorInfo{5, sinDetalle, {}, {}};
    return Error(e);
}

bool ContextoInforme::Consultar(const QString& sql, clsRecordset& rs) {
    if (medicion.registrarTextos) medicion.textos << sql;
    for (;;) {
        if (Medir([&] { return cn.AbrirRecordset(sql, rs); })) return true;
        if (ErrorDeLectura(QStringLiteral("No se pudo leer la base de datos.")) == kReintentar) continue;
        return false;
    }
}

QString ContextoInforme::Fecha(const QString& texto) const { return cn.LiteralFecha(texto); }

QString ContextoInforme::Texto(const clsConexionBD& conexion, const QString& valor) {
    return conexion.FormatoSQL(valor, QStringLiteral("'"));
}

QString ContextoInforme::Numero(double valor) const { return cn.FormatoSQL(valor, QStringLiteral("@")); }

const std::optional<QVariant>& ContextoInforme::FechaCierre() {
    if (!m_cierreLeido) {
        m_cierreLeido = true;
        // Every box: the last of the boxes' closings (a box still open has
        // none, and sorts last on either engine).
        const QString sql = TodasCajas ? QStringLiteral("Select * from V_Mv_CierreCaja where FechaOperativa = ") +
                                             Fecha(FechaReporte) + QStringLiteral(" order by FechaCierre desc")
                                       : CierreAperturaCaja::SqlRegistro(CajaReporte, FechaReporte);
        clsRecordset rs;
        if (Consultar(sql, rs) && !rs.Eof()) m_fechaCierre = rs.Campo(QStringLiteral("fechacierre"));
    }
    return m_fechaCierre;
}

namespace {
// True once each time the configured decimals change (and on the first
// call): the memos of amount texts start over then. The same text is mostly
// the very same string, which spares comparing it.
bool decimalesCambiaron(QString& configuradas) {
    const QString& actuales = Estado().gCantidadDecimales;
    if (actuales.size() == configuradas.size() && actuales.isNull() == configuradas.isNull() &&
        (actuales.constData() == configuradas.constData() || actuales == configuradas))
        return false;
    configuradas = actuales;
    return true;
}
}  // namespace

QString ContextoInforme::Importe(double valor, int decimales) {
    if (decimales != -1) return FmtMoneda(QString::number(valor, 'f', 4), decimales, true, nullptr);
    // A report writes the same few amounts over and over (zeros above all):
    // each value's text is made once, while the configured decimals stay.
    // The last amounts seen sit in a small table in front of the memo, which
    // answers most of them without a hash lookup.
    struct Reciente {
        quint64 bits = 0;
        QString texto;
    };
    thread_local QString configuradas;
    thread_local QHash<quint64, QString> textos;
    thread_local std::array<Reciente, 256> recientes;
    if (decimalesCambiaron(configuradas) || textos.size() > kTextosGuardados) {
        textos.clear();
        recientes.fill({});
    }
    const quint64 bits = std::bit_cast<quint64>(valor);
    Reciente& reciente = recientes[(bits * 0x9E3779B97F4A7C15ull) >> 56];
    if (reciente.bits == bits && !reciente.texto.isNull()) return reciente.texto;
    auto& texto = textos[bits];
    if (texto.isNull()) texto = FmtMoneda(QString::number(valor, 'f', 4), -1, true, nullptr);
    reciente = {bits, texto};
    return texto;
}

QString ContextoInforme::ImporteDeValor(const QVariant& valor, bool agrupar) {
    thread_local QString configuradas;
    thread_local QHash<quint64, QString> textos[2];
    if (decimalesCambiaron(configuradas)) {
        textos[0].clear();
        textos[1].clear();
    }
    return UnaVezPorValor(
        textos[agrupar], valor, [&] { return FmtMoneda(clsFunciones::NoNulo(valor), -1, agrupar, nullptr); },
        kTextosGuardados);
}

double ContextoInforme::Monto(const QVariant& valor) {
    // A real column repeats its amounts: each is written and read back once.
    thread_local QHash<quint64, double> montos;
    return UnaVezPorValor(
        montos, valor,
        [&] {
            const QString texto = clsFunciones::NoNulo(valor);
            if (valor.typeId() == QMetaType::Double)
                if (const auto d = diezmilesimos(texto)) return *d;
            return clsFunciones::TextoAMoneda(texto);
        },
        kTextosGuardados);
}

double ContextoInforme::Redondeado(double valor) {
    thread_local QString configuradas;
    thread_local QHash<quint64, double> hechos;
    if (decimalesCambiaron(configuradas) || hechos.size() > kTextosGuardados) hechos.clear();
    const quint64 bits = std::bit_cast<quint64>(valor);
    if (const auto it = hechos.constFind(bits); it != hechos.cend()) return *it;
    const double r = clsFunciones::TextoAMoneda(FmtMoneda(QString::number(valor, 'f', 4), -1, false, nullptr));
    hechos.insert(bits, r);
    return r;
}

double ContextoInforme::RedondeadoDeValor(const QVariant& valor) {
    thread_local QString configuradas;
    thread_local QHash<quint64, double> hechos;
    if (decimalesCambiaron(configuradas)) hechos.clear();
    return UnaVezPorValor(
        hechos, valor, [&] { return clsFunciones::TextoAMoneda(ImporteDeValor(valor, false)); }, kTextosGuardados);
}

QString ContextoInforme::NumeroGeneral(double valor) {
    QString t = QString::number(clsFunciones::RedondearMoneda(valor, 4), 'f', 4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

QString ContextoInforme::TextoFecha(const QVariant& valor) {
    if (valor.isNull()) return {};
    const int tipo = valor.typeId();
    if (tipo == QMetaType::QDateTime) {
        // Rows in order repeat their dates (the day, a voucher's time): the
        // last one's text is kept. Equal local or universal times have equal
        // fields, so equal texts.
        thread_local QDateTime ultima;
        thread_local QString texto;
        const QDateTime f = valor.toDateTime();
        const Qt::TimeSpec zona = f.timeSpec();
        if ((zona == Qt::LocalTime || zona == Qt::UTC) && f.isValid() && ultima.isValid() &&
            ultima.timeSpec() == zona && f == ultima)
            return texto;
        texto = clsFunciones::NoNulo(valor);
        ultima = f;
        return texto;
    }
    if (tipo == QMetaType::QDate) return clsFunciones::NoNulo(valor);
    const QString texto = clsFunciones::NoNulo(valor);
    // The embedded engine keeps dates as ISO text.
    if (texto.size() >= 10 && texto[4] == QLatin1Char('-') && texto[7] == QLatin1Char('-')) {
        if (const auto f = clsFunciones::TextoAFecha(texto)) {
            const QTime h = f->time();
            return h == QTime(0, 0) ? f->date().toString(QStringLiteral("dd/MM/yyyy"))
                                    : f->toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        }
    }
    return texto;
}

const QString& ContextoInforme::CambiarFila() {
    RowActual = RowActual.compare(QLatin1String("TableRowPar"), Qt::CaseInsensitive) == 0
                    ? QStringLiteral("TableRowImpar")
                    : QStringLiteral("TableRowPar");
    return RowActual;
}

void ContextoInforme::TituloSeccion(const QString& titulo) {
    NumeroArc.Linea(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=") + QString::number(AnchoTabla) +
                    QStringLiteral("%><TR CLASS=TableTitulo><td ALIGN=center >") + titulo +
                    QStringLiteral("</td><TD ALIGN=center ></td></TR></TABLE>"));
}

void ContextoInforme::EscribirTabla(clsRecordset& rs) {
    EscritorInforme& arc = NumeroArc;
    if (AnchoTabla == 0) AnchoTabla = 100;
    arc.Linea(QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=") + QString::number(AnchoTabla) + QStringLiteral("%>"));
    arc.Linea(QStringLiteral("<TR> "));

    // The amount column: the last field named Importe... or Egreso... (a name
    // of more than five characters); 0 when none, and the first field is
    // never one.
    int columnaImporte = 0;
    const int campos = rs.CantidadCampos();
    // Every amount column is shown as money, the totalled one and the others
    // ("Total_IVA" ...) alike.
    QList<bool> montos(campos, false);
    for (int i = 0; i < campos; ++i) {
        const QString nombre = rs.NombreCampo(i);
        const auto empieza = [&](const char* prefijo) {
            return nombre.size() > 5 && nombre.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
        };
        const bool totalizada = empieza("Importe") || empieza("Egreso");
        // The transfers' other side ("Ingreso") is money too, though not summed.
        montos[i] = totalizada || empieza("Total") || empieza("Ingreso");
        if (totalizada) columnaImporte = i;
        arc.Linea(QStringLiteral("<TD CLASS=TableCaption> ") + Html(nombre) + QStringLiteral(" </TD>"));
    }
    arc.Linea(QStringLiteral("</TR>\r"));

    double total = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString& fila = CambiarFila();
        arc.Linea(u"<TR>");
        const QString primero = clsFunciones::NoNulo(rs.Valor(0));
        // Each cell goes straight into the page, the text escaped in place.
        arc.Texto(u"<TD CLASS=");
        arc.Texto(fila);
        arc.Texto(u">");
        arc.TextoHtml(TextoFecha(rs.Valor(0)));
        arc.Linea(u" </TD>");
        for (int i = 1; i < campos; ++i) {
            const QVariant& v = rs.Valor(i);
            arc.Texto(u"<TD align=right CLASS=");
            arc.Texto(fila);
            arc.Texto(u">");
            if (i == columnaImporte) {
                // The TOTAL adds the amounts as their cells show them.
                if (!v.isNull()) total += RedondeadoDeValor(v);
                arc.TextoHtml(ImporteDeValor(v));
            } else if (montos[i] && !v.isNull() && clsFunciones::EsNumerico(clsFunciones::NoNulo(v))) {
                arc.TextoHtml(ImporteDeValor(v));
            } else {
                arc.TextoHtml(TextoFecha(v));
            }
            arc.Linea(u" </TD>");
        }
        arc.Linea(u"</TR>\r");
        DetallePaso = primero;
        Paso();
    }

    arc.Linea(QStringLiteral(" <TR>"));
    arc.Linea(QStringLiteral(" <TD class=TableRowTotal >TOTAL </TD>"));
    for (int i = 1; i < campos; ++i) {
        if (i == columnaImporte)
            arc.Linea(QStringLiteral(" <TD align=right class=TableRowTotal >") + Importe(total) + QStringLiteral("  </TD>"));
        else
            arc.Linea(QStringLiteral(" <TD class=TableRowTotal >  </TD>"));
    }
    arc.Linea(QStringLiteral(" </TR>"));
    arc.Linea(QStringLiteral("</TABLE>\r"));
    arc.Linea(QStringLiteral("&nbsp "));
}
