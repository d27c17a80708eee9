// Qt's own dialogs speak Spanish once the program loads Qt's translations.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "TraduccionesQt.h"

TEST(TraduccionesQt, QtsOwnDialogsSpeakSpanish) {
    ASSERT_TRUE(CargarTraduccionesQt());
    // Twice loads nothing more.
    EXPECT_TRUE(CargarTraduccionesQt());
    for (const auto& [contexto, texto] :
         {std::pair{"QPrintPreviewDialog", "Print Preview"}, std::pair{"QPrintDialog", "Print"},
          std::pair{"QPlatformTheme", "Cancel"}, std::pair{"QFileDialog", "File &name:"}}) {
        const QString traducido = QCoreApplication::translate(contexto, texto);
        EXPECT_FALSE(traducido.isEmpty()) << texto;
        EXPECT_NE(traducido, QString::fromLatin1(texto)) << contexto << " " << texto;
    }
}
