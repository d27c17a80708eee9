/*
 * Feeds Qt key events to the translator and compares the numeric key codes it returns. The
 * modifiers matter as much as the key, because the same Qt key has one code on the main keyboard
 * and another on the keypad.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "TeclasVirtuales.h"

namespace {

TEST(TeclasVirtuales, QtKeysGiveTheirVirtualKeyCodes) {
    struct Caso {
        int tecla;
        Qt::KeyboardModifiers mod;
        int vk;
    };
    // Key_0 gives 48 plain and 96 with the keypad modifier, and the period 190 or 110, but both
    // Enter keys give 13. Shift leaves Z at 90. A key without a code gives 0.
    const Caso casos[] = {
        {Qt::Key_A, Qt::NoModifier, 65},         {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_0, Qt::NoModifier, 48},         {Qt::Key_9, Qt::NoModifier, 57},
        {Qt::Key_5, Qt::KeypadModifier, 101},    {Qt::Key_0, Qt::KeypadModifier, 96},
        {Qt::Key_Plus, Qt::KeypadModifier, 107}, {Qt::Key_Period, Qt::KeypadModifier, 110},
        {Qt::Key_Enter, Qt::KeypadModifier, 13}, {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_F1, Qt::NoModifier, 112},       {Qt::Key_F5, Qt::NoModifier, 116},
        {Qt::Key_F12, Qt::NoModifier, 123},      {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_Backspace, Qt::NoModifier, 8},  {Qt::Key_Delete, Qt::NoModifier, 46},
        {Qt::Key_Space, Qt::NoModifier, 32},     {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Up, Qt::NoModifier, 38},        {Qt::Key_Tab, Qt::NoModifier, 9},
        {Qt::Key_Period, Qt::NoModifier, 190},   {Qt::Key_Minus, Qt::NoModifier, 189},
        {Qt::Key_Launch0, Qt::NoModifier, 0},
    };
    for (const Caso& c : casos) {
        QKeyEvent e(QEvent::KeyRelease, c.tecla, c.mod);
        EXPECT_EQ(teclas::CodigoVirtual(&e), c.vk) << c.tecla << " " << int(c.mod);
    }
}

}  // namespace
