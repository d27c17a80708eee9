#pragma once
// Reading a statement's rows and plan on the main connection, for tests
// that compare a reshaped statement with the text it replaced.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>

#include "EstadoEjecucion.h"
#include "clsConexionBD.h"

namespace prueba {

// The rows as texts, amounts to six decimals (sums may add in another
// order); sorted unless the statement fixes the order.
inline QStringList FilasDe(const QString& sql, bool ordenar) {
    QStringList r;
    QSqlQuery q(gConexion().BaseDatos());
    EXPECT_TRUE(q.exec(gConexion().AdaptarSQL(sql))) << q.lastError().text().toStdString() << " " << sql.toStdString();
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            c << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 6) : v.toString());
        }
        r << c.join(QLatin1Char('|'));
    }
    if (ordenar) std::sort(r.begin(), r.end());
    return r;
}

// The engine's plan of a statement, one line a step.
inline QStringList PlanDe(const QString& sql) {
    QSqlQuery q(gConexion().BaseDatos());
    EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + gConexion().AdaptarSQL(sql)));
    QStringList plan;
    while (q.next()) plan << q.value(3).toString();
    return plan;
}

}  // namespace prueba
