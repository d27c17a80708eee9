/*
 * Checks kitchen and bar tickets from the voucher in the demo database to the bytes that reach the
 * printer. Each test writes a Comanderas.cfg for this workstation; the print picks a record by the
 * name in the destination, maps its COM port to a device through the suite's ini file, builds the
 * ticket and writes it. Where bytes must travel, a pair of linked pseudo-terminals stands for the
 * cable, and the rest build the ticket in memory or read the messages. The chosen record, both
 * file paths and the port holder are shared state, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "../startup/BaseEstado.h"
#include "ArchivoIniSuite.h"
#include "Comandera.h"
#include "Comanderas.h"
#include "DatosDemoComanda.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ImprimirComprobante.h"
#include "Reloj.h"
#include "clsArchivoIni.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "clsReporte.h"

namespace {

// The owner key of a record, machine name and user joined by a bar; a record with another key does
// not belong to this workstation.
QString esteEquipo() { return clsEstacion::NombrePC() + "|" + clsEstacion::UsuarioEstacion(); }

// The fields of one printer record that the tests set. Tests fill it by position and may stop
// early: the fields left out stay empty, and equipo falls back to this workstation.
struct Campos {
    QString impresora;
    QString puerto;
    QString titulo;
    QString switches;  // ImprimeTitulo, ImprimeDireccion, ImprimeComprobante, ImprimeCliente, ImprimePie, DosLineas
    QString direccion;
    QString pie;
    QString equipo = esteEquipo();
};

// A record as the suite writes it: every field filled with blanks to its width.
QByteArray registro(const Campos& c) {
    // Starting from blanks gives fields that are not written, or are shorter than their width, the
    // padding the format expects.
    QByteArray r(DatosComandera::kLargoRegistro, ' ');
    auto poner = [&](int campo, const QString& texto) {
        // Text is converted before it is cut, because widths count bytes and Windows-1252 uses one
        // per character. Replacing as many bytes as are written keeps the record at its fixed
        // length.
        const QByteArray b = clsFunciones::HaciaWindows1252(texto).left(DatosComandera::Ancho(campo));
        r.replace(DatosComandera::Posicion(campo), b.size(), b);
    };
    poner(1, c.equipo);
    poner(2, c.impresora);
    poner(3, c.puerto);
    poner(6, c.titulo);
    poner(8, c.direccion);
    poner(12, c.pie);
    // One character per switch, in the order listed in Campos. "NNNNSS" puts N in fields 5, 7, 9
    // and 10 and S in 11 and 16; a shorter string leaves the remaining switches blank.
    const int campos[] = {5, 7, 9, 10, 11, 16};
    for (int i = 0; i < 6 && i < c.switches.size(); ++i) poner(campos[i], c.switches.mid(i, 1));
    return r;
}

QByteArray hex(const char* texto) { return QByteArray::fromHex(texto); }
// The literals are UTF-8 in the source but the printer gets Windows-1252, so the "é" of "Almacén"
// must count as one byte.
QByteArray cp(const char* texto) { return clsFunciones::HaciaWindows1252(QString::fromUtf8(texto)); }
QByteArray linea(const char* texto) { return cp(texto) + '\n'; }
// Written out as raw bytes, so that the expected tickets do not lean on the constants of the code
// being tested.
const QByteArray kTitulo = hex("1b21200d1b6101");
const QByteArray kDerecha = hex("1b21000d1b6102");
const QByteArray kTotal = hex("1b21200d1b6102");
const QByteArray kCorte = hex("1d5600");

// A socat pair of pseudo-terminals: the program writes to one end as to its
// printer's port, the test reads what arrives at the other.
class ParSerie {
public:
    // Both links are created by socat inside the test's own folder. A constructor that cannot set
    // up the pair throws, which ends the test as failed instead of letting it compare empty reads.
    explicit ParSerie(const QString& carpeta) : puerto(carpeta + "/puerto"), impresora(carpeta + "/impresora") {
        const QString socat = QStandardPaths::findExecutable("socat");
        if (socat.isEmpty()) throw std::runtime_error("falta socat (scripts/deps.sh)");
        // The log goes to standard error, so the channels are merged for the loop below to see it.
        m_socat.setProcessChannelMode(QProcess::MergedChannels);
        m_socat.start(socat, {"-d", "-d", "pty,raw,echo=0,link=" + puerto, "pty,raw,echo=0,link=" + impresora});
        QByteArray salida;
        QDeadlineTimer plazo(10000);
        // The links can be used once socat reports its transfer loop, a message that needs the two
        // -d options. Opening them earlier could find no file. The deadline covers the whole wait,
        // not each read.
        while (!salida.contains("starting data transfer loop") && !plazo.hasExpired() &&
               m_socat.waitForReadyRead(int(plazo.remainingTime())))
            salida += m_socat.readAll();
        if (!QFileInfo::exists(impresora)) throw std::runtime_error(("socat no arrancó: " + salida).toStdString());
        m_lector.setPortName(impresora);
        if (!m_lector.open(QIODevice::ReadOnly)) throw std::runtime_error("no se pudo abrir el extremo lector");
    }
    ~ParSerie() {
        // The reader lets go of its end before socat is killed, and the wait keeps QProcess from
        // being destroyed with its process still running.
        m_lector.close();
        m_socat.kill();
        m_socat.waitForFinished(5000);
    }
    // What arrived, waiting until `esperados` bytes came or the wait ran out.
    QByteArray leer(int esperados, int esperaMs = 10000) {
        // Takes what is already buffered before waiting, since waitForReadyRead reports only new
        // data. The result can be longer than asked for, so a comparison also catches surplus
        // bytes that came along.
        QByteArray recibido = m_lector.readAll();
        QDeadlineTimer plazo(esperaMs);
        while (recibido.size() < esperados && !plazo.hasExpired() &&
               m_lector.waitForReadyRead(int(std::max<qint64>(1, plazo.remainingTime()))))
            recibido += m_lector.readAll();
        return recibido;
    }

    const QString puerto;
    const QString impresora;

private:
    QProcess m_socat;
    QSerialPort m_lector;
};

// Gives each test the demo database, its own configuration folder, captured dialogs and a fixed
// clock. Tests call comanderas and mapear before printing, because a print reads both files.
class Comandera : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::ReiniciarModulos();
        prueba::AbrirSqlite(gConexion(), base.ruta());
        // Both paths point into the temporary folder, so the configuration of the machine running
        // the tests is neither read nor changed.
        EstablecerArchivoComanderas(carpeta.filePath("Comanderas.cfg"));
        EstablecerArchivoIniSuite(carpeta.filePath("vxcfg00.ini"));
        // The record chosen last is global; without this reset, one left by an earlier test could
        // stand in for a failed search.
        RegistroComandera() = DatosComandera();
    }
    void TearDown() override {
        EstablecerArchivoComanderas({});
        EstablecerArchivoIniSuite({});
        RegistroComandera() = DatosComandera();
        prueba::ReiniciarModulos();
    }
    // Opening for writing truncates the file, so each call replaces the earlier records. The file
    // order is the list order, which matters when a destination gives no name.
    void comanderas(const QList<Campos>& registros) {
        QFile f(carpeta.filePath("Comanderas.cfg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const Campos& c : registros) f.write(registro(c));
    }
    // Stores the device under the COM name in the ini section where the port lookup searches for
    // it.
    void mapear(const QString& com, const QString& dispositivo) {
        ASSERT_TRUE(clsArchivoIni::GrabarIni(ArchivoIniSuite(), "CierreCaja", com, dispositivo));
    }
    // The ticket for the record chosen with `nombre`.
    QByteArray ticket(const QString& tc, const QString& id, bool cocina, bool barra, const QString& nombre = {}) {
        // Choosing the record has to come first, because the ticket is built from the record left
        // chosen. No port is opened on this path, so tests using it need neither mapear nor a
        // ParSerie.
        bool encontrada = false;
        TieneComandera(encontrada, nombre);
        EXPECT_TRUE(encontrada);
        QByteArray bytes;
        EXPECT_TRUE(ArmaTicketComandera(tc, id, cocina, barra, &bytes));
        return bytes;
    }
    // The demo kitchen order through the voucher print, its type (PECO) sent
    // to "Comandera :COCINA" and, unless `sinReporte`, its own layout kept
    // beside its report file.
    ResultadoImpresion imprimirPedidoCocina(bool sinReporte = false) {
        // The order is printed as PECO, and this row is what directs that type to the kitchen
        // printer.
        sql("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault) "
            "VALUES ('PECO', 'X', NULL, '', '1', '0', 'Comandera :COCINA')");
        if (!sinReporte) {
            QFile plantilla(carpeta.filePath("COMANDA_COCINA.html"));
            EXPECT_TRUE(plantilla.open(QIODevice::WriteOnly));
            plantilla.write("<html><body>COMANDA</body></html>");
            plantilla.close();
            sql("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('COMANDA_COCINA', " +
                gConexion().FormatoSQL(carpeta.filePath("COMANDA_COCINA.rpt")) + ")");
        }
        clsReporte reporte;
        QString formulario = "PECO", seleccion;
        QStringList orden{QString()};
        // No printer is named by the caller: the ticket has to find its way through the
        // DestinoDefault of the row inserted above.
        qint16 destino = -1;
        bool contable = false;
        return ImprimirComprobante("PECO", DatosDemoComanda::kPedidoCocina, "0", formulario, orden, seleccion, {QString()}, destino, false, {},
                                   {}, contable, true, &reporte);
    }
    // Runs on the fixture's own connection, while the print reads through gConexion, opened on the
    // same database file. The failed statement is shown with the assertion.
    void sql(const QString& texto) {
        QSqlQuery q(base.cn().BaseDatos());
        ASSERT_TRUE(q.exec(texto)) << texto.toStdString();
    }

    prueba::TemporalPropio temporal;
    BaseTemporal base;  // the demo database
    QTemporaryDir carpeta;
    GuionDialogos dialogos;
    // The tickets print this time as "12/12/26 13:20", without the seconds.
    RelojFijo reloj{QDateTime(QDate(2026, 12, 12), QTime(13, 20, 45))};
};

const char* kCocina = DatosDemoComanda::kPedidoCocina;
const char* kBarra = DatosDemoComanda::kPedidoBarra;

// The demo kitchen order as the printer must receive it: title, the right-
// justified date, table and waiter, the dishes the kitchen still has to
// prepare (a weighed cut with its weight), no total, the section, the cut.
QByteArray ticketCocinaDemo() {
    // Descriptions wrap after 27 characters: "MILANESA NAPOLITANA CON PAP" fills the first line,
    // and "AS FRITAS" follows after six blanks, the width of "2,00  ". The salad and the beer of
    // the same order are absent, as the kitchen has nothing left to prepare for them.
    return kTitulo + linea("LA ESQUINA") + kDerecha + linea("") + linea("12/12/26 13:20") +
           linea("MESA:1  Mozo:PEREZ, MARTIN") + linea("2,00  MILANESA NAPOLITANA CON PAP") + linea("      AS FRITAS") +
           linea("0,75  VACIO A LA PARRILLA (KG)") + linea("") + linea("") + kTotal + linea("") + linea("") +
           linea("** COCINA **") + linea("") + linea("") + linea("") + linea("") + linea("") + kCorte;
}

TEST_F(Comandera, TheKitchenOrderReachesThePrinterByteForByte) {
    ParSerie par(carpeta.path());
    // The bar's record comes first on purpose, so taking the first record instead of the named one
    // would print the wrong title on the wrong port.
    comanderas({{"BARRA", "COM4", "BAR", "S"}, {"COCINA", "COM3", "LA ESQUINA", "S"}});
    mapear("COM3", par.puerto);
    ASSERT_TRUE(ImprimeEnComandera("PE", kCocina, "Comandera :COCINA", true, false))
        << dialogos->textosMostrados().join('|').toStdString();
    const QByteArray esperado = ticketCocinaDemo();
    // Compared as spaced hexadecimal so that a failure shows control bytes in readable form.
    EXPECT_EQ(par.leer(esperado.size()).toHex(' '), esperado.toHex(' '));
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    // The port is let go: a second ticket goes the same way.
    ASSERT_TRUE(ImprimeEnComandera("PE", kCocina, "comandera :cocina", true, false));
    // This time the destination was typed in lower case, so the match of both the prefix and the
    // name ignores case.
    EXPECT_EQ(par.leer(esperado.size()), esperado);
}

// The voucher print sends a kitchen order whose type goes to "Comandera
// :COCINA" to that printer as its kitchen ticket, and prints nothing else.
TEST_F(Comandera, TheVoucherPrintSendsAKitchenOrderToItsPrinter) {
    ParSerie par(carpeta.path());
    comanderas({{"BARRA", "COM4", "BAR", "S"}, {"COCINA", "COM3", "LA ESQUINA", "S"}});
    mapear("COM3", par.puerto);
    // The same bytes as the direct call are expected, which shows that the voucher print adds
    // nothing of its own to the ticket.
    EXPECT_EQ(imprimirPedidoCocina(), ResultadoImpresion::Impreso)
        << dialogos->textosMostrados().join('|').toStdString();
    const QByteArray esperado = ticketCocinaDemo();
    EXPECT_EQ(par.leer(esperado.size()).toHex(' '), esperado.toHex(' '));
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
}

// The kitchen ticket uses no report: a kitchen order whose report name has
// no row in TA_REPORTES (nor a file in the program folder) goes to its
// printer without a word about a missing report.
TEST_F(Comandera, TheVoucherPrintToTheKitchenLooksForNoReport) {
    ParSerie par(carpeta.path());
    comanderas({{"COCINA", "COM3", "LA ESQUINA", "S"}});
    mapear("COM3", par.puerto);
    // True leaves out the TA_REPORTES row and the layout file; the empty message list below is the
    // point of the test.
    EXPECT_EQ(imprimirPedidoCocina(true), ResultadoImpresion::Impreso)
        << dialogos->textosMostrados().join('|').toStdString();
    const QByteArray esperado = ticketCocinaDemo();
    EXPECT_EQ(par.leer(esperado.size()).toHex(' '), esperado.toHex(' '));
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
}

// Without this workstation's record in Comanderas.cfg the same print says so
// and the printer receives nothing.
TEST_F(Comandera, TheVoucherPrintWithoutAKitchenRecordSendsNothing) {
    ParSerie par(carpeta.path());
    // The name and port are right and only the owner differs, so the workstation key alone must
    // rule this record out.
    comanderas({{"COCINA", "COM3", "LA ESQUINA", "S", {}, {}, "OTRAPC|otro"}});
    mapear("COM3", par.puerto);
    EXPECT_NE(imprimirPedidoCocina(), ResultadoImpresion::Impreso);
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    // Asking for one byte makes the read wait the full 300 ms, so an empty result means nothing
    // arrived in that time.
    EXPECT_TRUE(par.leer(1, 300).isEmpty());
}

TEST_F(Comandera, WithoutThisWorkstationsRecordNothingIsSent) {
    ParSerie par(carpeta.path());
    mapear("COM3", par.puerto);
    // Four ways of having no usable record: an empty file, another workstation's record, a record
    // of another name and one without a name. The last three use the mapped COM3, so a record
    // wrongly accepted would really print.
    const QList<QList<Campos>> archivos = {
        {},
        {{"COCINA", "COM3", "LA ESQUINA", "S", {}, {}, "OTRAPC|otro"}},
        {{"BARRA", "COM3", "BAR", "S"}},
        {{"", "COM3", "SIN NOMBRE", "S"}},
    };
    for (const auto& a : archivos) {
        comanderas(a);
        dialogos->mensajes.clear();
        EXPECT_FALSE(ImprimeEnComandera("PE", kCocina, "Comandera :COCINA", true, false));
        ASSERT_EQ(dialogos->mensajes.size(), 1);
        EXPECT_EQ(dialogos->mensajes[0].texto,
                  "No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!");
        EXPECT_EQ(dialogos->mensajes[0].titulo, "Aviso al operador!!! - 7");
        EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbCritical);
    }
    // One read is enough for the four cases, since the pair stays open throughout and would have
    // kept bytes sent by any of them.
    EXPECT_TRUE(par.leer(1, 300).isEmpty());
}

TEST_F(Comandera, AMissingVoucherIsToldBeforeThePortOpens) {
    ParSerie par(carpeta.path());
    comanderas({{"COCINA", "COM3", "LA ESQUINA", "S"}});
    mapear("COM3", par.puerto);
    // The voucher number does not exist although the printer is fully set up, so the message can
    // come only from the voucher lookup.
    EXPECT_FALSE(ImprimeEnComandera("PE", "000100009999X", "Comandera :COCINA", true, false));
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains("PE 000100009999X")) << dialogos->mensajes[0].texto.toStdString();
    EXPECT_TRUE(dialogos->mensajes[0].texto.contains("EL COMPROBANTE NO SE HA IMPRESO"));
    EXPECT_TRUE(par.leer(1, 300).isEmpty());
}

TEST_F(Comandera, APortThatCannotOpenIsTold) {
    comanderas({{"COCINA", "COM7", "LA ESQUINA", "S"}, {"BARRA", "XX", "BAR", "S"}});
    // The mapping exists but its device was never created, so the failure comes from opening the
    // port and not from a missing setting.
    mapear("COM7", carpeta.filePath("no-existe"));
    EXPECT_FALSE(ImprimeEnComandera("PE", kCocina, "Comandera :COCINA", true, false));
    // A port that names no number is no port either.
    EXPECT_FALSE(ImprimeEnComandera("PE", kBarra, "Comandera :BARRA", false, true));
    ASSERT_EQ(dialogos->mensajes.size(), 2);
    // The port appears as stored in its five-character field, with its padding: "COM7 " here and
    // "XX   " in the second message.
    EXPECT_EQ(dialogos->mensajes[0].texto,
              "Error de Comunicacion con el Puerto seleccionado (COM7 ) verifiquelo y vuelva a intentarlo. "
              "EL COMPROBANTE NO SE HA IMPRESO");
    EXPECT_EQ(dialogos->mensajes[0].titulo, "Aviso al operador!!");
    EXPECT_EQ(dialogos->mensajes[0].icono(), vb::vbCritical);
    EXPECT_TRUE(dialogos->mensajes[1].texto.contains("(XX   )"));
}

// A port whose first writes fail, as a printer that is off line.
class PuertoQueFalla : public QSerialPort {
public:
    explicit PuertoQueFalla(int fallas) : m_fallas(fallas) {}
    int intentos = 0;

protected:
    // QIODevice::write ends in this method, so intentos counts the tries that reach the device.
    // The first m_fallas of them return -1 with an error text for the message, and later ones go
    // out through the real port.
    qint64 writeData(const char* datos, qint64 largo) override {
        ++intentos;
        if (m_fallas-- > 0) {
            setErrorString("La impresora no responde");
            return -1;
        }
        return QSerialPort::writeData(datos, largo);
    }

private:
    int m_fallas;
};

TEST_F(Comandera, AFailedWriteIsAskedAndARetrySendsTheWholeTicket) {
    ParSerie par(carpeta.path());
    comanderas({{"COCINA", "COM3", "LA ESQUINA", "S"}});
    mapear("COM3", par.puerto);
    struct Caso {
        QList<int> respuestas;
        bool impreso;
        int intentos;
    };
    // The port fails twice. Two retries therefore make three tries, the last of which prints,
    // while Abort or Ignore ends after the first and the ticket counts as not printed.
    for (const Caso& c : QList<Caso>{{{vb::vbRetry, vb::vbRetry}, true, 3}, {{vb::vbAbort}, false, 1},
                                     {{vb::vbIgnore}, false, 1}}) {
        SCOPED_TRACE(c.respuestas.size());
        auto puerto = std::make_unique<PuertoQueFalla>(2);
        // Ownership moves to FrmMvVentas on the next line; the plain pointer allows the counter
        // and the open state to be read while that port stays in place.
        PuertoQueFalla* p = puerto.get();
        FrmMvVentas::Instancia().EstablecerPuerto(std::move(puerto));
        dialogos->mensajes.clear();
        dialogos->respuestas = c.respuestas;
        EXPECT_EQ(ImprimeEnComandera("PE", kCocina, "Comandera :COCINA", true, false), c.impreso);
        EXPECT_EQ(p->intentos, c.intentos);
        ASSERT_EQ(dialogos->mensajes.size(), c.respuestas.size());
        EXPECT_TRUE(dialogos->mensajes[0].texto.contains("La impresora no responde"))
            << dialogos->mensajes[0].texto.toStdString();
        // The port has to be closed after a refused ticket as well as after a printed one.
        EXPECT_FALSE(p->isOpen());
        const QByteArray esperado = c.impreso ? ticketCocinaDemo() : QByteArray();
        // Exactly one ticket is expected after the retries, so the failed tries may not leave a
        // partial copy before it.
        EXPECT_EQ(par.leer(esperado.size(), c.impreso ? 10000 : 300), esperado);
    }
    // FrmMvVentas is a shared instance that outlives the test, so the failing port must not remain
    // for the next one.
    FrmMvVentas::Instancia().EstablecerPuerto(nullptr);
}

TEST_F(Comandera, TheDestinationNamesThePrinter) {
    // Neither device exists, so each print fails on opening and its message reveals which record
    // was chosen.
    comanderas({{"COCINA", "COM7", "", ""}, {"Comandera", "COM8", "", ""}});
    mapear("COM7", carpeta.filePath("no-existe-7"));
    mapear("COM8", carpeta.filePath("no-existe-8"));
    // Without a colon the whole destination is the name, hence the record called "Comandera" on
    // COM8. With a colon and nothing after it, the first record of the workstation is used. A name
    // with no record gives the configuration message.
    const QList<QPair<QString, QString>> casos = {
        {"Comandera", "(COM8 )"},
        {"Comandera :", "(COM7 )"},
        {"comandera :cocina", "(COM7 )"},
        {"COMANDERA :Barra", "No se ha configurado una comandera"},
    };
    for (const auto& [destino, esperado] : casos) {
        dialogos->mensajes.clear();
        EXPECT_FALSE(ImprimeEnComandera("PE", kCocina, destino, true, false));
        ASSERT_EQ(dialogos->mensajes.size(), 1) << destino.toStdString();
        EXPECT_TRUE(dialogos->mensajes[0].texto.contains(esperado)) << destino.toStdString();
    }
}

TEST_F(Comandera, TheBarTicketPrintsWhatTheBarStillServes) {
    // The four switches turn on title, address, voucher and customer; the footer and two-line
    // switches stay blank.
    comanderas({{"COCINA", "COM3", "LA ESQUINA", "S"}, {"BARRA", "COM4", "", "SSSS"}});
    sql("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NOMBRE', 'DATOS', 'Almacén La Esquina'), "
        "('CALLE', 'DATOS', 'Av. Rivadavia'), ('NUMERO', 'DATOS', '1234'), ('LOCALIDAD', 'DATOS', 'Caballito')");
    // Empty title and address: the company's name and address.
    EXPECT_EQ(ticket("PE", kBarra, false, true, "barra"),
              kTitulo + linea("Almacén La Esquina") + hex("1b21000d1b6101") + linea("Av. Rivadavia 1234 - Caballito") +
                  kDerecha + linea("") + linea("12/12/26 13:20") + linea("MESA:2  Mozo:PEREZ, MARTIN") + kDerecha +
                  linea("PE 000100000002X") + hex("1b21000d1b6100") + linea("CONSUMIDOR FINAL") + linea("") +
                  linea("") + linea("2,00  CERVEZA TIRADA 500 ML") + linea("1,00  COCA COLA 2.25 L") + linea("") +
                  linea("") + kTotal + linea("") + linea("") + linea("** BARRA **") + linea("") + linea("") + linea("") +
                  linea("") + linea("") + kCorte);
}

TEST_F(Comandera, TheFullTicketPrintsPricesTotalAndFooter) {
    // One line per item, or two with the item mode before each.
    comanderas({{"CAJA", "COM3", "", "", {}, "Gracias por su visita"}});
    const QByteArray cabecera = kDerecha + linea("") + linea("12/12/26 13:20") + linea("MESA:1  Mozo:PEREZ, MARTIN");
    // The total adds the amounts of the four lines: 17000 + 3200 + 13500 + 5000 = 38700.
    const QByteArray cierre = linea("") + linea("") + kTotal + linea("TOTAL $ 38700,00") + linea("") + linea("") +
                              linea("") + linea("") + linea("") + linea("") + kCorte;
    // Neither flag is set, so the whole order is listed with prices. Quantity, price and name
    // share 24 characters: "[2,00 X $ 8500,00] " takes 19 and leaves five for "MILAN".
    EXPECT_EQ(ticket("PE", kCocina, false, false),
              cabecera + linea("[2,00 X $ 8500,00] MILAN$ 17000,00") + linea("[1,00 X $ 3200,00] ENSAL$ 3200,00") +
                  linea("[0,75 X $ 18000,00] VACI$ 13500,00") + linea("[2,00 X $ 2500,00] CERVE$ 5000,00") + cierre);

    // Turns on just the footer and the two-line form. With the quantity on its own line, the name
    // gets the full 24 characters.
    comanderas({{"CAJA", "COM3", "", "NNNNSS", {}, "Gracias por su visita"}});
    const QByteArray item = hex("1b21000d1b6100");
    EXPECT_EQ(ticket("PE", kCocina, false, false),
              cabecera + item + linea("[2,00 X $ 8500,00]") + linea("MILANESA NAPOLITANA CON $ 17000,00") + item +
                  linea("[1,00 X $ 3200,00]") + linea("ENSALADA MIXTA          $ 3200,00") + item +
                  linea("[0,75 X $ 18000,00]") + linea("VACIO A LA PARRILLA (KG)$ 13500,00") + item +
                  linea("[2,00 X $ 2500,00]") + linea("CERVEZA TIRADA 500 ML   $ 5000,00") + linea("") + linea("") +
                  kTotal + linea("TOTAL $ 38700,00") + linea("") + linea("") + linea("") + hex("1b21000d1b6101") +
                  linea("Gracias por su visita") + linea("") + linea("") + linea("") + kCorte);
}

TEST_F(Comandera, KitchenLinesOfLongDescriptionsAndPreparedOrders) {
    struct Caso {
        QString descripcion;
        QStringList lineas;
    };
    // The marks sit where the lines break. A opens the second line, B closes it and C opens the
    // third, which D closes at position 80. E would be the first character of a fourth line, and
    // it must not appear: at most three lines are printed.
    const QString d100 = QString(100, 'x').replace(27, 1, "A").replace(53, 2, "BC").replace(80, 2, "DE");
    const QList<Caso> casos = {
        {"123456789012345678901234567", {"1,00  123456789012345678901234567"}},
        {"1234567890123456789012345678", {"1,00  123456789012345678901234567", "      8"}},
        {d100, {"1,00  " + d100.left(27), "      " + d100.mid(27, 27), "      " + d100.mid(54, 27)}},
    };
    comanderas({{"COCINA", "COM3", "", ""}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descripcion.toStdString());
        // Leaves one unit of R0002 to prepare, and the next statement marks the other items as
        // done, so the ticket holds this description alone.
        sql("UPDATE V_MV_CPTEINSUMOS SET DESCRIPCION = '" + c.descripcion +
            "', CANTIDAD = 1, Cantidadpreparada = 0 WHERE IDCOMPROBANTE = '000100000001X' AND IDARTICULO = 'R0002'");
        sql("UPDATE V_MV_CPTEINSUMOS SET Cantidadpreparada = CANTIDAD WHERE IDCOMPROBANTE = '000100000001X' AND "
            "IDARTICULO <> 'R0002'");
        QByteArray items;
        for (const QString& l : c.lineas) items += l.toLatin1() + '\n';
        const QByteArray bytes = ticket("PE", kCocina, true, false);
        // Header, item lines and total are searched for as one run of bytes, so a line too many
        // between them fails as surely as a missing one.
        EXPECT_TRUE(bytes.contains(linea("MESA:1  Mozo:PEREZ, MARTIN") + items + linea("") + linea("") + kTotal))
            << bytes.toStdString();
    }
    // Everything prepared: the header, no item, an empty total, the section.
    sql("UPDATE V_MV_CPTEINSUMOS SET Cantidadpreparada = CANTIDAD WHERE IDCOMPROBANTE = '000100000001X'");
    // An order with nothing left to prepare still gives a complete ticket, not a failure.
    EXPECT_TRUE(ticket("PE", kCocina, true, false)
                    .contains(linea("MESA:1  Mozo:PEREZ, MARTIN") + linea("") + linea("") + kTotal + linea("") +
                              linea("") + linea("** COCINA **")));
}

TEST(FormatoLineaImporte, TextCutToItsWidthAndTheAmountNeverCut) {
    struct Caso {
        const char* texto;
        double importe;
        const char* esperado;
    };
    const QList<Caso> casos = {
        {"Milanesa", 1500, "Milanesa                $ 1500,00"},
        {"123456789012345678901234567890", 5, "123456789012345678901234$    5,00"},
        {"", 0.125, "                        $    0,13"},
        {"Asado", 12345678.9, "Asado                   $ 12345678,90"},
        {"Descuento", -250, "Descuento               $ -250,00"},
    };
    // In a width of 33 the text gets 24 characters, then "$ " and the amount right-aligned in
    // seven. A longer amount extends the line: 12345678,90 takes eleven and is printed whole.
    // 0.125 rounds up to 0,13.
    for (const Caso& c : casos) EXPECT_EQ(FormatoLineaImporte(c.texto, c.importe, 33), QString::fromLatin1(c.esperado));
}

TEST(DispositivoPuertoCom, FromTheSuiteIniElseTheSystemsSerialPorts) {
    QTemporaryDir carpeta;
    EstablecerArchivoIniSuite(carpeta.filePath("vxcfg00.ini"));
    ASSERT_TRUE(clsArchivoIni::GrabarIni(ArchivoIniSuite(), "CierreCaja", "COM2", "/tmp/pty-cocina"));
    // A bare device name with blanks around it must come back trimmed and under /dev/, while the
    // full path given for COM2 is used as it is.
    ASSERT_TRUE(clsArchivoIni::GrabarIni(ArchivoIniSuite(), "CierreCaja", "COM5", " ttyUSB0 "));
    // A port without an entry falls back to the system's serial ports, which count from 0: COM1 is
    // ttyS0 and COM3 is ttyS2. Port 0 is no port and gives an empty name.
    EXPECT_EQ(DispositivoPuertoCom(1), "/dev/ttyS0");
    EXPECT_EQ(DispositivoPuertoCom(2), "/tmp/pty-cocina");
    EXPECT_EQ(DispositivoPuertoCom(3), "/dev/ttyS2");
    EXPECT_EQ(DispositivoPuertoCom(5), "/dev/ttyUSB0");
    EXPECT_EQ(DispositivoPuertoCom(0), "");
    // This test has no fixture to undo the path, and its temporary folder disappears at the end.
    EstablecerArchivoIniSuite({});
}

}  // namespace
