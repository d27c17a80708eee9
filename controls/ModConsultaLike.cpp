/*
 * Turns a table name and a typed text into one SELECT, runs the search window on it and gives back
 * the chosen key. SubConsultaLike drives the work: it reads the settings, has ArmaConsultaLike
 * build a plan, and then follows that plan, with the message first, the SET options next, then the
 * window and the outputs last. In the plan the table name picks a branch, and the column list has
 * to be loaded before the statement is put together. Article lookups that qualify for the stock
 * variant go through ArmaConsultaStock, which rewrites columns, join and filter to its own aliases
 * A and S.
 */
#include "ModConsultaLike.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FuncionesVB.h"
#include "ModConfiguracion.h"
#include "ModConsultasGuardadas.h"
#include "ModErrores.h"
#include "clsBuscador.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {

const QString kAviso = QStringLiteral("Aviso al Operador");

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
bool esSi(const QString& v) { return v.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

// A blank filter gives an empty string, so callers can append the result without testing it and
// never leave a dangling AND; colaWhere does the same for WHERE.
QString colaAnd(const QString& f) { return f.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + f; }
QString colaWhere(const QString& f) { return f.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + f; }

// The condition saved with the first set of the table, or empty.
bool condicionGuardada(const QString& K, QString& F) {
    const QString archivo = ArchivoConsultasActual();
    // A missing file counts as found, so the caller does not go on to write a troop set.
    if (!QFileInfo::exists(archivo)) return true;
    for (const ConsultaGuardada& c : LeerConsultas(archivo)) {
        // The table name gets the same cleaning as in ObtieneCamposConsulta, so the condition and
        // the columns are matched to records in the same way.
        const QString tabla =
            vb::Trim(clsFunciones::ReemplazarCaracter(c.Tabla, QString(QChar(0)), QString(QChar(255))));
        if (tabla.compare(K.trimmed(), Qt::CaseInsensitive) != 0) continue;
        const QString filtro =
            vb::Trim(clsFunciones::ReemplazarCaracter(c.Filtro, QString(QChar(0)), QString(QChar(255))));
        // The saved condition is added to the caller's, not put in its place: "Zona = 1" with a
        // saved "Tipo = 2" becomes "Zona = 1 and Tipo = 2". The first record of the table ends the
        // search even when its filter is blank.
        if (F.isEmpty())
            F = filtro;
        else if (!filtro.isEmpty())
            F = F + QStringLiteral(" and ") + filtro;
        return true;
    }
    // The file exists but has no record for this table; F is as it came in.
    return false;
}

QString sinSet(const char* que) {
    return QStringLiteral("No hay seleccionados campos personalizados para la consulta de %1").arg(QLatin1String(que));
}

}  // namespace

// Inside an SQL literal a quote is written twice: O'Higgins becomes O''Higgins.
QString DuplicaComillas(const QString& texto) { return QString(texto).replace(QLatin1Char('\''), QLatin1String("''")); }

// The stock statement gives the article view the alias A, and SQL Server then no longer accepts
// the full name as a qualifier. V_MA_ARTICULOS.DESCRIPCION becomes A.DESCRIPCION, whichever of the
// two names the text used.
QString CambiaPrefijoArticulos(const QString& texto) {
    QString t = texto;
    t.replace(QLatin1String("STK_MA_ARTICULOS."), QLatin1String("A."), Qt::CaseInsensitive);
    t.replace(QLatin1String("V_MA_ARTICULOS."), QLatin1String("A."), Qt::CaseInsensitive);
    return t;
}

// Translates the list that ObtieneCamposConsulta returns: "STK_MA_ARTICULOS.DESCRIPCION,Deposito"
// becomes "A.DESCRIPCION,S.IdDeposito AS Deposito". A bare name gets the prefix A., while a piece
// that already has a point or a parenthesis stays as it is.
QString ColumnasConsultaStock(const QString& columnas) {
    QStringList salida;
    for (const QString& pieza : columnas.split(QLatin1Char(','))) {
        // The prefix is changed first, so that a qualified name already carries its point when the
        // last branch below looks for one.
        QString p = CambiaPrefijoArticulos(pieza.trimmed());
        if (p.isEmpty()) continue;
        const QString mayus = p.toUpper();
        // These bare names are the ones ObtieneCamposConsulta appends for stock lookups. ISNULL
        // turns the NULL of an article without a stock row, which the LEFT JOIN lets through, into
        // 0.
        if (mayus == QLatin1String("DEPOSITO"))
            p = QStringLiteral("S.IdDeposito AS Deposito");
        else if (mayus == QLatin1String("STOCK"))
            p = QStringLiteral("ISNULL(CAST(S.CantidadUD AS decimal(15,2)),0) AS Stock");
        else if (mayus == QLatin1String("PUNTOPEDIDO"))
            p = QStringLiteral("A.PuntoPedido AS PuntoPedido");
        else if (!p.contains(QLatin1Char('(')) && !p.contains(QLatin1Char('.')))
            p = QStringLiteral("A.") + p;
        salida << p;
    }
    return salida.join(QLatin1Char(','));
}

// Takes the warehouse condition out of the filter, since CondicionDeposito moves it to the join.
// "(Deposito = 2) AND Suspendido = 0" is left as "AND Suspendido = 0" after the cut, and then
// loses the leading AND; a trailing one goes the same way.
QString FiltroSinDeposito(const QString& filtro) {
    QString f = filtro;
    const qsizetype desde = f.toUpper().indexOf(QLatin1String("(DEPOSITO"));
    if (desde >= 0) {
        const qsizetype hasta = f.indexOf(QLatin1Char(')'), desde);
        if (hasta >= 0) f.remove(desde, hasta - desde + 1);
        f = f.trimmed();
        if (f.startsWith(QLatin1String("AND "), Qt::CaseInsensitive)) f = f.mid(4).trimmed();
        if (f.endsWith(QLatin1String(" AND"), Qt::CaseInsensitive)) f = f.left(f.size() - 4).trimmed();
    }
    return CambiaPrefijoArticulos(f);
}

// The other half of FiltroSinDeposito: "(Deposito = 2)" comes back as " AND (S.IdDeposito = 2)",
// ready to follow the ON clause. In the WHERE it would drop the articles with no stock row in that
// warehouse, because their S columns are NULL. Without such a condition the result is empty and
// the join stays on the article alone.
QString CondicionDeposito(const QString& filtro) {
    const qsizetype desde = filtro.toUpper().indexOf(QLatin1String("(DEPOSITO"));
    if (desde < 0) return {};
    const qsizetype hasta = filtro.indexOf(QLatin1Char(')'), desde);
    if (hasta < 0) return {};
    QString parte = filtro.mid(desde, hasta - desde + 1);
    // The word boundaries keep names such as IdDeposito from being matched in their second half.
    static const QRegularExpression kDeposito(QStringLiteral("\\bDeposito\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    parte.replace(kDeposito, QStringLiteral("S.IdDeposito"));
    return QStringLiteral(" AND ") + parte;
}

// SQL Server demands these session settings before it will use an indexed view, which the NOEXPAND
// hint of ArmaConsultaStock asks for. They last for the session, so they must run on the same
// connection as the SELECT.
QString OpcionesVistaIndexada() {
    return QStringLiteral(
        "SET QUOTED_IDENTIFIER ON; SET ANSI_NULLS ON; SET ANSI_PADDING ON; SET ANSI_WARNINGS ON; SET ARITHABORT ON; "
        "SET CONCAT_NULL_YIELDS_NULL ON; SET NUMERIC_ROUNDABORT OFF; ");
}

// Only a request made under the name STK_MA_ARTICULOS qualifies; V_MA_ARTICULOS takes the ordinary
// SELECT. The four names are looked for anywhere in the list, so a qualified column such as
// STK_MA_ARTICULOS.DescRubro also rules the stock variant out.
bool UsaConsultaStock(const QString& tabla, const QString& columnas) {
    if (!igual(tabla.trimmed(), "STK_MA_ARTICULOS")) return false;
    for (const char* c : {"DescFamilia", "DescRubro", "DescMarca", "DescProveedor"})
        if (columnas.contains(QLatin1String(c), Qt::CaseInsensitive)) return false;
    return true;
}

// Puts the translated pieces in the order the statement needs: the warehouse condition straight
// after ON, the search condition first in WHERE and the rest of the filter behind it. It works on
// copies, so the caller's text keeps its blanks.
QString ArmaConsultaStock(const clsConexionBD& cn, int top, const QString& columnas, const QString& join,
                          const QString& campoBusqueda, const QString& texto, const QString& filtro, bool contiene) {
    const QString cols = ColumnasConsultaStock(columnas);
    const QString unir = CambiaPrefijoArticulos(join);
    const QString resto = FiltroSinDeposito(filtro);
    const QString deposito = CondicionDeposito(filtro);
    QString t = texto.trimmed();
    QString campo = CambiaPrefijoArticulos(campoBusqueda);
    // Both A and S have an article id, so an unqualified search column could be ambiguous.
    if (!campo.contains(QLatin1Char('.'))) campo = QStringLiteral("A.") + campo;
    QString condicion;
    if (contiene) {
        // Blanks become wildcards, so words match in their order with anything between them: "tor
        // 10" searches for %tor%10%. Without contiene the pattern is "tor 10%", with the blank
        // kept.
        t.replace(QLatin1Char(' '), QLatin1Char('%'));
        condicion = campo + QStringLiteral(" LIKE ") + cn.FormatoSQL(QStringLiteral("%") + t + QStringLiteral("%"));
    } else {
        condicion = campo + QStringLiteral(" LIKE ") + cn.FormatoSQL(t + QStringLiteral("%"));
    }
    return QStringLiteral("SELECT TOP ") + QString::number(top) + QLatin1Char(' ') + cols +
           QStringLiteral(" FROM V_MA_ARTICULOS A WITH(NOLOCK) ") + unir +
           QStringLiteral(" LEFT JOIN Stk_Stock_UDKG S WITH(NOEXPAND) ON A.IDARTICULO = S.IDArticulo") + deposito +
           QStringLiteral(" WHERE ") + condicion + (resto.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + resto);
}

AjustesConsultaLike AjustesConsultaLikeActuales() {
    AjustesConsultaLike a;
    a.conImagen = esSi(Cfg(QStringLiteral("ConsultaArticuloConImagen")));
    a.top = int(qRound(vb::Val(Cfg(QStringLiteral("TopConsArt")))));
    // TOP 0 would bring no rows, so a value that rounds to 0, such as 0.4, also falls back to
    // 1000.
    if (a.top == 0) a.top = 1000;
    a.usaLike = esSi(Cfg(QStringLiteral("UsaConsultaLIKE")));
    a.exigeClave = Estado().gExigeClaveConsultaLike;
    a.tituloClientes = Estado().gTituloClientes;
    a.tituloProveedores = Estado().gTituloProveedores;
    return a;
}

// Works out, in this order, the table's branch, the text, the filter and the columns, and only
// then the statement. An empty plan.sql at the end means that no window opens.
PlanConsultaLike ArmaConsultaLike(const clsConexionBD& cn, const QString& Tabla, const QString& TextoDado,
                                  bool SoloActivos, const QString& Filtro, const AjustesConsultaLike& aj) {
    PlanConsultaLike plan;
    QString Texto = TextoDado;
    const int N = aj.top;
    const QString TablaPedida = Tabla;
    // K picks the branch and the saved condition, so both article names share them. TablaPedida
    // keeps the caller's name, which still decides the FROM, the column set and the stock variant.
    const QString K = igual(TablaPedida.trimmed(), "STK_MA_ARTICULOS") ? QStringLiteral("V_MA_ARTICULOS") : TablaPedida;
    QString F = Filtro;
    // A text equal to one of these titles counts as no text: all rows are listed, and the caller
    // gets an empty text back.
    if ((!aj.tituloClientes.isEmpty() && Texto.compare(aj.tituloClientes, Qt::CaseInsensitive) == 0) ||
        (!aj.tituloProveedores.isEmpty() && Texto.compare(aj.tituloProveedores, Qt::CaseInsensitive) == 0))
        Texto.clear();
    if (!condicionGuardada(K, F)) {
        // The troop views get their default set the first time they are asked for.
        GrabaConsultaTropa(K);
        // For tables outside its own list GrabaConsultaTropa does nothing. The result is ignored
        // because a set it writes has a blank filter, which leaves F unchanged.
        condicionGuardada(K, F);
    }

    QString C, P;
    // C is captured by reference, so head() must be called after the columns are loaded and
    // adjusted; earlier it would give an empty or unfinished list.
    auto head = [&] { return QStringLiteral("SELECT top ") + QString::number(N) + QLatin1Char(' ') + C; };
    // The test is on the untrimmed text: blanks alone still count as text, and T then gives the
    // pattern %%.
    const bool conTexto = !Texto.isEmpty();
    const QString T = Texto.trimmed();
    // The percent signs go in before FormatoSQL so that they end up inside the literal.
    auto contiene = [&](const QString& t) { return cn.FormatoSQL(QStringLiteral("%") + t + QStringLiteral("%")); };
    // It empties plan.sql, so a branch that wants the window as well must set the statement after
    // this call.
    auto sinSetDe = [&](const char* que) {
        plan.mensaje = sinSet(que);
        plan.estiloMensaje = vb::vbCritical;
        plan.sql.clear();
    };

    if (igual(K, "VT_CLIENTES") || igual(K, "VT_CLIENTESvs")) {
        // Customers get this condition on top of any other: "Zona = 3" becomes "Zona = 3 and
        // Dada_De_Baja = 0". Suppliers, below, get it only when F is blank.
        F = F.trimmed().isEmpty() ? QStringLiteral("Dada_De_Baja = 0") : F + QStringLiteral(" and Dada_De_Baja = 0");
        plan.campoClave = QStringLiteral("CODIGO");
        ObtieneCamposConsulta(QStringLiteral("VT_CLIENTES"), C, P);
        if (C == QLatin1String("*")) {
            sinSetDe("Clientes");
            plan.sql = head() + QStringLiteral(" FROM VT_CLIENTES  with(nolock) ");
            plan.tomarEleccion = false;
        } else if (conTexto) {
            // The parentheses hold the two searches together; without them the AND of the filter
            // would bind to the document number alone.
            plan.sql = head() + QStringLiteral(" FROM ") + TablaPedida + QStringLiteral(" with(nolock)  WHERE (") + P +
                       QStringLiteral(" LIKE ") + contiene(T) + QStringLiteral(" OR NUMERO_DOCUMENTO LIKE ") +
                       contiene(T) + QStringLiteral(") ") + colaAnd(F);
        } else {
            plan.sql = head() + QStringLiteral(" FROM ") + TablaPedida + QStringLiteral(" with(nolock)  ") + colaWhere(F);
        }
    } else if (igual(K, "VT_PROVEEDORES")) {
        if (F.trimmed().isEmpty()) F = QStringLiteral("Dada_De_Baja = 0");
        plan.campoClave = QStringLiteral("CODIGO");
        ObtieneCamposConsulta(QStringLiteral("VT_PROVEEDORES"), C, P);
        if (C == QLatin1String("*"))
            sinSetDe("Proveedores");
        else if (conTexto)
            plan.sql = head() + QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) WHERE ") + P + QStringLiteral(" LIKE ") +
                       contiene(T) + colaAnd(F);
        else
            plan.sql = head() + QStringLiteral(" FROM VT_PROVEEDORES  with(nolock) ") + colaWhere(F);
    } else if (igual(K, "V_MA_ARTICULOS")) {
        if (aj.exigeClave && T.isEmpty()) {
            plan.mensaje = QStringLiteral(
                "Atencion, por la gran cantidad de Articulos existentes al consultar se debe ingresar al menos parte de la "
                "clave...");
            plan.estiloMensaje = vb::vbQuestion;
            // This return skips the assignment at the end, and SubConsultaLike copies plan.texto
            // over the caller's text.
            plan.texto = Texto;
            return plan;
        }
        plan.campoClave = QStringLiteral("IDARTICULO");
        plan.conColumnas = true;
        QString J;
        // A condition on idlista needs the price view in the FROM. The ON uses the requested name,
        // which ArmaConsultaStock later turns into A.
        if (F.contains(QLatin1String("idlista"), Qt::CaseInsensitive))
            J = QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + TablaPedida +
                QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo ");
        auto imagen = [&] {
            if (!aj.conImagen) return;
            C += C.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive)
                     ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
                     : QStringLiteral(",RutaImagen ");
        };
        // With a price list in the filter, the price shown is that of the list:
        // V_MA_ARTICULOS.PRECIO becomes V_MA_PRECIOS.PRECIO. It changes C, so it has to run before
        // head() or ArmaConsultaStock reads it.
        auto ajustes = [&] {
            imagen();
            if (F.contains(QLatin1String("idlista"), Qt::CaseInsensitive)) {
                C.replace(QLatin1String("STK_MA_ARTICULOS.PRECIO"), QLatin1String("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive);
                C.replace(QLatin1String("V_MA_ARTICULOS.PRECIO"), QLatin1String("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive);
                C = C.trimmed();
            }
        };
        // The requested name goes in here, not K, because ObtieneCamposConsulta adds the warehouse
        // and stock columns for STK_MA_ARTICULOS.
        ObtieneCamposConsulta(TablaPedida, C, P);
        if (C == QLatin1String("*") && conTexto && !SoloActivos) {
            // Without a saved set there is no column to search in.
            sinSetDe("Articulos");
        } else if (!conTexto) {
            ajustes();
            plan.sql = head() + QStringLiteral(" FROM ") + TablaPedida + QStringLiteral("  with(nolock) ") + J +
                       (F.trimmed().isEmpty() ? QString() : QStringLiteral(" where ") + F);
        } else if (SoloActivos) {
            // The active-only search replaces the caller's and the saved condition instead of
            // adding to them, and looks in the article code, so it also works without a saved set.
            F = QStringLiteral("SUSPENDIDO = 0");
            imagen();
            P = QStringLiteral("IdArticulo");
            // With "12" typed, the first form finds 0012 and 1200, the second only 1200.
            if (aj.usaLike)
                plan.sql = head() + QStringLiteral(" FROM ") + TablaPedida + QStringLiteral(" with(nolock)  ") + J +
                           QStringLiteral(" WHERE ") + P + QStringLiteral(" LIKE ") + contiene(T) + QStringLiteral(" ") +
                           colaAnd(F);
            else
                plan.sql = head() + QStringLiteral(" FROM ") + TablaPedida + QStringLiteral("  with(nolock) ") + J +
                           QStringLiteral(" WHERE ") + P + QStringLiteral(" LIKE ") +
                           cn.FormatoSQL(T + QStringLiteral("%")) + QStringLiteral(" ") + colaAnd(F);
        } else {
            ajustes();
            if (UsaConsultaStock(TablaPedida, C)) {
                plan.opcionesVistaIndexada = true;
                plan.sql = ArmaConsultaStock(cn, N, C, J, P, Texto, F, aj.usaLike);
            } else if (aj.usaLike) {
                // This changes Texto itself, so the caller gets "tor%10" back for "tor 10"; the
                // stock variant leaves the text alone.
                Texto.replace(QLatin1Char(' '), QLatin1Char('%'));
                plan.sql = head() + QStringLiteral(" FROM ") + TablaPedida + QStringLiteral(" with(nolock)  ") + J +
                           QStringLiteral(" WHERE ") + P + QStringLiteral(" LIKE ") + contiene(Texto.trimmed()) +
                           QStringLiteral(" ") + colaAnd(F);
            } else {
                plan.sql = head() + QStringLiteral(" FROM ") + TablaPedida + QStringLiteral("  with(nolock) ") + J +
                           QStringLiteral(" WHERE ") + P + QStringLiteral(" LIKE ") +
                           cn.FormatoSQL(T + QStringLiteral("%")) + QStringLiteral(" ") + colaAnd(F);
            }
        }
    } else if (igual(K, "MA_DESTINATARIOS")) {
        plan.campoClave = QStringLiteral("ID");
        plan.conColumnas = true;
        plan.destinatarios = true;
        // No saved set and no TOP here. The three parts are joined into one Id, which
        // SubConsultaLike cuts up by position.
        const QString base = QStringLiteral("SELECT  Nombre, Domicilio, ") +
                             cn.Concatenar({QStringLiteral("Cliente"), QStringLiteral("Codigo"), QStringLiteral("Sucursal")}) +
                             QStringLiteral(" AS Id From ma_destinatarios ");
        plan.sql = conTexto ? base + QStringLiteral("WHERE Nombre LIKE ") + contiene(T) + QStringLiteral("  ") + colaAnd(F)
                            : base + colaWhere(F);
    } else if (igual(K, "V_MV_TROPA")) {
        plan.campoClave = QStringLiteral("DTE");
        plan.conColumnas = true;
        plan.tropa = true;
        plan.columnasVisibles = {QStringLiteral("DTE"), QStringLiteral("id")};
        ObtieneCamposConsulta(QStringLiteral("V_MV_TROPA"), C, P);
        // Set after the call, which fills P with the first saved column; in the default set that
        // is FechaDte, not the key searched here.
        P = QStringLiteral("DTe");
        if (C == QLatin1String("*"))
            sinSetDe("Tropas");
        else if (conTexto)
            plan.sql = head() + QStringLiteral(", id FROM ") + TablaPedida + QStringLiteral("  with(nolock) WHERE ") + P +
                       QStringLiteral(" LIKE ") + contiene(T) + colaAnd(F);
        else
            plan.sql = head() + QStringLiteral(",id FROM ") + TablaPedida + QStringLiteral("  with(nolock) ") + colaWhere(F);
    } else {
        // Contacts, accounts, streets, localities, e-mail events, technicians
        // and any other table: the same shape with their own key column.
        const char* que = "esta tabla";
        // lectura is the name whose saved columns are read and desde the one in the FROM;
        // conMensaje tells whether a missing set stops the search or the fallback columns below
        // take over.
        QString lectura = TablaPedida;
        QString conTextoMedio = QStringLiteral("  with(nolock)   WHERE ");
        QString sinTextoMedio = QStringLiteral("  with(nolock) ");
        QString desde = TablaPedida;
        bool conMensaje = true;
        if (igual(K, "MA_CONTACTOS")) {
            plan.campoClave = QStringLiteral("idContacto");
            lectura = desde = QStringLiteral("MA_CONTACTOS");
            conTextoMedio = QStringLiteral("  with(nolock) WHERE ");
            que = "Contactos";
        } else if (igual(K, "MA_CUENTAS")) {
            plan.campoClave = QStringLiteral("CODIGO");
            que = "Cuentas";
        } else if (igual(K, "V_MA_EMAIL")) {
            plan.campoClave = QStringLiteral("EVENTO");
            lectura = desde = QStringLiteral("V_MA_EMAIL");
            conTextoMedio = QStringLiteral("  with(nolock) WHERE ");
            conMensaje = false;
        } else if (igual(K, "VT_MAPINFO_CALLES") || igual(K, "MAPINFO_LOCALIDADES")) {
            plan.campoClave = igual(K, "VT_MAPINFO_CALLES") ? QStringLiteral("STREET") : QStringLiteral("LOCALIDAD");
            conMensaje = false;
        } else if (igual(K, "V_TA_TECNICOS")) {
            plan.campoClave = QStringLiteral("IDTECNICO");
            conTextoMedio = QStringLiteral(" with(nolock)    WHERE ");
            sinTextoMedio = QStringLiteral(" with(nolock)  ");
            que = "Tecnicos";
        } else {
            conTextoMedio = QStringLiteral(" with(nolock)    WHERE ");
            sinTextoMedio = QStringLiteral(" with(nolock)  ");
        }
        ObtieneCamposConsulta(lectura, C, P);
        // Without a saved set C comes back as "*" and P empty; these tables get fixed columns
        // instead, so the LIKE has a column to search.
        if (igual(K, "VT_MAPINFO_CALLES")) {
            if (P.isEmpty()) P = QStringLiteral(" STREET ");
            if (C.isEmpty() || C == QLatin1String("*")) C = QStringLiteral(" STREET ");
        } else if (igual(K, "MAPINFO_LOCALIDADES")) {
            if (P.isEmpty()) P = QStringLiteral(" LOCALIDAD ");
            if (C.isEmpty() || C == QLatin1String("*")) C = QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal");
        } else if (igual(K, "V_MA_EMAIL")) {
            if (C == QLatin1String("*")) C = QStringLiteral("Evento");
            if (P.isEmpty()) P = QStringLiteral("Evento");
        }
        // A table with no branch of its own uses its first saved column as key: with
        // "|Descripcion|IdTarea|" that is Descripcion.
        if (plan.campoClave.isEmpty()) plan.campoClave = P;
        if (conMensaje && C == QLatin1String("*")) {
            sinSetDe(que);
        } else if (conTexto) {
            plan.sql = head() + QStringLiteral(" FROM ") + desde + conTextoMedio + P + QStringLiteral(" LIKE ") +
                       contiene(T) + colaAnd(F);
        } else {
            plan.sql = head() + QStringLiteral(" FROM ") + desde + sinTextoMedio + colaWhere(F);
        }
    }
    plan.texto = Texto;
    return plan;
}

void SubConsultaLike(QString& Tabla, QString& Texto, QString& Resultado, const QVariant& /*Reservado*/,
                     bool SoloActivos, const QString& Filtro, QString& Dato1, QString& Dato2, QString& Dato3) {
    clsConexionBD& cn = gConexion();
    const PlanConsultaLike plan = ArmaConsultaLike(cn, Tabla, Texto, SoloActivos, Filtro, AjustesConsultaLikeActuales());
    Texto = plan.texto;
    // A message does not rule out the window: for customers without a saved set both appear.
    if (!plan.mensaje.isEmpty()) Dialogos().MsgBox(plan.mensaje, plan.estiloMensaje | vb::vbOKOnly, kAviso);
    if (plan.sql.isEmpty()) return;
    // SQLite has no such SET options, so they are skipped there.
    if (plan.opcionesVistaIndexada && !cn.EsSqlite()) cn.EjecutarSQL(OpcionesVistaIndexada());
    clsBuscador buscador;
    buscador.CampoClave = plan.campoClave;
    buscador.ColumnasVisibles << plan.columnasVisibles;
    for (;;) {
        // Articles and recipients ask for the collection but leave it empty, so they pass nullptr;
        // troops pass DTE and id.
        if (buscador.MostrarBuscador(cn, plan.sql, plan.conColumnas && !buscador.ColumnasVisibles.isEmpty()
                                                         ? &buscador.ColumnasVisibles
                                                         : nullptr))
            break;
        // Answer 4 runs the same statement again and 5 goes on to read the choice; any other
        // leaves, with Resultado and the extra values untouched.
        const int r = ManejaError(cn.UltimoError(), -1, QStringLiteral("SubConsultaLike"));
        if (r == 4) continue;
        if (r == 5) break;
        return;
    }
    if (!plan.tomarEleccion) return;
    const QString elegido = buscador.ValorElegido();
    if (plan.destinatarios) {
        // Without a choice the recipients' outputs keep their values, whereas for other tables
        // Resultado becomes empty.
        if (elegido.trimmed().isEmpty()) return;
        // Characters 0 to 3 go to Dato3, 4 to 19 to Resultado and 20 to 25 to Dato1, so the parts
        // joined in ArmaConsultaLike must keep those widths.
        Resultado = elegido.mid(4, 16).trimmed();
        Dato1 = elegido.mid(20, 6).trimmed();
        Dato3 = elegido.left(4).trimmed();
        Dato2.clear();
        return;
    }
    Resultado = elegido.trimmed();
    if (plan.tropa) Dato1 = buscador.FilasElegidas().value(1);
}
