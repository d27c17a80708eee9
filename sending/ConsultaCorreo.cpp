/*
 * Lets the user pick mail recipients from a search list, and closes the send window. The chosen
 * addresses are kept in gDestinatariosElegidos, whose first element is blank, while the box shows
 * the single address or a marker for several. DestinatariosPara later turns that marker back into
 * the addresses.
 */
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "EstadoEjecucion.h"
#include "FrmEnviar.h"
#include "LimiteTecleo.h"
#include "ModErrores.h"
#include "Twips.h"
#include "clsBuscador.h"
#include "clsConexionBD.h"

namespace {

const QString kSeleccionMultiple = QStringLiteral("Seleccion Multiple");

bool esSeleccionMultiple(const QString& para) {
    return para.trimmed().compare(kSeleccionMultiple, Qt::CaseInsensitive) == 0;
}

}  // namespace

void FrmEnviar::construirSalidaWhatsapp() {
    m_c.cmdSalir = new QPushButton(QStringLiteral("[ESC] Salir"), m_c.frameWhatsapp);
    m_c.cmdSalir->setGeometry(twips::Rect(9100, 300, 1700, 360));
    connect(m_c.cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
}

void FrmEnviar::CmdConsultar_Click() {
    Controles& c = C();
    clsConexionBD& cn = gConexion();
    clsBuscador buscador;
    buscador.MultiSeleccion = true;
    buscador.CampoClave = QStringLiteral("email");
    const QStringList columnas{QStringLiteral("razonsocial"), QStringLiteral("Contacto"), QStringLiteral("Cargo"),
                               QStringLiteral("Telefono"), QStringLiteral("email")};
    // A false answer is reported as a database error and leaves the box as it was.
    if (!buscador.MostrarBuscador(cn, QStringLiteral("Select * from vt_e_mail order by razonsocial"), &columnas, this)) {
        ManejaError(cn.UltimoError(), -1, QStringLiteral("CmdConsultar_Click"));
        return;
    }
    // A contact listed under two accounts shows twice; its address is taken once.
    QStringList elegidos;
    for (const QString& email : buscador.FilasElegidas()) {
        const QString d = email.trimmed();
        if (d.isEmpty() || elegidos.contains(d, Qt::CaseInsensitive)) continue;
        elegidos << d;
    }
    QString resultado;
    // With nothing picked the shared list keeps its earlier addresses, but the box is emptied, so
    // no marker refers to them.
    if (!elegidos.isEmpty()) {
        gDestinatariosElegidos = QStringList{QString()} + elegidos;
        resultado = elegidos.size() == 1 ? elegidos.first() : kSeleccionMultiple;
    }
    PonerTextoEntero(c.TxtFields[1], resultado);
}

QString FrmEnviar::DestinatariosPara() {
    const QString para = C().TxtFields[1]->text();
    // The marker counts only with at least one address after the blank element; otherwise the
    // box's text is returned as typed. Two picks give "a@x;b@x".
    if (!esSeleccionMultiple(para) || gDestinatariosElegidos.size() < 2) return para;
    return gDestinatariosElegidos.mid(1).join(QLatin1Char(';'));
}

void FrmEnviar::cmdSalir_Click() {
    // An exit while a transfer is on its way is its "Cancelar", as the close is.
    if (m_enviandoCorreo || Esperando()) {
        // Returns before the exit flags are set, leaving the decision to the close handling.
        close();
        return;
    }
    pSalir = true;
    CerradoPorSalir = true;
    EnvioManual = false;
    close();
    // close() may already have unloaded the window; the check avoids unloading it twice.
    if (m_cargada) Form_Unload();
}
