#pragma once
// Shared set-up of the voucher print tests: a staged voucher, its report,
// the printer table and the list of installed printers.
#include "../printing/ReportePrueba.h"
#include "ImpresoraComprobante.h"
#include "clsEstacion.h"

namespace prueba {

// The voucher's report: its title, the company, the header (copy label of
// an ordinary copy), the postal-code formula (copy label of an electronic
// one) and the staged item lines of this workstation.
inline const QString kPlantillaComprobante = R"({{! reporte
origen: V_MV_CPTE INNER JOIN AUX_MV_CPTE ON AUX_MV_CPTE.IDCOMPROBANTE = V_MV_CPTE.IDCOMPROBANTE
orden: AUX_MV_CPTE.ID
}}<p>%1 {{formulas.NOMBREEMPRESA}} [{{formulas.ENCABEZADO}}] [{{formulas.CODIGOPOSTAL}}]</p>
{{#filas}}<p>ART {{COLUMNA1}}</p>
{{/filas}})";

// One voucher of business unit 2 with an alfajor (group 0001) and a coffee
// (group 0002), staged for this workstation.
inline void ComprobanteEscalonado(EntornoReporte& e, const QString& tc, const QString& id) {
    e.estado.sql("INSERT OR REPLACE INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NOMBRE','DATOS','Kiosco Central')");
    e.estado.sql(QString("INSERT INTO V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, UNEGOCIO) "
                         "VALUES ('%1', '%2', '%3', '%4', '%5', '   2')")
                     .arg(tc, id.left(4), id.mid(4, 8), id.mid(12, 1), id));
    e.estado.sql("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDRUBRO) VALUES ('ALFAJOR', 'Alfajor', '0001'), "
                 "('CAFE', 'Cafe', '0002')");
    const QString estacion = clsEstacion::NombrePC() + "|" + clsEstacion::UsuarioEstacion();
    for (const char* art : {"ALFAJOR", "CAFE"}) {
        e.estado.sql(QString("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO) "
                             "VALUES ('%1', '%2', 0, '%3')")
                         .arg(tc, id, art));
        e.estado.sql(QString("INSERT INTO AUX_MV_CPTE (TC, USUARIO, TIPO, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1) "
                             "VALUES ('%1', '%2', 'IN', '%3', 0, '%4')")
                         .arg(tc, estacion, id, art));
    }
}

// The printer-table row of a type and letter A for every workstation.
inline void ImpresoraDelTipo(EntornoReporte& e, const QString& tc, const QString& impresora, const QString& copias,
                             const QString& destino) {
    e.estado.sql(QString("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, "
                         "DestinoDefault) VALUES ('%1', 'A', NULL, '%2', '%3', '0', '%4')")
                     .arg(tc, impresora, copias, destino));
}

// The installed printers while the object lives.
class Impresoras {
public:
    explicit Impresoras(QList<ImpresoraInstalada> lista) : m_lista(std::move(lista)) { EstablecerImpresorasInstaladas(&m_lista); }
    ~Impresoras() { EstablecerImpresorasInstaladas(nullptr); }
    Impresoras(const Impresoras&) = delete;
    Impresoras& operator=(const Impresoras&) = delete;

private:
    QList<ImpresoraInstalada> m_lista;
};

}  // namespace prueba
