#pragma once
// Shared set-up of the report tests: a run-time state whose main connection
// is open on a scratch database, a scripted prompt interface, a preview and
// printer stand-in, and a folder for templates of the test's own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include "TextoPdf.h"
#include "../startup/BaseEstado.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "SalidaReporte.h"
#include "clsReporte.h"

namespace prueba {

// Records what would have been shown or printed.
class SalidaPrueba : public ISalidaReporte {
public:
    struct Llamada {
        QString tipo;  // "Mostrar" or "Imprimir"
        QString titulo;
        QString impresora;
        QString texto;  // the document as plain text
        QPageLayout pagina;
    };
    QList<Llamada> llamadas;
    QString errorImpresora;  // when set, printing fails with it

    bool Mostrar(QTextDocument& documento, const QPageLayout& pagina, const QString& titulo, QString*) override {
        llamadas.append({QStringLiteral("Mostrar"), titulo, {}, documento.toPlainText(), pagina});
        return true;
    }
    bool Imprimir(QTextDocument& documento, const QPageLayout& pagina, const QString& impresora, const QString& titulo,
                  QString* error) override {
        llamadas.append({QStringLiteral("Imprimir"), titulo, impresora, documento.toPlainText(), pagina});
        if (!errorImpresora.isEmpty()) {
            *error = errorImpresora;
            return false;
        }
        return true;
    }
};

class EntornoReporte {
public:
    EntornoReporte() {
        EstablecerSalidaReporte(&salida);
        clsReporte::EstablecerCarpetaPlantillas({});
    }
    ~EntornoReporte() {
        EstablecerSalidaReporte(nullptr);
        clsReporte::EstablecerCarpetaPlantillas({});
    }
    EntornoReporte(const EntornoReporte&) = delete;
    EntornoReporte& operator=(const EntornoReporte&) = delete;

    // Writes a template into the test's own folder and makes it the report
    // folder.
    void plantilla(const QString& nombre, const QString& texto) {
        QFile f(plantillas.filePath(nombre + ".html"));
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("no se pudo escribir la plantilla");
        f.write(texto.toUtf8());
        clsReporte::EstablecerCarpetaPlantillas(plantillas.path());
    }

    // SQL Server text through the main connection, as the producers write.
    void ejecutar(const QString& sql) {
        if (!gConexion().EjecutarSQL(sql)) throw std::runtime_error((sql + " -> " + gConexion().UltimoError().descripcion).toStdString());
    }

    QString archivo(const QString& nombre) const { return salidas.filePath(nombre); }

    static QString leer(const QString& ruta) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll());
    }

    // The text of a PDF as poppler reads it.
    static QString textoPdf(const QString& ruta) { return prueba::TextoPdf(ruta); }

    EstadoConBase estado;
    GuionDialogos dialogos;
    SalidaPrueba salida;
    QTemporaryDir plantillas;
    QTemporaryDir salidas;
    clsReporte reporte;
};

}  // namespace prueba
