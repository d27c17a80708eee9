#pragma once
// The viewers' tests work on the demo day (its own settings, the business
// name among them), the main connection open and the clock fixed at the
// day's close.
#include "EnlacesInforme.h"
#include "InformePrueba.h"
#include "Reloj.h"

namespace prueba {

class DiaDemoVisor : public InformeBase {
protected:
    void SetUp() override {
        InformeBase::SetUp();
        ASSERT_TRUE(cargarDiaDemo()) << base->cn().UltimoError().descripcion.toStdString();
        abrirPrincipal();
    }
    // The day's invoice with a task: the demo's showcase.
    QString facturaConTarea() {
        return valor(QStringLiteral("SELECT IDCOMPROBANTE FROM V_MV_CPTETAREAS WHERE TC = 'FC'")).toString();
    }
    static EnlacesInforme::ClaveComprobante clave(const QString& tc, const QString& id) {
        return {tc, id.left(4), id.mid(4, 8), id.mid(12), {}};
    }
    // The console shows the user's stored display options: the cashier has
    // the sales detail ticked, as they would have left it in the panel.
    void marcarDetalleVentas() {
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('CIERECAJA_CAJERO1_DETALLE', "
                                "'DATOS', '1')"));
    }
    // The shop mails through a plain loopback server on `puerto`, from
    // "cierres@laesquina.demo".
    void correoLoopback(int puerto) {
        ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('email_de', 'email_server', "
                                "'eMail_OtroServer', 'email_puerto', 'eMail_SSL', 'email_usuario')"));
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('email_de', 'DATOS', "
                                "'cierres@laesquina.demo'), ('email_server', 'DATOS', 'OTRO'), ('eMail_OtroServer', "
                                "'DATOS', '127.0.0.1'), ('email_puerto', 'DATOS', '%1'), ('eMail_SSL', 'DATOS', 'NO'), "
                                "('email_usuario', 'DATOS', 'caja@tienda.test')")
                     .arg(puerto));
    }
    RelojFijo reloj{QDateTime(QDate(2026, 12, 12), QTime(20, 0))};
};

}  // namespace prueba
