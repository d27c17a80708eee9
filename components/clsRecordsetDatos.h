#pragma once
// Inner state of clsRecordset, shared with the connection manager that fills
// and writes it.
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QVariant>

#include "clsRecordset.h"

struct clsRecordset::Datos {
    clsConexionBD* conexion = nullptr;
    bool abierto = false;
    bool actualizable = false;
    bool agregando = false;

    QStringList nombres;
    QHash<QString, int> indices;  // upper-cased name -> column
    // Each name as the statement gave it -> the column indices answers for
    // it: callers mostly ask with the name as written, sparing an upper-cased copy.
    QHash<QString, int> exactos;
    QList<QMetaType> tipos;
    // The rows one after another, CantidadCampos values each: one block for
    // the whole set, so a large set costs neither an allocation per row to
    // read nor a free per row to close.
    QList<QVariant> valores;
    qsizetype filas = 0;
    int fila = 0;

    qsizetype ancho() const { return nombres.size(); }
    QVariant& celda(qsizetype f, qsizetype c) { return valores[f * ancho() + c]; }
    const QVariant& celda(qsizetype f, qsizetype c) const { return valores[f * ancho() + c]; }
    void agregarFila() {
        valores.resize(valores.size() + ancho());
        ++filas;
    }
    void quitarFila(qsizetype f) {
        valores.remove(f * ancho(), ancho());
        --filas;
    }

    QString tabla;      // the one table an updatable set writes to
    QList<int> clave;   // its key columns; empty: every column locates the row
    QHash<int, QVariant> cambios;     // column -> new value, since the last Update
    QHash<int, QVariant> originales;  // column -> value before the first change

    static bool escribir(clsRecordset& rs);
    static bool borrar(clsRecordset& rs);
};
