// The voucher print's choice of layout on a database another program takes
// just as one of the choice's lookups is sent: the purchase type's system,
// a delivery note's business unit and that unit's folder, the electronic
// mark and the unit of its point of sale, the report table. Each stops the
// print there with one message naming the lock, and nothing is shown; once
// the database is free the same print shows the layout the lookup chose.
#include <QDir>

#include "DespachoPrueba.h"
#include "ImprimirComprobante.h"
#include "TomaAlLeer.h"

using prueba::EntornoReporte;

namespace {

void escribir(const QString& ruta, const QString& texto) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("no se pudo escribir " + ruta.toStdString());
    f.write(texto.toUtf8());
}

// A sales layout: the voucher's rows and the staged ones of this workstation.
QString venta(const char* titulo) {
    return QStringLiteral("{{! reporte\norigen: V_MV_CPTE INNER JOIN AUX_MV_CPTE ON AUX_MV_CPTE.IDCOMPROBANTE = "
                          "V_MV_CPTE.IDCOMPROBANTE\norden: AUX_MV_CPTE.ID\n}}<p>%1</p>")
        .arg(QLatin1String(titulo));
}

// The boxes shown (the lock wait's own notice aside).
QStringList cajas(const DialogosGuion& d) {
    QStringList r;
    for (const auto& m : d.mensajes)
        if (m.tipo == QLatin1String("MsgBox")) r << m.texto;
    return r;
}

}  // namespace

TEST(FormularioNoLeido, AHeldLookupOfTheLayoutStopsThePrintWithOneMessageAndTheFreeOnePrintsItsLayout) {
    const QString kLock =
        QStringLiteral("Se superó el tiempo de espera de la solicitud de bloqueo: la base de datos está en uso por otra conexión.");
    const QString kNada = QStringLiteral("\r\nNo se imprimió ni se envió el comprobante.");
    struct Caso {
        const char* nombre;
        const char* tc;
        const char* id;
        const char* fecha;    // the electronic mark's date
        const char* lectura;  // the statement the other program takes the database at
        QString dicho;        // how the one message starts
        const char* impreso;  // the layout shown once the database is free
    };
    const QList<Caso> casos = {
        {"purchase type's system", "FCC", "000100001234A", "2021-03-01", "SELECT SISTEMA FROM V_TA_CPTE",
         "No se pudo leer el sistema del tipo de comprobante FCC: " + kLock + kNada, "FORMULARIO DE COMPRAS"},
        {"delivery note's business unit", "RM", "000100000001R", "2021-03-01", "SELECT UNEGOCIO FROM V_MV_CPTE",
         "No se pudo leer la unidad de negocio del remito 000100000001R: " + kLock + kNada, "REMITO DE LA UNIDAD"},
        {"delivery note unit's folder", "RM", "000100000001R", "2021-03-01", "V_TA_UNIDADNEGOCIO WHERE CODIGO=",
         "No se pudo leer la unidad de negocio 1: " + kLock + kNada, "REMITO DE LA UNIDAD"},
        {"electronic mark", "FC", "000100001234B", "2021-03-01", "select * from V_MV_CPTE_ELECTRONICOS",
         "No se pudo leer si el comprobante FC 000100001234B es electrónico: " + kLock + kNada,
         "FACTURA ELECTRONICA CON QR"},
        {"electronic unit of the point of sale", "FC", "000100001234B", "2021-02-28",
         "V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV)=",
         "No se pudo leer la unidad de negocio del punto de venta 0001: " + kLock + kNada,
         "FACTURA ELECTRONICA SIN QR"},
        // The report table keeps the common error dialog; leaving it stops.
        {"report table", "FC", "000100001234B", "2021-03-01", "SELECT * FROM TA_REPORTES",
         "Ha ocurrido el Siguiente Error (1222) " + kLock, "FACTURA ELECTRONICA CON QR"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntornoReporte e;
        // The program's layouts, and a business unit with layouts of its own.
        e.plantilla("CpteCompras", "<p>FORMULARIO DE COMPRAS</p>");
        e.plantilla("RP_CPTESER", "<p>series</p>");
        e.plantilla("RP_CpteObs", "<p>observaciones</p>");
        e.plantilla("RM-R", venta("REMITO GENERAL"));
        e.plantilla("FC-B", venta("FACTURA COMUN"));
        QDir unidad(e.salidas.path());
        ASSERT_TRUE(unidad.mkpath("unidad"));
        unidad.cd("unidad");
        escribir(unidad.filePath("RM-R.html"), venta("REMITO DE LA UNIDAD"));
        escribir(unidad.filePath("eFC-B.html"), venta("FACTURA ELECTRONICA CON QR"));
        escribir(unidad.filePath("eFC-B_SINQR.html"), venta("FACTURA ELECTRONICA SIN QR"));
        e.ejecutar("INSERT INTO V_TA_CPTE (CODIGO, SISTEMA) VALUES ('FCC','Compras')");
        e.ejecutar("INSERT INTO V_TA_UNIDADNEGOCIO (codigo,PDV,usaefc,ruta_reporte) VALUES ('   1','0001',1," +
                   gConexion().FormatoSQL(unidad.path() + "/") + ")");
        e.ejecutar(QString("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, UNEGOCIO) VALUES "
                           "('RM', '0001', '00000001', 'R', '000100000001R', '1')"));
        e.ejecutar(QString("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC,IDCOMPROBANTE,Fecha_CPTE) VALUES "
                           "('FC','000100001234B','%1')")
                       .arg(c.fecha));
        prueba::TomaAlLeer otro(e.estado.base.ruta(), c.lectura);
        ASSERT_TRUE(otro.abierta);

        auto imprimir = [&] {
            QString formulario = c.tc, formula;
            QStringList orden{QString()};
            qint16 destino = clsReporte::kPantalla;
            bool contable = false;
            return ImprimirComprobante(c.tc, c.id, "0", formulario, orden, formula, {QString()}, destino, false, "", "",
                                       contable, true, &e.reporte);
        };
        otro.Armar();
        EXPECT_EQ(imprimir(), ResultadoImpresion::Fallido);
        ASSERT_TRUE(otro.Tomo()) << "the other program never took the database";
        // One box, and only it: the boxes joined read as that one.
        EXPECT_EQ(cajas(e.dialogos.guion).join("\n---\n").toStdString(), c.dicho.toStdString());
        EXPECT_TRUE(e.salida.llamadas.isEmpty());

        otro.Soltar();
        e.dialogos->mensajes.clear();
        e.salida.llamadas.clear();
        EXPECT_EQ(imprimir(), ResultadoImpresion::Impreso);
        EXPECT_TRUE(cajas(e.dialogos.guion).isEmpty()) << cajas(e.dialogos.guion).join("\n---\n").toStdString();
        ASSERT_EQ(e.salida.llamadas.size(), 1);
        EXPECT_EQ(e.salida.llamadas[0].tipo, "Mostrar");
        EXPECT_TRUE(e.salida.llamadas[0].texto.contains(c.impreso)) << e.salida.llamadas[0].texto.toStdString();
    }
}
