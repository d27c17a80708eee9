#pragma once
#include <QHash>
#include <QImage>
#include <QList>
#include <QVariant>
#include <QWidget>

#include "BolsaPropiedades.h"
#include "DisposicionUtilVur.h"
#include "IBarraComandos.h"
#include "IVistaUtilVur.h"
#include "ModeloUtilVur.h"

// The command toolbar a window hosts: its items in a column or a row, painted
// in their states, reporting clicks and the window's shortcut keys by command
// tag. The items, settings and themes live in the model; this widget lays
// them out, paints them and turns the mouse into item clicks and hover.
class UtilVur : public QWidget, public IBarraComandos, private IVistaUtilVur {
    Q_OBJECT
public:
    // A new toolbar: initial settings, configured style, default item set.
    explicit UtilVur(QWidget* parent = nullptr);
    // A toolbar read from its host's saved state.
    explicit UtilVur(const BolsaPropiedades& guardada, QWidget* parent = nullptr);

    ModeloUtilVur& Modelo() { return m_modelo; }
    const ModeloUtilVur& Modelo() const { return m_modelo; }

    // ---- Styling pass --------------------------------------------------------
    int Theme() const override { return m_modelo.Theme(); }
    void setTheme(int valor) override { m_modelo.setTheme(valor); }
    void ApplyColorStyle(int nStyle) override { m_modelo.ApplyColorStyle(nStyle); }

    // ---- Methods -------------------------------------------------------------
    void AplicarEstiloVSCode(bool MostrarTitulos, int TamIconoPx) { m_modelo.AplicarEstiloVSCode(MostrarTitulos, TamIconoPx); }
    void LoadDefaultItems() { m_modelo.LoadDefaultItems(); }
    void LoadDefaultItemsReportes() { m_modelo.LoadDefaultItemsReportes(); }
    void ClearItems() { m_modelo.ClearItems(); }
    bool AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip, bool bCheckable = false) {
        return m_modelo.AddItem(BTag, BCaption, BToolTip, bCheckable);
    }
    bool SetItemIcon(const QString& BTag, const QString& zFile) { return m_modelo.SetItemIcon(BTag, zFile); }
    void SetItemBadge(const QString& BTag, qint32 nCount) { m_modelo.SetItemBadge(BTag, nCount); }
    void SetItemAttention(const QString& BTag, bool b, ColorVb nColor) { m_modelo.SetItemAttention(BTag, b, nColor); }
    bool ItemAttention(const QString& BTag) const { return m_modelo.ItemAttention(BTag); }
    void SetItemAviso(const QString& BTag, bool b, ColorVb nColor) { m_modelo.SetItemAviso(BTag, b, nColor); }
    bool ItemAviso(const QString& BTag) const { return m_modelo.ItemAviso(BTag); }
    void SetItemVisible(const QString& BTag, bool b) { m_modelo.SetItemVisible(BTag, b); }
    bool ItemVisible(const QString& BTag) const { return m_modelo.ItemVisible(BTag); }
    void SetItemEnabled(const QString& BTag, bool b) { m_modelo.SetItemEnabled(BTag, b); }
    bool ItemEnabled(const QString& BTag) const { return m_modelo.ItemEnabled(BTag); }
    void SetActive(const QString& BTag) { m_modelo.SetActive(BTag); }
    // A host's key press as a virtual-key code (CodigoTeclaBarra).
    void KeyAnalisis(int KeyCode) { m_modelo.KeyAnalisis(KeyCode); }
    void LoadVSCodeSample() { m_modelo.LoadVSCodeSample(); }
    void LoadIconsFromFolder(const QString& zFolder) { m_modelo.LoadIconsFromFolder(zFolder); }
    void RefreshIcons() { m_modelo.RefreshIcons(); }
    void SetItemCheckable(const QString& BTag, bool b) { m_modelo.SetItemCheckable(BTag, b); }
    bool ItemCheckable(const QString& BTag) const { return m_modelo.ItemCheckable(BTag); }
    void SetItemChecked(const QString& BTag, bool b) { m_modelo.SetItemChecked(BTag, b); }
    bool ItemChecked(const QString& BTag) const { return m_modelo.ItemChecked(BTag); }
    void ActualizarBotones() { m_modelo.ActualizarBotones(); }

    // ---- Properties by name ------------------------------------------------------
    // The public properties ("ItemHeight", "NuevoEnabled", ...). Writing gives
    // false, and keeps the setting, for an unknown name or a value that
    // cannot become the property's type.
    QVariant Propiedad(const QString& nombre);
    bool setPropiedad(const QString& nombre, const QVariant& valor);
    static QStringList NombresPropiedades();

    void GrabarPropiedades(BolsaPropiedades& bolsa) const { m_modelo.GrabarPropiedades(bolsa); }

    // ---- What the layout and painting did (tests) -------------------------------
    const Disposicion& DisposicionActual() const { return m_disposicion; }
    // Slot of the item whose visible parts hold the point (pixels), or -1.
    int IndiceEn(const QPointF& punto) const;
    const QList<QRect>& Repintados() const { return m_repintados; }
    void OlvidarRepintados() { m_repintados.clear(); }
    int ArchivosLeidos() const { return m_archivosLeidos; }
    MedidorTexto Medidor() const;
    float BaseFontSize() const { return m_baseFontSize; }

signals:
    void CheckClick(const QString& BTag, bool Checked);
    void click(const QString& BTag);
    void propertyChanged(const QString& nombre);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;

private:
    void iniciar();
    // IVistaUtilVur
    void Disponer() override;
    void RefrescarItem(int indice) override;
    void PropiedadCambiada(const QString& nombre) override { emit propertyChanged(nombre); }
    void AvisarCheckClick(const QString& caption, bool marcado) override;
    void AvisarClick(const QString& tag) override;
    void IconosRecargados() override { m_iconos.clear(); }

    void calcular();
    QRect rectanguloItem(int i) const;
    // Decodes and fits the icon the item shows now, once per file and size.
    void precargarIcono(int i);
    const QImage* iconoDe(int i) const;
    QString claveIcono(int i) const;

    ModeloUtilVur m_modelo;
    Disposicion m_disposicion;
    float m_anchoCaja0 = 840;
    float m_baseFontSize = 0;
    QHash<QString, QImage> m_iconos;
    int m_archivosLeidos = 0;
    int m_pulsado = -1;
    QList<QRect> m_repintados;
};
