/*
 * Finds the registration type of a voucher type and works out the next entry number within one
 * operating month, period and registration type. The type comes from two chained lookups, voucher
 * type to subledger and subledger to its own table. The number comes from the highest one in the
 * entries table, then is checked against the cost-centre entries table. Both number reads share
 * the same filter and lock hint, so they always look at the same group of entries. Nothing is
 * written here; the caller stores the number.
 */
#include "Registracion.h"

#include "ComunContable.h"
#include "EstadoEjecucion.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace Registracion {

namespace {

// The selection of one month, period and registration type. An entry
// without registration type is numbered with the ones whose type is empty or
// the suite's code 255 + "RS".
QString filtro(const clsConexionBD& cn, const QVariant& periodo, const QString& tipoReg) {
    // The period goes into the SQL unquoted, so it is first turned into a number and back to text.
    const QString p = ComunContable::TextoNumero(clsFunciones::TextoADoble(clsFunciones::NoNulo(periodo)));
    const QString t = tipoReg.trimmed();
    // The four blanks ObtieneTipoRegCont gives for "no type" trim to empty here and so take the
    // second branch.
    if (!t.isEmpty())
        return QStringLiteral(" AND TIPO_REG = ") + cn.FormatoSQL(t) + QStringLiteral(" AND PERIODO = ") + p;
    return QStringLiteral(" AND (TIPO_REG = ") + cn.FormatoSQL(QString(QChar(0xFF)) + QStringLiteral("RS")) +
           QStringLiteral(" OR TIPO_REG = '') AND PERIODO = ") + p;
}

QString sugerencia(const clsConexionBD& cn, bool bloquear) {
    return bloquear ? cn.Dialecto().BloqueoLecturaHastaFin() : QStringLiteral(" WITH(NOLOCK) ");
}

}  // namespace

QString ObtieneTipoRegCont(const QString& tc, clsConexionBD* conexion) {
    clsConexionBD& cn = conexion ? *conexion : gConexion();
    const QString rutina = QStringLiteral("ObtieneTipoRegCont$");
    const QString blancos = QStringLiteral("    ");
    clsRecordset rs;
    // The code is passed through CompletarCodigo before comparing.
    const Paso p = ComunContable::Abrir(
        cn,
        QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE TC = ") +
            cn.FormatoSQL(clsFunciones::CompletarCodigo(tc.trimmed())),
        rs, rutina);
    // An empty string means the read was abandoned, while four blanks mean there is no type;
    // callers must compare before trimming, or the two look alike.
    if (p == Paso::Salir) return {};
    if (!rs.EstaAbierto() || rs.Eof()) return blancos;
    // A type whose registration type is not set has none (a null code
    // matches no row).
    const QVariant subdiario = rs.Campo(QStringLiteral("Subdiario"));
    if (subdiario.isNull()) return blancos;
    clsRecordset tipo;
    const Paso q = ComunContable::Abrir(
        cn, QStringLiteral("SELECT * FROM MA_SUBDIARIOS  with(nolock)  WHERE CODIGO = ") + cn.FormatoSQL(subdiario),
        tipo, rutina);
    if (q == Paso::Salir) return {};
    if (!tipo.EstaAbierto() || tipo.Eof()) return blancos;
    return clsFunciones::NoNulo(subdiario);
}

// MAX without GROUP BY yields one row even when nothing matches, with a null value, so readers
// must test for null as well as Eof.
QString SqlMaximoAsiento(const clsConexionBD& cn, int mesOperativo, const QVariant& periodo, const QString& tipoReg,
                         bool bloquear) {
    return QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS") +
           sugerencia(cn, bloquear) + QStringLiteral("WHERE MES_OPERATIVO = ") + QString::number(mesOperativo) +
           filtro(cn, periodo, tipoReg);
}

// Returns 0 when a read is abandoned, so 0 must not be used as an entry number.
qint32 ValidaTCRegistraciones(int mesOperativo, const QVariant& periodo, const QString& tipoReg,
                              clsConexionBD* conexion, bool bloquear) {
    clsConexionBD& cn = conexion ? *conexion : gConexion();
    const QString rutina = QStringLiteral("ValidaTCRegistraciones");
    const QString m = QString::number(mesOperativo);
    const QString f = filtro(cn, periodo, tipoReg);
    const QString desdeCostos =
        QStringLiteral(" FROM @ADMIN_MV_ASIENTOSCCOSTO") + sugerencia(cn, bloquear) + QStringLiteral("WHERE MES_OPERATIVO = ");

    clsRecordset rs;
    if (ComunContable::Abrir(cn, SqlMaximoAsiento(cn, mesOperativo, periodo, tipoReg, bloquear), rs, rutina) ==
        Paso::Salir)
        return 0;
    // An empty group starts at 1.
    qint32 r = 1;
    if (rs.EstaAbierto() && !rs.Eof() && !rs.Campo(QStringLiteral("Nro_Asiento")).isNull())
        r = qint32(ComunContable::Numero(rs.Campo(QStringLiteral("Nro_Asiento")))) + 1;

    clsRecordset choque;
    if (ComunContable::Abrir(cn,
                             QStringLiteral("SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO]") + desdeCostos + m + f +
                                 QStringLiteral(" AND [NUMERO ASIENTO] = ") + QString::number(r),
                             choque, rutina) == Paso::Salir)
        return 0;
    // With 41 as the ledger's highest, r is 42; if the cost-centre table already holds 42 and its
    // highest is 57, the result becomes 58. When 42 is free there, it stays 42.
    if (choque.EstaAbierto() && !choque.Eof() && !choque.Campo(QStringLiteral("Nro_Asiento")).isNull()) {
        clsRecordset maximo;
        if (ComunContable::Abrir(cn, QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO]") + desdeCostos + m + f,
                                 maximo, rutina) == Paso::Salir)
            return 0;
        if (maximo.EstaAbierto() && !maximo.Eof() && !maximo.Campo(QStringLiteral("Nro_Asiento")).isNull())
            r = qint32(ComunContable::Numero(maximo.Campo(QStringLiteral("Nro_Asiento")))) + 1;
    }
    return r;
}

}  // namespace Registracion
