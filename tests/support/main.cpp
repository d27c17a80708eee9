#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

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
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
