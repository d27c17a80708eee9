#pragma once
// The keys of the prompts shown through MostrarPregunta (Dialogos.h): one
// watch for the whole program, made with its first prompt and taken down by
// the program's end (AlTerminarPrograma), before the application goes.
//
// A key pressed on a prompt belongs to it: once the prompt has closed, that
// key's repeats and its release reach nothing, wherever they arrive and
// however late they are read, until the key is pressed anew. A display
// repeats a held key as presses alone (Qt marks them, or not) or as a
// release and a press with one timestamp (X without detectable autorepeat);
// a press is anew only after a release at another time, or, when its
// release went where the program did not see it (another program had the
// keyboard), once the key has been quiet longer than any display waits
// before it repeats.
//
// The keys still addressed to a closed prompt (the display sends keys to it
// until the window manager hands the keyboard back) go to the focused box of
// the window that asked, in order. A prompt that closed with none of its
// keys down (its own time, the program) takes the first Enter or Esc
// addressed to it after it closed: that key was meant for it.

class QDialog;

namespace teclas_pregunta {
// Watches the keys of `pregunta`, about to be shown.
void Vigilar(QDialog* pregunta);
// Its answer has been read: it goes, once the keys addressed to it have been
// handed on (at once when none is left). nullptr lets go of the prompts that
// went with their window.
void Soltar(QDialog* pregunta);
// How many prompts are watched now (shown, or closed and not yet gone).
int Vigiladas();
}  // namespace teclas_pregunta
