#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "Dialogos.h"
#include "FinPrograma.h"

namespace {

// Presses the button with the given text on the message box that opens.
void pulsarAlAbrir(const QString& texto, QString* titulo, QStringList* botones) {
    QTimer::singleShot(0, [=] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(caja, nullptr);
        *titulo = caja->windowTitle();
        for (auto* b : caja->buttons()) botones->append(b->text());
        for (auto* b : caja->buttons())
            if (b->text() == texto) b->click();
    });
}

TEST(Dialogos, QtFormOffersTheStyleButtonsAndAnswersThePressedOne) {
    struct Caso {
        int estilo;
        QString pulsar;
        QStringList botones;
        int respuesta;
    } casos[] = {
        {vb::vbOKOnly, "Aceptar", {"Aceptar"}, vb::vbOK},
        {vb::vbYesNo + vb::vbQuestion, "No", {"Sí", "No"}, vb::vbNo},
        {vb::vbAbortRetryIgnore + vb::vbCritical, "Omitir", {"Anular", "Reintentar", "Omitir"}, vb::vbIgnore},
        {vb::vbRetryCancel, "Reintentar", {"Reintentar", "Cancelar"}, vb::vbRetry},
        {vb::vbYesNoCancel, "Cancelar", {"Sí", "No", "Cancelar"}, vb::vbCancel},
    };
    DialogosQt qt;
    for (const auto& c : casos) {
        QString titulo;
        QStringList botones;
        pulsarAlAbrir(c.pulsar, &titulo, &botones);
        EXPECT_EQ(qt.MsgBox("texto", c.estilo, "Atencion"), c.respuesta);
        EXPECT_EQ(titulo, "Atencion");
        QStringList ordenados = botones, esperados = c.botones;
        ordenados.sort();
        esperados.sort();
        EXPECT_EQ(ordenados, esperados);
    }
}

TEST(Dialogos, ScriptRecordsAndAnswers) {
    GuionDialogos guion;
    guion->respuestas = {vb::vbNo};
    guion->textos = {QString("12,50")};
    EXPECT_EQ(Dialogos().MsgBox("¿Seguro?", vb::vbYesNo + vb::vbQuestion, "Aviso"), vb::vbNo);
    // Nothing scripted: the default button answers.
    EXPECT_EQ(Dialogos().MsgBox("x", vb::vbYesNo + vb::vbDefaultButton2), vb::vbNo);
    EXPECT_EQ(Dialogos().MsgBox("x", vb::vbOKCancel), vb::vbOK);
    EXPECT_EQ(Dialogos().InputBox("Importe"), std::optional<QString>("12,50"));
    EXPECT_EQ(Dialogos().InputBox("Importe"), std::nullopt);
    ASSERT_EQ(guion->mensajes.size(), 5);
    EXPECT_EQ(guion->mensajes[0].icono(), vb::vbQuestion);
    EXPECT_EQ(guion->mensajes[0].titulo, "Aviso");
}

TEST(FinPrograma, TheHookStopsTheRoutineInsteadOfTheProcess) {
    CapturaFin fin;
    bool despues = false;
    auto rutina = [&] {
        TerminarPrograma(3);
        despues = true;
    };
    try {
        rutina();
        FAIL() << "the routine went on after the end";
    } catch (const FinDelPrograma& f) {
        EXPECT_EQ(f.codigo, 3);
    }
    EXPECT_FALSE(despues);
    EXPECT_EQ(fin.veces, 1);
}

}  // namespace
