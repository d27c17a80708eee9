#pragma once

class QKeyEvent;

// Windows virtual-key codes, the key codes the suite's key handlers compare
// (13 Enter, 27 Escape, 40 Down, 96..105 keypad digits, 112.. F1..), taken
// from a Qt key event. Keypad keys are told apart by Qt::KeypadModifier.
namespace teclas {

inline constexpr int vkBack = 8;
inline constexpr int vkTab = 9;
inline constexpr int vkReturn = 13;
inline constexpr int vkEscape = 27;
inline constexpr int vkSpace = 32;
inline constexpr int vkUp = 38;
inline constexpr int vkDown = 40;
inline constexpr int vkDelete = 46;
inline constexpr int vkNumpad0 = 96;
inline constexpr int vkMultiply = 106;
inline constexpr int vkAdd = 107;
inline constexpr int vkSubtract = 109;
inline constexpr int vkDecimal = 110;
inline constexpr int vkDivide = 111;
inline constexpr int vkF1 = 112;
inline constexpr int vkF5 = 116;

// The virtual-key code of a Qt key (Qt::Key) with its modifiers; 0 for a
// key that has none.
int CodigoVirtual(int teclaQt, bool tecladoNumerico);
int CodigoVirtual(const QKeyEvent* evento);

}  // namespace teclas
