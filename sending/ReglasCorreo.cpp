/*
 * Picks the e-mail rule for a voucher type and builds the subject of its mail. BuscarReglaEmail
 * reads candidate rows from v_ma_email, passes each row's code list through ReglaAplica, which
 * splits it with CodigosActivadores, and copies the first match into a ReglaEmail. AsuntoRegla
 * then works from such a rule alone, without the database.
 */
#include "ReglasCorreo.h"

#include <QRegularExpression>

#include "ModErrores.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

QStringList CodigosActivadores(const QString& codigoactivador) {
    // Runs of separators count as one and empty pieces are dropped, so "fc, ;FCC" gives "FC" and
    // "FCC".
    static const QRegularExpression separador(QStringLiteral("[^A-Za-z0-9@]+"));
    return codigoactivador.toUpper().split(separador, Qt::SkipEmptyParts);
}

bool ReglaAplica(const QString& codigoactivador, const QString& TC) {
    const QString tipo = TC.trimmed().toUpper();
    return !tipo.isEmpty() && CodigosActivadores(codigoactivador).contains(tipo);
}

std::optional<ReglaEmail> BuscarReglaEmail(clsConexionBD& cn, const QString& TC) {
    const QString tipo = TC.trimmed();
    if (tipo.isEmpty()) return std::nullopt;
    // The LIKE only narrows the read; whether a rule applies is decided code by code.
    const QString sql = QStringLiteral("select * from v_ma_email where codigoactivador like ") +
                        cn.FormatoSQL(QLatin1Char('%') + tipo + QLatin1Char('%')) +
                        QStringLiteral(" and baja = 0 order by ID");
    clsRecordset rs;
    // Only an answer of 4 from the error dialog repeats the read; any other ends the search
    // without a rule.
    for (;;) {
        if (cn.AbrirRecordset(sql, rs)) break;
        if (ManejaError(cn.UltimoError(), -1, QStringLiteral("Aceptar")) != 4) return std::nullopt;
    }
    std::optional<ReglaEmail> regla;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codigos = clsFunciones::NoNulo(rs.Campo(QStringLiteral("codigoactivador")));
        if (!ReglaAplica(codigos, tipo)) continue;
        ReglaEmail r;
        r.codigoactivador = codigos;
        const QVariant sin = rs.Campo(QStringLiteral("SinConfirmacion"));
        // A null stays unset, which is not the same as false.
        if (!sin.isNull()) r.SinConfirmacion = sin.toBool();
        r.De = clsFunciones::NoNulo(rs.Campo(QStringLiteral("De")));
        r.Para = clsFunciones::NoNulo(rs.Campo(QStringLiteral("Para")));
        r.Asunto = clsFunciones::NoNulo(rs.Campo(QStringLiteral("Asunto")));
        r.mensaje = clsFunciones::NoNulo(rs.Campo(QStringLiteral("mensaje")));
        regla = r;
        // Rows come in ID order, so the first match is the lowest ID. Leaving by break still
        // reaches CerrarRecordset.
        break;
    }
    cn.CerrarRecordset(rs);
    return regla;
}

QString AsuntoRegla(const ReglaEmail& regla, const QString& TC, const QString& IdComprobante,
                    const QString& descripcionCuenta) {
    return regla.Asunto + QLatin1Char('(') + TC + QLatin1Char(' ') + IdComprobante + QStringLiteral(") ") +
           descripcionCuenta;
}
