#include "CartelReporte.h"

#include <QPushButton>

#include "Dialogos.h"

namespace {
CartelReporte* g_activo = nullptr;
}

CartelReporte::CartelReporte(const QString& reporte) : m_reporte(reporte) {}

CartelReporte::~CartelReporte() { Cerrar(); }

void CartelReporte::Empezar() {
    if (m_abierto) return;
    m_cartel.CartelInicio(QStringLiteral("Procesando Datos"), true);
    if (Lbf_CtrlDisplay* v = m_cartel.Ventana()) {
        // Modality only takes hold on a window shown again.
        v->hide();
        v->setWindowModality(Qt::ApplicationModal);
        // It goes once the pages are drawn: the preview that follows belongs
        // to the window below.
        MarcarAvisoEspera(v);
        v->show();
    }
    m_abierto = true;
    g_activo = this;
    bool cancelado = false;
    m_cartel.CartelMostrar(cancelado, QStringLiteral("Preparando el reporte %1").arg(m_reporte),
                           QStringLiteral("Espere por favor"), QString());
}

bool CartelReporte::Paso(int paginas) {
    if (!m_abierto) return true;
    bool cancelado = false;
    m_cartel.CartelMostrar(cancelado, std::nullopt, std::nullopt, QStringLiteral("Página %1").arg(paginas));
    return !cancelado;
}

void CartelReporte::Dibujando() {
    if (!m_abierto) return;
    // The pages are drawn in one go: there is nothing left to cancel.
    if (Lbf_CtrlDisplay* v = m_cartel.Ventana()) v->CmdDisplayCancelar->hide();
    bool cancelado = false;
    m_cartel.CartelMostrar(cancelado, std::nullopt, QStringLiteral("Dibujando las páginas"), std::nullopt);
}

void CartelReporte::Cerrar() {
    if (g_activo == this) g_activo = nullptr;
    if (!m_abierto) return;
    m_abierto = false;
    m_cartel.CartelCerrar();
}

void CartelReporte::CerrarActivo() {
    if (g_activo) g_activo->Cerrar();
}
