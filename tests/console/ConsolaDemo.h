#pragma once
// The console as the box commands see it on the demo day: box 1 on
// 12/12/2026, its report on screen, every voucher; records the commands they
// run on it.
#include <QString>
#include <QStringList>

#include "ComandosCaja.h"

namespace prueba {

struct ConsolaDemo : IConsolaCaja {
    QString fecha = QStringLiteral("12/12/2026");
    QString desde, hasta;
    bool rango = false;
    QStringList llamadas;
    QString TextoFecha() const override { return fecha; }
    QString TextoCaja() const override { return QStringLiteral("   1    CAJA 1"); }
    QString CajaReporte() const override { return QStringLiteral("   1"); }
    QString FechaReporte() const override { return fecha; }
    void FijarCajaReporte(const QString&) override {}
    bool CierreCajaRango() const override { return rango; }
    QString& FhRangoDesde() override { return desde; }
    QString& FhRangoHasta() override { return hasta; }
    ComprobantesElegidos ComprobantesIncluidos() const override { return {}; }
    void Aceptar() override { llamadas << QStringLiteral("Aceptar"); }
    void Imprimir() override { llamadas << QStringLiteral("Imprimir"); }
    void Mensaje() override { llamadas << QStringLiteral("Mensaje"); }
    void EnviarInformacion() override { llamadas << QStringLiteral("EnviarInformacion"); }
};

}  // namespace prueba
