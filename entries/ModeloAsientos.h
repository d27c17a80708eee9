#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVarLengthArray>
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

// A grid row holds sixteen of these, and a load many thousand rows: the
// colours (24 bits, or -1) and flags share one word beside the text.
struct CeldaAsiento {
    QString texto;
    qint64 fondo : 25 = ColoresAsientos::kNinguno;
    qint64 letra : 25 = ColoresAsientos::kNinguno;
    bool negrita : 1 = false;
    bool editable : 1 = false;
};

struct FilaAsiento {
    enum class Tipo { Vacia, Cabecera, Linea };
    Tipo tipo = Tipo::Vacia;
    // Held in the row, no allocation of its own; a line's key column (cClave)
    // shows `clave` written out.
    QVarLengthArray<CeldaAsiento, 16> celdas;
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
Q_DECLARE_TYPEINFO(CeldaAsiento, Q_RELOCATABLE_TYPE);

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
