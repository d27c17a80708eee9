#include "HojaReporte.h"

#include <xlsxwriter.h>

#include <QFont>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QRegularExpression>
#include <cerrno>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ArchivoEntero.h"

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

struct Celda {
    int columna = 0;
    QString texto;
    bool titulo = false;
};
using Fila = QList<Celda>;

// The text a block shows: pictures out, hard spaces and line breaks as the
// sheet writes them.
QString textoBloque(const QTextBlock& b) {
    QString t = b.text();
    t.remove(QChar::ObjectReplacementCharacter);
    t.replace(QChar::Nbsp, QLatin1Char(' ')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    return t.trimmed();
}

bool esNegrita(const QTextBlock& b) {
    for (auto it = b.begin(); !it.atEnd(); ++it)
        if (!it.fragment().text().trimmed().isEmpty()) return it.fragment().charFormat().fontWeight() >= QFont::Bold;
    return false;
}

void recorrer(QTextFrame::iterator it, QList<Fila>& filas);

void recorrerTabla(QTextTable* tabla, QList<Fila>& filas) {
    for (int r = 0; r < tabla->rows(); ++r) {
        QList<QTextTableCell> celdas;
        bool anidada = false;
        for (int c = 0; c < tabla->columns(); ++c) {
            const QTextTableCell celda = tabla->cellAt(r, c);
            // A cell spanning several places is taken once, at its first.
            if (!celda.isValid() || celda.row() != r || celda.column() != c) continue;
            celdas << celda;
            for (auto it = celda.begin(); !it.atEnd() && !anidada; ++it) anidada = it.currentFrame() != nullptr;
        }
        if (!anidada) {
            Fila fila;
            for (const QTextTableCell& celda : celdas) {
                QStringList lineas;
                bool titulo = false;
                for (auto it = celda.begin(); !it.atEnd(); ++it) {
                    const QString t = textoBloque(it.currentBlock());
                    if (t.isEmpty()) continue;
                    if (lineas.isEmpty()) titulo = esNegrita(it.currentBlock());
                    lineas << t;
                }
                if (!lineas.isEmpty()) fila << Celda{celda.column(), lineas.join(QLatin1Char('\n')), titulo};
            }
            if (!fila.isEmpty()) filas << fila;
            continue;
        }
        // A layout row (tables inside its cells): each cell in its turn.
        for (const QTextTableCell& celda : celdas) recorrer(celda.begin(), filas);
    }
}

// A frame's or a cell's content from `it` on: tables by their rows, other
// text a row of one cell.
void recorrer(QTextFrame::iterator it, QList<Fila>& filas) {
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* hijo = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(hijo)) recorrerTabla(t, filas);
            else recorrer(hijo->begin(), filas);
        } else if (const QString t = textoBloque(it.currentBlock()); !t.isEmpty()) {
            filas << Fila{Celda{0, t, esNegrita(it.currentBlock())}};
        }
    }
}

// Why the workbook could not be made, in the words the other exports use
// for a file: the system's cause when the library met one (its work files
// on a full disk), else what the library says, told in Spanish.
QString causaLibro(lxw_error resultado, int numero) {
    switch (resultado) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("no hay memoria suficiente para armar el libro");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (numero != 0) return CausaArchivoNoGrabado(numero);
        break;
    default: break;
    }
    return QStringLiteral("no se pudo armar el libro de Excel (error %1 de libxlsxwriter)").arg(int(resultado));
}

}  // namespace

bool EscribirHojaXlsx(const QString& nombreReporte, const QString& html, const QString& ruta, QString* error) {
    auto fallar = [&](const QString& causa) {
        if (error) *error = TextoArchivoNoGrabado(ruta, causa);
        return false;
    };
    QTextDocument documento;
    documento.setHtml(html);
    QList<Fila> filas;
    recorrer(documento.rootFrame()->begin(), filas);

    // The workbook is made in memory (a memory file the library writes by
    // its name under /proc) and reaches its file as the PDF and the HTML
    // do: whole or not at all, and a refusal said in their words.
    const int memoria = ::memfd_create("cierrecaja-xlsx", MFD_CLOEXEC);
    if (memoria < 0) return fallar(CausaArchivoNoGrabado(errno));
    const auto cerrarMemoria = qScopeGuard([memoria] { ::close(memoria); });
    const QByteArray nombreMemoria = "/proc/self/fd/" + QByteArray::number(memoria);

    lxw_workbook* libro = workbook_new(nombreMemoria.constData());
    if (!libro) return fallar(causaLibro(LXW_ERROR_MEMORY_MALLOC_FAILED, 0));
    lxw_worksheet* hoja = workbook_add_worksheet(libro, nombreHoja(nombreReporte).toUtf8().constData());
    lxw_format* negrita = workbook_add_format(libro);
    format_set_bold(negrita);
    lxw_format* importe = workbook_add_format(libro);
    format_set_num_format(importe, "#,##0.00");
    lxw_format* lineas = workbook_add_format(libro);
    format_set_text_wrap(lineas);

    // The report's amounts: thousands with "." (or none) and "," before the decimals.
    static const QRegularExpression esImporte(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+),\\d+$"));
    lxw_row_t numeroFila = 0;
    for (const Fila& fila : filas) {
        for (const Celda& c : fila) {
            const auto col = static_cast<lxw_col_t>(c.columna);
            if (esImporte.match(c.texto).hasMatch()) {
                QString n = c.texto;
                n.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
                worksheet_write_number(hoja, numeroFila, col, n.toDouble(), importe);
            } else {
                worksheet_write_string(hoja, numeroFila, col, c.texto.left(kLargoCelda).toUtf8().constData(),
                                       c.titulo ? negrita : c.texto.contains(QLatin1Char('\n')) ? lineas : nullptr);
            }
        }
        ++numeroFila;
    }
    errno = 0;
    const lxw_error resultado = workbook_close(libro);
    if (resultado != LXW_NO_ERROR) return fallar(causaLibro(resultado, errno));

    struct stat datos {};
    if (::fstat(memoria, &datos) != 0) return fallar(CausaArchivoNoGrabado(errno));
    QByteArray libroEntero(qsizetype(datos.st_size), Qt::Uninitialized);
    if (libroEntero.isEmpty()) return fallar(QStringLiteral("el libro quedó vacío"));
    if (::pread(memoria, libroEntero.data(), size_t(libroEntero.size()), 0) != libroEntero.size())
        return fallar(CausaArchivoNoGrabado(errno ? errno : EIO));
    return EscribirArchivoEntero(ruta, libroEntero, error);
}
