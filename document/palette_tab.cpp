// The palette tab's rules: the palette strip, the colour controls and the
// applied palette they show, and the repaint that re-colours without recomputing.
#include <algorithm>

#include "document/document.h"
#include "render/palette_strip.h"

namespace kaleidra {

void Document::paintPaletteStrip() {
  colorSettings settings;
  try {
    settings = readColorSettings(coloring);
  } catch (...) {
    return; // the strip keeps what it showed
  }
  if (stripImage.width() != stripWidth || stripImage.height() != stripHeight)
    stripImage.resize(stripWidth, stripHeight);
  paintPaletteStripInto(*paletteShown(coloring), settings, stripImage);
  ++pictureGeneration;
}

bool Document::buffersCurrent() const {
  if (!drawnBuffers_.valid || drawRunning) return false;
  // The geometry of the draw's orbit request is the one it fitted: the view shown now.
  return makeRequest().draw.orbit() == drawnBuffers_.orbit;
}

void Document::showColoringEdit() {
  const int before = pictureGeneration;
  paintPaletteStrip();
  // The strip's repaint counts as a change of the pictures, which ends a stand-in: the
  // held-back picture is still the one shown, so its draft follows the colours.
  if (heldBackDraftGeneration_ >= 0 && heldBackDraftGeneration_ == before) {
    host_.recolorDraft(makeRequest());
    heldBackDraftGeneration_ = pictureGeneration;
  }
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
  showColoringEdit();
  if (autoRedrawInForce) showColoringChange();
}

void Document::setStretchText(const std::string &text) {
  coloring.stretch = text;
  showColoringEdit();
  if (autoRedrawInForce) showColoringChange();
}

void Document::setStartPosition(int position) {
  coloring.startPosition = std::clamp(position, 0, startPositionMax);
  showColoringEdit();
  if (autoRedrawInForce || animationRunning) showColoringChange();
}

void Document::setColoringOption(bool coloringOptions::*option, bool value) {
  coloring.options.*option = value;
  showColoringEdit();
  if (autoRedrawInForce || buffersCurrent()) showColoringChange();
}

void Document::setColoringOption(std::string coloringOptions::*option, const std::string &value) {
  coloring.options.*option = value;
  showColoringEdit();
  if (autoRedrawInForce || buffersCurrent()) showColoringChange();
}

void Document::applyPalette(appliedPalette applied) {
  coloring.palette = std::make_shared<const appliedPalette>(std::move(applied));
  showColoringEdit();
  if (autoRedrawInForce) showColoringChange();
}

} // namespace kaleidra
