#pragma once
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <string>

namespace kainjow::mustache {
template <typename string_type>
class basic_data;
}

// A report template: reports/X.html takes the place of the report file
// X.rpt. It is a mustache template; it may open with a header comment that
// says what a report file says besides its layout:
//
//   {{! reporte
//   origen: V_MV_CPTE INNER JOIN AUX_MV_CPTE ON ...
//   orden: AUX_MV_CPTE.ID
//   papel: 80x297
//   margen: 3
//   bloques: C, M, R, T
//   enlace: USUARIO = usuario
//   }}
//
// origen  the FROM part (SQL Server dialect) when the rows come from more
//         than the one table the selection formula names; "@NAME" takes it
//         from NAME.sql of the template's folder (lines starting "--" are
//         comments), so that layouts reading the same rows share it;
// orden   the ORDER BY used when the caller gives no sort fields;
// papel   A4 (default), CARTA, OFICIO, or width x height in millimetres;
// margen  millimetres on every side (default 10).
// bloques linked blocks: rows of the same table as the report's own rows,
//         one block per TIPO listed, read apart from the selection (which
//         may keep only one TIPO) and handed over as bloques.X;
// enlace  what links the blocks to the report: COLUMN = formula, the rows
//         whose COLUMN equals the named formula's value (e.g. the station key
//         of a staging table). Both keys go together.
//
// Sub-reports are partials ({{> RP_CpteObs}}), templates of the same folder.
class PlantillaReporte {
public:
    // The report's name: the file name of a path (either separator) without
    // its ".rpt", or a bare name as it comes.
    static QString NombreReporte(const QString& reporte);

    // The template of a report name in carpeta, matched without regard to
    // case; empty when there is none.
    static QString Buscar(const QString& carpeta, const QString& nombre);
    // Where the template of a report name would be, as messages show it.
    static QString RutaEsperada(const QString& carpeta, const QString& nombre);

    // Reads the template and its header. False with a Spanish *error.
    bool Cargar(const QString& ruta, QString* error);

    const QString& Origen() const { return m_origen; }
    const QString& Orden() const { return m_orden; }
    const QPageLayout& Pagina() const { return m_pagina; }
    const QStringList& Bloques() const { return m_bloques; }
    const QString& ColumnaEnlace() const { return m_columnaEnlace; }
    const QString& FormulaEnlace() const { return m_formulaEnlace; }

    // The template filled with datos. Partials come from the template's
    // folder; one that is missing, or text that is no valid template, is an
    // error, never left out in silence.
    bool Renderizar(const kainjow::mustache::basic_data<std::string>& datos, QString* html, QString* error) const;

private:
    bool leerCabecera(QString* error);

    QString m_ruta;
    QString m_texto;
    QString m_origen;
    QString m_orden;
    QPageLayout m_pagina;
    QStringList m_bloques;
    QString m_columnaEnlace;
    QString m_formulaEnlace;
};
