#pragma once
// A writer that meets a full disk over a file it replaces.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "LimiteArchivo.h"

namespace prueba {

// Puts `vieja` at `ruta`, runs `escribir` while no file may grow past
// `vieja` and `margen` bytes more, and expects it to answer false and leave
// the file as it was, alone in its folder (no piece of the new one beside it).
inline void FallaConDiscoLleno(const QString& ruta, const QByteArray& vieja, const std::function<bool()>& escribir,
                               rlim_t margen = 50) {
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(vieja), vieja.size());
    }
    bool escrito = true;
    {
        LimiteArchivo limite(rlim_t(vieja.size()) + margen);
        ASSERT_TRUE(limite.activo());
        escrito = escribir();
    }
    EXPECT_FALSE(escrito);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), vieja);
    const QFileInfo info(ruta);
    EXPECT_EQ(QDir(info.path()).entryList(QDir::Files), QStringList{info.fileName()});
}

}  // namespace prueba
