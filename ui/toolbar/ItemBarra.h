#pragma once
#include <QString>

#include "ColoresBarra.h"

// One item of the command toolbar, identified by its command tag. The values
// given here are a slot's reset state.
struct ToolbarItem {
    QString Tag;               // trimmed, its case kept; looked up upper-cased
    QString Caption;
    QString ToolTip;
    QString IconFile;          // full paths, empty when the file does not exist
    QString IconFileOver;
    QString IconFileDisabled;
    bool Visible = false;
    bool Enabled = true;
    qint32 BadgeCount = 0;     // never negative
    bool Attention = false;
    ColorVb AttentionColor = RGBVb(220, 64, 64);
    bool Checkable = false;    // IMPRESORA and COMPARTIR use the control-wide flags
    bool Checked = false;
    bool HasIcon = false;      // the item's PNG file was found and accepted
};
