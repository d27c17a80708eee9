/*
 * Builds a small fixed-size dialog with two centred text lines above a progress bar.
 */
#include "FrmMsg.h"

#include <QLabel>
#include <QProgressBar>

#include "EstiloLiviano.h"
#include "Twips.h"

// CustomizeWindowHint turns off the default window decorations, so the title and the close button
// must be asked for by name.
FrmMsg::FrmMsg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmMsg"));
    setWindowTitle(QStringLiteral("FPT-Vur"));
    setFixedSize(twips::Tamano(6585, 2100));
    // Created with `this` as parent, the widgets are deleted along with the dialog.
    lbllinea1 = new QLabel(QStringLiteral("..."), this);
    lbllinea1->setObjectName(QStringLiteral("lbllinea1"));
    lbllinea1->setGeometry(twips::Rect(120, 120, 6375, 255));
    lbllinea1->setAlignment(Qt::AlignCenter);
    lblArchivo = new QLabel(QStringLiteral("..."), this);
    lblArchivo->setObjectName(QStringLiteral("lblArchivo"));
    lblArchivo->setGeometry(twips::Rect(120, 480, 6375, 255));
    lblArchivo->setAlignment(Qt::AlignCenter);
    // Positions are in twips: the bar ends at 1080 + 735 = 1815, inside the height of 2100.
    pbTotal = new QProgressBar(this);
    pbTotal->setObjectName(QStringLiteral("pbTotal"));
    pbTotal->setGeometry(twips::Rect(120, 1080, 6375, 735));
    AplicarEstiloLiviano(this, true, -1);
}
