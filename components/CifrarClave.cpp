#include "CifrarClave.h"

#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <cstdio>

#include "clsFunciones.h"

int CifrarClaveDeEntrada(QIODevice& entrada, QIODevice& salida, QString* error) {
    QByteArray linea = entrada.readLine();
    while (linea.endsWith('\n') || linea.endsWith('\r')) linea.chop(1);
    if (linea.isEmpty()) {
        if (error) *error = QStringLiteral("No se recibió ninguna clave por la entrada estándar.");
        return 1;
    }
    const std::optional<QString> cifrada = clsFunciones::Encriptar(QString::fromUtf8(linea));
    linea.fill('\0');
    if (!cifrada) {
        if (error)
            *error = QStringLiteral("No se pudo leer ni crear la llave de esta instalación (%1).")
                         .arg(clsFunciones::ArchivoClave());
        return 1;
    }
    salida.write(cifrada->toLatin1() + '\n');
    return 0;
}

int ComandoCifrarClave() {
    // A password typed at a terminal is not echoed to it.
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    termios antes{};
    if (terminal && ::tcgetattr(STDIN_FILENO, &antes) == 0) {
        termios sinEco = antes;
        sinEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sinEco);
        std::fputs("Clave: ", stderr);
        std::fflush(stderr);
    }
    QFile entrada, salida;
    entrada.open(stdin, QIODevice::ReadOnly);
    salida.open(stdout, QIODevice::WriteOnly);
    QString error;
    const int codigo = CifrarClaveDeEntrada(entrada, salida, &error);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        std::fputs("\n", stderr);
    }
    salida.flush();
    if (codigo != 0) std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return codigo;
}
