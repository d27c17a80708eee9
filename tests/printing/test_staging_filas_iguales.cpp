// The rows the staging writes for the demo's vouchers, every column of every
// row, checked against the rows of the staging as it was before its reads
// and writes were reorganised for speed: a change that only makes the
// staging faster must leave them as they were, byte for byte and type for
// type.
#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include "DatosDemo.h"
#include "DatosDemoImpresion.h"
#include "DatosDemoRecibos.h"
#include "ReportePrueba.h"
#include "StagingComprobantes.h"
#include "clsEstacion.h"

namespace {

class StagingFilasIguales : public ::testing::Test {
protected:
    void SetUp() override {
        m_home = qgetenv("CIERRECAJA_HOME");
        m_habiaHome = qEnvironmentVariableIsSet("CIERRECAJA_HOME");
        // The authority's pictures of a data folder of the test's own, so
        // that the picture column is written and checked too.
        qputenv("CIERRECAJA_HOME", m_carpeta.path().toUtf8());
        for (const char* nombre : {"AFIP.PNG", "ARCA.PNG"}) {
            QFile f(m_carpeta.filePath(nombre));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("imagen ") + nombre);
        }
        qputenv("USER", "caja1");
        prueba::ReiniciarModulos();
        prueba::AbrirSqlite(gConexion(), base.ruta());
        Estado().gCantidadDecimales = "2";
    }
    void TearDown() override {
        prueba::ReiniciarModulos();
        qunsetenv("USER");
        if (m_habiaHome) qputenv("CIERRECAJA_HOME", m_home);
        else qunsetenv("CIERRECAJA_HOME");
    }

    // Every row of the staging tables as SQL literals (quote(): a text '0'
    // and a number 0 differ), in row order, the row number left out and the
    // workstation keys, which name this computer, shown by what they are.
    // The picture rows of the voucher only: other vouchers' stay.
    QStringList filas(const QString& tc, const QString& id) {
        const QString estacion = clsEstacion::NombrePC() + "|" + clsEstacion::UsuarioEstacion();
        const QString puesto = estacion.toUpper().left(50);
        QStringList r;
        auto leer = [&](const QString& tabla, const QString& donde) {
            QSqlQuery columnas(base.cn().BaseDatos());
            EXPECT_TRUE(columnas.exec("SELECT name FROM pragma_table_xinfo('" + tabla + "') ORDER BY cid"));
            QStringList nombres, citas;
            while (columnas.next()) {
                const QString n = columnas.value(0).toString();
                if (n.compare("ID", Qt::CaseInsensitive) == 0) continue;
                nombres << n;
                citas << "quote(" + n + ")";
            }
            QSqlQuery q(base.cn().BaseDatos());
            EXPECT_TRUE(q.exec("SELECT " + citas.join(',') + " FROM " + tabla + donde + " ORDER BY ID"));
            while (q.next()) {
                QStringList c;
                for (int i = 0; i < nombres.size(); ++i) {
                    QString v = q.value(i).toString();
                    if (nombres[i].compare("USUARIO", Qt::CaseInsensitive) == 0) {
                        if (v == "'" + estacion + "'") v = "<estación>";
                        else if (v == "'" + puesto + "'") v = "<puesto>";
                    }
                    c << v;
                }
                r << tabla + ": " + c.join('|');
            }
        };
        leer("AUX_MV_CPTE", {});
        leer("AUX_MV_CPTEQR", " WHERE TC = '" + tc + "' AND IDCOMPROBANTE = '" + id + "'");
        return r;
    }

    QByteArray m_home;
    bool m_habiaHome = false;
    QTemporaryDir m_carpeta;
    prueba::TemporalPropio temporal;
    BaseTemporal base{true};
};

TEST_F(StagingFilasIguales, TheDemoVouchersStageTheRowsTheyAlwaysStaged) {
    ASSERT_TRUE(DatosDemoImpresion::CargarComprobanteGrande(base.cn(), DatosDemo::Opciones{}, 100));
    const QString factura = base.valor("SELECT IDCOMPROBANTE FROM V_MV_CPTE_ELECTRONICOS").toString();
    const QString notaCredito = base.valor("SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = 'NC' ORDER BY ID LIMIT 1").toString();
    const QString grande = "009800000100B";
    ASSERT_EQ(factura.size(), 13);
    ASSERT_EQ(notaCredito.size(), 13);
    // Each run is checked on everything the station holds after it: the
    // runs that keep rows add to the rows of the runs before them.
    const struct {
        const char* nombre;
        const char* tc;
        QString id;
        const char* tarea;
        bool mantener;
        int filas;
        const char* huella;  // SHA-256 of the rows, one a line
    } casos[] = {
        {"electronic invoice with batches and series", "FC", factura, "", false, 15,
         "152fe175ac7ee051ab5cb602a400e1ba65d042009fbf1a95809afaefe7f58a2b"},
        {"credit note", "NC", notaCredito, "", false, 8,
         "0f11a2fff21ea6fb56fc8231c2d1a09a4002fcd95704679322d2dad36e398be8"},
        {"collection receipt", "CB", DatosDemoRecibos::kCobranza, "", false, 2,
         "eebdafc02b1f47475684f010a5fcaf6b18316533db841130f305250c572ad866"},
        {"delivery note with its order's supplies", "RM", DatosDemoImpresion::kRemito, "", false, 10,
         "6faba72fb6200f4f7f8aa15b0cde20c7e6589d6105647bcc46c3819d88e37ec5"},
        {"work order with tasks", "OT", DatosDemoImpresion::kOrdenTrabajo, "", false, 8,
         "5b47badee0b78e474908f3dae53ceae292ba99903b3fc5f0ce66ed96abb5b589"},
        {"one task of the work order", "OT", DatosDemoImpresion::kOrdenTrabajo, "T02", false, 6,
         "b5f3d431356a57f650d16d38e59fbadf54a2abbbaf46f083e612996bc0da87b4"},
        {"dollar budget", "PR", DatosDemoImpresion::kPresupuestoDolares, "", false, 6,
         "e71d6227c7712aff707a5892f12ff9a496a75bc4af57cf3b665802dde16693cb"},
        {"voucher of 100 lines", "FC", grande, "", false, 111,
         "e31bcd187558656cefbfa586af6c3db725efaa7356d584466d753b9500d6dc11"},
        {"the same voucher again over its kept rows", "FC", grande, "", true, 216,
         "b6c8817ae418fcf8b528820b538170a64d977b2b099a27e142faa53490e60bc4"},
        {"the invoice over kept rows of another voucher", "FC", factura, "", true, 230,
         "0688f7dde6f6a271727fb07925d4be041dca67b4a103490b05779a0ac9c13207"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ParametrosStaging p;
        p.TC = caso.tc;
        p.SucursalDesde = caso.id.left(4);
        p.NumeroDesde = caso.id.mid(4, 8);
        p.LetraDesde = caso.id.mid(12);
        p.IdTarea = caso.tarea;
        p.MantenerFilas = caso.mantener;
        QString motivo;
        ASSERT_TRUE(GeneraAuxiliarComprobantes(p, &motivo)) << motivo.toStdString();
        const QStringList f = filas(QString(caso.tc).leftJustified(4), caso.id);
        const QString huella =
            QCryptographicHash::hash(f.join('\n').toUtf8(), QCryptographicHash::Sha256).toHex();
        EXPECT_EQ(f.size(), caso.filas);
        EXPECT_EQ(huella.toStdString(), std::string(caso.huella)) << f.join('\n').toStdString();
    }
}

}  // namespace
