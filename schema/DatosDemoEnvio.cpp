#include "DatosDemoEnvio.h"

#include <QSqlQuery>

#include "InsercionDemo.h"
#include "clsConexionBD.h"

namespace DatosDemoEnvio {

bool Cargar(clsConexionBD& conexion) {
    // The search contacts already exist: they gain the mail columns.
    const QList<QVariantList> datos = {
        {QStringLiteral("ENCARGADA DE COMPRAS"), QStringLiteral("11 5555-1234"), QStringLiteral("marta.suarez@demo.test"), 1},
        {QStringLiteral("CONTADOR"), QString(), QStringLiteral("raul.lopez@demo.test"), 2},
    };
    for (const QVariantList& d : datos) {
        QSqlQuery q(conexion.BaseDatos());
        q.prepare(QStringLiteral("UPDATE MA_CONTACTOS SET Cargo = ?, CELULAR = ?, email = ? WHERE IdContacto = ?"));
        for (int i = 0; i < d.size(); ++i) q.bindValue(i, d[i]);
        if (!q.exec()) {
            conexion.AgregarError(conexion.Dialecto().TraducirError(q.lastError()));
            return false;
        }
    }
    InsercionDemo contactos(conexion, QStringLiteral("MA_CONTACTOS"),
                            {"IdContacto", "Nombre_y_Apellido", "Telefono", "Cargo", "CELULAR", "email"});
    if (!contactos.fila({3, QStringLiteral("PABLO FERNANDEZ"), QString(), QStringLiteral("DUEÑO"),
                         QStringLiteral("11 4444-2020"), QStringLiteral("pablo.fernandez@demo.test")}))
        return false;
    InsercionDemo enlaces(conexion, QStringLiteral("MA_CONTACTOS_CUENTAS"), {"IDCONTACTO", "CUENTA"});
    if (!enlaces.fila({3, QStringLiteral("1130106")})) return false;
    InsercionDemo claves(conexion, QStringLiteral("TA_CONFIGURACION"),
                         {"CLAVE", "GRUPO", "VALOR", "VALORAUX", "PoliticaNegocio"});
    return claves.fila({QStringLiteral("EMAIL_DE"), QStringLiteral("DATOS"), QStringLiteral("cierres@laesquina.demo"),
                        QString(), 0});
}

}  // namespace DatosDemoEnvio
