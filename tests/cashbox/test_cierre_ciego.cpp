// A blind user's "Cierre Z" on a box whose record is already closed: the
// record says who closed it. Closed by this blind user (their Z stopped
// after its close), the Z does what is left: the day's orders marked closed
// and the ticket of what the closing stored, nothing closed again. Closed by
// someone else, it is refused as a second closing, as before.
#include <gtest/gtest.h>

#include <QDateTime>

#include "CierreAperturaCaja.h"
#include "DiaDemoPrueba.h"
#include "ImprimeCierre.h"
#include "ModFormato.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "clsReporte.h"

namespace {

namespace CAC = CierreAperturaCaja;

class CierreCiegoRetomado : public DiaDemoPrueba {
protected:
    static inline const QDateTime kAlCerrar{QDate(2026, 12, 12), QTime(21, 0, 0)};
    static inline const QDateTime kAlReintentar{QDate(2026, 12, 12), QTime(21, 45, 0)};

    void SetUp() override {
        DiaDemoPrueba::SetUp();
        Estado().gCaja = QStringLiteral("1");
        ejecutar("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NOMBRE', 'DATOS', 'Demo')");
        ejecutar("UPDATE TA_USUARIOS SET cierreciego = 'SI' WHERE NOMBRE = 'CAJERO1'");
        EstablecerSalidaReporte(&salida);
        clsReporte::EstablecerCarpetaPlantillas({});
    }
    void TearDown() override {
        EstablecerSalidaReporte(nullptr);
        EstablecerFechaServidor(nullptr);
        DiaDemoPrueba::TearDown();
    }

    prueba::SalidaPdf salida;
};

// The record closed as `quien` closed it (the stop right after a blind Z's
// close leaves it so, the day's orders not marked), then CAJERO1, blind,
// runs "Cierre Z".
TEST_F(CierreCiegoRetomado, ABlindZOnTheRecordItsUserClosedDoesWhatIsLeftAndAnotherUsersIsRefused) {
    const QString registro = QStringLiteral(
        "SELECT IdCierre || '|' || FechaCierre || '|' || Usuario || '|' || TotalEfectivo || '|' || DifCaja FROM "
        "V_MV_CIERRECAJA WHERE IdCaja = '   1' AND FechaOperativa = '2026-12-12 00:00:00'");
    const QString dia = QStringLiteral(
        "SELECT ifnull(CERRADA, 0) || '|' || ifnull(USUARIO, '~') || '|' || ifnull(FECHAHORA, '~') FROM "
        "V_MV_COMANDACAB WHERE FECHA = '2026-12-12 00:00:00'");
    struct Caso {
        const char* quien;  // signed on at the close
        bool propio;
        const char* dice;  // the refusal names the closing
    };
    const Caso casos[] = {
        {"CAJERO1", true, nullptr},
        // The record names the user as the engine compares names.
        {"cajero1", true, nullptr},
        {"CAJERO2", false, "(Cierre X de CAJERO2, 12/12/2026 21:00): no se puede volver a cerrar."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.quien);
        ejecutar("UPDATE V_MV_COMANDACAB SET CERRADA = NULL, USUARIO = NULL, FECHAHORA = NULL");
        ASSERT_TRUE(CAC::ReabrirCaja(QStringLiteral("1"), kFecha));
        dialogos->mensajes.clear();
        const qsizetype impresos = salida.pdfs.size();

        EstablecerFechaServidor([] { return kAlCerrar; });
        Estado().gUsuario = QString::fromLatin1(c.quien);
        QString caja = QStringLiteral("1");
        qint32 id = 0;
        CAC::VerificaApertura(caja, kFecha, id);
        ASSERT_TRUE(CAC::CerrarCaja(caja, kFecha, id));
        const QString cerrado = valor(registro).toString();
        const QString diaAbierto = valor(dia).toString();
        ASSERT_FALSE(diaAbierto.startsWith(QStringLiteral("1|")));

        EstablecerFechaServidor([] { return kAlReintentar; });
        Estado().gUsuario = QStringLiteral("CAJERO1");
        CAC::ImprimeCierre(true, QStringLiteral("1"), kFecha, true);

        // The record as its closing stored it.
        EXPECT_EQ(valor(registro).toString(), cerrado);
        if (c.propio) {
            EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join(" / ").toStdString();
            EXPECT_EQ(valor(dia).toString(), QStringLiteral("1|CAJERO1|2026-12-12 21:45:00"));
            ASSERT_EQ(salida.pdfs.size(), impresos + 1);
            EXPECT_EQ(salida.titulos.last(), QStringLiteral("CZ80MM"));
            const QString texto = salida.texto(int(salida.pdfs.size() - 1));
            EXPECT_TRUE(texto.contains(QStringLiteral("No autorizado"))) << texto.toStdString();
            EXPECT_TRUE(texto.contains(QStringLiteral("CIERRE NRO: ") + QString::number(id))) << texto.toStdString();
        } else {
            ASSERT_EQ(dialogos->mensajes.size(), 1);
            EXPECT_TRUE(dialogos->mensajes[0].texto.endsWith(QString::fromUtf8(c.dice)))
                << dialogos->mensajes[0].texto.toStdString();
            EXPECT_EQ(valor(dia).toString(), diaAbierto);
            EXPECT_EQ(salida.pdfs.size(), impresos);
        }
    }
}

}  // namespace
