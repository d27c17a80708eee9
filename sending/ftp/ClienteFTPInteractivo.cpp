/*
 * Carries out the commands of an FTP window over one connection and holds the texts, rows and
 * flags the window shows. Commands that contact the server first return if Ocupado reports a
 * transfer, then act through mFTP; those that change the folder or its content end in RefreshList,
 * which rereads the rows and emits Cambio. The selection is an index into filas, which
 * Seleccionada turns into a pointer. Server, user and password are loaded by the constructor and
 * stored by Conectar once a connection has been opened.
 */
#include "ClienteFTPInteractivo.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>

#include "Dialogos.h"
#include "FuncionesVB.h"
#include "ModFormato.h"
#include "Reloj.h"
#include "clsFunciones.h"

namespace {

// Each call opens a new handle on the same store. The group is a setting of the handle, so each
// user must call beginGroup itself, and pending values are saved at the latest when the handle is
// destroyed.
QSettings Ajustes() { return QSettings(QStringLiteral("QDFTPCliente"), QStringLiteral("QDFTPCliente")); }

// Nine pieces of three characters, so each letter keeps its position: a file with Archive and
// ReadOnly has " A " first, " R " seventh and " - " in the other places.
QString TextoAtributos(const cDirItem& i) {
    const std::pair<bool, const char*> piezas[] = {{i.Archive, " A "},  {i.Compressed, " C "}, {i.Directory, " D "},
                                                   {i.Hidden, " H "},   {i.Normal, " N "},     {i.Offline, " O "},
                                                   {i.ReadOnly, " R "}, {i.System, " S "},     {i.Temporary, " T "}};
    QString texto;
    for (const auto& [puesto, letra] : piezas) texto += puesto ? QLatin1String(letra) : QLatin1String(" - ");
    return texto;
}

// Elapsed milliseconds as seconds with two decimals: 1530 ms is 1.53 seconds.
QString Segundos(const QElapsedTimer& reloj) {
    return vb::Format(static_cast<double>(reloj.elapsed()) / 1000.0, QStringLiteral("###,##0.00"));
}

}  // namespace

std::optional<QString> GuardarAjustesClienteFTP(const QString& servidor, const QString& usuario,
                                                const QString& password) {
    // The three go together or not at all: a new server beside the last
    // one's password would be tried with a password that is not its own.
    QString guardada;
    // An empty password needs no key: the block is skipped and an empty text is stored over the
    // former password. The constructor tests for that empty text before deciphering.
    if (!password.isEmpty()) {
        // Kept enciphered: on an installation's first desk the key is made
        // here, at the user's word.
        if (const std::optional<QString> sinLlave = clsFunciones::PedirArchivoClave())
            return QStringLiteral("No se guardaron el servidor, el usuario ni la clave FTP. ") + *sinLlave;
        const std::optional<QString> cifrada = clsFunciones::Encriptar(password);
        if (!cifrada)
            return QStringLiteral("No se guardaron el servidor, el usuario ni la clave FTP: no se pudo cifrar la "
                                  "clave. ") +
                   clsFunciones::AvisoArchivoClave().value_or(QString());
        guardada = *cifrada;
    }
    // The store is opened only here, after the returns above, so a failure to encipher leaves the
    // three old values untouched.
    QSettings s = Ajustes();
    s.beginGroup(QStringLiteral("Settings"));
    s.setValue(QStringLiteral("Server"), servidor);
    s.setValue(QStringLiteral("User"), usuario);
    s.setValue(QStringLiteral("Password"), guardada);
    return std::nullopt;
}

ClienteFTPInteractivo::ClienteFTPInteractivo(QObject* parent) : QObject(parent) {
    QSettings s = Ajustes();
    s.beginGroup(QStringLiteral("Settings"));
    txtServer = s.value(QStringLiteral("Server")).toString();
    txtUser = s.value(QStringLiteral("User")).toString();
    const QString cifrada = s.value(QStringLiteral("Password")).toString();
    // A stored password that cannot be deciphered becomes an empty one, and the operator can type
    // it again.
    txtPassword = cifrada.isEmpty() ? QString() : clsFunciones::Desencriptar(cifrada).value_or(QString());
    // These two calls bring mFTP in line with the initial values of optPassive and optBin; change
    // one side and the other must follow.
    mFTP.SetModePassive();
    mFTP.SetTransferBinary();
    Caption = QStringLiteral("No Conectado.");
    connect(&mFTP, &cFTP::FileTransferProgress, this, &ClienteFTPInteractivo::Progreso);
}

ClienteFTPInteractivo::~ClienteFTPInteractivo() { mFTP.CloseConnection(); }

// The pointer leads into filas and goes stale as soon as the list is cleared or refilled, so it
// must not be used after RefreshList. Null when nothing is selected.
const FilaFTP* ClienteFTPInteractivo::Seleccionada() const {
    return seleccion >= 0 && seleccion < filas.size() ? &filas[seleccion] : nullptr;
}

// The first match wins when a server holds names that differ only in letter case. Without a match
// the former selection stays and no signal is sent.
bool ClienteFTPInteractivo::Seleccionar(const QString& nombre) {
    for (int i = 0; i < filas.size(); ++i) {
        if (filas[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0) {
            seleccion = i;
            emit Cambio();
            return true;
        }
    }
    return false;
}

void ClienteFTPInteractivo::Conectar() {
    if (Ocupado()) return;
    // On failure the caption and the list stay as they were, and the settings are not saved, so a
    // mistyped password does not replace the stored one.
    if (!mFTP.OpenConnection(txtServer, txtUser, txtPassword, Puerto)) {
        Dialogos().MsgBox(QStringLiteral("No se pudo conectar"), vb::vbCritical, QStringLiteral("Aviso al Operador"));
        return;
    }
    mFTP.SetFTPDirectory(QStringLiteral("/"));
    Caption = QStringLiteral("Conectado a ") + txtServer + QStringLiteral(" como ") + txtUser +
              QStringLiteral(" a la hora: ") + vb::Format(AhoraLocal(), QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    RefreshList();
    // The connection is already open and listed at this point; failing to save costs a warning and
    // nothing else.
    if (const std::optional<QString> aviso = GuardarAjustesClienteFTP(txtServer, txtUser, txtPassword))
        Dialogos().MsgBox(*aviso, vb::vbExclamation, QStringLiteral("Aviso al Operador"));
}

void ClienteFTPInteractivo::Desconectar() {
    if (Ocupado()) return;
    mFTP.CloseConnection();
    filas.clear();
    seleccion = -1;
    Caption = QStringLiteral("No Conectado");
    emit Cambio();
}

// Rebuilds the rows from the server. Row 0 is the ".." entry, added here and not taken from the
// listing, and the selection is reset because an old index could now point at a different file.
void ClienteFTPInteractivo::RefreshList() {
    if (Ocupado()) return;
    // The folder is asked of the client object, not worked out here, so after a move to ".." the
    // box shows the path actually reached.
    TxtDir = mFTP.GetFTPDirectory().trimmed();
    mFTP.GetDirectoryListing(QStringLiteral("*.*"));
    filas.clear();
    seleccion = -1;
    FilaFTP padre;
    padre.nombre = QStringLiteral("..");
    padre.padre = true;
    padre.carpeta = true;
    filas.append(padre);
    for (const cDirItem& item : mFTP.Directory()) {
        FilaFTP f;
        f.nombre = item.Filename;
        f.carpeta = item.Directory;
        // Folders leave date and attributes empty; their size column carries the marker text.
        if (item.Directory) {
            f.tamano = QStringLiteral("< DIRECTORIO >");
        } else {
            f.tamano = QString::number(item.FileSize);
            f.fecha = vb::Format(item.LastWriteTime, FormatoFecha());
            f.atributos = TextoAtributos(item);
        }
        filas.append(f);
    }
    emit Cambio();
}

// Opens the selected row: a folder is entered, a file is downloaded. `f` is not touched after
// Descargar, whose own refresh empties the list it points into.
void ClienteFTPInteractivo::DobleClic() {
    if (Ocupado()) return;
    if (const FilaFTP* f = Seleccionada()) {
        if (f->padre) {
            mFTP.SetFTPDirectory(QStringLiteral(".."));
        } else if (f->carpeta) {
            mFTP.SetFTPDirectory(f->nombre);
        } else {
            Descargar();
        }
    }
    RefreshList();
}

void ClienteFTPInteractivo::Descargar() {
    const FilaFTP* f = Seleccionada();
    if (Ocupado() || !f || f->padre || f->carpeta) return;
    // A copy, because the row itself is gone after the refresh at the end.
    QString remoto = f->nombre;
    // A cancelled dialog gives an empty path: the transfer is skipped, but the bar is still taken
    // away and the list reread.
    QString local = Dialogos().ElegirArchivo(QStringLiteral("Guardar como"), {}, remoto, true).trimmed();
    pbVisible = true;
    emit Cambio();
    QElapsedTimer reloj;
    // Started after the dialog has closed, so the time spent choosing a file is not counted.
    reloj.start();
    if (!local.isEmpty()) {
        if (mFTP.FTPDownloadFile(local, remoto)) {
            Dialogos().MsgBox(QStringLiteral("Bajada completada en ") + Segundos(reloj) + QStringLiteral(" Segundos."));
        } else {
            Dialogos().MsgBox(mFTP.GetLastErrorMessage());
        }
    }
    // No signal is needed here, since RefreshList emits Cambio after its work.
    pbVisible = false;
    RefreshList();
}

void ClienteFTPInteractivo::Subir() {
    if (Ocupado()) return;
    QString archivo = Dialogos().ElegirArchivo(QStringLiteral("Abrir"), {}, {}, false);
    // Just the last part of the local path is sent, so C:/datos/a.txt arrives as a.txt in the
    // current remote folder.
    QString remoto = archivo.isEmpty() ? QString() : QFileInfo(archivo).fileName().trimmed();
    pbVisible = true;
    emit Cambio();
    QElapsedTimer reloj;
    reloj.start();
    if (!remoto.isEmpty()) {
        if (mFTP.FTPUploadFile(archivo, remoto)) {
            Dialogos().MsgBox(QStringLiteral("Subida de archivos completa en ") + Segundos(reloj) +
                              QStringLiteral(" segundos."));
        } else {
            Dialogos().MsgBox(mFTP.GetLastErrorMessage());
        }
    }
    pbVisible = false;
    RefreshList();
}

void ClienteFTPInteractivo::Eliminar() {
    const FilaFTP* f = Seleccionada();
    if (Ocupado() || !f || f->padre) return;
    // Name and kind are copied before the question, so what is deleted is the row the operator was
    // asked about, even if the list changes meanwhile.
    const QString nombre = f->nombre;
    const bool carpeta = f->carpeta;
    if (Dialogos().MsgBox(QStringLiteral("Esta usted seguro que desea eliminar") + nombre + QStringLiteral("?"),
                          vb::vbYesNo + vb::vbQuestion, QStringLiteral("Delete?")) != vb::vbYes)
        return;
    // FTP removes folders and files with different commands, so the row's kind picks the call. The
    // list is reread only on success.
    if (carpeta ? mFTP.RemoveFTPDirectory(nombre) : mFTP.DeleteFTPFile(nombre)) {
        Dialogos().MsgBox(carpeta ? QStringLiteral("El directorio ") + nombre + QStringLiteral(" fue eliminado correctamente")
                                  : QStringLiteral("El Archivo ") + nombre + QStringLiteral(" fue eliminado correctamente."),
                          vb::vbInformation);
        RefreshList();
    } else {
        Dialogos().MsgBox(mFTP.GetLastErrorMessage());
    }
}

void ClienteFTPInteractivo::Renombrar() {
    const FilaFTP* f = Seleccionada();
    if (Ocupado() || !f || f->padre || f->carpeta) return;
    const QString nombre = f->nombre;
    // Cancel and a blank answer both end as an empty text and leave the file alone.
    const QString nuevo =
        Dialogos().InputBox(QStringLiteral("Por favor ingrese un nuevo nombre para este archivo:")).value_or(QString()).trimmed();
    if (nuevo.isEmpty()) return;
    if (mFTP.RenameFTPFile(nombre, nuevo)) {
        Dialogos().MsgBox(QStringLiteral("Se ha renombrado al archivo correctamente"));
        RefreshList();
    } else {
        Dialogos().MsgBox(mFTP.GetLastErrorMessage());
    }
}

void ClienteFTPInteractivo::CrearCarpeta() {
    if (Ocupado()) return;
    const QString nombre =
        Dialogos().InputBox(QStringLiteral("Por Favor ingrese el nombre para el directorio:")).value_or(QString()).trimmed();
    if (nombre.isEmpty()) return;
    if (mFTP.CreateFTPDirectory(nombre)) {
        Dialogos().MsgBox(QStringLiteral("El Directorio ") + nombre + QStringLiteral(" fue creado correctamente"),
                          vb::vbInformation);
        RefreshList();
    } else {
        Dialogos().MsgBox(mFTP.GetLastErrorMessage());
    }
}

// The connection mode and its two flags change together, so exactly one of optActive and
// optPassive is true; the transfer type below follows the same rule.
void ClienteFTPInteractivo::ModoActivo() {
    mFTP.SetModeActive();
    optActive = true;
    optPassive = false;
    emit Cambio();
}

void ClienteFTPInteractivo::ModoPasivo() {
    mFTP.SetModePassive();
    optActive = false;
    optPassive = true;
    emit Cambio();
}

void ClienteFTPInteractivo::TransferenciaASCII() {
    mFTP.SetTransferASCII();
    optAscii = true;
    optBin = false;
    emit Cambio();
}

void ClienteFTPInteractivo::TransferenciaBinaria() {
    mFTP.SetTransferBinary();
    optAscii = false;
    optBin = true;
    emit Cambio();
}

void ClienteFTPInteractivo::CambiarCarpeta(const QString& carpeta) {
    if (Ocupado()) return;
    // A refused folder leaves the rows and the selection as they are.
    if (mFTP.SetFTPDirectory(carpeta)) RefreshList();
}

// The value moves only while it is below the total: for 1000 bytes, reports of 400, 800 and 1000
// leave it at 400, 800 and 800. An unknown total given as 0 does not move it either.
void ClienteFTPInteractivo::Progreso(qint64 actual, qint64 total) {
    pbMax = total;
    if (actual < total) pbValor = actual;
    emit Cambio();
}
