#pragma once
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "FiltroAsientos.h"
#include "clsConexionBD.h"
#include "ModeloAsientos.h"

class clsRecordset;
struct ErrorInfo;

// The ledger-entry editor's logic ("Modificación de Imputación de Asientos"):
// its filter boxes with their validation and searches, the loading of the
// selected lines voucher by voucher into the grid model, the debit/credit
// balance and the toolbar commands. The window FrmModificaAsientos is a thin
// view over it; tests drive it without showing anything. Every statement
// goes through the main connection.
class ModificaAsientos : public QObject {
    Q_OBJECT
public:
    // The filter boxes, by index, with their data field, search tag and
    // maximum length.
    enum Caja { CuentaDesde = 0, CuentaHasta, FechaDesde, FechaHasta, Sucursal, Usuario, Tc, Numero, Letra,
                UNegocio, CtaOrigen, CtaDestino, ContieneCuenta, kCajas };
    // CampoActivo when the grid's cell editor is the active box.
    static constexpr int kEditorCelda = 100;
    struct DefinicionCaja {
        const char* campoDatos;
        const char* etiqueta;
        int largo;
    };
    static const std::array<DefinicionCaja, kCajas>& Cajas();

    explicit ModificaAsientos(QObject* padre = nullptr);
    ~ModificaAsientos() override;

    // Set by the opener before Cargar.
    bool gLlamadoInterno = false;
    // A correction made for one box's day (the console's card review): run
    // inside each save's transaction once it holds the write lock, it says
    // why the save may not write (the box closed meanwhile on another desk),
    // or nothing to let it go on. The save then writes nothing and tells it
    // once the transaction is undone.
    std::function<std::optional<QString>()> ControlAlGrabar;
    // What the window's saves stored, each as a person names it, in order:
    // what a stop after them says stands.
    QStringList Grabados;
    // "&Obtener datos de la cuenta principal"
    bool DatosCabecera = false;

    ModeloAsientos& Modelo() { return m_modelo; }

    QString Texto(int caja) const { return m_textos.at(caja); }
    void setTexto(int caja, const QString& texto);  // the view and the opener write the boxes here

    // The window's load: empty grid, toolbar states, then the start
    // parameter (which may fill the voucher boxes and run the query).
    void Cargar();
    // Whether the start parameter asked for the normal (not maximised) state.
    bool VentanaNormal() const { return m_ventanaNormal; }

    // "&Ejecutar >>>": the lines of the filter into the grid, as one
    // command. False when a read failed: the grid is then left empty (no
    // half of a load), the reason said once.
    bool CmdEjecutar();
    bool Cargando() const { return m_cargando; }
    void InicializaGrids();

    // Balance label: "Debe : ... Haber : ... Dif : ..." and whether the
    // difference shows (red label, white text).
    // False (label emptied) when the sums could not be read.
    bool CalculaDiferenciaDH(QString where, bool desdeGrilla);
    QString TextoSuma() const { return m_textoSuma; }
    bool SumaDesbalanceada() const { return m_desbalance; }

    // Filter boxes.
    void CajaEnfocada(int caja);
    // An end key in a box: validates it; true when the focus may move on.
    bool TeclaEnCaja(int caja, int keyCode);
    void ClickDerechoEnCaja(int caja);
    void ValidaCampo(int caja);
    bool CuentaInvalida() const { return m_cuentaInvalida; }
    int CampoActivo() const { return m_campoActivo; }
    void setCampoActivo(int campo) { m_campoActivo = campo; }
    // The cell editor's account on grid row `fila`: refused (the editor's
    // text goes back to the cell's) or accepted (description and means of
    // payment written into the row). True when accepted.
    bool ValidaCuentaCelda(int fila, QString& texto);
    // The chart's own code of the last account ValidaCuentaCelda accepted
    // (an optional code typed comes back as the account's code).
    QString CuentaResuelta() const { return m_cuentaResuelta; }
    // The search tag of the cell editor: "MA_CUENTAS" on the account column,
    // none on the amounts (a search there does nothing).
    void setEtiquetaEditor(const QString& etiqueta) { m_etiquetaEditor = etiqueta; }

    // The search of the active box (F5, right click).
    void CmdConsultar();

    // Toolbar command by tag.
    void Comando(const QString& tag);
    // Enabled state the logic gave a toolbar item (tests; the view mirrors it).
    bool ItemHabilitado(const QString& tag) const { return m_items.value(tag.toUpper(), false); }

    // ---- The grid's cell editor ----------------------------------------

    // The grid's current cell changed (or took the focus): the search works
    // on the cell editor, an account search only on an editable account.
    void CeldaActual(int fila, int col);
    // An end key in the cell editor on (fila, col): an account is checked
    // (refused: false, the editor stays with the cell's text) and saved at
    // once; an amount goes into the grid for GRABAR. The balance follows
    // the grid. True when the editor closes.
    bool TerminarEdicion(int fila, int col, QString& texto);
    // The grid's right click: "Ver Asiento" starts the entry viewer on the
    // row's voucher.
    void MenuGrilla(int fila);
    // "@TC=..|@Sucursal=..|@Numero=..|@Letra=..|" of the row's voucher, each
    // field trimmed ("CB  " goes as "CB"); empty on a row without one.
    QString ParametroVerAsiento(int fila) const;
    // Tests see the launch instead of starting a program; nullptr restores it.
    using Lanzador = std::function<void(const QString& comando, const QString& parametro)>;
    static void EstablecerLanzador(Lanzador lanzador);

    // ---- Corrections ----------------------------------------------------

    // Saves the account the cell editor accepted (CuentaResuelta) into the
    // stored line of grid row `fila`. Refused for a presented card line;
    // between two card accounts the card data stays, to a card account from
    // another one it becomes '1', to any other account it is emptied. The
    // statement holds the line's key and what it held when loaded: when
    // another workstation changed it meanwhile nothing is written, the user
    // is told to reload and the grid reloads. A line moved into a foreign
    // currency keeps its pesos and holds whole cents of that currency, at
    // the rate those cents imply (the day's where it states them exactly),
    // so a move and its undoing give the line back: a line moved back into
    // the currency it was booked in takes back the rate, and so the cents,
    // it was booked with. A rate no stored one gives is told to the user
    // with the cents and the rate taken. True when saved.
    bool GuardarCuentaCelda(int fila, const QString& cuenta);

    // How long the saves wait for the database while another workstation
    // writes (milliseconds, 2 000 by default): then the busy message, and the
    // window answers again. Tests shorten it.
    static void EstablecerEsperaBloqueo(int milisegundos);

    // The window's title, which names its checks when a held database stops them.
    static inline const QString kTitulo = QStringLiteral("Modificación de Imputación de Asientos");

    // GRABAR in internal mode: the amounts of every changed line, in one
    // transaction, when the entry balances; then the window closes. False
    // (nothing written, the window stays) with the reason shown.
    bool Grabar();

    // "Reemplazar": one account by another over the date range (and the
    // account range, voucher type and unit of the filter) in the ledger and
    // both voucher headers, in one transaction. True when done.
    bool Reemplazar();

    // REPORTE: the grid as the control sheet pcc2.xls of the data folder,
    // opened once written; a desktop without a spreadsheet program is told
    // where the sheet stays. GeneraHTML alone writes it.
    void Reporte();
    bool GeneraHTML(const QString& archivo, QString* error = nullptr) const;

    // The SQL condition that selects grid row `fila`'s stored line: its ten
    // key values (NULL as IS NULL), every value a literal of the connection.
    QString CondicionLinea(int fila) const;

    // The window is closing: outside internal mode the program ends.
    void AlCerrar();

    // What the last load cost: statements opened.
    int ConsultasUltimaCarga() const { return m_consultas; }

    // The cell editor's text for a search on the grid (the view sets it
    // before F5 on the editor; the search writes the choice back here).
    QString TextoEditor;

signals:
    void cajaCambiada(int caja);
    void itemBarra(const QString& tag, bool habilitado);
    void progreso(int porcentaje);  // 0 clears the bar
    void progresoTexto(int porcentaje, const QString& texto);  // the replacement's bar
    void cargandoCambio(bool cargando);
    void sumaCambiada();
    void enfocarCaja(int caja);     // validation refused: focus back
    void siguienteCaja(int caja);   // accepted after a search: move on
    void editorTerminado();         // a search on the cell editor chose a value: finish it as Enter
    void cerrarVentana();
    void grillaCargada();

private:
    static int esperaBloqueo();
    // ControlAlGrabar inside the save's transaction `t`: false (undone and
    // told) when the save may not write.
    bool permiteGrabar(clsConexionBD::Transaccion& t);
    FiltrosAsientos filtros() const;
    bool cargarAsientos();
    void habilitar(const QString& tag, bool valor);
    void pedirRecarga(const QString& motivo);
    // One try of GuardarCuentaCelda; `otraVez` when the rate the question
    // named changed before the save (ask again).
    bool guardarCuentaCelda(int fila, const QString& cuenta, bool& otraVez);
    // A failed statement of the account's change, in the command's words.
    static void noSeCambio(const ErrorInfo& e);
    // A read of the load; a failure keeps its reason in m_falla.
    bool abrir(const QString& sql, clsRecordset& rs);
    void mostrarError(const ErrorInfo& e, const QString& rutina);
    // An account the chart lookup did not give back: its reason when the
    // lookup could not read (never "no such account"), else `noExiste`.
    static QString cuentaNoHallada(const QString& noExiste);
    struct Auxiliares;
    bool leerAuxiliares(const QString& filtro, Auxiliares& aux);
    bool leerPrincipales(const QString& filtro, Auxiliares& aux);
    // A shown voucher's lines in the load's rows: from `desde` to the end,
    // its first line's row (-1: not loaded), and whether every line wrote
    // the voucher's key in the same letters.
    struct Comprobante {
        qsizetype desde = -1;
        qsizetype primera = -1;
        bool exacto = true;
    };
    bool completarPrincipales(const QString& filtro, Auxiliares& aux, QVector<FilaAsiento>& filas,
                              const Comprobante& c);

    ModeloAsientos m_modelo;
    std::array<QString, kCajas> m_textos;
    QHash<QString, bool> m_items;
    QString m_textoSuma;
    bool m_desbalance = false;
    bool m_cuentaInvalida = false;
    bool m_cargando = false;
    bool m_ventanaNormal = false;
    int m_campoActivo = -1;
    int m_consultas = 0;
    int m_cargas = 0;  // loads so far: a save that reloaded leaves the row it started from
    QString m_falla;  // why the last load could not read
    QString m_cuentaResuelta;
    QString m_etiquetaEditor;
};
