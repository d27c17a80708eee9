/*
 * Reads the level structure of account codes from the settings, tells what kind of account a code
 * stands for, and picks the retention and discount accounts of a receipt. The structure lives in
 * one shared Niveles that two independent loaders fill, each its own part, so both must have run
 * before the whole of gNiveles() can be used. Most classifiers share one path: buscar finds the
 * row in ma_cuentas, a test on that row decides, and only then are the caller's strings filled.
 * EsCuentaEfectivoORetencion does its own lookup and treats the description differently.
 */
#include "PlanCuentas.h"

#include <QRegularExpression>
#include <cmath>

#include "ComunContable.h"
#include "EstadoEjecucion.h"
#include "ModConfiguracion.h"
#include "ModSentencias.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"
#include "clsRecordset.h"

namespace PlanCuentas {

namespace {

// Position i here is level i in the arrays of Niveles. The order must run from the outermost level
// to the innermost, because the accumulated lengths are summed along it.
constexpr std::array<const char*, kNiveles> kClaves = {"Digitos_Capitulo", "Digitos_SubCapitulo", "Digitos_Rubro",
                                                       "Digitos_SubRubro", "Digitos_Cuenta",     "Digitos_SubCuenta"};

// The leading number of a setting (0 when it has none).
double numeroInicial(const QString& texto) {
    // Anchored at the start, with a digit required before any point: "3 cifras" gives 3, "2.5"
    // gives 2.5, while "x3" and ".5" give 0.
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?\\d+(\\.\\d*)?"));
    const auto m = re.match(texto);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

QString campo(const clsRecordset& rs, const char* nombre) {
    // Trimmed so that blanks padding a column do not spoil comparisons with codes such as "CH".
    return clsFunciones::NoNulo(rs.Campo(QLatin1String(nombre))).trimmed();
}

bool porColumna(const QString& columna, const QString& codigo, clsRecordset& rs) {
    return gConexion().ExisteRegistro(QStringLiteral("ma_cuentas"), codigo.trimmed(), columna, &rs, 8);
}

// Which key decides when the caller gives both.
enum class Orden { CodigoPrimero, OpcionalPrimero };

// The account row of the code (by Codigo) or of the optional code (by
// CodigoOpcional), in the order given.
bool buscar(Orden orden, const QString& opcional, const QString& cuenta, clsRecordset& rs) {
    // One lookup at most is made: if the preferred key is present but has no row, the result is
    // false and the other key is not tried.
    if (orden == Orden::CodigoPrimero) {
        if (!cuenta.isEmpty()) return porColumna(QStringLiteral("Codigo"), cuenta, rs);
        if (opcional.trimmed().isEmpty()) return false;
        return porColumna(QStringLiteral("CodigoOpcional"), opcional, rs);
    }
    if (!opcional.trimmed().isEmpty()) return porColumna(QStringLiteral("CodigoOpcional"), opcional, rs);
    if (cuenta.trimmed().isEmpty()) return false;
    return porColumna(QStringLiteral("Codigo"), cuenta, rs);
}

bool esMedio(const clsRecordset& rs, std::initializer_list<const char*> medios) {
    // A blank means of payment matches none of the lists used below, so such an account fails
    // these tests.
    const QString medio = campo(rs, "MedioDePago");
    for (const char* m : medios)
        if (medio.compare(QLatin1String(m), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The account must exist and have one of the means in medios. Until both hold nothing is written,
// so after false the caller's description is the one it came with.
bool clasificarPorCodigo(std::initializer_list<const char*> medios, QString& opcional, QString& descripcion,
                         QString& cuenta) {
    clsRecordset rs;
    if (!buscar(Orden::CodigoPrimero, opcional, cuenta, rs) || !esMedio(rs, medios)) return false;
    descripcion = campo(rs, "Descripcion");
    return true;
}

// The order is optional code, account, description, unlike clasificarPorCodigo. All are QString&,
// so swapped arguments would still compile. The criterion is a plain function pointer, so a lambda
// passed here cannot capture anything.
bool clasificarPorOpcional(bool (*criterio)(const clsRecordset&), QString& opcional, QString& cuenta,
                           QString& descripcion) {
    clsRecordset rs;
    if (!buscar(Orden::OpcionalPrimero, opcional, cuenta, rs)) return false;
    // Tested before the outputs are written: a row of the wrong kind leaves cuenta and descripcion
    // as they came.
    if (!criterio(rs)) return false;
    descripcion = campo(rs, "Descripcion");
    cuenta = campo(rs, "codigo");
    return true;
}

}  // namespace

Niveles& gNiveles() {
    static Niveles niveles;
    return niveles;
}

void CargaDigitosNiveles() {
    Niveles& n = gNiveles();
    // Reset first because the loop adds to it; otherwise a second load would add to the old total.
    n.gDigitosTotal = 0;
    for (int i = 0; i < kNiveles; ++i) {
        // The conversion cuts a fraction off, whereas CargaDigitosAcumulados rounds.
        n.gDigitosNivel[size_t(i)] = qint16(numeroInicial(Cfg(QLatin1String(kClaves[size_t(i)]))));
        n.gDigitosTotal = qint16(n.gDigitosTotal + n.gDigitosNivel[size_t(i)]);
    }
}

// Keeps a running sum: level digits 1, 1, 1, 1, 2, 3 give ends 1, 2, 3, 4, 6, 9, so a code cut to
// its first 6 characters ends at the fifth level. It does not fill the digits per level or the
// total.
void CargaDigitosAcumulados() {
    Niveles& n = gNiveles();
    qint16 fin = 0;
    for (int i = 0; i < kNiveles; ++i) {
        fin = qint16(fin + std::lround(numeroInicial(Cfg(QString::fromLatin1(kClaves[size_t(i)]).toUpper()))));
        n.gFinNivel[size_t(i)] = fin;
    }
}

bool EsCuentaEfectivoORetencion(QString& codigoOpcional, QString& descripcion, QString& cuenta) {
    descripcion.clear();
    clsRecordset rs;
    bool encontrada = false;
    if (!cuenta.isEmpty()) {
        encontrada = porColumna(QStringLiteral("Codigo"), cuenta, rs);
    } else if (!codigoOpcional.trimmed().isEmpty()) {
        // Local copies go to ExisteCuenta, so the caller's optional code stays unchanged.
        QString codigo = codigoOpcional.trimmed();
        bool porOpcional = true;
        encontrada = ExisteCuenta(codigo, rs, true, porOpcional);
    }
    if (!encontrada) return false;
    // Filled for whichever account was found, before its means is tested. A false result can
    // therefore come with a description, and callers must go by the result.
    descripcion = campo(rs, "Descripcion");
    return esMedio(rs, {"EF", "RI", "RG", "RB", "RO"});
}

bool EsCuentaCheque(QString& codigoOpcional, QString& descripcion, QString& cuenta) {
    return clasificarPorCodigo({"CH"}, codigoOpcional, descripcion, cuenta);
}

bool EsCuentaTarjeta(QString& codigoOpcional, QString& descripcion, QString& cuenta) {
    return clasificarPorCodigo({"TJ"}, codigoOpcional, descripcion, cuenta);
}

bool EsCuentaBancaria(QString& codigoOpcional, QString& cuenta, QString& descripcion) {
    return clasificarPorOpcional(
        [](const clsRecordset& rs) {
            // Both conditions are needed: a cheque account with another TipoVista passes
            // EsCuentaCheque but not this test.
            return campo(rs, "TipoVista").compare(QLatin1String("BC"), Qt::CaseInsensitive) == 0 && esMedio(rs, {"CH"});
        },
        codigoOpcional, cuenta, descripcion);
}

bool EsCuentaMedioDC(QString& codigoOpcional, QString& cuenta, QString& descripcion) {
    return clasificarPorOpcional([](const clsRecordset& rs) { return esMedio(rs, {"DC"}); }, codigoOpcional, cuenta,
                                 descripcion);
}

bool EsCuentaMedioDB(QString& codigoOpcional, QString& cuenta, QString& descripcion) {
    return clasificarPorOpcional([](const clsRecordset& rs) { return esMedio(rs, {"DB"}); }, codigoOpcional, cuenta,
                                 descripcion);
}

void CuentaIVADF(QString& cuentaIva, QString& cuentaIngresosBrutos, QString& cuentaGanancias, QString& cuentaDescuento,
                 bool cobranza) {
    const QString rutina = QStringLiteral("CuentaIVADF");
    const QString claveDescuento =
        cobranza ? QStringLiteral("CuentaDesCuentosOtorgados") : QStringLiteral("CuentaDesCuentosObtenidos");
    clsConexionBD& cn = gConexion();
    clsRecordset rs;
    // On Salir the four strings keep what the caller had in them.
    if (ComunContable::Abrir(cn, QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  "), rs, rutina) ==
        Paso::Salir)
        return;
    // With no row to read, only the discount account has a source left, its setting; the other
    // three are emptied.
    if (!rs.EstaAbierto() || rs.Eof()) {
        cuentaIva.clear();
        cuentaIngresosBrutos.clear();
        cuentaGanancias.clear();
        cuentaDescuento = Cfg(claveDescuento);
        return;
    }
    const QString p = cobranza ? QStringLiteral("CB_") : QStringLiteral("PG_");
    // The column of the receipt's kind wins and the common one stands in when it is blank: for a
    // collection, CB_RETIVA first, then CFI_RETPERC.
    const auto columna = [&](const QString& nombre, const char* respaldo) {
        const QString propia = clsFunciones::NoNulo(rs.Campo(p + nombre)).trimmed();
        return propia.isEmpty() ? clsFunciones::NoNulo(rs.Campo(QLatin1String(respaldo))).trimmed() : propia;
    };
    cuentaIva = columna(QStringLiteral("RETIVA"), "CFI_RETPERC");
    cuentaGanancias = columna(QStringLiteral("RETGAN"), "CFI_RETIGAN");
    cuentaIngresosBrutos = columna(QStringLiteral("RETIB"), "CFI_RETIBTOS");
    // Discounts have no common column; their fallback is the setting chosen above.
    cuentaDescuento = clsFunciones::NoNulo(rs.Campo(p + QStringLiteral("DESCUENTO"))).trimmed();
    if (cuentaDescuento.isEmpty()) cuentaDescuento = Cfg(claveDescuento);
}

}  // namespace PlanCuentas
