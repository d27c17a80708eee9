#pragma once
// A collection's line moved to another account on the two roads a person
// takes ("Corregir cobranza" in the card review, the entry editor's account
// cell), and what a move must give back: the stored entry, the receipt as
// the shop prints it and the box's Z.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

#include "BaseTemporal.h"
#include "CentavosEnPesos.h"
#include "PagosEnPartes.h"
#include "CierreAperturaCaja.h"
#include "EditorAsientosPrueba.h"
#include "FrmDatosTarjetaCierre.h"
#include "FrmModificaAsientos.h"
#include "ImprimeCierre.h"
#include "ModConfiguracion.h"
#include "ModFormato.h"
#include "SalidaPdfPrueba.h"
#include "SalidaReporte.h"
#include "SeleccionReporte.h"
#include "StagingRecibos.h"
#include "TextoPdf.h"
#include "clsFunciones.h"
#include "clsReporte.h"

namespace prueba {

// A voucher by its ledger key.
struct Cpte {
    QString tc;  // as stored: "CBCT", "CB  "
    QString id;  // sucursal, number and letter: "000100000002X"
    QString clave() const { return tc + QLatin1Char('_') + id; }
};

// The stored entry of the voucher, line by line in sequence: account, side,
// pesos, currency and rate.
inline QString AsientoGuardado(BaseTemporal& base, const Cpte& c) {
    return base
        .valor("SELECT group_concat(l, ';') FROM (SELECT SECUENCIA || '|' || trim(CUENTA) || '|' || [DEBE-HABER] "
               "|| '|' || printf('%.4f', IMPORTE) || '|' || trim(ifnull(MONEDA, '')) || '|' || "
               "printf('%.6f', ifnull(COTIZACION, 0)) AS l FROM MV_ASIENTOS WHERE TC = '" + c.tc +
               "' AND SUCURSAL || NUMERO || LETRA = '" + c.id + "' ORDER BY SECUENCIA)")
        .toString();
}

// In the shown editor `e`, `hacia` typed into the account cell of the line
// on `desde` and Enter; the editor closed.
inline void CambiarCuentaYCerrar(FrmModificaAsientos& e, const QString& desde, const QString& hacia) {
    const ModeloAsientos& m = e.Logica().Modelo();
    int linea = -1;
    for (int r = 1; r < m.Filas() && linea < 0; ++r)
        if (m.Fila(r).tipo == FilaAsiento::Tipo::Linea && m.Texto(r, ModeloAsientos::cCuenta) == desde) linea = r;
    ASSERT_GT(linea, 0) << desde.toStdString();
    TeclearEnCelda(e, linea, ModeloAsientos::cCuenta, hacia);
    QTest::keyClick(e.TxtEdit, Qt::Key_Return);
    e.close();
}

// What the roads print goes into PDFs read back as text, with the
// program's own templates and the server's clock at `ahora`, while this
// lives; the seams the roads set are put back when it goes.
class ImpresosEnPdf {
public:
    explicit ImpresosEnPdf(const QDateTime& ahora) {
        EstablecerFechaServidor([ahora] { return ahora; });
        EstablecerSalidaReporte(&salida);
        clsReporte::EstablecerCarpetaPlantillas({});
    }
    ~ImpresosEnPdf() {
        FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
        EstablecerSalidaReporte(nullptr);
        EstablecerFechaServidor(nullptr);
    }
    ImpresosEnPdf(const ImpresosEnPdf&) = delete;
    ImpresosEnPdf& operator=(const ImpresosEnPdf&) = delete;
    SalidaPdf salida;
};

// "Control Tarjetas" of box `caja` on `fecha`, the voucher's line on `desde`
// chosen, "Corregir cobranza", `hacia` typed into the line's account cell
// and Enter; the editor closed.
inline void CorregirCobranza(const QString& fecha, const QString& caja, const Cpte& c, const QString& desde,
                             const QString& hacia) {
    FrmDatosTarjetaCierre v;
    v.Cargar(fecha, caja);
    int fila = -1;
    for (int r = 0; r < v.Datos().Detalle.size() && fila < 0; ++r)
        if (v.Datos().Detalle[r][2] == c.clave() && v.Datos().Detalle[r][3].startsWith(desde)) fila = r;
    ASSERT_GE(fila, 0) << "the review lists " << c.clave().toStdString() << " on " << desde.toStdString();
    int vistas = 0;
    FrmDatosTarjetaCierre::EstablecerMostrarEditor([&](FrmModificaAsientos& e) {
        ++vistas;
        e.show();
        CambiarCuentaYCerrar(e, desde, hacia);
    });
    v.show();
    v.MSFlexGrid2->setCurrentCell(fila, 0);
    QTest::mouseClick(v.CmdModificar, Qt::LeftButton);
    FrmDatosTarjetaCierre::EstablecerMostrarEditor(nullptr);
    EXPECT_EQ(vistas, 1);
}

// The same move on the entry editor's own road: the editor opened on the
// voucher and the day, `hacia` typed into the line's account cell, Enter.
inline void EditarCuenta(const QString& fecha, const Cpte& c, const QString& desde, const QString& hacia) {
    FrmModificaAsientos e;
    AbrirEditor(e, {{ModificaAsientos::Tc, c.tc.trimmed()},
                    {ModificaAsientos::Sucursal, c.id.left(4)},
                    {ModificaAsientos::Numero, c.id.mid(4, 8)},
                    {ModificaAsientos::Letra, c.id.mid(12)},
                    {ModificaAsientos::FechaDesde, fecha},
                    {ModificaAsientos::FechaHasta, fecha}});
    CambiarCuentaYCerrar(e, desde, hacia);
}

// The receipt printed as the shop prints it (its layout, to the PDF
// `archivo`): its text.
inline QString TextoRecibo(const Cpte& c, const QString& archivo) {
    QStringList formulas{QString()};
    QString motivo;
    EXPECT_TRUE(GeneraAuxiliarRecibo_PagoCobranza(
        c.tc.trimmed(), c.id.left(4), c.id.mid(4, 8), c.id.mid(12), {}, formulas,
        clsFunciones::TextoAEntero(Cfg("CobranzasCopiasPorPagina")), clsFunciones::TextoAEntero(Cfg("CobranzasItems")),
        &motivo))
        << motivo.toStdString();
    QStringList copias;
    const QString reporte = NombreReporte(c.tc.trimmed() + QStringLiteral("-X"), {}, copias, c.id).value_or(QString());
    QFile::remove(archivo);
    clsReporte r;
    r.setDestinoReporte(r.DestinoArchivo());
    r.OpcionExportar("PrintFileName", archivo);
    r.OpcionExportar("PrintFileType", clsReporte::kFormatoPDF);
    r.CargarFormulas(formulas);
    const QString seleccion = QString("{AUX_MV_CPTE.TC} = '%1' AND {AUX_MV_CPTE.IDCOMPROBANTE} = '%2' AND "
                                      "{AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND {AUX_MV_CPTE.USUARIO} = '%3'")
                                  .arg(c.tc, c.id, ClaveReciboPuesto());
    EXPECT_TRUE(r.ImprimirReporte(reporte, {""}, seleccion, {})) << r.UltimoError().toStdString();
    EXPECT_GT(QFileInfo(archivo).size(), 0);
    return TextoPdf(archivo).simplified();
}

// Box `caja`'s Z of `fecha`, shown on screen into `salida`: its text.
inline QString TextoZeta(SalidaPdf& salida, const QString& caja, const QString& fecha) {
    const int antes = int(salida.pdfs.size());
    CierreAperturaCaja::ImprimeCierre(true, caja, fecha, true);
    EXPECT_EQ(salida.pdfs.size(), antes + 1);
    return salida.pdfs.size() > antes ? salida.texto(int(salida.pdfs.size()) - 1) : QString();
}

// ---- Dollars in whole cents, apart from the program's arithmetic ----------

// Cents of pesos back in cents of the currency of a rate in ten-thousandths,
// rounded as CentavosAlDiezmil rounds.
inline qint64 MonedaDe(qint64 pesos, qint64 cotizacion) {
    const qint64 p = pesos * 10000;
    return p < 0 ? -((-p + cotizacion / 2) / cotizacion) : (p + cotizacion / 2) / cotizacion;
}
// The first of `cotizaciones` at which `pesos` are whole cents of the
// currency that give the pesos back; 0 when none.
inline qint64 CotizacionQueLosDa(const QList<qint64>& cotizaciones, qint64 pesos) {
    for (qint64 c : cotizaciones)
        if (c > 0 && CentavosAlDiezmil(MonedaDe(pesos, c), c) == pesos) return c;
    return 0;
}

// The dollar rates (ten-thousandths) a line of voucher `c` could have been
// booked at, in the order they are tried: its voucher's dollar lines (other
// than on `sinCuenta`) in sequence, its header when in dollars, then the
// stored rates of `diaIso` ("2026-12-12"), the latest first.
inline QList<qint64> CotizacionesDolar(BaseTemporal& base, const Cpte& c, const QString& diaIso, const QString& sinCuenta) {
    QList<qint64> r;
    const auto agregar = [&](const QString& sql) {
        QSqlQuery q(base.cn().BaseDatos());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            const qint64 v = qRound64(q.value(0).toDouble() * 10000);
            if (v > 0 && !r.contains(v)) r << v;
        }
    };
    const QString donde = "TC = '" + c.tc + "' AND SUCURSAL || NUMERO || LETRA = '" + c.id + "' AND trim(MONEDA) = '2'";
    agregar("SELECT COTIZACION FROM MV_ASIENTOS WHERE " + donde + " AND CUENTA <> '" + sinCuenta + "' ORDER BY SECUENCIA, ID");
    agregar("SELECT COTIZACION FROM V_MV_CPTE WHERE " + donde);
    agregar("SELECT MONEDA2 FROM TA_COTIZACION WHERE FECHA_HORA >= '" + diaIso + " 00:00:00' AND FECHA_HORA < date('" +
            diaIso + "', '+1 day') ORDER BY ID DESC");
    return r;
}

// A rate in ten-thousandths as the program writes one: "1.022,7508",
// "1.015,50".
inline QString CotizacionComoSeMuestra(qint64 cotizacion) {
    QString decimales = QStringLiteral("%1").arg(cotizacion % 10000, 4, 10, QLatin1Char('0'));
    while (decimales.size() > 2 && decimales.endsWith(QLatin1Char('0'))) decimales.chop(1);
    return TextoCentavos(cotizacion / 10000 * 100).chopped(3) + QLatin1Char(',') + decimales;
}

// What the user is told of the line of `c` on the dollar account `cuenta`
// on `fecha` ("12/12/2026") when no stored rate gave its pesos: its pesos,
// its dollars and its rate as stored.
inline QString AvisoCotizacionHecha(BaseTemporal& base, const Cpte& c, const QString& cuenta, const QString& fecha) {
    QSqlQuery q(base.cn().BaseDatos());
    EXPECT_TRUE(q.exec("SELECT IMPORTE, COTIZACION FROM MV_ASIENTOS WHERE TC = '" + c.tc +
                       "' AND SUCURSAL || NUMERO || LETRA = '" + c.id + "' AND CUENTA = '" + cuenta + "'"));
    if (!q.next()) return QStringLiteral("(no line on ") + cuenta + QLatin1Char(')');
    const qint64 pesos = qRound64(q.value(0).toDouble() * 100), cotizacion = qRound64(q.value(1).toDouble() * 10000);
    return QStringLiteral("La línea de %1 pesos quedó en la cuenta %2 como %3 DOLARES a la cotización %4, la que da "
                          "esos pesos: ninguna cotización de DOLARES guardada para el %5 los da.")
        .arg(TextoCentavos(pesos), cuenta, TextoCentavos(MonedaDe(pesos, cotizacion)), CotizacionComoSeMuestra(cotizacion), fecha);
}

}  // namespace prueba
