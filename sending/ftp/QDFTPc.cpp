#include "QDFTPc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QThread>
#include <deque>
#include <functional>

#include "AjustesInstalacion.h"
#include "ArchivoEnCarpeta.h"
#include "Dialogos.h"
#include "FrmNotificacionRecepcioon.h"
#include "ModNotificacion.h"
#include "Rutas.h"
#include "VigiliaTransferencia.h"
#include "cFTP.h"
#include "clsFunciones.h"
#include "frmMainFTP.h"

namespace {

const QString kSubiendo = QStringLiteral("||FTP Subiendo||");
const QString kDescargando = QStringLiteral("||FTP Descargando||");
const QString kFallo = QStringLiteral("** FALLO  ");

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

void dejarEventos() { QCoreApplication::processEvents(); }

}  // namespace

ComandoFTP LeerComandoFTP(const QString& comando) {
    ComandoFTP c;
    struct Clave {
        const char* nombre;
        QString ComandoFTP::*campo;
    };
    static const Clave claves[] = {
        {"DOWNLOAD", &ComandoFTP::DOWNLOAD}, {"SERVER", &ComandoFTP::SERVER},     {"USUARIO", &ComandoFTP::USUARIO},
        {"PASSWORD", &ComandoFTP::PASSWORD}, {"PUERTO", &ComandoFTP::PUERTO},     {"ARCHIVO", &ComandoFTP::ARCHIVO},
        {"DIRWEB", &ComandoFTP::DIRWEB},     {"DIRDESTINO", &ComandoFTP::DIRDESTINO}, {"PROXY", &ComandoFTP::PROXY},
        {"PROXYPASS", &ComandoFTP::PROXYPASS},
    };
    bool vistas[std::size(claves)] = {};
    // Pairs are split first, so a key's name inside another key or inside a
    // value is never taken for the key.
    for (const QString& par : comando.split(QLatin1Char(';'))) {
        const int igualdad = static_cast<int>(par.indexOf(QLatin1Char('=')));
        if (igualdad < 0) continue;
        const QString clave = par.left(igualdad).trimmed();
        for (size_t i = 0; i < std::size(claves); ++i) {
            if (vistas[i] || !igual(clave, claves[i].nombre)) continue;
            c.*(claves[i].campo) = par.mid(igualdad + 1);
            vistas[i] = true;
        }
    }
    return c;
}

bool EsNombreArchivoPlano(const QString& nombre) {
    if (nombre == QLatin1String(".")) return false;
    return !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\')) &&
           !nombre.contains(QLatin1String(".."));
}

QDFTPc::QDFTPc(QObject* parent) : QObject(parent) {}

void QDFTPc::Aviso(const QString& titulo, const QString& lblTitulo, const QString& lblInfo, bool mostrar) {
    emit TextosNotificacion(titulo, lblTitulo, lblInfo);
    if (mostrar) emit NotificacionMostrar();
}

int QDFTPc::Avisar(const QString& descripcion, const QString& archivo, const QString& linea, const ComandoFTP& c) {
    const QString texto = QStringLiteral("Error ") + descripcion + QLatin1Char('\n') + QStringLiteral("Archivo:") + archivo +
                          QLatin1Char('\n') + QStringLiteral("Dest: ") + c.DIRDESTINO + QLatin1Char('\n') +
                          QStringLiteral("imagen: ") + linea + QLatin1Char('\n') + QStringLiteral("DirWeb ") + c.DIRWEB;
    ultimoError_ = QStringLiteral("Error ") + descripcion;
    int respuesta = vb::vbAbort;
    // While the box waits for the user the server is not being waited for.
    VigiliaTransferencia::Pregunta pregunta(Vigilia);
    auto preguntar = [&] { respuesta = Dialogos().MsgBox(texto, vb::vbAbortRetryIgnore, QStringLiteral("Atencion")); };
    // A job on a worker thread asks through the application's thread, where
    // windows live, and waits for the answer.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        preguntar();
    } else {
        QMetaObject::invokeMethod(app, preguntar, Qt::BlockingQueuedConnection);
    }
    return respuesta;
}

void QDFTPc::EjecutarComandoFTP(const QString& comando, bool& fallo, QString& carpetaLista) {
    if (carpetaLista.isEmpty()) carpetaLista = clsFunciones::AgregarBarra(CarpetaDatos());
    fallo = true;
    ultimoError_.clear();
    if (comando.trimmed().isEmpty()) {
        emit AbrirVentanaFTP();
        return;
    }
    EjecutarComandoFTP(LeerComandoFTP(comando), fallo, carpetaLista);
}

void QDFTPc::EjecutarComandoFTP(ComandoFTP c, bool& fallo, QString& carpetaLista) {
    if (carpetaLista.isEmpty()) carpetaLista = clsFunciones::AgregarBarra(CarpetaDatos());
    fallo = true;
    ultimoError_.clear();
    if (c.PUERTO.trimmed().isEmpty()) c.PUERTO = QStringLiteral("21");

    // A port that is no number: Retry asks again, Ignore goes on and the
    // connection fails, Abort leaves.
    bool numero = false;
    c.PUERTO.trimmed().toInt(&numero);
    while (!numero) {
        const int r = Avisar(QStringLiteral("Puerto no válido: ") + c.PUERTO, c.ARCHIVO, {}, c);
        if (r == vb::vbAbort) {
            emit NotificacionCerrar();
            return;
        }
        if (r == vb::vbIgnore) break;
    }

    cFTP ftp;
    ftp.OcultarMsg = true;
    ftp.pProxyName = c.PROXY;
    ftp.pProxyPass = c.PROXYPASS;
    ftp.SetModePassive();
    ftp.SetTransferBinary();
    ftp.Vigilia = Vigilia;
    connect(&ftp, &cFTP::BarraNotificacion, this, &QDFTPc::BarraNotificacion);
    connect(&ftp, &cFTP::ProgresoNotificacion, this, &QDFTPc::ProgresoNotificacion);
    connect(&ftp, &cFTP::FileTransferProgress, this, &QDFTPc::FileTransferProgress);

    if (Conectar(ftp, c)) fallo = !Despachar(ftp, c, carpetaLista);
    emit NotificacionCerrar();
}

bool QDFTPc::Conectar(cFTP& ftp, ComandoFTP& c) {
    bool conectado = ftp.OpenConnection(c.SERVER, c.USUARIO, c.PASSWORD, c.PUERTO);
    if (!conectado) {
        ultimoError_ = ftp.GetLastErrorMessage();
        if (ftp.Abandonada()) return false;
        // The second server stays for every reconnect of this job.
        const QString segundo = ServidorFTPAlternativo();
        if (!segundo.isEmpty()) {
            c.SERVER = segundo;
            conectado = ftp.OpenConnection(c.SERVER, c.USUARIO, c.PASSWORD, c.PUERTO);
            if (!conectado) ultimoError_ = ftp.GetLastErrorMessage();
        }
    }
    if (!conectado) return false;

    if (c.DIRWEB.trimmed().isEmpty()) {
        c.DIRWEB = QStringLiteral("/");
    } else if (!c.DIRWEB.endsWith(QLatin1Char('/'))) {
        c.DIRWEB += QLatin1Char('/');
    }
    ftp.FtpCreaArbolDirectorios(c.DIRWEB);
    ftp.SetFTPDirectory(c.DIRWEB);
    // Files go nowhere but into the folder asked for.
    QStringList tramos;
    for (const QString& t : c.DIRWEB.split(QLatin1Char('/'))) {
        if (!t.trimmed().isEmpty()) tramos.append(t.trimmed());
    }
    const QString esperada = QLatin1Char('/') + tramos.join(QLatin1Char('/'));
    if (ftp.CarpetaActual() != esperada) {
        ultimoError_ = ftp.GetLastErrorMessage();
        if (ultimoError_.isEmpty()) ultimoError_ = QStringLiteral("No se pudo entrar en la carpeta ") + esperada;
        return false;
    }

    // Plain folder: a read-only one would refuse the downloads.
    while (!c.DIRDESTINO.isEmpty() && !QDir(c.DIRDESTINO).exists() && !QDir().mkpath(c.DIRDESTINO)) {
        const int r = Avisar(QStringLiteral("No se pudo crear la carpeta ") + c.DIRDESTINO, c.ARCHIVO, {}, c);
        if (r == vb::vbAbort) return false;
        if (r == vb::vbIgnore) break;
    }
    return true;
}

bool QDFTPc::Despachar(cFTP& ftp, ComandoFTP& c, QString& carpetaLista) {
    if (igual(c.ARCHIVO, "TODOS")) return igual(c.DOWNLOAD, "SI") ? BajarCarpeta(ftp, c) : SubirCarpeta(ftp, c);
    if (igual(c.ARCHIVO, "ComandosI.txt")) return SubirLista(ftp, c, carpetaLista);

    QString nombre = c.ARCHIVO;
    QString local = c.DIRDESTINO + nombre;
    bool ok = false;
    if (igual(c.DOWNLOAD, "SI")) {
        Aviso(kDescargando, QStringLiteral("Descargando Información"), QStringLiteral("Descargando ") + nombre, true);
        ok = ftp.FTPDownloadFile(local, nombre);
    } else if (igual(c.DOWNLOAD, "NO")) {
        Aviso(kSubiendo, QStringLiteral("Subiendo Información"), QStringLiteral("Subiendo ") + nombre, true);
        ok = ftp.FTPUploadFile(local, nombre);
    } else if (igual(c.DOWNLOAD, "BORRAR")) {
        ok = ftp.DeleteFTPFile(nombre);
    } else {
        ultimoError_ = QStringLiteral("DOWNLOAD no indica qué hacer: ") + c.DOWNLOAD;
        return false;
    }
    if (!ok) {
        ultimoError_ = ftp.GetLastErrorMessage();
        if (ultimoError_.isEmpty()) ultimoError_ = QStringLiteral("No se pudo transferir ") + nombre;
    }
    return ok;
}

bool QDFTPc::SubirLista(cFTP& ftp, ComandoFTP& c, const QString& carpetaLista) {
    // The list file is found whatever the case of its name.
    c.ARCHIVO = ArchivoEnCarpeta(clsFunciones::AgregarBarra(carpetaLista), c.ARCHIVO);
    QFile lista(c.ARCHIVO);
    while (!lista.open(QIODevice::ReadOnly)) {
        const int r = Avisar(QStringLiteral("No se encontró la lista ") + c.ARCHIVO, c.ARCHIVO, {}, c);
        // Abort and Ignore both leave the list: nothing of it was sent.
        if (r != vb::vbRetry) return false;
    }
    QString texto = clsFunciones::DesdeWindows1252(lista.readAll());
    lista.close();
    texto.remove(QLatin1Char('\r'));
    QStringList lineas = texto.split(QLatin1Char('\n'));
    if (texto.endsWith(QLatin1Char('\n'))) lineas.removeLast();
    const int n = static_cast<int>(lineas.size());

    bool todos = true;
    for (int i = 1; i <= n; ++i) {
        QString linea = lineas[i - 1];
        if (linea.trimmed().isEmpty()) continue;
        const QString titulo = QStringLiteral("Subiendo %1 de %2").arg(i).arg(n);
        Aviso(kSubiendo, titulo, QStringLiteral("Subiendo ") + linea, true);
        dejarEventos();
        if (!EsNombreArchivoPlano(linea.trimmed())) {
            ultimoError_ = QStringLiteral("Nombre de archivo no válido: ") + linea;
            Aviso(kSubiendo, titulo, kFallo + linea, true);
            todos = false;
            continue;
        }
        QString local = c.DIRDESTINO + linea;
        bool ok = ftp.FTPUploadFile(local, linea);
        if (!ok) {
            ultimoError_ = ftp.GetLastErrorMessage();
            Aviso(kSubiendo, titulo, kFallo + linea, false);
            if (ftp.Abandonada()) {
                emit NotificacionMostrar();
                return false;
            }
            if (Conectar(ftp, c)) {
                Aviso(kSubiendo, titulo, QStringLiteral("** REINTENTANDO  ") + linea, false);
                local = c.DIRDESTINO + linea;
                ok = ftp.FTPUploadFile(local, linea);
                if (ok) {
                    Aviso(kSubiendo, titulo, QStringLiteral("** OK  ") + linea, false);
                } else {
                    ultimoError_ = ftp.GetLastErrorMessage();
                }
            }
            emit NotificacionMostrar();
        }
        todos = todos && ok;
        dejarEventos();
    }
    return todos;
}

bool QDFTPc::SubirCarpeta(cFTP& ftp, ComandoFTP& c) {
    const QStringList nombres =
        QDir(c.DIRDESTINO.isEmpty() ? QStringLiteral(".") : c.DIRDESTINO)
            .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    bool todos = true;
    for (QString nombre : nombres) {
        Aviso(kSubiendo, QStringLiteral("Subiendo Información"), QStringLiteral("Subiendo ") + nombre, true);
        dejarEventos();
        QString local = c.DIRDESTINO + nombre;
        bool ok = ftp.FTPUploadFile(local, nombre);
        if (!ok) {
            ultimoError_ = ftp.GetLastErrorMessage();
            Aviso(kSubiendo, QStringLiteral("Subiendo "), kFallo + nombre, false);
            if (ftp.Abandonada()) {
                emit NotificacionMostrar();
                return false;
            }
            if (Conectar(ftp, c)) {
                local = c.DIRDESTINO + nombre;
                ok = ftp.FTPUploadFile(local, nombre);
                if (!ok) ultimoError_ = ftp.GetLastErrorMessage();
            }
            emit NotificacionMostrar();
        }
        todos = todos && ok;
        dejarEventos();
    }
    return todos;
}

bool QDFTPc::BajarCarpeta(cFTP& ftp, ComandoFTP& c) {
    ftp.GetDirectoryListing(QStringLiteral("*.*"));
    if (ftp.ListadoFallido()) {
        ultimoError_ = ftp.GetLastErrorMessage();
        return false;
    }
    const cDirList entradas = ftp.Directory();
    bool todos = true;
    for (const cDirItem& item : entradas) {
        if (item.Directory) continue;
        QString nombre = item.Filename.trimmed();
        // A name from the server never leaves the local folder.
        if (!EsNombreArchivoPlano(nombre)) {
            ultimoError_ = QStringLiteral("Nombre de archivo no válido: ") + nombre;
            todos = false;
            continue;
        }
        QString local = c.DIRDESTINO + nombre;
        if (!ftp.FTPDownloadFile(local, nombre)) {
            ultimoError_ = ftp.GetLastErrorMessage();
            todos = false;
            if (ftp.Abandonada()) break;
        }
    }
    return todos;
}

namespace {

// Notice operations run one after another in the order they were asked: the
// notice's load lets events run, and a call arriving meanwhile waits its turn
// instead of running inside the one under way.
void EnOrden(std::function<void()> f) {
    static std::deque<std::function<void()>> cola;
    static bool corriendo = false;
    cola.push_back(std::move(f));
    if (corriendo) return;
    corriendo = true;
    while (!cola.empty()) {
        std::function<void()> siguiente = std::move(cola.front());
        cola.pop_front();
        siguiente();
    }
    corriendo = false;
}

// Runs `f` in the application's thread: at once there, posted from any other.
// A posted call does not hang on the runner, so it arrives even when the
// runner is gone (a queued connection would be dropped with its sender).
void EnHiloDeAplicacion(std::function<void()> f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (QThread::currentThread() == app->thread()) {
        EnOrden(std::move(f));
    } else {
        QMetaObject::invokeMethod(app, [f = std::move(f)] { EnOrden(f); }, Qt::QueuedConnection);
    }
}

}  // namespace

void ConectarNotificacion(QDFTPc* runner) {
    QObject::connect(runner, &QDFTPc::TextosNotificacion, runner,
                     [](const QString& titulo, const QString& lblTitulo, const QString& lblInfo) {
                         EnHiloDeAplicacion([=] {
                             FrmNotificacionRecepcioon* v = NotificacionRecepcion();
                             v->setWindowTitle(titulo);
                             v->LblTitulo->setText(lblTitulo);
                             v->LblTitulo->repaint();
                             v->LblInfo->setText(lblInfo);
                             v->LblInfo->repaint();
                         });
                     }, Qt::DirectConnection);
    QObject::connect(runner, &QDFTPc::NotificacionMostrar, runner, [] {
        EnHiloDeAplicacion([] { MostrarNotificacion(NotificacionRecepcion(), 0, 220, 5, 6375, 2190); });
    }, Qt::DirectConnection);
    QObject::connect(runner, &QDFTPc::NotificacionCerrar, runner, [] {
        EnHiloDeAplicacion([] {
            // A notice never shown has nothing to close.
            if (FrmNotificacionRecepcioon* v = NotificacionRecepcionAbierta())
                MostrarNotificacion(v, 1, 220, 5, 6375, 2190);
        });
    }, Qt::DirectConnection);
    QObject::connect(runner, &QDFTPc::BarraNotificacion, runner, [](qint64 valor, qint64 maximo) {
        EnHiloDeAplicacion([=] { NotificacionRecepcion()->FijarBarra(valor, maximo); });
    }, Qt::DirectConnection);
    QObject::connect(runner, &QDFTPc::ProgresoNotificacion, runner, [](const QString& texto) {
        EnHiloDeAplicacion([=] { NotificacionRecepcion()->LblProgreso->setText(texto); });
    }, Qt::DirectConnection);
}

void EjecutarComandoFTP(const QString& comando, bool& fallo, QString& carpetaLista, QString* ultimoError) {
    QDFTPc runner;
    ConectarNotificacion(&runner);
    QObject::connect(&runner, &QDFTPc::AbrirVentanaFTP, [] { frmMainFTP::Mostrar(); });
    runner.EjecutarComandoFTP(comando, fallo, carpetaLista);
    if (!comando.trimmed().isEmpty()) frmMainFTP::CerrarAbierta();
    if (ultimoError) *ultimoError = runner.UltimoError();
}
