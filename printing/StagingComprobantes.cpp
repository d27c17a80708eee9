/*
 * Fills the work tables AUX_MV_CPTE and AUX_MV_CPTEQR with the rows that vouchers are printed
 * from. GeneraAuxiliarComprobantes sets up one Corrida, reads the settings, opens the selected
 * vouchers and runs stageComprobante on each, inside a single transaction. The steps share the
 * current voucher's key, texts and flags through that Corrida, so these must be set before the
 * first row is written. The first failure records its reason in fallar, and false then travels up
 * to the exit. The list routines at the end work apart from the run, on "|" separated texts.
 */
#include "StagingComprobantes.h"

#include <QBuffer>
#include <bit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <QSqlError>
#include <qrencode.h>

#include "ArchivoEnCarpeta.h"
#include "EstadoEjecucion.h"
#include "ImporteEnLetras.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModSentencias.h"
#include "Rutas.h"
#include "SqliteFunciones.h"
#include "StagingContexto.h"
#include "StagingRecibos.h"
#include "UnaVezPorValor.h"
#include "clsConexionBD.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "clsRecordset.h"
#include "ConsultaSql.h"


namespace staging {

namespace {
// Counters of the last run to finish, well or badly; terminar overwrites them on each exit.
EstadisticaStaging g_ultima;
}

namespace {
// Whether a text may be an ISO date "yyyy-mm-dd...": the pattern runs only
// on those, not on every text of every line.
bool pareceFechaIso(const QString& texto) {
    // The length is tested first, so positions 4 and 7 exist when they are read.
    const QStringView t = QStringView(texto).trimmed();
    return t.size() >= 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-');
}
}  // namespace

// Looks a column's index up on first use and keeps it, so a loop over many rows searches the names
// once. The kept indexes belong to the recordset given at construction; the value is read from its
// current row.
QVariant ColumnasPorNombre::operator()(const char* nombre) {
    auto it = m_indices.constFind(nombre);
    if (it == m_indices.constEnd()) it = m_indices.insert(nombre, m_rs.IndiceCampo(QLatin1String(nombre)));
    return m_rs.Campo(*it);
}

// Both asks and records: a second call for the same voucher would answer true because of the
// first. Call it once per voucher, before its first row is written.
bool Corrida::puedeHaberFilasPrevias() {
    bool hecho = false;
    for (const auto& [t, id, complementoHecho] : comprobantesHechos)
        if (complementoHecho == complemento && SqliteFunciones::Comparar(t, tc) == 0 &&
            SqliteFunciones::Comparar(id, idCpte) == 0)
            hecho = true;
    // Added after the search, so a voucher does not match itself on its first pass.
    comprobantesHechos.append({tc, idCpte, complemento});
    return mantenerFilas || hecho;
}

// Null becomes an empty text, a floating number gets a decimal comma, and an ISO date is turned
// round: "2024-05-06 14:30:00" becomes "06/05/2024 14:30:00". Anything else goes through NoNulo.
QString TextoCampo(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    const int tipo = valor.typeId();
    if (tipo == QMetaType::Double || tipo == QMetaType::Float) return TextoNumeroComa(valor);
    if (tipo == QMetaType::QString && pareceFechaIso(valor.toString())) {
        // Anchored at both ends: a text that starts like a date but carries something more, such
        // as fractions of a second, does not match and is left as it is.
        static const QRegularExpression iso(QRegularExpression::anchoredPattern(QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2}):(\\d{2}))?")));
        const auto m = iso.match(valor.toString().trimmed());
        if (m.hasMatch()) {
            QString t = m.captured(3) + QLatin1Char('/') + m.captured(2) + QLatin1Char('/') + m.captured(1);
            // A time of midnight is dropped as "no time": "2024-05-06 00:00:00" gives just
            // "06/05/2024".
            if (!m.captured(4).isEmpty() && m.captured(4) + m.captured(5) + m.captured(6) != QLatin1String("000000"))
                t += QLatin1Char(' ') + m.captured(4) + QLatin1Char(':') + m.captured(5) + QLatin1Char(':') + m.captured(6);
            return t;
        }
    }
    return NoNulo(valor);
}

// Lets FechaSQL do the parsing and then undoes its literal: the outer quotes go, doubled quotes
// become single, and NULL becomes an empty text.
QString FechaEnTexto(const QString& texto) {
    QString t = clsFunciones::FechaSQL(texto, DialectoSQL::Motor::SqlServer);
    if (t == QLatin1String("NULL")) return {};
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\''))) t = t.mid(1, t.size() - 2);
    return t.replace(QStringLiteral("''"), QStringLiteral("'"));
}

// Counts the read even when it fails, and hands the connection's own error text to fallar, whose
// false is returned as it is.
bool Corrida::abrir(const QString& sql, clsRecordset& rs) {
    ++estadistica.otras;
    if (cn.AbrirRecordset(sql, rs)) return true;
    return fallar(QStringLiteral("no se pudieron leer sus datos: %1").arg(cn.UltimoError().descripcion.trimmed()));
}

// This query does not pass through AbrirRecordset, so the SQL is adapted here, and the translated
// error is added to the connection's list by hand.
bool Corrida::abrir(const QString& sql, QSqlQuery& q) {
    ++estadistica.otras;
    if (q.exec(cn.AdaptarSQL(sql))) return true;
    const ErrorInfo e = cn.Dialecto().TraducirError(q.lastError());
    cn.AgregarError(e);
    return fallar(QStringLiteral("no se pudieron leer sus datos: %1").arg(e.descripcion.trimmed()));
}

namespace {
// Compares the shared buffer, not the characters, so it costs the same for a long statement as for
// a short one. Two equal texts in different buffers give false, which merely sends the caller to
// the slower lookup.
bool mismoTexto(const QString& a, const QString& b) { return a.constData() == b.constData() && a.size() == b.size(); }
}  // namespace

Corrida::Preparada& Corrida::preparada(const QString& sql, bool* ok) {
    *ok = true;
    // Consecutive rows usually repeat the statement, and this skips hashing its text. m_ultimaSql
    // holds a share of the buffer, so its address cannot be reused by another text while it is
    // being compared.
    if (m_ultimaPreparada && mismoTexto(sql, m_ultimaSql)) return *m_ultimaPreparada;
    auto& p = m_preparadas[sql];
    if (!p) {
        // Held through a pointer, so its address stays the same as more statements are added and
        // m_ultimaPreparada remains valid.
        p = std::make_shared<Preparada>();
        p->q = std::make_unique<QSqlQuery>(ConsultaSql(cn.BaseDatos()));
        if (!p->q->prepare(sql)) {
            *ok = false;
            // Returned even on failure, because correr reads the reason from this query's
            // lastError. It is not remembered as the last statement used.
            return *p;
        }
    }
    m_ultimaSql = sql;
    m_ultimaPreparada = p.get();
    return *p;
}

namespace {
// Whether binding `nuevo` where `enlazado` is bound would write the same:
// same type, same null (a null text is written as NULL), same text or the
// same bits of a number.
bool mismoValor(const QVariant& enlazado, const QVariant& nuevo) {
    if (enlazado.typeId() != nuevo.typeId() || enlazado.isNull() != nuevo.isNull()) return false;
    // Type and nullness already agree at this point, so two nulls would be written alike and their
    // contents need no look.
    if (nuevo.isNull()) return true;
    switch (nuevo.typeId()) {
    case QMetaType::QString: {
        const QString& a = *static_cast<const QString*>(enlazado.constData());
        const QString& b = *static_cast<const QString*>(nuevo.constData());
        // QString's == takes a null and an empty text as equal, yet one is written as NULL and the
        // other as '', so nullness is compared as well.
        return a.isNull() == b.isNull() && a == b;
    }
    case QMetaType::Double:
        // Bits, not ==: 0.0 and -0.0 count as different and are bound again, while a NaN matches
        // itself.
        return std::bit_cast<quint64>(enlazado.toDouble()) == std::bit_cast<quint64>(nuevo.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong: return enlazado == nuevo;
    // Other types, the pictures' bytes among them, count as changed; the cost is one extra bind,
    // never a stale value.
    default: return false;
    }
}
}  // namespace

// Runs a write with the values of several lists joined end to end, rebinding just the places that
// changed. The row's name comes as a function and is called only on failure, so rows that succeed
// do not pay for building it.
bool Corrida::correr(const QString& sql, std::initializer_list<const QVariantList*> valores, const NombreFila& que) {
    bool ok = false;
    Preparada& p = preparada(sql, &ok);
    if (ok) {
        // The place number runs on across the lists: with 5 head values, 3 of the row and 1
        // closing value, the places are 0 to 8.
        int i = 0;
        for (const QVariantList* lista : valores) {
            for (const QVariant& v : *lista) {
                // A statement keeps its values from one row to the next: a
                // place whose value is the same (the voucher's key, its
                // closing texts, a repeated rate) is not bound again.
                if (i < p.enlazados.size() && mismoValor(p.enlazados[i], v)) {
                    ++i;
                    continue;
                }
                p.q->bindValue(i, v);
                // enlazados mirrors what the statement holds. Its size is never below i, so append
                // lands exactly on place i.
                if (i < p.enlazados.size()) p.enlazados[i] = v;
                else p.enlazados.append(v);
                ++i;
            }
        }
        ok = p.q->exec();
    }
    if (ok) return true;
    // After a failure the mirror is no longer relied on: emptied, it makes the next run bind every
    // place again.
    p.enlazados.clear();
    const ErrorInfo e = cn.Dialecto().TraducirError(p.q->lastError());
    cn.AgregarError(e);
    return fallar(QStringLiteral("la base de datos rechazó %1: %2").arg(que(), e.descripcion.trimmed()));
}

// For writes that are not staged rows; they count among the other commands, and a failure carries
// a general name instead of a row's.
bool Corrida::ejecutar(const QString& sql, const QVariantList& valores) {
    ++estadistica.otras;
    return correr(sql, {&valores}, [] { return QStringLiteral("una escritura"); });
}

namespace {
// Builds one mark per value: 3 gives "?,?,?". The caller must list columns and values in the same
// order and number, since nothing here can compare them.
QString sentenciaInsercion(const QString& tabla, const QString& columnas, qsizetype valores) {
    QString marcas;
    marcas.reserve(2 * valores);
    for (qsizetype i = 0; i < valores; ++i) marcas += i ? QStringLiteral(",?") : QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas, marcas);
}
}  // namespace

// The lambda holds fila by reference, which is enough because correr calls it before returning, if
// at all.
bool Corrida::insertar(const QString& columnas, const QVariantList& valores, const QString& fila, const QString& tabla) {
    ++estadistica.inserciones;
    return correr(sentenciaInsercion(tabla, columnas, valores.size()), {&valores}, [&fila] { return fila; });
}

// For callers that already have the row's name as a text; wraps it for the overload below, which
// does the work.
bool Corrida::fila(const QString& tipo, const QString& columnas, const QVariantList& valores, const QString& nombre) {
    return fila(tipo, columnas, valores, NombreFila([&nombre] { return nombre; }));
}

// Writes one row of AUX_MV_CPTE as head, own columns and closing texts. The head is the voucher's
// key plus the row's kind; the closing texts are added while valoresEnFilas holds, and otherwise
// filaPieYActualizaciones sets them later with updates.
bool Corrida::fila(const QString& tipo, const QString& columnas, const QVariantList& valores, const NombreFila& nombre) {
    // The header row names its text already.
    const bool conEncabezado = valoresEnFilas && idTarea.isEmpty() &&
                               columnas.compare(QLatin1String("Encabezado"), Qt::CaseInsensitive) != 0;
    const bool conForma = valoresEnFilas && !formaDePago.isEmpty();
    // Sized once per run and refilled in place for each row. The order of the five must match the
    // column names opening the statement below.
    if (m_cabeza.isEmpty()) m_cabeza.resize(5);
    m_cabeza[0] = estacion;
    m_cabeza[1] = tc;
    m_cabeza[2] = idCpte;
    m_cabeza[3] = complemento;
    m_cabeza[4] = tipo;
    m_cola.clear();
    if (valoresEnFilas) {
        // The order here, amount in words, header, payment, must be the order in which the same
        // columns are added to the statement further down.
        m_cola << letrasEnFila;
        if (conEncabezado) m_cola << encabezado;
        if (conForma) m_cola << formaDePago;
    }
    // Each column list is put into words once a run, not once a row.
    const int cierres = (valoresEnFilas ? 1 : 0) | (conEncabezado ? 2 : 0) | (conForma ? 4 : 0);
    // The quick path for runs of like rows. It works when callers pass the same QString for the
    // column list, such as a constant declared before the loop.
    if (cierres == m_ultimosCierres && mismoTexto(columnas, m_ultimasColumnas)) {
        ++estadistica.inserciones;
        return correr(m_ultimaInsercion, {&m_cabeza, &valores, &m_cola}, nombre);
    }
    QString& sql = m_insercionesFila[{columnas, cierres}];
    if (sql.isEmpty()) {
        QString lista = QStringLiteral("Usuario,TC,IdComprobante,IdComplemento,Tipo");
        // A row with no columns of its own adds no comma, which would otherwise break the list.
        if (!columnas.isEmpty()) lista += QLatin1Char(',') + columnas;
        if (valoresEnFilas) lista += QStringLiteral(",IMPORTEENLETRAS");
        if (conEncabezado) lista += QStringLiteral(",Encabezado");
        if (conForma) lista += QStringLiteral(",FormaDePago");
        sql = sentenciaInsercion(QStringLiteral("AUX_MV_CPTE"), lista, m_cabeza.size() + valores.size() + m_cola.size());
    }
    // The copies keep the buffers alive, which the address comparison of mismoTexto depends on.
    m_ultimasColumnas = columnas;
    m_ultimosCierres = cierres;
    m_ultimaInsercion = sql;
    ++estadistica.inserciones;
    return correr(sql, {&m_cabeza, &valores, &m_cola}, nombre);
}

// Each method keeps its results by value, because prices, rates and quantities repeat a great deal
// across lines. The caches are separate since the same value has a different text in each form.
QString TextosDeImportes::texto(const QVariant& valor) {
    return UnaVezPorValor(m_textos, valor, [&] { return NoNulo(valor); });
}

QString TextosDeImportes::campo(const QVariant& valor) {
    return UnaVezPorValor(m_campos, valor, [&] { return TextoCampo(valor); });
}

// Goes through texto, so a value that was already put into words is not converted from scratch.
double TextosDeImportes::importe(const QVariant& valor) {
    return UnaVezPorValor(m_importes, valor, [&] { return clsFunciones::TextoAMoneda(texto(valor)); });
}

// The connection is not part of the key: one object must serve a single connection, or a literal
// made for another would come back.
QString TextosDeImportes::literal(clsConexionBD& cn, const QVariant& valor) {
    return UnaVezPorValor(m_literales, valor, [&] { return cn.FormatoSQL(texto(valor), QStringLiteral("@")); });
}

QString TextosDeImportes::numeroComa(const QVariant& valor) {
    return UnaVezPorValor(m_numerosComa, valor, [&] { return TextoNumeroComa(importe(valor)); });
}

// A negative or repeated amount costs one formatting; the key is the text itself, so "10" and
// "10,00" are kept apart.
QString TextosDeImportes::moneda(const QString& texto) {
    auto it = m_monedas.constFind(texto);
    if (it == m_monedas.constEnd()) it = m_monedas.insert(texto, FmtMoneda(texto, -1, false));
    return *it;
}

// Adds the tax and rounds to 4 decimals before formatting: 100 at a rate of 21 is 100 + 100 * 21 /
// 100 = 121, passed on as "121.0000".
QString TextosDeImportes::conIva(const QVariant& valor, double alicuota) {
    const double v = importe(valor);
    // Keyed by the bits of both numbers, so values that come in different types but convert to the
    // same amount share one entry.
    const std::pair<quint64, quint64> clave{std::bit_cast<quint64>(v), std::bit_cast<quint64>(alicuota)};
    auto it = m_conIva.constFind(clave);
    if (it == m_conIva.constEnd()) {
        const double conIva = clsFunciones::RedondearMoneda(v + v * alicuota / 100.0, 4);
        it = m_conIva.insert(clave, moneda(QString::number(conIva, 'f', 4)));
    }
    return *it;
}

// Keeps the first reason and ignores later ones, so the cause is not hidden by what it sets off.
// The result is always false, which lets callers write "return fallar(...)".
bool Corrida::fallar(const QString& que) {
    if (motivo.isEmpty())
        motivo = nombreCpte.isEmpty()
                     ? QStringLiteral("No se pudieron preparar los datos de impresión: %1").arg(que)
                     : QStringLiteral("No se pudieron preparar los datos de impresión del comprobante %1: %2")
                           .arg(nombreCpte, que);
    return false;
}

QString Corrida::literal(const QString& texto) const { return cn.FormatoSQL(texto, QStringLiteral("'")); }

// Settings loaded in bulk are answered from memory. One that is absent there is read singly and
// counted, and since it is not stored, asking again reads it again.
QString Corrida::ajuste(const QString& clave) {
    const auto it = ajustes.constFind(clave);
    if (it != ajustes.constEnd()) return *it;
    ++estadistica.otras;
    return Cfg(clave);
}

namespace {

const QStringList kFacturas = {QStringLiteral("FC"), QStringLiteral("NC"), QStringLiteral("ND"), QStringLiteral("FCE")};
const QStringList kProformas = {QStringLiteral("FP"), QStringLiteral("NCFP"), QStringLiteral("NDFP")};

// Any answer other than SI, a blank one included, counts as no.
bool esSi(Corrida& c, const QString& clave) {
    return c.ajuste(clave).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

// Two questions in turn: whether this group of vouchers shows the logo at all ("NO" when not), and
// then whether it goes to the left ("IZ") or takes the other position ("CE"). Types outside both
// lists use the setting for the rest.
QString posicionLogo(Corrida& c, const QString& tipo) {
    QString clave = QStringLiteral("PrintLogo_Otros");
    if (clsFunciones::EstaEnLista(tipo, kFacturas)) clave = QStringLiteral("PrintLogo_FC_NC_ND");
    else if (clsFunciones::EstaEnLista(tipo, kProformas)) clave = QStringLiteral("PrintLogo_Proforma");
    if (!esSi(c, clave)) return QStringLiteral("NO");
    return esSi(c, QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA")) ? QStringLiteral("IZ") : QStringLiteral("CE");
}

// Every setting a run may read.
const QStringList kAjustes = {
    QStringLiteral("entregado_mostrador"), QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("RobaIvaProforma"),
    QStringLiteral("RETAIL"), QStringLiteral("IgnoraImportesCeroEnOC"), QStringLiteral("PrintLogo_Otros"),
    QStringLiteral("PrintLogo_FC_NC_ND"), QStringLiteral("PrintLogo_Proforma"),
    QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"), QStringLiteral("CUIT"), QStringLiteral("cfgFechaInicioeFacARCA"),
    QStringLiteral("RutaImagenes")};

// The number value of a text (its leading number, 0 when none), as text.
QString numeroDe(const QString& texto) { return QString::number(qint64(vb::Val(texto))); }

// The quoted values of a list "'a','b'" (a value may be unquoted), each as
// the text it stands for.
QStringList valoresCitados(const QString& lista) {
    // Walks the text once, with dentro telling whether the position is inside quotes. The list
    // 'A','B''C',D gives A, B'C and D.
    QStringList r;
    QString actual;
    bool dentro = false;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QChar c = lista.at(i);
        if (c == QLatin1Char('\'')) {
            // A doubled quote inside quotes stands for one quote; the second is skipped so that it
            // does not close the value.
            if (dentro && i + 1 < lista.size() && lista.at(i + 1) == QLatin1Char('\'')) {
                actual += c;
                ++i;
            } else {
                dentro = !dentro;
            }
        } else if (c == QLatin1Char(',') && !dentro) {
            // Only a comma outside quotes ends a value; one inside is part of it.
            r << actual.trimmed();
            actual.clear();
        } else {
            actual += c;
        }
    }
    r << actual.trimmed();
    // Blank elements vanish, so a doubled or trailing comma adds nothing to the selection.
    r.removeAll(QString());
    return r;
}

// A file that is missing or cannot be opened gives the same empty result as an empty one; filaQR
// stores NULL for it, and the voucher is still staged.
QByteArray leerArchivo(const QString& ruta) {
    QFile f(ruta);
    if (ruta.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The QR picture of a text as PNG bytes; empty when it cannot be made.
QByteArray dibujarQR(const QString& texto) {
    const QByteArray datos = texto.toUtf8();
    // Version 0 lets the library choose a size that holds the text. The last argument keeps upper
    // and lower case apart, which the Base64 data in the address needs. Null comes back when the
    // text cannot be encoded.
    QRcode* qr = QRcode_encodeString(datos.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!qr) return {};
    const int escala = 4, margen = 4;
    // The blank margin is counted in modules, on both sides: a code 57 modules wide gives (57 + 2
    // * 4) * 4 = 260 pixels.
    const int lado = (qr->width + 2 * margen) * escala;
    // One bit a pixel: the same black and white picture, an eighth of the
    // data for the PNG encoder.
    QImage img(lado, lado, QImage::Format_Mono);
    // Index 0 is white and 1 is black, so filling with 0 leaves a blank picture, margin included,
    // and the loops only have to set the black modules.
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    img.fill(0);
    // Bits set straight in the lines (first pixel in the high bit), as
    // setPixel would with index 1, without its checks for every pixel.
    for (int y = 0; y < qr->width; ++y) {
        for (int dy = 0; dy < escala; ++dy) {
            uchar* linea = img.scanLine((y + margen) * escala + dy);
            for (int x = 0; x < qr->width; ++x) {
                // In the library's data the lowest bit of a module says whether it is black; the
                // other bits describe its role and are masked off.
                if (!(qr->data[y * qr->width + x] & 1)) continue;
                for (int dx = 0; dx < escala; ++dx) {
                    const int px = (x + margen) * escala + dx;
                    // Eight pixels to a byte: pixel 18 is in byte 18 >> 3 = 2, at bit 0x80 >> 2 =
                    // 0x20.
                    linea[px >> 3] |= uchar(0x80 >> (px & 7));
                }
            }
        }
    }
    // The library allocated the code, so it is released here, once the picture no longer needs it
    // and before the return for a failed PNG.
    QRcode_free(qr);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    if (!img.save(&b, "PNG")) return {};
    return png;
}

// The pictures of the last vouchers staged: a voucher is staged again for
// each preview, print and copy, and its picture (the same text gives the
// same bytes) took a millisecond to encode and compress each time.
QByteArray imagenQR(const QString& texto) {
    constexpr qsizetype kRecordados = 8;
    static QMutex cerrojo;
    static QList<std::pair<QString, QByteArray>> recordados;
    // Held while drawing too, so two threads asking for the same text draw it once; the cost is
    // that different texts wait for each other.
    QMutexLocker bloqueo(&cerrojo);
    for (qsizetype i = 0; i < recordados.size(); ++i) {
        if (recordados[i].first != texto) continue;
        // The one found goes to the front: the next to leave is the oldest.
        if (i) recordados.move(i, 0);
        return recordados.first().second;
    }
    QByteArray png = dibujarQR(texto);
    // A failure is not remembered, so the next request tries to draw again.
    if (png.isEmpty()) return png;
    recordados.prepend({texto, png});
    // The ninth picture pushes out the one at the back, which is the one unused for longest.
    if (recordados.size() > kRecordados) recordados.removeLast();
    return png;
}

// A digits-only text as a JSON number, as the authority's readers take it;
// anything else as text.
QJsonValue numeroOTexto(const QString& texto) {
    // Up to 15 digits a double holds a whole number exactly, so no figure changes on its way into
    // the JSON. An empty text has no digits and stays text.
    static const QRegularExpression digitos(QRegularExpression::anchoredPattern(QStringLiteral("\\d{1,15}")));
    if (digitos.match(texto).hasMatch()) return QJsonValue(texto.toDouble());
    return QJsonValue(texto);
}

// "12-345/6" becomes "123456", which numeroOTexto can then write as a number.
QString sinPuntuacion(QString t) {
    t.remove(QLatin1Char('-'));
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('/'));
    return t;
}

}  // namespace

// ---- Per-voucher steps ---------------------------------------------------------

namespace {

// What one voucher's observations add to its rows. The first EN and the first PP count, each with
// a flag because an existing but blank text differs from none; OC lines are all kept.
struct Observaciones {
    QString encabezado;  // first EN, or null when none
    bool hayEncabezado = false;
    QString pie;
    bool hayPie = false;
    struct OC {
        QString texto, idCpte;
        // Left as read, not as text, so that a null date or trip number can still be told from a
        // blank one when the row is written.
        QVariant importe, importeSinIva, fechavj, nroViaje;
    };
    QList<OC> otros;
};

// Fetches the three kinds in one query. ORDER BY ID settles which header and footer are "the
// first" and the order in which the OC lines print.
bool leerObservaciones(Corrida& c, Observaciones& o) {
    clsRecordset rs;
    if (!c.abrir(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + c.filtro +
                     QStringLiteral(" AND Tipo_Obs IN ('EN','PP','OC') ORDER BY ID"),
                 rs))
        return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString tipo = NoNulo(rs.Campo(QStringLiteral("Tipo_Obs"))).trimmed().toUpper();
        const QString texto = NoNulo(rs.Campo(QStringLiteral("Observacion")));
        if (tipo == QLatin1String("EN") && !o.hayEncabezado) {
            o.hayEncabezado = true;
            o.encabezado = texto;
        } else if (tipo == QLatin1String("PP") && !o.hayPie) {
            o.hayPie = true;
            o.pie = texto;
        } else if (tipo == QLatin1String("OC")) {
            o.otros.append({texto, NoNulo(rs.Campo(QStringLiteral("IdComprobante"))), rs.Campo(QStringLiteral("Importe")),
                            rs.Campo(QStringLiteral("Importe_S_IVA")), rs.Campo(QStringLiteral("fechavj")),
                            rs.Campo(QStringLiteral("NroViaje"))});
        }
    }
    return true;
}

bool filaEncabezado(Corrida& c, const Observaciones& o) {
    if (!c.idTarea.isEmpty()) return true;
    // The header and footer rows have the empty kind (''), never NULL: a
    // report selects them by TIPO = ''.
    return c.fila(QStringLiteral(""), QStringLiteral("Encabezado"), {o.hayEncabezado ? o.encabezado : QStringLiteral(".")},
                  QStringLiteral("la fila de encabezado"));
}

// A fixed-width figure of FmtNumeroFijo that the QR data can carry.
bool cabeEnQR(const QString& fijo, int cifras) {
    // The sign does not use up a digit, so it is left out of the count: with 15 digits allowed, a
    // 15 digit negative figure of 16 characters still fits.
    const qsizetype n = fijo.startsWith(QLatin1Char('-')) ? fijo.size() - 1 : fijo.size();
    return n > 0 && n <= cifras;
}

// Builds the voucher's QR and replaces its row in AUX_MV_CPTEQR. It relies on the key parts, the
// CAE and the currency that stageComprobante has already set. Figures that do not fit stop the run
// before anything of this row is written.
bool filaQR(Corrida& c) {
    const clsRecordset& v = *c.cpte;
    const QDate fecha = clsFunciones::TextoAFecha(NoNulo(v.Campo(QStringLiteral("fecha"))))
                            .value_or(QDateTime())
                            .date();
    // A blank or "0" currency counts as "1", which needs no rate and goes out as PES with a rate
    // of 1.
    QString moneda = c.moneda.trimmed();
    if (moneda.isEmpty() || moneda == QLatin1String("0")) moneda = QStringLiteral("1");
    QJsonValue cotizacion(1);
    QString codigoMoneda = QStringLiteral("PES");
    if (moneda != QLatin1String("1")) {
        codigoMoneda = QStringLiteral("DOL");
        // Rates are compared by day, without the hour; among several of the voucher's day, the one
        // with the highest ID is taken.
        const QString d = c.cn.LiteralFecha(QDateTime(fecha, QTime(0, 0)));
        clsRecordset rs;
        if (!c.abrir(QStringLiteral("SELECT top 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = ") +
                         d + QStringLiteral(" AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION WHERE "
                                            "DBO.FN_SOLO_FECHA(FECHA_HORA) = ") +
                         d + QStringLiteral(" )"),
                     rs))
            return false;
        if (!rs.Eof()) {
            // Each currency has its own column, the prefix followed by its code: currency "2"
            // reads MONEDA2.
            const QString texto = TextoNumeroComa(rs.Campo(QStringLiteral("MONEDA") + moneda));
            const QString fijo = FmtNumeroFijo(texto, 13, 6);
            if (!cabeEnQR(fijo, 13 + 6))
                return c.fallar(QStringLiteral("la cotización %1 no entra en su código QR (hasta 13 cifras enteras).")
                                    .arg(texto));
            // The figure comes as plain digits with six decimals and no separator: 1050500000 /
            // 1e6 is 1050.5.
            cotizacion = QJsonValue(fijo.toDouble() / 1e6);
        }
    }
    const QString textoImporte = TextoNumeroComa(v.Campo(QStringLiteral("Importe")));
    // Two decimals without a separator, so the JSON divides by 100 to get the amount back: 123456
    // becomes 1234.56.
    const QString importe = FmtNumeroFijo(textoImporte, 13, 2);
    // The tax authority's QR carries 13 integer digits: a larger amount would
    // come out as another figure, so the voucher is not staged.
    if (!cabeEnQR(importe, 13 + 2))
        return c.fallar(QStringLiteral("el importe %1 no entra en su código QR (hasta 13 cifras enteras).").arg(textoImporte));
    // The text parts of the key go through Val, which drops leading zeros: branch "0001" is sent
    // as 1 and number "00000123" as 123.
    QJsonObject datos{
        {QStringLiteral("ver"), 1},
        {QStringLiteral("fecha"), fecha.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("cuit"), numeroOTexto(c.cuit)},
        {QStringLiteral("ptoVta"), int(vb::Val(c.sucursal))},
        {QStringLiteral("tipoCmp"), int(CodigoAfipComprobante(c.tc, c.letra, c.fce))},
        {QStringLiteral("nroCmp"), int(vb::Val(c.numero))},
        {QStringLiteral("importe"), importe.toDouble() / 100.0},
        {QStringLiteral("moneda"), codigoMoneda},
        {QStringLiteral("ctz"), cotizacion},
        {QStringLiteral("tipoDocRec"), int(CodigoAfipDocumento(NoNulo(v.Campo(QStringLiteral("documentotipo")))))},
        {QStringLiteral("nroDocRec"), numeroOTexto(sinPuntuacion(NoNulo(v.Campo(QStringLiteral("documentonumero")))))},
        {QStringLiteral("tipoCodAut"), QStringLiteral("A")},
        {QStringLiteral("codAut"), numeroOTexto(c.cae.trimmed())},
    };
    const QString direccion = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=") +
                              QString::fromLatin1(QJsonDocument(datos).toJson(QJsonDocument::Compact).toBase64());
    const QByteArray qr = imagenQR(direccion);
    if (qr.isEmpty()) return c.fallar(QStringLiteral("no se pudo generar su código QR."));

    // The newer picture is used from its starting day on: with a start of 01/12/2024, a voucher of
    // 30/11/2024 gets AFIP.PNG and one of 01/12/2024 gets ARCA.PNG. If either date is invalid, the
    // older picture is used.
    const QByteArray autoridad = fecha.isValid() && c.inicioArca.isValid() && c.inicioArca <= fecha ? c.imagenArca
                                                                                                  : c.imagenAfip;
    // Works on a copy, because c.posicionLogo must stay as it is for the vouchers still to come.
    QString muestra = c.posicionLogo;
    QByteArray logo;
    if (c.rutaLogo.isEmpty()) muestra = QStringLiteral("NO");
    else if (muestra != QLatin1String("NO")) logo = leerArchivo(c.rutaLogo);

    // Clears the voucher's row from an earlier staging, so that staging it again leaves one row
    // and not two.
    if (!c.ejecutar(QStringLiteral("DELETE FROM AUX_MV_CPTEQR WHERE TC = ? AND IDCOMPROBANTE = ?"), {c.tc, c.idCpte}))
        return false;
    // A typed null: a picture that is not there is stored as NULL instead of as an empty block of
    // bytes.
    const QVariant vacio(QMetaType::fromType<QByteArray>());
    // The user column holds idPuesto here, not the estacion key that AUX_MV_CPTE rows carry;
    // whoever reads both tables has to match each by its own key.
    return c.insertar(QStringLiteral("Usuario,TC,IdComprobante,muestra_logo,QR_AFIP,IMG_AFIP,LOGO_EMPRESA"),
                      {c.idPuesto, c.tc, c.idCpte, muestra, qr, autoridad.isEmpty() ? vacio : QVariant(autoridad),
                       logo.isEmpty() ? vacio : QVariant(logo)},
                      QStringLiteral("la fila del código QR"), QStringLiteral("AUX_MV_CPTEQR"));
}

// Adds the lines of the order this voucher came from that are still pending. It does nothing,
// successfully, when there is no origin or the origin is not an NP.
bool filasInsumosOrigen(Corrida& c) {
    const clsRecordset& v = *c.cpte;
    const QVariant origen = v.Campo(QStringLiteral("ComprobanteOrigen"));
    if (origen.isNull()) return true;
    if (NoNulo(v.Campo(QStringLiteral("TcOrigen"))).trimmed().compare(QLatin1String("NP"), Qt::CaseInsensitive) != 0)
        return true;
    clsRecordset rs;
    // The pending test joined into the read: one query however many lines.
    if (!c.abrir(QStringLiteral("SELECT i.*, CASE WHEN EXISTS (SELECT 1 FROM VT_V_MV_Insumos_NPPendiente p WHERE "
                                "p.TC = 'NP' AND p.IDCOMPROBANTE = i.IDCOMPROBANTE AND p.IDARTICULO = i.IDARTICULO) "
                                "THEN 1 ELSE 0 END AS PENDIENTE_NP FROM V_MV_CPTEINSUMOS i WHERE i.TC = 'NP' AND "
                                "i.IDCOMPROBANTE = ") +
                     c.literal(NoNulo(origen)) + QStringLiteral("  ORDER BY i.ID"),
                 rs))
        return false;
    // Tested before the title is written, so an order without lines leaves no title standing
    // alone.
    if (rs.Eof()) return true;
    if (!c.tituloSeccion(QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparacion)"))) return false;
    const QString columnas = QStringLiteral(
        "Columna1,Columna2,Columna3,Columna4,Columna5,Columna6,Columna7,Columna8,Columna9,Columna10,Columna11,"
        "Columna12,Columna13,Columna14,Columna15,CANTIDAD_ORIGEN");
    ColumnasPorNombre campo(rs);
    // n counts lines read, skipped ones included, so the number in an error message is the line's
    // position in the order.
    for (int n = 1; !rs.Eof(); rs.MoveNext(), ++n) {
        if (campo("PENDIENTE_NP").toInt() == 0) continue;
        // "|" separates the elements of series and batch lists, so it is taken out of the text
        // before it is stored as a single value.
        const QString lote =
            clsFunciones::LimpiarTexto(clsFunciones::ReemplazarCaracter(NoNulo(campo("Nro_Lote")), QStringLiteral("|")))
                .trimmed();
        const QString serie =
            clsFunciones::LimpiarTexto(clsFunciones::ReemplazarCaracter(NoNulo(campo("Nro_Serie")), QStringLiteral("|")));
        // The values follow the column list above one by one, from Columna1 to Columna15 and then
        // CANTIDAD_ORIGEN; adding or moving one means changing both.
        if (!c.fila(QStringLiteral("IN"), columnas,
                    {NoNulo(campo("IdArticulo")).trimmed(),
                     clsFunciones::ReemplazarCaracter(NoNulo(campo("Descripcion")).trimmed(), QStringLiteral("'")),
                     NoNulo(campo("IdUnidad")), QStringLiteral("0"), FmtMoneda(NoNulo(campo("Importe")), -1, false),
                     FmtMoneda(NoNulo(campo("Total")), -1, false), FmtMoneda(NoNulo(campo("Importe_S_IVA")), -1, false),
                     lote, serie, TextoCampo(campo("PorcDto")), TextoCampo(campo("Impuestos")),
                     TextoNumeroComa(clsFunciones::TextoAMoneda(NoNulo(campo("ControladoPor")))),
                     TextoCampo(campo("CantidadUd")), NoNulo(campo("IdUnidadBase")), TextoCampo(campo("Equiv_UDBase")),
                     clsFunciones::NoNuloNumero(campo("Cantidad"))},
                    QStringLiteral("la línea %1 de insumos del pedido (artículo %2)")
                        .arg(n)
                        .arg(NoNulo(campo("IdArticulo")).trimmed())))
            return false;
    }
    return true;
}

bool filasOtrosConceptos(Corrida& c, const Observaciones& o) {
    if (!c.idTarea.isEmpty() || o.otros.isEmpty()) return true;
    if (!c.tituloSeccion(QStringLiteral("Otros Conceptos - Observaciones - Comentarios"))) return false;
    const QString cero = c.cn.FormatoSQL(QString(), QStringLiteral("@"));
    // With the setting on, an amount of zero prints as blank instead of as a formatted 0.
    auto importe = [&](const QVariant& v) -> QString {
        const QString t = NoNulo(v);
        if (c.ignoraCerosOC && clsFunciones::TextoAMoneda(t) == 0) return {};
        return FmtMoneda(t, -1, false);
    };
    const QString columnas = QStringLiteral("Columna1,Columna2,Columna3,Columna4,Columna5,Columna6,Columna7,Columna8,"
                                            "Columna12,Columna13");
    int n = 0;
    for (const auto& oc : o.otros) {
        ++n;
        // The letter is the last character of the voucher's id. For an A voucher Columna6 carries
        // the amount without tax; for the others it carries the full one. Columna7 carries the
        // amount without tax either way.
        const bool letraA = oc.idCpte.trimmed().endsWith(QLatin1Char('A'), Qt::CaseInsensitive);
        // A missing date stays a null of text type, so it is stored as NULL and not as a blank
        // text; the trip number below is treated the same way.
        const QVariant fecha = oc.fechavj.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(TextoCampo(oc.fechavj));
        if (!c.fila(QStringLiteral("OC"), columnas,
                    {QString(), clsFunciones::ReemplazarCaracter(oc.texto.trimmed(), QStringLiteral("'")), cero, cero, cero,
                     importe(letraA ? oc.importeSinIva : oc.importe), importe(oc.importeSinIva), cero, fecha,
                     oc.nroViaje.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(NoNulo(oc.nroViaje))},
                    QStringLiteral("la línea %1 de otros conceptos").arg(n)))
            return false;
    }
    return true;
}

// Must run last: its updates reach just the rows that are already there, and the footer row has to
// be among them.
bool filaPieYActualizaciones(Corrida& c, const Observaciones& o) {
    if (c.idTarea.isEmpty() && o.hayPie &&
        !c.fila(QStringLiteral(""), QStringLiteral("PieDePagina"), {o.pie}, QStringLiteral("la fila de pie de página")))
        return false;
    // Each insert carried the closing texts already, so the three updates would change nothing.
    if (c.valoresEnFilas) return true;
    // Matches every row of this voucher for this workstation, including those an earlier pass
    // left, which is why the updates are needed when such rows may exist.
    const QString donde = QStringLiteral(" WHERE USUARIO = ? AND TC = ? AND IDCOMPROBANTE = ? AND IDCOMPLEMENTO = ?");
    const QVariantList clave{c.estacionRecortada, c.tc, c.idCpte, c.complemento};
    // The new value goes before the key in the list because its mark comes first in the statement.
    if (!c.ejecutar(QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ?") + donde,
                    QVariantList{c.letrasEnFila} + clave))
        return false;
    if (c.idTarea.isEmpty() &&
        !c.ejecutar(QStringLiteral("UPDATE AUX_MV_CPTE SET Encabezado = ?") + donde, QVariantList{c.encabezado} + clave))
        return false;
    if (c.formaDePago.isEmpty()) return true;
    return c.ejecutar(QStringLiteral("UPDATE AUX_MV_CPTE SET FormaDePago = ?") + donde,
                      QVariantList{c.formaDePago} + clave);
}

// Sets in c what belongs to this voucher and then writes its rows. The same Corrida serves the
// whole run, so whatever is not set again here would carry over from the previous voucher.
bool stageComprobante(Corrida& c) {
    const clsRecordset& v = *c.cpte;
    c.idCpte = NoNulo(v.Campo(QStringLiteral("IdComprobante"))).trimmed();
    // The id has fixed positions: "000100000123B" is branch "0001", number "00000123" and letter
    // "B".
    c.sucursal = c.idCpte.mid(0, 4);
    c.numero = c.idCpte.mid(4, 8);
    c.letra = c.idCpte.mid(12, 1);
    c.complemento = int(vb::Val(NoNulo(v.Campo(QStringLiteral("IdComplemento")))));
    // From here on fallar names this voucher in its message.
    c.nombreCpte = QStringLiteral("%1 %2-%3-%4").arg(c.tcRecortado, c.sucursal, c.numero, c.letra);
    // The voucher's full key as a WHERE, shared by the reads that follow; they add their own
    // conditions after it.
    c.filtro = QStringLiteral(" WHERE TC = ") + c.literal(c.tc) + QStringLiteral(" AND IDCOMPROBANTE = ") +
               c.literal(c.idCpte) + QStringLiteral(" AND IDCOMPLEMENTO = ") + QString::number(c.complemento);

    // Cleared first, because types outside the list below do not read one and must not inherit the
    // last voucher's.
    c.cae.clear();
    if (clsFunciones::EstaEnLista(c.tcRecortado, {QStringLiteral("FC"), QStringLiteral("NC"), QStringLiteral("ND")})) {
        clsRecordset rs;
        if (!c.abrir(QStringLiteral("SELECT CAE FROM V_MV_CPTE_ELECTRONICOS WHERE TC = ") + c.literal(c.tc) +
                         QStringLiteral(" AND IDCOMPROBANTE = ") + c.literal(c.idCpte),
                     rs))
            return false;
        if (!rs.Eof()) c.cae = NoNulo(rs.Campo(QStringLiteral("CAE"))).trimmed();
    }
    static const QList<int> kCodigosFce = {201, 202, 203, 206, 207, 208, 211, 212, 213};
    c.fce = kCodigosFce.contains(int(vb::Val(NoNulo(v.Campo(QStringLiteral("CodCpteAfip"))))));
    c.moneda = NoNulo(v.Campo(QStringLiteral("Moneda")));
    if (c.moneda.trimmed().isEmpty()) c.moneda = QStringLiteral("1");
    // Currencies above 1 take their name from ta_monedas, and a code not found there gives words
    // without a currency name. The rest are worded in pesos.
    if (clsFunciones::TextoAMoneda(c.moneda) > 1) {
        clsRecordset rs;
        if (!c.abrir(QStringLiteral("SELECT Descripcion FROM ta_monedas WHERE Codigo = ") +
                         c.literal(clsFunciones::CompletarCodigo(c.moneda, 4)),
                     rs))
            return false;
        c.letras = ImporteEnLetras(TextoNumeroComa(v.Campo(QStringLiteral("Importe"))), 0,
                                   rs.Eof() ? QString() : NoNulo(rs.Campo(QStringLiteral("Descripcion"))),
                                   QStringLiteral("Centavos"));
    } else {
        c.letras = ImporteEnLetras(TextoNumeroComa(v.Campo(QStringLiteral("Importe"))), 0, QStringLiteral("Pesos"),
                                   QStringLiteral("Centavos"));
    }
    c.letrasEnFila = QLatin1Char(' ') + c.letras;

    Observaciones o;
    if (!leerObservaciones(c, o)) return false;
    c.encabezado = o.hayEncabezado ? o.encabezado : QStringLiteral(".");
    // An empty text means no payment column at all, so a voucher without a business unit must not
    // keep the one before it.
    c.formaDePago.clear();
    const QString unidad = NoNulo(v.Campo(QStringLiteral("UNegocio"))).trimmed();
    if (!unidad.isEmpty()) {
        ++c.estadistica.otras;
        // Cut to 250 characters before it is stored with the rows.
        c.formaDePago = CfgAux(QStringLiteral("FormaDePago_UN_") + unidad).trimmed().left(250);
    }
    // Written with every row, unless rows from before could need them too.
    c.valoresEnFilas = !c.puedeHaberFilasPrevias();
    // Stops at the first step that fails. The order is also the order in which rows are inserted:
    // header, lines, origin supplies, other concepts, footer. filaPieYActualizaciones must stay at
    // the end for its updates to reach them all.
    return filaEncabezado(c, o) && filaQR(c) && c.filasTareas() && c.filasInsumos() &&
           (!(c.retail && c.tcRecortado.compare(QLatin1String("RM"), Qt::CaseInsensitive) == 0) ||
            filasInsumosOrigen(c)) &&
           filasOtrosConceptos(c, o) && filaPieYActualizaciones(c, o);
}

// The selection's WHERE; false with the reason when a list holds a value
// that is not what it must be.
bool filtroSeleccion(Corrida& c, ParametrosStaging& p, bool todo, QString* f) {
    // Three ways to select, in this order: a list of voucher ids, a range when no record list is
    // given, and a list of record numbers.
    if (!p.ListaIdComprobante.isEmpty()) {
        QStringList literales;
        for (const QString& id : valoresCitados(p.ListaIdComprobante)) literales << c.literal(id);
        // "IN ()" is not valid SQL, so a list that yields no values still gets one element.
        if (literales.isEmpty()) literales << QStringLiteral("''");
        *f = QStringLiteral(" WHERE TC = ") + c.literal(c.tc) + QStringLiteral(" AND IdComprobante IN ( ") +
             literales.join(QLatin1Char(',')) + QLatin1Char(')');
        return true;
    }
    if (p.ListaId.trimmed().isEmpty()) {
        // The parts are joined in the layout of the id, so comparing texts follows branch, then
        // number, then letter.
        const QString l = (p.SucursalDesde + p.NumeroDesde + p.LetraDesde).trimmed();
        const QString h = (p.SucursalHasta + p.NumeroHasta + p.LetraHasta).trimmed();
        *f = QStringLiteral(" WHERE TC = ") + c.literal(c.tc) + QStringLiteral(" AND (IDCOMPROBANTE >= ") + c.literal(l) +
             QStringLiteral(" AND IDCOMPLEMENTO >= ") + numeroDe(p.ComplementoDesde) + QStringLiteral(") ");
        // A lower end without an upper one means that single voucher: "0001", "00000010" and "A"
        // become >= and <= "000100000010A". With both ends blank the type alone limits the
        // selection, along with the lower complement.
        if (h.isEmpty() && !l.isEmpty())
            *f += QStringLiteral(" AND (IDCOMPROBANTE <= ") + c.literal(l) + QStringLiteral(" AND IDCOMPLEMENTO <= ") +
                  numeroDe(p.ComplementoDesde) + QStringLiteral(") ");
        else if (!h.isEmpty())
            *f += QStringLiteral(" AND IDCOMPROBANTE <= ") + c.literal(h) + QStringLiteral(" AND IDCOMPLEMENTO <= ") +
                  numeroDe(p.ComplementoHasta);
        return true;
    }
    // 18 digits fit in a signed 64 bit integer, so toLongLong below cannot overflow.
    static const QRegularExpression entero(QRegularExpression::anchoredPattern(QStringLiteral("\\s*\\d{1,18}\\s*")));
    QStringList ids;
    for (const QString& id : p.ListaId.split(QLatin1Char(','))) {
        // These values go into the SQL without quotes, so anything but digits ends the run. An
        // empty element, as left by a trailing comma, is refused as well.
        if (!entero.match(id).hasMatch())
            return c.fallar(QStringLiteral("la lista de comprobantes tiene un valor que no es un número de registro: "
                                           "\"%1\".")
                                .arg(id.trimmed()));
        // Written back from the number, so " 007 " goes into the statement as 7.
        ids << QString::number(id.trimmed().toLongLong());
    }
    *f = (todo ? QString() : QStringLiteral(" WHERE TC = ") + c.literal(c.tc) + QStringLiteral(" AND")) +
         (todo ? QStringLiteral(" WHERE") : QString()) + QStringLiteral(" ID IN(") + ids.join(QLatin1Char(',')) +
         QLatin1Char(')');
    return true;
}

}  // namespace

}  // namespace staging

using namespace staging;

// Stages the selected vouchers for this workstation and says why when it cannot. p is also an
// output: its TC comes back completed to 4 characters, or, when the selection covers all types, as
// the first voucher's type.
bool GeneraAuxiliarComprobantes(ParametrosStaging& p, QString* motivo) {
    clsConexionBD& cn = gConexion();
    Corrida c(cn);
    // Each return goes through here, so the shared SQL fields are cleared and the counters
    // published whatever the outcome. On success motivo is emptied, which removes an older reason
    // the caller may still hold.
    auto terminar = [&](bool ok) {
        gCamposSQL().clear();
        g_ultima = c.estadistica;
        if (motivo) *motivo = ok ? QString() : c.motivo;
        return ok;
    };

    // Staging keys fit the suite's column, bounded as every other one is.
    c.estacion = clsEstacion::ClavePuesto();
    c.estacionRecortada = c.estacion;
    // A separate key for the QR rows; the AUX_MV_CPTE rows use the station key above.
    c.idPuesto = ClaveReciboPuesto();
    c.filasTitulo = p.FilasTitulo;
    c.mantenerFilas = p.MantenerFilas;
    c.idTarea = p.IdTarea;
    c.maderera = Estado().gMaderera;

    // Settings are read once per run, whatever the number of lines, and
    // all in one statement.
    if (CfgVarias(kAjustes, c.ajustes)) ++c.estadistica.otras;
    c.entregadoMostrador = esSi(c, QStringLiteral("entregado_mostrador"));
    c.ocultarHorasOT = esSi(c, QStringLiteral("NoMostrarImportesEnOT"));
    c.robaIvaProforma = esSi(c, QStringLiteral("RobaIvaProforma"));
    c.retail = esSi(c, QStringLiteral("RETAIL"));
    c.ignoraCerosOC = esSi(c, QStringLiteral("IgnoraImportesCeroEnOC"));

    const bool todo = p.TC.trimmed().compare(QLatin1String("Todo"), Qt::CaseInsensitive) == 0 &&
                      p.ListaIdComprobante.isEmpty() && !p.ListaId.trimmed().isEmpty();
    if (!todo) {
        // Worked out before TC is completed to 4 characters on the next line.
        c.posicionLogo = posicionLogo(c, p.TC.trimmed());
        p.TC = clsFunciones::CompletarCodigo(p.TC, 4);
    }
    c.tc = p.TC;

    QString filtro;
    // Comes before the transaction, so a bad list ends the run without touching the tables.
    if (!filtroSeleccion(c, p, todo, &filtro)) return terminar(false);

    // The whole run is one transaction: clearing, every voucher's rows and
    // the QR rows land together or not at all.
    clsConexionBD::Transaccion tx(cn);
    clsRecordset lista;
    if (!c.abrir(QStringLiteral("SELECT * FROM V_MV_CPTE ") + filtro, lista)) return terminar(false);
    // Removes this workstation's rows alone; those of others in the same table are left as they
    // are.
    if (!p.MantenerFilas &&
        !c.ejecutar(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO = ?"), {c.estacionRecortada}))
        return terminar(false);
    // A selection with no vouchers is a success, and the clearing is still confirmed so that rows
    // of an earlier run cannot be printed in its place.
    if (lista.Eof()) return terminar(tx.Confirmar() || c.fallar(tx.Error().descripcion));

    if (todo) {
        // Each voucher keeps its own type; the logo follows the first one's.
        p.TC = NoNulo(lista.Campo(QStringLiteral("TC")));
        if (clsFunciones::EstaEnLista(p.TC, kFacturas) || clsFunciones::EstaEnLista(p.TC, kProformas))
            c.posicionLogo = posicionLogo(c, p.TC.trimmed());
    }

    // Without punctuation the number is digits only, so numeroOTexto sends it in the QR as a JSON
    // number.
    c.cuit = sinPuntuacion(c.ajuste(QStringLiteral("CUIT")).trimmed());
    QString inicio = c.ajuste(QStringLiteral("cfgFechaInicioeFacARCA")).trimmed();
    if (inicio.isEmpty()) {
        inicio = QStringLiteral("01/12/2024");
        // The default is written to the configuration, so the date in use can be seen and changed
        // there.
        GrabaDfg(QStringLiteral("cfgFechaInicioeFacARCA"), inicio, {}, false, kGrupoDatos, true, false);
        ++c.estadistica.otras;
    }
    // A text that is not dd/MM/yyyy gives an invalid date, and filaQR then keeps to the older
    // picture.
    c.inicioArca = QDate::fromString(inicio, QStringLiteral("dd/MM/yyyy"));
    // Read once for the run, because the pictures are the same for all its vouchers.
    c.imagenAfip = leerArchivo(ArchivoEnCarpeta(CarpetaDatos(), QStringLiteral("AFIP.PNG")));
    c.imagenArca = leerArchivo(ArchivoEnCarpeta(CarpetaDatos(), QStringLiteral("ARCA.PNG")));
    const QString carpetaImagenes = c.ajuste(QStringLiteral("RutaImagenes")).trimmed();
    const QString logo = RutaCompleta(clsFunciones::AgregarBarra(carpetaImagenes) + QStringLiteral("logo.jpg"));
    // An empty path tells filaQR to write "NO" for the logo, whatever position the settings ask
    // for.
    c.rutaLogo = PuedeAbrirArchivo(logo) ? logo : QString();

    for (; !lista.Eof(); lista.MoveNext()) {
        // Points at the open recordset, not at a copy of the row, so its values change with
        // MoveNext and lista must outlive the loop.
        c.cpte = &lista;
        // Set for each voucher, since the selection may mix types; filters, row keys and messages
        // are built from it.
        if (todo) c.tc = clsFunciones::CompletarCodigo(NoNulo(lista.Campo(QStringLiteral("TC"))), 4);
        c.tcRecortado = c.tc.trimmed();
        if (!stageComprobante(c)) return terminar(false);
    }
    // A failed commit belongs to the whole run, so the last voucher's name must not appear in its
    // message.
    c.nombreCpte.clear();
    if (!tx.Confirmar()) return terminar(c.fallar(tx.Error().descripcion.trimmed()));
    return terminar(true);
}

// Returns a copy, so a later run does not change what the caller holds.
EstadisticaStaging UltimaEstadisticaStaging() { return staging::g_ultima; }

// ---- List routines ------------------------------------------------------------

namespace {
// The elements of a "|" list as views into it, always followed by one empty
// element: every item line splits two lists, and copying each element and
// the rest after it was most of what that cost.
QVarLengthArray<QStringView, 8> elementosDeLista(QStringView lista) {
    // "|A|B|" gives A, B and the empty element; "A||B" gives A, an empty one, B and the final
    // empty one. The views point into lista, so its text has to stay alive and unchanged while
    // they are used.
    QVarLengthArray<QStringView, 8> elementos;
    QStringView resto = lista.trimmed();
    if (resto.startsWith(QLatin1Char('|'))) resto = resto.sliced(1);
    qsizetype p = resto.indexOf(QLatin1Char('|'));
    // Without a separator the text is a single element; an empty text gives just the closing empty
    // one.
    if (p < 0) {
        if (!resto.isEmpty()) elementos.append(resto.trimmed());
        elementos.append(QStringView());
        return elementos;
    }
    for (;;) {
        elementos.append(resto.first(p).trimmed());
        resto = p < resto.size() ? resto.sliced(p + 1) : QStringView();
        // What is left after the last separator ends the list when it is blank, so a trailing "|"
        // does not add an element of its own.
        if (resto.trimmed().isEmpty()) break;
        p = resto.indexOf(QLatin1Char('|'));
        // The last element has no separator after it, so its end is the end of the text, and the
        // next turn leaves an empty rest.
        if (p < 0) p = resto.size();
    }
    elementos.append(QStringView());
    return elementos;
}
}  // namespace

void Cuenta_Series_Y_Lotes(const QString& lista, QStringList& elementos) {
    elementos.clear();
    // Copied out of the views, because the caller's list may outlive the text they point into.
    for (const QStringView e : elementosDeLista(lista)) elementos << e.toString();
}

// Joins the batches whose amount is above zero, each followed by a space: "L1|L2|L3" with "2|0|1"
// gives "L1 L3 ".
QString Cuenta_Series_Lotes(QString& lotes, const QString& cantidades) {
    // Edits the caller's text, and must do so before the views into it are taken, since a change
    // could move the characters they point at.
    lotes.remove(QChar(0xFF));
    // Without amounts no batch is above zero.
    if (cantidades.isEmpty()) return {};
    const auto arrCantidades = elementosDeLista(cantidades);
    const auto arrLotes = elementosDeLista(lotes);
    QString r;
    // The two lists are paired by position and the shorter one sets the end. The closing empty
    // element is dropped by the test for an empty amount.
    for (qsizetype i = 0; i < arrLotes.size() && i < arrCantidades.size(); ++i)
        if (!arrCantidades[i].isEmpty() && clsFunciones::TextoAMoneda(arrCantidades[i].toString()) > 0)
            r.append(arrLotes[i]).append(QLatin1Char(' '));
    return r;
}

// Changes the caller's text and also returns it. The match ignores case, and the letter put in is
// always a plain lower case one: "caf\e9" and "caf\E9" both become "cafe".
QString ReemplazaAcentosRtf(QString& texto) {
    static const std::pair<const char*, const char*> kCambios[] = {
        {"\\e1", "a"}, {"\\e9", "e"}, {"\\ed", "i"}, {"\\f3", "o"}, {"\\fa", "u"}};
    for (const auto& [buscar, poner] : kCambios)
        texto.replace(QLatin1String(buscar), QLatin1String(poner), Qt::CaseInsensitive);
    return texto;
}

bool TieneApostrofe(const QString& texto) { return texto.contains(QLatin1Char('\'')); }
