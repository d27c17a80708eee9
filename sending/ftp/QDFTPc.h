#pragma once
#include <QObject>
#include <QString>

class cFTP;
class VigiliaTransferencia;

// The pairs of an FTP command text ("KEY=value;" in any order). Keys are
// matched whole and without regard to letter case; the first pair of a key
// counts; values are kept as written.
struct ComandoFTP {
    QString DOWNLOAD, SERVER, USUARIO, PASSWORD, PUERTO, ARCHIVO, DIRWEB, DIRDESTINO, PROXY, PROXYPASS;
};
ComandoFTP LeerComandoFTP(const QString& comando);

// True for a plain file name: no folder separator, no "..", not ".".
bool EsNombreArchivoPlano(const QString& nombre);

// Runs one file-transfer job described by a command text: uploads one file,
// the files of a local folder or those named in a list file; downloads one
// file or the files of the remote folder; or deletes one remote file. Falls
// back to the installation's second FTP server when the given one can't be
// reached, and retries a failed upload once after reconnecting.
//
// The runner touches no window: the notice's texts, showing and closing, and
// the client's progress go out as signals (ConectarNotificacion ties them to
// the shared notice), so a job may run on a worker thread. Its prompts go
// through Dialogos() in the application's thread.
class QDFTPc : public QObject {
    Q_OBJECT
public:
    explicit QDFTPc(QObject* parent = nullptr);

    // `fallo` ends false only when every file of the job reached its place.
    // An empty `carpetaLista` (the list file's folder) becomes the program
    // folder, in the caller's variable too.
    void EjecutarComandoFTP(const QString& comando, bool& fallo, QString& carpetaLista);
    // The same job from its pairs already apart, so a value (a password
    // holding ";" or "=") is taken whole and never read as another key.
    void EjecutarComandoFTP(ComandoFTP c, bool& fallo, QString& carpetaLista);
    // The reason of the last failure of the job, empty when none.
    QString UltimoError() const { return ultimoError_; }
    // The transfer the job works for (cFTP::Vigilia). A request given up,
    // for a silent server or the user's cancel, ends the job: no second
    // server, no retry, no further file.
    VigiliaTransferencia* Vigilia = nullptr;

signals:
    // A blank command asks for the interactive FTP window.
    void AbrirVentanaFTP();
    void TextosNotificacion(const QString& titulo, const QString& lblTitulo, const QString& lblInfo);
    void NotificacionMostrar();
    void NotificacionCerrar();
    void BarraNotificacion(qint64 valor, qint64 maximo);
    void ProgresoNotificacion(const QString& texto);
    void FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);

private:
    bool Conectar(cFTP& ftp, ComandoFTP& c);
    bool Despachar(cFTP& ftp, ComandoFTP& c, QString& carpetaLista);
    bool SubirLista(cFTP& ftp, ComandoFTP& c, const QString& carpetaLista);
    bool SubirCarpeta(cFTP& ftp, ComandoFTP& c);
    bool BajarCarpeta(cFTP& ftp, ComandoFTP& c);
    // The error box of the job: answers vbAbort, vbRetry or vbIgnore.
    int Avisar(const QString& descripcion, const QString& archivo, const QString& linea, const ComandoFTP& c);
    void Aviso(const QString& titulo, const QString& lblTitulo, const QString& lblInfo, bool mostrar);

    QString ultimoError_;
};

// Ties a runner's notice signals to the shared transfer notice (in the
// application's thread, whatever thread the runner works in).
void ConectarNotificacion(QDFTPc* runner);

// Runs a job on this thread with the shared notice; a blank command shows
// the interactive FTP window, any other closes it when open.
void EjecutarComandoFTP(const QString& comando, bool& fallo, QString& carpetaLista, QString* ultimoError = nullptr);
