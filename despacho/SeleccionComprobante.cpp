/*
 * Works out what a voucher's report reads and which file prints it. The voucher's keys are first
 * prepared for use in a formula; then a chain of cases on the voucher type extends or replaces the
 * job's formula, sets the sort field and looks up the report file. Results go straight into the
 * caller's job, so where a case appends, a second run on the same job would add its conditions
 * again. The job's form field is both input and output: tests on the key it arrives with must come
 * before the lookup that overwrites it.
 */
#include "SeleccionComprobante.h"

#include <QRegularExpression>

#include "CompararTextos.h"
#include "EstadoEjecucion.h"
#include "SeleccionReporte.h"
#include "StagingRecibos.h"
#include "clsEstacion.h"
#include "clsFunciones.h"
#include "clsReporte.h"

namespace {

// Keeps references to the job and the report, so it must not outlive them. The key strings are
// copies made at construction and do not follow later changes to the job.
class Seleccion {
public:
    Seleccion(TrabajoComprobante& t, clsReporte& r) : t(t), reporte(r) {
        tc = t.tc.trimmed();
        t4 = TextoEnFormula(clsFunciones::CompletarCodigo(t.tc, 4));
        id = TextoEnFormula(t.idComprobante.trimmed());
        comp = complemento(t.idComplemento);
        // The keys the staging wrote its rows under.
        estacion = TextoEnFormula(clsEstacion::ClavePuesto());
        // The two station keys are not interchangeable: estacion filters the staged rows of the
        // invoice family and "AutOt", puesto those of payments and receipts.
        puesto = TextoEnFormula(ClaveReciboPuesto());
        // Report key by type and letter: type "FC" with letter "A" gives "FC-A".
        clave = t.tc + QLatin1Char('-') + t.letra;
    }

    // The stock step comes first so that a family with its own report replaces "STK5"; a stock
    // type with no case in the chain keeps it.
    void armar() {
        if (t.esStock) prefijoStock();
        familia();
    }

    // A read the report file's choice needed failed (and was said).
    bool noElegido = false;

private:
    // The complement is a number; anything else goes in as a quoted text so
    // that it stays one value of the formula.
    static QString complemento(const QString& valor) {
        // The pattern is anchored to the whole text, so "12" or " -1 " goes in bare, while "12A"
        // becomes '12A' instead of passing on its leading digits. An empty complement becomes ''.
        static const QRegularExpression numero(QRegularExpression::anchoredPattern(QStringLiteral("\\s*-?\\d+\\s*")));
        if (numero.match(valor).hasMatch()) return valor;
        return QLatin1Char('\'') + TextoEnFormula(valor) + QLatin1Char('\'');
    }

    // The joining AND is written only when a condition is already there, so the first one can
    // start a blank formula.
    void agregar(const QString& x) {
        const QString j = t.formulaSeleccion.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ");
        t.formulaSeleccion += j + x;
    }
    // Drops the whole text when the id filter is off, including complement and station conditions
    // written in the same call. A condition that must survive sinFiltroId has to go through
    // agregar.
    void agregarId(const QString& x) {
        if (!t.sinFiltroId) agregar(x);
    }
    void reemplazar(const QString& x) { t.formulaSeleccion = x; }
    // Replaces the first sort field and leaves the caller's further ones; an empty text clears the
    // first.
    void orden(const QString& campo) {
        if (t.camposOrden.isEmpty()) t.camposOrden.append(QString());
        t.camposOrden[0] = campo;
    }
    // Does nothing when the type prints no report, leaving the form key as it came, or once a
    // lookup has failed. The failure thus sticks: after a failed stock lookup the family does not
    // try another.
    void elegir(const QString& nombre, const QString& puestoArg = {}, const QString& idArg = {}) {
        if (t.sinReporte || noElegido) return;
        const std::optional<QString> archivo = NombreReporte(nombre, puestoArg, t.reportes, idArg);
        // A read the choice needed failed, and was said: nothing is printed.
        if (!archivo) noElegido = true;
        t.formulario = archivo.value_or(QString());
    }

    void prefijoStock() {
        agregar(QStringLiteral(" {V_MV_STOCK.TC} = '") + TextoEnFormula(t.tc) + QLatin1Char('\''));
        agregarId(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
        orden(QString());
        elegir(QStringLiteral("STK5"));
    }

    // Kitchen orders are read from the "PE" voucher's rows, whatever the kitchen type. The id is
    // added through agregar, so sinFiltroId does not lift it.
    void comanda(const char* nombre) {
        agregar(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'PE'"));
        elegir(QLatin1String(nombre));
    }

    // The first matching case wins. A type in none of them leaves the job as the stock step left
    // it.
    void familia() {
        if (EsUnoDe(tc, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "NDFP", "FP", "NP", "GF", "TK", "TKFC", "REC",
                       "EEFC", "EENC", "EEND"})) {
            // Must be read before elegir, which puts the file name where the key "OT2" was.
            const bool variante = EsTexto(t.formulario.trimmed(), "OT2");
            agregar(QStringLiteral(" {V_MV_CPTE.TC} = '") + t4 + QLatin1Char('\''));
            agregarId(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") +
                      comp + QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + estacion + QLatin1Char('\''));
            elegir(clave, {}, t.idComprobante.trimmed());
            if (variante) {
                // Cuts the four characters of the extension: "OT.rpt" becomes "OT2.rpt". Names
                // under four characters, such as the empty one of a copy without a file, stay as
                // they are.
                const auto segunda = [](const QString& f) { return f.size() < 4 ? f : f.left(f.size() - 4) + QStringLiteral("2.rpt"); };
                t.formulario = segunda(t.formulario);
                for (QString& r : t.reportes) r = segunda(r);
            }
        } else if (EsTexto(tc, "OP")) {
            agregar(QStringLiteral(" {V_MV_CPTE.TC} = '") + t4 + QLatin1Char('\''));
            agregarId(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
            orden(QStringLiteral("+{V_Mv_CpteInsumos.Id}"));
            elegir(clave);
        } else if (EsTexto(tc, "PE")) {
            // No condition is added here: the rows depend on the formula the job already carries.
            orden(QString());
            elegir(QStringLiteral("ParteConsumoPE"));
        } else if (EsTexto(tc, "IR")) {
            agregar(QStringLiteral(" {V_MV_STOCK.TC} = 'IR'"));
            agregarId(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
            orden(QString());
            elegir(QStringLiteral("IR-OC"));
        } else if (EsTexto(tc, "PEC")) {
            // Asked for the file, the order's default destination does not
            // send it elsewhere.
            if (!t.aArchivo) {
                // A default other than "Impresora", blank included, sends the order to the screen.
                if (EsTexto(t.destinoDefault, "Impresora")) {
                    t.codigoDestino = reporte.DestinoImpresora();
                    reporte.setDestinoReporte(reporte.DestinoImpresora());
                } else {
                    reporte.setDestinoReporte(reporte.DestinoPantalla());
                }
            }
            comanda("COMANDA");
        } else if (EsTexto(tc, "PECO")) {
            comanda("COMANDA_COCINA");
        } else if (EsTexto(tc, "PEBA")) {
            comanda("COMANDA_BAR");
        } else if (EsTexto(tc, "PEBR")) {
            comanda("COMANDA_BAR2");
        } else if (EsTexto(tc, "T3")) {
            // The caller's formula is replaced by the work order's rows; with sinFiltroId it is
            // kept whole, without even the type condition.
            if (!t.sinFiltroId)
                reemplazar(QStringLiteral("({v_mv_cpte.tc} = 'OT') and (") + QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id +
                           QStringLiteral("' ") + QStringLiteral(")"));
            elegir(QStringLiteral("RP_MV_3ros"), Estado().gIdPuesto);
        } else if (EsTexto(tc, "LQ")) {
            // Unlike "T3", the replacement is made even when sinFiltroId is set.
            reemplazar(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.TC} = 'OT'"));
            elegir(QStringLiteral("RP_Liq_Com"), Estado().gIdPuesto);
        } else if (EsUnoDe(tc, {"STK5", "STK7"})) {
            if (!EsTexto(t.formulario, "STK5CLIENTE")) elegir(clave);
        } else if (EsTexto(tc, "OPG")) {
            // The caller's selection is discarded, so the next condition starts the formula
            // without an AND.
            reemplazar(QString());
            agregar(QStringLiteral("{V_MV_CPTE.TC} = '") + t4 + QLatin1Char('\''));
            if (!retencion()) {
                elegir(clave);
                agregarId(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + QLatin1Char('\'') +
                          QStringLiteral(" and {AUX_MV_CPTE.USUARIO} = '") + puesto + QLatin1Char('\''));
            } else {
                agregarId(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + QLatin1Char('\''));
            }
        } else if (EsUnoDe(tc, {"PG", "PGFP"})) {
            reemplazar(QString());
            if (retencion()) {
                agregar(QStringLiteral("{V_MV_CPTE.TC} = '") + t4 + QLatin1Char('\''));
                agregarId(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + QLatin1Char('\''));
                // The argument is a reference to the very field elegir assigns, which works
                // because elegir reads the name before assigning it.
                elegir(t.formulario);
            } else {
                // Type and station are added apart from the id, so with sinFiltroId the report
                // still reads just this station's staged payments of the type.
                agregar(QStringLiteral("{AUX_MV_CPTE.TC} = '") + t4 + QLatin1Char('\''));
                agregar(QStringLiteral("{AUX_MV_CPTE.USUARIO} = '") + puesto + QLatin1Char('\''));
                agregarId(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") +
                          comp);
                elegir(QStringLiteral("LiqOPG"));
            }
        } else if (EsUnoDe(tc, {"CB", "CBCT", "CBFP"})) {
            agregar(QStringLiteral(" {AUX_MV_CPTE.TC} = '") + t4 + QLatin1Char('\''));
            agregar(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") +
                    comp);
            agregar(QStringLiteral(" {AUX_MV_CPTE.USUARIO} = '") + puesto + QLatin1Char('\''));
            // Drops all the caller's sort fields, where orden would change just the first.
            t.camposOrden = QStringList{QString()};
            elegir(clave);
        } else if (EsTexto(tc, "AutOt")) {
            agregar(QStringLiteral(" {V_MV_CPTE.TC} = '") + clsFunciones::CompletarCodigo(QStringLiteral("OT"), 4) +
                    QLatin1Char('\''));
            agregarId(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") +
                      comp + QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + estacion + QLatin1Char('\''));
            orden(QStringLiteral("+{Aux_Mv_Cpte.ID}"));
            elegir(QStringLiteral("AutOT"));
            // The four copies share one file, in place of those the lookup gave them.
            t.reportes = QStringList(4, t.formulario);
        } else if (EsUnoDe(tc, {"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"})) {
            // Purchase vouchers are matched by the trimmed type, not the padded one the sales
            // families use, and sinFiltroId has no effect on them.
            agregar(QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' AND {C_MV_CPTE.TC} = '") +
                    TextoEnFormula(tc) + QLatin1Char('\''));
            elegir(clave);
        }
    }

    // Valid only while the form field still holds the key; after elegir it holds a file name.
    bool retencion() const { return EsUnoDe(t.formulario, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS"}); }

    TrabajoComprobante& t;
    clsReporte& reporte;
    QString tc, t4, id, comp, estacion, puesto, clave;
};

}  // namespace

// Apply it once per value, since a second pass doubles again: A'1 gives A''1, then A''''1. The
// copy leaves the argument untouched.
QString TextoEnFormula(const QString& valor) {
    return QString(valor).replace(QLatin1Char('\''), QStringLiteral("''"));
}

bool ArmaSeleccionComprobante(TrabajoComprobante& trabajo, clsReporte& reporte) {
    Seleccion seleccion(trabajo, reporte);
    seleccion.armar();
    // On false the job is already changed, with its formula extended and its form blank, so it is
    // not fit for another attempt.
    return !seleccion.noElegido;
}
