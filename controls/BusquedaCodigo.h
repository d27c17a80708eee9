#pragma once
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "ErrorInfo.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class clsConexionBD;

// The code-lookup control a data-entry window lays over one of its boxes:
// typing part of a code or of its description lists the matching rows of the
// box's kind (TiposBusqueda); the user takes a row, or the typed text, and
// the control raises CodigoObtenido with the code in `codigo`. It reads the
// database on a connection of its own, opened like the main one.
class BusquedaCodigo : public QWidget {
    Q_OBJECT
public:
    explicit BusquedaCodigo(QWidget* padre = nullptr);
    ~BusquedaCodigo() override;

    // ---- Public variables the hosts read and write ------------------------
    QString Buscar;              // the text to search for
    QString TextoIngresado;      // the text last typed in the search box
    QString codigo;              // the chosen code
    QString CodigoNoConfirmado;  // the search box's text after its last change
    QString CodigoAnt;           // the host box's text before the lookup opened
    QString idLista;             // a price list: every search is the article search by that list
    QString Cuenta;              // account of the kind "VT_CLIENTES_TEL"
    QString Usuario;             // seller filter and insert rights
    QString TablaEspecial, CampoEspecial, CodigoEspecial, FechaCalendario;
    bool DeshabilitarBCArticulos = false;
    bool DeshabilitarBCTodos = false;
    // The main connection's connection text, handed in by the host. Only the
    // database name is taken from it: the control's own connection is opened
    // like the main one, so no password needs to travel in it.
    QString gConnString;
    QString ConnString() const { return gConnString; }
    void setConnString(const QString& valor) { gConnString = valor; }

    QString Tabla() const { return m_tabla; }
    void setTabla(const QString& tabla) { m_tabla = tabla; }
    int SelStartInicial() const { return m_selStartInicial; }
    void setSelStartInicial(int valor) { m_selStartInicial = valor; }
    int LargoCodigo() const { return m_largoCodigo; }

    // ---- Operations ---------------------------------------------------------
    // Whether the user may add a row to Tabla on the spot (the plus image);
    // also sets LargoCodigo. An empty Usuario means the signed-on user.
    bool AltaDisponible();
    // The direct insert: the typed text becomes the description of a new row
    // with the next free code, which is then taken as the chosen code.
    void AltaDirecta();
    bool BusquedaDisponible(const QString& TB);
    void CargarCalendario();
    void AbrirConexion();
    void Busqueda();
    void ObtieneCodigo(bool DesdeTxt);
    int TratamientoErrores(const ErrorInfo& error, int botones = -1, const QString& rutina = {});
    QString sp_Cfg(const QString& campo, QString* valorAux = nullptr);

    // ---- The calendar of the kind "FECHA" -------------------------------------
    void CargarMesAnio();
    // Lays out the 42 day cells of the month; a year that is no year leaves
    // the grid as it was.
    void ArmarAlmanaque(int Mes, const QString& anio);
    void Seleccionar(int DIA);
    // The first day cell whose caption is the text (any case); 0 when none.
    int IndCaption(const QString& Caption) const;
    // The pressed day cell, -1 when none.
    int DiaSeleccionado() const;

    // The kind's columns and condition, and the connection (tests read them).
    QString CampoMostrado() const { return m_campoMostrado; }
    QString CampoCodigo() const { return m_campoCodigo; }
    QString Filtro() const { return m_filtro; }
    bool Conectado() const { return m_conectado; }
    QString BaseDeDatos() const { return m_baseDatos; }
    bool CalendarioVisible() const;
    // How many times CodigoObtenido has been raised.
    int VecesObtenido() const { return m_vecesObtenido; }

    // ---- Constituent controls -----------------------------------------------
    QLineEdit* TxtBusqueda = nullptr;
    QListWidget* LstBusqueda = nullptr;
    QToolButton* IMGOK = nullptr;
    QToolButton* imgMas = nullptr;
    QToolButton* ImgX = nullptr;
    QFrame* Calendar = nullptr;
    QComboBox* CmbMes = nullptr;
    QComboBox* CmbAnio = nullptr;  // CmbAño
    QList<QLabel*> LblDesc;
    QList<QToolButton*> OptDia;

signals:
    // The user chose: read the code from `codigo`.
    void CodigoObtenido();
    // The focus went to a widget outside the control (hosts hide it).
    void FocoPerdido();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void txtBusquedaChange();
    void txtBusquedaEnter();
    void lstBusquedaSeleccion(int fila);
    void imgOkClick();
    void imgXClick();
    void devolverFechaAnterior();
    void construirCalendario();
    QString textoDelDia(int dia) const;
    void optDiaClick(int dia);
    void optDiaDblClick(int dia);
    void distribuir();
    QString filtroVendedor(const QString& filtro);
    // Says that the lookup stopped on a database another program held past
    // the wait (`archivo`: its file, empty on a server), once.
    void decirEnUso(const QString& archivo);

    std::unique_ptr<clsConexionBD> m_cn;
    bool m_conectado = false;
    // The file of a database another program held past the wait at the last
    // open (empty on a server); nullopt when it was not held.
    std::optional<QString> m_enUso;
    QString m_baseDatos;
    QString m_tabla;
    QString m_campoMostrado;
    QString m_campoCodigo;
    QString m_filtro;
    bool m_saltarBusqueda = false;
    int m_selStartInicial = 0;
    int m_largoCodigo = 4;
    int m_vecesObtenido = 0;
    bool m_almanaqueListo = false;
    bool m_cargandoCalendario = false;
    QButtonGroup* m_grupoDias = nullptr;
};

// ---- Pieces of the control that need no window -------------------------------

// The database name of a connection text: from the first "database" (any
// case) up to its ";", what follows the "=". Empty when there is no
// "database" (*hallado false) or no ";" after it.
QString BaseDeCadenaConexion(const QString& cadena, bool* hallado = nullptr);

// The search statement of a lookup (SQL Server's dialect), the typed text
// and the price list reaching it as literals of the connection.
QString SentenciaBusqueda(const clsConexionBD& cn, const QString& tabla, const QString& campoMostrado,
                          const QString& campoCodigo, const QString& filtro, const QString& buscar,
                          const QString& idLista);

// A code for its key column: a numeric code trimmed and right-aligned in
// `largo` characters (a longer one keeps its first `largo`), any other only
// trimmed. `largo` 0 means the code's own length.
QString FmtLeerCodigo(const QString& codigo, int largo = 0);

// The date typing mask of a box tagged "FECHA": the character goes into the
// box's dd/mm/yyyy template at the caret, stepping over the slashes; every
// key is swallowed (keyAscii becomes 0). Other boxes are left alone.
void ClsDatosOk(QLineEdit* caja, int& keyAscii);

// Which text the question of the direct insert names: the table without its
// "v_ta_", "v_ma_", "ta_" and "ma_" (any case, in that order).
QString PalabraTabla(const QString& tabla);
