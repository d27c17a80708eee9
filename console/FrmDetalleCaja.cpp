#include "FrmDetalleCaja.h"

#include <QLabel>
#include <QStatusBar>

#include "BarraEstadoEjecucion.h"
#include "EstadoEjecucion.h"
#include "EstiloLiviano.h"
#include "ModConfiguracion.h"
#include "Twips.h"
#include "clsFunciones.h"

namespace {

class ConsolaDetalleCaja : public IConsolaCierre {
public:
    void MostrarModal() override {
        auto ventana = std::make_unique<FrmDetalleCaja>();
        ventana->Cargar();
        ventana->exec();
        m_verTodasCajas = ventana->VerTodasCajas;
    }
    bool VerTodasCajas() const override { return m_verTodasCajas; }

private:
    bool m_verTodasCajas = false;
};

}  // namespace

FrmDetalleCaja::FrmDetalleCaja(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmDetalleCaja"));
    setWindowTitle(QStringLiteral("Detalle y Cierre de Caja"));
    setModal(true);
    resize(twips::Tamano(12000, 7200));

    LblBase = new QLabel(this);
    LblBase->setObjectName(QStringLiteral("LblBase"));
    LblBase->setGeometry(twips::Rect(240, 240, 11520, 315));

    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setSizeGripEnabled(false);
    sbStatusBar->setGeometry(twips::Rect(0, 6765, 12000, 435));
    CrearPanelesBarraEstado(sbStatusBar);
}

void FrmDetalleCaja::Cargar() {
    m_cargado = true;
    clsFunciones::RestaurarEstadoFormulario(this, QString());
    leerVerTodasCajas();
    LblBase->setText(QStringLiteral("Base de datos: ") + gConexion().BaseConexion);
    AsignaIconoFormulario(this);
    CargarBarraEstado(sbStatusBar, QString());
    AplicarEstiloLiviano(this, true, -1);
}

void FrmDetalleCaja::leerVerTodasCajas() {
    const QString valor = Cfg(QStringLiteral("VERTODASCAJAS_") + Estado().gUsuario.trimmed(), nullptr, kGrupoDatos);
    VerTodasCajas = valor.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

void FrmDetalleCaja::done(int resultado) {
    clsFunciones::GuardarEstadoFormulario(this, QString());
    QDialog::done(resultado);
}

void FrmDetalleCaja::showEvent(QShowEvent* evento) {
    if (!m_cargado) Cargar();
    QDialog::showEvent(evento);
}

std::unique_ptr<IConsolaCierre> CrearConsolaDetalleCaja() { return std::make_unique<ConsolaDetalleCaja>(); }
