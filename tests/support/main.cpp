#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "clsFunciones.h"

// Every test binary runs inside one QApplication (offscreen), with the data
// and temporary folders pointed at a scratch folder of its own so that no
// test touches the user's files.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir carpeta;
    qputenv("CIERRECAJA_HOME", (carpeta.path() + "/datos").toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName("cierrecaja");
    // An installation has its key from its first start on; tests of a
    // folder without one point the data folder elsewhere.
    clsFunciones::CrearArchivoClave();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
