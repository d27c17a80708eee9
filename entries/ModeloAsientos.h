#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>

// Colours of the entry grid, as the suite writes them (&HBBGGRR).
namespace ColoresAsientos {
inline constexpr qint32 kCabecera = 0xFF0000;   // blue: voucher header row
inline constexpr qint32 kEditable = 0xE0E0E0;   // light grey: cell the user may edit
inline constexpr qint32 kIva = 0xFFFF00;        // cyan: VAT amount
inline constexpr qint32 kBlanco = 0xFFFFFF;
inline constexpr qint32 kNinguno = -1;
}  // namespace ColoresAsientos

// The ten values that identify a ledger line of MV_ASIENTOS, in this order.
struct ClaveLinea {
    static const std::array<const char*, 10>& Columnas();
    std::array<QVariant, 10> valores;
    bool vacia() const { return valores[0].isNull() && valores[6].isNull(); }
    // The key as the suite shows it in the hidden CLAVE column (never run).
    QString Texto() const;
};

// One cell as the grid shows it.
struct CeldaAsiento {
    QString texto;
    qint32 fondo = ColoresAsientos::kNinguno;
    qint32 letra = ColoresAsientos::kNinguno;
    bool negrita = false;
    bool editable = false;
};

// The cells of a grid row. A load makes many thousand rows, and most of a
// line's cells are empty and plain: every cell's colours and flags fit in
// one byte (the grid paints only the colours above), the texts every line
// has (number, account, description, amounts, and the main-account data
// when asked for) sit in the row, and the others (the VAT book's, the key's
// on a row without a key) in a block of their own, made when one of them is
// written.
class CeldasAsiento {
public:
    static constexpr int kMaximo = 16;
    int size() const { return m_columnas; }
    // Cells cut off by a smaller size come back empty and plain.
    void resize(int columnas);

    CeldaAsiento at(int col) const;
    CeldaAsiento operator[](int col) const { return at(col); }

    const QString& texto(int col) const;
    void setTexto(int col, const QString& texto);
    qint32 fondo(int col) const { return color(m_formato[col] & 7); }
    qint32 letra(int col) const { return color((m_formato[col] >> 3) & 7); }
    bool negrita(int col) const { return m_formato[col] & kNegrita; }
    bool editable(int col) const { return m_formato[col] & kEditable; }
    void setFondo(int col, qint32 vb) { m_formato[col] = quint8((m_formato[col] & ~7) | codigo(vb)); }
    void setLetra(int col, qint32 vb) { m_formato[col] = quint8((m_formato[col] & ~(7 << 3)) | (codigo(vb) << 3)); }
    void setNegrita(int col, bool v) { marcar(col, kNegrita, v); }
    void setEditable(int col, bool v) { marcar(col, kEditable, v); }

private:
    static constexpr int kEnFila = 7, kAparte = kMaximo - kEnFila;
    // A column's place: >= 0 in the row, else -1 - its place in the block.
    static constexpr std::array<qint8, kMaximo> kLugar = {0, 1, 2, 3, 4, -1, -2, -3, -4, -5, -6, -7, 5, 6, -8, -9};
    static constexpr quint8 kNegrita = 1 << 6, kEditable = 1 << 7;
    static qint32 color(int codigo);
    static int codigo(qint32 vb);
    void marcar(int col, quint8 bit, bool v) { m_formato[col] = quint8(v ? m_formato[col] | bit : m_formato[col] & ~bit); }

    quint8 m_columnas = 0;
    std::array<quint8, kMaximo> m_formato{};
    std::array<QString, kEnFila> m_textos;
    QList<QString> m_resto;  // empty until one of its columns is written
};

struct FilaAsiento {
    enum class Tipo { Vacia, Cabecera, Linea };
    Tipo tipo = Tipo::Vacia;
    // A line's key column (cClave) shows `clave` written out.
    CeldasAsiento celdas;
    ClaveLinea clave;          // lines only
    // What the line held when it was read (or last saved): account, side,
    // amount and the card data, so a save changes only what is still there.
    QString cuentaOriginal, debeHaberOriginal;
    double importeOriginal = 0;
    // TJ_NroSocio, TJ_NroCupon, TJ_Cuotas, TJ_Autorizo, TJ_Observaciones;
    // empty when the line has none of them (most lines), read with value().
    QStringList tarjetaOriginal;
};

// The load fills lists of many thousands of rows: they move as plain memory.
Q_DECLARE_TYPEINFO(ClaveLinea, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(CeldasAsiento, Q_RELOCATABLE_TYPE);

// The entry grid: row 0 of the suite's grid is the header view, so body row
// r of the grid is model row r - 1. The accessors take grid rows.
class ModeloAsientos : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna { cLinea = 0, cCuenta = 1, cDescripcion = 2, cDebe = 3, cHaber = 4, cClave = 5, cLibro = 6,
                   cNetoGrav = 7, cNoGrav = 8, cIva = 9, cIvaRec = 10, cTotal = 11, cPrincipal = 12, cProvincia = 13 };

    explicit ModeloAsientos(QObject* padre = nullptr);

    // Empty layout: the header and one empty body row; 14 columns, 16 with
    // the main-account data.
    void Inicializar(bool datosCabecera);
    // Every body row at once (one reset).
    void Reemplazar(QVector<FilaAsiento> filas);
    static FilaAsiento FilaVacia(int columnas);

    int Filas() const { return int(m_filas.size()) + 1; }  // grid rows, header included
    int Columnas() const { return m_columnas; }
    QString Encabezado(int col) const { return m_encabezados.value(col); }
    int Ancho(int col) const { return m_anchos.value(col, -1); }  // twips, -1 default
    QString Texto(int filaGrid, int col) const;
    void setTexto(int filaGrid, int col, const QString& texto);
    const FilaAsiento& Fila(int filaGrid) const { return m_filas.at(filaGrid - 1); }
    FilaAsiento& FilaModificable(int filaGrid) { return m_filas[filaGrid - 1]; }
    bool Editable(int filaGrid, int col) const;
    qint32 Fondo(int filaGrid, int col) const;

    static QColor ColorDe(qint32 vb);

    // Qt model
    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    // A click on a heading: the body rows (voucher headings among them) by
    // the column's text, case-sensitive, ascending.
    void sort(int columna, Qt::SortOrder orden = Qt::AscendingOrder) override;

private:
    QVector<FilaAsiento> m_filas;
    QStringList m_encabezados;
    QList<int> m_anchos;
    int m_columnas = 14;
};
