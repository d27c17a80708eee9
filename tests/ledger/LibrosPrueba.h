#pragma once
// Shared set-up of the numbering and entry tests: a run-time state whose main
// connection is open on a scratch database (the test's own connection on the
// same file is the "other workstation"), scripted prompts, and writers for
// voucher books, settings and ledger lines.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>

#include "../startup/BaseEstado.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"

namespace prueba {

class Libros : public ::testing::Test {
public:
    // A voucher book: type, book number, the letter's branch, range and next
    // number, and the rest as SQLite text of extra "column = value" pairs.
    void libro(const QString& tc, int talonario, const QString& letra, int sucursal, int desde, int hasta, int ultimo,
               const QString& extra = {}) {
        QStringList columnas{"CODIGO", "TALONARIO", letra + "_SUC_DEFAULT", letra + "_NRO_DESDE",
                             letra + "_NRO_HASTA", letra + "_ULTIMO_NRO", "Letras"};
        QStringList valores{comillas(tc.leftJustified(4)), QString::number(talonario), QString::number(sucursal),
                            QString::number(desde), QString::number(hasta), QString::number(ultimo), comillas(letra)};
        for (const QString& par : extra.split(';', Qt::SkipEmptyParts)) {
            const int igual = par.indexOf('=');
            const QString columna = par.left(igual).trimmed();
            const int ya = columnas.indexOf(columna);
            if (ya >= 0) {
                valores[ya] = par.mid(igual + 1).trimmed();
            } else {
                columnas << columna;
                valores << par.mid(igual + 1).trimmed();
            }
        }
        sql(QString("INSERT INTO V_TA_CPTE (%1) VALUES (%2)").arg(columnas.join(','), valores.join(',')));
    }
    void tipo(const QString& tc, const QString& sistema = "Contable") {
        sql(QString("INSERT INTO TA_COMPROBANTES (CODIGO, DESCRIPCION, SISTEMA) VALUES (%1, %1, %2)")
                .arg(comillas(tc.leftJustified(4)), comillas(sistema)));
    }
    void cfg(const QString& clave, const QString& valor) {
        sql(QString("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES (%1, 'DATOS', %2)")
                .arg(comillas(clave.toUpper()), comillas(valor)));
    }
    // A ledger line of a voucher (entry fields optional).
    void asiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                 int secuencia = 1, const QString& extra = {}) {
        QString columnas = "TC, SUCURSAL, NUMERO, LETRA, SECUENCIA";
        QString valores = QString("%1, %2, %3, %4, %5")
                              .arg(comillas(tc.leftJustified(4)), comillas(sucursal), comillas(numero), comillas(letra))
                              .arg(secuencia);
        for (const QString& par : extra.split(';', Qt::SkipEmptyParts)) {
            const int igual = par.indexOf('=');
            columnas += ", " + par.left(igual).trimmed();
            valores += ", " + par.mid(igual + 1).trimmed();
        }
        sql(QString("INSERT INTO MV_ASIENTOS (%1) VALUES (%2)").arg(columnas, valores));
    }
    QVariant valor(const QString& sqlite) { return estado.base.valor(sqlite); }
    int contar(const QString& tabla, const QString& condicion = {}) { return estado.base.contar(tabla, condicion); }
    void sql(const QString& texto) { estado.sql(texto); }
    static QString comillas(const QString& t) { return "'" + QString(t).replace("'", "''") + "'"; }

    EstadoConBase estado;
    GuionDialogos dialogos;
};

}  // namespace prueba
