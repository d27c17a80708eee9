/*
 * Maps the name of a lookup kind to the table it reads and the columns it shows and returns, by a
 * chain of case-insensitive tests in which the first match wins. Exact names therefore stand
 * before the prefix rules that would also catch them. A second step takes the table so chosen and
 * adds a fixed SQL condition, sometimes with another table or other columns. Nothing is stored
 * between calls and no database is touched: both steps work on the name alone.
 */
#include "TiposBusqueda.h"

#include <QStringList>

namespace {
// Neither side is trimmed, so a name with a trailing blank fails here even though the table handed
// back has been trimmed.
bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The catalogue's own spelling of the name, or empty: derived columns are
// spelled as the catalogue writes the kind, whatever the caller's case.
QString enLista(const QString& nombre, std::initializer_list<const char*> lista) {
    for (const char* n : lista)
        if (igual(nombre, n)) return QString::fromLatin1(n);
    return {};
}

// Builds an ordinary result: found, with its own columns. The date, article and phone flags stay
// false; the caller raises the one it needs on the returned copy.
TipoBusqueda tipo(const QString& tabla, const QString& mostrado, const QString& codigo) {
    TipoBusqueda t;
    t.encontrado = true;
    t.cambiaColumnas = true;
    t.tabla = tabla;
    t.campoMostrado = mostrado;
    t.campoCodigo = codigo;
    return t;
}
}  // namespace

// The prefix is cut by length and never checked, so the caller must pass the right count:
// "V_TA_Rubros" with 5 leaves "Rubros", loses its S and gives "IDRubro"; "TA_Rubros" needs 3 for
// the same result.
QString CampoCodigoDerivado(const QString& nombre, int largoPrefijo, bool quitarS) {
    QString resto = nombre.mid(largoPrefijo);
    // Only one closing S goes, in either case; an S inside the name stays, so "P_TA_FormasDePago"
    // gives "IDFormasDePago".
    if (quitarS && (resto.endsWith(QLatin1Char('S')) || resto.endsWith(QLatin1Char('s')))) resto.chop(1);
    return QStringLiteral("ID") + resto;
}

TipoBusqueda TipoDeBusqueda(const QString& TB) {
    // The trimmed name is only what gets returned as the table; the tests below look at TB as it
    // came.
    const QString tabla = TB.trimmed();
    auto S = [](const char* t) { return QString::fromLatin1(t); };
    if (igual(TB, "vt_clientes") || igual(TB, "vt_proveedores")) return tipo(tabla, S("Razon_Social"), S("Codigo"));
    if (igual(TB, "VT_CLIENTES_TEL")) {
        TipoBusqueda t = tipo(tabla, S("TELEFONO"), S("CODIGO"));
        t.esTelefonos = true;
        return t;
    }
    if (!enLista(TB, {"V_TA_Cpte", "TA_COMPROBANTES"}).isEmpty()) return tipo(tabla, S("Descripcion"), S("Codigo"));
    if (igual(TB, "V_TA_PERCEPCION")) return tipo(tabla, S("DESCRIPCION"), S("IDPERCEPCION"));
    if (igual(TB, "V_TA_RETENCIONES")) return tipo(tabla, S("DESCRIPCION"), S("IDRETENCION"));
    if (igual(TB, "V_TA_UNIDADNEGOCIO")) return tipo(tabla, S("DESCRIPCION"), S("CODIGO"));
    if (igual(TB, "V_ta_PoliticaPrecios")) return tipo(tabla, S("Descripcion"), S("codigo"));
    if (igual(TB, "V_TA_CATEGORIAARTICULO")) return tipo(tabla, S("DESCRIPCION"), S("idcategoria"));
    // These kinds share one pattern: the code column is derived from the list's spelling, so
    // "v_ta_rubros" and "V_TA_RUBROS" both yield "IDRubro".
    if (const QString n = enLista(TB, {"V_TA_ORIGEN", "V_TA_DESTINO", "V_TA_CATEGORIA", "V_TA_CPRA_VTA", "V_TA_MotivoStock", "V_TA_Rubros",
                     "V_TA_TipoArticulo", "V_TA_Unidad", "V_TA_Tareas", "V_TA_Tecnicos", "V_TA_Deposito",
                     "V_TA_MotivoCpra", "V_TA_MotivoVta", "V_TA_Bancos", "V_TA_Cajas"});
        !n.isEmpty()) {
        QString codigo = CampoCodigoDerivado(n, 5);
        // Three names break the pattern and are replaced after deriving: the rule alone would give
        // "IDCPRA_VTA", "IDTipoArticulo" and "IDCaja".
        if (igual(TB, "V_TA_CPRA_VTA")) codigo = S("IDCOND_CPRA_VTA");
        if (igual(TB, "V_TA_TipoArticulo")) codigo = S("IDTIPO");
        if (igual(TB, "V_TA_Cajas")) codigo = S("IDCajas");
        return tipo(tabla, igual(TB, "V_TA_Tecnicos") ? S("NOMBRE") : S("DESCRIPCION"), codigo);
    }
    // Same derivation for the P_ names; "P_TA_Areas" keeps its S and gives "IDAreas", while
    // "P_MA_Empresas" gives "IDEmpresa" and has its own shown column.
    if (const QString n = enLista(TB, {"P_TA_EstadoCivil", "P_TA_Parentesco", "P_TA_ESTADOPOSTULANTE", "P_TA_TITULOs", "P_TA_IDIOMAS",
                     "P_TA_Areas", "P_TA_EstadoBusqueda", "P_TA_Grupos", "P_TA_MotivoEgreso", "P_TA_ObraSocial",
                     "P_TA_ZONARESIDENCIA", "P_MA_Empresas", "P_TA_FormasDePago", "P_TA_CentroMedico",
                     "P_TA_Categorizacion", "P_TA_CONOCIMIENTOS", "P_TA_NIVELESTUDIO"});
        !n.isEmpty())
        return tipo(tabla, igual(TB, "P_MA_Empresas") ? S("NombreEmpresa") : S("Descripcion"),
                    CampoCodigoDerivado(n, 5, !igual(TB, "P_TA_Areas")));
    if (igual(TB, "P_SINDICATOS")) return tipo(tabla, S("Descripcion"), S("IdSindicato"));
    if (igual(TB, "P_TA_Funciones")) return tipo(tabla, S("DESCRIPCION"), S("IDFunciones"));
    // Has to stay ahead of the general "TA_" rule below, which would answer with CODIGO instead of
    // the derived column, such as "IDDeposito" for "TA_Deposito".
    if (const QString n = enLista(TB, {"TA_Rubros", "TA_TipoArticulo", "TA_MotivoStock", "TA_Deposito", "TA_Categoria"});
        !n.isEmpty())
        return tipo(tabla, S("DESCRIPCION"), igual(TB, "TA_TipoArticulo") ? S("IDTIPO") : CampoCodigoDerivado(n, 3));
    if (igual(TB, "P_MA_Clientes")) return tipo(tabla, S("RAZON_SOCIAL"), S("IDCLIENTE"));
    if (igual(TB, "TA_Cpte")) return tipo(tabla, S("DESCRIPCION"), S("CODIGO"));
    if (igual(TB, "V_MA_MANTENIMIENTOS")) return tipo(tabla, S("DESCRIPCION"), S("CODIGO"));
    if (igual(TB, "V_TA_VENDEDORES")) return tipo(tabla, S("NOMBRE"), S("idvendedor"));
    if (igual(TB, "V_MA_ARTICULOS")) {
        TipoBusqueda t = tipo(tabla, S("DESCRIPCION"), S("IDARTICULO"));
        t.esArticulos = true;
        return t;
    }
    if (igual(TB, "V_MV_COTIZAR")) return tipo(tabla, S("COT_OBSERVACIONES"), S("IDARTICULO"));
    if (igual(TB, "MA_ARTICULOS")) return tipo(tabla, S("DESCRIPCION"), S("IDARTICULO"));
    // This and the other exact MA_ names must precede the "MA_" prefix rule, which would give them
    // Descripcion or Razon_Social and Codigo.
    if (igual(TB, "MA_MODELOS")) return tipo(tabla, S("NOMBRE"), S("NOMBRE"));
    if (igual(TB, "MA_CHOFERES")) return tipo(tabla, S("APELLIDO"), S("CODIGO"));
    if (igual(TB, "MA_DESTINATARIOS")) return tipo(tabla, S("NOMBRE"), S("CODIGO"));
    // A list of five columns can't be searched as one: the plate is shown.
    if (igual(TB, "MA_VEHICULOS")) return tipo(tabla, S("PATENTE"), S("PATENTE"));
    if (igual(TB, "MV_EJERCICIOS")) return tipo(tabla, S("DESCRIPCION"), S("PERIODO"));
    if (igual(TB, "TA_USUARIOS")) return tipo(tabla, S("NOMBRE"), S("NOMBRE"));
    // Catches names starting with "TA_" and names with it after a four-character prefix, as in
    // "FIS_TA_X".
    if (TB.left(3).compare(QLatin1String("TA_"), Qt::CaseInsensitive) == 0 ||
        TB.mid(4, 3).compare(QLatin1String("TA_"), Qt::CaseInsensitive) == 0) {
        QString t = tabla;
        // Only the "FIS_" prefix is dropped from the table read; any other four-character prefix
        // remains part of the name. "FIS_TA_COMPROBANTES_1" first becomes "TA_COMPROBANTES_1" and
        // then, on the next line, "TA_COMPROBANTES".
        if (TB.startsWith(QLatin1String("FIS_"), Qt::CaseInsensitive)) t = TB.mid(4).trimmed();
        if (igual(t, "TA_COMPROBANTES_1")) t = S("TA_COMPROBANTES");
        return tipo(t, S("DESCRIPCION"), S("CODIGO"));
    }
    const QString seis = TB.left(6).toUpper();
    if (TB.startsWith(QLatin1String("MA_"), Qt::CaseInsensitive)) {
        // The first six letters decide the shown column: "MA_CLIENTES" begins with MA_CLI and
        // shows Razon_Social, "MA_CUENTAS" does not match and shows Descripcion.
        const bool razon = QStringList{S("MA_PRO"), S("MA_VEN"), S("MA_TRA"), S("MA_CON"), S("MA_AGE"), S("MA_CLI")}
                               .contains(seis);
        return tipo(tabla, razon ? S("Razon_Social") : S("Descripcion"), S("Codigo"));
    }
    // Other "[MA" and "MV_" names get the usual description and code columns.
    if (TB.startsWith(QLatin1String("[MA"), Qt::CaseInsensitive))
        return seis == QLatin1String("[MA_CA") ? tipo(tabla, S("nombre"), S("Codigo"))
                                               : tipo(tabla, S("Descripcion"), S("Codigo"));
    if (TB.startsWith(QLatin1String("MV_"), Qt::CaseInsensitive))
        return seis == QLatin1String("MV_PRO") ? tipo(tabla, S("ASUNTO"), S("ID"))
                                               : tipo(tabla, S("DESCRIPCION"), S("ID"));
    // Here the kind name is no table name: the table read is another one, as for "TC" below.
    if (!enLista(TB, {"SERIE", "MPAGO"}).isEmpty()) return tipo(S("VT_MP_PAGOS"), S("Descripcion"), S("CodigoOpcional"));
    if (igual(TB, "TC")) return tipo(S("TA_COMPROBANTES"), S("DESCRIPCION"), S("CODIGO"));
    if (igual(TB, "V_TA_MOTIVOS")) return tipo(tabla, S("DESCRIPCION"), S("CODIGO"));
    if (igual(TB, "FECHA")) {
        // Built by hand rather than with tipo(), because cambiaColumnas must stay false: a date
        // has no columns and leaves those of the previous kind in force.
        TipoBusqueda t;
        t.encontrado = true;
        t.tabla = tabla;
        t.esFecha = true;
        return t;
    }
    // Not found, yet the table is still filled in: FiltroDeTipo can make such a name available, as
    // it does for "V_TA_FAMILIAS" and "VT_MA_ARTICULOS", which no rule above matches.
    TipoBusqueda ninguno;
    ninguno.tabla = tabla;
    return ninguno;
}

// Names are compared whole, without trimming. An unlisted table passes through unchanged with an
// empty condition and no flags.
FiltroBusqueda FiltroDeTipo(const QString& tabla) {
    FiltroBusqueda f;
    f.tabla = tabla;
    if (igual(tabla, "MA_CUENTAS_CAJAYBANCO")) {
        f.tabla = QStringLiteral("MA_CUENTAS");
        // Each condition opens with "and" because it continues a WHERE clause that already holds
        // the LIKE; it can't stand first.
        f.filtro = QStringLiteral("and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1");
        f.disponible = true;
    } else if (igual(tabla, "MA_CUENTAS")) {
        f.filtro = QStringLiteral(" and Dada_De_Baja = 0 ");
        f.disponible = true;
    } else if (igual(tabla, "MA_CUENTAS/SOLOIMPUTABLES")) {
        // The part after the slash only selects this condition; the table read has to be the plain
        // name.
        f.tabla = QStringLiteral("MA_CUENTAS");
        f.filtro = QStringLiteral(
            " and (TIPOVISTA IS NULL OR TIPOVISTA = '') AND (MEDIODEPAGO IS NULL OR MEDIODEPAGO = '' OR MEDIODEPAGO = "
            "'RI' OR MEDIODEPAGO = 'RG' OR MEDIODEPAGO = 'RB')  AND TITULO = 0 AND Dada_De_Baja = 0 ");
        f.disponible = true;
    } else if (igual(tabla, "VT_PROVEEDORES") || igual(tabla, "VT_CLIENTES")) {
        f.filtro = QStringLiteral("and Dada_De_Baja = 0");
        f.vendedor = true;
    } else if (igual(tabla, "V_MA_ARTICULOS") || igual(tabla, "VT_MA_ARTICULOS")) {
        f.filtro = QStringLiteral("and SUSPENDIDO = 0");
        f.disponible = true;
        // The catalogue has no columns of its own for the second view.
        if (igual(tabla, "VT_MA_ARTICULOS")) {
            f.campoMostrado = QStringLiteral("DESCRIPCION");
            f.campoCodigo = QStringLiteral("IDARTICULO");
        }
    } else if (igual(tabla, "MA_CONTACTOS")) {
        // The catalogue's MA_CON rule would show Razon_Social and Codigo for this table, so both
        // columns are replaced.
        f.campoMostrado = QStringLiteral("Nombre_y_Apellido");
        f.campoCodigo = QStringLiteral("IdContacto");
        f.disponible = true;
    } else if (igual(tabla, "V_TA_FAMILIAS")) {
        f.campoMostrado = QStringLiteral("DESCRIPCION");
        f.campoCodigo = QStringLiteral("IDFAMILIA");
        f.disponible = true;
    }
    return f;
}
