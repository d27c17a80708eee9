#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// The report printer. A report file X.rpt is printed from the template
// X.html of the report folder (see PlantillaReporte and DatosReporte for
// what a template says and receives): its rows are read through the main
// connection with the selection formula turned into a WHERE with bound
// values, the named formulas are handed over by name, and the page goes to
// the destination in force: the preview window, a printer, or a file (PDF,
// HTML, RTF, or XLS: what the layout prints as an Excel workbook, HojaReporte.h). The
// report engine's own format (RPT) is refused. What cannot be done here is
// said in a message, never skipped.
//
// A print job: DestinoReporte and, for a file, both OpcionExportar; for the
// voucher print CargarFormulas; for the printer setImpresoraReporte;
// ImprimirReporte per report or copy; FinalizarImpresion.
class clsReporte {
public:
    // Destination codes, as the callers compare them (0 also stands for
    // "none configured" and shows the report).
    static constexpr qint16 kPantalla = 0;
    static constexpr qint16 kImpresora = 1;
    static constexpr qint16 kArchivo = 2;
    static constexpr qint16 kMail = 3;

    // Export format codes of OpcionExportar("PrintFileType").
    static constexpr int kFormatoRPT = 7;
    static constexpr int kFormatoRTF = 15;
    static constexpr int kFormatoHTML = 22;
    static constexpr int kFormatoXLS = 25;
    static constexpr int kFormatoPDF = 31;

    qint16 DestinoPantalla() const { return kPantalla; }
    qint16 DestinoImpresora() const { return kImpresora; }
    qint16 DestinoArchivo() const { return kArchivo; }
    qint16 DestinoMail() const { return kMail; }

    qint16 DestinoReporte() const { return m_destino; }
    void setDestinoReporte(qint16 destino) { m_destino = destino; }

    // The program folder, as start-up sets it. Templates are not looked for
    // there (see CarpetaPlantillas); it is kept for the callers.
    QString CarpetaReportes() const { return m_carpetaReportes; }
    void setCarpetaReportes(const QString& carpeta) { m_carpetaReportes = carpeta; }

    // Kept as the callers set it; it selects nothing in these reports.
    bool ParametroImpresion() const { return m_parametroImpresion; }
    void setParametroImpresion(bool valor) { m_parametroImpresion = valor; }

    // The printer of the next prints to the printer destination: its name
    // (twice, as the printer table gives it) and its port. The port is kept
    // for the callers; the system's print queue knows where its printer is.
    void setImpresoraReporte(const QString& nombre, const QString& nombreDispositivo, const QString& puerto);
    QString ImpresoraReporte() const { return m_impresora; }
    QString PuertoImpresora() const { return m_puerto; }

    // Named formulas for every report of the job, until FinalizarImpresion.
    // The flag is accepted for the callers and not read.
    void CargarFormulas(const QStringList& formulas, int indicador = 0);
    QStringList FormulasCargadas() const { return m_formulasCargadas; }

    // "PrintFileName": the file to write; "PrintFileType": the format code
    // (a number or its text). Names ignore case; kept until set again.
    void OpcionExportar(const QString& opcion, const QVariant& valor);
    QVariant OpcionExportar(const QString& opcion) const;

    // Prints one report to the current destination. reporte: a path or a bare
    // name; camposOrden: "+{T.F}" / "-{T.F}" (blank entries ignored);
    // formulaSeleccion: the record selection; cadenaConexion: the report
    // engine's connection text, accepted for the callers (the rows are read
    // through the main connection, and the text, which holds a password, is
    // neither kept nor shown); formula1..5: named formulas, blank when
    // missing; subreporte1..3: sub-report names, blank when missing, each of
    // which must have its template. False after a message when the report
    // could not be produced.
    bool ImprimirReporte(const QString& reporte, const QStringList& camposOrden, const QString& formulaSeleccion,
                         const QString& cadenaConexion, const QString& formula1 = {}, const QString& formula2 = {},
                         const QString& formula3 = {}, const QString& formula4 = {}, const QString& formula5 = {},
                         const QString& subreporte1 = {}, const QString& subreporte2 = {},
                         const QString& subreporte3 = {});

    // Ends the job: the loaded formulas are dropped. The destination, the
    // printer and the export options stay. The number is accepted for the
    // callers.
    void FinalizarImpresion(int trabajo = 0);

    // What is said when a report is asked for in a format this system does
    // not write (the report engine's own RPT).
    static QString TextoFormatoNoExportable(const QString& reporte, int formato);

    // Why the last ImprimirReporte failed (also shown to the user).
    QString UltimoError() const { return m_ultimoError; }

    // The folder of the templates: set by tests, else reports/ of the
    // install folder, else the source tree's.
    static QString CarpetaPlantillas();
    static void EstablecerCarpetaPlantillas(const QString& carpeta);  // empty restores the default

    // The template a report (path or bare name) prints with: X.html of the
    // path's own folder when it holds one, else of the report folder; empty
    // when there is none.
    static QString PlantillaDe(const QString& reporte);

private:
    bool fallar(const QString& texto, int icono);

    qint16 m_destino = kPantalla;
    QString m_carpetaReportes;
    bool m_parametroImpresion = false;
    QString m_impresora;
    QString m_puerto;
    QStringList m_formulasCargadas;
    QHash<QString, QVariant> m_opciones;  // upper-case name
    QString m_ultimoError;
};

// The one report printer of the program, created on first use.
clsReporte& gReporte();
