/*
 * Runs a Python FTP server as a child process for as long as a ServidorFTP object lives, and gives
 * tests direct access to the folder it serves. The constructor returns only once the server has
 * announced its port, so a test can connect at once, and the destructor kills it. Tests place or
 * check files on disk through the same object, without going through FTP. The free functions at
 * the end make recognisable content and read or write files anywhere else.
 */
#pragma once
// A real FTP server on loopback for the test's own folder: Debian's
// pyftpdlib on a free port, taken from the line it prints when it starts.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

#include <ostream>

// Readable texts in the tests' failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace prueba {

class ServidorFTP {
public:
    static inline const QString kUsuario = QStringLiteral("cajero");
    static inline const QString kPassword = QStringLiteral("Clave-Secreta-9431");

    explicit ServidorFTP(QString password = kPassword) : password_(std::move(password)) { Iniciar(); }
    ~ServidorFTP() { Detener(); }
    ServidorFTP(const ServidorFTP&) = delete;
    ServidorFTP& operator=(const ServidorFTP&) = delete;

    // Can be called again after Detener(): the folder and its files remain, but the port is chosen
    // anew, so puerto() has to be read again.
    void Iniciar() {
        proceso_.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Python buffers output sent to a pipe; unbuffered, the start line arrives while the loop
        // below waits for it.
        env.insert(QStringLiteral("PYTHONUNBUFFERED"), QStringLiteral("1"));
        proceso_.setProcessEnvironment(env);
        // A test process that dies takes its server with it.
        proceso_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        proceso_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("-p"), QStringLiteral("0"), QStringLiteral("-u"), kUsuario, QStringLiteral("-P"),
                        password_, QStringLiteral("-d"), raiz_.path(), QStringLiteral("-w")});
        static const QRegularExpression inicio(QStringLiteral("starting FTP server on 127\\.0\\.0\\.1:(\\d+)"));
        // Output is gathered across reads because the start line may come after other lines or in
        // pieces. The 15 seconds apply to each wait, not to the whole start.
        QByteArray salida;
        while (proceso_.waitForReadyRead(15000)) {
            salida += proceso_.readAll();
            const auto m = inicio.match(QString::fromUtf8(salida));
            if (m.hasMatch()) {
                puerto_ = m.captured(1);
                return;
            }
        }
        throw std::runtime_error("pyftpdlib no arrancó: " + salida.toStdString());
    }
    // Does nothing when the server is already stopped, so a test may call it before the destructor
    // does.
    void Detener() {
        if (proceso_.state() == QProcess::NotRunning) return;
        proceso_.kill();
        proceso_.waitForFinished(15000);
    }

    QString puerto() const { return puerto_; }
    QString password() const { return password_; }
    QString raiz() const { return raiz_.path(); }
    QString ruta(const QString& relativa) const { return raiz_.filePath(relativa); }
    // A missing file and an empty one both give an empty array.
    QByteArray leer(const QString& relativa) const {
        QFile f(ruta(relativa));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escribir(const QString& relativa, const QByteArray& datos) const {
        QDir(raiz_.path()).mkpath(QFileInfo(ruta(relativa)).path());
        QFile f(ruta(relativa));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(datos);
    }

private:
    QString password_;
    // Declared before the process, so it is destroyed after it and the folder outlasts the server.
    QTemporaryDir raiz_;
    QProcess proceso_;
    QString puerto_;
};

// Bytes that differ from file to file and show a cut or a shift.
inline QByteArray Bytes(int cuantos, int semilla = 7) {
    QByteArray b(cuantos, '\0');
    // With seed 7 the bytes start 7, 38, 69 and wrap at i = 8, where 255 becomes 4. The pattern
    // repeats only every 251 bytes, so a lost block of 256 or 1024 bytes shifts what follows.
    for (int i = 0; i < cuantos; ++i) b[i] = static_cast<char>((i * 31 + semilla) % 251);
    return b;
}

inline void EscribirArchivo(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(datos);
}

inline QByteArray LeerArchivo(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace prueba
