// The whole program, run as the built one runs it, with a hand on its
// windows: it signs on as CAJERO1 when the sign-on dialog asks and, once the
// closing console shows its report, ends the day the way it is told.
//
//   programa_hijo <salir|cierre> [the program's parameters]
//
//   salir   the console's "Salir"
//   cierre  the console's close box
//
// Its exit status is the program's own. The prompts it meets are answered
// with their default button and written to its error output.
#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Dialogos.h"
#include "FrmDetalleCaja.h"
#include "ModInicio.h"
#include "Programa.h"

namespace {

QByteArray g_fin;

class DialogosQueDicen : public DialogosGuion {
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override {
        std::fprintf(stderr, "MsgBox: %s\n", texto.toLocal8Bit().constData());
        return DialogosGuion::MsgBox(texto, estilo, titulo);
    }
};

// Once the application is there, looks for the console every few
// milliseconds; the program's own loops (the console is modal) run it.
void vigilarConsola() {
    auto* reloj = new QTimer(QCoreApplication::instance());
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* consola = qobject_cast<FrmDetalleCaja*>(w);
            if (!consola || !consola->isVisible() || consola->ArchTemp.isEmpty()) continue;
            reloj->stop();
            QPointer<FrmDetalleCaja> p(consola);
            std::fprintf(stderr, "consola: %s\n", g_fin.constData());
            std::fflush(stderr);
            if (g_fin == "cierre") p->close();
            else p->CmdCancelar->click();
            return;
        }
    });
    reloj->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(vigilarConsola)

int main(int argc, char** argv) {
    if (argc < 2) return 64;
    g_fin = argv[1];
    static DialogosQueDicen dialogos;
    EstablecerDialogos(&dialogos);
    EstablecerDialogoAcceso([](const PedidoAcceso& p) {
        return RespuestaAcceso{true, p.base, p.servidor, QStringLiteral("CAJERO1"), QStringLiteral("caja1")};
    });
    // The program sees its own name and its parameters, as when started by hand.
    std::vector<char*> argumentos{argv[0]};
    for (int i = 2; i < argc; ++i) argumentos.push_back(argv[i]);
    argumentos.push_back(nullptr);
    return EjecutarPrograma(int(argumentos.size()) - 1, argumentos.data());
}
