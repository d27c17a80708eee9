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
    // The rows one after another, CantidadCampos values each, in blocks of a
    // fixed number of rows: a large set costs neither an allocation per row
    // to read nor a free per row to close, and a block once made is never
    // moved again as the set grows.
    static constexpr int kBitsBloque = 10;
    static constexpr qsizetype kFilasBloque = qsizetype(1) << kBitsBloque;
    QList<QList<QVariant>> bloques;
    qsizetype filas = 0;
    int fila = 0;

    qsizetype ancho() const { return nombres.size(); }
    QVariant& celda(qsizetype f, qsizetype c) {
        return bloques[f >> kBitsBloque][(f & (kFilasBloque - 1)) * ancho() + c];
    }
    const QVariant& celda(qsizetype f, qsizetype c) const {
        return bloques[f >> kBitsBloque][(f & (kFilasBloque - 1)) * ancho() + c];
    }
    // The new last row's values, all null, to be filled in.
    QVariant* agregarFila() {
        const qsizetype n = ancho();
        // The first block grows as small sets need; the next ones are made whole.
        if ((filas & (kFilasBloque - 1)) == 0) {
            QList<QVariant>& nuevo = bloques.emplace_back();
            if (filas > 0) nuevo.reserve(kFilasBloque * n);
        }
        QList<QVariant>& bloque = bloques.back();
        const qsizetype inicio = bloque.size();
        bloque.resize(inicio + n);
        ++filas;
        return bloque.data() + inicio;
    }
    void quitarFila(qsizetype f) {
        for (qsizetype g = f; g + 1 < filas; ++g)
            for (qsizetype c = 0; c < ancho(); ++c) celda(g, c) = std::move(celda(g + 1, c));
        --filas;
        QList<QVariant>& ultimo = bloques.back();
        ultimo.resize(ultimo.size() - ancho());
        if ((filas & (kFilasBloque - 1)) == 0) bloques.removeLast();
    }

    QString tabla;      // the one table an updatable set writes to
    QList<int> clave;   // its key columns; empty: every column locates the row
    QHash<int, QVariant> cambios;     // column -> new value, since the last Update
    QHash<int, QVariant> originales;  // column -> value before the first change

    static bool escribir(clsRecordset& rs);
    static bool borrar(clsRecordset& rs);
};
