#pragma once
// A loopback SMTP server (Debian's python3, sockets and ssl only) that holds
// each connection at a chosen step until told to go on, or trickles an
// answer byte by byte. Plain SMTP, STARTTLS or TLS from the first byte (the
// last two offer a login, with a certificate made by openssl for the run).
//
// The step of each new connection is the one last given to pasoSiguiente():
//   "nunca"   answers everything at once;
//   "saludo"  holds before the greeting;
//   "ehlo"    holds before answering the hello;
//   "auth"    holds before answering the login;
//   "datos"   holds after the first 64 KiB of the message (a small receive
//             buffer, so a large message cannot all go out meanwhile);
//   "fin"     holds after the final dot, before the confirmation;
//   "goteo"   sends the confirmation (37 bytes) one byte every goteoMs
//             milliseconds, logging "BYTE" as each goes;
//   "goteo_sin_fin" after the dot, an answer that never ends, a byte at a time;
//   "corte"   closes the connection after the final dot, without a word.
// Held, it makes the file "callado", so a test knows without sleeping; it
// goes on once seguir() is called (a client that gave up finds it closed).
// Every command it reads goes into a log, with "PUNTO" for a whole message
// (final dot read), "CONFIRMADO" once it answered it and "CERRADA" when the
// connection ended; lines are "<connection> <word> <moment>", the moment on
// AhoraMonotono's clock, so a test reads the peer's own cadence.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

#include "Relojes.h"

#include "CertificadoPrueba.h"

namespace prueba {

class ServidorPausado {
public:
    enum class Modo { Plano, StartTls, Implicito };
    static inline const QString kUsuario = QStringLiteral("caja@tienda.test");
    static inline const QString kPassword = QStringLiteral("Clave-Pausa-3391");

    explicit ServidorPausado(Modo modo = Modo::Plano, int goteoMs = 100) {
        const QString dir = m_carpeta.path();
        if (modo != Modo::Plano) prueba::CrearCertificadoLoopback(dir);
        QFile programa(dir + "/servidor.py");
        programa.open(QIODevice::WriteOnly);
        programa.write(kPrograma);
        programa.close();
        pasoSiguiente(QStringLiteral("nunca"));
        m_proceso.setProcessChannelMode(QProcess::SeparateChannels);
        // A test process that dies takes its server with it.
        m_proceso.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        const QString nombreModo = modo == Modo::Plano ? QStringLiteral("plano")
                                   : modo == Modo::StartTls ? QStringLiteral("starttls")
                                                            : QStringLiteral("implicito");
        m_proceso.start(QStringLiteral("/usr/bin/python3"),
                        {dir + "/servidor.py", dir, nombreModo, QString::number(goteoMs), kUsuario, kPassword});
        while (m_puerto == 0 && m_proceso.waitForReadyRead(30000)) {
            if (m_proceso.canReadLine()) m_puerto = m_proceso.readLine().trimmed().toInt();
        }
        if (m_puerto == 0) throw std::runtime_error("el servidor no arrancó: " + m_proceso.readAllStandardError().toStdString());
    }
    ~ServidorPausado() {
        m_proceso.kill();
        m_proceso.waitForFinished(5000);
    }
    int puerto() const { return m_puerto; }
    QString certificado() const { return m_carpeta.filePath(QStringLiteral("cert.pem")); }

    // The step the next connections hold at; forgets the last hold.
    void pasoSiguiente(const QString& paso) {
        QFile::remove(m_carpeta.filePath(QStringLiteral("callado")));
        QFile::remove(m_carpeta.filePath(QStringLiteral("seguir")));
        QFile f(m_carpeta.filePath(QStringLiteral("paso")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(paso.toUtf8());
    }
    bool callado() const { return QFileInfo::exists(m_carpeta.filePath(QStringLiteral("callado"))); }
    void seguir() {
        QFile f(m_carpeta.filePath(QStringLiteral("seguir")));
        f.open(QIODevice::WriteOnly);
    }
    // The log's lines so far.
    QStringList registro() const {
        QFile f(m_carpeta.filePath(QStringLiteral("registro.log")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // How many lines of the log are `palabra`.
    int cuantos(const QString& palabra) const { return static_cast<int>(momentos(palabra).size()); }
    // When each line that is `palabra` was logged, in order.
    QList<qint64> momentos(const QString& palabra) const {
        QList<qint64> m;
        for (const QString& l : registro())
            if (l.section(QLatin1Char(' '), 1, 1) == palabra) m << l.section(QLatin1Char(' '), 2, 2).toLongLong();
        return m;
    }
    // When the server last fell silent (AhoraMonotono's clock); -1 while it has not.
    qint64 calladoDesde() const { return MomentoAnotado(m_carpeta.filePath(QStringLiteral("callado"))); }

private:
    static constexpr const char* kPrograma = R"PY(
import os, socket, ssl, sys, threading, time
carpeta, modo, goteo, usuario, clave = sys.argv[1], sys.argv[2], int(sys.argv[3]) / 1000.0, sys.argv[4], sys.argv[5]
contexto = None
if modo != "plano":
    contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexto.load_cert_chain(os.path.join(carpeta, "cert.pem"), os.path.join(carpeta, "clave.pem"))
cerrojo = threading.Lock()
numero = [0]

def anotar(n, texto):
    with cerrojo:
        with open(os.path.join(carpeta, "registro.log"), "a") as f:
            f.write("%d %s %d\n" % (n, texto, int(time.monotonic() * 1000)))

def esperar():
    with open(os.path.join(carpeta, "callado.tmp"), "w") as f:
        f.write("%d" % int(time.monotonic() * 1000))
    os.replace(os.path.join(carpeta, "callado.tmp"), os.path.join(carpeta, "callado"))
    while not os.path.exists(os.path.join(carpeta, "seguir")):
        time.sleep(0.01)

def atender(c, n, paso):
    segura = [modo == "implicito"]
    def decir(t):
        c.sendall(t.encode() + b"\r\n")
    if paso == "saludo":
        esperar()
    decir("220 servidor de prueba")
    f = c.makefile("rb")
    while True:
        linea = f.readline()
        if not linea:
            return
        orden = linea.strip().upper()
        anotar(n, orden.split(b" ")[0].decode(errors="replace") if orden else "")
        if orden.startswith(b"EHLO") or orden.startswith(b"HELO"):
            if paso == "ehlo":
                esperar()
            decir("250-hola")
            if modo == "starttls" and not segura[0]:
                decir("250-STARTTLS")
            if segura[0]:
                decir("250-AUTH PLAIN")
            decir("250 OK")
        elif orden == b"STARTTLS":
            decir("220 adelante")
            c = contexto.wrap_socket(c, server_side=True)
            segura[0] = True
            f = c.makefile("rb")
        elif orden.startswith(b"AUTH"):
            if len(orden.split()) < 3:
                # The credentials on a line of their own.
                decir("334 ")
                if not f.readline():
                    return
            if paso == "auth":
                esperar()
            decir("235 2.7.0 adentro")
        elif orden == b"DATA":
            decir("354 adelante")
            leido = 0
            punto = False
            while True:
                l = f.readline()
                if not l:
                    break
                leido += len(l)
                if paso == "datos" and leido >= 65536 and leido - len(l) < 65536:
                    esperar()
                if l == b".\r\n":
                    punto = True
                    break
            if not punto:
                return
            anotar(n, "PUNTO")
            if paso == "fin":
                esperar()
            if paso == "corte":
                return
            if paso == "goteo":
                for b in b"250 2.0.0 recibido y puesto en cola\r\n":
                    time.sleep(goteo)
                    c.sendall(bytes([b]))
                    anotar(n, "BYTE")
            elif paso == "goteo_sin_fin":
                while True:
                    for b in b"250-sigo\r\n":
                        time.sleep(goteo)
                        c.sendall(bytes([b]))
            else:
                decir("250 recibido")
            anotar(n, "CONFIRMADO")
        elif orden == b"QUIT":
            decir("221 chau")
            return
        else:
            decir("250 OK")

def hilo(c, n, paso):
    try:
        if modo == "implicito":
            c = contexto.wrap_socket(c, server_side=True)
        atender(c, n, paso)
    except Exception:
        pass
    finally:
        anotar(n, "CERRADA")
        try:
            c.close()
        except Exception:
            pass

s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
s.bind(("127.0.0.1", 0))
s.listen(8)
print(s.getsockname()[1], flush=True)
while True:
    c, _ = s.accept()
    with open(os.path.join(carpeta, "paso")) as f:
        paso = f.read().strip()
    numero[0] += 1
    anotar(numero[0], "ABIERTA")
    threading.Thread(target=hilo, args=(c, numero[0], paso), daemon=True).start()
)PY";

    QTemporaryDir m_carpeta;
    QProcess m_proceso;
    int m_puerto = 0;
};

}  // namespace prueba
