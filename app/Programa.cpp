#include "Programa.h"

#include <QApplication>

#include "CifrarClave.h"
#include "Esquema.h"
#include "Dialogos.h"
#include "FinPrograma.h"
#include "FrmCierreUnif.h"
#include "FrmConsCpteVtasDetalle.h"
#include "FrmDetalleCaja.h"
#include "VisorCtrlDiff.h"
#include "ModConsultasGuardadas.h"
#include "ModInicio.h"
#include "ModLanzador.h"
#include "ModVexaCore.h"
#include "Reloj.h"
#include "TraduccionesQt.h"
#include "VentanaEnPantalla.h"

int EjecutarPrograma(int argc, char** argv) {
    FijarZonaHorariaDelSistema();
    // The administrator's command needs no window nor display.
    if ((argc == 2 || argc == 3) && QString::fromLocal8Bit(argv[1]) == kOpcionCifrarClave &&
        (argc == 2 || QString::fromLocal8Bit(argv[2]) == kOpcionNuevaLlave)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("cierrecaja"));
        return ComandoCifrarClave(argc == 3);
    }
    // The report's browser shares its drawing context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // On the heap and handed to the program's end, which every road passes
    // (TerminarPrograma ends the process from inside the event loop): the
    // end takes the windows and their browsers down first, the application
    // last.
    AdoptarAplicacion(new QApplication(argc, argv));
    QApplication::setApplicationName(QStringLiteral("cierrecaja"));
    QApplication::setOrganizationName(QStringLiteral("cierrecaja"));
    QApplication::setApplicationVersion(QStringLiteral(CIERRECAJA_VERSION));
    CargarTraduccionesQt();
    // Whatever its layout asks, a window opens inside the screen it opens on.
    AjustarVentanasAPantalla();

    // The saved column sets live above the start-up library, so their
    // writer is handed to it here.
    EstablecerGrabaConsultasPorDefecto([] { GrabaConsultasPorDefecto(); });
    // Edge commands for the suite's web modules sign on with a ticket first.
    EstablecerAbrirModuloVexaCore(AbrirModuloVexaCore);
    // The viewers a voucher link opens live above the console too.
    FrmConsCpteVtasDetalle::Registrar();
    VisorCtrlDiff::Registrar();

    // However the program reaches an embedded database (the sign-on, the
    // start-up window's list, a viewer's own connection ...), the file is
    // brought to the last step of the schema as it is opened.
    Esquema::ActualizarEnCadaApertura();

    // Started with no parameters (as from the README), the program works on
    // its embedded database, made and registered the first time.
    if (LineaComando().trimmed().isEmpty() && !UsarBaseEmbebida()) return FinalizarPrograma(1);

    int codigo = 0;
    {
        FrmCierreUnif inicio(CrearConsolaDetalleCaja);
        inicio.Cargar();
        codigo = QApplication::exec();
    }
    return FinalizarPrograma(codigo);
}
