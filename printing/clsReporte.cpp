#include "clsReporte.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>

#include "CartelReporte.h"
#include "DatosReporte.h"
#include "DocumentoReporte.h"
#include "Dialogos.h"
#include "DocumentoRtf.h"
#include "EstadoEjecucion.h"
#include "FormulaSeleccion.h"
#include "FormulasReporte.h"
#include "HojaReporte.h"
#include "PlantillaReporte.h"
#include "Rutas.h"
#include "SalidaReporte.h"

namespace {

QString& carpetaPlantillasFijada() {
    static QString carpeta;
    return carpeta;
}

const QString kTitulo = QStringLiteral("Aviso al Operador");

QString nombreFormato(int codigo) {
    switch (codigo) {
        case clsReporte::kFormatoRPT: return QStringLiteral("RPT");
        case clsReporte::kFormatoRTF: return QStringLiteral("RTF");
        case clsReporte::kFormatoXLS: return QStringLiteral("XLS");
        case clsReporte::kFormatoHTML: return QStringLiteral("HTML");
        case clsReporte::kFormatoPDF: return QStringLiteral("PDF");
    }
    return QString::number(codigo);
}

}  // namespace

clsReporte& gReporte() {
    static clsReporte reporte;
    return reporte;
}

QString clsReporte::CarpetaPlantillas() {
    if (!carpetaPlantillasFijada().isEmpty()) return carpetaPlantillasFijada();
    const QString instalada = QDir(CarpetaInstalacion()).filePath(QStringLiteral("reports"));
    if (QFileInfo(instalada).isDir()) return instalada;
#ifdef CIERRECAJA_CARPETA_REPORTES
    return QStringLiteral(CIERRECAJA_CARPETA_REPORTES);
#else
    return instalada;
#endif
}

void clsReporte::EstablecerCarpetaPlantillas(const QString& carpeta) { carpetaPlantillasFijada() = carpeta; }

QString clsReporte::PlantillaDe(const QString& reporte) {
    const QString nombre = PlantillaReporte::NombreReporte(reporte);
    // A report file of a folder of its own (a business unit's, the
    // electronic invoices') prints with that folder's template when it has one.
    QString ruta = reporte.trimmed();
    ruta.replace(u'\\', u'/');
    const qsizetype barra = ruta.lastIndexOf(u'/');
    if (barra > 0 && !ruta.split(u'/').contains(QStringLiteral(".."))) {
        const QString propia = PlantillaReporte::Buscar(ruta.left(barra), nombre);
        if (!propia.isEmpty()) return propia;
    }
    return PlantillaReporte::Buscar(CarpetaPlantillas(), nombre);
}

void clsReporte::setImpresoraReporte(const QString& nombre, const QString& nombreDispositivo, const QString& puerto) {
    m_impresora = nombre.trimmed().isEmpty() ? nombreDispositivo.trimmed() : nombre.trimmed();
    m_puerto = puerto.trimmed();
}

void clsReporte::CargarFormulas(const QStringList& formulas, int) { m_formulasCargadas = formulas; }

void clsReporte::OpcionExportar(const QString& opcion, const QVariant& valor) {
    m_opciones.insert(opcion.trimmed().toUpper(), valor);
}

QVariant clsReporte::OpcionExportar(const QString& opcion) const {
    return m_opciones.value(opcion.trimmed().toUpper());
}

void clsReporte::FinalizarImpresion(int) { m_formulasCargadas.clear(); }

QString clsReporte::TextoFormatoNoExportable(const QString& reporte, int formato) {
    return QStringLiteral("El reporte %1 no se puede exportar en formato %2: este sistema lo exporta en PDF, HTML, RTF o XLS.")
        .arg(reporte, nombreFormato(formato));
}

bool clsReporte::fallar(const QString& texto, int icono) {
    m_ultimoError = texto;
    Dialogos().MsgBox(texto, vb::vbOKOnly | icono, kTitulo);
    return false;
}

bool clsReporte::ImprimirReporte(const QString& reporte, const QStringList& camposOrden, const QString& formulaSeleccion,
                                 const QString& /*cadenaConexion*/, const QString& formula1, const QString& formula2,
                                 const QString& formula3, const QString& formula4, const QString& formula5,
                                 const QString& subreporte1, const QString& subreporte2, const QString& subreporte3) {
    m_ultimoError.clear();
    const QString nombre = PlantillaReporte::NombreReporte(reporte);
    const QString carpeta = CarpetaPlantillas();
    QString error;

    // The template and its sub-reports.
    const QString ruta = PlantillaDe(reporte);
    if (ruta.isEmpty()) {
        return fallar(QStringLiteral("No se encuentra el reporte %1: falta su plantilla %2.")
                          .arg(nombre.isEmpty() ? reporte.trimmed() : nombre, PlantillaReporte::RutaEsperada(carpeta, nombre)),
                      vb::vbCritical);
    }
    PlantillaReporte plantilla;
    if (!plantilla.Cargar(ruta, &error)) return fallar(error, vb::vbCritical);
    // Sub-reports are partials of the template's own folder.
    const QString carpetaPlantilla = QFileInfo(ruta).absolutePath();
    for (const QString& sub : {subreporte1, subreporte2, subreporte3}) {
        const QString s = sub.trimmed();
        if (!s.isEmpty() && PlantillaReporte::Buscar(carpetaPlantilla, s).isEmpty())
            return fallar(QStringLiteral("No se encuentra el subreporte %1 del reporte %2: falta su plantilla %3.")
                              .arg(s, nombre, PlantillaReporte::RutaEsperada(carpetaPlantilla, s)),
                          vb::vbCritical);
    }

    // The destination, checked before anything is read.
    int formato = kFormatoPDF;
    QString archivo;
    switch (m_destino) {
        case kPantalla:
        case kImpresora: break;
        case kArchivo: {
            archivo = OpcionExportar(QStringLiteral("PrintFileName")).toString().trimmed();
            const QVariant tipo = OpcionExportar(QStringLiteral("PrintFileType"));
            if (tipo.isValid() && !tipo.toString().trimmed().isEmpty()) {
                bool ok = false;
                formato = tipo.toString().trimmed().toInt(&ok);
                if (!ok) formato = -1;
            }
            if (formato == kFormatoRPT) return fallar(TextoFormatoNoExportable(nombre, formato), vb::vbExclamation);
            if (formato != kFormatoPDF && formato != kFormatoHTML && formato != kFormatoRTF && formato != kFormatoXLS)
                return fallar(QStringLiteral("El formato de exportación «%1» del reporte %2 no existe.")
                                  .arg(tipo.toString().trimmed(), nombre),
                              vb::vbExclamation);
            if (archivo.isEmpty())
                return fallar(QStringLiteral("Falta el nombre del archivo al que se exporta el reporte %1.").arg(nombre),
                              vb::vbExclamation);
            break;
        }
        case kMail:
            return fallar(QStringLiteral("El reporte %1 no se puede enviar por correo desde la impresión: envíelo desde la "
                                         "ventana de envío.")
                              .arg(nombre),
                          vb::vbExclamation);
        default:
            return fallar(QStringLiteral("El destino %1 del reporte %2 no existe.").arg(m_destino).arg(nombre),
                          vb::vbExclamation);
    }

    // Formulas, selection and rows.
    QList<FormulaNombrada> formulas;
    if (!LeerFormulas(m_formulasCargadas + QStringList{formula1, formula2, formula3, formula4, formula5}, &formulas,
                      &error))
        return fallar(error, vb::vbCritical);
    clsConexionBD& conexion = gConexion();
    const CondicionSQL condicion = TraducirFormulaSeleccion(formulaSeleccion, conexion.EsSqlite());
    if (!condicion.ok()) return fallar(condicion.error, vb::vbCritical);
    QString sql;
    if (!ArmarConsulta(condicion, camposOrden, plantilla.Origen(), plantilla.Orden(), &sql, &error))
        return fallar(error, vb::vbCritical);
    QList<FilaReporte> filas;
    if (!sql.isEmpty() && !LeerFilas(conexion, sql, condicion.valores, &filas, &error))
        return fallar(error, vb::vbCritical);

    // The template's linked blocks: rows of the same table, by the value of
    // the linking formula and their TIPO.
    QList<FilaReporte> filasBloques;
    if (!plantilla.Bloques().isEmpty()) {
        const QString clave = ClavePlantilla(plantilla.FormulaEnlace());
        const auto formula = std::find_if(formulas.cbegin(), formulas.cend(),
                                          [&](const FormulaNombrada& f) { return f.clave == clave; });
        if (formula == formulas.cend())
            return fallar(QStringLiteral("El reporte %1 enlaza sus bloques por la fórmula «%2», que no recibió.")
                              .arg(nombre, plantilla.FormulaEnlace()),
                          vb::vbCritical);
        if (condicion.tablas.size() != 1)
            return fallar(QStringLiteral("El reporte %1 tiene bloques enlazados y su fórmula de selección no nombra una "
                                         "sola tabla.")
                              .arg(nombre),
                          vb::vbCritical);
        QString sqlBloques;
        QList<QVariant> valores{formula->valor};
        for (const QString& b : plantilla.Bloques()) valores << b;
        if (!ArmarConsultaBloques(condicion.tablas.first(), plantilla.ColumnaEnlace(), plantilla.Bloques(), &sqlBloques,
                                  &error) ||
            !LeerFilas(conexion, sqlBloques, valores, &filasBloques, &error))
            return fallar(error, vb::vbCritical);
    }

    // Thousands of rows take seconds to fill the template: the wait window
    // goes up before, where a person sees it.
    CartelReporte cartel(nombre);
    if (filas.size() + filasBloques.size() > 2 * kFilasPorParte &&
        !(m_destino == kArchivo && formato != kFormatoPDF))
        cartel.Empezar();
    QString html;
    if (!plantilla.Renderizar(ArmarDatos(filas, formulas, plantilla.Bloques(), filasBloques), &html, &error)) {
        cartel.Cerrar();
        return fallar(error, vb::vbCritical);
    }

    // Out.
    if (m_destino == kArchivo && formato == kFormatoHTML) {
        if (!EscribirHtml(html, archivo, &error)) return fallar(error, vb::vbCritical);
        return true;
    }
    // A spreadsheet holds what the layout prints, never the staged columns behind it.
    if (m_destino == kArchivo && formato == kFormatoXLS) {
        if (!EscribirHojaXlsx(nombre, html, archivo, &error)) return fallar(error, vb::vbCritical);
        return true;
    }
    // Laid out on the template's printable area at the screen's resolution
    // (print scales that area onto the page): left without a page size,
    // QTextDocument::print puts its own 2 cm margins inside the page's, and
    // an 80 mm ticket came out 40 mm wide.
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const qreal puntosPorMm = (pantalla ? pantalla->logicalDotsPerInchX() : 96.0) / 25.4;
    QTextDocument documento;
    // RTF keeps the page's tables as they are: it is no print.
    const bool rtf = m_destino == kArchivo && formato == kFormatoRTF;
    if (!ArmarDocumentoReporte(documento, html, plantilla.Pagina().paintRect(QPageLayout::Millimeter).size() * puntosPorMm,
                               rtf ? nullptr : &cartel)) {
        // Stopped by the user: nothing of it goes anywhere.
        m_ultimoError = QStringLiteral("Se canceló el reporte %1.").arg(nombre);
        return false;
    }
    documento.setMetaInformation(QTextDocument::DocumentTitle, nombre);
    cartel.Dibujando();
    bool ok = false;
    switch (m_destino) {
        case kArchivo:
            ok = formato == kFormatoRTF ? EscribirRtf(documento, archivo, &error)
                                        : EscribirPdf(documento, plantilla.Pagina(), archivo, nombre, &error);
            break;
        case kImpresora: ok = SalidaReporte().Imprimir(documento, plantilla.Pagina(), m_impresora, nombre, &error); break;
        default: ok = SalidaReporte().Mostrar(documento, plantilla.Pagina(), nombre, &error); break;
    }
    cartel.Cerrar();
    if (!ok) return fallar(error.isEmpty() ? QStringLiteral("No se pudo producir el reporte %1.").arg(nombre) : error,
                           vb::vbCritical);
    return true;
}
