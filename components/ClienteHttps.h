#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

// A small HTTPS client on libcurl for the suite's web services. Only https
// addresses are sent; the peer's certificate and name are always verified,
// against the system's certificate store plus the installation's own CA file
// (ArchivoCAInstalacion). The transfer runs off the window thread while the
// window waits, repainting but taking no input.
struct SolicitudHttps {
    enum class Metodo { Get, Post, Head };
    Metodo metodo = Metodo::Post;
    QString direccion;
    QList<QPair<QByteArray, QByteArray>> cabeceras;  // name, value
    QByteArray cuerpo;                                // POST only
    int msConexion = 10000;  // name resolution and connection
    int msTotal = 60000;     // the whole exchange
};

struct RespuestaHttps {
    bool completa = false;  // an answer came (whatever its status)
    int estado = 0;         // HTTP status when complete
    QByteArray cuerpo;
    QString error;          // why no answer came, in Spanish, with the library's detail
};

RespuestaHttps EnviarHttps(const SolicitudHttps& solicitud);

// The installation's extra CA file (PEM), trusted besides the system's
// store: key "ArchivoCertificadosCA" of the suite INI file's section
// "CierreCaja"; a relative path is taken from the data folder; empty when
// unset.
QString ArchivoCAInstalacion();

// The system's certificate store and the installation's CA file as one PEM
// bundle, for other libcurl transfers that verify their peer the same way.
QByteArray CertificadosConfiables();

// Runs a blocking transfer off the window thread; the window repaints while
// it waits but takes no input.
void TransferirEsperando(const std::function<void()>& transferencia);
