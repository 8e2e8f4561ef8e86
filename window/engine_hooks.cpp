// The hooks of the core, connected to the main window.
#include "window/engine_hooks.h"

#include <QApplication>
#include <QLabel>

#include "numbers/number_text.h"
#include "engine/ProcUnit1.h"
#include "window/main_window.h"
#include "widgets/panels.h"
#include "render/picture.h"

namespace kaleidra::gui {

namespace {

void beepHook() { QApplication::beep(); }

void iterationLabelHook(const std::string &text) {
  if (mainWindow) mainWindow->Label_Iterations->setText(QString::fromStdString(text));
}

// Runs the pending events of a draw. A handler may have abandoned the draw or resized its
// image meanwhile; it then stops here, before another step writes into its buffer.
void drawEventsHook() {
  QCoreApplication::processEvents();
  if (mainWindow) mainWindow->afterDrawEvents();
}

void hitLabelsHook(std::uint32_t hitMaxValue, std::uint32_t median) {
  if (!mainWindow) return;
  mainWindow->Label3->setText(QStringLiteral("hitMax = %1").arg(hitMaxValue));
  mainWindow->Label4->setText(QStringLiteral("median = %1").arg(median));
  mainWindow->Label3->adjustSize();
  mainWindow->Label4->adjustSize();
}

void imageSizeHook() {
  if (mainWindow) mainWindow->imageSizeChanged();
}

QColor fromPacked(std::uint32_t rgb) {
  return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

void panelColorHook(picturePanel panel, std::uint32_t rgb) {
  if (!mainWindow) return;
  // A fill comes with a new picture: show it too.
  if (panel == picturePanel::image) {
    mainWindow->PanelImage1->setColor(fromPacked(rgb));
    mainWindow->Image1->update();
  } else {
    mainWindow->PanelImage4->setColor(fromPacked(rgb));
    mainWindow->Image4->update();
  }
}

} // namespace

void installEngineHooks() {
  setBeepHook(beepHook);
  setProgressHooks(iterationLabelHook, drawEventsHook);
  setHitLabelsHook(hitLabelsHook);
  setPictureHooks(imageSizeHook, panelColorHook);
}

void removeEngineHooks() {
  setProgressHooks(nullptr, nullptr);
  setHitLabelsHook(nullptr);
  setPictureHooks(nullptr, nullptr);
}

} // namespace kaleidra::gui
