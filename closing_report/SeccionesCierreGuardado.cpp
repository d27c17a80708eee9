/*
 * Writes the report parts for closings that stored their totals but not which vouchers they
 * covered. TotalesGuardados and SinDetalle hand label and total pairs to tablaTotales, which takes
 * the figures from the context's TotalesSinDetalle and the width from its AnchoTabla. PartesDelDia
 * writes a notice naming the boxes concerned instead of figures.
 */
#include "SeccionesCierreGuardado.h"

#include <QList>
#include <QStringList>
#include <utility>

#include "ContextoInforme.h"
#include "EscritorInforme.h"

namespace SeccionesCierreGuardado {

namespace {

using Totales = CierreAperturaCaja::TotalesCierre;
using Fila = std::pair<const char*, double Totales::*>;

// A two-column table of stored totals, then the line that says where they
// come from.
void tablaTotales(ContextoInforme& ctx, const QList<Fila>& filas, const QString& nota) {
    EscritorInforme& arc = ctx.NumeroArc;
    arc.Linea(QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=") + QString::number(ctx.AnchoTabla) + QStringLiteral("%>"));
    // TotalesSinDetalle has to point at a closing's totals whenever filas holds a pair; with no
    // pairs only the note row comes out. Labels are written as they stand, so they must be Latin-1
    // text without HTML characters, while the note goes through Html.
    for (const auto& [etiqueta, total] : filas)
        arc.Linea(QStringLiteral("<TR><TD CLASS=TableRow>") + QString::fromLatin1(etiqueta) +
                  QStringLiteral("</TD><TD CLASS=TableRow align=right> ") +
                  ContextoInforme::Importe((*ctx.TotalesSinDetalle).*total) + QStringLiteral("</TD></TR>"));
    arc.Linea(QStringLiteral("<TR><TD CLASS=TableRowTotal colspan=2>") + Html(nota) + QStringLiteral("</TD></TR>"));
    arc.Linea(QStringLiteral("</TABLE>&nbsp"));
}

}  // namespace

void TotalesGuardados(ContextoInforme& ctx) {
    ctx.NumeroArc.Linea(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td "
                                       "ALIGN=left ><font color=white> SALDO CONSOLIDADO DE CAJA </td><TD ALIGN=right "
                                       "></td></TR></TABLE>"));
    // Set before the call, since tablaTotales reads it for the table's WIDTH.
    ctx.AnchoTabla = 50;
    tablaTotales(ctx,
                 {{"TOTAL EFECTIVO", &Totales::TotalEfectivo},
                  {"TOTAL TARJETAS", &Totales::TotalTarjetas},
                  {"TOTAL OTROS MEDIOS", &Totales::TotalOtros},
                  {"DIFERENCIA DE CAJA", &Totales::DifCaja}},
                 CierreAperturaCaja::TextoSinDetalle());
}

void SinDetalle(ContextoInforme& ctx, Parte parte) {
    struct Seccion {
        Parte parte;
        const char* titulo;
        int ancho;
        QList<Fila> totales;
    };
    // The pairs hold pointers to members, not figures, so one static table serves whichever
    // closing the context carries.
    static const Seccion kSecciones[] = {
        {Parte::SaldoDetallado, "SALDO DETALLADO DE CAJA", 100, {}},
        {Parte::Tarjetas, "Resumen de cobranzas con Tarjetas", 50, {{"TOTAL TARJETAS", &Totales::TotalTarjetas}}},
        {Parte::CobranzasCtaCte, "Cobranzas en Cuenta Corriente", 100, {}},
        {Parte::DetalleCobranzas, "Detalle de Cobranzas", 100,
         {{"TOTAL COBRANZAS", &Totales::TotalCob}, {"TOTAL COBRANZAS PROFORMA", &Totales::TotalCobP}}},
        {Parte::Excluidos, "Comprobantes excluidos", 100, {}},
    };
    for (const Seccion& s : kSecciones) {
        // At most one entry matches; a parte not listed above writes nothing.
        if (s.parte != parte) continue;
        ctx.AnchoTabla = s.ancho;
        ctx.TituloSeccion(QString::fromLatin1(s.titulo));
        // An entry without totals, such as CobranzasCtaCte, gets the note that the part cannot be
        // rebuilt; one with totals, such as Tarjetas, gets its figures and the note on their
        // source.
        tablaTotales(ctx, s.totales,
                     s.totales.isEmpty()
                         ? QStringLiteral("El cierre no guardó qué comprobantes abarcó: esta parte no se puede rehacer "
                                          "desde su registro")
                         : QStringLiteral("El cierre no guardó qué comprobantes abarcó: se muestran los totales de su "
                                          "registro"));
        // Without this the 50 of Tarjetas would carry over to whatever reads the width next.
        ctx.AnchoTabla = 100;
        return;
    }
}

void PartesDelDia(ContextoInforme& ctx) {
    QStringList cajas = ctx.TotalesSinDetallePorCaja.keys();
    // The order is that of text, not of numbers: box "10" comes before box "2".
    cajas.sort();
    ctx.NumeroArc.Linea(
        QStringLiteral("<TABLE WIDTH=100%><TR><TD CLASS=TableRowTotal>") +
        Html((cajas.size() == 1 ? QStringLiteral("La caja ") : QStringLiteral("Las cajas ")) + cajas.join(QStringLiteral(", ")) +
             QStringLiteral(": su cierre no guardó qué comprobantes abarcó; aquí se listan los de todo su día, mientras "
                            "el saldo consolidado y el detalle de efectivo muestran los totales de su registro")) +
        QStringLiteral("</TD></TR></TABLE>&nbsp"));
}

}  // namespace SeccionesCierreGuardado
