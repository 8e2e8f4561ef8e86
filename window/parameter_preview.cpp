// The parameter preview: the first two parameters as a marker on a cross of axes, picked
// with the mouse, over the range set by the range track bar. The document keeps the
// range, the origin and the scale; the picture is the window's.
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <cmath>
#include <optional>

#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "widgets/panels.h"
#include "window/draft_host.h"
#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra;

namespace {

// The system's inactive-caption colour, in which the axes are drawn.
const QColor inactiveCaption(191, 205, 219);

// A preview coordinate, rounded half to even and kept within 16 bits.
std::int16_t previewPixel(long double v) {
  if (std::isnan(v)) return 0;
  return static_cast<std::int16_t>(std::fmax(-32768.0L, std::fmin(32767.0L, std::nearbyint(v))));
}

} // namespace

void MainWindow::DrawPreviewMarker(std::int16_t px, std::int16_t py) {
  const Document &doc = *document_;
  previewBitmap_.fill(palette().color(QPalette::Base));
  QPainter p(&previewBitmap_);
  p.setPen(QPen(inactiveCaption, 1));
  p.drawLine(0, doc.view().previewCenterY, previewSize - 1, doc.view().previewCenterY);
  p.drawLine(doc.view().previewCenterX, 0, doc.view().previewCenterX, previewSize - 1);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(palette().color(QPalette::WindowText), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRect(px - 3, py - 3, 6, 6));
  p.end();
  previewView->update();
}

void MainWindow::UpdatePreviewFromEdits() {
  const Document &doc = *document_;
  long double first, second;
  try {
    first = textToNumber(doc.view().parameterTexts[0]);
    second = textToNumber(doc.view().parameterTexts[1]);
  } catch (const ConversionError &) {
    return; // the marker stays where it was
  }
  const float scale = doc.previewScale();
  DrawPreviewMarker(previewPixel(first * scale + doc.view().previewCenterX),
                    previewPixel(doc.view().previewCenterY - second * scale));
}

void MainWindow::PreviewPick(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  if (x < 0 || x > previewSize || y < 0 || y > previewSize) return;
  act([&] {
    DrawPreviewMarker(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    const auto continuous = draftHost().continuous();
    document_->previewPicked(x, y);
  });
}

void MainWindow::onPreviewRangeChanged(int position) {
  act([&] {
    FocusTrackBar(previewRangeBar);
    std::optional<kaleidra::gui::DraftHost::continuousScope> dragged;
    if (previewRangeBar->isSliderDown()) dragged.emplace(draftHost());
    document_->setPreviewPosition(position);
    UpdatePreviewFromEdits();
  });
}

void MainWindow::FocusTrackBar(QSlider *bar) {
  if (QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton)) {
    if (QWidget *focused = focusWidget()) focused->clearFocus();
  } else if (bar->isVisible() && bar->isEnabled() && bar->focusPolicy() != Qt::NoFocus) {
    bar->setFocus();
  }
}

} // namespace kaleidra::gui
