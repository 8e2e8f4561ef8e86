// The core reaches the window only through hooks: the beep, the iteration label and the
// event pump of a draw, the hit statistics labels, and the picture's size and panel colour.
#pragma once

namespace kaleidra::gui {

// Connects every hook of the core to the main window mainWindow.
void installEngineHooks();
// Disconnects them again (the window is going away).
void removeEngineHooks();

} // namespace kaleidra::gui
