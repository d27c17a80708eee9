#pragma once

class QKeyEvent;

// The virtual-key code a host hands to KeyAnalisis for a Qt key press: Esc 27,
// F1 to F12 112 to 123, letters and digits their upper-case character code;
// 0 for any other key.
int CodigoTeclaBarra(const QKeyEvent* evento);
