#pragma once
// Inner state of one staging run, shared by the files of its steps.
#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <tuple>

#include "FuncionesVB.h"
#include "StagingComprobantes.h"
#include "clsFunciones.h"

class clsConexionBD;
class clsRecordset;

namespace staging {

inline QString NoNulo(const QVariant& valor) { return clsFunciones::NoNulo(valor); }

// The current row's columns of a read by name, each name looked up once:
// the item steps read some twenty columns of every line.
class ColumnasPorNombre {
public:
    explicit ColumnasPorNombre(const clsRecordset& rs) : m_rs(rs) {}
    QVariant operator()(const char* nombre);

private:
    const clsRecordset& m_rs;
    QHash<const char*, int> m_indices;
};

// The texts of the amounts of a run, each worked out once per value: a
// voucher's lines repeat their prices, rates and quantities, and turning a
// number into its text is most of what a line costs besides its insert.
class TextosDeImportes {
public:
    // NoNulo of the value.
    QString texto(const QVariant& valor);
    // TextoCampo of the value.
    QString campo(const QVariant& valor);
    // TextoAMoneda of NoNulo of the value.
    double importe(const QVariant& valor);
    // FmtMoneda of the text with the configured decimals, ungrouped.
    QString moneda(const QString& texto);
    // The value with `alicuota` percent VAT added, rounded to four
    // decimals and formatted as `moneda`.
    QString conIva(const QVariant& valor, double alicuota);
    // The connection's literal of NoNulo of the value with the currency mark.
    QString literal(clsConexionBD& cn, const QVariant& valor);
    // TextoNumeroComa of `importe`.
    QString numeroComa(const QVariant& valor);

private:
    // Numbers are told apart by their bits: -0 and 0 may read differently.
    QHash<quint64, QString> m_textos, m_campos, m_literales, m_numerosComa;
    QHash<quint64, double> m_importes;
    QHash<QString, QString> m_monedas;
    QHash<std::pair<quint64, quint64>, QString> m_conIva;
};

// A dispatch row of a batch.
struct Despacho {
    QString controladoPor;
    QString descripcion;
    // Both as the batch texts write them (FechaEnTexto, trimmed).
    QString fechaControladoPor;
    QString fechaDescripcion;
};

class Corrida {
public:
    explicit Corrida(clsConexionBD& cn) : cn(cn) {}

    clsConexionBD& cn;
    EstadisticaStaging estadistica;
    QString motivo;  // why the run stopped

    // Run values.
    QString estacion;        // the workstation's staging key (clsEstacion::ClavePuesto)
    QString estacionRecortada;
    QString idPuesto;
    qint16 filasTitulo = 3;
    QString idTarea;
    QString posicionLogo = QStringLiteral("NO");
    bool entregadoMostrador = false;
    bool ocultarHorasOT = false;
    bool robaIvaProforma = false;
    bool maderera = false;
    bool retail = false;
    bool ignoraCerosOC = false;
    QString cuit;
    QDate inicioArca;
    QString rutaLogo;  // empty when there is no readable logo file
    // The settings of the run read together; a key not among them is
    // asked for alone.
    QHash<QString, QString> ajustes;
    QString ajuste(const QString& clave);
    QByteArray imagenAfip, imagenArca;

    // Voucher values.
    const clsRecordset* cpte = nullptr;
    QString tc, tcRecortado, sucursal, numero, letra, idCpte, cae, moneda, letras;
    QString letrasEnFila;  // as IMPORTEENLETRAS holds them: after a blank
    int complemento = 0;
    bool fce = false;
    QString filtro;  // " WHERE TC = ... AND IDCOMPLEMENTO = n"
    QString nombreCpte;  // "FC 0001-00001234-B" for messages
    // What every row of the voucher ends with: the amount in words, the
    // header text (not in a task's run) and the payment terms (when set).
    QString encabezado, formaDePago;
    // True when those go into each row as it is written; false when no row
    // of the voucher may be there already from before (kept rows, or the
    // same voucher twice in the run) and they are set on all its rows at
    // the end instead.
    bool valoresEnFilas = false;
    bool mantenerFilas = false;
    // The vouchers staged so far in this run: TC, id, complement.
    QList<std::tuple<QString, QString, int>> comprobantesHechos;
    // Whether a row of this voucher can exist that this run did not write
    // for it; marks the voucher as staged.
    bool puedeHaberFilasPrevias();

    // Reads through the connection (SQL Server text, adapted); counted.
    bool abrir(const QString& sql, clsRecordset& rs);
    // The same read taken row by row as it comes, kept nowhere: for the
    // item lines, each read once.
    bool abrir(const QString& sql, QSqlQuery& q);
    // A bound statement other than a row insert; counted.
    bool ejecutar(const QString& sql, const QVariantList& valores);
    // Names a row in the message when the database rejects it; built only
    // then.
    using NombreFila = std::function<QString()>;
    // A row of AUX_MV_CPTE (or the table given) with bound values through a
    // statement prepared once per column list.
    bool insertar(const QString& columnas, const QVariantList& valores, const QString& fila,
                  const QString& tabla = QStringLiteral("AUX_MV_CPTE"));
    // A row with fixed columns Usuario, TC, IdComprobante, IdComplemento and
    // Tipo in front of the given ones.
    bool fila(const QString& tipo, const QString& columnas, const QVariantList& valores, const QString& nombre);
    bool fila(const QString& tipo, const QString& columnas, const QVariantList& valores, const NombreFila& nombre);
    bool fallar(const QString& que);
    QString literal(const QString& texto) const;

    TextosDeImportes importes;

    // Steps.
    bool tituloSeccion(const QString& titulo);
    bool filasTareas();
    bool filasInsumos();

private:
    // Binds the values of the lists given, one after the other.
    bool correr(const QString& sql, std::initializer_list<const QVariantList*> valores, const NombreFila& que);
    // A prepared statement and what is bound at each of its places.
    struct Preparada {
        std::unique_ptr<QSqlQuery> q;
        QVariantList enlazados;
    };
    Preparada& preparada(const QString& sql, bool* ok);
    QHash<QString, std::shared_ptr<Preparada>> m_preparadas;
    // The statement of the row before: a voucher's item rows follow one
    // another with the same statement, and hashing its long text for every
    // row cost more than binding it. The text is kept so that the same
    // characters stand where it points; same place and size, same text.
    QString m_ultimaSql;
    Preparada* m_ultimaPreparada = nullptr;
    // The insert of each column list of fila() and which closing values it
    // carries (bit 1 the amount in words, 2 the header, 4 the payment terms).
    QHash<std::pair<QString, int>, QString> m_insercionesFila;
    // The column list and closing values of the row before, and its insert.
    QString m_ultimasColumnas, m_ultimaInsercion;
    int m_ultimosCierres = -1;
    // What fila() writes before and after the caller's values, kept to be
    // filled again for each row.
    QVariantList m_cabeza, m_cola;
};

// The text of a value as the staging writes it: Null as empty, ISO date
// texts as dd/mm/yyyy (with the time when it is not midnight), numbers with
// the decimal comma.
QString TextoCampo(const QVariant& valor);
// The dd/mm/yyyy text of a date value inside a batch text, as SQL Server's
// literal reads ("02/11/2026"); a text that is no date stays as it is.
QString FechaEnTexto(const QString& texto);

}  // namespace staging
