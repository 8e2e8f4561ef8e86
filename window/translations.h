// The translations of the window's texts, from the installed layout's translations folder.
#pragma once

class QCoreApplication;

namespace kaleidra::gui {

// Installs the translator of the user's language for the program's texts and for Qt's
// own (the standard dialogs), when a translation is there; English stays otherwise.
void installTranslations(QCoreApplication &app);

} // namespace kaleidra::gui
