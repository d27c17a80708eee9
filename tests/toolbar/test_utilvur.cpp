/*
 * Drives a complete toolbar widget through mouse and key events and named properties, then checks
 * signals, model state and painted pixels. Most tests go through Pantalla, which writes the style
 * to the ini file, builds and shows the widget and records its click signals as text. Its helpers
 * turn an item index into a pixel box, send events there synchronously and sample a grabbed image,
 * so a test can act and check at once with no event loop. The remaining tests use a model or
 * widget directly, for icon folder lookup and for building from a saved bag.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include "BarraPrueba.h"
#include "PinturaUtilVur.h"
#include "TeclasBarra.h"
#include "UtilVur.h"

namespace {

// A toolbar of the default set in a style of the configuration, shown
// offscreen as a column 80 x 700 pixels.
struct Pantalla {
    // Declared before the widget because members are destroyed in reverse order: the environment
    // has to outlive the widget that uses it.
    EntornoBarra entorno;
    std::unique_ptr<UtilVur> w;
    QStringList eventos;

    // The ini file is written before the widget is built, because the widget takes its style from
    // there. The lambdas keep a pointer to this object, so a Pantalla must stay where it was
    // created.
    explicit Pantalla(int estilo = 1) {
        entorno.ini(QStringLiteral("[JUANStyles]\nStyles=%1\n").arg(estilo));
        w = std::make_unique<UtilVur>();
        w->resize(80, 700);
        w->show();
        QObject::connect(w.get(), &UtilVur::click, [this](const QString& t) { eventos << QStringLiteral("click(%1)").arg(t); });
        QObject::connect(w.get(), &UtilVur::CheckClick, [this](const QString& c, bool m) {
            eventos << QStringLiteral("CheckClick(%1,%2)").arg(c).arg(m);
        });
    }
    // The layout is asked for on each call, so the box is right even after items were added or
    // cleared.
    QRectF caja(int i) const { return PixelesDe(w->DisposicionActual().items[size_t(i)].caja); }
    QColor pixel(const QImage& img, QPointF p) const { return img.pixelColor(p.toPoint()); }
    // Near the box's left edge, half-way down: clear of caption, tick and dot.
    QColor fondo(const QImage& img, int i) const { return pixel(img, caja(i).topLeft() + QPointF(3, caja(i).height() / 2)); }
    QImage grab() const { return w->grab().toImage(); }
    // sendEvent runs the handler before it returns, so hover state can be checked on the next
    // line.
    void mover(QPointF p) {
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &e);
    }
    void clic(int i) {
        // Taken once, so press and release hit the same point even if handling the press changes
        // the layout. No move event is sent, so a click leaves it to mover to set the hover.
        const QPointF p = caja(i).center();
        QMouseEvent pr(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &pr);
        // On release, the first button is the one that changed and the second the set still held,
        // which is now empty.
        QMouseEvent su(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &su);
    }
};

QImage png(int ancho, int alto, QColor color) {
    QImage img(ancho, alto, QImage::Format_ARGB32);
    img.fill(color);
    return img;
}

TEST(UtilVur, EstadosPintadosEnElEstilo2) {
    Pantalla p(1);  // style 1: theme 2
    ASSERT_EQ(p.w->Modelo().Estilo(), 2);
    // REPORTE is item 2. Together with the hover on item 1 this puts three states in one image:
    // normal 42, hover 59 and disabled 36.
    p.w->SetItemEnabled(QStringLiteral("REPORTE"), false);
    p.mover(p.caja(1).center());
    ASSERT_EQ(p.w->Modelo().HoverIndex(), 1);
    const QImage img = p.grab();
    EXPECT_EQ(p.fondo(img, 0), QColor(42, 42, 42));
    EXPECT_EQ(p.fondo(img, 1), QColor(59, 59, 59));
    EXPECT_EQ(p.fondo(img, 2), QColor(36, 36, 36));
    // The band beside the column, and the control's own back colour.
    EXPECT_EQ(p.pixel(img, QPointF(75, 5)), QColor(70, 70, 70));
    EXPECT_EQ(p.pixel(img, QPointF(2, 690)), QColor(42, 42, 42));
}

TEST(UtilVur, ActivoEnElEstilo5) {
    Pantalla p(4);  // style 4: theme 5
    ASSERT_EQ(p.w->Modelo().Estilo(), 5);
    p.clic(6);
    // The pointer goes to another item, so that the active colour and the hover colour are sampled
    // on different boxes.
    p.mover(p.caja(0).center());
    const QImage img = p.grab();
    EXPECT_EQ(p.fondo(img, 6), QColor(102, 102, 102));
    EXPECT_EQ(p.fondo(img, 0), QColor(122, 122, 122));  // hover does not change colour in style 5
}

TEST(UtilVur, MarcaDeVerificacionYPuntoDeAtencion) {
    Pantalla p;
    p.w->ClearItems();
    // No caption: its white text would share the corner with the tick.
    p.w->AddItem(QStringLiteral("PDF"), QString(), {}, true);
    p.w->AddItem(QStringLiteral("AVISO"), QStringLiteral("Aviso"), {});
    p.w->SetItemChecked(QStringLiteral("PDF"), true);
    // A colour of -1 asks for the default attention colour, the red checked at the end.
    p.w->SetItemAttention(QStringLiteral("AVISO"), true, -1);
    const QImage img = p.grab();
    // The tick sits in the box's top-right corner: some of its pixels are white.
    const QRectF c0 = p.caja(0);
    // The tick area starts 244 units, about 16.3 pixels, from the right edge: in a box 56 pixels
    // wide, at about x = 39.7.
    const double x0 = std::max(0.0, c0.width() - 244 / 15.0);
    int blancos = 0;
    for (int x = int(c0.left() + x0); x < int(c0.right()); ++x)
        for (int y = int(c0.top()); y < int(c0.top() + 17); ++y)
            if (img.pixelColor(x, y) == QColor(Qt::white)) ++blancos;
    EXPECT_GT(blancos, 5);
    const QRectF c1 = p.caja(1);
    // The dot's centre is 98 units, about 6.5 pixels, from the top and the right edge, but never
    // less than 70 units from the left. For 56 pixels: (56 * 15 - 98) / 15, about 49.5.
    const QPointF centro = c1.topLeft() + QPointF(std::max(70.0, c1.width() * 15 - 98) / 15.0, 98 / 15.0);
    EXPECT_EQ(p.pixel(img, centro), QColor(220, 64, 64));
}

TEST(UtilVur, Insignia) {
    Pantalla p;
    p.w->SetItemBadge(QStringLiteral("NUEVO"), 150);
    const EstiloItem e = EstiloDeItem(p.w->Modelo(), 0, p.w->BaseFontSize());
    // Counts above 99 are shortened, 99 itself is shown in full and zero gives no text.
    EXPECT_EQ(e.textoInsignia, QStringLiteral("99+"));
    EXPECT_EQ(TextoInsignia(99), QStringLiteral("99"));
    EXPECT_EQ(TextoInsignia(0), QString());
    const PartesItem& partes = p.w->DisposicionActual().items[0];
    ASSERT_TRUE(partes.insigniaVisible);
    const QImage img = p.grab();
    // One pixel inside the badge's corner, away from its centred digits, to sample the background.
    EXPECT_EQ(p.pixel(img, PixelesDe(partes.insignia).topLeft() + QPointF(1, 1)), QColor(0, 120, 215));
}

TEST(UtilVur, IconoAjustadoYCentrado) {
    Pantalla p;
    const QString carpeta = p.entorno.carpeta() + QStringLiteral("/iconos");
    QDir().mkpath(carpeta);
    ASSERT_TRUE(png(64, 64, QColor(0, 200, 0)).save(carpeta + QStringLiteral("/nuevo.png")));
    ASSERT_TRUE(png(32, 32, QColor(0, 0, 200)).save(carpeta + QStringLiteral("/GRABAR.PNG")));
    // 900 units are 60 pixels, which gives the box height used in the sums below.
    p.w->setPropiedad(QStringLiteral("ItemHeight"), 900);
    // The folder is loaded before the items are replaced, so the new items must find their icons
    // when they are added. Tag and file name match without regard to case: "grabar" finds
    // GRABAR.PNG.
    p.w->LoadIconsFromFolder(carpeta);
    p.w->ClearItems();
    p.w->AddItem(QStringLiteral("nuevo"), QStringLiteral("Nuevo"), {});
    p.w->AddItem(QStringLiteral("grabar"), QStringLiteral("Grabar"), {});
    ASSERT_TRUE(p.w->Modelo().Item(0).HasIcon);
    EXPECT_TRUE(p.w->Modelo().Item(0).IconFile.endsWith(QStringLiteral("/nuevo.png")));
    const QImage img = p.grab();
    const QRectF c = p.caja(0);  // 56 x 60 pixels
    // A 64 x 64 icon is reduced to the 42 pixel limit and centred: (56 - 42) / 2 = 7 and (60 - 42)
    // / 2 = 9.
    const QPointF arriba = c.topLeft() + QPointF(7, 9);
    EXPECT_EQ(p.pixel(img, arriba), QColor(0, 200, 0));
    // A 42 pixel icon covers offsets 0 to 41, so 41 is its last pixel. The checks at -1 and 42
    // fall just outside.
    EXPECT_EQ(p.pixel(img, arriba + QPointF(41, 41)), QColor(0, 200, 0));
    EXPECT_NE(p.pixel(img, arriba + QPointF(-1, 20)), QColor(0, 200, 0));
    EXPECT_NE(p.pixel(img, arriba + QPointF(42, 20)), QColor(0, 200, 0));
    EXPECT_NE(p.pixel(img, arriba + QPointF(20, 42)), QColor(0, 200, 0));
    EXPECT_EQ(AjusteIcono(QSize(64, 64), QSize(56, 60), 42), QRect(7, 9, 42, 42));
    EXPECT_EQ(AjusteIcono(QSize(32, 32), QSize(56, 60), 42), QRect(12, 14, 32, 32));
    // The proportions are kept: 100 x 50 becomes 42 x 21. The vertical margin, (60 - 21) / 2 =
    // 19.5, is cut to 19.
    EXPECT_EQ(AjusteIcono(QSize(100, 50), QSize(56, 60), 42), QRect(7, 19, 42, 21));
    // Never enlarged: the 32 x 32 icon keeps its size.
    const QPointF g = p.caja(1).topLeft() + QPointF(12, 14);
    EXPECT_EQ(p.pixel(img, g), QColor(0, 0, 200));
    EXPECT_NE(p.pixel(img, g + QPointF(32, 0)), QColor(0, 0, 200));
}

TEST(UtilVur, IconosPorEstadoYCache) {
    Pantalla p;
    const QString carpeta = p.entorno.carpeta() + QStringLiteral("/iconos/");
    QDir().mkpath(carpeta);
    png(16, 16, Qt::red).save(carpeta + QStringLiteral("NUEVO.png"));
    png(16, 16, Qt::green).save(carpeta + QStringLiteral("nuevo_OVER.png"));
    // Setting the folder is enough to look up the icons again; no separate refresh is needed.
    p.w->setPropiedad(QStringLiteral("ImageFolder"), carpeta);
    // A reference to the live model, so the checks below see each later change.
    const ModeloUtilVur& m = p.w->Modelo();
    EXPECT_TRUE(m.Item(0).IconFileOver.endsWith(QStringLiteral("nuevo_OVER.png")));
    EXPECT_TRUE(m.Item(0).IconFileDisabled.isEmpty());
    EXPECT_EQ(m.IconFileForState(0), m.Item(0).IconFile);
    p.mover(p.caja(0).center());
    EXPECT_EQ(m.IconFileForState(0), m.Item(0).IconFileOver);
    p.w->SetItemEnabled(QStringLiteral("NUEVO"), false);
    // The item was hovered just before, yet the plain icon is chosen: once disabled it no longer
    // uses the hover file.
    EXPECT_EQ(m.IconFileForState(0), m.Item(0).IconFile);  // no disabled variant

    // Painting reads no file; a refresh drops what was decoded.
    const int leidos = p.w->ArchivosLeidos();
    p.grab();
    p.grab();
    EXPECT_EQ(p.w->ArchivosLeidos(), leidos);
    QFile::remove(carpeta + QStringLiteral("NUEVO.png"));
    p.w->RefreshIcons();
    // The hover file is still in the folder, but without the plain one the item has no icon.
    EXPECT_FALSE(m.Item(0).HasIcon);
}

TEST(UtilVur, CarpetaDeIconosDeRespaldo) {
    EntornoBarra entorno;
    const QString modulo = entorno.carpeta() + QStringLiteral("/modulo");
    ModeloUtilVur m;
    // The folder does not exist, which forces the fallbacks. They are created from the lowest
    // priority up, so each new folder must displace the previous answer: the module folder, then
    // imagenes/img_menu, then img_menu.
    m.setImageFolder(QStringLiteral("/no/existe"));
    EXPECT_EQ(m.ResolveIconFolder(), modulo + QLatin1Char('/'));
    QDir().mkpath(modulo + QStringLiteral("/imagenes/img_menu"));
    EXPECT_EQ(m.ResolveIconFolder(), modulo + QStringLiteral("/imagenes/img_menu/"));
    QDir().mkpath(modulo + QStringLiteral("/img_menu"));
    EXPECT_EQ(m.ResolveIconFolder(), modulo + QStringLiteral("/img_menu/"));
    // Falling back does not alter the configured folder, apart from the slash added when it was
    // set.
    EXPECT_EQ(m.ImageFolder(), QStringLiteral("/no/existe/"));
    EXPECT_EQ(ModeloUtilVur::BaseIconPath(QString(), QStringLiteral("NUEVO")), QString());
}

TEST(UtilVur, ClicsPorEtiqueta) {
    Pantalla p;
    p.w->ClearItems();
    p.w->AddItem(QStringLiteral("nuevo"), QStringLiteral("Nuevo"), {});
    p.w->AddItem(QStringLiteral("pdf"), QStringLiteral("Archivo PDF"), {}, true);
    p.w->AddItem(QStringLiteral("BORRAR"), QStringLiteral("Borrar"), {});
    p.w->SetItemEnabled(QStringLiteral("borrar"), false);
    p.clic(0);
    p.clic(1);
    p.clic(1);
    p.clic(2);
    // Tags are reported in upper case. For a checkable item CheckClick comes first, with the
    // caption and the new state, followed by click with the tag. The click on the disabled item
    // adds nothing.
    EXPECT_EQ(p.eventos, QStringList({"click(NUEVO)", "CheckClick(Archivo PDF,1)", "click(PDF)",
                                      "CheckClick(Archivo PDF,0)", "click(PDF)"}));
    // Still the checkable item: the later click on the disabled item does not take over the active
    // mark.
    EXPECT_EQ(p.w->Modelo().ActiveIndex(), 1);
    // The whole toolbar disabled: nothing.
    p.eventos.clear();
    p.w->setPropiedad(QStringLiteral("Enabled"), false);
    p.clic(0);
    EXPECT_TRUE(p.eventos.isEmpty());
}

TEST(UtilVur, ElManejadorPuedeVolverALaBarra) {
    Pantalla p;
    p.w->ClearItems();
    p.w->AddItem(QStringLiteral("PDF"), QStringLiteral("PDF"), {}, true);
    p.w->AddItem(QStringLiteral("HTML"), QStringLiteral("HTML"), {}, true);
    p.w->SetItemChecked(QStringLiteral("HTML"), true);
    // As the send window does: checking one clears the other.
    QObject::connect(p.w.get(), &UtilVur::click, [&](const QString& t) {
        if (t == QLatin1String("PDF")) p.w->SetItemChecked(QStringLiteral("HTML"), false);
    });
    p.clic(0);
    EXPECT_TRUE(p.w->ItemChecked(QStringLiteral("PDF")));
    EXPECT_FALSE(p.w->ItemChecked(QStringLiteral("HTML")));
}

TEST(UtilVur, TeclasDeAtajo) {
    Pantalla p;
    auto tecla = [&](Qt::Key k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        p.w->KeyAnalisis(CodigoTeclaBarra(&e));
    };
    tecla(Qt::Key_Escape);
    p.w->SetItemVisible(QStringLiteral("CANCELAR"), false);
    // Escape goes to CANCELAR while it is visible and passes to CERRAR once it is hidden. With
    // CERRAR disabled as well, the third press does nothing.
    tecla(Qt::Key_Escape);
    p.w->SetItemEnabled(QStringLiteral("CERRAR"), false);
    tecla(Qt::Key_Escape);
    tecla(Qt::Key_F6);   // PLANILLA hidden
    tecla(Qt::Key_F1);
    tecla(Qt::Key_F3);
    p.w->setPropiedad(QStringLiteral("Enabled"), false);
    tecla(Qt::Key_F10);  // the control-wide state is not looked at
    EXPECT_EQ(p.eventos, QStringList({"click(CANCELAR)", "click(CERRAR)", "click(NUEVO)", "click(BORRAR)"}));
    // Shortcut keys send the click signal but, unlike the mouse, do not mark an item as active.
    EXPECT_EQ(p.w->Modelo().ActiveIndex(), -1);
}

TEST(UtilVur, HoverYClicRepintanDosItemsComoMucho) {
    Pantalla p;
    p.mover(p.caja(0).center());
    // Forgets the repaint caused by entering item 0, so that the small move inside the same item
    // must add none.
    p.w->OlvidarRepintados();
    p.mover(p.caja(0).center() + QPointF(2, 2));
    EXPECT_TRUE(p.w->Repintados().isEmpty());
    p.mover(p.caja(1).center());
    // One repaint for the item left and one for the item entered.
    EXPECT_EQ(p.w->Repintados().size(), 2);
    p.w->OlvidarRepintados();
    p.clic(1);
    EXPECT_EQ(p.w->Repintados().size(), 1);  // the active item clicked again
    p.w->OlvidarRepintados();
    p.clic(3);
    // The active mark moves from item 1 to item 3, so both need painting.
    EXPECT_EQ(p.w->Repintados().size(), 2);
    // Over a disabled item, or off every item, the hover goes.
    p.w->SetItemEnabled(QStringLiteral("NUEVO"), false);
    p.mover(p.caja(0).center());
    EXPECT_EQ(p.w->Modelo().HoverIndex(), -1);
    p.mover(p.caja(1).center());
    p.mover(QPointF(2, 695));
    EXPECT_EQ(p.w->Modelo().HoverIndex(), -1);
}

TEST(UtilVur, PropiedadesConLimitesYAvisos) {
    Pantalla p;
    QStringList avisos;
    QObject::connect(p.w.get(), &UtilVur::propertyChanged, [&](const QString& n) { avisos << n; });
    // valor is what is written, leido what the same name then returns, and avisos the exact list
    // of notifications, in order.
    struct Caso {
        const char* nombre;
        QVariant valor;
        QVariant leido;
        QStringList avisos;
    };
    // The rows share one widget and depend on their order. IconPx 32 sets the size to 32 * 15 =
    // 480, so the IconSize 0 row, which falls back to 480, changes nothing and sends no notice.
    // IconPx 0 then gives 42. Alternative names such as TopBotones announce the main property
    // first and then themselves. ImpresoraChecked stays false because the row before made the item
    // not checkable.
    const Caso casos[] = {
        {"ItemHeight", 400, 480.0f, {"ItemHeight"}},
        {"ItemGap", -500, -300.0f, {"ItemGap"}},
        {"GroupGap", -5, 0.0f, {"GroupGap"}},
        {"IconSize", 652.5, 652.5f, {"IconSize"}},
        {"IconPx", 32, 32, {"IconPx"}},
        {"IconSize", 0, 480.0f, {}},
        {"IconPx", 0, 42, {"IconPx"}},
        {"TopBotones", 90, 90.0f, {"TopOffset", "TopBotones"}},
        {"SeparacionBotones", 15, 15.0f, {"ButtonGap", "SeparacionBotones"}},
        {"TamanoIcono", 40, 40, {"IconPx", "TamanoIcono"}},
        {"GroupBreakTag", " cerrar ", "CERRAR", {"GroupBreakTag"}},
        {"ImageFolder", "  ", "", {"ImageFolder"}},
        {"Estilo", 6, 2, {"Estilo"}},
        {"ConTitulo", "abc", true, {}},
        {"Enabled", 0, false, {"Enabled"}},
        {"ImpresoraCheckable", false, false, {"ImpresoraCheckable"}},
        {"ImpresoraChecked", true, false, {}},
    };
    for (const Caso& c : casos) {
        avisos.clear();
        const bool aceptado = p.w->setPropiedad(QLatin1String(c.nombre), c.valor);
        // Only ConTitulo is refused, as "abc" is no Boolean. Values out of range are accepted and
        // adjusted.
        EXPECT_EQ(aceptado, QLatin1String(c.nombre) != QLatin1String("ConTitulo")) << c.nombre;
        EXPECT_EQ(p.w->Propiedad(QLatin1String(c.nombre)), c.leido) << c.nombre;
        EXPECT_EQ(avisos, c.avisos) << c.nombre;
    }
    p.w->setPropiedad(QStringLiteral("IconSize"), 652.5);
    // Pixels are rounded to the nearest: 652.5 / 15 = 43.5 gives 44, and 640 / 15, about 42.7,
    // gives 43.
    EXPECT_EQ(p.w->Propiedad(QStringLiteral("IconPx")).toInt(), 44);
    p.w->setPropiedad(QStringLiteral("IconSize"), 640);
    EXPECT_EQ(p.w->Propiedad(QStringLiteral("IconPx")).toInt(), 43);
    p.w->setPropiedad(QStringLiteral("Horizontal"), false);
    // Setting Horizontal by hand turns automatic orientation off, even when the value set is
    // false.
    EXPECT_FALSE(p.w->Propiedad(QStringLiteral("AutoOrientacion")).toBool());
}

TEST(UtilVur, PropiedadesPorEtiqueta) {
    Pantalla p;
    QStringList avisos;
    QObject::connect(p.w.get(), &UtilVur::propertyChanged, [&](const QString& n) { avisos << n; });
    EXPECT_EQ(UtilVur::NombresPropiedades().size(), 48 + 34);
    p.w->ClearItems();
    // Reading a per-tag property on an emptied toolbar brings the 19 default items back.
    EXPECT_TRUE(p.w->Propiedad(QStringLiteral("NuevoEnabled")).toBool());
    EXPECT_EQ(p.w->Modelo().ItemCount(), 19);
    EXPECT_FALSE(p.w->Propiedad(QStringLiteral("CajaEnabled")).toBool());
    // Accepted and announced, but the value is not kept, since there is no item to hold it.
    EXPECT_TRUE(p.w->setPropiedad(QStringLiteral("CajaEnabled"), true));
    EXPECT_FALSE(p.w->Propiedad(QStringLiteral("CajaEnabled")).toBool());
    EXPECT_TRUE(p.w->setPropiedad(QStringLiteral("consultarEnabled"), false));
    // ConsultaEnabled and ConsultarEnabled reach the same item, CONSULTAR.
    EXPECT_FALSE(p.w->Propiedad(QStringLiteral("ConsultaEnabled")).toBool());
    EXPECT_FALSE(p.w->ItemEnabled(QStringLiteral("CONSULTAR")));
    // The notice repeats the name as the caller spelled it, including its letter case.
    EXPECT_EQ(avisos, QStringList({"CajaEnabled", "consultarEnabled"}));
    // A value that is no Boolean is refused and the setting kept.
    EXPECT_FALSE(p.w->setPropiedad(QStringLiteral("GrabarVisible"), QStringLiteral("quizas")));
    EXPECT_TRUE(p.w->ItemVisible(QStringLiteral("GRABAR")));
    // Spanish words for Booleans are understood, so "Falso" is accepted where "quizas" was not.
    EXPECT_TRUE(p.w->setPropiedad(QStringLiteral("GrabarVisible"), QStringLiteral("Falso")));
    EXPECT_FALSE(p.w->ItemVisible(QStringLiteral("GRABAR")));
}

TEST(UtilVur, SeConstruyeDesdeLaBolsaGuardada) {
    EntornoBarra entorno;
    BolsaPropiedades bolsa;
    bolsa.Escribir(QStringLiteral("ItemHeight"), 600.0f);
    bolsa.Escribir(QStringLiteral("GrabarEnabled"), false);
    // The bag is applied during construction, so the saved values are in force with no further
    // call.
    UtilVur w(bolsa);
    EXPECT_EQ(w.Modelo().ItemHeight(), 600.0f);
    EXPECT_FALSE(w.ItemEnabled(QStringLiteral("GRABAR")));
    BolsaPropiedades salida;
    w.GrabarPropiedades(salida);
    EXPECT_EQ(salida.LeerSimple(QStringLiteral("ItemHeight"), 0), 600.0f);
}

}  // namespace
