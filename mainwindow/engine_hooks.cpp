// The hooks of the core, connected to the main window.
#include "mainwindow/engine_hooks.h"

#include <QApplication>
#include <QLabel>

#include "controls/NewMath.h"
#include "engine/ProcUnit1.h"
#include "mainwindow/Unit1.h"
#include "mainwindow/widgets.h"
#include "render/picture.h"

namespace kaleidra::gui {

namespace {

void beepHook() { QApplication::beep(); }

void iterationLabelHook(const std::string &text) {
  if (Form1) Form1->Label_Iterations->setText(QString::fromStdString(text));
}

// Runs the pending events of a draw. A handler may have abandoned the draw or resized its
// image meanwhile; it then stops here, before another step writes into its buffer.
void drawEventsHook() {
  QCoreApplication::processEvents();
  if (Form1) Form1->afterDrawEvents();
}

void hitLabelsHook(std::uint32_t hitMaxValue, std::uint32_t median) {
  if (!Form1) return;
  Form1->Label3->setText(QStringLiteral("hitMax = %1").arg(hitMaxValue));
  Form1->Label4->setText(QStringLiteral("median = %1").arg(median));
  Form1->Label3->adjustSize();
  Form1->Label4->adjustSize();
}

void imageSizeHook() {
  if (Form1) Form1->imageSizeChanged();
}

QColor fromPacked(std::uint32_t rgb) {
  return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

void panelColorHook(picturePanel panel, std::uint32_t rgb) {
  if (!Form1) return;
  // A fill comes with a new picture: show it too.
  if (panel == picturePanel::image) {
    Form1->PanelImage1->setColor(fromPacked(rgb));
    Form1->Image1->update();
  } else {
    Form1->PanelImage4->setColor(fromPacked(rgb));
    Form1->Image4->update();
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
