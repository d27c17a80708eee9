/*
 * Proposes the next number of a voucher from its books, the V_TA_CPTE rows of its type, and at
 * save time checks the number and moves the book on. A proposal picks a book with room left for
 * the letter and branch, then goes past vouchers already stored under the same key. At save,
 * ConsultaComprobante has the number checked against the book, then updates the book row at once
 * or hands back SQL for the caller's batch. gTalonario carries the chosen book between these
 * steps, so changing it in between changes which row is checked and advanced.
 */
#include "Numeracion.h"

#include <QDateTime>
#include <QRegularExpression>

#include "ComunContable.h"
#include "Dialogos.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "ModSentencias.h"
#include "Reloj.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

using ComunContable::Abrir;
using ComunContable::Ceros;
using ComunContable::Numero;
using ComunContable::TextoNumero;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCr = QStringLiteral("\r");

bool esUno(const QString& valor, std::initializer_list<const char*> lista) {
    for (const char* s : lista)
        if (valor.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString tc4(const QString& tc) { return clsFunciones::CompletarCodigo(tc, 4); }

// The column of letter L with its suffix ("X_ULTIMO_NRO", "VenceX"): the
// letter reaches a column name only when it is one of the valid letters.
std::optional<QString> columna(const QString& letra, const char* sufijo, bool prefijoVence = false) {
    // "a" with "_ULTIMO_NRO" gives "A_ULTIMO_NRO"; with prefijoVence the suffix is ignored and the
    // name is "VenceA". A letter outside the list, or an empty one, gives nullopt.
    const QString l = letra.trimmed().toUpper();
    if (!clsNumeracion::LetrasValidas().contains(l)) return std::nullopt;
    return prefijoVence ? QStringLiteral("Vence") + l : l + QLatin1String(sufijo);
}

// What a missing letter column answers, as the record set of the suite
// answered a field it does not have.
ErrorInfo errorLetra(const QString& letra, const QString& rutina) {
    return ErrorInfo{3265,
                     QStringLiteral("No se encontró el elemento en la colección: el talonario no tiene columnas para "
                                    "la letra «%1».")
                         .arg(letra.trimmed()),
                     rutina,
                     {}};
}

// A date of the database or typed "dd/mm/yyyy".
std::optional<QDate> fechaDe(const QVariant& valor) {
    if (valor.typeId() == QMetaType::QDate) return valor.toDate();
    if (valor.typeId() == QMetaType::QDateTime) return valor.toDateTime().date();
    const QString t = clsFunciones::NoNulo(valor).trimmed();
    if (t.isEmpty()) return std::nullopt;
    // The ISO form is tried first on the first ten characters, so 2024-03-05 10:30:00 is read
    // without its time. Text that does not fit it is tried as a typed date.
    const QDate iso = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (iso.isValid()) return iso;
    if (const auto f = clsFunciones::TextoAFecha(t)) return f->date();
    return std::nullopt;
}

}  // namespace

clsNumeracion::clsNumeracion(clsConexionBD* conexion) : m_cn(conexion) {}

clsConexionBD& clsNumeracion::cn() const { return m_cn ? *m_cn : gConexion(); }

void clsNumeracion::avisar(const QString& texto, int estilo, const QString& titulo) {
    // Deferred notices wait in m_avisos in the order given, so that no box holds the caller's
    // transaction open until someone answers. Grabar collects them with TomarAvisos once its
    // transaction has ended.
    if (m_diferir) m_avisos.append({texto, estilo, titulo});
    else Dialogos().MsgBox(texto, estilo, titulo);
}

const QStringList& clsNumeracion::LetrasValidas() {
    // Upper case, because callers compare after toUpper(). A letter added here also needs its
    // columns in V_TA_CPTE, as columna builds their names from this list without looking at the
    // table.
    static const QStringList letras = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                       QStringLiteral("E"), QStringLiteral("R"), QStringLiteral("X"),
                                       QStringLiteral("M")};
    return letras;
}

bool clsNumeracion::SucursalValida(const QString& sucursal) {
    // "1" and "0001" pass, with or without spaces around them; an empty text, "12345", "-1" or
    // "1A" do not.
    static const QRegularExpression cifras(QStringLiteral("^[0-9]{1,4}$"));
    return cifras.match(sucursal.trimmed()).hasMatch();
}

QString clsNumeracion::ObtieneTCNumeracion(const QString& tc) {
    // A NUM_ setting lets one type number from another's books: with NUM_NC set to FC, NC takes
    // its numbers from the FC books. A blank setting leaves the type as it came.
    const QString mapeado = Cfg(QStringLiteral("NUM_") + tc.trimmed()).trimmed();
    return mapeado.isEmpty() ? tc : mapeado;
}

// ---- The choice of a book ---------------------------------------------------

bool clsNumeracion::Obtener_Nro_Comprobante_Contable(const QString& tc, QString& sucursal, QString& numero,
                                                     QString& letra, bool& modificaNumeracion,
                                                     const QString& unidadNegocio) {
    // sucursal and letra come in as wishes and go out as the chosen book's values; a leading *
    // marks a wish that filters the query. False means the search was ended from the database
    // dialog: a type without books, or with every book used up, still returns true.
    const QString rutina = QStringLiteral("Obtener_Nro_Comprobante_Contable");
    clsConexionBD& c = cn();
    const QString t = tc.trimmed();
    const QString codigo = c.FormatoSQL(tc4(t));

    // The user's own branch and letter for the fiscal vouchers.
    if (esUno(t, {"OT", "FC", "NC", "ND"}) && sucursal.trimmed().isEmpty()) {
        // A user row that could not be read is not a user without a branch:
        // the proposal stops there, said by the database dialog.
        clsConexionBD& principal = gConexion();
        clsRecordset usuario;
        if (Abrir(principal,
                  QStringLiteral("SELECT * FROM TA_Usuarios  with(nolock)  WHERE LTRIM(RTRIM(Nombre)) =") +
                      principal.FormatoSQL(Estado().gUsuario),
                  usuario, rutina) == Paso::Salir)
            return false;
        if (usuario.EstaAbierto() && !usuario.Eof()) {
            const QString sucot = clsFunciones::NoNulo(usuario.Campo(QStringLiteral("sucot"))).trimmed();
            if (!sucot.isEmpty() && sucot != QLatin1String("0000")) {
                // The * sends the user's branch through the filter below as a preference: sucot
                // 0003 becomes *0003. A sucot of 0000 counts as none, and the user's letter is
                // looked at only when there is a branch.
                sucursal = QLatin1Char('*') + sucot;
                const QString letot = clsFunciones::NoNulo(usuario.Campo(QStringLiteral("letot"))).trimmed();
                if (!letot.isEmpty()) letra = letot;
            }
        }
    }

    if (letra.trimmed().isEmpty()) letra = QStringLiteral("X");
    QString filtro;
    if (const QString l = letra.trimmed(); l.size() > 1 && l.startsWith(QLatin1Char('*'))) {
        letra = l.mid(1);
        filtro = QStringLiteral(" AND (LETRAs LIKE(") + c.FormatoSQL(QLatin1Char('%') + letra + QLatin1Char('%')) +
                 QStringLiteral(")) ");
    }
    if (const QString s = sucursal.trimmed(); s.size() > 1 && s.startsWith(QLatin1Char('*'))) {
        sucursal = s.mid(1);
        filtro = QStringLiteral(" AND A_SUC_DEFAULT = ") + c.FormatoSQL(sucursal);
        // The filter is tried first and dropped when no book of the type has that branch. sucursal
        // keeps the value without its *, and the loop below still compares it for some types.
        clsRecordset prueba;
        const Paso p = Abrir(c, QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ") + codigo +
                                    QLatin1Char(' ') + filtro,
                             prueba, rutina);
        if (p == Paso::Salir) return false;
        if (prueba.Eof()) filtro.clear();
    }

    const QString unidad = unidadNegocio.trimmed();
    // With a business unit, its own books come before the shared ones: UNEGOCIO sorts descending,
    // which puts blank and null units last.
    QString sql = unidad.isEmpty()
                      ? QStringLiteral("SELECT * FROM V_TA_CPTE   WHERE CODIGO = ") + codigo + filtro +
                            QStringLiteral(" ORDER BY TALONARIO")
                      : QStringLiteral("SELECT * FROM V_TA_CPTE WHERE  CODIGO = ") + codigo +
                            QStringLiteral(" AND (UNEGOCIO = ") +
                            c.FormatoSQL(clsFunciones::CompletarCodigo(unidadNegocio)) +
                            QStringLiteral(" OR (UNEGOCIO = '' OR UNEGOCIO is null) ) ") + filtro +
                            QStringLiteral("  ORDER BY UNEGOCIO DESC, TALONARIO");
    clsRecordset libros;
    if (Abrir(c, sql, libros, rutina) == Paso::Salir) return false;
    // A unit with neither its own book nor a shared one falls back to all books of the type,
    // without the filter.
    if (libros.Eof() && !unidad.isEmpty()) {
        sql = QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = ") + codigo + QStringLiteral(" ORDER BY TALONARIO");
        if (Abrir(c, sql, libros, rutina) == Paso::Salir) return false;
    }
    if (libros.Eof()) {
        sucursal = QStringLiteral("1");
        numero = QStringLiteral("1");
        letra = QStringLiteral("X");
        return true;
    }

    // The first book with room and a fitting branch wins and clears agotado. The remembered pair
    // holds the latest book with room, fitting or not, for when none is accepted.
    bool agotado = false;
    QString sucursalRecordada, numeroRecordado;
    for (; !libros.Eof(); libros.MoveNext()) {
        // A book that does not list the letter imposes the first of its own: X against a list of
        // AB becomes A, and stays so for the books after it. OT keeps its letter. A list that is
        // empty but not null leaves no letter, hence the X put back below.
        const QVariant letras = libros.Campo(QStringLiteral("Letras"));
        if (!letras.isNull() && !letras.toString().contains(letra, Qt::CaseInsensitive) &&
            t.compare(QLatin1String("OT"), Qt::CaseInsensitive) != 0)
            letra = letras.toString().left(1);
        if (letra.trimmed().isEmpty()) letra = QStringLiteral("X");

        std::optional<QString> ultimoCol, hastaCol, sucCol;
        // A letter without columns goes to the database dialog, whose answer ends the proposal or
        // skips just this book. Testing one name is enough, since all three depend on the same
        // letter.
        const Paso p = EjecutarPaso(
            [&] {
                ultimoCol = columna(letra, "_ULTIMO_NRO");
                hastaCol = columna(letra, "_NRO_HASTA");
                sucCol = columna(letra, "_SUC_DEFAULT");
                return ultimoCol.has_value();
            },
            [&] { return c.MensajeErrorBD(errorLetra(letra, rutina), -1, rutina); });
        if (p == Paso::Salir) return false;
        if (p == Paso::Seguir) continue;

        // Despite its name the column holds the number to hand out next: ConsultaComprobante
        // writes the saved number plus one there. 124 is proposed as 00000124, and 0, a book not
        // yet used, as 00000001.
        const double ultimo = Numero(libros.Campo(*ultimoCol));
        if (!(ultimo < Numero(libros.Campo(*hastaCol)))) {
            agotado = true;
            continue;
        }
        const double sucLibro = Numero(libros.Campo(*sucCol));
        const QString numeroLibro = ultimo == 0 ? QStringLiteral("00000001") : Ceros(ultimo, 8);
        sucursalRecordada = Ceros(sucLibro, 4);
        numeroRecordado = numeroLibro;
        // For these types a branch asked for must match, compared as a number so that 3 fits 0003.
        // Other types take the first book with room, and its branch.
        if (esUno(t, {"FP", "FC", "NC", "ND", "OT", "PR"}) && !sucursal.trimmed().isEmpty() &&
            sucLibro != clsFunciones::TextoAMoneda(sucursal))
            continue;
        sucursal = Ceros(sucLibro, 4);
        numero = numeroLibro;
        // Kept for the save, where ConsultaComprobante reads and advances the row with this
        // TALONARIO.
        gTalonario = qint16(Numero(libros.Campo(QStringLiteral("TALONARIO"))));
        modificaNumeracion = TextoABooleano(clsFunciones::NoNulo(libros.Campo(QStringLiteral("Modificanumeracion"))), true);
        agotado = false;
        break;
    }
    letra = letra.trimmed();
    // With no number given and no book accepted, the last one with room is offered although its
    // branch differs. If none had room both texts come out empty, which Grabar takes as a failure.
    if (numero.isEmpty()) {
        sucursal = sucursalRecordada;
        numero = numeroRecordado;
    }
    if (agotado)
        avisar(QStringLiteral("Todos los talonarios del comprobante ") + tc +
                   QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el "
                                  "comprobante ") +
                   tc,
               vb::vbOKOnly);
    return true;
}

// ---- The proposal -------------------------------------------------------------

bool clsNumeracion::ExisteAsientoComprobante(const QString& tc, const QString& sucursal, const QString& numero,
                                             const QString& letra, bool* fallo) {
    // False stands both for no ledger lines and for a read given up; fallo tells them apart. OC is
    // answered without a query, because the proposal looks for its vouchers in C_MV_CPTE.
    if (fallo) *fallo = false;
    if (tc.trimmed().compare(QLatin1String("OC"), Qt::CaseInsensitive) == 0) return false;
    clsConexionBD& c = cn();
    clsRecordset rs;
    const QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = ") + c.FormatoSQL(tc4(tc)) +
                        QStringLiteral(" AND SUCURSAL = ") + c.FormatoSQL(sucursal) + QStringLiteral(" AND NUMERO = ") +
                        c.FormatoSQL(numero) + QStringLiteral(" AND LETRA = ") + c.FormatoSQL(letra);
    if (Abrir(c, sql, rs, QStringLiteral("Obtener_Nro_Comprobante")) == Paso::Salir) {
        if (fallo) *fallo = true;
        return false;
    }
    return rs.EstaAbierto() && !rs.Eof();
}

bool clsNumeracion::Obtener_Nro_Comprobante(const QString& tc, QString& sucursal, QString& numero, QString& letra,
                                            bool& modificaNumeracion, bool buscar, const QString& unidadNegocio,
                                            bool mantenerTipo) {
    if (tc.trimmed().isEmpty()) return true;
    // Only the book is looked up under the mapped type; the searches for stored vouchers below
    // keep the voucher's own tc.
    const QString tipoLibro = mantenerTipo ? tc : ObtieneTCNumeracion(tc);
    if (!Obtener_Nro_Comprobante_Contable(tipoLibro, sucursal, numero, letra, modificaNumeracion, unidadNegocio))
        return false;
    if (!buscar) return true;

    const QString rutina = QStringLiteral("Obtener_Nro_Comprobante");
    clsConexionBD& c = cn();
    const QString t = tc.trimmed();
    const QString tipo = c.FormatoSQL(tc);
    // MAX over no rows still returns one row holding a null, so a null ULTIMO can mean nothing
    // stored. The returned Paso is what shows that the read was given up.
    const auto maximo = [&](const QString& sql, QVariant* valor) {
        clsRecordset rs;
        const Paso p = Abrir(c, sql, rs, rutina);
        *valor = p == Paso::Hecho && !rs.Eof() ? rs.Campo(QStringLiteral("ULTIMO")) : QVariant();
        return p;
    };

    // Trip and stock vouchers: past the highest id of the branch and letter
    // when the proposed one exists.
    const bool viajes = esUno(t, {"VJ"});
    if (viajes || esUno(t, {"AJP", "AJN", "VS", "IR", "TR"})) {
        // IDCOMPROBANTE is branch, number and letter run together: 0001, 00000123 and X give
        // 000100000123X. SQL counts from 1, so the letter is character 13; mid counts from 0, so
        // the number is mid(4, 8).
        const QString tabla = viajes ? QStringLiteral("MV_VIAJES") : QStringLiteral("V_MV_STOCK");
        clsRecordset existe;
        if (Abrir(c,
                  QStringLiteral("SELECT * From ") + tabla + QStringLiteral("  with(nolock)  WHERE TC = ") + tipo +
                      QStringLiteral(" AND IDCOMPROBANTE = ") + c.FormatoSQL(sucursal + numero + letra),
                  existe, rutina) == Paso::Salir)
            return false;
        if (!existe.EstaAbierto() || existe.Eof()) return true;
        QVariant ultimo;
        if (maximo(QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From ") + tabla + QStringLiteral(" WHERE TC = ") +
                       tipo + QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,1,4)= ") + c.FormatoSQL(sucursal) +
                       QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,13,1) = ") + c.FormatoSQL(letra),
                   &ultimo) == Paso::Salir)
            return false;
        if (!ultimo.isNull()) {
            const double tope = clsFunciones::TextoAMoneda(ultimo.toString().mid(4, 8));
            // A taken 00000120 with 00000150 as the highest becomes 00000151; a proposal already
            // above the highest stays.
            if (!(clsFunciones::TextoAMoneda(numero) > tope)) numero = Ceros(tope + 1, 8);
        }
        return true;
    }

    // Types whose proposed voucher has ledger lines: past the highest ledger
    // number of the branch and letter.
    bool sinLeer = false;
    const bool conAsiento = ExisteAsientoComprobante(tc, sucursal, numero, letra, &sinLeer);
    if (sinLeer) return false;
    if (conAsiento) {
        QVariant ultimo;
        if (maximo(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = ") + tipo +
                       QStringLiteral(" AND SUCURSAL= ") + c.FormatoSQL(sucursal) + QStringLiteral(" AND LETRA = ") +
                       c.FormatoSQL(letra),
                   &ultimo) == Paso::Salir)
            return false;
        if (ultimo.isNull()) {
            numero = QStringLiteral("00000001");
            return true;
        }
        numero = Ceros(Numero(ultimo) + 1, 8);
        if (esUno(t, {"CBFP"})) {
            if (maximo(QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From V_MV_CPTE WHERE TC = ") + tipo +
                           QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,1,4)= ") + c.FormatoSQL(sucursal) +
                           QStringLiteral(" AND SUBSTRING(IDCOMPROBANTE,13,1) = ") + c.FormatoSQL(letra),
                       &ultimo) == Paso::Salir)
                return false;
            if (!ultimo.isNull()) {
                const double tope = clsFunciones::TextoAMoneda(ultimo.toString().mid(4, 8));
                if (clsFunciones::TextoAMoneda(numero) < tope) numero = Ceros(tope + 1, 8);
            }
        }
        return true;
    }

    if (esUno(t, {"OC"})) {
        clsRecordset existe;
        if (Abrir(c,
                  QStringLiteral("SELECT * From C_MV_CPTE  with(nolock)  WHERE TC = ") + tipo +
                      QStringLiteral(" AND IDCOMPROBANTE = ") + c.FormatoSQL(sucursal + numero + letra),
                  existe, rutina) == Paso::Salir)
            return false;
        if (!existe.EstaAbierto() || existe.Eof()) return true;
        QVariant ultimo;
        // 99999999 is left out of the maximum, because the number after it would need nine digits
        // instead of eight.
        if (maximo(QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = ") + tipo +
                       QStringLiteral(" AND SUCURSAL = ") + c.FormatoSQL(sucursal) + QStringLiteral(" AND NUMERO < ") +
                       c.FormatoSQL(QStringLiteral("99999999")) + QStringLiteral(" AND LETRA = ") +
                       c.FormatoSQL(letra) + QLatin1Char(' '),
                   &ultimo) == Paso::Salir)
            return false;
        numero = ultimo.isNull() ? QStringLiteral("00000001") : Ceros(Numero(ultimo) + 1, 8);
        return true;
    }

    // These types end here: the number stands and no control row is deleted for them.
    if (esUno(t, {"OPG", "PG", "FC", "NC", "ND", "NP", "GF", "PR", "RM", "TK", "TKFC", "FP", "EEFC", "EEND", "EENC",
                  "SI", "TRP"}))
        return true;

    // The proposed number's control row is freed, in one statement that
    // leaves it when a voucher of a known type was saved under it (also one
    // being saved right now: the statement waits for that transaction). It
    // goes through the connection's own road, so that a held database stops
    // the command under way as every other statement does.
    const QString codigo = c.FormatoSQL(tc4(t));
    const QString clave = QStringLiteral("TC = ") + codigo + QStringLiteral(" AND SUCURSAL = ") + c.FormatoSQL(sucursal) +
                          QStringLiteral(" AND NUMERO = ") + c.FormatoSQL(numero) + QStringLiteral(" AND LETRA = ") +
                          c.FormatoSQL(letra);
    const QString sql = QStringLiteral("DELETE FROM V_MV_CTROL_CPTE WHERE ") + clave +
                        QStringLiteral(" AND EXISTS (SELECT * FROM VT_TA_CPTE WHERE CODIGO = ") + codigo +
                        QStringLiteral(") AND NOT EXISTS (SELECT * FROM MV_ASIENTOS WHERE ") + clave + QLatin1Char(')');
    // The outcome is not used: a failed delete goes to the dialog and the proposal is still
    // returned. Grabar checks afterwards that its transaction is still open.
    EjecutarPaso([&] { return c.EjecutarSQL(sql); },
                 [&] { return c.MensajeErrorBD(ComunContable::PrimerError(c, rutina), -1, rutina); });
    return true;
}

// ---- The check and the book update at save ------------------------------------

bool clsNumeracion::ValidaNumeroComprobante(const QString& tc, const QString& sucursal, const QString& numero,
                                            QString& letra, QString& mensaje, const QString& fecha, bool* fallo) {
    // False with fallo set is a read given up; false without it is a refusal. An empty letra comes
    // back as X, and gTalonario may move to the book whose range holds the number, so a caller
    // must read both after this call.
    const QString rutina = QStringLiteral("ConsultaComprobante");
    if (fallo) *fallo = false;
    clsConexionBD& c = cn();
    const double n = clsFunciones::TextoAMoneda(numero);
    const bool positivo = n > 0;
    const QString listaLetras = LetrasValidas().join(QLatin1Char(','));
    if (!letra.trimmed().isEmpty() && !LetrasValidas().contains(letra.trimmed().toUpper())) {
        mensaje = QStringLiteral(" La letra Informada no es Valida, la misma debe ser ") + listaLetras;
        return false;
    }
    // The branch is part of the voucher's key: read as a number it would
    // let "x'%_" pass as branch 0, stored as typed beside a control row of
    // 0000. Only what the box pads (up to four digits) is a branch.
    if (!SucursalValida(sucursal)) {
        mensaje = QStringLiteral(" La sucursal Informada no es Valida, la misma debe ser un número de hasta 4 cifras");
        return false;
    }
    if (letra.trimmed().isEmpty()) letra = QStringLiteral("X");
    const QString l = letra.trimmed().toUpper();
    const auto col = [&](const char* sufijo) { return *columna(l, sufijo); };

    // A book whose "external" mark could not be read is not taken as kept
    // here: the check stops, said by the database dialog.
    QVariant externoLeido;
    if (EjecutarPaso(
            [&] {
                externoLeido = c.BuscarCampo(QStringLiteral("V_TA_CPTE"), tc, QStringLiteral("EXTERNO"),
                                             QStringLiteral("CODIGO"), 8);
                return c.Errores().isEmpty();
            },
            [&] { return c.MensajeErrorBD(ComunContable::PrimerError(c, rutina), -1, rutina); }) != Paso::Hecho) {
        if (fallo) *fallo = true;
        return false;
    }
    const QString externo = clsFunciones::NoNulo(externoLeido);
    bool resultado = true;
    if (!externo.isEmpty() && TextoABooleano(externo, true)) {
        // Numbers of an external type are not held to a range. The one refusal is FCC, NDC or NCC
        // with letter R or X, and it leaves mensaje as it came.
        resultado = !(esUno(tc.trimmed(), {"FCC", "NDC", "NCC"}) && esUno(l, {"R", "X"}));
    } else {
        const QString codigo = c.FormatoSQL(tc4(tc.trimmed()));
        clsRecordset rango;
        const Paso p = Abrir(c,
                             QStringLiteral("Select * from v_ta_cpte  with(nolock)  where codigo = ") + codigo +
                                 QStringLiteral(" and ") + col("_SUC_DEFAULT") + QStringLiteral(" = ") +
                                 TextoNumero(clsFunciones::TextoAMoneda(sucursal)),
                             rango, rutina);
        if (p != Paso::Hecho) {
            if (fallo) *fallo = p == Paso::Salir;
            if (p == Paso::Salir) return false;
        }
        const auto modifica = [&](const clsRecordset& rs) {
            return TextoABooleano(clsFunciones::NoNulo(rs.Campo(QStringLiteral("Modificanumeracion"))), true);
        };
        // The search stops at an external book, or at an editable one with both limits at 0,
        // without moving gTalonario to it. Otherwise a range that holds n sets gTalonario, the
        // last such range winning. If none does, the book named earlier is the one checked below,
        // and its limits appear in the refusal.
        bool x = false;
        for (; rango.EstaAbierto() && !rango.Eof(); rango.MoveNext()) {
            const QVariant ext = rango.Campo(QStringLiteral("Externo"));
            x = ext.isNull() ? false : TextoABooleano(clsFunciones::NoNulo(ext), true);
            const double desde = Numero(rango.Campo(col("_NRO_DESDE")));
            const double hasta = Numero(rango.Campo(col("_NRO_HASTA")));
            if (x || (modifica(rango) && desde == 0 && hasta == 0)) break;
            if (desde <= n && n <= hasta) gTalonario = qint16(Numero(rango.Campo(QStringLiteral("Talonario"))));
        }
        clsRecordset libro;
        const Paso q = Abrir(c,
                             QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") + codigo +
                                 QStringLiteral(" and Talonario = ") + QString::number(gTalonario),
                             libro, rutina);
        if (q == Paso::Salir) {
            if (fallo) *fallo = true;
            return false;
        }
        if (!libro.EstaAbierto() || libro.Eof()) {
            mensaje = QStringLiteral("Debe configurar la numeracioN de Comprobantes");
            return false;
        }
        const QVariant desdeV = libro.Campo(col("_NRO_DESDE"));
        const QVariant hastaV = libro.Campo(col("_NRO_HASTA"));
        const double desde = Numero(desdeV), hasta = Numero(hastaV);
        // When the search stopped at an external book, or this one is editable with both limits at
        // 0, neither sign, expiry nor limits are tested.
        if (!(x || (modifica(libro) && desde == 0 && hasta == 0))) {
            resultado = positivo;
            const QString talonario = QString::number(gTalonario);
            const QVariant vence = libro.Campo(*columna(l, "", true));
            if (!fecha.trimmed().isEmpty() && !clsFunciones::NoNulo(vence).trimmed().isEmpty()) {
                // Inside this block hasta is the expiry date and hides the upper limit of the same
                // name. The expiry day itself still passes: a book valid to 31/03 takes a voucher
                // of 31/03 and refuses 01/04.
                const auto hasta = fechaDe(vence);
                const auto dia = fechaDe(fecha);
                if (hasta && dia && *hasta < *dia) {
                    mensaje = QStringLiteral("El rango de numeracion del comprobante ") + tc +
                              QStringLiteral(" Control nro: ") + talonario +
                              QStringLiteral(" se encuenta vencida...! Debe dar de alta un nuevo talonario para el "
                                             "comprobante ") +
                              tc;
                    resultado = false;
                }
            }
            // The limits are tested only while nothing has refused, so the first reason found is
            // the one told. Both belong to the range: with 1 to 500, number 500 passes and 501 is
            // refused.
            if (resultado && n < desde) {
                mensaje += kCr + QStringLiteral("El Nomero de comprobante (") + TextoNumero(n) +
                           QStringLiteral(") no respeta el parametro NRO DESDE del comprobante (") +
                           clsFunciones::NoNulo(desdeV) + QStringLiteral(") , Nro de Control: ") + talonario;
                resultado = false;
            }
            if (resultado && n > hasta) {
                mensaje += kCr + QStringLiteral("El Nomero de comprobante (") + TextoNumero(n) +
                           QStringLiteral(") no respeta el parametro NRO HASTA del comprobante (") +
                           clsFunciones::NoNulo(hastaV) + QStringLiteral(") , Nro de Control: ") + talonario;
                resultado = false;
            }
            mensaje += kCr + kCr + QStringLiteral("Verifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");
        }
    }
    // The closing advice above is appended even for an accepted number, so the text is emptied
    // here.
    if (resultado) mensaje.clear();
    return resultado;
}

bool clsNumeracion::ConsultaComprobante(QString& tc, const QString& sistema, const QString& sucursal,
                                        const QString& numero, QString& letra, bool enLote, QString& sentenciaSQL,
                                        bool forzarControl, bool sinActualizarTalonario, QString* mensaje,
                                        const QString& fecha) {
    // numero is the number after the voucher's own: 124 when 123 is being saved. With enLote
    // nothing is written and sentenciaSQL receives the statements; without it the book row is
    // updated at once and no control row is made.
    const QString rutina = QStringLiteral("ConsultaComprobante");
    clsConexionBD& c = cn();
    const QString tcOriginal = tc;
    // tc holds the book's type while the method works; the destructor gives the caller its own
    // type back on each return.
    struct Restaurar {
        QString& tc;
        QString valor;
        ~Restaurar() { tc = valor; }
    } restaurar{tc, tcOriginal};
    tc = ObtieneTCNumeracion(tc);

    // The voucher's own number is checked: numero is the book's next one.
    const double siguiente = clsFunciones::TextoAMoneda(numero);
    QString texto;
    bool fallo = false;
    // Must run before letra and gTalonario are read below: the check fills in an empty letter and
    // may choose another book.
    const bool valido = ValidaNumeroComprobante(tc, sucursal, TextoNumero(siguiente - 1), letra, texto, fecha, &fallo);
    if (!valido) {
        if (mensaje) *mensaje = fallo ? QString() : texto;
        return false;
    }
    if (letra.trimmed().isEmpty()) letra = QStringLiteral("X");
    const QString l = letra.trimmed().toUpper();
    const QString codigo = tc4(tc);
    const QString codigoSql = c.FormatoSQL(codigo);
    const QString talonario = QString::number(gTalonario);

    // Marks the voucher's own number as taken, in padded form: branch 1 and siguiente 124 give
    // 0001 and 00000123. Grabar pads its voucher the same way, so the ledger rows share this key.
    const auto filaControl = [&]() {
        return kCrLf + QStringLiteral(" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES (") + codigoSql +
               QLatin1Char(',') + c.FormatoSQL(Ceros(clsFunciones::TextoAMoneda(sucursal), 4)) + QLatin1Char(',') +
               c.FormatoSQL(Ceros(siguiente - 1, 8)) + QLatin1Char(',') + c.FormatoSQL(letra) + QStringLiteral(")") +
               kCrLf;
    };
    // The statement that sets the book's next number (each lookup spaces
    // its condition its own way).
    const auto avance = [&](const QString& condicion) {
        return QStringLiteral(" UPDATE V_TA_CPTE SET ") + l + QStringLiteral("_ULTIMO_NRO = ") +
               c.FormatoSQL(siguiente, QStringLiteral("@")) + QStringLiteral(" WHERE CODIGO = ") + codigoSql + condicion +
               talonario;
    };
    // A control row is due for books of the Contable system, for OC, or when the caller forces it,
    // as Grabar does.
    const auto controlDebido = [&](const QVariant& sistemaLibro) {
        return clsFunciones::NoNulo(sistemaLibro).compare(QLatin1String("Contable"), Qt::CaseInsensitive) == 0 ||
               forzarControl || esUno(tc.trimmed(), {"OC"});
    };
    // Writes the book row at once (direct mode).
    const auto grabarLibro = [&](clsRecordset& rs) {
        rs.Fijar(l + QStringLiteral("_ULTIMO_NRO"), siguiente);
        rs.Fijar(QStringLiteral("FechaHora_Modificacion"), AhoraLocal().toString(QStringLiteral("dd/MM/yy hh:mm")));
        return EjecutarPaso([&] { return rs.Update(); },
                            [&] { return c.MensajeErrorBD(ComunContable::PrimerError(c, rutina), -1, rutina); }) !=
               Paso::Salir;
    };

    clsRecordset libro;
    if (Abrir(c,
              QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") + codigoSql +
                  QStringLiteral(" AND TALONARIO =") + talonario,
              libro, rutina, clsRecordset::adOpenDynamic, clsRecordset::adLockOptimistic) == Paso::Salir)
        return false;
    if (libro.EstaAbierto() && !libro.Eof()) {
        const bool mismaSucursal = clsFunciones::TextoADoble(sucursal) ==
                                   clsFunciones::TextoADoble(clsFunciones::NoNulo(libro.Campo(l + "_SUC_DEFAULT")));
        const QVariant ultimo = libro.Campo(l + QStringLiteral("_ULTIMO_NRO"));
        // The book does not go backwards. With siguiente at 124, a book at 123 advances (123 + 1
        // is not above 124) and one at 124 or more stays. A null counts as behind, and another
        // branch leaves the book alone.
        const bool avanzar = mismaSucursal && !(!ultimo.isNull() && Numero(ultimo) + 1 > siguiente);
        if (!enLote) return !avanzar || grabarLibro(libro);
        // The advance replaces what sentenciaSQL held and the control row follows it. When the
        // book does not advance, the caller's text stays and the control row is added to that.
        if (avanzar && !sinActualizarTalonario) sentenciaSQL = avance(QStringLiteral(" AND TALONARIO="));
        if (controlDebido(libro.Campo(QStringLiteral("Sistema")))) sentenciaSQL += filaControl();
        return true;
    }

    // Reached when V_TA_CPTE has no row for this type and gTalonario, as can happen with an
    // external type, whose check does not read that row.
    clsRecordset tipo;
    if (Abrir(c,
              QStringLiteral("SELECT * FROM TA_Comprobantes WHERE CODIGO = ") + codigoSql +
                  QStringLiteral(" AND SISTEMA = ") + c.FormatoSQL(sistema.trimmed()) +
                  QStringLiteral(" AND TALONARIO = ") + talonario,
              tipo, rutina, clsRecordset::adOpenDynamic, clsRecordset::adLockOptimistic) == Paso::Salir)
        return false;
    if (tipo.EstaAbierto() && !tipo.Eof()) {
        const bool mismaSucursal = clsFunciones::TextoADoble(sucursal) ==
                                   clsFunciones::TextoADoble(clsFunciones::NoNulo(tipo.Campo(l + "_SUC_DEFAULT")));
        if (!enLote) return !mismaSucursal || grabarLibro(tipo);
        if (mismaSucursal) sentenciaSQL = avance(QStringLiteral(" AND TALONARIO ="));
        if (controlDebido(tipo.Campo(QStringLiteral("Sistema")))) sentenciaSQL += filaControl();
        return true;
    }

    // Neither table gave a row, so no book is advanced. A type without books is told through
    // avisar, and the method still returns true.
    clsRecordset todos;
    if (Abrir(c, QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ") + codigoSql, todos, rutina) ==
        Paso::Salir)
        return false;
    if (!todos.EstaAbierto() || todos.Eof()) {
        avisar(QStringLiteral("Error en grabacion del Comprobante, no se ha encontrado el comprobante configurado"),
               vb::vbOKOnly + vb::vbCritical, QStringLiteral("ATENCION"));
    } else {
        const QVariant ext = todos.Campo(QStringLiteral("Externo"));
        if (!ext.isNull() && TextoABooleano(clsFunciones::NoNulo(ext), true)) sentenciaSQL.clear();
    }
    // No row gives a system here, so the control row depends on forzarControl or the type OC
    // alone.
    if (enLote && controlDebido({})) sentenciaSQL += filaControl();
    return true;
}
