#pragma once
// The tests of reshaped statements: a statement's rows and plan read back,
// and the larger generated day they run on besides the demo day.
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <utility>

#include "ContextoInforme.h"
#include "EscritorInforme.h"
#include "InformePrueba.h"

namespace prueba {

class ConsultasBase : public InformeBase {
protected:
    // A report context on the main connection, for the statements it builds:
    // no test reads its page or its measure.
    ContextoInforme contexto() { return ContextoInforme(gConexion(), archivo_, progreso, seleccion, medicion_); }

    // The rows, each as the texts of its values, amounts to six decimals
    // (sums may add in another order).
    QList<QStringList> valores(const QString& sql) {
        QList<QStringList> r;
        QSqlQuery q(gConexion().BaseDatos());
        EXPECT_TRUE(q.exec(gConexion().AdaptarSQL(sql))) << q.lastError().text().toStdString();
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                c << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 6) : v.toString());
            }
            r << c;
        }
        return r;
    }
    // The rows as texts; sorted unless the statement fixes the order.
    QStringList filas(const QString& sql, bool ordenar) {
        QStringList r;
        for (const QStringList& f : valores(sql)) r << f.join(QLatin1Char('|'));
        if (ordenar) std::sort(r.begin(), r.end());
        return r;
    }

    // The engine's plan of a statement, one line a step.
    QStringList planDe(const QString& sql) {
        QSqlQuery q(gConexion().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + gConexion().AdaptarSQL(sql)));
        QStringList plan;
        while (q.next()) plan << q.value(3).toString();
        return plan;
    }

    // A larger generated day, its previous day in the database too; with
    // `cierreAnterior` an earlier closing's handed-over vouchers as well.
    bool cargarDiaConAnterior(bool cierreAnterior = false) {
        DatosDemo::Opciones o;
        o.semilla = 7;
        o.cajas = 4;
        o.comprobantes = 480;
        o.transferencia = true;
        o.cierreAnterior = cierreAnterior;
        return cargarDemo(o);
    }

    // The day, the day before, the month and a whole year.
    const QList<std::pair<QString, QString>> ventanas = {
        {QStringLiteral("12/12/2026"), QStringLiteral("12/12/2026")},
        {QStringLiteral("11/12/2026"), QStringLiteral("11/12/2026")},
        {QStringLiteral("01/12/2026"), QStringLiteral("31/12/2026")},
        {QStringLiteral("01/01/2026"), QStringLiteral("31/12/2026")},
    };

private:
    EscritorInforme archivo_;
    MedicionConsultas medicion_;
};

}  // namespace prueba
