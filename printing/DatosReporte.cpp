/*
 * Builds a report's SELECT, runs it and shapes the rows into the mustache data its template is
 * rendered with. ArmarConsulta and ArmarConsultaBloques only write SQL text; LeerFilas runs such a
 * text and passes each value through TextoDeValor, so from then on a row holds display text and no
 * typed values. ArmarDatos groups those rows, with objetoDeFila making the object of each one. The
 * steps that can fail return false and put a Spanish message in `error` when the caller gave one.
 */
#include "DatosReporte.h"

#include "EsperaBloqueo.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "TextoRtf.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "ConsultaSql.h"

namespace mstch = kainjow::mustache;

namespace {

// Takes the name without brackets. A true answer lets both query builders fall back on the ID
// order, so a table added here must have an ID column.
bool esTablaDeImpresion(const QString& tabla) {
    return tabla.compare(QLatin1String("AUX_MV_CPTE"), Qt::CaseInsensitive) == 0 ||
           tabla.compare(QLatin1String("AUX_MV_CPTEQR"), Qt::CaseInsensitive) == 0;
}

// Names are written into the SQL text and not bound, so only letters, digits and underscores pass,
// with or without brackets: "[T]" and "T" match, "dbo.T" or a join does not.
bool esIdentificadorSimple(const QString& s) {
    static const QRegularExpression re(QRegularExpression::anchoredPattern(QStringLiteral("\\[?[A-Za-z_][A-Za-z0-9_]*\\]?")));
    return re.match(s).hasMatch();
}

QString tipoImagen(const QByteArray& b) {
    if (b.startsWith("\x89PNG")) return QStringLiteral("image/png");
    if (b.startsWith("\xFF\xD8")) return QStringLiteral("image/jpeg");
    if (b.startsWith("GIF8")) return QStringLiteral("image/gif");
    if (b.startsWith("BM")) return QStringLiteral("image/bmp");
    // Bytes of another format still become a data: address, under the generic type.
    return QStringLiteral("application/octet-stream");
}

// Whether a shown value says something: not blank, not the staging's "."
// placeholder for a missing text, not a zero amount ("0", "0,00").
bool tieneValor(const QString& valor) {
    const QString t = valor.trimmed();
    if (t.isEmpty() || t == QLatin1String(".")) return false;
    // A sign, zeros and one decimal mark, each of them optional: "0,00" and "-0" say nothing,
    // "0,05" does. A lone "-" matches as well.
    static const QRegularExpression cero(QRegularExpression::anchoredPattern(QStringLiteral("[-+]?0*([.,]0*)?")));
    return !cero.match(t).hasMatch();
}

mstch::data objetoDeFila(const FilaReporte& fila) {
    mstch::data o;
    mstch::data con;
    QString tipo;
    bool conTipo = false;
    for (const auto& [clave, valor] : fila.campos) {
        o.set(clave.toStdString(), valor.toStdString());
        // Only columns that say something get a key; the template takes a missing key as false.
        if (tieneValor(valor)) con.set(clave.toStdString(), mstch::data(true));
        if (clave == QLatin1String("TIPO")) {
            conTipo = true;
            tipo = valor.trimmed();
        }
    }
    // "con" and "es" are lower case, so they cannot replace a column, whose name is upper case.
    o.set("con", con);
    if (conTipo) {
        mstch::data es;
        // The object holds one key, the row's own TIPO. "_" stands for an empty one, as in
        // porTipos, because a template cannot name an empty key.
        es.set(tipo.isEmpty() ? std::string("_") : tipo.toStdString(), mstch::data(true));
        o.set("es", es);
    }
    return o;
}

mstch::data listaDe(const QList<const FilaReporte*>& filas) {
    mstch::data lista{mstch::data::type::list};
    for (const FilaReporte* f : filas) lista.push_back(objetoDeFila(*f));
    return lista;
}

// Rows by TIPO, and within a TIPO by SECCION, both in order of first
// appearance. The TIPOs named in fijos are there even without rows.
mstch::data porTipos(const QList<FilaReporte>& filas, const QStringList& fijos) {
    // The fixed types come first, in their given order; a type found only in the rows is added
    // after them.
    QStringList tipos = fijos;
    QHash<QString, QList<const FilaReporte*>> porTipo;
    // The first row answers for all, since the rows of one read have the same columns. Without a
    // TIPO column no row is grouped and only the types in `fijos` come out, empty.
    const bool conTipo = !filas.isEmpty() && std::any_of(filas.first().campos.cbegin(), filas.first().campos.cend(),
                                                         [](const auto& c) { return c.first == QLatin1String("TIPO"); });
    if (conTipo) {
        for (const FilaReporte& f : filas) {
            QString tipo = f.valor(QStringLiteral("TIPO")).trimmed();
            if (tipo.isEmpty()) tipo = QStringLiteral("_");
            if (!tipos.contains(tipo)) tipos << tipo;
            // The groups point into `filas`, which must stay unchanged until the objects are made.
            porTipo[tipo] << &f;
        }
    }
    mstch::data objetoTipos;
    for (const QString& tipo : std::as_const(tipos)) {
        // For a fixed type without rows the lookup adds an empty list, so its group is still
        // built, with no sections and hay_filas false.
        const auto& lista = porTipo[tipo];
        QStringList secciones;
        QHash<QString, QList<const FilaReporte*>> porSeccion;
        for (const FilaReporte* f : lista) {
            // SECCION is compared as it comes, untrimmed, unlike TIPO. Rows IN/A, IN/B, IN/A give
            // section A with the first and third rows, then B with the second. Without the column
            // the rows share one section with an empty name.
            const QString s = f->valor(QStringLiteral("SECCION"));
            if (!porSeccion.contains(s)) secciones << s;
            porSeccion[s] << f;
        }
        mstch::data listaSecciones{mstch::data::type::list};
        for (const QString& s : std::as_const(secciones)) {
            mstch::data seccion;
            seccion.set("SECCION", s.toStdString());
            seccion.set("filas", listaDe(porSeccion[s]));
            listaSecciones.push_back(seccion);
        }
        mstch::data grupo;
        grupo.set("filas", listaDe(lista));
        grupo.set("secciones", listaSecciones);
        // A section over `filas` repeats for each row; this flag lets a template show a frame or a
        // heading once.
        grupo.set("hay_filas", mstch::data(!lista.isEmpty()));
        objetoTipos.set(tipo.toStdString(), grupo);
    }
    return objetoTipos;
}

}  // namespace

// The key must match in case. A missing column and an empty value both give an empty text.
QString FilaReporte::valor(const QString& clave) const {
    for (const auto& [c, v] : campos)
        if (c == clave) return v;
    return {};
}

bool ArmarConsulta(const CondicionSQL& condicion, const QStringList& camposOrden, const QString& origen,
                   const QString& orden, QString* sql, QString* error) {
    // Emptied first, so a failure leaves no earlier statement behind. A true result with an empty
    // text means there is nothing to run, and the caller has to check for it.
    sql->clear();
    QString desde = origen.trimmed();
    QString tablaUnica;
    if (desde.isEmpty()) {
        if (condicion.tablas.isEmpty()) return true;  // nothing to read
        if (condicion.tablas.size() > 1) {
            if (error)
                *error = QStringLiteral("La fórmula de selección nombra varias tablas (%1) y la plantilla no indica cómo "
                                        "unirlas (clave «origen»).")
                             .arg(condicion.tablas.join(QStringLiteral(", ")));
            return false;
        }
        tablaUnica = condicion.tablas.first();
        desde = QStringLiteral("[%1]").arg(tablaUnica);
    } else if (esIdentificadorSimple(desde)) {
        // Brackets are taken off because the ID order below puts its own. When origen is a join,
        // tablaUnica stays empty and no default order is added.
        tablaUnica = desde;
        tablaUnica.remove(u'[').remove(u']');
    }

    QStringList ordenes;
    for (const QString& c : camposOrden) {
        const QString t = c.trimmed();
        if (t.isEmpty()) continue;
        QString tabla, campo, e;
        const QChar signo = t.front();
        // The sign is required and the rest must translate as a field; one bad entry refuses the
        // whole query instead of dropping that field.
        if ((signo != u'+' && signo != u'-') || !TraducirCampo(t.mid(1), &tabla, &campo, &e)) {
            if (error) *error = QStringLiteral("El campo de orden «%1» no es «+{TABLA.CAMPO}» ni «-{TABLA.CAMPO}».").arg(t);
            return false;
        }
        ordenes << (signo == u'-' ? campo + QStringLiteral(" DESC") : campo);
    }
    // The three sources of order are not combined: the template's orden counts only when the
    // caller gave no field, and the ID only when both are blank.
    if (ordenes.isEmpty() && !orden.trimmed().isEmpty()) ordenes << orden.trimmed();
    if (ordenes.isEmpty() && esTablaDeImpresion(tablaUnica)) ordenes << QStringLiteral("[%1].[ID]").arg(tablaUnica);

    QString texto = QStringLiteral("SELECT * FROM ") + desde;
    if (!condicion.where.isEmpty()) texto += QStringLiteral(" WHERE ") + condicion.where;
    if (!ordenes.isEmpty()) texto += QStringLiteral(" ORDER BY ") + ordenes.join(QStringLiteral(", "));
    *sql = texto;
    return true;
}

bool ArmarConsultaBloques(const QString& tabla, const QString& columna, const QStringList& tipos, QString* sql,
                          QString* error) {
    // An empty list of types is refused too, as it would leave "IN ()", which SQL Server does not
    // accept.
    if (!esIdentificadorSimple(tabla) || !esIdentificadorSimple(columna) || tipos.isEmpty()) {
        if (error) *error = QStringLiteral("Los bloques enlazados de la tabla «%1» no se pueden leer.").arg(tabla);
        return false;
    }
    QString t = tabla;
    t.remove(u'[').remove(u']');
    QString c = columna;
    c.remove(u'[').remove(u']');
    QStringList marcas;
    // The values bound later must follow the markers: first the one for the column, then the
    // types. Two types give "= ? ... IN (?,?)" and need three values.
    for (qsizetype i = 0; i < tipos.size(); ++i) marcas << QStringLiteral("?");
    *sql = QStringLiteral("SELECT * FROM [%1] WHERE [%1].[%2] = ? AND [%1].[TIPO] IN (%3)")
               .arg(t, c, marcas.join(QLatin1Char(',')));
    if (esTablaDeImpresion(t)) *sql += QStringLiteral(" ORDER BY [%1].[ID]").arg(t);
    return true;
}

// A statement that gave up at the lock wait, on every engine.
constexpr long kEsperaAgotada = 1222;

// Rows are added as they are read, so after a failure part way `filas` holds the first ones; use
// them only when the result is true.
bool LeerFilas(clsConexionBD& conexion, const QString& sql, const QList<QVariant>& valores, QList<FilaReporte>* filas,
               QString* error) {
    filas->clear();
    if (!conexion.EstaConectado()) {
        if (error) *error = QStringLiteral("No hay conexión con la base de datos para leer los datos del reporte.");
        return false;
    }
    // The rows are read on the connection's own engine handle, so the
    // command under way is asked and told here as the manager does: a
    // command already stopped by a held database reads nothing more, and a
    // read that gave up at the wait stops it (it waited the whole wait once).
    if (const std::optional<ErrorInfo> bloqueo = ComandoEnCurso::Bloqueo(conexion)) {
        if (error) *error = QStringLiteral("No se pudieron leer los datos del reporte: %1").arg(bloqueo->descripcion);
        return false;
    }
    QSqlQuery q = ConsultaSql(conexion.BaseDatos());
    // Prepare, execution and fetch all fail through here. The error is translated first, so one
    // number finds a lock wait on either engine, and noting it makes the check above stop the
    // command's later reads.
    const auto fallar = [&]() {
        const ErrorInfo e = conexion.Dialecto().TraducirError(q.lastError());
        if (e.numero == kEsperaAgotada) ComandoEnCurso::AnotarBloqueo(conexion, e);
        if (error) *error = QStringLiteral("No se pudieron leer los datos del reporte: %1").arg(e.descripcion);
        return false;
    };
    if (!q.prepare(conexion.AdaptarSQL(sql))) return fallar();
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) return fallar();
    const QSqlRecord registro = q.record();
    // The two lists run in parallel: claves[k] names the column at columnas[k]. Columns ID,
    // NOMBRE, ID give the keys ID and NOMBRE with positions 0 and 1.
    QStringList claves;
    QList<int> columnas;
    for (int i = 0; i < registro.count(); ++i) {
        const QString clave = ClavePlantilla(registro.fieldName(i));
        if (claves.contains(clave)) continue;  // a join repeats names: the first one stays
        claves << clave;
        columnas << i;
    }
    const bool sqlite = conexion.EsSqlite();
    while (q.next()) {
        FilaReporte fila;
        fila.campos.reserve(columnas.size());
        for (int k = 0; k < columnas.size(); ++k) fila.campos.append({claves[k], TextoDeValor(q.value(columnas[k]), sqlite)});
        filas->append(std::move(fila));
    }
    // next() returns false at the end of the rows and also on an error, so only this check tells a
    // complete read from a broken one.
    if (q.lastError().isValid()) return fallar();
    return true;
}

QString TextoDeValor(const QVariant& valor, bool sqlite) {
    if (valor.isNull()) return {};
    const auto fechaHora = [](const QDateTime& f) {
        // Midnight is taken as a date without a time, so a time of exactly 00:00:00 is not shown.
        if (f.time() == QTime(0, 0)) return f.toString(QStringLiteral("dd/MM/yyyy"));
        return f.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    };
    switch (valor.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray b = valor.toByteArray();
            return QStringLiteral("data:%1;base64,%2").arg(tipoImagen(b), QString::fromLatin1(b.toBase64()));
        }
        case QMetaType::QDateTime: return fechaHora(valor.toDateTime());
        case QMetaType::QDate: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::Double:
        case QMetaType::Float:
            // 15000.5 shows as "15.000,50". Integers take the default case and get no decimals.
            return QLocale(QLocale::Spanish, QLocale::Argentina).toString(valor.toDouble(), 'f', 2);
        case QMetaType::QString: {
            const QString t = valor.toString();
            // Rich text (task descriptions) is shown as its plain text.
            if (EsTextoRtf(t)) return TextoPlanoRtf(t);
            if (sqlite) {
                // SQLite keeps dates as ISO text; they are shown as dates.
                static const QRegularExpression iso(
                    QRegularExpression::anchoredPattern(QStringLiteral("\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2}(\\.\\d+)?)?")));
                if (iso.match(t).hasMatch()) {
                    // Both forms are brought to 19 characters for a single format: a bare date
                    // gets midnight and fractions of a second are cut, so "2024-03-05
                    // 14:30:00.123" shows as "05/03/2024 14:30:00". A text with the right shape
                    // but no real date, such as "2024-02-30", is returned as it is.
                    const QString completa = t.size() == 10 ? t + QStringLiteral(" 00:00:00") : t.left(19);
                    const QDateTime f = QDateTime::fromString(completa, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    if (f.isValid()) return fechaHora(f);
                }
            }
            return t;
        }
        default: return valor.toString();
    }
}

// The texts are copied into the result, so it does not depend on the lists once it is returned.
mstch::data ArmarDatos(const QList<FilaReporte>& filas, const QList<FormulaNombrada>& formulas, const QStringList& bloques,
                       const QList<FilaReporte>& filasBloques) {
    mstch::data datos;
    QList<const FilaReporte*> todas;
    todas.reserve(filas.size());
    for (const FilaReporte& f : filas) todas << &f;
    datos.set("filas", listaDe(todas));
    datos.set("hay_filas", mstch::data(!filas.isEmpty()));
    // The first row's columns, for what a page header shows once (the
    // voucher a report's rows belong to).
    if (!filas.isEmpty()) datos.set("primera", objetoDeFila(filas.first()));

    datos.set("tipos", porTipos(filas, {}));

    // Unlike "tipos", this starts from the template's own list, so a block without rows can still
    // be asked for its hay_filas.
    if (!bloques.isEmpty()) datos.set("bloques", porTipos(filasBloques, bloques));


    mstch::data objetoFormulas;
    for (const FormulaNombrada& f : formulas) objetoFormulas.set(f.clave.toStdString(), f.valor.toStdString());
    datos.set("formulas", objetoFormulas);

    // {{#moneda}}{{COLUMNA3}}{{/moneda}}: an amount staged as text shown as
    // money ("15000,5" -> "15.000,50"); a text that is no number stays as is.
    datos.set("moneda", mstch::lambda2{[](const std::string& texto, const mstch::renderer& render) {
                  // `texto` is the section's template source, "{{COLUMNA3}}" and not its value, so
                  // it has to be rendered before it is formatted. A blank amount stays blank.
                  const QString valor = QString::fromStdString(render(texto)).trimmed();
                  return valor.isEmpty() ? std::string() : clsFunciones::FormatoImporte(valor).toStdString();
              }});
    return datos;
}
