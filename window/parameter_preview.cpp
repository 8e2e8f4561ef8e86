// The parameter preview: the first two parameters as a marker on a cross of axes, picked
// with the mouse, over a range set by TrackBar1 and shown in Label0.
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <cmath>

#include "numbers/number_text.h"
#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "window/main_window.h"
#include "widgets/panels.h"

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
  previewBitmap_.fill(palette().color(QPalette::Base));
  QPainter p(&previewBitmap_);
  p.setPen(QPen(inactiveCaption, 1));
  p.drawLine(0, previewCenterY, previewSize - 1, previewCenterY);
  p.drawLine(previewCenterX, 0, previewCenterX, previewSize - 1);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(palette().color(QPalette::WindowText), 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRect(px - 3, py - 3, 6, 6));
  p.end();
  Image2->update();
}

void MainWindow::UpdatePreviewFromEdits() {
  long double first, second;
  try {
    first = textToNumber(parameterText(1).toStdString());
    second = textToNumber(parameterText(2).toStdString());
  } catch (const ConversionError &) {
    return; // the marker stays where it was
  }
  DrawPreviewMarker(previewPixel(first * previewScale + previewCenterX),
                    previewPixel(previewCenterY - second * previewScale));
}

void MainWindow::PreviewPick(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  if (x < 0 || x > previewSize || y < 0 || y > previewSize) return;
  DrawPreviewMarker(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  setParameterText(1, QString::fromStdString(
                          formatNumber("0.00", ((long double)x - previewCenterX) / previewScale)));
  setParameterText(2, QString::fromStdString(
                          formatNumber("0.00", ((long double)previewCenterY - y) / previewScale)));
  if (autoRedrawInForce) DrawImage();
}

void MainWindow::TrackBar1Change() {
  FocusTrackBar(TrackBar1);
  const float v = static_cast<float>(std::pow(10.0L, TrackBar1->value() / 100.0L));
  Label0->setText(QString::fromStdString(roundTo(v < 10 ? 1 : 0, '#', v)));
  Label0->adjustSize();
  previewScale = static_cast<float>(previewSize / (2 * textToNumber(Label0->text().toStdString())));
  UpdatePreviewFromEdits();
}

void MainWindow::FocusTrackBar(QSlider *bar) {
  if (QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton)) {
    if (QWidget *focused = focusWidget()) focused->clearFocus();
  } else if (bar->isVisible() && bar->isEnabled() && bar->focusPolicy() != Qt::NoFocus) {
    bar->setFocus();
  }
}
