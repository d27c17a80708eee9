// A cash desk of its own for the concurrent-save test: saves `cantidad`
// cash movements on the database file, back to back, each numbered as the
// cash movement window does (the books' proposal shown, taken again under
// the write lock), and prints how each save ended.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "GrabaComprobante.h"
#include "Numeracion.h"
#include "clsConexionBD.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    // A prompt here would be a failure of the save: it is recorded, never shown.
    DialogosGuion dialogos;
    for (int i = 0; i < 100; ++i) dialogos.respuestas << vb::vbCancel;
    EstablecerDialogos(&dialogos);
    clsConexionBD& cn = gConexion();
    cn.ServidorConexion = QStringLiteral("SQLITE");
    cn.BaseConexion = QString::fromLocal8Bit(argv[1]);
    if (!cn.OpenServerADODB(false, 1, {}, false)) return 3;
    const int cantidad = QByteArray(argv[2]).toInt();
    clsNumeracion numeracion(&cn);
    int grabados = 0, duplicados = 0, fallidos = 0;
    for (int i = 0; i < cantidad; ++i) {
        GrabaComprobante::Comprobante c;
        c.tc = QStringLiteral("CC");
        c.fecha = QStringLiteral("12/12/2026");
        bool modifica = false;
        numeracion.Obtener_Nro_Comprobante(c.tc, c.sucursal, c.numero, c.letra, modifica, true, {});
        c.numeroDelTalonario = true;
        const auto s = GrabaComprobante::Grabar(numeracion, cn, c, [&](const GrabaComprobante::Registracion& r) {
            QStringList filas;
            int secuencia = 0;
            for (const char* lado : {"H", "D"})
                filas << QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA, CUENTA, "
                                        "[DEBE-HABER], IMPORTE, MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]) "
                                        "VALUES (%1, %2, %3, %4, %5, '1110101', %6, 10, %7, %8, %9, %10)")
                             .arg(cn.FormatoSQL(c.tc), cn.FormatoSQL(c.sucursal), cn.FormatoSQL(c.numero),
                                  cn.FormatoSQL(c.letra))
                             .arg(++secuencia)
                             .arg(cn.FormatoSQL(QString::fromLatin1(lado)))
                             .arg(r.mesOperativo)
                             .arg(r.periodo)
                             .arg(cn.FormatoSQL(r.tipoReg))
                             .arg(r.numeroAsiento);
            return filas;
        });
        if (s.resultado == GrabaComprobante::Resultado::Grabado) ++grabados;
        else if (s.resultado == GrabaComprobante::Resultado::NumeroDuplicado) ++duplicados;
        else ++fallidos;
    }
    // A prompt (a question, a message to read) is counted apart from the
    // notice of a wait: how long another desk holds the file, and so whether
    // a wait lasts long enough to be told, is the machine's pace.
    int preguntas = 0, avisos = 0;
    for (const auto& m : std::as_const(dialogos.mensajes)) ++(m.tipo == QLatin1String("Aviso") ? avisos : preguntas);
    std::printf("grabados=%d duplicados=%d fallidos=%d mensajes=%d avisos=%d\n", grabados, duplicados, fallidos,
                preguntas, avisos);
    for (const auto& m : std::as_const(dialogos.mensajes)) std::printf("%s\n", qPrintable(m.texto));
    std::fflush(stdout);
    EstablecerDialogos(nullptr);
    cn.Cerrar();
    // The run-time state is a static the program never tears down after Qt
    // has gone: the desk ends here, its work committed and reported.
    std::_Exit(0);
}
