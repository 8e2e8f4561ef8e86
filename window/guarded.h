// Runs an event handler's body so that no exception crosses the Qt event loop: a failure
// is shown in a message box with its text and the rest of the handler is abandoned.
#pragma once

#include <exception>

class QWidget;

namespace kaleidra::gui {

// The toolkit's default error report: the silent abort shows nothing, every other failure
// a message box quoting its text.
void reportHandlerFailure(QWidget *owner, std::exception_ptr failure) noexcept;

template <class F> void guarded(QWidget *owner, F &&body) noexcept {
  try {
    body();
  } catch (...) {
    reportHandlerFailure(owner, std::current_exception());
  }
}

} // namespace kaleidra::gui
