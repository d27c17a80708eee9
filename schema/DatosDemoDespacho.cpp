#include "DatosDemoDespacho.h"

#include <QDateTime>

#include "InsercionDemo.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace DatosDemoDespacho {

namespace {

// A company setting, unless another generator already set it.
bool cfg(clsConexionBD& cn, const QString& clave, const QString& valor) {
    return EjecutarDemo(cn,
                        QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                       "SELECT ?, 'DATOS', ?, '', 0 WHERE NOT EXISTS (SELECT 1 FROM TA_CONFIGURACION "
                                       "WHERE CLAVE = ?)"),
                        {clave.toUpper(), valor, clave.toUpper()});
}

bool fiscal(clsConexionBD& cn) {
    const QList<std::pair<const char*, const char*>> claves = {
        {"CONDIVAEMPRESA", "1"},
        {"INICIOACTIVIDADES", "01/03/2015"},
        {"NROINGRESOSBRUTOS", "901-712345-6"},
        {"CALLE", "Av. Rivadavia"},
        {"NUMERO", "4850"},
        {"CPOSTAL", "C1424CEN"},
        {"LOCALIDAD", "Caballito"},
        {"PROVINCIA", "Ciudad Autónoma de Buenos Aires"},
        {"TELEFONO", "011 4901-2345"},
        // An electronic invoice prints an original and a duplicate.
        {"copias_efactura", "2"},
    };
    for (const auto& [clave, valor] : claves)
        if (!cfg(cn, QString::fromLatin1(clave), QString::fromUtf8(valor))) return false;
    return true;
}

// The IVA conditions of the tax authority's table, by their codes.
bool condicionesIva(clsConexionBD& cn) {
    const QList<std::pair<const char*, const char*>> condiciones = {
        {"1", "IVA Responsable Inscripto"}, {"4", "IVA Sujeto Exento"},     {"5", "Consumidor Final"},
        {"6", "Responsable Monotributo"},   {"7", "Sujeto No Categorizado"}, {"13", "Monotributista Social"},
    };
    for (const auto& [codigo, descripcion] : condiciones)
        if (!EjecutarDemo(cn, QStringLiteral("INSERT OR IGNORE INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES (?, ?)"),
                          {QString::fromLatin1(codigo), QString::fromLatin1(descripcion)}))
            return false;
    return true;
}

// The shop's unit prints its vouchers under the company's name and CUIT
// (the settings give the rest) and issues electronic invoices from point of
// sale 0002, the branch of the day's electronic invoice, with its own report
// folder; the authorisation is dated as its voucher.
bool electronica(clsConexionBD& cn) {
    if (!EjecutarDemo(cn, QStringLiteral("INSERT OR IGNORE INTO V_TA_UNIDADNEGOCIO (codigo, descripcion) VALUES "
                                         "('   1', 'CASA CENTRAL')")) ||
        !EjecutarDemo(cn,
                      QStringLiteral("UPDATE V_TA_UNIDADNEGOCIO SET razon_social = ?, Cuit = (SELECT VALOR FROM "
                                     "TA_CONFIGURACION WHERE CLAVE = 'CUIT'), PDV = '0002', usaefc = 1, "
                                     "ruta_reporte = ? WHERE codigo = '   1'"),
                      {QString::fromUtf8("Almacén La Esquina"), QString::fromLatin1(kCarpetaUnidad)}))
        return false;
    bool ok = true;
    const auto filas = FilasDemo(cn, QStringLiteral("SELECT e.ID, c.FECHA FROM V_MV_CPTE_ELECTRONICOS e JOIN V_MV_CPTE c "
                                                    "ON c.TC = e.TC AND c.IDCOMPROBANTE = e.IDCOMPROBANTE WHERE "
                                                    "e.Fecha_CPTE IS NULL"),
                                 {}, &ok);
    if (!ok) return false;
    for (const auto& f : filas) {
        const auto fecha = clsFunciones::TextoAFecha(f[1].toString());
        if (fecha && !EjecutarDemo(cn, QStringLiteral("UPDATE V_MV_CPTE_ELECTRONICOS SET Fecha_CPTE = ? WHERE ID = ?"),
                                   {fecha->date().toString(QStringLiteral("dd/MM/yyyy")), f[0]}))
            return false;
    }
    return true;
}

// Which layout each document prints with, beyond the default of its name:
// the demo's delivery notes (letter X) on the one without prices, tickets on
// the 80 mm one.
bool reportes(clsConexionBD& cn) {
    const QList<std::pair<const char*, const char*>> filas = {{"RM-X", "RM-R"}, {"TK-B", "TK"}, {"TKFC-B", "TK"}};
    for (const auto& [nombre, archivo] : filas)
        if (!EjecutarDemo(cn, QStringLiteral("INSERT OR IGNORE INTO TA_REPORTES (NOMBRE, Archivo) VALUES (?, ?)"),
                          {QString::fromLatin1(nombre), QString::fromLatin1(archivo)}))
            return false;
    return true;
}

// Printer ("name|port"), copies, lines and default destination of each
// voucher type and letter, for every workstation.
bool impresoras(clsConexionBD& cn) {
    struct Fila {
        const char *tc, *letra, *impresora, *copias, *lineas, *destino;
    };
    const Fila filas[] = {
        {"FC", "A", "Administracion|LPT1", "2", "0", "Pantalla"},
        {"FC", "B", "Caja|USB001", "1", "0", "Impresora"},
        {"NC", "B", "Caja|USB001", "2", "0", "Impresora"},
        {"FP", "X", "Caja|USB001", "1", "0", "Pantalla"},
        {"TK", "B", "Ticketera 80mm|USB002", "1", "40", "Impresora"},
        {"RM", "X", "Deposito|LPT2", "3", "0", "Pantalla"},
        {"OT", "X", "", "1", "0", "Pantalla"},
        {"PR", "X", "", "1", "0", "Pantalla"},
    };
    for (const Fila& f : filas)
        if (!EjecutarDemo(cn,
                          QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, "
                                         "CantLineas, DestinoDefault) VALUES (?, ?, NULL, ?, ?, ?, ?)"),
                          {QString::fromLatin1(f.tc).leftJustified(4), QString::fromLatin1(f.letra),
                           QString::fromLatin1(f.impresora), QString::fromLatin1(f.copias),
                           QString::fromLatin1(f.lineas), QString::fromLatin1(f.destino)}))
            return false;
    return true;
}

// Books of the types the day has vouchers of and no book yet (orders,
// delivery notes, budgets), numbered on from their highest voucher.
bool talonarios(clsConexionBD& cn, const DatosDemo::Opciones& opciones) {
    const QList<std::pair<const char*, const char*>> tipos = {
        {"NP", "NOTA DE PEDIDO"}, {"RM", "REMITO"}, {"PR", "PRESUPUESTO"}};
    for (const auto& [codigo, descripcion] : tipos)
        if (!EjecutarDemo(cn,
                          QStringLiteral("INSERT OR IGNORE INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, "
                                         "Letras, Modificanumeracion, EXTERNO, X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, "
                                         "X_ULTIMO_NRO, FechaHora_Modificacion) SELECT ?, 1, ?, 'Ventas', 'X', 'NO', "
                                         "'NO', 1, 1, 99999999, ifnull(MAX(CAST(NUMERO AS INTEGER)), 0) + 1, ? FROM "
                                         "V_MV_CPTE WHERE TC = ? AND LETRA = 'X' AND SUCURSAL = '0001'"),
                          {QString::fromLatin1(codigo).leftJustified(4), QString::fromLatin1(descripcion),
                           opciones.fecha.toString(QStringLiteral("dd/MM/yy 08:00")),
                           QString::fromLatin1(codigo).leftJustified(4)}))
            return false;
    return true;
}

}  // namespace

bool Cargar(clsConexionBD& conexion, const DatosDemo::Opciones& opciones) {
    return fiscal(conexion) && condicionesIva(conexion) && electronica(conexion) && reportes(conexion) &&
           impresoras(conexion) && talonarios(conexion, opciones);
}

}  // namespace DatosDemoDespacho
