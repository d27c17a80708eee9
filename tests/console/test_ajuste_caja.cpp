#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include "../cashbox/DiaDemoPrueba.h"
#include "ComandosCaja.h"
#include "FrmSalidaCaja.h"
#include "ModFormato.h"
#include "ProgramadorEsperas.h"

namespace {

struct Consola : IConsolaCaja {
    QString fecha = QStringLiteral("12/12/2026");
    QString desde, hasta;
    QString TextoFecha() const override { return fecha; }
    QString TextoCaja() const override { return QStringLiteral("   1    CAJA 1"); }
    QString CajaReporte() const override { return QStringLiteral("   1"); }
    QString FechaReporte() const override { return fecha; }
    void FijarCajaReporte(const QString&) override {}
    bool CierreCajaRango() const override { return false; }
    QString& FhRangoDesde() override { return desde; }
    QString& FhRangoHasta() override { return hasta; }
    QString ComprobantesIncluidos() const override { return {}; }
    void Aceptar() override {}
    void Imprimir() override {}
    void Mensaje() override {}
    void EnviarInformacion() override {}
};

// Each wait comes due once the event loop that asked for it runs.
struct ProgramadorInmediato : IProgramadorEsperas {
    ProgramadorInmediato() { EstablecerProgramadorEsperas(this); }
    ~ProgramadorInmediato() override { EstablecerProgramadorEsperas(nullptr); }
    int Programar(qint64, std::function<void()> alVencer) override {
        QTimer::singleShot(0, std::move(alVencer));
        return 1;
    }
    void Cancelar(int) override {}
};

class AjusteCaja : public DiaDemoPrueba {
protected:
    void SetUp() override {
        DiaDemoPrueba::SetUp();
        Estado().gCaja = QStringLiteral("1");
        // The server's clock is a week on: the console's date must win.
        EstablecerFechaServidor([] { return QDateTime(QDate(2026, 12, 19), QTime(9, 0)); });
        for (const auto& [clave, valor] : {std::pair{"FECHAOPERDESDE", "01/12/2026"}, std::pair{"FECHAOPERHASTA", "31/12/2026"}})
            ejecutar(QString("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                         .arg(clave, valor));
    }
    void TearDown() override {
        FrmSalidaCaja::EstablecerMostrador(nullptr);
        EstablecerFechaServidor(nullptr);
        DiaDemoPrueba::TearDown();
    }
};

TEST_F(AjusteCaja, OpensTheCashMovementWindowWithTheConsolesDefaultsAndSaves) {
    Consola consola;
    ComandosCaja comandos(consola);
    ProgramadorInmediato reloj;
    const int siguiente = valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'CC'").toInt();
    QString numero;
    int vistas = 0;
    FrmSalidaCaja::EstablecerMostrador([&](FrmSalidaCaja& v) {
        ++vistas;
        SalidaCaja& s = v.Logica();
        auto texto = [&](const char* campo) { return SalidaCaja::Texto(s.Campo(campo)); };
        EXPECT_EQ(texto("TC").trimmed(), "CC");
        EXPECT_NE(v.lblTC->text(), "...");
        EXPECT_EQ(texto("Cuenta"), "1110101");
        EXPECT_NE(v.lblcuenta->text(), "...");
        EXPECT_EQ(texto("CuentaContra"), "511");
        EXPECT_EQ(texto("Fecha"), "12/12/2026");
        EXPECT_EQ(texto("NUMERO").toInt(), siguiente);
        numero = texto("NUMERO");
        SalidaCaja::FijarTexto(s.Campo("Importe"), "-150");
        s.EjecutarComando("GRABAR");
        EXPECT_FALSE(s.HayError) << dialogos->textosMostrados().join('|').toStdString();
        s.EjecutarComando("SALIR");
    });
    comandos.AjusteCaja();
    EXPECT_EQ(vistas, 1);
    EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->textosMostrados().join('|').toStdString();
    const QString donde = "TC = 'CC' AND NUMERO = '" + numero + "'";
    EXPECT_EQ(valor("SELECT count(*) FROM MV_ASIENTOS WHERE IMPORTE = 150 AND CabImporte = -150 AND " + donde).toInt(), 2);
    EXPECT_EQ(valor("SELECT CUENTA || [DEBE-HABER] FROM MV_ASIENTOS WHERE SECUENCIA = 1 AND " + donde).toString(),
              "1110101H");
    EXPECT_EQ(valor("SELECT substr(FECHA, 1, 10) FROM MV_ASIENTOS WHERE " + donde).toString(), "2026-12-12");
    EXPECT_EQ(valor("SELECT count(*) FROM V_MV_CTROL_CPTE WHERE " + donde).toInt(), 1);
    EXPECT_EQ(valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'CC'").toInt(), siguiente + 1);
    // The unload kept the window's values for the user.
    EXPECT_GT(valor("SELECT count(*) FROM TA_CONFIG_FORM WHERE FORMULARIO LIKE 'FrmSalidaCaja%'").toInt(), 0);
}

}  // namespace
