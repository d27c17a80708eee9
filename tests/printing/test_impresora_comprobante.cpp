/*
 * Checks how a voucher's printer is configured and found. A configuration row for the voucher type
 * and letter gives the printer text, the counts and the destination; the printer text splits into
 * name and port; the name is then sought among the installed printers. The configuration cases
 * read a scratch database, the search cases a list set by the test.
 */
#include "ImpresoraComprobante.h"
#include "ReportePrueba.h"
#include "clsEstacion.h"

using prueba::EntornoReporte;

namespace {

// Computed at run time because it depends on the machine and user running the tests.
QString estaEstacion() { return clsEstacion::NombrePC() + "|" + clsEstacion::UsuarioEstacion(); }

struct CasoConfig {
    const char* nombre;
    QStringList filas;  // VALUES lists of TA_CONFIG_IMP_CPTE; %E is this workstation
    QString estacion;   // passed in
    QString impresora;
    qint16 copias, lineas;
    QString destino;
};

TEST(ImpresoraComprobante, RowOfTheWorkstationThenOfEveryone) {
    // Halves round to the even number: 2.5 copies give 2 and 3.5 lines give 4. Without a row,
    // printer and copies are cleared while lines and destination keep the caller's 7 and "antes";
    // a row of blanks and NULLs overwrites all four.
    const QList<CasoConfig> casos = {
        {"workstation row wins",
         {"('FC','A','%E','Caja|USB001','2','40','Impresora')", "('FC','A',NULL,'Otra|LPT1','3','0','Pantalla')"},
         {}, "Caja|USB001", 2, 40, "Impresora"},
        {"NULL row serves", {"('FC','A',NULL,' Otra|LPT1 ','2.5','3.5',' Archivo ')"}, {}, "Otra|LPT1", 2, 4, "Archivo"},
        {"other workstation never used", {"('FC','A','OTRA|x','Caja|USB001','2','1','X')"}, {}, "", 0, 7, "antes"},
        {"no row keeps lines and destination", {}, {}, "", 0, 7, "antes"},
        {"blank and NULL counts give 0", {"('FC','A',NULL,NULL,'',NULL,NULL)"}, {}, "", 0, 0, ""},
        {"given station used unchanged", {"('FC','A','PC9|ana','P9','1','1','D9')"}, "PC9|ana", "P9", 1, 1, "D9"},
        {"apostrophe in a key is a value", {"('FC','A','x'' OR ''1''=''1','Mala','9','9','M')"}, "x' OR '1'='1", "Mala", 9, 9, "M"},
    };
    for (const CasoConfig& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntornoReporte e;
        // Each row is taken by value because replace() changes the text in place and the cases are
        // const.
        for (QString f : c.filas)
            e.ejecutar("INSERT INTO TA_CONFIG_IMP_CPTE (TC,LETRA,USUARIO,impresora,CantCopias,CantLineas,DestinoDefault) VALUES " +
                       f.replace("%E", estaEstacion()));
        // Leftover values go in, so that each case shows what the call overwrites and what it
        // leaves alone.
        QString impresora = "vieja", destino = "antes", estacion = c.estacion;
        qint16 copias = 5, lineas = 7;
        ObtieneImpresoraComprobante("FC", "A", impresora, copias, lineas, destino, estacion);
        EXPECT_EQ(impresora, c.impresora);
        EXPECT_EQ(copias, c.copias);
        EXPECT_EQ(lineas, c.lineas);
        EXPECT_EQ(destino, c.destino);
        // The station is an output as well: passed in empty, it comes back as this workstation's
        // key.
        EXPECT_EQ(estacion, c.estacion.isEmpty() ? estaEstacion() : c.estacion);
    }
}

TEST(ImpresoraComprobante, FindsInstalledOrRedirectedPrinter) {
    struct Caso {
        QList<ImpresoraInstalada> lista;
        QString nombre;
        bool hallada;
        QString real, puerto;
    };
    // A redirected printer is the wanted name followed by a last bracket that begins with "redir";
    // name and port then come from the list. A plain match ignores case and outer blanks but
    // returns the name as asked and leaves the port alone. A blank name is found when a printer is
    // installed, and not found when the list is empty.
    const QList<Caso> casos = {
        {{{"Caja (redirigido 2)", "TS001"}}, "Caja", true, "Caja (redirigido 2)", "TS001"},
        {{{" caja ", "X"}}, " CAJA ", true, " CAJA ", "USB001"},
        {{{"Caja (copia)", "X"}}, "Caja", false, "Caja", "USB001"},
        {{{"Caja (a) (redir 3)", "P"}}, "Caja (a)", true, "Caja (a) (redir 3)", "P"},
        {{{"Caja (redir 3) (a)", "P"}}, "Caja", false, "Caja", "USB001"},
        {{{"Otra", ""}}, "  ", true, "  ", "USB001"},
        {{}, "", false, "", "USB001"},
        {{}, "Caja", false, "Caja", "USB001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        EstablecerImpresorasInstaladas(&c.lista);
        QString real, puerto = "USB001";
        EXPECT_EQ(BuscaImpresora(c.nombre, real, puerto), c.hallada);
        EXPECT_EQ(real, c.real);
        EXPECT_EQ(puerto, c.puerto);
        EstablecerImpresorasInstaladas(nullptr);
    }
}

TEST(ImpresoraComprobante, PrinterTextSplitsAtFirstBar) {
    // Only the first bar splits, and both parts are trimmed: " Caja | LPT1|x " gives "Caja" and
    // "LPT1|x". Without a bar the port is empty.
    const QList<QStringList> casos = {
        {"Caja|USB001", "Caja", "USB001"}, {" Caja | LPT1|x ", "Caja", "LPT1|x"}, {"Caja", "Caja", ""}, {"", "", ""}};
    for (const QStringList& c : casos) {
        QString nombre, puerto;
        SeparaImpresora(c[0], nombre, puerto);
        EXPECT_EQ(nombre, c[1]) << c[0].toStdString();
        EXPECT_EQ(puerto, c[2]) << c[0].toStdString();
    }
}

}  // namespace
