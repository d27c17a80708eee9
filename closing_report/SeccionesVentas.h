#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class ContextoInforme;

// The sales sections of the closing report: sales by rubro and VAT rate,
// the products sold per group, and the sales per hour of recording. Each
// reads the database with a fixed number of queries whatever the number of
// rows: the products of every group come from one query shared out to the
// groups in memory, and the hours from one query grouped by hour and box.
namespace SeccionesVentas {

// The database's statistics procedure, which the sections run before they
// read; on the embedded database the statistics are views over the article
// lines and the procedure has nothing to do. Registered once.
void RegistrarProcedimientos();

void PorRubro(ContextoInforme& ctx);
void VentaProductos(ContextoInforme& ctx);
void BandaHoraria(ContextoInforme& ctx);

// The statements (period dd/mm/yyyy texts of the context).
QString SqlRubros(const ContextoInforme& ctx);
QString SqlProductos(const ContextoInforme& ctx);
QString SqlGruposProductos(const ContextoInforme& ctx);
// Whether the rubro table and the products read the same day's lines, and
// the one statement that reads both then: the products' rows (Tipo 'P', in
// SqlProductos' order) and then the rubros' (Tipo 'R', in SqlRubros' order).
bool RubrosYProductosDelDia(const ContextoInforme& ctx);
QString SqlRubrosYProductos(const ContextoInforme& ctx);
QString SqlLimitesBandas(const ContextoInforme& ctx);
// One box's sale and credit-note headers of the period with their recording
// time, and whether they count for the bands (a sale whose first ledger line
// is on the header's account): what the daily detail reads, listed once.
QString SqlVentasDeLaCaja(const ContextoInforme& ctx);

// The bands' first and last sale of the period. When one box's daily detail
// follows, they come from the box's listed headers, which the context keeps
// for the daily detail (ContextoInforme::VentasDeLaCaja).
struct LimitesBandas {
    double filas = 0;    // the sales counted
    double conHora = 0;  // of them, those with a recording time
    // The first and last recording time inside the period (from the
    // midnight before its first day to the one after its last): a sale
    // recorded outside it, or with no time, opens no band.
    std::optional<QDateTime> primera, ultima;
    // The sales by the hour they were recorded in, as the bands' statement
    // groups them (SqlBandas), when they were counted from the box's listed
    // headers; without them the bands ask the engine.
    struct Hora {
        QString anio, mes, dia, hora;  // the hour's parts as read; hora null: no recording time
        QString comprobantes;
        double valor = 0, valorSinIva = 0;
    };
    std::optional<QList<Hora>> horas;
};
LimitesBandas LeerLimitesBandas(ContextoInforme& ctx);
// The period's sales grouped by the hour they were recorded in (null parts
// for those with no time) and by box.
QString SqlBandas(const ContextoInforme& ctx);

}  // namespace SeccionesVentas
