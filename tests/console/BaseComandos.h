#pragma once
// What the tests of the box commands do to their scratch database and read
// of what the commands printed: SQLite text run on the database's own
// connection, a shop setting that the next command reads afresh, and the
// preview window's stand-in, which keeps the text of every ticket shown.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include "BaseTemporal.h"
#include "ModConfiguracion.h"
#include "SalidaReporte.h"

namespace prueba {

inline void EjecutarEn(BaseTemporal& base, const QString& sql) {
    QSqlQuery q(base.cn().BaseDatos());
    ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " [" << sql.toStdString() << "]";
}

inline void FijarClave(BaseTemporal& base, const QString& nombre, const QString& valor) {
    EjecutarEn(base, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                         .arg(nombre, valor));
    gCacheCfg() = CacheConfiguracion{};
    gCacheCfgCargada() = false;
}

class SalidaFalsa : public ISalidaReporte {
public:
    QStringList mostrados;
    bool Mostrar(QTextDocument& documento, const QPageLayout&, const QString&, QString*) override {
        mostrados << documento.toPlainText();
        return true;
    }
    bool Imprimir(QTextDocument& documento, const QPageLayout&, const QString&, const QString&, QString*) override {
        mostrados << documento.toPlainText();
        return true;
    }
};

}  // namespace prueba
