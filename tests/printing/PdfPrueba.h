#pragma once
// What the voucher layout tests share: the staging of one voucher as the
// send window asks for it, and what they read back from a printed PDF (its
// text, the tax authority's QR code of its first page, its page size), with
// poppler-utils and zbar-tools (scripts/deps.sh).
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

#include "StagingComprobantes.h"
#include "TextoPdf.h"

namespace prueba {

// Stages the one voucher tc + id (branch 4, number 8, letter 1) for this
// workstation; fails the test with the reason when the run fails.
inline void StageComprobante(const QString& tc, const QString& id) {
    ParametrosStaging p;
    p.TC = tc;
    p.SucursalDesde = id.left(4);
    p.NumeroDesde = id.mid(4, 8);
    p.LetraDesde = id.mid(12);
    QString motivo;
    ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &motivo)) << motivo.toStdString();
}

inline QString SalidaDe(const QString& programa, const QStringList& argumentos) {
    const QString ruta = QStandardPaths::findExecutable(programa);
    if (ruta.isEmpty()) throw std::runtime_error(("falta " + programa + " (scripts/deps.sh)").toStdString());
    QProcess p;
    p.start(ruta, argumentos);
    if (!p.waitForFinished(60000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF with its blanks and line breaks made single blanks, so
// that a text the page wrapped still reads whole.
inline QString TextoSimplePdf(const QString& ruta) { return TextoPdf(ruta, false).simplified(); }

// The data of the tax authority's QR code on the first page of a PDF; empty
// when the page shows none.
inline QJsonObject QrDePagina(const QString& pdf) {
    QTemporaryDir d;
    SalidaDe("pdftoppm", {"-r", "200", "-png", "-f", "1", "-l", "1", pdf, d.filePath("pagina")});
    const QStringList imagenes = QDir(d.path()).entryList({"pagina*.png"});
    if (imagenes.isEmpty()) return {};
    const QString texto = SalidaDe("zbarimg", {"--raw", "-q", d.filePath(imagenes.first())}).trimmed();
    const QString prefijo = "https://www.afip.gob.ar/fe/qr/?p=";
    if (!texto.startsWith(prefijo)) return {};
    return QJsonDocument::fromJson(QByteArray::fromBase64(texto.mid(prefijo.size()).toLatin1())).object();
}

// Width x height of the first page, in points.
inline QSizeF TamanoPagina(const QString& pdf) {
    const auto m = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(SalidaDe("pdfinfo", {pdf}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

}  // namespace prueba
