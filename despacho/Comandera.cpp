/*
 * Lays out a voucher as a ticket of ESC/POS bytes and sends it to a printer on a serial port.
 * Printing first checks that the named printer is configured, then reads the voucher and its lines
 * and composes the whole ticket in memory, and only then opens the port, writes and closes. The
 * printer's settings record supplies the port and switches optional parts of the ticket on or off.
 * Database reads and the write each run as a step that the error dialog can repeat, and all
 * printing shares the one port object held by FrmMvVentas.
 */
#include "Comandera.h"

#include <QSerialPort>
#include <QSqlRecord>
#include <cmath>

#include "ArchivoIniSuite.h"
#include "AjustesInstalacion.h"
#include "Comanderas.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FuncionesVB.h"
#include "LecturaEnlazada.h"
#include "ModConfiguracion.h"
#include "ModErrores.h"
#include "PasoReintentable.h"
#include "Reloj.h"
#include "clsArchivoIni.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {

const QString kRutina = QStringLiteral("ImprimeEnComandera");
const QString kAviso = QStringLiteral("Aviso al operador!!");
constexpr int kAnchoDescripcion = 27;  // the line's 34 characters less the quantity
// How long a write to the printer's port may take before it counts as failed.
constexpr int kEsperaEscrituraMs = 10000;

// Printer control sequences (ESC/POS).
QByteArray modo(int impresion, int justificacion) {
    // ESC ! sets the print mode (32 is double width) and ESC a the justification: 0 left, 1
    // centre, 2 right. Both last until changed, so each setting also governs the lines after it.
    // The second literal is split because "\x1ba" would be read as one longer hex escape.
    return QByteArray("\x1b!") + char(impresion) + '\r' + QByteArray("\x1b" "a") + char(justificacion);
}
// The length is given because the command ends in a zero byte, which would otherwise be taken as
// the end of the string and lost.
const QByteArray kCorte("\x1dV\x00", 3);

// A setting is on when its field begins with S or s; an empty field is off.
bool activado(const DatosComandera& r, int campo) {
    return r.Campo(campo).left(1).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

QString texto(const QSqlRecord& fila, const QString& campo) { return clsFunciones::NoNulo(fila.value(campo)); }
double importe(const QSqlRecord& fila, const QString& campo) {
    return clsFunciones::TextoAMoneda(texto(fila, campo));
}

// The ticket, one line at a time, as the printer's bytes.
class Ticket {
public:
    // The leading :: is needed because this member hides the free function of the same name.
    void modo(int impresion, int justificacion) { m_bytes += ::modo(impresion, justificacion); }
    // Text is converted to Windows-1252, one byte per character, so the column counts used for the
    // layout also hold for accented letters.
    void linea(const QString& texto = {}) { m_bytes += clsFunciones::HaciaWindows1252(texto) + '\n'; }
    void lineas(int cantidad) {
        for (int i = 0; i < cantidad; ++i) linea();
    }
    void corte() { m_bytes += kCorte; }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Reads the rows; a failure, or no row where one must be, goes to the common
// error dialog: retry reads again, anything else gives up.
bool leer(const QString& sql, const QVariantList& valores, QList<QSqlRecord>* filas, const QString& faltante = {}) {
    // The connection is shared, so its errors are cleared inside the step: each retry then reports
    // its own failure. `error` is filled by the first lambda and shown by the second.
    clsConexionBD& cn = gConexion();
    ErrorInfo error;
    const Paso paso = EjecutarPaso(
        [&] {
            cn.LimpiarErrores();
            if (!LeerConValores(cn, sql, valores, filas)) {
                error = cn.UltimoError();
                return false;
            }
            // An empty `faltante` means that no rows is a valid answer; the voucher's lines are
            // read that way, its header is not.
            if (filas->isEmpty() && !faltante.isEmpty()) {
                error = {3021, faltante, kRutina, {}};
                return false;
            }
            return true;
        },
        [&] { return ManejaError(error, -1, kRutina); });
    return paso == Paso::Hecho;
}

// Adds one voucher line to the ticket. With neither flag it prints quantity, price and total; with
// one of them, only what that section still has to prepare, without prices. If both flags are set,
// the kitchen's column and letter are used.
void itemDeTicket(Ticket& t, const QSqlRecord& fila, bool soloCocina, bool soloBarra, bool dosLineas) {
    const QString descripcion = texto(fila, QStringLiteral("DESCRIPCION"));
    const double precio = importe(fila, QStringLiteral("IMPORTE"));
    const double pedido = clsFunciones::NoNuloNumero(fila.value(QStringLiteral("CANTIDAD")));
    double cantidad = pedido;
    if (soloCocina || soloBarra) {
        const double hecho = clsFunciones::NoNuloNumero(
            fila.value(soloCocina ? QStringLiteral("Cantidadpreparada") : QStringLiteral("CANTIDADAFACTURAR")));
        // Ordered 3 and already prepared 1 prints 2; a line with nothing pending is left out. The
        // comparison uses a small tolerance because the difference of two doubles may miss zero by
        // a hair.
        cantidad = pedido - hecho;
        if (std::abs(cantidad) < 1e-9) return;
        const QString seccion = soloCocina ? QStringLiteral("C") : QStringLiteral("B");
        // The letter may stand anywhere in the field, so an article marked "CB" appears on both
        // section tickets, and one with neither letter on none.
        if (!texto(fila, QStringLiteral("talledefault")).contains(seccion, Qt::CaseInsensitive)) return;
    }
    // What is sold by weight is ordered and prepared whole: its line shows
    // the weight ordered.
    if (clsFunciones::NoNuloNumero(fila.value(QStringLiteral("Pesable"))) != 0) cantidad = pedido;
    // Rounding to four decimals first removes binary noise: a product held as 3.5249999999 is
    // 3.525 again before it is rounded to cents.
    const double total = clsFunciones::RedondearMoneda(clsFunciones::RedondearMoneda(precio * cantidad, 4), 2);
    const QString corchete = QStringLiteral("[") + vb::Format(cantidad, QStringLiteral("###0.00")) +
                             QStringLiteral(" X $ ") + vb::Format(precio, QStringLiteral("#####0.00")) +
                             QStringLiteral("]");
    if (!soloCocina && !soloBarra) {
        if (dosLineas) {
            t.modo(0, 0);
            t.linea(corchete);
            t.linea(FormatoLineaImporte(descripcion, total, 33));
        } else {
            // On a single line the bracket and the name share 24 characters: "[2.00 X $ 150.50] "
            // takes 18 and leaves 6 for the name. The two-line form gives the name all 24.
            t.linea(FormatoLineaImporte(corchete + QLatin1Char(' ') + descripcion, total, 33));
        }
        return;
    }
    // Without the two-line setting no mode is sent, so the items keep the justification the
    // heading left: right, or left when the customer's name was printed.
    if (dosLineas) t.modo(0, 0);
    t.linea(vb::Format(cantidad, QStringLiteral("###0.00  ")) + descripcion.left(kAnchoDescripcion));
    // At most two continuation lines, indented by six to sit under the name: a name of 60
    // characters prints as 27, 27 and 6, and whatever lies beyond 81 is dropped.
    for (int desde = kAnchoDescripcion; desde < descripcion.size() && desde < 3 * kAnchoDescripcion;
         desde += kAnchoDescripcion)
        t.linea(QStringLiteral("      ") + descripcion.mid(desde, kAnchoDescripcion));
}

}  // namespace

// The amount takes nine columns, "$ " plus seven, and the text gets the rest: a width of 33 leaves
// 24 for it. A width under 9 gives no text rather than a negative length.
QString FormatoLineaImporte(const QString& texto, double importe, double ancho) {
    const int anchoTexto = std::max(0, int(ancho) - 9);
    return clsFunciones::AlinearIzquierda(texto.left(anchoTexto), anchoTexto) + QStringLiteral("$ ") +
           clsFunciones::AlinearDerecha(vb::Format(importe, QStringLiteral("###0.00")), 7);
}

// An entry in the installation settings overrides the default: "ttyUSB0" becomes "/dev/ttyUSB0",
// and a value starting with a slash is used as it is. Numbers below 1 give an empty name.
QString DispositivoPuertoCom(int numero) {
    if (numero < 1) return {};
    const QString clave = QStringLiteral("COM") + QString::number(numero);
    const QString valor =
        clsArchivoIni::LeerIni(ArchivoIniSuite(), kSeccionAjustesInstalacion, clave).trimmed();
    // COM ports count from 1 and ttyS devices from 0, so COM3 is /dev/ttyS2.
    if (valor.isEmpty()) return QStringLiteral("/dev/ttyS") + QString::number(numero - 1);
    return valor.startsWith(QLatin1Char('/')) ? valor : QStringLiteral("/dev/") + valor;
}

FrmMvVentas::FrmMvVentas() : m_puerto(std::make_unique<QSerialPort>()) {}

// Takes ownership of the new port and closes the old one first. A null argument is replaced by a
// fresh port, so m_puerto always points to one.
void FrmMvVentas::EstablecerPuerto(std::unique_ptr<QSerialPort> puerto) {
    if (m_puerto->isOpen()) m_puerto->close();
    m_puerto = puerto ? std::move(puerto) : std::make_unique<QSerialPort>();
}

// Created on first use and kept until the program ends; its port may still be open from an earlier
// print.
FrmMvVentas& FrmMvVentas::Instancia() {
    static FrmMvVentas ventana;
    return ventana;
}

// Returns true only with a complete ticket; the output is emptied at the start, so after a failed
// read it holds nothing. With neither flag the ticket is the full one, with total and closing
// text.
bool ArmaTicketComandera(const QString& tc, const QString& idComprobante, bool soloCocina, bool soloBarra,
                         QByteArray* ticket) {
    ticket->clear();
    QList<QSqlRecord> cabecera, items;
    if (!leer(QStringLiteral("SELECT * FROM V_MV_CPTE WITH(NOLOCK) WHERE TC = ? AND IDCOMPROBANTE = ?"),
              {tc, idComprobante}, &cabecera,
              QStringLiteral("No se encontró el comprobante %1 %2. EL COMPROBANTE NO SE HA IMPRESO")
                  .arg(tc.trimmed(), idComprobante.trimmed())))
        return false;
    // The outer join keeps lines whose article is not in the articles view; an inner join would
    // drop them from the ticket without notice.
    if (!leer(QStringLiteral(
                  "SELECT V_MV_CpteInsumos.IDARTICULO,V_MV_CpteInsumos.DESCRIPCION,V_MV_CpteInsumos.CANTIDAD,"
                  "V_MV_CpteInsumos.Cantidadpreparada,V_MV_CpteInsumos.CANTIDADAFACTURAR, "
                  "V_MV_CpteInsumos.IMPORTE_S_IVA, V_MV_CpteInsumos.IMPORTE, v_ma_articulos.Pesable, "
                  "v_ma_articulos.talledefault FROM V_MV_CPTEINSUMOS LEFT OUTER JOIN dbo.V_MA_ARTICULOS ON "
                  "dbo.V_MV_CpteInsumos.IDARTICULO = dbo.V_MA_ARTICULOS.IDARTICULO WHERE TC = ? AND "
                  "IDCOMPROBANTE = ? ORDER BY V_MV_CpteInsumos.ID"),
              {tc, idComprobante}, &items))
        return false;
    // first() needs a row, and the read above guarantees one: an empty result there counts as a
    // failure.
    const QSqlRecord& cpte = cabecera.first();
    const DatosComandera& r = RegistroComandera();
    const bool completo = !soloCocina && !soloBarra;
    Ticket t;
    // Heading and address follow one pattern: a switch field, then a text field whose blank value
    // falls back to the company settings.
    if (activado(r, 5)) {
        t.modo(32, 1);
        const QString titulo = r.CampoSinRelleno(6).trimmed();
        t.linea(titulo.isEmpty() ? Cfg(QStringLiteral("NOMBRE")) : titulo);
    }
    if (activado(r, 7)) {
        t.modo(0, 1);
        const QString direccion = r.CampoSinRelleno(8).trimmed();
        t.linea(direccion.isEmpty() ? Cfg(QStringLiteral("CALLE")) + QLatin1Char(' ') + Cfg(QStringLiteral("NUMERO")) +
                                          QStringLiteral(" - ") + Cfg(QStringLiteral("LOCALIDAD"))
                                    : direccion);
    }
    t.modo(0, 2);
    t.linea();
    // Taken once, so that date and time can't fall on either side of midnight.
    const QDateTime ahora = AhoraLocal();
    t.linea(vb::Format(ahora, QStringLiteral("dd/mm/yy")) + QLatin1Char(' ') + vb::Format(ahora, QStringLiteral("hh:mm")));
    const QString mozo =
        clsFunciones::NoNulo(gConexion().BuscarCampo(QStringLiteral("V_TA_VENDEDORES"),
                                                     texto(cpte, QStringLiteral("IdVendedor")).trimmed(),
                                                     QStringLiteral("NOMBRE"), QStringLiteral("IdVendedor")))
            .left(15)
            .trimmed();
    t.linea(QStringLiteral("MESA:") + texto(cpte, QStringLiteral("TRANSPORTE")).trimmed() + QStringLiteral("  Mozo:") +
            mozo);
    if (activado(r, 9)) {
        t.modo(0, 2);
        t.linea(tc + QLatin1Char(' ') + idComprobante);
    }
    if (activado(r, 10)) {
        t.modo(0, 0);
        t.linea(texto(cpte, QStringLiteral("NOMBRE")).trimmed());
        t.lineas(2);
    }
    const bool dosLineas = activado(r, 16);
    for (const QSqlRecord& item : items) itemDeTicket(t, item, soloCocina, soloBarra, dosLineas);
    t.lineas(2);
    t.modo(32, 2);
    // "TOTAL $" plus nine columns makes 16 characters, 32 columns at double width, within the 34
    // of a line. A section ticket prints an empty line in its place.
    t.linea(completo ? QStringLiteral("TOTAL $") +
                           clsFunciones::AlinearDerecha(
                               vb::Format(importe(cpte, QStringLiteral("IMPORTE")), QStringLiteral("#######0.00")), 9)
                     : QString());
    t.linea();
    if (soloCocina) t.linea(QStringLiteral("** COCINA **"));
    if (soloBarra) t.linea(QStringLiteral("** BARRA **"));
    t.lineas(2);
    if (activado(r, 11) && completo) {
        t.modo(0, 1);
        t.linea(r.CampoSinRelleno(12).trimmed());
    }
    // Feeds the paper so that the last printed lines are clear of the cutter before the cut.
    t.lineas(3);
    t.corte();
    *ticket = t.bytes();
    return true;
}

bool ImprimeEnComandera(const QString& tc, const QString& idComprobante, const QString& destino, bool soloCocina,
                        bool soloBarra) {
    // The destination may carry the "Comandera :" label, in any case: "Comandera :Barra" looks up
    // "Barra".
    const QString nombre =
        QString(destino).remove(QStringLiteral("Comandera :"), Qt::CaseInsensitive).trimmed();
    bool encontrada = false;
    TieneComandera(encontrada, nombre);
    if (!encontrada) {
        Dialogos().MsgBox(
            QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"),
            vb::vbCritical | vb::vbOKOnly, QStringLiteral("Aviso al operador!!! - 7"));
        return false;
    }

    // The whole ticket is made before the port opens: a voucher that can't be
    // read leaves the printer untouched instead of half a ticket on it.
    QByteArray ticket;
    if (!ArmaTicketComandera(tc, idComprobante, soloCocina, soloBarra, &ticket)) return false;

    const QString puertoCom = RegistroComandera().Campo(3);
    // "COM3" gives 3. A field without a number gives 0, which the check below turns into the port
    // message without trying to open anything.
    const int numero = int(vb::Val(QString(puertoCom).remove(QStringLiteral("COM"), Qt::CaseInsensitive)));
    QSerialPort& puerto = FrmMvVentas::Instancia().MSComm1();
    // The port is shared, and a new name takes effect only on the next open, so one left open is
    // closed first.
    if (puerto.isOpen()) puerto.close();
    puerto.setPortName(DispositivoPuertoCom(numero));
    // The chain stops at the first refusal, and the settings follow the open. A port that opened
    // but refused one of them is closed again below before the message.
    const bool abierto = numero >= 1 && puerto.open(QIODevice::WriteOnly) && puerto.setBaudRate(9600) &&
                         puerto.setDataBits(QSerialPort::Data8) && puerto.setParity(QSerialPort::NoParity) &&
                         puerto.setStopBits(QSerialPort::OneStop) && puerto.setFlowControl(QSerialPort::NoFlowControl);
    if (!abierto) {
        if (puerto.isOpen()) puerto.close();
        Dialogos().MsgBox(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") + puertoCom +
                              QStringLiteral(") verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO"),
                          vb::vbCritical, kAviso);
        return false;
    }

    ErrorInfo error;
    const Paso paso = EjecutarPaso(
        [&] {
            // write() only queues the bytes, so the loop waits until the queue is empty. The time
            // limit applies to each wait, not to the whole ticket; a slow printer that keeps
            // taking data doesn't fail.
            bool escrito = puerto.write(ticket) == ticket.size();
            while (escrito && puerto.bytesToWrite() > 0) escrito = puerto.waitForBytesWritten(kEsperaEscrituraMs);
            if (escrito) return true;
            // A retry sends the ticket whole again, never the rest of a broken one.
            error = {8020, QStringLiteral("No se pudo enviar el comprobante a la comandera (%1): %2")
                               .arg(puertoCom.trimmed(), puerto.errorString()),
                     kRutina, {}};
            // Drops the bytes still queued, which would otherwise go out ahead of the repeated
            // ticket. The port's error is cleared only after its text has been copied into the
            // message.
            puerto.clear(QSerialPort::Output);
            puerto.clearError();
            return false;
        },
        [&] { return ManejaError(error, -1, kRutina); });
    // Reached whether the write succeeded or was given up, so the port is free for the next
    // ticket. True means the bytes were written out; nothing is read back from the printer.
    puerto.close();
    return paso == Paso::Hecho;
}
