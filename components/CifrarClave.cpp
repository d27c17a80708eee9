/*
 * Enciphers one password line with the installation's key, reading and writing through QIODevice
 * so that the core works on any device. The terminal command wraps it: it turns echo off, opens
 * stdin and stdout as devices, runs the core and reports errors and notices on stderr. The core
 * checks the key file first, then reads the password, and only then makes a key if one is needed.
 */
#include "CifrarClave.h"

#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "clsFunciones.h"

int CifrarClaveDeEntrada(QIODevice& entrada, QIODevice& salida, QString* error, bool nuevaLlave, QString* aviso) {
    const QString archivo = clsFunciones::ArchivoClave();
    bool crearLlave = false;
    if (const std::optional<QString> problema = clsFunciones::ProblemaArchivoClave()) {
        if (QFileInfo::exists(archivo)) {
            if (error)
                *error = *problema + QStringLiteral(" No se reemplaza: recupérelo de otra estación o de una copia de "
                                                    "seguridad, o apártelo para crear una llave nueva.");
            return 1;
        }
        if (!nuevaLlave) {
            if (error)
                *error = *problema +
                         QStringLiteral(" Copie allí el cierrecaja.key de esta instalación (de otra estación o de una "
                                        "copia de seguridad). Para crear una llave nueva, con la que las claves ya "
                                        "guardadas dejan de poder leerse, agregue %1.")
                             .arg(kOpcionNuevaLlave);
            return 1;
        }
        // Only noted here: the key is made after a password has arrived, so an empty input leaves
        // no new key behind.
        crearLlave = true;
    }
    QByteArray linea = entrada.readLine();
    while (linea.endsWith('\n') || linea.endsWith('\r')) linea.chop(1);
    if (linea.isEmpty()) {
        if (error) *error = QStringLiteral("No se recibió ninguna clave por la entrada estándar.");
        return 1;
    }
    // The one road besides a new data folder's first database that makes a key.
    const bool llaveLista = !crearLlave || clsFunciones::CrearArchivoClave();
    // When the key could not be made, nothing is enciphered and the empty optional takes the same
    // failure path as a failed Encriptar.
    const std::optional<QString> cifrada =
        llaveLista ? clsFunciones::Encriptar(QString::fromUtf8(linea)) : std::optional<QString>();
    // Overwritten before the result is tested, so both outcomes pass through here.
    linea.fill('\0');
    if (!cifrada) {
        if (error)
            *error = QStringLiteral("No se pudo leer ni crear la llave de esta instalación (%1).")
                         .arg(clsFunciones::ArchivoClave());
        return 1;
    }
    salida.write(cifrada->toLatin1() + '\n');
    if (crearLlave && aviso)
        *aviso = QStringLiteral("Se creó una llave nueva para esta instalación en \"%1\". Las claves guardadas con la "
                                "llave anterior ya no se pueden leer: guárdelas de nuevo, y copie este archivo a las "
                                "demás estaciones que comparten la base.")
                     .arg(archivo);
    return 0;
}

int ComandoCifrarClave(bool nuevaLlave) {
    // A password typed at a terminal is not echoed to it.
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    termios antes{};
    if (terminal && ::tcgetattr(STDIN_FILENO, &antes) == 0) {
        termios sinEco = antes;
        // Only ECHO is cleared; line editing stays on, so the line still arrives whole at Enter.
        sinEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &sinEco);
        // The prompt goes to stderr because stdout carries the enciphered text alone.
        std::fputs("Clave: ", stderr);
        std::fflush(stderr);
    }
    QFile entrada, salida;
    entrada.open(stdin, QIODevice::ReadOnly);
    salida.open(stdout, QIODevice::WriteOnly);
    QString error, aviso;
    const int codigo = CifrarClaveDeEntrada(entrada, salida, &error, nuevaLlave, &aviso);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
        std::fputs("\n", stderr);
    }
    salida.flush();
    if (codigo != 0) std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    if (!aviso.isEmpty()) std::fprintf(stderr, "%s\n", aviso.toLocal8Bit().constData());
    return codigo;
}
