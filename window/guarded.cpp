// The default error report of the window's event handlers.
#include "window/guarded.h"

#include <QApplication>
#include <QMessageBox>
#include <new>

#include "numbers/errors.h"

namespace kaleidra::gui {

void reportHandlerFailure(QWidget *owner, std::exception_ptr failure) noexcept {
  QString text;
  try {
    std::rethrow_exception(failure);
  } catch (const AbortSignal &) {
    return;
  } catch (const std::bad_alloc &) {
    text = QCoreApplication::translate("MainWindow", "Out of memory.");
  } catch (const std::exception &e) {
    text = QString::fromUtf8(e.what());
  } catch (...) {
    text = QCoreApplication::translate("MainWindow", "Unknown error.");
  }
  try {
    QString title = QApplication::applicationDisplayName();
    if (title.isEmpty()) title = QStringLiteral("Kaleidra");
    QMessageBox::critical(owner, title, text);
  } catch (...) {
    // Nothing sensible is left to do when the report itself fails.
  }
}

} // namespace kaleidra::gui
