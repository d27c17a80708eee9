#include "StagingRecibos.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "EstadoEjecucion.h"
#include "ImporteEnLetras.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "StagingContexto.h"
#include "clsConexionBD.h"
#include "clsEstacion.h"
#include "clsFunciones.h"

using staging::Corrida;
using staging::NoNulo;
using staging::TextoCampo;

namespace {

// One applied voucher of the receipt, with the applied amounts summed.
struct Aplicado {
    QString cuenta, tco, sucursal, numero, letra;
    QVariant importe;
};

class Recibo {
public:
    explicit Recibo(Corrida& c) : c(c) {}

    Corrida& c;
    QString t4, cuentaFiltro;
    QList<Aplicado> aplicados;
    int lineas = 0;  // ledger lines of the receipt
    bool variantePorAsientos = false;
    TotalesRecibo t;
    QString concepto;  // detail of the first ledger line that has one

    // A bound read; false (with the reason kept) when the database rejects it.
    bool leer(const QString& sql, const QVariantList& valores, QSqlQuery& q) {
        ++c.estadistica.otras;
        q = QSqlQuery(c.cn.BaseDatos());
        q.setForwardOnly(true);
        bool ok = q.prepare(sql);
        if (ok) {
            for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores[i]);
            ok = q.exec();
        }
        if (ok) return true;
        return c.fallar(QStringLiteral("no se pudieron leer sus datos: %1").arg(q.lastError().text().trimmed()));
    }

    QString condicionCuenta() const { return cuentaFiltro.isEmpty() ? QString() : QStringLiteral(" AND CUENTA = ?"); }
    QVariantList conCuenta(QVariantList v) const {
        if (!cuentaFiltro.isEmpty()) v << cuentaFiltro;
        return v;
    }

    bool abrirAplicados() {
        QSqlQuery q;
        if (!leer(QStringLiteral("SELECT CUENTA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                                 "SUM(IMPORTE) AS IMPORTE FROM MV_APLICACION WHERE TC_PRINT = ? AND "
                                 "IDCOMPROBANTE_PRINT = ? GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                                 "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, "
                                 "IDCOMPROBANTE_ORIGEN"),
                  {t4, c.idCpte}, q))
            return false;
        while (q.next())
            aplicados << Aplicado{NoNulo(q.value(0)), NoNulo(q.value(1)), NoNulo(q.value(2)), NoNulo(q.value(3)),
                                  NoNulo(q.value(4)), q.value(5)};
        return true;
    }

    bool contarLineas() {
        QSqlQuery q;
        if (!leer(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL = ? AND NUMERO = ? "
                                 "AND LETRA = ?"),
                  {t4, c.sucursal, c.numero, c.letra}, q))
            return false;
        lineas = q.next() ? q.value(0).toInt() : 0;
        return true;
    }

    // Date and amount of an applied voucher: from its purchase or sale
    // header, else from the ledger.
    bool fechaEImporte(const Aplicado& a, QString* fecha, QString* importe) {
        const QString tco = clsFunciones::CompletarCodigo(a.tco, 4);
        const QString id = a.sucursal + a.numero + a.letra;
        QSqlQuery q;
        if (!variantePorAsientos) {
            if (!leer(QStringLiteral("SELECT SISTEMA FROM V_TA_CPTE WHERE CODIGO = ?"), {a.tco}, q)) return false;
            const bool compras =
                q.next() && NoNulo(q.value(0)).trimmed().compare(QLatin1String("COMPRAS"), Qt::CaseInsensitive) == 0;
            const QString tabla = compras ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE");
            if (!leer(QStringLiteral("SELECT FECHA, IMPORTE FROM %1 WHERE TC = ? AND IDCOMPROBANTE = ?").arg(tabla) +
                          condicionCuenta(),
                      conCuenta({tco, id}), q))
                return false;
            if (!q.next()) {
                if (!leer(QStringLiteral("SELECT FECHA, IMPORTE FROM MV_ASIENTOS WHERE TC = ? AND SUCURSAL = ? AND "
                                         "NUMERO = ? AND LETRA = ?") +
                              condicionCuenta() + QStringLiteral(" ORDER BY SECUENCIA"),
                          conCuenta({tco, a.sucursal, a.numero, a.letra}), q))
                    return false;
                if (!q.next()) return true;
            }
            *fecha = TextoCampo(q.value(0));
            *importe = FmtMoneda(NoNulo(q.value(1)), -1, false);
            return true;
        }
        if (!leer(QStringLiteral("SELECT FECHA, IMPORTE FROM V_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ?") +
                      condicionCuenta(),
                  conCuenta({tco, id}), q))
            return false;
        if (q.next()) {
            *fecha = TextoCampo(q.value(0));
            *importe = FmtMoneda(NoNulo(q.value(1)), -1, false);
            return true;
        }
        if (!leer(QStringLiteral("SELECT FECHA, CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = ? AND "
                                 "SUCURSAL = ? AND NUMERO = ? AND LETRA = ?") +
                      condicionCuenta() + QStringLiteral(" ORDER BY SECUENCIA"),
                  conCuenta({tco, a.sucursal, a.numero, a.letra}), q))
            return false;
        if (!q.next()) return true;
        *fecha = TextoCampo(q.value(2).isNull() ? q.value(0) : q.value(2));
        *importe = FmtMoneda(NoNulo(q.value(1)), -1, false);
        return true;
    }

    bool saldoDe(const Aplicado& a, QString* saldo) {
        QSqlQuery q;
        if (!leer(QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = ? AND SUCURSAL_ORIGEN = ? "
                                 "AND NUMERO_ORIGEN = ? AND LETRA_ORIGEN = ?") +
                      condicionCuenta(),
                  conCuenta({clsFunciones::CompletarCodigo(a.tco, 4), a.sucursal, a.numero, a.letra}), q))
            return false;
        *saldo = q.next() ? FmtMoneda(NoNulo(q.value(0)), -1, false) : QStringLiteral("0");
        return true;
    }

    // One printed row: the n-th applied voucher on the left (when there is
    // one); the means-of-payment columns stay for their own step.
    bool filaImpresa(int n) {
        QString c1, c2, c3, c9, c11;
        if (n < aplicados.size()) {
            const Aplicado& a = aplicados[n];
            c2 = a.tco + QLatin1Char('-') + a.sucursal + a.numero + a.letra;
            if (!fechaEImporte(a, &c1, &c9) || !saldoDe(a, &c11)) return false;
            c3 = FmtMoneda(NoNulo(a.importe), -1, false);
            // The totals add the texts written, so they carry the columns' rounding.
            t.comprobantes += clsFunciones::TextoAMoneda(c9);
            t.aplicado += clsFunciones::TextoAMoneda(c3);
            t.saldo += clsFunciones::TextoAMoneda(c11);
        }
        auto valor = [](const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); };
        return c.fila(QStringLiteral("1"), QStringLiteral("COLUMNA1,COLUMNA2,COLUMNA3,COLUMNA9,COLUMNA11"),
                      {valor(c1), valor(c2), valor(c3), valor(c9), valor(c11)},
                      QStringLiteral("la fila %1").arg(n + 1));
    }

    // The other vouchers used as credit within the receipt join the payment
    // side. The receipt's own applications are left out by comparing type
    // and id column by column.
    bool vouchersDeCredito() {
        static const QStringList cobranzas{QStringLiteral("CB"), QStringLiteral("CBCT"), QStringLiteral("CBFP")};
        static const QStringList pagos{QStringLiteral("PG"), QStringLiteral("OPG"), QStringLiteral("PGFP")};
        QString tipos;
        if (clsFunciones::EstaEnLista(c.tc, cobranzas))
            tipos = QStringLiteral("'NC','CB','CBCT','CBFP'");
        else if (clsFunciones::EstaEnLista(c.tc, pagos))
            tipos = QStringLiteral("'NCC','NCCP','ND','FC','PG','OPG','CJA','CC','RC'");
        else
            return true;
        QSqlQuery q;
        if (!leer(QStringLiteral("SELECT TC, IDCOMPROBANTE, IMPORTE FROM MV_APLICACION WHERE TC_PRINT = ? AND "
                                 "IDCOMPROBANTE_PRINT = ? AND RTRIM(TC) IN (%1)")
                          .arg(tipos) +
                      condicionCuenta() +
                      QStringLiteral(" AND NOT (TC = ? AND IDCOMPROBANTE = ?) ORDER BY IDCOMPROBANTE_PRINT, ID"),
                  conCuenta({t4, c.idCpte}) + QVariantList{t4, c.idCpte}, q))
            return false;
        QList<QVariantList> creditos;
        while (q.next()) {
            const QString tipo = NoNulo(q.value(0));
            const double importe = clsFunciones::TextoAMoneda(NoNulo(q.value(2)));
            t.mediosDePago += importe;
            creditos << QVariantList{tipo, tipo + QLatin1Char(' ') + NoNulo(q.value(1)),
                                     FmtMoneda(NoNulo(q.value(2)), -1, false), QStringLiteral("   1")};
        }
        for (const QVariantList& v : creditos)
            if (!c.fila(QStringLiteral("1"), QStringLiteral("COLUMNA4,COLUMNA6,COLUMNA8,COLUMNA10"), v,
                        QStringLiteral("el comprobante de crédito %1").arg(v[1].toString())))
                return false;
        return true;
    }

    // Blank rows make the first copy up to the item lines of one copy.
    bool filasEnBlanco(int items) {
        if (items == -1) return true;
        QSqlQuery q;
        if (!leer(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ? AND USUARIO = ?"),
                  {c.tc, c.idCpte, c.estacion}, q))
            return false;
        const int hay = q.next() ? q.value(0).toInt() : 0;
        for (int n = hay; hay > 0 && n < items; ++n)
            if (!c.fila(QStringLiteral("1"), QStringLiteral("COLUMNA4"), {QStringLiteral("  ")},
                        QStringLiteral("la fila en blanco %1").arg(n + 1)))
                return false;
        return true;
    }

    // Further copies on the page repeat the first copy's rows, numbered by TIPO.
    bool copias(int porPagina) {
        for (int copia = 2; copia <= porPagina; ++copia)
            if (!c.ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, USUARIO, TIPO, SECCION, IDCOMPROBANTE, "
                                           "IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, "
                                           "COLUMNA7, COLUMNA8, Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11) "
                                           "SELECT TC, USUARIO, ?, SECCION, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, "
                                           "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, "
                                           "Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11 FROM AUX_MV_CPTE "
                                           "WHERE IDCOMPROBANTE = ? AND TC = ? AND USUARIO = ? AND TIPO = '1'"),
                            {QString::number(copia), c.idCpte, c.tc, c.estacion}))
                return false;
        return true;
    }

    // A receipt without ledger lines takes its retentions and discount from
    // its own header; the SUSS retention whenever the lines gave none.
    bool retencionesDeCabecera() {
        const QString sql = QStringLiteral("SELECT RetGan_Importe, RetIVA_importe, RETIBR_Importe, ImpDescuento1, "
                                           "retsuss_importe FROM V_MV_CPTE WHERE TC = ? AND IDCOMPROBANTE = ?");
        auto importe = [](const QSqlQuery& q, int i) { return clsFunciones::TextoAMoneda(NoNulo(q.value(i))); };
        QSqlQuery q;
        if (t.retGanancias + t.retIva + t.retIibb + t.descuentos == 0 && lineas == 0) {
            if (!leer(sql, {t4, c.idCpte}, q)) return false;
            if (q.next()) {
                t.retGanancias = importe(q, 0);
                t.retIva = importe(q, 1);
                t.retIibb = importe(q, 2);
                t.descuentos = importe(q, 3);
                t.retSuss = importe(q, 4);
            }
        }
        if (t.retSuss == 0) {
            if (!leer(sql, {t4, c.idCpte}, q)) return false;
            if (q.next()) t.retSuss = importe(q, 4);
        }
        return true;
    }

    // The twelve named formulas of the receipt's report.
    QStringList formulas() const {
        auto F = [](double x) { return FmtMoneda(TextoNumeroComa(x), 2, true); };
        auto entrada = [](const char* nombre, const QString& valor) {
            return QLatin1String(nombre) + QStringLiteral(" = '") + valor + QLatin1Char('\'');
        };
        QString letras = ImporteEnLetras(TextoNumeroComa(t.mediosDePago), 0, QStringLiteral(" Pesos ")).toLower();
        for (qsizetype i = 0; i < letras.size(); ++i)
            if (letras[i].isLetter() && (i == 0 || !letras[i - 1].isLetter())) letras[i] = letras[i].toUpper();
        const double anticipo = t.mediosDePago + t.descuentos + t.retGanancias + t.retIibb + t.retIva + t.retOtras +
                                t.retSuss - t.aplicado;
        QString cierre;
        if (c.tc.left(2).compare(QLatin1String("CB"), Qt::CaseInsensitive) == 0)
            cierre = QStringLiteral("TOTAL =  '") + F(anticipo) + QLatin1Char('\'');
        else
            cierre = anticipo > 0 ? QStringLiteral("Anticipo =  '") + F(anticipo) + QLatin1Char('\'')
                                  : QStringLiteral("Anticipo =  '0'");
        return {entrada("Prm_ImporteCpte", F(t.comprobantes)),
                entrada("Prm_ImporteAplicado", F(t.aplicado).replace(QLatin1Char(','), QLatin1Char('.'))),
                entrada("Prm_ImporteSaldo", F(t.saldo)),
                entrada("Prm_ImporteEnLetras", letras),
                entrada("Prm_ImporteMP", F(t.mediosDePago)),
                entrada("Prm_RetGanancias", F(t.retGanancias)),
                entrada("Prm_RetIVA", F(t.retIva + t.retOtras)),
                entrada("Prm_RetIBrtos", F(t.retIibb)),
                entrada("Prm_RetSUSS", F(t.retSuss)),
                entrada("Prm_DescuentosOtorgados", F(t.descuentos)),
                entrada("Prm_Concepto", clsFunciones::LimpiarTexto(concepto)),
                cierre};
    }
};

}  // namespace

bool GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                       int CopiasPorPagina, int ItemsPorCopia, QString* motivo,
                                       TotalesRecibo* totales) {
    clsConexionBD& cn = gConexion();
    Corrida c(cn);
    Recibo r(c);
    auto terminar = [&](bool ok) {
        if (motivo) *motivo = ok ? QString() : c.motivo;
        if (totales) *totales = r.t;
        return ok;
    };

    c.estacion = clsEstacion::NombrePC() + QLatin1Char('|') + clsEstacion::UsuarioEstacion();
    c.estacionRecortada = c.estacion.trimmed();
    c.tc = TC;
    c.sucursal = Sucursal;
    c.numero = Numero;
    c.letra = Letra;
    c.idCpte = Sucursal + Numero + Letra;
    c.complemento = 0;
    c.nombreCpte = TC.trimmed() + QLatin1Char(' ') + Sucursal + QLatin1Char('-') + Numero + QLatin1Char('-') + Letra;
    r.t4 = clsFunciones::CompletarCodigo(TC.trimmed(), 4);
    r.cuentaFiltro = Cuenta.trimmed();

    // Clearing and every row of the receipt land together or not at all.
    clsConexionBD::Transaccion tx(cn);
    if (!c.ejecutar(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE USUARIO = ?"), {c.estacionRecortada}))
        return terminar(false);
    if (!r.abrirAplicados() || !r.contarLineas()) return terminar(false);
    if (r.aplicados.isEmpty() && r.lineas == 0)
        return terminar(tx.Confirmar() || c.fallar(tx.Error().descripcion.trimmed()));
    // The dates and amounts come from the ledger when it has more lines than
    // there are applied vouchers.
    r.variantePorAsientos = r.aplicados.size() < r.lineas;

    // Both lists are staged in full: a row per applied voucher or ledger
    // line, whichever list is longer.
    const int filas = std::max<int>(r.aplicados.size(), r.lineas);
    for (int n = 0; n < filas; ++n)
        if (!r.filaImpresa(n)) return terminar(false);
    if (!r.vouchersDeCredito() || !r.filasEnBlanco(ItemsPorCopia) || !r.copias(CopiasPorPagina))
        return terminar(false);
    if (!r.retencionesDeCabecera()) return terminar(false);
    const QStringList entradas = r.formulas();

    if (!tx.Confirmar()) return terminar(c.fallar(tx.Error().descripcion.trimmed()));
    // The formulas follow element 0, which stays as the caller gave it.
    Formulas = QStringList{Formulas.value(0)} + entradas;
    return terminar(true);
}
