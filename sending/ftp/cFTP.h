#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "cDirList.h"

class VigiliaTransferencia;

// The system's FTP client, on libcurl's easy interface. One object keeps one
// easy handle, so the control connection is reused from call to call, and
// the folder the server reported last; every remote name that does not begin
// with "/" is taken in that folder. Members report failure through their
// result and leave the reason in GetLastErrorMessage: the operation's name
// with libcurl's code and text, or the server's own reply when it gave one.
//
// The object touches no window: progress, the toast's bar and progress line
// (quiet mode) and the server's replies (not quiet) go out as signals, so a
// job may run on a worker thread. Uploads and downloads move 255 bytes per
// step and raise their progress after each step. While a transfer runs,
// every other member is refused with an error text.
class cFTP : public QObject {
    Q_OBJECT
public:
    explicit cFTP(QObject* parent = nullptr);
    ~cFTP() override;

    // Kept for callers that set them; the session always uses the
    // environment's own proxy settings.
    QString pProxyName;
    QString pProxyPass;
    // Quiet mode: transfers drive the toast's signals, server replies are
    // not sent to the progress window.
    bool OcultarMsg = false;

    static constexpr int kBloque = 255;

    // The transfer this client works for (it must outlive the client): its "Cancelar" and its silence
    // limit (VigiliaTransferencia) end any request under way; once it is
    // given up every later request fails at once. Without one, each request
    // is watched on its own: a server silent past the limit is given up.
    VigiliaTransferencia* Vigilia = nullptr;
    // The last request was given up (silence or cancel).
    bool Abandonada() const { return abandonada_; }

    const cDirList& Directory() const { return directorio_; }
    QString GetLastErrorMessage() const { return ultimoError_; }
    // The folder the server reported last; empty while not connected.
    QString CarpetaActual() const { return carpeta_; }
    bool Conectado() const { return conectado_; }
    bool Ocupado() const { return ocupado_; }

    void CloseConnection();
    // `sPort` a number from 1 to 65535, as text.
    bool OpenConnection(const QString& sServer, const QString& sUser, const QString& sPassword,
                        const QString& sPort);

    bool SimpleFTPPutFile(const QString& sLocal, const QString& sRemote);
    bool SimpleFTPGetFile(const QString& sLocal, const QString& sRemote);
    // Both trim the caller's names in place. The download writes a file
    // beside the target and replaces the target only once every byte is
    // written and flushed; a failed download leaves an older file as it was.
    bool FTPUploadFile(QString& sLocal, QString& sRemote);
    bool FTPDownloadFile(QString& sLocal, QString& sRemote);

    bool RenameFTPFile(const QString& sExisting, const QString& sNewName);
    bool CreateFTPDirectory(const QString& sDirectory);
    bool RemoveFTPDirectory(const QString& sDirectory);
    bool DeleteFTPFile(const QString& sRemote);

    // Asks the server; the empty text on failure.
    QString GetFTPDirectory();
    bool SetFTPDirectory(const QString& sDir);
    // Enters the folder, creating each missing level from the server's root;
    // the current folder ends at the deepest level that could be entered.
    void FtpCreaArbolDirectorios(const QString& sDir);
    // The size of a remote file; -1 when the server lists no such file, -2
    // (with an error text) when it could not be asked.
    qint64 GetFTPFileSize(const QString& sFile);
    // Reads the current folder into Directory (entries matching the filter,
    // "*.*" for all). nullptr for an empty folder (no error text) or on
    // failure (with one); Directory then holds what was read.
    const cDirList* GetDirectoryListing(const QString& sFilter);
    // Whether the last listing failed (an empty folder does not).
    bool ListadoFallido() const { return listadoFallido_; }

    void SetTransferASCII() { ascii_ = true; }
    void SetTransferBinary() { ascii_ = false; }
    // Take effect at the next OpenConnection.
    void SetModeActive() { pasivoPedido_ = false; }
    void SetModePassive() { pasivoPedido_ = true; }
    bool TransferenciaASCII() const { return ascii_; }
    bool ModoPasivoPedido() const { return pasivoPedido_; }

    // "1,50 de 3,00 MB": both values in megabytes with two decimals.
    static QString MuestraMB(qint64 hechos, qint64 tamano);

signals:
    void FileTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);
    // Quiet mode only.
    void BarraNotificacion(qint64 valor, qint64 maximo);
    void ProgresoNotificacion(const QString& texto);
    // Not quiet: a server's error reply, for the progress window.
    void RespuestaServidor(const QString& respuesta);

private:
    struct Peticion;
    struct Transferencia;
    friend struct Transferencia;

    bool Comandos(const QStringList& comandos, const QString& operacion);
    bool Realizar(Peticion& p, const QString& operacion, int* codigo = nullptr, QString* textoDetalle = nullptr);
    bool Listar(const QString& carpeta, const QString& filtro, cDirList& lista, bool* vacia,
                const QString& operacionFallo, bool* noExiste = nullptr);
    bool Subir(const QString& local, const QString& remoto, bool enBloques);
    // tamano -1: in one piece, without progress.
    bool Bajar(const QString& local, const QString& remoto, qint64 tamano);
    QString RutaAbsoluta(const QString& nombre) const;
    QByteArray UrlDe(const QString& rutaAbsoluta, bool carpeta) const;
    bool Rechazar(const QString& operacion);
    bool ValidarNombre(const QString& nombre, const QString& operacion);
    void FijarError(const QString& operacion, int codigo, const QString& detalle = {});
    void Progreso(qint64 hechos, qint64 tamano, bool subida);
    static QString CarpetaDeRespuesta(const QStringList& respuestas);

    void NuevosManejadores();
    void LiberarManejadores();
    // Runs the request set on the easy handle; libcurl's result code.
    int Ejecutar();

    VigiliaTransferencia& vigilia();
    std::unique_ptr<VigiliaTransferencia> propia_;
    bool abandonada_ = false;

    void* curl_ = nullptr;
    void* multi_ = nullptr;
    cDirList directorio_;
    QString ultimoError_;
    QString carpeta_;
    QString servidor_, usuario_, password_;
    int puerto_ = 21;
    bool conectado_ = false;
    bool ocupado_ = false;
    bool ascii_ = true;
    bool pasivoPedido_ = false;
    bool pasivo_ = false;
    bool mlsd_ = false;
    bool listadoFallido_ = false;
    QStringList respuestas_;
};
