/*
 * Turns column values into SQL literals, collects them in one process-wide list and writes that
 * list out as INSERT or UPDATE text for a caller's batch; it also builds conditions and looks up
 * rows, accounts and periods on the main connection. Building and sending are separate:
 * AgregaCampo and ArmaSentenciaSQL send nothing, while the lookups run their query at once. The
 * field list is shared state, so a row has to be finished before the next one is begun. The
 * lookups differ on failure: ExisteRegistroEnTabla asks the user, while ExisteCuenta and
 * ObtienePeriodo leave the error on the connection for the caller to check.
 */
#include "ModSentencias.h"

#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "FuncionesVB.h"
#include "ObservadorSQL.h"
#include "clsFunciones.h"

namespace {

// Both AgregaCampo forms end here. `nuevaLista` matters for the first column of a row:
// ArmaSentenciaSQL leaves one blank field behind, and appending to it would give "(,A)" as the
// column list.
void agregar(const QString& columna, const QVariant& valor, const QString& marca, bool nuevaLista) {
    QList<CampoSQL>& lista = gCamposSQL();
    if (nuevaLista) lista.clear();
    lista.append(CampoSQL{});
    CampoSQL& campo = lista.last();
    campo.nombre = columna;
    // Without this case the word would be quoted and stored as the text 'NULL'. Only a value that
    // is exactly that word counts; one with blanks around it is written as an ordinary literal.
    if (valor.typeId() == QMetaType::QString && valor.toString().toUpper() == QLatin1String("NULL")) {
        campo.valor = QStringLiteral("Null");
        return;
    }
    campo.valor = gConexion().FormatoSQL(valor, marca);
}

QStringList nombresDe(const QList<CampoSQL>& campos) {
    QStringList nombres;
    nombres.reserve(campos.size());
    for (const CampoSQL& c : campos) nombres << c.nombre;
    return nombres;
}

QStringList valoresDe(const QList<CampoSQL>& campos) {
    QStringList valores;
    valores.reserve(campos.size());
    for (const CampoSQL& c : campos) valores << c.valor;
    return valores;
}

}  // namespace

// A function-local static: it is created on first use and lasts as long as the process, and the
// reference stays valid for callers that keep it.
QList<CampoSQL>& gCamposSQL() {
    static QList<CampoSQL> campos;
    return campos;
}

void AgregaCampo(const QString& columna, QString& valor, const QString& marca, bool nuevaLista) {
    valor.remove(QLatin1Char('\''));
    agregar(columna, valor, marca, nuevaLista);
}

// Takes constants, temporaries and values that are not text. A text is copied into a variable
// first, so the call below picks the QString& form, which drops the apostrophes from the copy and
// leaves the caller's value alone.
void AgregaCampo(const QString& columna, const QVariant& valor, const QString& marca, bool nuevaLista) {
    if (valor.typeId() == QMetaType::QString) {
        QString texto = valor.toString();
        AgregaCampo(columna, texto, marca, nuevaLista);
        return;
    }
    agregar(columna, valor, marca, nuevaLista);
}

// Fields A = 1 and B = 'x' for table T give "INSERT INTO T (A,B) VALUES (1,'x')", or "UPDATE T SET
// A = 1,B = 'x'" followed by the condition. Values are pasted in as they stand, so they must
// already be literals. An update needs a condition: an empty one becomes a bare " WHERE ", which
// is no valid statement.
void ArmaSentenciaSQL(QList<CampoSQL>& campos, QStringList& lote, const QString& tabla, bool actualizar,
                      QString& condicion, bool mantenerLista) {
    QString sentencia;
    if (actualizar) {
        QStringList pares;
        pares.reserve(campos.size());
        for (const CampoSQL& c : campos) pares << c.nombre + QStringLiteral(" = ") + c.valor;
        if (!condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
            condicion = QStringLiteral(" WHERE ") + condicion;
        sentencia = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + pares.join(QLatin1Char(',')) +
                    QLatin1Char(' ') + condicion;
    } else {
        sentencia = QStringLiteral("INSERT INTO ") + tabla + QLatin1Char(' ') + QLatin1Char('(') +
                    nombresDe(campos).join(QLatin1Char(',')) + QLatin1Char(')') + QStringLiteral(" VALUES (") +
                    valoresDe(campos).join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // The blank element only separates statements in the batch; GActualizarDatoScript skips it.
    lote << sentencia << QString();
    if (!mantenerLista) {
        campos.clear();
        campos.append(CampoSQL{});
    }
}

// Works on a copy of the condition, so literals and temporaries can be passed and the added "
// WHERE " does not reach the caller.
void ArmaSentenciaSQL(QList<CampoSQL>& campos, QStringList& lote, const QString& tabla, bool actualizar,
                      const QString& condicion, bool mantenerLista) {
    QString copia = condicion;
    ArmaSentenciaSQL(campos, lote, tabla, actualizar, copia, mantenerLista);
}

void ArmaCamposValores(QString& texto, QList<CampoSQL>& campos, bool limpiar) {
    texto += QLatin1Char('(') + nombresDe(campos).join(QLatin1Char(',')) + QLatin1Char(')') +
             QStringLiteral(" VALUES (") + valoresDe(campos).join(QLatin1Char(',')) + QLatin1Char(')');
    if (limpiar) campos.clear();
}

// Column "C", operator " = ", values 1, blank and 3, joiner " OR " and `saltarBlancos` give "C = 1
// OR C = 3". The result has no parentheses, so a caller that joins it to other conditions with AND
// has to add them.
QString ArmaCondicionOR(const QString& columna, const QString& operador, const QStringList& valores,
                        const QString& juntor, const QString& comillas, bool pruebaNulo, bool saltarBlancos) {
    // A condition that is true for every row: an empty list of values means no restriction, and
    // `pruebaNulo` is not looked at.
    if (valores.isEmpty()) return QStringLiteral("1=1");
    // Quoted values are texts: an apostrophe in one must not end the literal.
    auto literal = [&](const QString& v) {
        const QString texto = comillas == QLatin1String("'") ? QString(v).replace(QLatin1Char('\''), QLatin1String("''")) : v;
        return comillas + texto + comillas;
    };
    QString condicion = columna + operador + literal(valores.first());
    // Starts at the second value because each turn writes the joiner first; the first value is
    // already in place, blank or not.
    for (qsizetype i = 1; i < valores.size(); ++i) {
        if (saltarBlancos && valores[i].trimmed().isEmpty()) continue;
        condicion += juntor + columna + operador + literal(valores[i]);
    }
    if (pruebaNulo) condicion += juntor + columna + QStringLiteral(" is null ");
    return condicion;
}

QString TraduceSQLOracle(const QString& sql) { return TraduceSQLOracle(sql, gConexion().CadenaConexion()); }

// A single word is taken for a function name and compared with LEN; longer texts are searched for
// TOP.
QString TraduceSQLOracle(const QString& sql, const QString& cadenaConexion) {
    if (!cadenaConexion.contains(QLatin1String("oracle"), Qt::CaseInsensitive)) return sql;
    if (clsFunciones::ContarPalabras(sql) <= 1)
        return sql.compare(QLatin1String("LEN"), Qt::CaseInsensitive) == 0 ? QStringLiteral("LENGTH") : sql;
    if (!sql.contains(QLatin1String("top "), Qt::CaseInsensitive)) return sql;
    const qsizetype p = sql.indexOf(QLatin1String("top"), 0, Qt::CaseInsensitive);
    const QString antes = sql.left(p);
    const QString resto = sql.mid(p + 3);
    const qsizetype estrella = resto.indexOf(QLatin1Char('*'));
    // Only "TOP n *" can be rewritten; anything else goes as written and the
    // server reports it.
    if (estrella < 0) return sql;
    // "SELECT TOP 5 * FROM T" splits into "SELECT ", " 5 " and " FROM T", and the count moves to
    // the end as "WHERE ROWNUM <=  5 ".
    const QString n = resto.left(estrella);
    const QString despues = resto.mid(estrella + 1);
    return antes + QStringLiteral(" * ") + despues + QStringLiteral(" WHERE ROWNUM <= ") + n;
}

// When `condicion` is given it replaces the whole comparison, and `valor`, `columna` and `tipo`
// are ignored. False means either that no row matched or that the query failed and the user did
// not retry.
bool ExisteRegistroEnTabla(const QString& tabla, const QVariant& valor, const QString& columna, clsRecordset* rs,
                           int tipo, const QString& condicion, bool soloLectura) {
    clsConexionBD& cn = gConexion();
    QString sql;
    if (condicion.isEmpty()) {
        sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral("  with(nolock)  WHERE ");
        switch (tipo) {
        case 8:
            sql += QStringLiteral("LTRIM(RTRIM(") + columna + QStringLiteral(")) =") + cn.FormatoSQL(valor.toString());
            break;
        case 7: {
            // A date value is turned into the engine's literal here; a text is taken to be a
            // finished literal and goes in unquoted.
            const bool esFecha = valor.typeId() == QMetaType::QDate || valor.typeId() == QMetaType::QDateTime;
            sql += columna + QStringLiteral(" = ") + (esFecha ? cn.FormatoSQL(valor) : valor.toString().trimmed()) +
                   QLatin1Char(' ');
            break;
        }
        case 3:
        case 5:
        case 4:
            sql += columna + QStringLiteral(" = ") +
                   cn.FormatoSQL(vb::Val(clsFunciones::NoNulo(valor)), QStringLiteral("@"));
            break;
        // The value goes in with no quoting, so it must be valid SQL that the caller has composed
        // itself.
        default: sql += columna + QStringLiteral(" = ") + valor.toString(); break;
        }
    } else {
        // WHERE is looked for with a blank on each side, so a condition is passed either without
        // the word or as " WHERE ...".
        sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" with(nolock)  ") +
              (condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive) ? QStringLiteral(" ")
                                                                                   : QStringLiteral(" WHERE ")) +
              condicion;
    }
    NotificarSQL(sql);

    clsRecordset propio;
    clsRecordset& destino = rs ? *rs : propio;
    // An updatable cursor makes sense only when the caller gets the recordset; without `rs` the
    // query stays read-only whatever `soloLectura` says.
    const bool actualizable = rs && !soloLectura;
    const int cursor = actualizable ? clsRecordset::adOpenDynamic : clsRecordset::adOpenForwardOnly;
    const int bloqueo = actualizable ? clsRecordset::adLockOptimistic : clsRecordset::adLockReadOnly;
    bool encontrado = false;
    for (;;) {
        if (cn.AbrirRecordset(sql, destino, cursor, bloqueo)) {
            encontrado = !destino.Bof();
            break;
        }
        const QString descripcion = cn.Errores().isEmpty() ? QString() : cn.Errores().first().descripcion;
        const int respuesta = Dialogos().MsgBox(descripcion, vb::vbAbortRetryIgnore + vb::vbCritical,
                                                QStringLiteral("Aviso al Operador"));
        // Abort and Ignore both end the loop with `encontrado` still false; only Retry runs the
        // same query again.
        if (respuesta != vb::vbRetry) break;
    }
    // A recordset passed in stays open on its row, and closing it is up to the caller.
    if (!rs) cn.CerrarRecordset(propio);
    return encontrado;
}

bool ExisteCuenta(QString& codigo, clsRecordset& rs, bool soloLectura, bool& porOpcional) {
    clsConexionBD& cn = gConexion();
    const int cursor = soloLectura ? clsRecordset::adOpenForwardOnly : clsRecordset::adOpenDynamic;
    const int bloqueo = soloLectura ? clsRecordset::adLockReadOnly : clsRecordset::adLockOptimistic;
    // A lookup that fails ends the search there, its error left on the
    // connection: the next one would clear it and answer "no such account".
    bool fallida = false;
    // Reads `codigo` by reference, and a lookup that finds nothing leaves it unchanged, so the
    // second lookup searches for the same code as the first.
    auto buscar = [&](const QString& columna) {
        const QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE ") + columna +
                            QStringLiteral(" =  ") + cn.FormatoSQL(codigo);
        NotificarSQL(sql);
        if (!cn.AbrirRecordset(sql, rs, cursor, bloqueo)) fallida = true;
        return !fallida && !rs.Bof();
    };
    if (buscar(porOpcional ? QStringLiteral("CodigoOpcional") : QStringLiteral("Codigo"))) {
        // The caller's code is replaced by the one stored in the row, also when this first match
        // was by "Codigo".
        codigo = clsFunciones::NoNulo(rs.Campo(QStringLiteral("codigo")));
        return true;
    }
    if (fallida) return false;
    if (porOpcional) return buscar(QStringLiteral("Codigo"));
    if (buscar(QStringLiteral("CodigoOpcional"))) {
        porOpcional = true;
        codigo = clsFunciones::NoNulo(rs.Campo(QStringLiteral("codigo")));
        return true;
    }
    return false;
}

// The same literal is compared with both limits, so the first and last day belong to the period.
// The query sets no order: if ranges overlap, the first row returned counts.
qint16 ObtienePeriodo(const QDate& fecha) {
    clsConexionBD& cn = gConexion();
    const QString literal = cn.FormatoSQL(fecha);
    const QString sql = QStringLiteral("Select * from MV_EJERCICIOS  with(nolock)  where [FECHA DESDE] <= ") + literal +
                        QStringLiteral(" and [FECHA HASTA] >= ") + literal;
    NotificarSQL(sql);
    clsRecordset rs;
    // Stays 1 when the query fails as well as when no period holds the date; only the connection's
    // error list tells the two apart.
    qint16 periodo = 1;
    if (cn.AbrirRecordset(sql, rs, clsRecordset::adOpenForwardOnly, clsRecordset::adLockReadOnly) && !rs.Bof())
        periodo = qint16(vb::RedondearPar(clsFunciones::NoNuloNumero(rs.Campo(QStringLiteral("Periodo")))));
    cn.CerrarRecordset(rs);
    return periodo;
}

qint16 ObtienePeriodo(const QString& fecha) {
    const auto dia = clsFunciones::TextoAFecha(fecha);
    if (!dia) {
        clsConexionBD& cn = gConexion();
        // Older errors are removed first, so the caller finds just the conversion error next to
        // the returned 1.
        cn.LimpiarErrores();
        cn.AgregarError({13, QStringLiteral("No coinciden los tipos: \"%1\" no es una fecha.").arg(fecha),
                         QStringLiteral("ObtienePeriodo"), {}});
        return 1;
    }
    return ObtienePeriodo(dia->date());
}
