// Every cash line of a generated day's collections (tests/support/
// GeneradorDias: peso and dollar cash, dollar receipts, lines already
// moved between the two, every rate of the day stored) taken to the other
// currency's cash and back, twice on each road a cashier takes ("Corregir
// cobranza" in the card review, the entry editor's account cell). After
// each round every entry (account, side, pesos, currency, rate), every
// receipt's printed text and every box's Z are what they were. A peso line
// that no rate it could have been booked at gives in whole dollars is taken
// at a rate made for it the first time only, and the cashier is told; a
// dollar line always comes back at the rate it was booked at, even where
// another rate of its day states the same pesos (each day has such a line,
// FormasDia::empateDeCotizaciones).
#include <gtest/gtest.h>

#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <optional>

#include "CaminosLinea.h"
#include "DiasGeneradosPrueba.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "clsReporte.h"

namespace {

using prueba::Cpte;
using namespace prueba::CuentasGeneradas;

// The seeds every run walks; another through CIERRECAJA_SEMILLA_LINEAS.
// A seed that fails names itself, so its day can be rebuilt.
const quint32 kSemillas[] = {1001, 1002};

// A cash line of a collection of the operating date.
struct LineaCaja {
    Cpte cpte;
    QString caja;    // "   2"
    QString cuenta;  // the peso or the dollar cash
    qint64 pesos = 0;
    std::string nombre() const {
        return (cpte.clave() + QLatin1Char(' ') + cuenta).toStdString();
    }
};

class LineasDiaGenerado : public prueba::InformeDiaGenerado {
protected:
    // Each day has a dollar line whose pesos the day's other rate states too.
    LineasDiaGenerado() { formas.empateDeCotizaciones = true; }
    void TearDown() override {
        impresos.reset();
        InformeBase::TearDown();
    }

    // The cash lines of the day's collections, one per collection that has
    // a single one (the review and the editor name a line by its account).
    QList<LineaCaja> lineas() {
        QList<LineaCaja> r;
        QSqlQuery q(base->cn().BaseDatos());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT TC, SUCURSAL || NUMERO || LETRA, IdCajas, CUENTA, IMPORTE FROM "
                                          "MV_ASIENTOS a WHERE FECHA = '%1' AND rtrim(TC) IN ('CB', 'CBCT', 'CBFP') AND "
                                          "CUENTA IN ('%2', '%3') AND (SELECT count(*) FROM MV_ASIENTOS b WHERE b.TC = "
                                          "a.TC AND b.SUCURSAL = a.SUCURSAL AND b.NUMERO = a.NUMERO AND b.LETRA = a.LETRA "
                                          "AND b.CUENTA IN ('%2', '%3')) = 1 ORDER BY ID")
                                  .arg(dia.FechaSql(), QLatin1String(kEfectivo), QLatin1String(kDolares))));
        while (q.next())
            r << LineaCaja{{q.value(0).toString(), q.value(1).toString()}, q.value(2).toString(), q.value(3).toString(),
                           qRound64(q.value(4).toDouble() * 100)};
        return r;
    }

    // What a round must give back: every line's entry, every receipt's text, every box's Z.
    struct Foto {
        QHash<QString, QString> asientos, recibos, zetas;
    };
    Foto foto(const QList<LineaCaja>& ls) {
        Foto f;
        for (const LineaCaja& l : ls) {
            f.asientos[l.cpte.clave()] = prueba::AsientoGuardado(*base, l.cpte);
            f.recibos[l.cpte.clave()] = prueba::TextoRecibo(l.cpte, carpeta.filePath(QStringLiteral("recibo.pdf")));
        }
        for (const prueba::CajaGenerada& c : std::as_const(dia.cajas))
            f.zetas[c.codigo] = prueba::TextoZeta(impresos->salida, c.codigo.trimmed(), dia.FechaTexto());
        return f;
    }
    static void comoAntes(const Foto& antes, const Foto& ahora) {
        for (auto it = antes.asientos.cbegin(); it != antes.asientos.cend(); ++it)
            EXPECT_EQ(ahora.asientos.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
        for (auto it = antes.recibos.cbegin(); it != antes.recibos.cend(); ++it)
            EXPECT_EQ(ahora.recibos.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
        for (auto it = antes.zetas.cbegin(); it != antes.zetas.cend(); ++it)
            EXPECT_EQ(ahora.zetas.value(it.key()).toStdString(), it.value().toStdString()) << "Z of box " << it.key().toStdString();
    }

    // `l` moved to `hacia` on the road asked for; what the user was told.
    QStringList mover(const LineaCaja& l, const QString& desde, const QString& hacia, bool revision) {
        dialogos->mensajes.clear();
        if (revision) prueba::CorregirCobranza(dia.FechaTexto(), l.caja, l.cpte, desde, hacia);
        else prueba::EditarCuenta(dia.FechaTexto(), l.cpte, desde, hacia);
        const QStringList dicho = dialogos->textosMostrados();
        dialogos->mensajes.clear();
        return dicho;
    }

    void recorrer(quint32 semilla);

    std::optional<prueba::ImpresosEnPdf> impresos;
    QTemporaryDir carpeta;
};

void LineasDiaGenerado::recorrer(quint32 semilla) {
    SCOPED_TRACE(QStringLiteral("seed %1 (prueba::GenerarDia rebuilds the day)").arg(semilla).toStdString());
    if (!prepararDia(semilla)) return;
    impresos.emplace(QDateTime(dia.Fecha(), QTime(21, 30)));
    const QList<LineaCaja> ls = lineas();
    // The day has both cashes' lines to move, dollar receipts among them.
    int enDolares = 0;
    for (const LineaCaja& l : ls) enDolares += l.cuenta == QLatin1String(kDolares) ? 1 : 0;
    ASSERT_GT(enDolares, 0);
    ASSERT_GT(ls.size() - enDolares, 0);
    // A peso line no rate it could have been booked at gives in whole
    // dollars gets one made for it, said the first time it goes.
    QSet<QString> dicha;
    const QString diaIso = dia.Fecha().toString(Qt::ISODate);
    QHash<QString, bool> hecha;
    for (const LineaCaja& l : ls)
        hecha[l.cpte.clave()] = l.cuenta == QLatin1String(kEfectivo) &&
                                prueba::CotizacionQueLosDa(prueba::CotizacionesDolar(*base, l.cpte, diaIso, l.cuenta),
                                                           l.pesos) == 0;
    // The day's tie: USD a at the morning rate are the pesos of USD b at the afternoon's.
    ASSERT_FALSE(dia.reciboEmpate.isEmpty());
    const QString empate = QStringLiteral("SELECT printf('%.2f', round(IMPORTE / COTIZACION, 2)) FROM MV_ASIENTOS WHERE "
                                          "rtrim(TC) || '-' || SUCURSAL || NUMERO || LETRA = '%1' AND CUENTA = '%2'")
                               .arg(dia.reciboEmpate, QLatin1String(kDolares));
    ASSERT_EQ(valor(empate).toString(), prueba::TextoCentavos(dia.dolaresEmpate, QLatin1Char('.')));
    ASSERT_NE(dia.dolaresEmpate, dia.otrosDolaresEmpate);
    const Foto antes = foto(ls);
    for (const bool revision : {true, false})
        for (int vuelta = 1; vuelta <= 2; ++vuelta) {
            SCOPED_TRACE(std::string(revision ? "Corregir cobranza" : "editor") + ", vuelta " + std::to_string(vuelta));
            for (const LineaCaja& l : ls) {
                SCOPED_TRACE(l.nombre());
                const QString otra = QLatin1String(l.cuenta == QLatin1String(kDolares) ? kEfectivo : kDolares);
                const bool avisa = hecha.value(l.cpte.clave()) && !dicha.contains(l.cpte.clave());
                const QStringList dicho = mover(l, l.cuenta, otra, revision);
                EXPECT_EQ(dicho.join('|').toStdString(),
                          avisa ? prueba::AvisoCotizacionHecha(*base, l.cpte, otra, dia.FechaTexto()).toStdString()
                                : std::string());
                dicha.insert(l.cpte.clave());
                // In dollars, the line holds whole cents that give its pesos back.
                if (otra == QLatin1String(kDolares)) {
                    const QVariant cot = valor(QStringLiteral("SELECT COTIZACION FROM MV_ASIENTOS WHERE TC = '%1' AND "
                                                              "SUCURSAL || NUMERO || LETRA = '%2' AND CUENTA = '%3'")
                                                   .arg(l.cpte.tc, l.cpte.id, otra));
                    const qint64 c = qRound64(cot.toDouble() * 10000);
                    EXPECT_LE(qAbs(prueba::CentavosAlDiezmil(prueba::MonedaDe(l.pesos, c), c) - l.pesos), avisa ? 100 : 0);
                }
                EXPECT_EQ(mover(l, otra, l.cuenta, revision).join('|').toStdString(), "");
            }
            comoAntes(antes, foto(ls));
            EXPECT_EQ(valor(empate).toString(), prueba::TextoCentavos(dia.dolaresEmpate, QLatin1Char('.')));
        }
    // Every dollar line back where it was booked: nothing kept of it. Each
    // peso line keeps the dollars it was in, for its next move there.
    for (const LineaCaja& l : ls) {
        SCOPED_TRACE(l.nombre());
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION c JOIN MV_ASIENTOS a ON c.CLAVE = "
                                       "'MONEDA_LINEA_' || a.ID WHERE c.GRUPO = 'CIERRECAJA' AND a.TC = '%1' AND "
                                       "a.SUCURSAL || a.NUMERO || a.LETRA = '%2' AND a.CUENTA = '%3'")
                            .arg(l.cpte.tc, l.cpte.id, l.cuenta))
                      .toInt(),
                  l.cuenta == QLatin1String(kEfectivo) ? 1 : 0);
    }
}

TEST_F(LineasDiaGenerado, EveryCashLineMovedToTheOtherCurrencyAndBackOnBothRoadsIsWhatItWas) {
    QList<quint32> semillas(std::begin(kSemillas), std::end(kSemillas));
    bool ok = false;
    const quint32 otra = qEnvironmentVariableIntValue("CIERRECAJA_SEMILLA_LINEAS", &ok);
    if (ok) semillas = {otra};
    for (const quint32 semilla : semillas) recorrer(semilla);
}

}  // namespace
