#pragma once

// Qt's own dialogs (print, preview, page set-up, file choice, message box
// buttons) in Spanish: loads Qt's Spanish translations (Debian's
// qt6-translations-l10n) into the application. False when they are missing;
// the dialogs then stay in English.
bool CargarTraduccionesQt();
