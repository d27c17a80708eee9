#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QWidget;

// Message boxes, questions, input boxes and file choices all go through this
// interface, with the classic button styles and answers, so that the logic of
// every window can be driven by a test without showing anything.
namespace vb {
enum Estilo : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum Respuesta : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

inline int botonesDe(int estilo) { return estilo & 0x0F; }
inline int iconoDe(int estilo) { return estilo & 0x70; }
inline int botonPorDefectoDe(int estilo) { return (estilo & 0xF00) >> 8; }  // 0 first, 1 second, 2 third
// The answers a style offers, in order of the buttons.
QList<int> respuestasDe(int estilo);
}  // namespace vb

class IDialogos {
public:
    virtual ~IDialogos() = default;
    virtual int MsgBox(const QString& texto, int estilo = vb::vbOKOnly, const QString& titulo = {}) = 0;
    // Empty optional when the user cancels.
    virtual std::optional<QString> InputBox(const QString& texto, const QString& titulo = {},
                                            const QString& porDefecto = {}) = 0;
    // Empty text when the user cancels. filtro uses Qt's "Texto (*.txt)" form.
    virtual QString ElegirArchivo(const QString& titulo, const QString& filtro, const QString& carpeta,
                                  bool paraGuardar) = 0;
    // A folder to choose; empty text when the user cancels.
    virtual QString ElegirCarpeta(const QString& titulo) = 0;
    // Several existing files to open, in the order the dialog gives them;
    // empty when the user cancels. By default the one-file choice.
    virtual QStringList ElegirArchivos(const QString& titulo, const QString& filtro, const QString& carpeta) {
        const QString uno = ElegirArchivo(titulo, filtro, carpeta, false);
        return uno.isEmpty() ? QStringList() : QStringList{uno};
    }
    // A notice with no button that stays on screen while the program waits
    // for what it cannot hurry (a database another program holds); nothing
    // is asked and nothing answered. Shown again, it says the new text.
    virtual void MostrarAviso(const QString& texto, const QString& titulo) {
        Q_UNUSED(texto);
        Q_UNUSED(titulo);
    }
    virtual void QuitarAviso() {}
};

// The interface in force; the program installs the Qt one, tests a scripted one.
IDialogos& Dialogos();
void EstablecerDialogos(IDialogos* dialogos);  // nullptr restores the Qt form

// The wait notice of the interface in force. Unlike a prompt it leaves open
// transactions alone: it is shown from inside a statement that waits, and
// nobody has to answer it.
void MostrarAvisoEspera(const QString& texto, const QString& titulo);
void QuitarAvisoEspera();

// Shows real QMessageBox / QInputDialog / QFileDialog windows, each one
// transient for the window that asks (the active window; else the modal
// window on top; else the top-level window shown last), so that the window
// manager keeps it above that window, and brought to the front with the
// keyboard, whatever the window manager does with a new window.
class DialogosQt : public IDialogos {
public:
    int MsgBox(const QString& texto, int estilo, const QString& titulo) override;
    std::optional<QString> InputBox(const QString& texto, const QString& titulo, const QString& porDefecto) override;
    QString ElegirArchivo(const QString& titulo, const QString& filtro, const QString& carpeta,
                          bool paraGuardar) override;
    QString ElegirCarpeta(const QString& titulo) override;
    QStringList ElegirArchivos(const QString& titulo, const QString& filtro, const QString& carpeta) override;
    void MostrarAviso(const QString& texto, const QString& titulo) override;
    void QuitarAviso() override;

private:
    QPointer<QWidget> m_aviso;
};

// The window a prompt shown now belongs to (see DialogosQt); nullptr when
// no window is on screen. `excepto` (a window coming on screen) is never it.
QWidget* VentanaQuePregunta(const QWidget* excepto = nullptr);
// Raises `ventana` and gives it the keyboard each time it comes on screen,
// as every prompt is: made for VentanaQuePregunta(), that keeps it above.
void AlFrenteAlMostrarse(QWidget* ventana);
// Raises `ventana` and gives it the keyboard as soon as events run, once:
// for a window coming on screen now.
void AlFrenteEnSeguida(QWidget* ventana);
// Shows the prompt `ventana` (made for VentanaQuePregunta()) modally, as
// every prompt is shown: raised and given the keyboard when it comes up
// (AlFrenteAlMostrarse). A key pressed on it belongs to it: once it has
// closed, the rest of that key (its repeats while held, its release)
// reaches nothing, no later prompt either, until the key is pressed anew.
// Once closed, the window that asked gets the keyboard back, and the keys
// typed before the window manager has handed it back (they still go to the
// prompt's window) reach that window's focused box instead of being lost
// (see TeclasDePregunta.h).
// Returns what exec() returns; `ventana` stays (hidden) for its answer to be
// read, until SoltarPregunta.
int MostrarPregunta(QDialog* ventana);
// The prompt's answer has been read: it goes, once the keys of its close
// have been handed on (at once when none is left). nullptr does nothing.
void SoltarPregunta(QDialog* ventana);
// Marks `ventana` as a notice that asks nothing and goes when its wait ends
// (as the wait notice): VentanaQuePregunta() never picks it, so nothing
// made for the window that asks goes with it.
void MarcarAvisoEspera(QWidget* ventana);

// Records every prompt and answers from a script. With no scripted answer
// left, a message box answers its default button and an input box cancels.
class DialogosGuion : public IDialogos {
public:
    struct Mensaje {
        QString tipo;  // "MsgBox", "InputBox", "Archivo", "Carpeta", "Aviso"
        QString texto;
        QString titulo;
        int estilo = 0;
        int icono() const { return vb::iconoDe(estilo); }
        int botones() const { return vb::botonesDe(estilo); }
    };

    QList<Mensaje> mensajes;
    QList<int> respuestas;                 // answers for MsgBox, in order
    QList<std::optional<QString>> textos;  // answers for InputBox, in order
    QStringList archivos;                  // answers for ElegirArchivo, in order
    QStringList carpetas;                  // answers for ElegirCarpeta, in order
    QList<QStringList> listasArchivos;     // answers for ElegirArchivos, in order (then `archivos`, one each)

    int MsgBox(const QString& texto, int estilo, const QString& titulo) override;
    std::optional<QString> InputBox(const QString& texto, const QString& titulo, const QString& porDefecto) override;
    QString ElegirArchivo(const QString& titulo, const QString& filtro, const QString& carpeta,
                          bool paraGuardar) override;
    QString ElegirCarpeta(const QString& titulo) override;
    QStringList ElegirArchivos(const QString& titulo, const QString& filtro, const QString& carpeta) override;
    // Recorded as "Aviso"; avisoVisible tells whether it is still up.
    void MostrarAviso(const QString& texto, const QString& titulo) override;
    void QuitarAviso() override;
    bool avisoVisible = false;

    QStringList textosMostrados() const;
};

// Installs a scripted interface for the life of a scope (tests).
class GuionDialogos {
public:
    GuionDialogos() { EstablecerDialogos(&guion); }
    ~GuionDialogos() { EstablecerDialogos(nullptr); }
    DialogosGuion* operator->() { return &guion; }
    DialogosGuion guion;
};
