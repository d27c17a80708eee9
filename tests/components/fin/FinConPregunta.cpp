// Run by test_components: a program that ends with the keys of its prompts
// still watched. A window asks a question answered by Enter, held (its
// release never comes), and shows a prompt that closes by itself and is
// never let go; then the program ends, with its application on the stack
// (`pila`: main returns) or on the heap handed to the program's end
// (`fin`: FinalizarPrograma, as the program ends). Exits 0 when the end
// went through; 3 when the prompts were not as meant.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Dialogos.h"
#include "FinPrograma.h"

namespace {

// Enter pressed on the question that opens, and held.
void pulsarEnterAlAbrir() {
    QTimer::singleShot(0, [] {
        QWidget* caja = QApplication::activeModalWidget();
        if (!caja || !caja->isVisible()) return pulsarEnterAlAbrir();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(caja->focusWidget() ? caja->focusWidget() : caja, &enter);
    });
}

int preguntar() {
    QWidget ventana;
    ventana.resize(400, 300);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    DialogosQt qt;
    pulsarEnterAlAbrir();
    if (qt.MsgBox(QStringLiteral("¿Seguro?"), vb::vbYesNo + vb::vbQuestion, QStringLiteral("Atención")) != vb::vbYes)
        return 3;
    // A prompt that closes by itself, never let go.
    QPointer<QDialog> aviso = new QDialog(&ventana);
    QTimer::singleShot(0, aviso, [aviso] { aviso->hide(); });
    MostrarPregunta(aviso);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool enLaPila = argc > 1 && std::strcmp(argv[1], "pila") == 0;
    if (enLaPila) {
        QApplication aplicacion(argc, argv);
        return preguntar();
    }
    auto* aplicacion = new QApplication(argc, argv);
    AdoptarAplicacion(aplicacion);
    return FinalizarPrograma(preguntar());
}
