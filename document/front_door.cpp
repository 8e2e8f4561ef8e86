// The plain changes a front end reports: each stores what its control now shows, within the
// rules of the field, and nothing else follows from it.
#include <algorithm>

#include "document/document.h"
#include "numbers/number_text.h"

namespace kaleidra {

// Parameter numbers count from 1, so k = 1 fills slot 0. A number outside the list is dropped
// silently.
void Document::setParameterText(int k, const std::string &text) {
  if (k >= 1 && k <= static_cast<int>(parameterTexts.size()))
    parameterTexts[static_cast<std::size_t>(k - 1)] = text;
}

// An out-of-range count is pulled to the nearest bound instead of being refused: -2 is stored as
// 0.
void Document::setDrawThreads(int threads) { drawThreads = std::clamp(threads, 0, maxDrawThreads); }

// The table entry for the option decides. One bound in any other way than plainOption is ignored
// here without an error.
void Document::setOption(bool configuration::*option, bool on) {
  if (keyOf(option).binding == keyBinding::plainOption) options.*option = on;
}

void Document::setOption(double configuration::*option, double value) {
  if (keyOf(option).binding == keyBinding::plainOption) options.*option = value;
}

void Document::showDrawProgress(std::uint32_t count) { iterationText = formatNumber("0,", count); }

// Both sides are narrowed to 16 bits, so callers keep them within 0 to 65535.
void Document::setImageSize(int width, int height) {
  geometry.imageWidth = static_cast<std::uint16_t>(width);
  geometry.imageHeight = static_cast<std::uint16_t>(height);
}

void Document::setView(const imageGeometry &view) { geometry = view; }

void Document::setGraphSize(int width, int height) {
  graphWidth = width;
  graphHeight = height;
}

void Document::setStripSize(int width, int height) {
  stripWidth = width;
  stripHeight = height;
}

// Moves the index alone: no shown texts are stored or loaded, which is selectEquation's work.
void Document::setStartingRow(int index) {
  if (isProcedureIndex(index)) currentIndex = index;
}

// The switch is cleared separately from its box, so it ends up false whatever the box call did
// with it.
void Document::stopAutoResize() {
  setAutoResizeBox(false);
  autoResize = false;
}

void Document::stopAutoCenter() {
  setAutoCenterBox(false);
  autoCenter = false;
}

// Set as a pair that was shown together: the boxes' knock-on effects would redraw.
void Document::setAutoFitQuietly(bool resize, bool center) {
  autoResizeBox = autoResize = resize;
  autoCenterBox = autoCenter = center;
}

void Document::setColoring(pictureColoring value) {
  value.startPosition = std::clamp(value.startPosition, 0, startPositionMax);
  // A null palette means keep the applied one. This has to come before the move below, which
  // replaces the old colouring.
  if (!value.palette) value.palette = coloring.palette;
  coloring = std::move(value);
}

void Document::showStatus(const std::string &text) { statusMessage = text; }

void Document::keepPictureAt(int left, int top) {
  // Taken before fillImage, because the picture is drawn back into the same image it comes from.
  const RgbImage copy = mainImage;
  fillImage();
  mainImage.draw(copy, left, top);
}

void Document::setAnimationDirection(std::int8_t direction) {
  // Only the sign counts, and zero runs forward: -5 gives -1, 0 gives 1.
  animationDirection = direction < 0 ? -1 : 1;
}

void Document::setRow(int index, const procedureRow &row) {
  if (isProcedureIndex(index)) rows[static_cast<std::size_t>(index)] = row;
}

void Document::setPendingStatusText(const std::string &text) { pendingStatusText = text; }

void Document::abandonDraw() {
  abortRequested = false;
  // The host is told to cancel while drawRunning is still set; the flag falls only afterwards.
  host_.cancelDraw();
  drawRunning = false;
}

void Document::setUserAborted(bool aborted) { abortRequested = aborted; }

void Document::setChecksMemory(bool checks) { checksMemory = checks; }

void Document::setShowsPicture(bool shows) { showsPicture = shows; }

// Keeps the pointer, not the flag's value. The caller owns the flag and must keep it alive while
// it is set here.
void Document::setLoadCancel(const std::atomic<bool> *cancel) { loadCancel = cancel; }

} // namespace kaleidra
