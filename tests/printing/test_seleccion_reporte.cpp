/*
 * Checks which report file is chosen for each of the four copies of a voucher, and what the
 * operator is told when a file is missing. Each case builds a fresh EntornoReporte, writes
 * templates, inserts the rows the choice depends on, and then calls NombreReporte or
 * VerificaArchivoReporte, since the answer comes from files and rows already in place. Expected
 * paths carry placeholders such as %P, expanded just before the comparison because the folders are
 * known only at run time. Messages are collected by the environment's dialogs, and their count is
 * part of the expected result.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ReportePrueba.h"
#include "Rutas.h"
#include "SeleccionReporte.h"
#include "clsEstacion.h"

using prueba::EntornoReporte;

namespace {

// The trailing slash is part of the value, because the tables write %P directly against the file
// name: "%PFC-A.rpt" becomes the folder, "/" and "FC-A.rpt".
QString prog() { return QDir(CarpetaInstalacion()).absolutePath() + "/"; }
QString estaEstacion() { return clsEstacion::NombrePC() + "|" + clsEstacion::UsuarioEstacion(); }

struct Caso {
    const char* nombre;
    QStringList plantillas;  // templates of the report folder
    QStringList filas;       // VALUES lists of TA_REPORTES; %E is this workstation
    // puesto goes in as the second argument of NombreReporte. With "x" there, the '%E|FC-A' row is
    // passed over and the plain 'FC-A' row answers; with an empty text the workstation row wins.
    QString reporte, puesto;
    QString resultado;       // %P is the program folder
    QStringList items;
    // This is not simply one message per copy: LiqOpg gives 3, for its three copies without a
    // template, while XYZ-A, with neither row nor default, gives 5 for four copies.
    int mensajes;
};

TEST(SeleccionReporte, ChoosesTheReportFileOfEachCopy) {
    // A bare name in a row is completed with program folder and extension, 'B' to "%PB.rpt", while
    // 'A.rpt' comes back as written. Names with a folder part, such as '../x.rpt', are refused
    // even though a template x exists, and FC-A.rpt takes their place.
    const QList<Caso> casos = {
        {"workstation row first", {"A", "B", "FC-A"},
         {"('%E|FC-A','A.rpt','B.rpt',NULL,'')", "('FC-A','B.rpt',NULL,NULL,NULL)"}, "FC-A", "",
         "A.rpt", {"A.rpt", "B.rpt", "%PFC-A.rpt", "%PFC-A.rpt"}, 0},
        {"with a workstation given the plain row", {"A", "B", "C"},
         {"('%E|FC-A','A.rpt',NULL,NULL,NULL)", "('FC-A','B','C','','C.rpt')"}, "FC-A", "x",
         "%PB.rpt", {"%PB.rpt", "%PC.rpt", "%PFC-A.rpt", "C.rpt"}, 1},
        {"empty columns repeat the copy before", {"A", "C"}, {"('FC-A','A','',NULL,NULL)", "('FC-B','A','','C',NULL)"},
         "FC-B", "", "%PA.rpt", {"%PA.rpt", "%PA.rpt", "%PC.rpt", "%PC.rpt"}, 0},
        {"electronic name drops its prefix", {"FC-E"}, {}, "EEFC-E", "", "%PFC-E.rpt",
         {"%PFC-E.rpt", "%PFC-E.rpt", "%PFC-E.rpt", "%PFC-E.rpt"}, 0},
        {"LiqOpg served by PG-X", {"L"}, {"('PG-X','L',NULL,NULL,NULL)"}, "LiqOpg", "", "%PL.rpt",
         {"%PL.rpt", "%PLiqOpg.rpt", "%PLiqOpg.rpt", "%PLiqOpg.rpt"}, 3},
        {"no row: type default", {"FC"}, {}, "FC-A", "", "%PFC.RPT",
         {"%PFC.RPT", "%PFC.RPT", "%PFC.RPT", "%PFC.RPT"}, 0},
        {"no row and no default", {}, {}, "XYZ-A", "", "%PXYZ-A.rpt",
         {"%PXYZ-A.rpt", "%PXYZ-A.rpt", "%PXYZ-A.rpt", "%PXYZ-A.rpt"}, 5},
        {"purchase type", {"CpteCompras"}, {}, "FCC-A", "", "%PCpteCompras.RPT",
         {"%PCpteCompras.RPT", "%PCpteCompras.RPT", "%PCpteCompras.RPT", "%PCpteCompras.RPT"}, 0},
        {"a name from the data never leaves its folder", {"FC-A", "x"},
         {"('FC-A','../x.rpt','sub/x','..\\x.rpt',NULL)"}, "FC-A", "", "%PFC-A.rpt",
         {"%PFC-A.rpt", "%PFC-A.rpt", "%PFC-A.rpt", "%PFC-A.rpt"}, 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new environment for each case, so that the rows and templates of one cannot answer for
        // the next.
        EntornoReporte e;
        for (const QString& p : c.plantillas) e.plantilla(p, "<p>" + p + "</p>");
        e.ejecutar("INSERT INTO V_TA_CPTE (CODIGO, SISTEMA) VALUES ('FCC','Compras')");
        // f is a copy because QString::replace changes the text in place and the table is const.
        for (QString f : c.filas)
            e.ejecutar("INSERT INTO TA_REPORTES (NOMBRE,Archivo,Archivo2,Archivo3,Archivo4) VALUES " +
                       f.replace("%E", estaEstacion()));
        QStringList items;
        // The text stands in for an empty optional. No case expects it, so a failed read shows up
        // as a plain mismatch.
        const QString r = NombreReporte(c.reporte, c.puesto, items, {}).value_or("(no leído)");
        EXPECT_EQ(r, QString(c.resultado).replace("%P", prog()));
        QStringList esperados;
        for (QString i : c.items) esperados << i.replace("%P", prog());
        EXPECT_EQ(items, esperados);
        EXPECT_EQ(e.dialogos->mensajes.size(), c.mensajes) << e.dialogos->textosMostrados().join("\n").toStdString();
    }
}

TEST(SeleccionReporte, MissingFileMessageAsTheOperatorSeesIt) {
    EntornoReporte e;
    e.plantilla("FC-A", "<p>x</p>");
    EXPECT_EQ(VerificaArchivoReporte("NoEsta", "FC-A"), prog() + "FC-A.rpt");
    // Stops here on a wrong count, since the next lines index the first message.
    ASSERT_EQ(e.dialogos->mensajes.size(), 1);
    EXPECT_EQ(e.dialogos->mensajes[0].titulo, "Aviso al Operador");
    EXPECT_EQ(e.dialogos->mensajes[0].texto,
              "No se encuentra el Archivo " + prog() + "NoEsta.rpt (FC-A) por favor verifique la configuracion de "
              "Reportes\r\n Se tomara en su lugar el formulario " + prog() + "FC-A.rpt");
}

TEST(SeleccionReporte, AReportFilePrintsFromWhereItIsWithNothingCopied) {
    EntornoReporte e;
    QTemporaryDir temp, otra;
    // A null QByteArray means TEMP was not set at all; at the end it is then removed again rather
    // than set to an empty text.
    const QByteArray antes = qgetenv("TEMP");
    qputenv("TEMP", temp.path().toUtf8());
    e.plantilla("FC-A", "<p>uno</p>");
    EXPECT_EQ(VerificaArchivoReporte("", "FC-A"), prog() + "FC-A.rpt");
    // A report file of its own folder keeps that folder's template.
    QFile f(QDir(otra.path()).filePath("FC-A.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<p>de la unidad de negocio</p>");
    f.close();
    // No FC-A.rpt is written, only FC-A.html beside it: a report counts as present through its
    // template.
    const QString propio = QDir(otra.path()).filePath("FC-A.rpt");
    EXPECT_EQ(VerificaArchivoReporte(propio, "FC-A"), propio);
    EXPECT_TRUE(ExisteArchivoReporte(propio));
    EXPECT_TRUE(e.dialogos->mensajes.isEmpty());
    // The temporary folder gets no copies.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    if (antes.isNull()) qunsetenv("TEMP");
    else qputenv("TEMP", antes);
}

// Electronic invoices and delivery notes: the folders of the business unit
// and of the configuration choose the layout.
TEST(SeleccionReporte, ElectronicAndDeliveryNoteFolders) {
    struct CasoCarpeta {
        const char* nombre;
        QString reporte, id, fecha;  // fecha: Fecha_CPTE of an electronic voucher, blank for none
        QString unidad;              // VALUES of V_TA_UNIDADNEGOCIO (codigo,PDV,usaefc,ruta_reporte); %U unit folder
        QString cfgCarpeta;          // RUTA_FORMULARIOS_EFACTURA: "%C" the configured folder
        bool filaEstacion;
        QString resultado;           // %P program, %U unit folder, %C configured folder
        QString item;
    };
    // 2021-03-01 is the first day that takes eFC-B; the day before takes eFC-B_SINQR. For invoices
    // the unit's folder counts when the third value of its row is 1, while a delivery note is sent
    // there with a 0.
    const QList<CasoCarpeta> casos = {
        {"before the QR date", "FC-B", "000100001234B", "2021-02-28", {}, "%C", false, "%CeFC-B_SINQR.RPT", "%CeFC-B_SINQR.RPT"},
        {"from the QR date on", "FC-B", "000100001234B", "2021-03-01", {}, "%C", false, "%CeFC-B.RPT", "%CeFC-B.RPT"},
        {"the unit's own folder", "FC-B", "000100001234B", "2021-03-01", "('   1','0001',1,'%U')", "%C", false,
         "%UeFC-B.RPT", "%UeFC-B.RPT"},
        {"unit without e-invoices takes the configured folder", "FC-B", "000100001234B", "2021-03-01",
         "('   1','0001',0,'%U')", "%C", false, "%CeFC-B.RPT", "%CeFC-B.RPT"},
        {"no unit after a workstation row: its files stand", "FC-B", "000100001234B", "2021-03-01", {}, "%C", true,
         "%PFC-B.rpt", "%PFC-B.rpt"},
        {"delivery note in its unit's folder", "RM-R", "000100000001R", {}, "('   1','0001',0,'%U')", "%C", false,
         "%PRM-R.rpt", "%URM-R.rpt"},
        {"delivery note, unit without folder", "RM-R", "000100000001R", {}, "('   1','0001',0,'')", "%C", false,
         "%CRM-R.rpt", "%CRM-R.rpt"},
    };
    for (const CasoCarpeta& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntornoReporte e;
        QTemporaryDir unidad, config;
        for (const char* n : {"eFC-B", "eFC-B_SINQR", "RM-R"}) {
            // Both folders get the same three templates, so the path alone tells which folder was
            // chosen.
            for (QTemporaryDir* d : {&unidad, &config}) {
                QFile f(QDir(d->path()).filePath(QString(n) + ".html"));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("<p>x</p>");
            }
        }
        e.plantilla("FC-B", "<p>x</p>");
        e.plantilla("RM-R", "<p>x</p>");
        auto poner = [&](QString t) {
            return t.replace("%P", prog()).replace("%U", unidad.path() + "/").replace("%C", config.path() + "/");
        };
        e.ejecutar("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('RUTA_FORMULARIOS_EFACTURA','DATOS','" +
                   poner(c.cfgCarpeta) + "')");
        if (!c.unidad.isEmpty())
            e.ejecutar("INSERT INTO V_TA_UNIDADNEGOCIO (codigo,PDV,usaefc,ruta_reporte) VALUES " + poner(c.unidad));
        if (!c.fecha.isEmpty())
            e.ejecutar("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC,IDCOMPROBANTE,Fecha_CPTE) VALUES ('FC','" + c.id + "','" +
                       c.fecha + "')");
        if (c.filaEstacion)
            e.ejecutar("INSERT INTO TA_REPORTES (NOMBRE,Archivo,Archivo2,Archivo3,Archivo4) VALUES ('" + estaEstacion() +
                       "|FC-B','FC-B','FC-B','FC-B','FC-B')");
        // The delivery note cases also need the voucher itself, with its business unit; the
        // invoice cases run without a row in V_MV_CPTE.
        if (c.reporte == "RM-R")
            e.estado.sql("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, IMPORTE, "
                         "CondicionIva, DOCUMENTONUMERO, UNEGOCIO) VALUES ('RM','0001','00000001','R','" + c.id +
                         "',0,'2026-12-12 00:00:00',0,'1','','1')");
        QStringList items;
        // The returned name and the list can differ: for a delivery note in its unit's folder the
        // name stays at %PRM-R.rpt while the four copies point to %URM-R.rpt.
        EXPECT_EQ(NombreReporte(c.reporte, "", items, c.id), poner(c.resultado));
        EXPECT_EQ(items, QStringList(4, poner(c.item)));
        EXPECT_TRUE(e.dialogos->mensajes.isEmpty()) << e.dialogos->textosMostrados().join("\n").toStdString();
    }
}

}  // namespace
