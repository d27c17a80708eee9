#pragma once
// Stands in for the report preview and the printer: each document becomes a
// PDF in a scratch folder, read back as text with pdftotext. Only for test
// executables that link the printing library.
#include <QPageLayout>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>
#include <stdexcept>

#include "TextoPdf.h"
#include "SalidaReporte.h"

namespace prueba {

class SalidaPdf : public ISalidaReporte {
public:
    QStringList titulos;
    QStringList pdfs;
    QList<QPageLayout> paginas;

    bool Mostrar(QTextDocument& d, const QPageLayout& p, const QString& t, QString* e) override {
        return guardar(d, p, t, e);
    }
    bool Imprimir(QTextDocument& d, const QPageLayout& p, const QString&, const QString& t, QString* e) override {
        return guardar(d, p, t, e);
    }
    // The text of the n-th document, laid out as printed.
    QString texto(int n) const { return TextoPdf(pdfs.at(n)); }

private:
    bool guardar(QTextDocument& d, const QPageLayout& p, const QString& t, QString* e) {
        const QString ruta = m_carpeta.filePath(QString("documento%1.pdf").arg(pdfs.size()));
        titulos << t;
        pdfs << ruta;
        paginas << p;
        return EscribirPdf(d, p, ruta, t, e);
    }
    QTemporaryDir m_carpeta;
};

}  // namespace prueba
