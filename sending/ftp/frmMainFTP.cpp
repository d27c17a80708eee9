#include "frmMainFTP.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>

#include "EstiloLiviano.h"
#include "FrmMsg.h"
#include "FrmNotificacionRecepcioon.h"
#include "Twips.h"

namespace {

QPointer<frmMainFTP> g_ventana;

QLabel* Etiqueta(QWidget* padre, const QString& texto, const QRect& lugar) {
    auto* l = new QLabel(texto, padre);
    l->setGeometry(lugar);
    return l;
}

QLineEdit* Caja(QWidget* padre, const char* nombre, const QRect& lugar, bool oculta = false) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QLatin1String(nombre));
    c->setGeometry(lugar);
    if (oculta) c->setEchoMode(QLineEdit::Password);
    return c;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setGeometry(lugar);
    b->setAutoDefault(false);
    return b;
}

QRadioButton* Opcion(QWidget* padre, const char* nombre, const QString& texto, const QRect& lugar) {
    auto* o = new QRadioButton(texto, padre);
    o->setObjectName(QLatin1String(nombre));
    o->setGeometry(lugar);
    return o;
}

}  // namespace

frmMainFTP::frmMainFTP(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmMainFTP"));
    setFixedSize(twips::Tamano(8925, 7185));

    auto* marco = new QGroupBox(QStringLiteral("Propiedades de Conexion"), this);
    marco->setGeometry(twips::Rect(120, 0, 8655, 2655));
    Etiqueta(marco, QStringLiteral("Server:"), twips::Rect(120, 360, 975, 255));
    txtServer = Caja(marco, "txtServer", twips::Rect(1200, 360, 2295, 285));
    Etiqueta(marco, QStringLiteral("Usuario:"), twips::Rect(3720, 360, 855, 255));
    txtUser = Caja(marco, "txtUser", twips::Rect(4560, 360, 1935, 285));
    Etiqueta(marco, QStringLiteral("Password:"), twips::Rect(3720, 720, 975, 255));
    txtPassword = Caja(marco, "txtPassword", twips::Rect(4560, 720, 1935, 285), true);

    auto* frame2 = new QGroupBox(QStringLiteral("Modo de Transferecia de archivos"), marco);
    frame2->setGeometry(twips::Rect(240, 840, 3375, 855));
    optBin = Opcion(frame2, "optBin", QStringLiteral("Transferencia de archivos binarios"), twips::Rect(360, 240, 2895, 255));
    optAscii = Opcion(frame2, "optAscii", QStringLiteral("Transferencia de archivos ASCII"), twips::Rect(360, 480, 2895, 255));
    auto* frame3 = new QGroupBox(QStringLiteral("Modo de conexion"), marco);
    frame3->setGeometry(twips::Rect(240, 1680, 3375, 855));
    optActive = Opcion(frame3, "optActive", QStringLiteral("Conexion Activa"), twips::Rect(360, 240, 2535, 255));
    optPassive = Opcion(frame3, "optPassive", QStringLiteral("Conexion Pasiva"), twips::Rect(360, 480, 2295, 255));

    Etiqueta(marco, QStringLiteral("Proxy:"), twips::Rect(3840, 1680, 855, 255));
    TxtProxy = Caja(marco, "TxtProxy", twips::Rect(4680, 1680, 1815, 285), true);
    Etiqueta(marco, QStringLiteral("Password:"), twips::Rect(3840, 2040, 855, 255));
    TxtProxyPass = Caja(marco, "TxtProxyPass", twips::Rect(4680, 2040, 1815, 285), true);
    cmdConnect = Boton(marco, "cmdConnect", QStringLiteral("&Conectar"), twips::Rect(7080, 960, 1455, 375));
    cmdDisconnect = Boton(marco, "cmdDisconnect", QStringLiteral("&Desconectar"), twips::Rect(7080, 1440, 1455, 375));

    TxtDir = Caja(this, "TxtDir", twips::Rect(120, 2760, 8655, 285));
    lv = new QTreeWidget(this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setGeometry(twips::Rect(120, 3000, 8655, 2775));
    lv->setRootIsDecorated(false);
    lv->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Last Accessed"),
                         QStringLiteral("Attributes")});
    cmdDownload = Boton(this, "cmdDownload", QStringLiteral("Bajar Archivo del Servidor"), twips::Rect(120, 5880, 2175, 375));
    cmdDelete = Boton(this, "cmdDelete", QStringLiteral("Eliminar Item"), twips::Rect(2400, 5880, 1935, 375));
    cmdRefresh = Boton(this, "cmdRefresh", QStringLiteral("Refrescar Lista"), twips::Rect(6600, 5880, 2175, 375));
    cmdUpload = Boton(this, "cmdUpload", QStringLiteral("Subir Archivo al Server"), twips::Rect(120, 6360, 2175, 375));
    cmdRename = Boton(this, "cmdRename", QStringLiteral("Renombrar Archivo"), twips::Rect(2400, 6360, 1935, 375));
    cmdCreateDir = Boton(this, "cmdCreateDir", QStringLiteral("Crear un Directorio"), twips::Rect(6600, 6360, 2175, 375));
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(twips::Rect(120, 6840, 8655, 375));
    pb->setVisible(false);

    // The progress window takes the server's replies; nothing shows it.
    frmMsg = new FrmMsg(this);
    connect(&logica_.mFTP, &cFTP::RespuestaServidor, frmMsg, [this](const QString& r) {
        frmMsg->lblArchivo->setText(r);
        frmMsg->lblArchivo->repaint();
    });

    auto& l = logica_;
    connect(txtServer, &QLineEdit::textEdited, this, [&l](const QString& t) { l.txtServer = t; });
    connect(txtUser, &QLineEdit::textEdited, this, [&l](const QString& t) { l.txtUser = t; });
    connect(txtPassword, &QLineEdit::textEdited, this, [&l](const QString& t) { l.txtPassword = t; });
    connect(cmdConnect, &QPushButton::clicked, &l, &ClienteFTPInteractivo::Conectar);
    connect(cmdDisconnect, &QPushButton::clicked, &l, &ClienteFTPInteractivo::Desconectar);
    connect(cmdRefresh, &QPushButton::clicked, &l, &ClienteFTPInteractivo::RefreshList);
    connect(cmdDownload, &QPushButton::clicked, &l, &ClienteFTPInteractivo::Descargar);
    connect(cmdUpload, &QPushButton::clicked, &l, &ClienteFTPInteractivo::Subir);
    connect(cmdDelete, &QPushButton::clicked, &l, &ClienteFTPInteractivo::Eliminar);
    connect(cmdRename, &QPushButton::clicked, &l, &ClienteFTPInteractivo::Renombrar);
    connect(cmdCreateDir, &QPushButton::clicked, &l, &ClienteFTPInteractivo::CrearCarpeta);
    connect(optActive, &QRadioButton::clicked, &l, &ClienteFTPInteractivo::ModoActivo);
    connect(optPassive, &QRadioButton::clicked, &l, &ClienteFTPInteractivo::ModoPasivo);
    connect(optAscii, &QRadioButton::clicked, &l, &ClienteFTPInteractivo::TransferenciaASCII);
    connect(optBin, &QRadioButton::clicked, &l, &ClienteFTPInteractivo::TransferenciaBinaria);
    connect(lv, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!refrescando_) logica_.seleccion = item ? lv->indexOfTopLevelItem(item) : -1;
    });
    connect(lv, &QTreeWidget::itemDoubleClicked, &l, &ClienteFTPInteractivo::DobleClic);
    TxtDir->installEventFilter(this);
    connect(&l, &ClienteFTPInteractivo::Cambio, this, &frmMainFTP::Refrescar);

    AplicarEstiloLiviano(this, true, -1);
    Refrescar();
}

frmMainFTP::~frmMainFTP() = default;

bool frmMainFTP::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == TxtDir && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            logica_.CambiarCarpeta(TxtDir->text());
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmMainFTP::Refrescar() {
    refrescando_ = true;
    const ClienteFTPInteractivo& l = logica_;
    setWindowTitle(l.Caption);
    if (txtServer->text() != l.txtServer) txtServer->setText(l.txtServer);
    if (txtUser->text() != l.txtUser) txtUser->setText(l.txtUser);
    if (txtPassword->text() != l.txtPassword) txtPassword->setText(l.txtPassword);
    TxtDir->setText(l.TxtDir);
    optActive->setChecked(l.optActive);
    optPassive->setChecked(l.optPassive);
    optBin->setChecked(l.optBin);
    optAscii->setChecked(l.optAscii);

    if (lv->topLevelItemCount() != l.filas.size() ||
        (l.filas.size() > 0 && lv->topLevelItem(l.filas.size() - 1)->text(0) != l.filas.last().nombre)) {
        lv->clear();
        const QIcon carpeta = style()->standardIcon(QStyle::SP_DirIcon);
        const QIcon archivo = style()->standardIcon(QStyle::SP_FileIcon);
        for (const FilaFTP& f : l.filas) {
            auto* item = new QTreeWidgetItem(lv, {f.nombre, f.tamano, f.fecha, f.atributos});
            item->setIcon(0, f.carpeta ? carpeta : archivo);
        }
    }
    lv->setCurrentItem(l.seleccion >= 0 ? lv->topLevelItem(l.seleccion) : nullptr);

    pb->setVisible(l.pbVisible);
    FijarBarraBytes(pb, l.pbValor, l.pbMax);
    // While a transfer runs the commands wait.
    const bool libre = !l.Ocupado();
    for (QPushButton* b : {cmdConnect, cmdDisconnect, cmdDownload, cmdDelete, cmdRefresh, cmdUpload, cmdRename, cmdCreateDir})
        b->setEnabled(libre);
    lv->setEnabled(libre);
    TxtDir->setEnabled(libre);
    refrescando_ = false;
}

void frmMainFTP::closeEvent(QCloseEvent* e) {
    if (logica_.Ocupado()) {
        e->ignore();
        return;
    }
    logica_.mFTP.CloseConnection();
    QDialog::closeEvent(e);
}

frmMainFTP* frmMainFTP::Mostrar() {
    if (!g_ventana) {
        g_ventana = new frmMainFTP;
        g_ventana->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_ventana->show();
    g_ventana->raise();
    return g_ventana;
}

void frmMainFTP::CerrarAbierta() {
    if (g_ventana) g_ventana->close();
}

frmMainFTP* frmMainFTP::Abierta() { return g_ventana; }
