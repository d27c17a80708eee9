/*
 * Reprints a voucher once per configuration rule, each time limited to the articles that rule
 * takes. The rules are read first; then each rule's text becomes an SQL condition, the rows it
 * finds become a list of articles, and the list is joined to the selection formula already in the
 * job. The job is const here, so its formula must be complete beforehand and one rule's articles
 * do not reach the next. A failed print lets the remaining rules run, while leaving the error
 * dialog or cancelling the printer check ends the work at once.
 */
#include "ReimpresionArticulos.h"

#include "DestinoComprobante.h"
#include "ErrorDespacho.h"
#include "EstadoEjecucion.h"
#include "FormulasComprobante.h"
#include "SeleccionComprobante.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"
#include "clsReporte.h"

namespace {

struct Regla {
    QString valorAux;
    QString impresora;
};

// " idrubro='0001' or  idrubro='0002'": each non-blank code of the list,
// brought to the width of its key column.
QString alternativas(const QString& lista, const QString& columna) {
    // Stays empty for a list such as "" or " , ", which condicionRegla takes as no restriction on
    // that column.
    QString condicion;
    for (const QString& codigo : lista.split(QLatin1Char(','))) {
        if (codigo.trimmed().isEmpty()) continue;
        condicion = (condicion.isEmpty() ? QString() : condicion + QStringLiteral(" or ")) + QLatin1Char(' ') + columna +
                    QLatin1Char('=') + gConexion().FormatoSQL(clsFunciones::CompletarCodigo(codigo.trimmed(), 4));
    }
    return condicion;
}

// The lines a rule takes, as a condition on the voucher's rows; empty when
// the rule takes none.
QString condicionRegla(const QString& valorAux) {
    // The bar must be there: at -1 both left() and mid(0) would give the whole text, and the same
    // codes would be applied to both columns. The caller skips rules without one. For "0001,0002|"
    // the right side is blank and only the groups restrict.
    const qsizetype barra = valorAux.indexOf(QLatin1Char('|'));
    QString grupos = alternativas(valorAux.left(barra), QStringLiteral("idrubro"));
    if (!grupos.trimmed().isEmpty()) grupos = QStringLiteral(" (") + grupos + QStringLiteral(") ");
    const QString unidades = alternativas(valorAux.mid(barra + 1), QStringLiteral("unegocio"));
    if (unidades.trimmed().isEmpty()) return grupos;
    // The parentheses keep each "or" list together, since "and" binds tighter and the caller puts
    // the voucher's own conditions in front.
    if (!grupos.trimmed().isEmpty()) return grupos + QStringLiteral(" and (") + unidades + QStringLiteral(") ");
    return QStringLiteral(" (") + unidades + QStringLiteral(") ");
}

// Runs sql through the common error dialog; false when the user left.
bool consultar(const QString& sql, clsRecordset& rs, bool& saltar) {
    saltar = false;
    for (;;) {
        if (gConexion().AbrirRecordset(sql, rs)) return true;
        switch (PreguntaErrorDespacho(gConexion().UltimoError())) {
            case RespuestaError::Repetir: continue;
            // Skipping also returns true, but rs holds no result then, so callers must test saltar
            // before reading it.
            case RespuestaError::Seguir: saltar = true; return true;
            case RespuestaError::Salir: return false;
        }
    }
}

}  // namespace

// The list must not be empty, or the result would end in "()". The outer parentheses keep an OR
// inside the voucher's selection from escaping the article filter: S with articles A and B gives
// (S) AND (A OR B).
QString FormulaPorArticulos(const QString& formulaSeleccion, const QStringList& articulos) {
    QStringList condiciones;
    for (const QString& a : articulos)
        condiciones << QStringLiteral(" {AUX_MV_CPTE.IDARTICULO}='") + TextoEnFormula(a) + QStringLiteral("' ");
    const QString articulosCond = QLatin1Char('(') + condiciones.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    if (formulaSeleccion.trimmed().isEmpty()) return articulosCond;
    return QLatin1Char('(') + formulaSeleccion + QStringLiteral(") AND ") + articulosCond;
}

ResultadoImpresion ReimprimePorArticulos(const TrabajoComprobante& t, clsReporte& reporte, const QString& archivo,
                                         const QString& etiqueta) {
    clsConexionBD& cn = gConexion();
    // The rules' keys begin with the prefix as written: "_" is no wildcard.
    QList<Regla> reglas;
    {
        clsRecordset rs;
        bool saltar = false;
        if (!consultar(QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS\\_IMPRESION\\_%' ESCAPE '\\'"), rs,
                       saltar))
            return ResultadoImpresion::Fallido;
        // Skipping the read of the rules leaves nothing to apply, which counts as nothing printed
        // and not as a failure.
        if (saltar) return ResultadoImpresion::NadaImpreso;
        for (; !rs.Eof(); rs.MoveNext())
            reglas.append({clsFunciones::NoNulo(rs.Campo(QStringLiteral("ValorAux"))),
                           clsFunciones::NoNulo(rs.Campo(QStringLiteral("valor")))});
    }
    bool impreso = false;
    bool fallido = false;
    for (const Regla& regla : reglas) {
        const QString valorAux = regla.valorAux.trimmed();
        if (valorAux.isEmpty() || !valorAux.contains(QLatin1Char('|'))) continue;
        const QString condicion = condicionRegla(valorAux);
        if (condicion.trimmed().isEmpty()) continue;
        const QString sql =
            QStringLiteral("SELECT a.TC,a.IDCOMPROBANTE,a.unegocio,b.IDARTICULO,b.descripcion, c.idrubro ") +
            QStringLiteral(" from V_MV_Cpte a LEFT JOIN V_MV_CpteInsumos b on a.TC=b.TC and a.IDCOMPROBANTE = "
                           "b.IDCOMPROBANTE and a.IDCOMPLEMENTO = b.IDCOMPLEMENTO ") +
            QStringLiteral(" LEFT JOIN V_MA_ARTICULOS c ON b.IDARTICULO=c.IDARTICULO WHERE a.TC=") + cn.FormatoSQL(t.tc) +
            QStringLiteral(" and a.IDCOMPROBANTE=") + cn.FormatoSQL(t.idComprobante) + QStringLiteral(" ") +
            QStringLiteral(" and ") + condicion;
        QStringList articulos;
        {
            clsRecordset rs;
            bool saltar = false;
            if (!consultar(sql, rs, saltar)) return ResultadoImpresion::Fallido;
            // Only this rule is given up; the next ones are still tried.
            if (saltar) continue;
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString a = clsFunciones::NoNulo(rs.Campo(QStringLiteral("IDARTICULO"))).trimmed();
                // The left joins can yield rows with a null article, dropped here as blank. An
                // article on several lines is named once in the formula.
                if (!a.isEmpty() && !articulos.contains(a)) articulos << a;
            }
        }
        if (articulos.isEmpty()) continue;
        // The printer is checked for each rule, as each may name another one, and not at all for
        // other destinations. Cancelling returns Cancelado even if earlier rules have printed.
        if (reporte.DestinoReporte() == reporte.DestinoImpresora() &&
            VerificaImpresoraComprobante(reporte, regla.impresora.trimmed()) == ImpresoraElegida::Cancelado)
            return ResultadoImpresion::Cancelado;
        const auto f = ArmaFormulasCopia(t, FormulasCopia::Ordinaria, etiqueta);
        if (reporte.ImprimirReporte(archivo, t.camposOrden, FormulaPorArticulos(t.formulaSeleccion, articulos),
                                    Estado().gCadenaODBC, f[0], f[1], f[2], f[3], f[4]))
            impreso = true;
        else
            fallido = true;
    }
    // One failure outweighs the successes: two rules printed and one failed give Fallido.
    if (fallido) return ResultadoImpresion::Fallido;
    return impreso ? ResultadoImpresion::Impreso : ResultadoImpresion::NadaImpreso;
}
