#include "BarraEstado.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <array>
#include <cmath>

#include "Reloj.h"
#include "Twips.h"
#include "clsConexionBD.h"
#include "clsFunciones.h"

namespace {

const char* const kAnchoTwips = "AnchoTwips";
const char* const kProporcion = "ProporcionAncho";
const char* const kTextoCompleto = "TextoCompleto";
const char* const kAnchoReparto = "AnchoReparto";
// QStatusBar lays its items out 2 px from its left edge and 6 px apart.
constexpr int kAntesPaneles = 2;
constexpr int kEntrePaneles = 6;
// Room around a panel's text, beside the frame QStatusBar draws round it.
constexpr int kHolguraTexto = 6;
constexpr std::array<double, 7> kProporciones = {0.05, 0.15, 0.15, 0.15, 0.10, 0.10, 0.30};
const QString kTablaCajasAdmin = QStringLiteral("@Admin_V_TA_Cajas");
const QString kTablaCajas = QStringLiteral("V_TA_Cajas");

QString textoCompleto(const QLabel* panel) {
    const QVariant completo = panel->property(kTextoCompleto);
    return completo.isValid() ? completo.toString() : panel->text();
}

int anchoNecesario(const QLabel* panel) {
    const int texto = panel->fontMetrics().horizontalAdvance(textoCompleto(panel));
    return texto == 0 ? 0 : texto + 2 * panel->margin() + (panel->width() - panel->contentsRect().width()) + kHolguraTexto;
}

// The panel shows its whole text when it has room, else the text shortened
// in the middle (the tooltip, where the panel has one, keeps it whole).
void mostrarTexto(QLabel* panel) {
    const QString completo = textoCompleto(panel);
    const int ancho = panel->contentsRect().width() - 2 * panel->margin();
    const QFontMetrics fm = panel->fontMetrics();
    panel->setText(fm.horizontalAdvance(completo) <= ancho ? completo : fm.elidedText(completo, Qt::ElideMiddle, ancho));
}

// Each panel takes its share of the bar's width, widened to what its text
// needs; what a wider panel takes comes from the panels with room to spare,
// the last ones first, so every text stays whole whenever the bar can hold
// them all.
void repartirPaneles(QStatusBar* barra) {
    QList<QLabel*> paneles;
    for (QLabel* p : PanelesBarraEstado(barra))
        if (p->property(kProporcion).isValid()) paneles << p;
    const int n = int(paneles.size());
    if (n == 0) return;
    const int total = barra->property(kAnchoReparto).toInt();
    const int libre = qMax(0, total - kAntesPaneles - kEntrePaneles * (n - 1));
    QList<int> anchos(n), necesarios(n);
    int suma = 0;
    for (int i = 0; i < n; ++i) {
        const int twipsCuota =
            static_cast<int>(std::lround(twips::DesdePixeles(total) * paneles[i]->property(kProporcion).toDouble()));
        paneles[i]->setProperty(kAnchoTwips, twipsCuota);
        const int cuota = twips::APixeles(twipsCuota);
        necesarios[i] = anchoNecesario(paneles[i]);
        anchos[i] = qMax(cuota, necesarios[i]);
        suma += anchos[i];
    }
    for (int i = n - 1; i >= 0 && suma > libre; --i) {
        const int quita = qMin(suma - libre, anchos[i] - necesarios[i]);
        if (quita > 0) {
            anchos[i] -= quita;
            suma -= quita;
        }
    }
    // A bar too narrow for every text: the widest panels give way.
    while (suma > libre) {
        int mayor = 0;
        for (int i = 1; i < n; ++i)
            if (anchos[i] > anchos[mayor]) mayor = i;
        int siguiente = 0;
        for (int i = 0; i < n; ++i)
            if (i != mayor) siguiente = qMax(siguiente, anchos[i]);
        const int quita = qMin(suma - libre, qMax(1, anchos[mayor] - siguiente));
        if (anchos[mayor] - quita < 1) break;
        anchos[mayor] -= quita;
        suma -= quita;
    }
    for (int i = 0; i < n; ++i) {
        paneles[i]->setFixedWidth(anchos[i]);
        mostrarTexto(paneles[i]);
    }
}

// Lays the panels out again whenever the bar changes width.
class RepartoPaneles : public QObject {
public:
    explicit RepartoPaneles(QStatusBar* barra) : QObject(barra), m_barra(barra) {
        barra->setProperty(kAnchoReparto, barra->width());
        // The panels' widths must not hold the bar (and a window laid out
        // round it) at its old width: the bar narrows, then they follow.
        barra->setMinimumWidth(1);
        barra->installEventFilter(this);
    }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == m_barra && evento->type() == QEvent::Resize) {
            m_barra->setProperty(kAnchoReparto, static_cast<QResizeEvent*>(evento)->size().width());
            repartirPaneles(m_barra);
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QStatusBar* m_barra;
};

void fijarTexto(QLabel* panel, const QString& texto, bool conAyuda) {
    if (!panel) return;
    panel->setProperty(kTextoCompleto, texto);
    panel->setText(texto);
    if (conAyuda) panel->setToolTip(texto);
    if (auto* barra = qobject_cast<QStatusBar*>(panel->parentWidget());
        barra && barra->property(kAnchoReparto).isValid())
        repartirPaneles(barra);
}

// "V." major "." minor "." revision, a missing part read as 0.
QString textoVersion(const QString& version) {
    const QStringList partes = version.trimmed().split(QLatin1Char('.'));
    QStringList numeros;
    for (int i = 0; i < 3; ++i) {
        const int n = i < partes.size() ? partes[i].trimmed().toInt() : 0;
        numeros << QString::number(n);
    }
    return QStringLiteral("V.") + numeros.join(QLatin1Char('.'));
}

QString descripcionCaja(clsConexionBD& cn, const QString& tabla, const QString& codigo) {
    return clsFunciones::NoNulo(
        cn.BuscarCampo(tabla, codigo, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8));
}

}  // namespace

QLabel* AgregarPanelBarraEstado(QStatusBar* barra, const QString& clave) {
    if (!barra) return nullptr;
    auto* panel = new QLabel(barra);
    panel->setObjectName(clave);
    barra->addWidget(panel);
    return panel;
}

QLabel* AgregarPanelFecha(QStatusBar* barra) {
    QLabel* panel = AgregarPanelBarraEstado(barra, {});
    if (!panel) return nullptr;
    panel->setAlignment(Qt::AlignCenter);
    auto actualizar = [panel] { fijarTexto(panel, AhoraLocal().date().toString(QStringLiteral("dd/MM/yyyy")), false); };
    actualizar();
    // The date changes at midnight: a look once a minute is enough.
    auto* reloj = new QTimer(panel);
    reloj->setInterval(60 * 1000);
    QObject::connect(reloj, &QTimer::timeout, panel, actualizar);
    reloj->start();
    return panel;
}

void CrearPanelesBarraEstado(QStatusBar* barra) {
    for (const char* clave : {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA"})
        AgregarPanelBarraEstado(barra, QLatin1String(clave));
    AgregarPanelFecha(barra);
    AgregarPanelBarraEstado(barra, QStringLiteral("MENSAJE"));
}

QList<QLabel*> PanelesBarraEstado(const QStatusBar* barra) {
    QList<QLabel*> paneles;
    if (!barra) return paneles;
    for (QObject* hijo : barra->children()) {
        if (auto* etiqueta = qobject_cast<QLabel*>(hijo)) paneles << etiqueta;
    }
    return paneles;
}

QLabel* PanelBarraEstado(const QStatusBar* barra, const QString& clave) {
    if (clave.isEmpty()) return nullptr;
    for (QLabel* panel : PanelesBarraEstado(barra)) {
        if (panel->objectName().compare(clave, Qt::CaseInsensitive) == 0) return panel;
    }
    return nullptr;
}

QString TextoPanelBarraEstado(const QLabel* panel) { return panel ? textoCompleto(panel) : QString(); }

int AnchoPanelTwips(const QLabel* panel) { return panel ? panel->property(kAnchoTwips).toInt() : 0; }

void CargarBarraEstado(QStatusBar* barra, const QString& mensaje, const ContextoBarraEstado& contexto) {
    if (!barra) return;
    const double ancho = twips::DesdePixeles(barra->width());
    fijarTexto(PanelBarraEstado(barra, QStringLiteral("MENSAJE")), mensaje, false);

    // A later call only changes the message.
    if (QLabel* servidor = PanelBarraEstado(barra, QStringLiteral("SERVER")); servidor && !servidor->text().isEmpty())
        return;

    const QList<QLabel*> paneles = PanelesBarraEstado(barra);
    for (int i = 0; i < paneles.size() && i < int(kProporciones.size()); ++i) {
        const int twipsPanel = static_cast<int>(std::lround(ancho * kProporciones[i]));
        paneles[i]->setProperty(kAnchoTwips, twipsPanel);
        paneles[i]->setProperty(kProporcion, kProporciones[i]);
        paneles[i]->setFixedWidth(twips::APixeles(twipsPanel));
    }
    // A window fills its bar at load, before it has its size: the panels
    // follow the bar's width from then on.
    if (!barra->property(kAnchoReparto).isValid()) new RepartoPaneles(barra);

    clsConexionBD* cn = contexto.conexion;
    const QString servidor = cn ? cn->ServidorConexion : QString();
    const QString login = cn ? cn->UsuarioConexion : QString();
    const QString base = cn ? cn->BaseConexion : QString();
    fijarTexto(PanelBarraEstado(barra, QStringLiteral("SERVER")), QStringLiteral("Srv: ") + servidor, true);
    fijarTexto(PanelBarraEstado(barra, QStringLiteral("USUARIO")),
               QStringLiteral("Uid: ") + (contexto.usuario.isEmpty() ? login : contexto.usuario), true);
    fijarTexto(PanelBarraEstado(barra, QStringLiteral("BASEDEDATOS")), QStringLiteral("Db: ") + base, true);

    QString cajaPropia;
    QString& caja = contexto.caja ? *contexto.caja : cajaPropia;
    // A blank box is no box: it becomes box 1 as an empty one does, and no
    // row with a blank code is ever added to the box table.
    if (caja.trimmed().isEmpty()) caja = QStringLiteral("1");

    // The cash-box tables store the code at its 4-character width, so the
    // code is looked up that way too ("1" is the row "   1").
    const QString codigo = clsFunciones::CompletarCodigo(caja.trimmed());
    if (cn && cn->EstaConectado()) {
        if (descripcionCaja(*cn, kTablaCajasAdmin, codigo).trimmed().isEmpty()) {
            cn->EjecutarSQL(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(") +
                            cn->FormatoSQL(codigo) + QLatin1Char(',') + cn->FormatoSQL(QStringLiteral("CAJA ") + caja) +
                            QLatin1Char(')'));
        }
    }
    MostrarCajaBarraEstado(barra, caja, cn);

    const QString version = contexto.version.isEmpty() ? QCoreApplication::applicationVersion() : contexto.version;
    fijarTexto(PanelBarraEstado(barra, QStringLiteral("VERSION")), textoVersion(version), false);
}

void MostrarCajaBarraEstado(QStatusBar* barra, const QString& caja, clsConexionBD* cn) {
    if (!barra || caja.trimmed().isEmpty()) return;
    const QString descripcion = cn && cn->EstaConectado()
                                    ? descripcionCaja(*cn, kTablaCajas, clsFunciones::CompletarCodigo(caja.trimmed()))
                                    : QString();
    fijarTexto(PanelBarraEstado(barra, QStringLiteral("CAJA")), caja.trimmed() + QLatin1Char(' ') + descripcion, true);
}

void AjustarAltoBarraEstado(QStatusBar* barra) {
    QWidget* ventana = barra ? barra->parentWidget() : nullptr;
    if (!ventana) return;
    const int alto = qMax(barra->height(), barra->sizeHint().height());
    barra->setGeometry(0, ventana->height() - alto, ventana->width(), alto);
}

void AsignaIconoFormulario(QWidget* ventana, double flatToolbars) {
    if (!ventana) return;
    auto icono = [](const QString& ruta) { return QFile::exists(ruta) ? QIcon(ruta) : QIcon(); };
    if (const QIcon recurso = icono(QStringLiteral(":/ICONCORVANE")); !recurso.isNull()) ventana->setWindowIcon(recurso);
    if (ventana->windowIcon().isNull()) {
        if (const QIcon archivo = icono(QStringLiteral("corvane.ico")); !archivo.isNull()) ventana->setWindowIcon(archivo);
    }
    if (QLatin1String(ventana->metaObject()->className()).compare(QLatin1String("FRMMDI"), Qt::CaseInsensitive) == 0)
        return;
    for (const char* nombre : {"UtilVur1", "TBarRep1", "Util0011"}) {
        QObject* control = ventana->findChild<QObject*>(QLatin1String(nombre));
        // Only a toolbar that has the property takes it.
        if (control && control->metaObject()->indexOfProperty("StyleBar") >= 0)
            control->setProperty("StyleBar", flatToolbars);
    }
    QCoreApplication::processEvents();
}
