#pragma once

// What the styling pass needs of a hosted command toolbar. The toolbar widget
// implements this next to QWidget; the pass finds it among a window's controls
// with dynamic_cast and gives it the colour theme of the configured style.
class IBarraComandos {
public:
    virtual ~IBarraComandos() = default;

    // Reading gives the toolbar's style number. Writing ignores the value and
    // re-applies the toolbar's own configured style.
    virtual int Theme() const = 0;
    virtual void setTheme(int valor) = 0;

    // Applies one of the numbered colour styles (1 to 5; others become 2).
    virtual void ApplyColorStyle(int nStyle) = 0;
};
