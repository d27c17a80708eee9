#pragma once
// The closing report's tests on a shop day made from a seed (GeneradorDias):
// each seed a fresh scratch database with its day, the main connection on
// it, and the transfer program's hand-over of a box's closing. Built on the
// report's own test set-up (InformePrueba.h, tests/closing_report), which a
// test that includes this has on its include path.
#include <QString>

#include "GeneradorDias.h"
#include "InformePrueba.h"

namespace prueba {

class InformeDiaGenerado : public InformeBase {
protected:
    // A fresh database holding the day of `semilla`, every box shown to
    // CAJERO1 (the closing by date range with `rango`), the main connection
    // on it; false, said, when the day could not be made or opened. The rows
    // booked between the re-opened box's two closings are written too,
    // unless `sinDiferidas` (the test then writes them after its re-open).
    bool prepararDia(quint32 semilla, bool rango = false, bool sinDiferidas = false) {
        gConexion().Cerrar();
        gCacheCfg() = CacheConfiguracion{};
        gCacheCfgCargada() = false;
        base = std::make_unique<BaseTemporal>(false);
        QString error;
        if (!GenerarDia(base->cn().BaseDatos(), semilla, dia, &error, formas)) {
            ADD_FAILURE() << "seed " << semilla << ": " << error.toStdString();
            return false;
        }
        if (!sinDiferidas && !EscribirDiferidas(base->cn().BaseDatos(), dia, &error)) {
            ADD_FAILURE() << "seed " << semilla << ": " << error.toStdString();
            return false;
        }
        ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('VERTODASCAJAS_CAJERO1', "
                                "'DATOS', 'SI')"));
        if (rango)
            ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('CIERRE_CAJA_RANGO_FECHA', "
                                    "'DATOS', 'SI')"));
        abrirPrincipal();
        return !HasFatalFailure();
    }

    // The receipt of box `c`'s day that a closing over chosen vouchers
    // leaves out (the seed picks which); empty when the box has none.
    static QString reciboFuera(const CajaGenerada& c, quint32 semilla) {
        QString fuera;
        for (const QString& k : c.recibos)
            if (fuera.isEmpty() || (qHash(k) ^ semilla) % 3 == 0) fuera = k;
        return fuera;
    }
    // The condition that a ledger line (alias a) is not of the voucher
    // `clave` ("CB-000100000003X").
    static QString otroQue(const QString& clave) {
        return QStringLiteral("NOT (rtrim(a.TC) || '-' || a.SUCURSAL || a.NUMERO || a.LETRA) = '%1'").arg(clave);
    }

    // The transfer program's hand-over of box `c`'s closing: the box's lines
    // (alias a) up to the operating date that none marked yet and that meet
    // `condicion`, marked with the closing's id.
    void entregar(const CajaGenerada& c, const QString& condicion) {
        ejecutar(QStringLiteral("UPDATE MV_ASIENTOS AS a SET OrdenDeCompra = '%1' WHERE a.FECHA <= '%2' AND "
                                "a.OrdenDeCompra IS NULL AND a.IdCajas = '%3' AND ")
                     .arg(c.idCierre)
                     .arg(dia.FechaSql(), c.codigo) +
                 condicion);
    }

    DiaGenerado dia;
    // Shapes the test asks for on top of each seed's day (none by default).
    FormasDia formas;
};

}  // namespace prueba
