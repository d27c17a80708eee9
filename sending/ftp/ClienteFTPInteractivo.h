#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "cFTP.h"

// One row of the interactive client's list.
struct FilaFTP {
    QString nombre;
    QString tamano;      // "< DIRECTORIO >" for a folder
    QString fecha;       // last write, files only
    QString atributos;   // " A  - ..." nine pieces, files only
    bool carpeta = false;
    bool padre = false;  // the leading ".." row
};

// The commands of the interactive FTP window over one client object: connect
// and disconnect, browse, download, upload, rename, delete, create folders,
// and the connection and transfer modes. The window shows this state and
// forwards its controls; a test drives it without the window. Prompts go
// through Dialogos(). While a transfer runs every command is refused.
class ClienteFTPInteractivo : public QObject {
    Q_OBJECT
public:
    // Loads: the last server, user and password used, passive connections
    // and binary transfers.
    explicit ClienteFTPInteractivo(QObject* parent = nullptr);
    ~ClienteFTPInteractivo() override;

    cFTP mFTP;

    QString txtServer, txtUser, txtPassword;
    QString Puerto = QStringLiteral("21");
    QString TxtDir;
    QString Caption;
    // The options show the modes in effect.
    bool optActive = false, optPassive = true;
    bool optBin = true, optAscii = false;
    QList<FilaFTP> filas;
    int seleccion = -1;  // row of filas, -1 none
    bool pbVisible = false;
    qint64 pbMax = 0, pbValor = 0;

    bool Ocupado() const { return mFTP.Ocupado(); }

    void Conectar();
    void Desconectar();
    void RefreshList();
    void DobleClic();
    void Descargar();
    void Subir();
    void Eliminar();
    void Renombrar();
    void CrearCarpeta();
    void ModoActivo();
    void ModoPasivo();
    void TransferenciaASCII();
    void TransferenciaBinaria();
    // Enter in the folder box: the list follows only a folder that exists.
    void CambiarCarpeta(const QString& carpeta);
    // Selects the row of that name (letter case ignored); false when none.
    bool Seleccionar(const QString& nombre);

signals:
    // Anything shown changed.
    void Cambio();

private:
    const FilaFTP* Seleccionada() const;
    void Progreso(qint64 actual, qint64 total);
};

// Where the client's last server, user and password are kept (the password
// enciphered), the three together. Without the installation's key file the
// user is asked whether this is the installation's first desk (a "Sí" makes
// the key and the three are stored); when the password cannot be stored
// none of them is (the ones kept stay as they were) and the reason is
// returned.
std::optional<QString> GuardarAjustesClienteFTP(const QString& servidor, const QString& usuario,
                                                const QString& password);
