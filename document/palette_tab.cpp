// The palette tab's rules: the palette strip, the colour controls and the
// applied palette they show, and the repaint that re-colours without recomputing.
#include <algorithm>
#include <tuple>

#include "document/document.h"
#include "render/palette_strip.h"

namespace kaleidra {

namespace {

// The parts of a draw's request that decide its buffers: everything but the colouring.
auto orbitInputs(const drawRequest &r) {
  return std::tie(r.procedureIndex, r.params, r.points, r.autoResize, r.autoCenter, r.oversample,
                  r.rotation, r.doNotRotate, r.geometry.imageWidth, r.geometry.imageHeight);
}

bool sameGeometry(const imageGeometry &a, const imageGeometry &b) {
  return a.imageWidth == b.imageWidth && a.imageHeight == b.imageHeight &&
         a.imageScale == b.imageScale && a.xOffset == b.xOffset && a.yOffset == b.yOffset;
}

} // namespace

void Document::paintPaletteStrip() {
  colorSettings settings;
  try {
    settings = readColorSettings(coloring);
  } catch (...) {
    return; // the strip keeps what it showed
  }
  if (stripImage.width() != stripWidth || stripImage.height() != stripHeight)
    stripImage.resize(stripWidth, stripHeight);
  paintPaletteStripInto(*palette, settings, stripImage);
  ++pictureGeneration;
}

bool Document::buffersCurrent() const {
  if (!drawnBuffers_.valid || drawRunning) return false;
  const drawRequest now = makeRequest().draw;
  return orbitInputs(now) == orbitInputs(drawnBuffers_.request) &&
         sameGeometry(geometry, drawnBuffers_.geometry);
}

void Document::showColoringChange() {
  if (buffersCurrent()) {
    try {
      repaint();
      ++coloringRepaints;
      statusMessage.clear();
      return;
    } catch (...) {
      // A colour text that is no number: the draw command reports it as a draw would.
    }
  }
  drawImage();
}

void Document::setColorCyclesText(const std::string &text) {
  coloring.colorCycles = text;
  paintPaletteStrip();
  if (autoRedrawInForce) showColoringChange();
}

void Document::setStretchText(const std::string &text) {
  coloring.stretch = text;
  paintPaletteStrip();
  if (autoRedrawInForce) showColoringChange();
}

void Document::setStartPosition(int position) {
  coloring.startPosition = std::clamp(position, 0, startPositionMax);
  paintPaletteStrip();
  if (autoRedrawInForce || animationRunning) showColoringChange();
}

void Document::applyPalette(appliedPalette applied) {
  palette = std::make_shared<const appliedPalette>(std::move(applied));
  paintPaletteStrip();
  if (autoRedrawInForce) showColoringChange();
}

} // namespace kaleidra
