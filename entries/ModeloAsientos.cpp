/*
 * Keeps the rows of the entry grid in compact form and serves them to a Qt table view. Inicializar
 * and Reemplazar swap the whole row list inside one model reset and leave at least one body row,
 * while setTexto changes a single cell and announces it. The grid accessors count the heading as
 * row 0 and read m_filas at row - 1; the Qt overrides take model rows as they are. Display and
 * sorting both get their text through textoCelda, which writes a line's key out of its values on
 * request.
 */
#include "ModeloAsientos.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>

#include "clsFunciones.h"

const std::array<const char*, 10>& ClaveLinea::Columnas() {
    static const std::array<const char*, 10> c = {"CUENTA", "PERIODO", "MES_OPERATIVO", "SECUENCIA", "TIPO_REG",
                                                  "[NUMERO ASIENTO]", "TC", "SUCURSAL", "NUMERO", "LETRA"};
    return c;
}

// Each piece of text closes the previous value's quote and opens its own, and the last quote is
// added after the loop. Values 1101 and 2024 in the first two places give " CUENTA='1101' AND
// PERIODO='2024" before the next piece closes it.
QString ClaveLinea::Texto() const {
    static const std::array<const char*, 10> previo = {
        " CUENTA='", "' AND PERIODO='", "' AND MES_OPERATIVO='", "' AND SECUENCIA='", "' AND TIPO_REG='",
        "' AND [NUMERO ASIENTO]='", "' and TC= '", "' and sucursal= '", "' and numero = '", "' and letra= '"};
    // Built in one buffer: the load writes it for every line.
    QString t;
    t.reserve(256);
    for (size_t i = 0; i < valores.size(); ++i) {
        t += QLatin1String(previo[i]);
        t += clsFunciones::NoNulo(valores[i]);
    }
    t += QLatin1Char('\'');
    return t;
}

namespace {
// The colours a cell can take, by their code in the cell's byte.
constexpr std::array<qint32, 5> kColores = {ColoresAsientos::kNinguno, ColoresAsientos::kCabecera,
                                            ColoresAsientos::kEditable, ColoresAsientos::kIva,
                                            ColoresAsientos::kBlanco};
}  // namespace

// A code has three bits, so 5 to 7 can be written but stand for no colour; they read as none.
qint32 CeldasAsiento::color(int codigo) { return codigo < int(kColores.size()) ? kColores[codigo] : ColoresAsientos::kNinguno; }

// The code stored in a cell is the colour's position in kColores. kNinguno has to stay first: a
// zeroed format byte must read as no colours and no flags. A colour outside the list stops a debug
// build and is stored as none otherwise.
int CeldasAsiento::codigo(qint32 vb) {
    const auto it = std::find(kColores.begin(), kColores.end(), vb);
    Q_ASSERT(it != kColores.end());
    return it == kColores.end() ? 0 : int(it - kColores.begin());
}

// A negative place p means position -1 - p of the block. Column 13 has place 6 and reads
// m_textos[6]; column 15 has place -9 and reads m_resto at 8. The static empty text gives the
// returned reference something lasting to point to when the column or the block does not exist.
const QString& CeldasAsiento::texto(int col) const {
    static const QString vacio;
    if (col < 0 || col >= kMaximo) return vacio;
    const int lugar = kLugar[col];
    if (lugar >= 0) return m_textos[lugar];
    return -1 - lugar < m_resto.size() ? m_resto.at(-1 - lugar) : vacio;
}

void CeldasAsiento::setTexto(int col, const QString& texto) {
    if (col < 0 || col >= kMaximo) return;
    const int lugar = kLugar[col];
    if (lugar >= 0) {
        m_textos[lugar] = texto;
        return;
    }
    // Clearing a column whose block was not made must not make it, or shrinking a plain row would
    // allocate nine empty texts. Only a null text takes this way out.
    if (texto.isNull() && m_resto.isEmpty()) return;
    if (m_resto.isEmpty()) m_resto.resize(kAparte);
    m_resto[-1 - lugar] = texto;
}

void CeldasAsiento::resize(int columnas) {
    columnas = qBound(0, columnas, kMaximo);
    // Only the columns being cut off are cleared. Growing needs no loop, because a column beyond
    // the current size is already plain.
    for (int col = columnas; col < m_columnas; ++col) {
        m_formato[col] = 0;
        setTexto(col, QString());
    }
    m_columnas = quint8(columnas);
}

CeldaAsiento CeldasAsiento::at(int col) const {
    if (col < 0 || col >= kMaximo) return {};
    return {texto(col), fondo(col), letra(col), negrita(col), editable(col)};
}

namespace {
// A line's key column is its key written out when asked: a load of many
// thousand lines keeps only the key's values.
QString textoCelda(const FilaAsiento& f, int col) {
    if (col == ModeloAsientos::cClave && f.tipo == FilaAsiento::Tipo::Linea) return f.clave.Texto();
    return f.celdas.texto(col);
}
}  // namespace

ModeloAsientos::ModeloAsientos(QObject* padre) : QAbstractTableModel(padre) { Inicializar(false); }

FilaAsiento ModeloAsientos::FilaVacia(int columnas) {
    FilaAsiento f;
    f.celdas.resize(columnas);
    return f;
}

void ModeloAsientos::Inicializar(bool datosCabecera) {
    beginResetModel();
    // Twelve headings and six widths are given below and padded to this count, with blank headings
    // and the default width -1. Of the four columns after Total only cPrincipal and cProvincia
    // receive a heading.
    m_columnas = datosCabecera ? 16 : 14;
    m_encabezados = {QStringLiteral("Línea"), QStringLiteral("Cuenta"), QStringLiteral("Descripción"),
                     QStringLiteral("DEBE"), QStringLiteral("HABER"), QStringLiteral("CLAVE"),
                     QStringLiteral("Libro"), QStringLiteral("Neto Grav."), QStringLiteral("No Grav."),
                     QStringLiteral("Imp.IVA"), QStringLiteral("Imp.IVA Rec"), QStringLiteral("Total")};
    m_anchos = {800, 2000, 5000, 1300, 1300, 0};
    while (m_encabezados.size() < m_columnas) m_encabezados << QString();
    while (m_anchos.size() < m_columnas) m_anchos << -1;
    if (datosCabecera) {
        m_encabezados[cPrincipal] = QStringLiteral("Cuenta principal");
        m_encabezados[cProvincia] = QStringLiteral("Provincia");
        m_anchos[cPrincipal] = 5000;
        m_anchos[cProvincia] = 4000;
    }
    m_filas = {FilaVacia(m_columnas)};
    endResetModel();
}

void ModeloAsientos::Reemplazar(QVector<FilaAsiento> filas) {
    beginResetModel();
    m_filas = std::move(filas);
    if (m_filas.isEmpty()) m_filas = {FilaVacia(m_columnas)};
    // Brings every row to the column count of the last Inicializar, so cells beyond it are
    // cleared.
    for (FilaAsiento& f : m_filas) f.celdas.resize(m_columnas);
    endResetModel();
}

QString ModeloAsientos::Texto(int filaGrid, int col) const {
    if (filaGrid == 0) return m_encabezados.value(col);
    if (filaGrid < 1 || filaGrid > m_filas.size() || col < 0 || col >= m_columnas) return {};
    return textoCelda(m_filas.at(filaGrid - 1), col);
}

// Row 0 is refused, since headings are not edited here. On a line, a text written to cClave is
// stored but not shown, because textoCelda takes that column from the key.
void ModeloAsientos::setTexto(int filaGrid, int col, const QString& texto) {
    if (filaGrid < 1 || filaGrid > m_filas.size() || col < 0 || col >= m_columnas) return;
    m_filas[filaGrid - 1].celdas.setTexto(col, texto);
    const QModelIndex i = index(filaGrid - 1, col);
    emit dataChanged(i, i);
}

bool ModeloAsientos::Editable(int filaGrid, int col) const {
    if (filaGrid < 1 || filaGrid > m_filas.size() || col < 0 || col >= m_columnas) return false;
    return m_filas.at(filaGrid - 1).celdas.editable(col);
}

qint32 ModeloAsientos::Fondo(int filaGrid, int col) const {
    if (filaGrid < 1 || filaGrid > m_filas.size() || col < 0 || col >= m_columnas) return ColoresAsientos::kNinguno;
    return m_filas.at(filaGrid - 1).celdas.fondo(col);
}

// The low byte is red and the third is blue: kCabecera, 0xFF0000, becomes red 0, green 0, blue
// 255.
QColor ModeloAsientos::ColorDe(qint32 vb) { return QColor(vb & 0xFF, (vb >> 8) & 0xFF, (vb >> 16) & 0xFF); }

int ModeloAsientos::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(m_filas.size()); }
int ModeloAsientos::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : m_columnas; }

QVariant ModeloAsientos::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || indice.row() >= m_filas.size() || indice.column() >= m_columnas) return {};
    const CeldasAsiento& c = m_filas.at(indice.row()).celdas;
    const int col = indice.column();
    switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return textoCelda(m_filas.at(indice.row()), col);
    case Qt::BackgroundRole:
        // An invalid value leaves the view its own default colour.
        return c.fondo(col) == ColoresAsientos::kNinguno ? QVariant() : QVariant(QBrush(ColorDe(c.fondo(col))));
    case Qt::ForegroundRole:
        return c.letra(col) == ColoresAsientos::kNinguno ? QVariant() : QVariant(QBrush(ColorDe(c.letra(col))));
    case Qt::FontRole:
        if (c.negrita(col)) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

QVariant ModeloAsientos::headerData(int seccion, Qt::Orientation o, int rol) const {
    if (rol != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return m_encabezados.value(seccion);
    // An empty text keeps the row numbers of the base class out of the vertical header.
    return QString();
}

Qt::ItemFlags ModeloAsientos::flags(const QModelIndex& indice) const {
    if (!indice.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_filas.at(indice.row()).celdas.editable(indice.column())) f |= Qt::ItemIsEditable;
    return f;
}

void ModeloAsientos::sort(int columna, Qt::SortOrder orden) {
    if (columna < 0 || columna >= m_columnas) return;
    emit layoutAboutToBeChanged();
    // Rows with equal text keep their present order in both directions, so sorting by a second
    // column first and the main one last combines the two. Amounts compare as text: "100,00" comes
    // before "20,00". Lines can end up away from their voucher's heading row.
    std::stable_sort(m_filas.begin(), m_filas.end(), [&](const FilaAsiento& a, const FilaAsiento& b) {
        const int c = QString::compare(textoCelda(a, columna), textoCelda(b, columna), Qt::CaseSensitive);
        return orden == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    emit layoutChanged();
}
