#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QVariant>
#include <memory>

#include "ContextoInforme.h"
#include "EscritorInforme.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

// What the page writers of the voucher viewer share: one page run (the open
// file, the query counter and the dialog per failure) and the text of a
// database value. Internal to viewers/.
namespace PaginaVisor {

inline constexpr int kReintentar = 4;
inline constexpr int kIgnorar = 5;
inline const QString kRutina = QStringLiteral("Generar");

// Thrown when the user leaves the page after a failure: the frame still
// writes the closing lines.
struct FinPagina {};

// A database value as the page shows it, escaped: nothing for NULL, numbers
// in general form, dates dd/mm/yyyy (with the time when there is one).
inline QString valor(const QVariant& v) {
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return ContextoInforme::NumeroGeneral(v.toDouble());
    default: return Html(ContextoInforme::TextoFecha(v));
    }
}
inline QString recortado(const QVariant& v) { return Html(clsFunciones::NoNulo(v).trimmed()); }

}  // namespace PaginaVisor

// One page run: the page, the query counter and the dialog per failure
// (retry repeats the query, go on skips the section, anything else ends the
// page through FinPagina).
//
// The page gathers in memory and reaches its file whole or not at all
// (EscribirArchivoEntero): a full disk never leaves a cut page to be shown
// or mailed as the voucher. A failed write is said as the console's report
// says it, with retry (the same page again), go on and leave; given up, no
// page stays under that name, not even an earlier one.
class EscrituraPagina {
public:
    EscrituraPagina(clsConexionBD& cn, int& consultas, qint64& nanos);

private:
    QByteArray m_pagina;
    std::unique_ptr<QBuffer> m_memoria;

public:
    clsConexionBD& cn;
    EscritorInforme arc;

    // Opens a read-only record set; false to skip the section.
    bool consultar(const QString& sql, clsRecordset& rs) {
        for (;;) {
            ++m_consultas;
            cn.LimpiarErrores();
            QElapsedTimer t;
            t.start();
            const bool ok = cn.AbrirRecordset(sql, rs);
            m_nanos += t.nsecsElapsed();
            if (ok) return true;
            ErrorInfo e = cn.UltimoError();
            if (!e.hayError()) e = ErrorInfo{5, QStringLiteral("No se pudo leer la base de datos."), {}, {}};
            if (preguntar(e) == PaginaVisor::kReintentar) continue;
            return false;
        }
    }
    QVariant buscarCampo(const QString& tabla, const QString& clave, const QString& campo, const QString& columna) {
        ++m_consultas;
        QElapsedTimer t;
        t.start();
        QVariant v = cn.BuscarCampo(tabla, clave, campo, columna, 8);
        m_nanos += t.nsecsElapsed();
        return v;
    }
    int preguntar(const ErrorInfo& e) {
        const int r = clsFunciones::MensajeError(e, 18, PaginaVisor::kRutina);
        if (r != PaginaVisor::kReintentar && r != PaginaVisor::kIgnorar) throw PaginaVisor::FinPagina{};
        return r;
    }
    // Writes the page into its file whole. False when it could not be and
    // the user gave up: the file is gone then.
    bool cerrar(const QString& archivo);
    QString texto(const QString& t) const { return cn.FormatoSQL(t); }

private:
    int& m_consultas;
    qint64& m_nanos;
};
