#include "HojaReporte.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>

namespace {

// Excel's limits: 31 characters for a sheet name, without []:*?/\, and
// 32 767 characters in a cell.
QString nombreHoja(const QString& reporte) {
    QString n = reporte;
    static const QRegularExpression prohibidos(QStringLiteral("[\\[\\]:*?/\\\\]"));
    n.replace(prohibidos, QStringLiteral("_"));
    n = n.trimmed().left(31);
    return n.isEmpty() ? QStringLiteral("Reporte") : n;
}

constexpr qsizetype kLargoCelda = 32767;

}  // namespace

bool EscribirHojaXlsx(const QString& nombreReporte, const QList<FilaReporte>& filas, const QString& ruta,
                      QString* error) {
    auto fallar = [&](const QString& causa) {
        if (error) *error = QStringLiteral("No se pudo escribir el archivo %1: %2").arg(QDir::toNativeSeparators(ruta), causa);
        return false;
    };
    // Written beside the target and moved over it once the workbook is closed.
    QTemporaryFile parcial(QFileInfo(ruta).absolutePath() + QStringLiteral("/.xlsx-XXXXXX"));
    if (!parcial.open()) return fallar(parcial.errorString());
    parcial.close();
    const QByteArray rutaParcial = QFile::encodeName(parcial.fileName());

    lxw_workbook* libro = workbook_new(rutaParcial.constData());
    if (!libro) return fallar(QStringLiteral("no se pudo crear el libro"));
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nombreHoja(nombreReporte).toUtf8().constData());
    lxw_format* negrita = workbook_add_format(libro);
    format_set_bold(negrita);
    lxw_format* importe = workbook_add_format(libro);
    format_set_num_format(importe, "#,##0.00");

    static const QRegularExpression esImporte(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d+$"));
    const QLocale argentina(QLocale::Spanish, QLocale::Argentina);
    QStringList columnas;
    for (const FilaReporte& f : filas)
        for (const auto& campo : f.campos)
            if (!columnas.contains(campo.first)) columnas << campo.first;
    for (qsizetype c = 0; c < columnas.size(); ++c)
        worksheet_write_string(hoja, 0, static_cast<lxw_col_t>(c), columnas[c].toUtf8().constData(), negrita);
    lxw_row_t fila = 1;
    for (const FilaReporte& f : filas) {
        for (qsizetype c = 0; c < columnas.size(); ++c) {
            const QString valor = f.valor(columnas[c]);
            if (valor.isEmpty() || valor.startsWith(QLatin1String("data:image/"))) continue;
            const auto col = static_cast<lxw_col_t>(c);
            bool numero = false;
            const double n = esImporte.match(valor).hasMatch() ? argentina.toDouble(valor, &numero) : 0;
            if (numero) worksheet_write_number(hoja, fila, col, n, importe);
            else worksheet_write_string(hoja, fila, col, valor.left(kLargoCelda).toUtf8().constData(), nullptr);
        }
        ++fila;
    }
    const lxw_error resultado = workbook_close(libro);
    if (resultado != LXW_NO_ERROR) return fallar(QString::fromUtf8(lxw_strerror(resultado)));
    if (QFileInfo(parcial.fileName()).size() == 0) return fallar(QStringLiteral("el libro quedó vacío"));
    if (std::rename(rutaParcial.constData(), QFile::encodeName(ruta).constData()) != 0)
        return fallar(QStringLiteral("no se pudo reemplazar el archivo"));
    parcial.setAutoRemove(false);
    return true;
}
