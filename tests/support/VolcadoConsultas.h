#pragma once
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// Every row the statements read, each cell as text ("~" for NULL, "|"
// between cells), a "#" after each statement: what a test compares to see
// that a command left the database as it was.
inline QString VolcadoConsultas(const QSqlDatabase& db, const QStringList& consultas) {
    QStringList r;
    for (const QString& sql : consultas) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " [" << sql.toStdString() << "]";
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << (q.value(i).isNull() ? QStringLiteral("~") : q.value(i).toString());
            r << campos.join(QLatin1Char('|'));
        }
        r << QStringLiteral("#");
    }
    return r.join(QLatin1Char('\n'));
}
