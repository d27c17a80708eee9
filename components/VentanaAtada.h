#pragma once

class QWidget;

// Ties `ventana`'s native window to the window of `abridor` (its transient
// parent, as the window manager reads it), so that it stays above that
// window, without making it a child: the opener may close, or a shared
// window outlive it. When the opener closes (or hides), the windows tied to
// it are tied to its own opener, the first one up the chain still on screen
// (in the end the console), and the window manager is told at once.
// Nothing is tied when the opener has no window yet, when they are one, or
// when the opener is already tied under `ventana` (no loop).
// From the first call on (of this or of AtarVentanasAlAbrirse), a window a
// modal one blocks never keeps the keyboard: made the active window (a
// click on it), it hands the keyboard to the modal window, which is raised.
void AtarVentanaA(QWidget* ventana, QWidget* abridor);

// From the first call on, every dialog or tool window that comes on screen
// without an owner (no parent widget, no opener on screen) is tied to the
// window that opens it, the one a question shown then would belong to, and
// raised with the keyboard, as a question is. Without it such a window is
// transient for no window on screen (Qt's hidden leader window), and a
// window manager may leave it under a maximised opener. Windows that keep
// themselves apart (frameless, always on top, never taking the keyboard)
// are left alone. Installed once, however many times it is called.
void AtarVentanasAlAbrirse();
