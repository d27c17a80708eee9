#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "Dialogos.h"
#include "Esquema.h"
#include "EstadoEjecucion.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("cierrecaja"));
    QApplication::setOrganizationName(QStringLiteral("cierrecaja"));

    QString error;
    if (!Esquema::AsegurarBaseEmbebida(&error)) {
        Dialogos().MsgBox(error, vb::vbCritical, QStringLiteral("Atencion"));
        return 1;
    }

    clsConexionBD& cn = gConexion();
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.BaseConexion = Esquema::RutaBaseEmbebida();
    if (!cn.OpenServerADODB(false, 3, {}, true)) return 1;

    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Cierre de Caja"));
    auto* texto = new QLabel(QStringLiteral("Base de datos: %1").arg(cn.BaseConexion));
    texto->setMargin(24);
    ventana.setCentralWidget(texto);
    ventana.show();
    return app.exec();
}
