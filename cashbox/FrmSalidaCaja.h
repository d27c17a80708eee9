#pragma once
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class BusquedaCodigo;
class QAction;
class QDate;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class UCTecladoNum;
class clsNumeracion;
namespace GrabaComprobante {
struct Registracion;
struct Comprobante;
}
namespace MonedaCuenta {
struct Moneda;
struct Eleccion;
}

// "Movimientos de Caja": one cash withdrawal or income of the box saved as a
// numbered voucher with its two ledger rows. The window holds the controls
// and routes their events; SalidaCaja holds what the window does, so a test
// drives it without showing anything.
class FrmSalidaCaja;

class SalidaCaja {
public:
    explicit SalidaCaja(FrmSalidaCaja& ventana);
    ~SalidaCaja();

    // ---- What callers set before the first use of a control ------------------
    QString TC_DEFAULT;
    QString CUENTA_DEFAULT;
    // The day the caller writes on ("dd/mm/yyyy"); empty: the server's date.
    QString FECHA_DEFAULT;
    QString Importe;    // kept for callers; the window does not use it
    QString Recepcion;  // origin voucher id (13 characters); nothing sets it here
    bool Aceptar = false;

    // ---- State -----------------------------------------------------------------
    int IndiceActual = 0;
    QWidget* CampoActual = nullptr;
    // The box's text when it took the focus: Esc in the date gives it back.
    QString TextoAlEntrar;
    bool HayError = false;
    bool ValidandoTodo = false;
    bool NumeroDuplicado = false;
    QString NumeroAsignado;
    // Movements saved since the window was made, each as a person names it
    // ("CC 0001-00000003").
    QStringList Grabados;
    // What a stop after those saves says stands: the movements named, not
    // to be typed again. Empty when none was saved.
    QString TextoGrabados() const;
    // What the opener adds to the words of a stop after a save (what the
    // window's close does, which then says nothing of its own).
    QString QueFaltaAlCerrar;

    // The load: defaults, saved values, movement types, date and its check.
    void Cargar();
    void Inicializa(bool MantenerPrimerosCampos);
    void CargarUnidadesNegocio(const QString& codigo);
    // False when its reads failed (said): the number boxes are then empty.
    bool ProponerNumero();

    // The check of one box (sets HayError; shows its message and puts the
    // focus back on failure), and of all of them in index order.
    void CampoValida(QWidget* texto);
    bool ValidarCampos();
    // Whether the date is within the configured operating range; nullopt
    // when a range setting could not be read (its box said why).
    static std::optional<bool> FechaEnRangoOperativo(const QDate& fecha);

    // The save: one attempt; marks HayError or NumeroDuplicado.
    void ActualizarDatos();
    // "GRABAR", "CONSULTAR", "SALIR" (any case).
    void EjecutarComando(const QString& comando);
    void ConsultarCampo();

    // The box of a data field (any case); nullptr when none.
    QWidget* Campo(const QString& campoDatos) const;
    // The text of a box (line or concept box) and writing it.
    static QString Texto(const QWidget* caja);
    static void FijarTexto(QWidget* caja, const QString& texto);

    // The box's events (the window calls them).
    void AlEntrar(QWidget* caja);
    void AlSalir(QWidget* caja);
    // An end-of-field key (virtual-key code) in a box: checks it and moves on.
    void TeclaAbajo(QWidget* caja, int tecla);
    void TeclaArriba(QWidget* caja, int tecla);
    void CodigoSeleccionado();
    void TeclaPulsada(const QString& valor);

    clsNumeracion& Numeracion() { return *m_numeracion; }

private:
    QString unidadNegocio() const;
    void fallo(QWidget* caja, const QString& mensaje);
    void validarCuenta(QWidget* caja, bool contra);
    // The caption beside the amount: the cash account's currency and the
    // day's rate, or why there is none.
    void mostrarMoneda();
    // The voucher's two ledger rows; `importe` is in pesos.
    QStringList filasAsiento(const GrabaComprobante::Registracion& r, const GrabaComprobante::Comprobante& c,
                             const MonedaCuenta::Moneda& moneda, double importe) const;
    QString numeroMostrado() const;
    // The voucher the boxes show, as a person names it ("CC 0001-00000003").
    QString comprobanteMostrado() const;
    QString m_propuesto;  // the books' last proposal, as numeroMostrado writes it
    // The date the last check refused, as typed, and the date the box had
    // before it: the focus coming back from the refusal keeps that one for Esc.
    std::optional<QString> m_fechaRechazada;
    QString m_fechaBuena;
    // The amount box as the last save left it, emptied, until a key is typed
    // in it.
    bool m_importeVaciado = false;

    // The cashier's answer on the amount's currency, kept for the retries of
    // one save that met a taken number.
    std::unique_ptr<MonedaCuenta::Eleccion> m_eleccion;

    FrmSalidaCaja& v;
    std::unique_ptr<clsNumeracion> m_numeracion;
    bool m_cargando = false;
};

class FrmSalidaCaja : public QDialog {
    Q_OBJECT
public:
    explicit FrmSalidaCaja(QWidget* padre = nullptr);
    ~FrmSalidaCaja() override;

    SalidaCaja& Logica();  // loads the window on first use
    SalidaCaja& SinCargar() { return *m_logica; }
    bool Cargada() const { return m_cargada; }

    // Shows the window modally (tests replace the display).
    void MostrarModal();
    using Mostrador = std::function<void(FrmSalidaCaja&)>;
    static void EstablecerMostrador(Mostrador mostrador);

    // Saves the values of the controls for the user (the unload).
    void Descargar();

    // ---- Controls ------------------------------------------------------------
    QList<QWidget*> TxtFields;  // TC, SUCURSAL, NUMERO, LETRA, CuentaContra, Fecha, Importe, Cuenta, Observaciones
    QLabel* lblTC = nullptr;
    QLabel* lblCuentaContra = nullptr;
    QLabel* lblcuenta = nullptr;
    // The currency the amount is typed in, beside it; empty for pesos.
    QLabel* lblMoneda = nullptr;
    QComboBox* CmbTipo = nullptr;
    QComboBox* cboUNegocio = nullptr;
    QRadioButton* Optdonde[2] = {};
    QCheckBox* ChkImprimir = nullptr;
    QCheckBox* ChkImprimirComandera = nullptr;
    QCheckBox* ChkImprimirFiscal = nullptr;
    QPushButton* CmdConsultarDatos = nullptr;
    QPushButton* CmdGuardar = nullptr;
    QPushButton* CmdSalir = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QAction* ToolbarConsultar = nullptr;
    UCTecladoNum* UCTecladoNum1 = nullptr;
    BusquedaCodigo* BusquedaCodigo1 = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void construir();
    std::unique_ptr<SalidaCaja> m_logica;
    bool m_cargada = false;
};
