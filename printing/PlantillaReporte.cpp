/*
 * Loads a report template, takes its settings out of the header comment and fills it with data.
 * Cargar must succeed before the getters or Renderizar are used: it keeps the whole text and has
 * leerCabecera set the origin, order, blocks, link and page. The header stays in the text, since
 * mustache prints nothing for a comment. Renderizar changes nothing in the object; each call makes
 * its own ContextoReporte, which finds, reads and caches sub-reports and holds their first error
 * until the rendering ends.
 */
#include "PlantillaReporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QRegularExpression>
#include <kainjow/mustache.hpp>
#include <map>

namespace mstch = kainjow::mustache;

namespace {

bool leerArchivo(const QString& ruta, QString* texto) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    *texto = QString::fromUtf8(f.readAll());
    return true;
}

// Partials are looked up in the template's folder as they are met, so a
// template names its sub-reports simply by including them.
class ContextoReporte : public mstch::context<std::string> {
public:
    // The base class keeps the pointer, not a copy, so datos must outlive the rendering.
    ContextoReporte(const mstch::data* datos, QString carpeta) : mstch::context<std::string>(datos), m_carpeta(std::move(carpeta)) {}

    // Called by the mustache library for each partial tag it renders. A null result makes the
    // library print nothing there and go on, so the fault is kept in m_error for Renderizar to
    // find. The first fault is kept, not the last. The members are mutable because the overridden
    // method is const.
    const mstch::data* get_partial(const std::string& nombre) const override {
        // A partial that includes itself would never end.
        if (++m_pedidos > 10000) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("Los subreportes se incluyen a sí mismos sin fin (%1).").arg(QString::fromStdString(nombre));
            return nullptr;
        }
        // A sub-report inside a repeated section is read from disk once per rendering. These
        // repeat requests still count towards the limit above.
        auto it = m_cargados.find(nombre);
        if (it != m_cargados.end()) return &it->second;
        const QString n = QString::fromStdString(nombre).trimmed();
        const QString ruta = PlantillaReporte::Buscar(m_carpeta, n);
        QString texto;
        if (ruta.isEmpty() || !leerArchivo(ruta, &texto)) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("No se encuentra el subreporte «%1» (%2).")
                              .arg(n, PlantillaReporte::RutaEsperada(m_carpeta, n));
            return nullptr;
        }
        // The library holds this pointer while it renders the partial, which may load further
        // partials. A std::map does not move its elements on insertion, so the pointer stays good;
        // a container that moves them would break this.
        return &m_cargados.emplace(nombre, mstch::data(texto.toStdString())).first->second;
    }

    const QString& error() const { return m_error; }

private:
    QString m_carpeta;
    mutable std::map<std::string, mstch::data> m_cargados;
    mutable QString m_error;
    mutable int m_pedidos = 0;
};

// The file nombre + extension of carpeta, matched without regard to case;
// a name is a file of the folder, never a path out of it.
QString buscarArchivo(const QString& carpeta, const QString& nombre, const QString& extension) {
    // An empty folder is refused because QDir would take it as the current directory.
    if (nombre.isEmpty() || nombre.contains(u'/') || nombre.contains(u'\\') || nombre == QLatin1String("..") ||
        carpeta.isEmpty())
        return {};
    const QDir dir(carpeta);
    const QString buscado = nombre + extension;
    // The exact name goes first, so it wins where the folder holds two files differing only in
    // case.
    if (dir.exists(buscado)) return dir.filePath(buscado);
    for (const QString& archivo : dir.entryList({QStringLiteral("*") + extension}, QDir::Files)) {
        if (archivo.compare(buscado, Qt::CaseInsensitive) == 0) return dir.filePath(archivo);
    }
    return {};
}

bool leerMilimetros(const QString& texto, double* mm) {
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    *mm = t.toDouble(&ok);
    return ok && *mm >= 0 && *mm < 10000;
}

}  // namespace

// For example, "C:\rep\Factura.RPT" gives "Factura". The last trim covers a blank left before the
// extension.
QString PlantillaReporte::NombreReporte(const QString& reporte) {
    QString nombre = reporte.trimmed();
    const int barra = std::max(nombre.lastIndexOf(u'/'), nombre.lastIndexOf(u'\\'));
    if (barra >= 0) nombre = nombre.mid(barra + 1);
    if (nombre.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) nombre.chop(4);
    return nombre.trimmed();
}

QString PlantillaReporte::Buscar(const QString& carpeta, const QString& nombre) {
    return buscarArchivo(carpeta, nombre, QStringLiteral(".html"));
}

QString PlantillaReporte::RutaEsperada(const QString& carpeta, const QString& nombre) {
    return QDir::toNativeSeparators(QDir(carpeta).filePath(nombre + QStringLiteral(".html")));
}

bool PlantillaReporte::Cargar(const QString& ruta, QString* error) {
    m_ruta = ruta;
    // Everything the header can set goes back to its default, so an object loaded again keeps
    // nothing of the previous template and a missing key means the default.
    m_origen.clear();
    m_orden.clear();
    m_bloques.clear();
    m_columnaEnlace.clear();
    m_formulaEnlace.clear();
    m_pagina = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                           QPageLayout::Millimeter);
    if (!leerArchivo(ruta, &m_texto)) {
        if (error) *error = QStringLiteral("No se pudo leer la plantilla %1.").arg(QDir::toNativeSeparators(ruta));
        return false;
    }
    return leerCabecera(error);
}

// Only a comment that opens the text, with "reporte" alone on its first line, counts as a header;
// without one the defaults stand and the result is true. On false some fields may already hold new
// values, so they are not to be used.
bool PlantillaReporte::leerCabecera(QString* error) {
    const QString inicio = m_texto.trimmed();
    if (!inicio.startsWith(QLatin1String("{{!"))) return true;
    const int fin = inicio.indexOf(QLatin1String("}}"));
    if (fin < 0) return true;  // the mustache parser reports it
    // Skips the three characters of "{{!" and stops before the first "}}", so no value can contain
    // that pair. The carriage returns of Windows line ends go when each line is trimmed.
    QStringList lineas = inicio.mid(3, fin - 3).split(u'\n');
    if (lineas.isEmpty() || lineas.first().trimmed().compare(QLatin1String("reporte"), Qt::CaseInsensitive) != 0)
        return true;  // an ordinary comment
    lineas.removeFirst();
    const QString archivo = QFileInfo(m_ruta).fileName();
    const auto fallar = [&](const QString& detalle) {
        if (error) *error = QStringLiteral("La cabecera de la plantilla %1 no es válida: %2.").arg(archivo, detalle);
        return false;
    };
    QString papel = QStringLiteral("A4");
    double margen = 10;
    for (const QString& linea : std::as_const(lineas)) {
        const QString l = linea.trimmed();
        if (l.isEmpty()) continue;
        // Split at the first colon, so a value may contain others.
        const int dos = l.indexOf(u':');
        if (dos < 0) return fallar(QStringLiteral("«%1» no es «clave: valor»").arg(l));
        const QString clave = l.left(dos).trimmed().toLower();
        const QString valor = l.mid(dos + 1).trimmed();
        if (clave == QLatin1String("origen")) {
            if (!valor.startsWith(u'@')) {
                m_origen = valor;
                continue;
            }
            // Layouts that read the same rows share one FROM text in a file.
            const QString nombre = valor.mid(1).trimmed();
            const QString ruta = buscarArchivo(QFileInfo(m_ruta).absolutePath(), nombre, QStringLiteral(".sql"));
            QString texto;
            if (ruta.isEmpty() || !leerArchivo(ruta, &texto))
                return fallar(QStringLiteral("no se encuentra el origen «%1» (%2)")
                                  .arg(nombre, QDir::toNativeSeparators(QDir(QFileInfo(m_ruta).absolutePath())
                                                                            .filePath(nombre + QStringLiteral(".sql")))));
            // Comment lines must go before the lines are joined: in a single line, "--" would hide
            // all the SQL after it. simplified() then reduces each run of white space to one
            // blank, inside quoted text too.
            QStringList partes;
            for (const QString& l : texto.split(u'\n'))
                if (!l.trimmed().startsWith(QLatin1String("--"))) partes << l;
            m_origen = partes.join(u' ').simplified();
        }
        else if (clave == QLatin1String("orden")) m_orden = valor;
        else if (clave == QLatin1String("papel")) papel = valor;
        else if (clave == QLatin1String("bloques")) {
            static const QRegularExpression tipo(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_]{1,10}")));
            // "C,,M" gives C and M, but "C, ,M" is refused, because a part holding a blank is not
            // empty and fails the pattern once trimmed. A second "bloques" line adds to the list,
            // where other keys replace their value.
            for (const QString& b : valor.split(u',', Qt::SkipEmptyParts)) {
                if (!tipo.match(b.trimmed()).hasMatch())
                    return fallar(QStringLiteral("el bloque «%1» no es un TIPO").arg(b.trimmed()));
                m_bloques << b.trimmed();
            }
        } else if (clave == QLatin1String("enlace")) {
            // The column is a single identifier; the formula name may have blanks inside. "USUARIO
            // = clave puesto" gives USUARIO and "clave puesto".
            static const QRegularExpression enlace(QRegularExpression::anchoredPattern(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*([A-Za-z_][A-Za-z0-9_ ]*)")));
            const auto m = enlace.match(valor);
            if (!m.hasMatch()) return fallar(QStringLiteral("el enlace «%1» no es «COLUMNA = fórmula»").arg(valor));
            m_columnaEnlace = m.captured(1);
            m_formulaEnlace = m.captured(2).trimmed();
        }
        else if (clave == QLatin1String("margen")) {
            if (!leerMilimetros(valor, &margen)) return fallar(QStringLiteral("el margen «%1» no es un número").arg(valor));
        } else {
            // An unknown key is an error, so a misspelt one cannot pass as a default.
            return fallar(QStringLiteral("la clave «%1» no existe").arg(clave));
        }
    }
    // True when just one of the two was given. The formula stands for the whole link, since the
    // pattern fills it together with the column.
    if (m_bloques.isEmpty() != m_formulaEnlace.isEmpty())
        return fallar(QStringLiteral("las claves «bloques» y «enlace» van juntas"));
    QPageSize tamano;
    // Upper case lets names match in any case and leaves one separator to split on: "80x297"
    // becomes 80 and 297 millimetres.
    const QString p = papel.toUpper();
    if (p == QLatin1String("A4")) tamano = QPageSize(QPageSize::A4);
    else if (p == QLatin1String("CARTA")) tamano = QPageSize(QPageSize::Letter);
    else if (p == QLatin1String("OFICIO")) tamano = QPageSize(QPageSize::Legal);
    else {
        const QStringList medidas = p.split(u'X');
        double ancho = 0, alto = 0;
        if (medidas.size() != 2 || !leerMilimetros(medidas[0], &ancho) || !leerMilimetros(medidas[1], &alto) ||
            ancho < 20 || alto < 20)
            return fallar(QStringLiteral("el papel «%1» no es A4, CARTA, OFICIO ni ancho x alto en milímetros").arg(papel));
        tamano = QPageSize(QSizeF(ancho, alto), QPageSize::Millimeter);
    }
    const QSizeF medida = tamano.size(QPageSize::Millimeter);
    // Checked after the loop, so papel and margen may come in either order. On paper 80 wide a
    // margin of 3 takes 6 and passes; 40 takes all 80 and fails.
    if (2 * margen >= std::min(medida.width(), medida.height()))
        return fallar(QStringLiteral("el margen no deja lugar en el papel"));
    // Portrait keeps the size as written, width first, so a wide page is asked for by its
    // measures.
    m_pagina = QPageLayout(tamano, QPageLayout::Portrait, QMarginsF(margen, margen, margen, margen), QPageLayout::Millimeter);
    return true;
}

// *html is written only on success.
bool PlantillaReporte::Renderizar(const mstch::data& datos, QString* html, QString* error) const {
    mstch::mustache plantilla(m_texto.toStdString());
    const auto fallar = [&](const QString& texto) {
        if (error) *error = texto;
        return false;
    };
    // Reads the message when called, so it serves both the check before rendering and the one
    // after.
    const auto conError = [&] {
        return fallar(QStringLiteral("La plantilla %1 tiene un error: %2")
                          .arg(QDir::toNativeSeparators(m_ruta), QString::fromStdString(plantilla.error_message())));
    };
    if (!plantilla.is_valid()) return conError();
    ContextoReporte contexto(&datos, QFileInfo(m_ruta).absolutePath());
    const std::string salida = plantilla.render(contexto);
    // Looked at before the output is used, because a sub-report that could not be loaded leaves a
    // gap in salida without stopping the rendering.
    if (!contexto.error().isEmpty()) return fallar(contexto.error());
    // A partial's own faults only come out while rendering.
    if (!plantilla.is_valid()) return conError();
    *html = QString::fromStdString(salida);
    return true;
}
