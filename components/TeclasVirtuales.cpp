/*
 * Turns a Qt key into the Windows code that key handlers compare, keeping no state. The event
 * overload reads the key and its keypad flag and passes both to the integer one, which tries the
 * keypad's own codes first and then the general table. A result of 0 means there is no code to
 * compare.
 */
#include "TeclasVirtuales.h"

#include <QKeyEvent>

namespace teclas {

int CodigoVirtual(int k, bool numerico) {
    if (numerico) {
        // Must run before the general digit range, which would take the same Qt key: 5 on the
        // keypad gives 96 + 5 = 101, on the main row 53.
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return vkNumpad0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return vkMultiply;
        case Qt::Key_Plus: return vkAdd;
        case Qt::Key_Minus: return vkSubtract;
        case Qt::Key_Period:
        case Qt::Key_Comma: return vkDecimal;
        case Qt::Key_Slash: return vkDivide;
        case Qt::Key_Enter: return vkReturn;
        // With Num Lock off the keypad sends the navigation keys; they keep
        // their own codes below.
        default: break;
        }
    }
    // Letters and digits of the main keyboard share their codes with Qt.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;
    // Both ranges run without gaps, so the offset carries over: F5 gives 112 + 4 = 116, which is
    // vkF5.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return vkF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vkBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vkTab;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vkReturn;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return vkEscape;
    case Qt::Key_Space: return vkSpace;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return vkUp;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return vkDown;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return vkDelete;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // Qt reports the character typed, so a key's plain and shifted characters are paired to give
    // one code, as on a US layout.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    // Shifted digits end here too: "!" arrives as Qt::Key_Exclam, not Qt::Key_1, and gives 0.
    default: return 0;
    }
}

int CodigoVirtual(const QKeyEvent* evento) {
    if (!evento) return 0;
    return CodigoVirtual(evento->key(), evento->modifiers().testFlag(Qt::KeypadModifier));
}

}  // namespace teclas
