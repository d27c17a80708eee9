#pragma once
// Loopback SMTP and FTP servers (Debian's python3, sockets only) that speak
// just enough of their protocol and then go silent at a chosen step, holding
// the connection open:
//   "conectar"  accept and never greet;
//   "usuario"   (FTP) greet, then say nothing to the user name;
//   "sesion"    greet, then say nothing to the hello (SMTP) or the password (FTP);
//   "stor"      (FTP) say nothing to the upload command itself;
//   "datos"     accept the message's data, then stop reading it (a small
//               receive buffer, so a large message cannot all go out);
//   "fin"       read the whole data, then never confirm it (no 250 / 226);
//   "nunca"     answer everything.
// The SMTP server may instead cut the connection without a word, closing it
// ("corta_saludo" before the greeting, "corta_ehlo" at the hello,
// "corta_mail" at the sender, "corta_data" at DATA, "corta_punto" after the
// final dot) or resetting it ("reinicia_mail" at the sender); or during the
// TLS handshake, right after the client's hello: "corta_starttls" /
// "reinicia_starttls" after agreeing to STARTTLS, "corta_tls_directo" /
// "reinicia_tls_directo" on a TLS-from-the-first-byte port; "plano_tls_directo"
// is plain SMTP where the account expects TLS from the first byte.
// When it goes silent it makes the file "callado" in its folder, holding the
// first such moment (steady clock, ms), so a test can press "Cancelar" at that moment
// without sleeping and measure from it. The FTP server also
// keeps a count of the connections it accepted, of those that came after it
// went silent and of the uploads it was asked for (anotados).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

#include "Relojes.h"

namespace prueba {

class ServidorCallado {
public:
    enum class Protocolo { Smtp, Ftp };

    ServidorCallado(Protocolo protocolo, const QString& paso) {
        QFile programa(m_carpeta.filePath(QStringLiteral("servidor.py")));
        programa.open(QIODevice::WriteOnly);
        programa.write(kComun);
        programa.write(protocolo == Protocolo::Smtp ? kSmtp : kFtp);
        programa.write(kEscuchar);
        programa.close();
        m_proceso.setProcessChannelMode(QProcess::SeparateChannels);
        // A test process that dies takes its server with it.
        m_proceso.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_proceso.start(QStringLiteral("/usr/bin/python3"), {programa.fileName(), paso, m_carpeta.path()});
        while (m_puerto == 0 && m_proceso.waitForReadyRead(30000)) {
            if (m_proceso.canReadLine()) m_puerto = m_proceso.readLine().trimmed().toInt();
        }
        if (m_puerto == 0) throw std::runtime_error("el servidor no arrancó: " + m_proceso.readAllStandardError().toStdString());
    }
    ~ServidorCallado() {
        m_proceso.kill();
        m_proceso.waitForFinished(5000);
    }
    int puerto() const { return m_puerto; }
    // The server has gone silent.
    bool callado() const { return QFileInfo::exists(m_carpeta.filePath(QStringLiteral("callado"))); }
    // When it first went silent (AhoraMonotono's clock); -1 while it has not.
    qint64 calladoDesde() const { return MomentoAnotado(m_carpeta.filePath(QStringLiteral("callado"))); }
    // Messages (SMTP) or files (FTP) the server confirmed.
    int confirmados() const { return anotados(QStringLiteral("confirmado")); }
    // FTP: "conexion" counts the connections accepted, "tardia" those accepted
    // once silent, "stor" the uploads asked for.
    int anotados(const QString& que) const {
        return static_cast<int>(QDir(m_carpeta.path()).entryList({que + QStringLiteral("_*")}, QDir::Files).size());
    }

private:
    static constexpr const char* kComun = R"PY(
import os, socket, sys, threading, time
paso, carpeta = sys.argv[1], sys.argv[2]
cuenta = [0]

def callar():
    # The moment it first fell silent, on the clock the test reads (CLOCK_MONOTONIC).
    if not os.path.exists(os.path.join(carpeta, "callado")):
        with open(os.path.join(carpeta, "callado.tmp"), "w") as f:
            f.write("%d" % int(time.monotonic() * 1000))
        os.replace(os.path.join(carpeta, "callado.tmp"), os.path.join(carpeta, "callado"))
    threading.Event().wait()

def confirmar():
    cuenta[0] += 1
    open(os.path.join(carpeta, "confirmado_%d" % cuenta[0]), "w").close()

def escucha(chico):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if chico:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    s.bind(("127.0.0.1", 0))
    s.listen(8)
    return s
)PY";

    static constexpr const char* kSmtp = R"PY(
import struct

def cortar(c, f=None):
    # The connection's file holds the socket open as long as it lives.
    if paso.startswith("reinicia"):
        c.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    if f:
        f.close()
    c.close()

def cortarSaludoTls(c, f=None):
    # The client's hello read, the connection ends with no TLS answer.
    c.recv(65536)
    return cortar(c, f)

def atender(c):
    f = c.makefile("rb")
    def decir(t):
        c.sendall(t.encode() + b"\r\n")
    if paso == "conectar":
        callar()
    if paso == "corta_saludo":
        return cortar(c, f)
    if paso in ("corta_tls_directo", "reinicia_tls_directo"):
        return cortarSaludoTls(c, f)
    decir("220 servidor de prueba")
    while True:
        linea = f.readline()
        if not linea:
            return
        orden = linea.strip().upper()
        if orden.startswith(b"EHLO") or orden.startswith(b"HELO"):
            if paso == "sesion":
                callar()
            if paso == "corta_ehlo":
                return cortar(c, f)
            decir("250-hola")
            if paso.endswith("_starttls"):
                decir("250-STARTTLS")
            decir("250 OK")
        elif orden == b"STARTTLS" and paso.endswith("_starttls"):
            decir("220 2.0.0 Ready to start TLS")
            return cortarSaludoTls(c, f)
        elif orden.startswith(b"MAIL"):
            if paso in ("corta_mail", "reinicia_mail"):
                return cortar(c, f)
            decir("250 2.1.0 Ok")
        elif orden == b"DATA":
            if paso == "corta_data":
                return cortar(c, f)
            decir("354 adelante")
            if paso == "datos":
                callar()
            while True:
                l = f.readline()
                if not l:
                    return
                if l == b".\r\n":
                    break
            if paso == "fin":
                callar()
            if paso == "corta_punto":
                return cortar(c, f)
            confirmar()
            decir("250 recibido")
        elif orden == b"QUIT":
            decir("221 chau")
            return
        else:
            decir("250 OK")
)PY";

    static constexpr const char* kFtp = R"PY(
carpetas = {"/"}
anotacion = threading.Lock()
cuentas = {}

def anotar(que):
    with anotacion:
        cuentas[que] = cuentas.get(que, 0) + 1
        open(os.path.join(carpeta, "%s_%d" % (que, cuentas[que])), "w").close()

def atender(c):
    anotar("conexion")
    if os.path.exists(os.path.join(carpeta, "callado")):
        anotar("tardia")
    f = c.makefile("rb")
    def decir(t):
        c.sendall(t.encode() + b"\r\n")
    if paso == "conectar":
        callar()
    decir("220 ftp de prueba")
    actual = "/"
    datos = None
    while True:
        linea = f.readline()
        if not linea:
            return
        partes = linea.decode().strip().split(" ", 1)
        orden = partes[0].upper()
        arg = partes[1] if len(partes) > 1 else ""
        if orden == "USER":
            if paso == "usuario":
                callar()
            decir("331 la clave")
        elif orden == "PASS":
            if paso == "sesion":
                callar()
            decir("230 adentro")
        elif orden == "PWD":
            decir('257 "%s" es la carpeta' % actual)
        elif orden == "CWD":
            destino = os.path.normpath(os.path.join(actual, arg))
            if destino in carpetas:
                actual = destino
                decir("250 hecho")
            else:
                decir("550 no existe")
        elif orden == "MKD":
            carpetas.add(os.path.normpath(os.path.join(actual, arg)))
            decir('257 "%s" creada' % arg)
        elif orden == "FEAT":
            decir("211-Extensiones")
            decir(" UTF8")
            decir("211 Fin")
        elif orden == "EPSV":
            datos = escucha(True)
            decir("229 Pasivo (|||%d|)" % datos.getsockname()[1])
        elif orden == "PASV":
            datos = escucha(True)
            p = datos.getsockname()[1]
            decir("227 Pasivo (127,0,0,1,%d,%d)" % (p // 256, p % 256))
        elif orden == "STOR":
            anotar("stor")
            if paso == "stor":
                callar()
            decir("150 adelante")
            d, _ = datos.accept()
            if paso == "datos":
                callar()
            while d.recv(65536):
                pass
            d.close()
            if paso == "fin":
                callar()
            confirmar()
            decir("226 recibido")
        elif orden == "QUIT":
            decir("221 chau")
            return
        else:
            decir("200 bien")
)PY";

    static constexpr const char* kEscuchar = R"PY(
s = escucha(paso == "datos")
print(s.getsockname()[1], flush=True)
while True:
    c, _ = s.accept()
    threading.Thread(target=atender, args=(c,), daemon=True).start()
)PY";

    QTemporaryDir m_carpeta;
    QProcess m_proceso;
    int m_puerto = 0;
};

}  // namespace prueba
