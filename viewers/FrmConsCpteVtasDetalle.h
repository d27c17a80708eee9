#pragma once
#include <QPointer>

#include "VentanaVisor.h"
#include "VisoresComprobante.h"
#include "clsConsCptesVtas.h"

// "Detalle del Comprobante": one sales or purchase voucher as a page, to
// find in, preview, print and mail; its links open the drill-down viewers
// through the routing table. One shared instance, released when it closes.
class FrmConsCpteVtasDetalle : public VentanaVisor, public VisoresComprobante::IVisorComprobante {
    Q_OBJECT
public:
    explicit FrmConsCpteVtasDetalle(QWidget* padre = nullptr);
    ~FrmConsCpteVtasDetalle() override;

    // The shared instance, created on first use.
    static FrmConsCpteVtasDetalle* Instancia();
    // The closing report's links open this window (kind DetalleComprobante).
    static void Registrar();

    // Writes Style.css and the page into the window's own folder (removed
    // when it closes) and shows the page; the caption names the voucher.
    // Does not show the window.
    void Mostrar(const EnlacesInforme::ClaveComprobante& clave, bool EsVenta) override;
    void MostrarVentana(bool modal) override;

    bool EsSPNL = false;  // the request page instead of the voucher page (nothing sets it)
    QString ArchivoHTML() const { return m_archivoHTML; }
    clsConsCptesVtas& Documentador();

protected:
    bool Comando(const QString& clave) override;
    void EnlacePulsado(const QUrl& direccion) override;
    void showEvent(QShowEvent* evento) override;

private:
    void cargar();

    QString m_carpetaHTML;
    QString m_archivoHTML;
    bool m_cargado = false;
    std::unique_ptr<clsConsCptesVtas> m_documentador;
};
