#include "ImpresoraComprobante.h"

#include <QPrinterInfo>
#include <limits>

#include "EstadoEjecucion.h"
#include "FuncionesVB.h"
#include "ModErrores.h"
#include "clsConexionBD.h"
#include "clsEstacion.h"
#include "clsRecordset.h"

namespace {

const QList<ImpresoraInstalada>*& listaFijada() {
    static const QList<ImpresoraInstalada>* lista = nullptr;
    return lista;
}

// A count as the table stores it: its leading number, halves to even; a
// value outside 16 bits is an error.
bool cantidad(const QVariant& valor, qint16& salida) {
    const double n = vb::RedondearPar(vb::Val(valor.isNull() ? QString() : valor.toString()));
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()) return false;
    salida = static_cast<qint16>(n);
    return true;
}

QString texto(const clsRecordset& rs, const char* columna) {
    const QVariant v = rs.Campo(QLatin1String(columna));
    return v.isNull() ? QString() : v.toString().trimmed();
}

}  // namespace

QList<ImpresoraInstalada> ImpresorasInstaladas() {
    if (listaFijada()) return *listaFijada();
    QList<ImpresoraInstalada> lista;
    // CUPS gives no port; the queue knows where its printer is.
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) lista.append({p.printerName(), QString()});
    return lista;
}

void EstablecerImpresorasInstaladas(const QList<ImpresoraInstalada>* lista) { listaFijada() = lista; }

void ObtieneImpresoraComprobante(const QString& tc, const QString& letra, QString& impresora, qint16& copias,
                                 qint16& lineas, QString& destino, QString& estacion) {
    if (estacion.trimmed().isEmpty()) estacion = clsEstacion::NombrePC() + QLatin1Char('|') + clsEstacion::UsuarioEstacion();
    clsConexionBD& cn = gConexion();
    const QString base = QStringLiteral("SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = ") +
                         cn.FormatoSQL(tc) + QStringLiteral(" AND LETRA = ") + cn.FormatoSQL(letra);
    for (;;) {
        ErrorInfo error;
        clsRecordset rs;
        bool hay = false;
        if (cn.AbrirRecordset(base + QStringLiteral(" AND USUARIO = ") + cn.FormatoSQL(estacion), rs)) {
            hay = !rs.Eof();
            if (!hay) {
                cn.CerrarRecordset(rs);
                if (!cn.AbrirRecordset(base + QStringLiteral(" AND USUARIO IS NULL"), rs)) error = cn.UltimoError();
                else hay = !rs.Eof();
            }
        } else {
            error = cn.UltimoError();
        }
        if (!error.hayError() && !error.descripcion.isEmpty()) error.numero = -1;
        if (!error.hayError()) {
            if (!hay) {
                impresora.clear();
                copias = 0;
                return;
            }
            qint16 c = 0, l = 0;
            const bool bien = cantidad(rs.Campo(QStringLiteral("CantCopias")), c) &&
                              cantidad(rs.Campo(QStringLiteral("CantLineas")), l);
            if (bien) {
                impresora = texto(rs, "impresora");
                copias = c;
                lineas = l;
                destino = texto(rs, "DestinoDefault");
                return;
            }
            error.numero = 6;
            error.descripcion = QStringLiteral("Desbordamiento");
        }
        if (ManejaError(error, -1, QStringLiteral("ObtieneImpresoraComprobante")) != 4) return;
    }
}

QString NormalizaNombreImpresora(const QString& nombre) {
    const qsizetype i = nombre.lastIndexOf(QLatin1Char('('));
    if (i >= 0 && nombre.mid(i).toLower().contains(QLatin1String("redir"))) return nombre.left(i).trimmed();
    return nombre.trimmed();
}

bool BuscaImpresora(const QString& nombre, QString& nombreReal, QString& puerto) {
    nombreReal = nombre;
    const QList<ImpresoraInstalada> lista = ImpresorasInstaladas();
    if (nombre.trimmed().isEmpty()) return !lista.isEmpty();
    for (const ImpresoraInstalada& p : lista)
        if (nombre.trimmed().compare(p.nombre.trimmed(), Qt::CaseInsensitive) == 0) return true;
    const QString buscado = NormalizaNombreImpresora(nombre);
    for (const ImpresoraInstalada& p : lista) {
        if (buscado.compare(NormalizaNombreImpresora(p.nombre.trimmed()), Qt::CaseInsensitive) == 0) {
            nombreReal = p.nombre.trimmed();
            puerto = p.puerto.trimmed();
            return true;
        }
    }
    return false;
}

void SeparaImpresora(const QString& texto, QString& nombre, QString& puerto) {
    const qsizetype i = texto.indexOf(QLatin1Char('|'));
    nombre = (i < 0 ? texto : texto.left(i)).trimmed();
    puerto = i < 0 ? QString() : texto.mid(i + 1).trimmed();
}
