#pragma once
#include <memory>
#include <optional>

#include "PaginasCtrlDiff.h"
#include "VentanaVisor.h"
#include "VisoresComprobante.h"

// The drill-down viewers: a stock voucher, a sale or purchase, a receipt or
// payment, an accounting entry. Each shows one page, written with its style
// sheet into a folder of its own under the temporary folder (removed when
// the window closes, so two windows never share a page and the closing
// report's own Style_CtrlDIFF.css is never replaced), and opens the next
// viewer, modeless beside it, from the links of that page.
namespace RutasCtrlDiff {

enum class Ventana { Stock, Comprobante, Recibo, Asiento };

// What a link clicked in a viewer's page opens.
struct Destino {
    std::optional<VisoresComprobante::Apertura> apertura;  // a viewer
    QString articulo;  // an article code for the article master program
};

// Reads a clicked address: "_TC_" links by the routing table (IR to the
// stock viewer, NCPE to the shared entry window, work orders to nothing),
// entry links to the shared entry window, article links to the article
// program. Only the sale/purchase viewer's links carry an account on. A bad
// key, an unknown type or an address without markers opens nothing.
Destino Rutear(Ventana ventana, const QString& direccion);

// Opens what the destination says: the viewer through the opener, the
// article through the suite's program map ("shell:fimbra @idarticulo=").
void Abrir(const Destino& destino);

}  // namespace RutasCtrlDiff

class VisorCtrlDiff : public VentanaVisor, public VisoresComprobante::IVisorComprobante {
    Q_OBJECT
public:
    // Registers the four kinds' factories: a new window per link, the one
    // shared entry window for entries.
    static void Registrar();

    // Writes Style_CtrlDIFF.css and the page into the window's folder, names
    // the voucher in the caption and shows the page. Without a database
    // connection nothing is written and the window will not show.
    void Mostrar(const EnlacesInforme::ClaveComprobante& clave, bool EsVenta) override;
    void MostrarVentana(bool modal) override;
    void Descartar() override { DescartarSinMostrar(); }

    RutasCtrlDiff::Ventana Tipo() const { return m_tipo; }
    QString CarpetaHTML() const { return m_carpetaHTML; }
    QString ArchivoHTML() const { return m_archivoHTML; }
    bool EsVenta() const { return m_esVenta; }
    const EnlacesInforme::ClaveComprobante& Clave() const { return m_clave; }
    PaginasCtrlDiff& Paginas() { return m_paginas; }

protected:
    VisorCtrlDiff(RutasCtrlDiff::Ventana tipo, const QString& nombre, const QString& titulo, const QString& prefijoTitulo,
                  int anchoTwips, int altoTwips, QWidget* padre);
    // Writes the window's page; false when it could not be written whole.
    virtual bool GenerarDetalleComprobante(const QString& ruta, const EnlacesInforme::ClaveComprobante& clave,
                                           bool esVenta) = 0;
    bool Comando(const QString& clave) override;
    void EnlacePulsado(const QUrl& direccion) override;
    void showEvent(QShowEvent* evento) override;

private:
    bool cargar();

    RutasCtrlDiff::Ventana m_tipo;
    QString m_prefijoTitulo;
    QString m_carpetaHTML;
    QString m_archivoHTML;
    EnlacesInforme::ClaveComprobante m_clave;
    bool m_esVenta = true;
    bool m_cargado = false;
    bool m_conectado = false;
    PaginasCtrlDiff m_paginas;
};
