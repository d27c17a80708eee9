// A second program for the tests of starts that meet: it starts as the
// program does (or only upgrades a file), at the moment the test says, and
// tells by its exit code whether it got through.
//
//   arranque_hijo inicio [parametros]   the start, signing on as CAJERO1;
//                                       no parameters: the embedded database
//   arranque_hijo pasos <archivo>       the schema's steps and two more that
//                                       leave a row each time they run
//
// It prints "listo" once loaded and waits for a line on its input, so that
// the test can let several go at once. Exit 0: signed on (or upgraded);
// 1: the start ended or signed nobody on; 2: the upgrade failed. What it
// showed goes to its error output.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "Esquema.h"
#include "FinPrograma.h"
#include "LineaComando.h"
#include "ModInicio.h"
#include "clsConexionBD.h"

namespace {

void decir(const QString& texto) {
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    std::fflush(stderr);
}

void esperarSenal() {
    std::puts("listo");
    std::fflush(stdout);
    char linea[8];
    if (!std::fgets(linea, sizeof linea, stdin)) std::exit(3);
}

int pasos(const QString& archivo) {
    QList<Esquema::Paso> lista = Esquema::Pasos();
    const int siguiente = Esquema::UltimoPaso() + 1;
    lista.append({siguiente, QStringLiteral("prueba_a.sql"),
                  QStringLiteral("CREATE TABLE PRUEBA_PASOS (N INTEGER); INSERT INTO PRUEBA_PASOS VALUES (1);")});
    lista.append({siguiente + 1, QStringLiteral("prueba_b.sql"), QStringLiteral("INSERT INTO PRUEBA_PASOS VALUES (2);")});
    esperarSenal();
    QString error;
    if (Esquema::ActualizarBaseDatos(archivo, lista, &error)) return 0;
    decir(error);
    return 2;
}

int inicio(QString parametros) {
    GuionDialogos guion;
    auto contar = [&] {
        for (const QString& t : guion->textosMostrados()) decir(t);
    };
    EstablecerFinPrograma([&](int) {
        contar();
        std::_Exit(1);
    });
    EstablecerDialogoAcceso([](const PedidoAcceso& p) {
        return RespuestaAcceso{true, p.base, p.servidor, QStringLiteral("CAJERO1"), QStringLiteral("caja1")};
    });
    // As the program does at its start.
    Esquema::ActualizarEnCadaApertura();
    esperarSenal();
    if (parametros.trimmed().isEmpty()) {
        QString error;
        parametros = ParametrosBaseEmbebida(&error);
        if (parametros.isEmpty()) {
            decir(error);
            return 2;
        }
    }
    EstablecerLineaComando(parametros);
    VerificaConexion();
    contar();
    return gConexion().EstaConectado() && Estado().gUsuario == QLatin1String("CAJERO1") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cierrecaja"));
    const QStringList args = QApplication::arguments();
    int codigo = 4;
    if (args.size() >= 2 && args[1] == QLatin1String("inicio")) codigo = inicio(args.value(2));
    else if (args.size() == 3 && args[1] == QLatin1String("pasos")) codigo = pasos(args[2]);
    else decir(QStringLiteral("uso: arranque_hijo inicio [parametros] | pasos <archivo>"));
    // Ends as the program's own end does, without taking down the open
    // connections one by one.
    std::fflush(stdout);
    std::_Exit(codigo);
}
