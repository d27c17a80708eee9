#include "VisoresComprobante.h"

#include <QHash>
#include <QRegularExpression>

#include "Dialogos.h"
#include "EsperaBloqueo.h"
#include "EstadoEjecucion.h"

namespace VisoresComprobante {

namespace {

using EnlacesInforme::ClaveComprobante;
using EnlacesInforme::Enlace;
using EnlacesInforme::TipoEnlace;

QHash<int, FabricaVisor>& fabricas() {
    static QHash<int, FabricaVisor> f;
    return f;
}

class AbridorPrograma : public IAbridorVisores {
public:
    void Abrir(const Apertura& a) override {
        const FabricaVisor fabrica = fabricas().value(int(a.visor));
        IVisorComprobante* visor = fabrica ? fabrica() : nullptr;
        if (!visor) {
            AvisarNoDisponible();
            return;
        }
        {
            const ComandoBD comando(gConexion(), NombreComando(a.clave));
            visor->Mostrar(a.clave, a.esVenta);
            if (comando.Detenido()) {
                visor->Descartar();
                return;
            }
        }
        visor->MostrarVentana(a.modal);
    }
};

AbridorPrograma& abridorPrograma() {
    static AbridorPrograma a;
    return a;
}

IAbridorVisores*& abridorActual() {
    static IAbridorVisores* a = nullptr;
    return a;
}

bool coincide(const QString& patron, const QString& texto) {
    return QRegularExpression(QRegularExpression::anchoredPattern(patron)).match(texto).hasMatch();
}

}  // namespace

const QList<Ruta>& TablaRutas() {
    static const QList<Ruta> tabla = {
        {{QStringLiteral("IR")}, TipoVisor::Stock, true, false},
        {{QStringLiteral("FC"), QStringLiteral("NC"), QStringLiteral("DBC"), QStringLiteral("ND"),
          QStringLiteral("NCFP"), QStringLiteral("FP"), QStringLiteral("TK"), QStringLiteral("TKFC"),
          QStringLiteral("RM"), QStringLiteral("NP"), QStringLiteral("OT")},
         TipoVisor::VentaCompra, true, true},
        {{QStringLiteral("FCC"), QStringLiteral("FPC"), QStringLiteral("NCC"), QStringLiteral("NDC"),
          QStringLiteral("NCCP"), QStringLiteral("OC"), QStringLiteral("RMC")},
         TipoVisor::VentaCompra, false, false},
        {{QStringLiteral("CB"), QStringLiteral("CBCT"), QStringLiteral("CBFP"), QStringLiteral("PG"),
          QStringLiteral("OPG"), QStringLiteral("PGFP")},
         TipoVisor::ReciboPago, true, false},
        {{QStringLiteral("NCPE")}, TipoVisor::Asiento, true, false},
    };
    return tabla;
}

bool ClaveValida(const ClaveComprobante& c) {
    return coincide(QStringLiteral("[A-Za-z]{1,4}"), c.tc) && coincide(QStringLiteral("[0-9]{4}"), c.sucursal) &&
           coincide(QStringLiteral("[0-9]{8}"), c.numero) && coincide(QStringLiteral("[A-Za-z]"), c.letra) &&
           coincide(QStringLiteral("[A-Za-z0-9 .\\-]{0,20}"), c.cuenta);
}

std::optional<Apertura> RutaDe(const Enlace& enlace) {
    if (!ClaveValida(enlace.clave)) return std::nullopt;
    switch (enlace.tipo) {
    case TipoEnlace::Origen:
        return Apertura{TipoVisor::DetalleComprobante, enlace.clave, !EnlacesInforme::EsCompra(enlace.clave.tc), true};
    case TipoEnlace::Asiento:
        return Apertura{TipoVisor::Asiento, enlace.clave, true, false};
    case TipoEnlace::Comprobante:
        for (const Ruta& r : TablaRutas())
            if (r.tipos.contains(enlace.clave.tc, Qt::CaseInsensitive))
                return Apertura{r.visor, enlace.clave, r.esVenta, r.modal};
        return std::nullopt;
    }
    return std::nullopt;
}

void RegistrarVisor(TipoVisor tipo, FabricaVisor fabrica) { fabricas().insert(int(tipo), std::move(fabrica)); }

bool HayVisor(TipoVisor tipo) { return bool(fabricas().value(int(tipo))); }

IAbridorVisores& Abridor() {
    IAbridorVisores* a = abridorActual();
    return a ? *a : abridorPrograma();
}

void EstablecerAbridor(IAbridorVisores* abridor) { abridorActual() = abridor; }

bool AbrirEnlace(const QString& direccion) {
    const auto enlace = EnlacesInforme::LeerEnlace(direccion);
    return enlace && AbrirEnlace(*enlace);
}

bool AbrirEnlace(const Enlace& enlace) {
    const auto ruta = RutaDe(enlace);
    if (!ruta) return false;
    Abridor().Abrir(*ruta);
    return true;
}

QString NombreComando(const ClaveComprobante& clave) {
    return QStringLiteral("Comprobante ") + clave.tc.trimmed() + QLatin1Char(' ') + clave.sucursal + QLatin1Char('-') +
           clave.numero + QLatin1Char(' ') + clave.letra;
}

void AvisarNoDisponible() {
    Dialogos().MsgBox(QString::fromUtf8(kNoDisponible), vb::vbInformation, QStringLiteral("Atención"));
}

}  // namespace VisoresComprobante
