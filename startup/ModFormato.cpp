/*
 * Formats amounts and durations for display, reads yes/no texts, and supplies the server's date,
 * file checks and copies, a progress bar and the opening of files and web addresses. Most routines
 * stand alone; FmtHoras and ObtieneFechaServidor also depend on settings read through Cfg, and the
 * latter on the main connection. FmtMoneda keeps its parsed decimals and its masks per thread, so
 * its caches need no lock. The replaceable server clock is one function shared by the whole
 * process.
 */
#include "ModFormato.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FuncionesVB.h"
#include "ModConfiguracion.h"
#include "ObservadorSQL.h"
#include "Reloj.h"
#include "Rutas.h"
#include "clsEstacion.h"
#include "clsFunciones.h"

namespace {
// The peso is written with two decimals.
constexpr int kDecimalesMoneda = 2;
constexpr qint16 kAnchoMaximoMoneda = 25;

QDateTime alSegundo(const QDateTime& fecha) {
    return QDateTime(fecha.date(), QTime(fecha.time().hour(), fecha.time().minute(), fecha.time().second()));
}
}  // namespace

QString FmtMoneda(const QString& importe, int decimales, bool agrupar, qint16* ancho) {
    if (decimales <= -3) return importe;
    int d = decimales;
    if (d == -1) {
        // The configured decimals are read again only when their text changes:
        // a voucher's lines format thousands of amounts.
        thread_local QString textoDecimales;
        thread_local int configurados = 0;
        const QString& texto = Estado().gCantidadDecimales;
        // QString counts null and empty as equal, so the null tests are what force the first read
        // when the setting is an empty text. A null setting is parsed again on each call.
        if (texto.isNull() || texto != textoDecimales || textoDecimales.isNull()) {
            textoDecimales = texto;
            configurados = int(vb::RedondearPar(vb::Val(texto)));
        }
        d = configurados;
    }
    // The order of these tests matters: 0 must become the currency's decimals before -2 becomes 0.
    // The configured number passes through them too, so a setting of "0" gives 2 decimals, "-2"
    // gives none, and "-5" returns the text unchanged.
    if (d == 0) d = kDecimalesMoneda;
    if (d == -2) d = 0;
    if (d < 0) return importe;

    bool ok = false;
    double valor = clsFunciones::TextoAMoneda(importe, &ok);
    if (!ok) return importe;
    // Rounding uses at most four places, even when the mask asks for more.
    valor = clsFunciones::RedondearMoneda(valor, qMin(d, 4));

    // The mask of each grouping and number of decimals is built once.
    thread_local QString mascaras[2][16];
    QString mascara;
    // The grouping flag picks the row and d the column; 16 or more decimals lie outside the array,
    // so that mask is built on each call. With d = 2 and grouping it is "###,###,###,###0.00".
    if (d < 16 && !mascaras[agrupar][d].isEmpty()) {
        mascara = mascaras[agrupar][d];
    } else {
        mascara = (agrupar ? QStringLiteral("###,###,###,###0.") : QStringLiteral("############0.")) +
                  QString(d, QLatin1Char('0'));
        if (d < 16) mascaras[agrupar][d] = mascara;
    }
    QString texto = vb::Format(valor, mascara);
    // The mask keeps its point even without decimals, so 1235 may come out as "1.235,"; the last
    // separator is cut to leave "1.235".
    if (d == 0 && (texto.endsWith(QLatin1Char('.')) || texto.endsWith(QLatin1Char(',')))) texto.chop(1);

    if (ancho && *ancho > 0) {
        if (*ancho > kAnchoMaximoMoneda) *ancho = kAnchoMaximoMoneda;
        texto = clsFunciones::AlinearDerecha(texto, *ancho);
    }
    return texto;
}

QString FmtHoras(double minutos, int* horas, int* resto, bool forzarDosPuntos) {
    // Forcing the colon also spares the settings read. Cfg answers " " for a key with no row,
    // which is why the text is trimmed before testing it for blank.
    QString separador = forzarDosPuntos ? QString() : Cfg(QStringLiteral("SeparadorHora"));
    if (separador.trimmed().isEmpty()) separador = QStringLiteral(":");
    if (separador != QLatin1String(".")) {
        // Whole-number division and remainder round the minutes first, as
        // the runtime's operators do.
        const qint64 m = qint64(vb::RedondearPar(minutos));
        const qint64 h = m / 60;
        const qint64 r = m % 60;
        if (horas) *horas = int(h);
        if (resto) *resto = int(r);
        return vb::Format(double(h), QStringLiteral("#####00")) + separador +
               vb::Format(double(r), QStringLiteral("#####00"));
    }
    // Decimal hours are written with a point whatever the display uses.
    return vb::Format(minutos / 60.0, QStringLiteral("#####.00")).replace(QLatin1Char(','), QLatin1Char('.'));
}

bool TextoABooleano(QString& texto, bool porDefecto) {
    if (texto.isEmpty()) texto = QStringLiteral("0");
    const QString t = texto.toUpper();
    // Only the list opposite to the default is consulted, so an unknown text yields the default:
    // "2" is true when porDefecto is true and false otherwise. An empty text, turned into "0", is
    // false both ways.
    if (porDefecto) {
        static const QStringList falsos = {QStringLiteral("FALSE"), QStringLiteral("FALSO"), QStringLiteral("0"),
                                           QStringLiteral("NO"), QStringLiteral("N")};
        return !falsos.contains(t);
    }
    static const QStringList verdaderos = {QStringLiteral("TRUE"), QStringLiteral("VERDADERO"), QStringLiteral("-1"),
                                           QStringLiteral("1"),    QStringLiteral("SI"),        QStringLiteral("S")};
    return verdaderos.contains(t);
}

bool TextoABooleano(const QString& texto, bool porDefecto) {
    QString copia = texto;
    // The copy is a non-const variable, so this picks the other overload instead of calling
    // itself, and the "0" put in place of an empty text stays out of the caller's string.
    return TextoABooleano(copia, porDefecto);
}

QString FormatoFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FormatoFecha() { return QStringLiteral("dd/mm/yy"); }
QString FormatoHora() { return QStringLiteral("hh:mm"); }

QString SeparadorDecimal() {
    // The separator is found by formatting a sample: "3,33" means a comma, so the answer follows
    // whatever vb::Format writes.
    return vb::Format(10.0 / 3.0, QStringLiteral("0.00")).contains(QLatin1Char(',')) ? QStringLiteral(",")
                                                                                      : QStringLiteral(".");
}

namespace {
std::function<QDateTime()>& relojServidorPrueba() {
    static std::function<QDateTime()> reloj;
    return reloj;
}
}  // namespace

void EstablecerFechaServidor(std::function<QDateTime()> reloj) { relojServidorPrueba() = std::move(reloj); }

QDateTime ObtieneFechaServidor() {
    // The installed clock's value is returned as it is, without cutting it to the second.
    if (relojServidorPrueba()) return relojServidorPrueba()();
    clsConexionBD& cn = gConexion();
    const QString sql = QStringLiteral("select  getDate() as fecha");
    NotificarSQL(sql);
    clsRecordset rs;
    if (cn.AbrirRecordset(sql, rs, clsRecordset::adOpenForwardOnly, clsRecordset::adLockReadOnly) && !rs.Bof()) {
        const QVariant valor = rs.Campo(QStringLiteral("fecha"));
        QDateTime fecha = valor.toDateTime();
        // An engine may hand the date over as text; QVariant's own conversion reads only ISO
        // forms, so other text goes through TextoAFecha. If that fails too, the date stays invalid
        // and the fallbacks below apply.
        if (!fecha.isValid() && valor.typeId() == QMetaType::QString)
            fecha = clsFunciones::TextoAFecha(valor.toString()).value_or(QDateTime());
        cn.CerrarRecordset(rs);
        if (fecha.isValid()) return alSegundo(fecha);
    }
    // Also reached after the close above when the date was not valid, so CerrarRecordset must
    // accept a recordset that is already closed.
    cn.CerrarRecordset(rs);
    if (Estado().gUtilizarFechaDia) {
        if (const auto operativa = clsFunciones::TextoAFecha(Cfg(QStringLiteral("FECHAOPERHASTA"))))
            return *operativa;
    }
    return alSegundo(AhoraLocal());
}

// ---- Files ------------------------------------------------------------------

bool PuedeAbrirArchivo(const QString& ruta) {
    if (ruta.isEmpty()) return false;
    const QFileInfo info(ruta);
    if (!info.isFile()) return false;
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly);
}

bool ExisteArchivo(const QString& ruta) { return PuedeAbrirArchivo(QString(ruta).remove(QLatin1Char('"'))); }

bool CopiaArchivo(const QString& origen, const QString& destino) {
    if (!ExisteArchivo(origen)) return false;
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly)) return false;
    QFile salida(destino);
    // Opening empties the target before the first block is copied, so a later false does not mean
    // the old content is still there.
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    constexpr qint64 kBloque = 16384;
    QByteArray bloque;
    while (!entrada.atEnd()) {
        bloque = entrada.read(kBloque);
        // An empty block alone is not a failure; the file's error state tells a failed read from
        // the end of the data.
        if (bloque.isEmpty() && entrada.error() != QFileDevice::NoError) return false;
        if (salida.write(bloque) != bloque.size()) return false;
    }
    if (entrada.error() != QFileDevice::NoError) return false;
    return salida.flush();
}

QString RutaCompleta(const QString& ruta) {
    // The length check also guarantees that the character at index 1 exists for the drive test
    // below.
    if (ruta.size() < 3) return {};
    // A network path, a drive path or a path from the root is already whole.
    const bool absoluta = ruta.startsWith(QLatin1String("\\\\")) || ruta.startsWith(QLatin1Char('/')) ||
                          ruta.at(1) == QLatin1Char(':');
    // The search skips the first character, so ".cache" counts as a folder and gets a closing
    // separator, while "informes/a.txt" counts as a file.
    const bool carpeta = ruta.indexOf(QLatin1Char('.'), 1) < 0;
    const QString completa = absoluta ? ruta : CarpetaDatos() + QLatin1Char('/') + ruta;
    return carpeta ? clsFunciones::AgregarBarra(completa) : completa;
}

QString NombreEjecutable() {
    if (QCoreApplication::instance()) {
        // Qt knows the program's path only once the application object exists. Only the last
        // suffix is dropped: "caja.v2.exe" gives "caja.v2".
        const QString nombre = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (!nombre.isEmpty()) return nombre;
    }
    return QStringLiteral("cierrecaja");
}

// ---- Screen and desktop -----------------------------------------------------

void DibujaProgreso(QLabel* caja, int porcentaje, qint32 color, const QString& titulo) {
    if (!caja) return;
    const QSize tamanio = caja->size();
    if (tamanio.isEmpty()) return;
    // The picture is composed on a QImage because Qt's raster engine supports the bitwise
    // composition mode used for the bar, which other paint devices may not.
    QImage imagen(tamanio, QImage::Format_RGB32);
    imagen.fill(caja->palette().color(caja->backgroundRole()));
    QPainter pintor(&imagen);
    pintor.setFont(caja->font());
    pintor.setPen(caja->palette().color(caja->foregroundRole()));
    const QString texto = titulo + QLatin1Char(' ') + vb::Format(porcentaje, QStringLiteral("###")) + QLatin1Char('%');
    const QFontMetrics medidas(caja->font());
    const int x = tamanio.width() / 2 - medidas.horizontalAdvance(texto) / 2;
    const int y = (tamanio.height() - medidas.height()) / 2;
    // drawText places the baseline, not the top, so the ascent is added to y.
    pintor.drawText(x, y + medidas.ascent(), texto);
    // The bar is laid over the text with "not xor", so the part of the
    // caption it covers stays readable, inverted.
    const int ancho = tamanio.width() * qBound(0, porcentaje, 100) / 100;
    if (ancho > 0) {
        const QColor relleno(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        // Over a white background this leaves the bar in its own colour, and over black text it
        // gives the inverse colour.
        pintor.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        pintor.fillRect(QRect(0, 0, ancho, tamanio.height()), relleno);
    }
    pintor.end();
    caja->setPixmap(QPixmap::fromImage(imagen));
    // repaint draws at once, so the bar advances even while the caller's work keeps the event loop
    // from running.
    caja->repaint();
}

void AbreArchivoAsociado(const QString& archivo, bool minimizado) {
    QString destino = archivo;
    // A path that already holds a quote is left alone, so quotes are not doubled.
    if (destino.contains(QLatin1Char(' ')) && !destino.contains(QLatin1Char('"')))
        destino = QLatin1Char('"') + destino + QLatin1Char('"');
    clsEstacion::AbrirArchivo(destino, minimizado ? 6 : 1);
}

void AbrirURL(const QString& url) {
    const QString direccion = url.trimmed();
    if (direccion.isEmpty()) {
        Dialogos().MsgBox(QStringLiteral("URL vacia"), vb::vbExclamation);
        return;
    }
    if (!clsEstacion::AbrirArchivo(direccion, 1)) {
        // The desktop gives no reason; 31 is the shell's "no program is
        // associated with it", the closest of its codes.
        constexpr int kSinPrograma = 31;
        Dialogos().MsgBox(QStringLiteral("No se pudo abrir la URL: ") + direccion + QLatin1Char('\n') +
                              QStringLiteral("Codigo: ") + QString::number(kSinPrograma),
                          vb::vbCritical);
    }
}

void RecuperaColorDB(QWidget* /*ventana*/, const QString& /*texto*/) {}
