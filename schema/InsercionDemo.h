#pragma once
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include "clsConexionBD.h"

// One prepared INSERT of the demo-data generators, bound and run once per
// row; failures go to the connection's error list. With ignorarRepetidas a
// row whose key is already there is left as it is (lists that several
// generators fill).
class InsercionDemo {
public:
    InsercionDemo(clsConexionBD& cn, const QString& tabla, const QStringList& columnas, bool ignorarRepetidas = false)
        : m_cn(cn), m_q(cn.BaseDatos()), m_columnas(int(columnas.size())) {
        QStringList marcas;
        for (int i = 0; i < m_columnas; ++i) marcas << QStringLiteral("?");
        m_ok = m_q.prepare(QStringLiteral("INSERT %1INTO %2 (%3) VALUES (%4)")
                               .arg(ignorarRepetidas ? QStringLiteral("OR IGNORE ") : QString(), tabla,
                                    columnas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))));
        if (!m_ok) m_cn.AgregarError(m_cn.Dialecto().TraducirError(m_q.lastError()));
    }

    bool fila(const QVariantList& valores) {
        if (!m_ok) return false;
        Q_ASSERT(valores.size() == m_columnas);
        for (int i = 0; i < m_columnas; ++i) m_q.bindValue(i, valores[i]);
        if (!m_q.exec()) {
            m_cn.AgregarError(m_cn.Dialecto().TraducirError(m_q.lastError()));
            return false;
        }
        return true;
    }

private:
    clsConexionBD& m_cn;
    QSqlQuery m_q;
    int m_columnas;
    bool m_ok = false;
};
