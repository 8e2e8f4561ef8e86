// View arithmetic in extended precision, stored as singles, as the drivers read it.
#include "document/navigation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/picture_judge.h"
#include "numbers/number_text.h"
#include "palette/shipped_palettes.h"

namespace kaleidra {

namespace {

constexpr long double twoPi = 6.283185307179586476925286766559005768L;

// The offset is the world x at the image centre and the scale is pixels per world unit. With width
// 200, scale 50 and offset 1, pixel 150 lies 50 pixels right of the centre, which gives 50 / 50 +
// 1 = 2. Halving by 2.0L keeps the half pixel of an odd width.
long double worldX(const imageGeometry &g, long double px) {
  return (px - g.imageWidth / 2.0L) / (long double)g.imageScale + (long double)g.xOffset;
}

// Subtracts where worldX adds, because rows count downwards: with height 200, scale 50 and offset
// 0, row 50 gives 0 - (-50 / 50) = 1.
long double worldY(const imageGeometry &g, long double py) {
  return (long double)g.yOffset - (py - g.imageHeight / 2.0L) / (long double)g.imageScale;
}

} // namespace

worldPoint worldAt(const imageGeometry &g, long double px, long double py) {
  return {static_cast<float>(worldX(g, px)), static_cast<float>(worldY(g, py))};
}

void stopAutoResize(Document &doc) { doc.stopAutoResize(); }

void stopAutoFit(Document &doc) {
  doc.stopAutoResize();
  doc.stopAutoCenter();
}

void zoomStep(imageGeometry &g, worldPoint pressed, bool zoomIn, bool moveOffsets) {
  if (moveOffsets) {
    const long double px = pressed.x, py = pressed.y;
    if (zoomIn) {
      // The distance from the offset to the pressed point shrinks by the same factor as the scale
      // grows, so their product, the distance in pixels, stays put. Pressed at 2.1 with offset 1
      // and scale 100, the offset becomes 1.1 and the scale 110: 110 pixels before and after.
      g.xOffset = static_cast<float>(px - (px - g.xOffset) / zoomFactor);
      g.yOffset = static_cast<float>(py - (py - g.yOffset) / zoomFactor);
    } else {
      g.xOffset = static_cast<float>(px - (px - g.xOffset) * zoomFactor);
      g.yOffset = static_cast<float>(py - (py - g.yOffset) * zoomFactor);
    }
  }
  // The scale changes even when the offsets stay, and the zoom is then around the image centre.
  g.imageScale = static_cast<float>(zoomIn ? g.imageScale * zoomFactor : g.imageScale / zoomFactor);
}

// The factor must be above 0, since the distances are divided by it. A factor of 0.5, pressed at 2
// with offset 1, moves the offset to 2 - 1 / 0.5 = 0 and halves the scale.
void zoomBy(imageGeometry &g, worldPoint pressed, long double factor, bool moveOffsets) {
  if (moveOffsets) {
    const long double px = pressed.x, py = pressed.y;
    g.xOffset = static_cast<float>(px - (px - g.xOffset) / factor);
    g.yOffset = static_cast<float>(py - (py - g.yOffset) / factor);
  }
  g.imageScale = static_cast<float>(g.imageScale * factor);
}

long double heldZoomFactor(double speed, double seconds) {
  // A speed that is no number holds the zoom still rather than running it off.
  const double s = std::isnan(speed) ? 1.0 : std::clamp(speed, slowestZoomSpeed, fastestZoomSpeed);
  // Time is the exponent, so two short holds multiply to the same zoom as one long one: speed 4
  // for half a second gives 2. Negative seconds count as 0 and give 1, no zoom.
  return std::pow(static_cast<long double>(s), static_cast<long double>(std::max(seconds, 0.0)));
}

bool zoomToRectangle(imageGeometry &g, int left, int top, int right, int bottom) {
  const long double w = g.imageWidth, h = g.imageHeight;
  // The width is converted to image heights so that both sides compare fairly. In a 200 by 100
  // image, a rectangle 80 wide and 30 high measures max(30, 40) = 40, and the scale grows by 100 /
  // 40 = 2.5.
  const float size = static_cast<float>(
      std::max<long double>(std::abs(bottom - top), h / w * std::abs(right - left)));
  // The limit applies to the converted size: in that same image a flat rectangle 9 pixels wide
  // measures 4.5 and is refused, with the geometry untouched.
  if (!(size > 5)) return false;
  // The centre is worked out before the scale and offsets change, because worldX and worldY read
  // them.
  const long double x = (worldX(g, left) + worldX(g, right)) / 2;
  const long double y = (worldY(g, top) + worldY(g, bottom)) / 2;
  g.imageScale = static_cast<float>(h / size * g.imageScale);
  g.xOffset = static_cast<float>(x);
  g.yOffset = static_cast<float>(y);
  return true;
}

void panTo(imageGeometry &g, worldPoint pressed, int x, int y) {
  // This is worldX solved for the offset, so that pixel x maps to the pressed point. With width
  // 200, scale 50, pressed at 2 and released at 150, the offset becomes 2 - 50 / 50 = 1.
  g.xOffset = static_cast<float>((long double)pressed.x -
                                 (x - g.imageWidth / 2.0L) / (long double)g.imageScale);
  g.yOffset = static_cast<float>((long double)pressed.y +
                                 (y - g.imageHeight / 2.0L) / (long double)g.imageScale);
}

int imageSideForRoom(int room) {
  // The cast wraps a negative room to a large side, -10 to 65526, while a room of 3 is raised to
  // 8.
  return std::max(static_cast<int>(static_cast<std::uint16_t>(room)), smallestImageSide);
}

bool shrinkImageTo(Document &doc, int side) {
  const imageGeometry &g = doc.view().geometry;
  // The longer side decides, and an image that just fits is left alone, with no status update.
  if (std::max<int>(g.imageWidth, g.imageHeight) <= side) return false;
  doc.setImageSize(side, side);
  doc.showImageStatus();
  return true;
}

std::string turnedAngle(const std::string &angle, bool forward) {
  const long double a = textToNumber(angle);
  // The angle is shifted up before the remainder is taken and back down afterwards, which puts the
  // wrap near 3.14 instead of at 0. Forward from 0.00 gives 4.71 - 3.14 = 1.57; from 3.14 the sum
  // 7.85 wraps to about 1.567, giving -1.57.
  const long double turned = forward ? floatMod(a + 3.14L + 1.57L, twoPi) - 3.14L
                                     : floatMod(a - 3.14L - 1.57L, twoPi) + 3.14L;
  return formatNumber("0.00", turned);
}

void turnView(Document &doc, angleButton button) {
  // Works on copies and stores both at the end, so a conversion error from turnedAngle leaves the
  // two parameters as they were. The center button reads neither text and so works on one that is
  // no number.
  std::string theta = doc.view().parameterTexts[0], phi = doc.view().parameterTexts[1];
  switch (button) {
  case angleButton::center: theta = phi = "0.00"; break;
  case angleButton::up: phi = turnedAngle(phi, true); break;
  case angleButton::down: phi = turnedAngle(phi, false); break;
  case angleButton::right: theta = turnedAngle(theta, true); break;
  case angleButton::left: theta = turnedAngle(theta, false); break;
  }
  doc.setParameterText(1, theta);
  doc.setParameterText(2, phi);
}

namespace {

long double wrappedAngle(long double a) {
  constexpr long double pi = twoPi / 2;
  // The floor counts the whole turns to take off, and the result runs from -pi up to but not
  // including pi. For a = 4 the quotient is about 1.14, so one turn goes and -2.28 remains; for -4
  // the floor is -1 and gives 2.28.
  return a - twoPi * std::floor((a + pi) / twoPi);
}

} // namespace

viewAngles draggedAngles(const viewAngles &pressed, int dx, int dy, int side) {
  const long double theta = textToNumber(pressed.theta), phi = textToNumber(pressed.phi);
  // A side of 0 is taken as 1 to avoid dividing by zero. With side 314 a pixel is about 0.01
  // radians, so dragging 100 pixels right adds about 1.00 to theta.
  const long double perPixel = twoPi / 2 / std::max(side, 1);
  return {formatNumber("0.00", wrappedAngle(theta + dx * perPixel)),
          formatNumber("0.00", wrappedAngle(phi - dy * perPixel))};
}

// The gate for currentAngles and setAngles, which look up the row and its two fields without
// checking them.
bool turnsByHand(const Document &doc) {
  const int row = doc.view().currentIndex;
  if (!isProcedureIndex(row)) return false;
  const procedureDefinition &d = procedureAt(row);
  return d.fieldWith(fieldRole::theta) > 0 && d.fieldWith(fieldRole::phi) > 0;
}

viewAngles currentAngles(const Document &doc) {
  const procedureDefinition &d = procedureAt(doc.view().currentIndex);
  const auto &texts = doc.view().parameterTexts;
  // Field numbers start at 1 and the texts at 0. A row lacking either angle would index outside
  // the array, so turnsByHand must hold first.
  return {texts[static_cast<std::size_t>(d.fieldWith(fieldRole::theta) - 1)],
          texts[static_cast<std::size_t>(d.fieldWith(fieldRole::phi) - 1)]};
}

void setAngles(Document &doc, const viewAngles &angles) {
  const procedureDefinition &d = procedureAt(doc.view().currentIndex);
  doc.setParameterText(d.fieldWith(fieldRole::theta), angles.theta);
  doc.setParameterText(d.fieldWith(fieldRole::phi), angles.phi);
}

viewState captureView(const Document &doc) {
  const documentState &v = doc.view();
  viewState state;
  state.procedureIndex = v.currentIndex;
  state.geometry = v.geometry;
  state.first = v.parameterTexts[0];
  state.second = v.parameterTexts[1];
  state.autoResizeBox = v.autoResizeBox;
  state.autoCenterBox = v.autoCenterBox;
  return state;
}

// The first two parameters are held twice, in first and second and again in params; restoreView
// writes both, with equal values.
viewState captureWholeView(const Document &doc) {
  viewState state = captureView(doc);
  state.whole = true;
  state.params = doc.view().parameterTexts;
  state.points = doc.view().pointsText;
  state.coloring = doc.view().coloring;
  return state;
}

namespace {

// The equation and its values, without drawing: the values into its row (the row left
// keeps what it showed), then the selection shows them.
void setConfiguration(Document &doc, int procedureIndex, const std::array<std::string, 9> &params,
                      const std::string &points) {
  const int current = doc.view().currentIndex;
  if (procedureIndex != current && isProcedureIndex(current)) {
    // The selection stores the shown values into the row being left.
    doc.selectEquation(procedureIndex, false);
  }
  // Starts from the row as it stands, so that whatever it holds besides parameters and points is
  // kept.
  procedureRow row = doc.view().rows[static_cast<std::size_t>(procedureIndex)];
  row.params = params;
  row.points = points;
  doc.setRow(procedureIndex, row);
  doc.selectEquation(procedureIndex, false);
}

} // namespace

void adoptConfiguration(Document &doc, viewHistory &history, int procedureIndex,
                        const std::array<std::string, 9> &params, const std::string &points) {
  // Checked before anything is remembered, so a refused index leaves no Back entry;
  // setConfiguration indexes the rows without a check of its own.
  if (!isProcedureIndex(procedureIndex)) return;
  history.rememberWhole(doc);
  setConfiguration(doc, procedureIndex, params, points);
  doc.showImageStatus();
  // An adoption is a load: over the auto draw limit it shows a draft and waits for the
  // redraw command, whose picture the draft is.
  if (doc.view().withinDrawLimit)
    doc.resizeAndRedraw();
  else
    doc.showHeldBackDraft();
}

namespace {

// The colouring controls and the applied palette, without a draw of their own: the draw
// that follows shows them.
void setColoring(Document &doc, const std::string &colorCycles, int startPosition,
                 const std::shared_ptr<const appliedPalette> &palette) {
  // Starts from the current colouring, so members not set here keep their values.
  pictureColoring coloring = doc.view().coloring;
  coloring.colorCycles = colorCycles;
  coloring.startPosition = startPosition;
  if (palette) coloring.palette = palette;
  doc.setColoring(std::move(coloring));
  doc.paintPaletteStrip();
}

} // namespace

void adoptConfiguration(Document &doc, viewHistory &history, const searchConfiguration &found) {
  if (!isProcedureIndex(found.procedureIndex)) return;
  const auto palettes = shippedPalettes();
  std::shared_ptr<const appliedPalette> palette;
  // An index outside the shipped list leaves the palette null, and then the found colour cycles
  // and start position are not applied either. The text is applied before the document or the
  // history changes, so an error raised there leaves both alone.
  if (found.palette >= 0 && static_cast<std::size_t>(found.palette) < palettes.size())
    palette = std::make_shared<const appliedPalette>(
        applyPaletteText(palettes[static_cast<std::size_t>(found.palette)].text));
  history.rememberWhole(doc);
  setConfiguration(doc, found.procedureIndex, found.params, found.points);
  if (palette) setColoring(doc, found.colorCycles, found.startPosition, palette);
  doc.showImageStatus();
  if (!found.zoom) {
    doc.resizeAndRedraw();
    return;
  }
  const imageGeometry &now = doc.view().geometry;
  bool autoFit = true;
  doc.setView(discoveryGeometry(found, now.imageWidth, now.imageHeight, autoFit));
  // Both auto switches go off before the draw, so that it does not refit the view just set.
  doc.setAutoFitQuietly(false, false);
  doc.drawImage();
}

// The equation is selected first and the saved view, angles and switches are set after it, so the
// saved values have the last word. A state that is not whole leaves the equation, the other
// parameters and the colouring as they are.
void restoreView(Document &doc, const viewState &state) {
  if (state.whole) setConfiguration(doc, state.procedureIndex, state.params, state.points);
  if (state.whole && state.coloring)
    setColoring(doc, state.coloring->colorCycles, state.coloring->startPosition,
                state.coloring->palette);
  doc.setView(state.geometry);
  doc.setParameterText(1, state.first);
  doc.setParameterText(2, state.second);
  doc.setAutoFitQuietly(state.autoResizeBox, state.autoCenterBox);
  doc.showImageStatus();
  doc.drawImage();
}

// Scale and offsets are compared exactly, so the smallest pan makes a different view. Parameters
// and points count only when both states are whole; the colouring is not compared.
bool sameView(const viewState &a, const viewState &b) {
  const imageGeometry &g = a.geometry, &h = b.geometry;
  return a.procedureIndex == b.procedureIndex && g.imageWidth == h.imageWidth &&
         g.imageHeight == h.imageHeight && g.imageScale == h.imageScale && g.xOffset == h.xOffset &&
         g.yOffset == h.yOffset && a.first == b.first && a.second == b.second &&
         a.autoResizeBox == b.autoResizeBox && a.autoCenterBox == b.autoCenterBox &&
         a.whole == b.whole && (!a.whole || (a.params == b.params && a.points == b.points));
}

void viewHistory::remember(const Document &doc) {
  // A plain entry of another equation on top empties the history, but a whole one stays, as it can
  // bring its own equation back.
  if (!back_.empty() && !back_.back().whole &&
      back_.back().procedureIndex != doc.view().currentIndex)
    clear();
  viewState now = captureView(doc);
  forward_.clear();
  // A view equal to the top one is not stacked twice, so Back does not appear to do nothing.
  // Forward is emptied in either case.
  if (back_.empty() || !sameView(back_.back(), now)) back_.push_back(std::move(now));
}

// Adds an entry without comparing it to the top one, so each adoption can be undone by one step
// back.
void viewHistory::rememberWhole(const Document &doc) {
  forward_.clear();
  back_.push_back(captureWholeView(doc));
}

// Uses the same test as step, but only reports: entries of another equation stay until step or
// remember clears them.
bool viewHistory::canGoBack(const Document &doc) const {
  const int current = doc.view().currentIndex;
  return !back_.empty() && (back_.back().whole || back_.back().procedureIndex == current);
}

bool viewHistory::canGoForward(const Document &doc) const {
  const int current = doc.view().currentIndex;
  return !forward_.empty() && (forward_.back().whole || forward_.back().procedureIndex == current);
}

// Serves both directions by swapping the lists. With A and B behind and C shown, going back draws
// B and puts C ahead; going forward then returns C and puts B behind again.
bool viewHistory::step(Document &doc, std::vector<viewState> &from, std::vector<viewState> &to) {
  if (from.empty() ||
      (!from.back().whole && from.back().procedureIndex != doc.view().currentIndex)) {
    // Views of another equation: nothing to return to any more.
    if (!from.empty()) clear();
    return false;
  }
  // A copy, because pop_back destroys the entry.
  const viewState target = from.back();
  from.pop_back();
  // Leaving a whole configuration keeps the whole one it leaves, for the way back.
  to.push_back(target.whole ? captureWholeView(doc) : captureView(doc));
  // Comes after the capture above, since restoring overwrites the view that the opposite list has
  // to keep.
  restoreView(doc, target);
  return true;
}

bool viewHistory::goBack(Document &doc) { return step(doc, back_, forward_); }

bool viewHistory::goForward(Document &doc) { return step(doc, forward_, back_); }

void viewHistory::clear() {
  back_.clear();
  forward_.clear();
}

} // namespace kaleidra
