// Moving about in the plane of the picture, without a window: the world point under an
// image pixel, zoom steps around a point, the zoom rectangle, panning, fitting the image
// into the room the window leaves, the quarter turns of the viewing angles, and the
// history of views that Back and Forward walk through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "engine/attractor_search.h"

namespace kaleidra {

// Per zoom step, for the hold-to-zoom, the right button, the wheel and the keys alike.
inline constexpr long double zoomFactor = 1.1L;
// The smallest image side the window allows.
inline constexpr int smallestImageSide = 8;

struct worldPoint {
  float x = 0, y = 0;
};

// The world point under image pixel (px, py): world y grows upwards, pixel rows down.
worldPoint worldAt(const imageGeometry &g, long double px, long double py);

// The auto resize box unchecked, with its knock-on effects; the zoom steps start so.
void stopAutoResize(Document &doc);
// Both auto boxes unchecked: a pan or a zoom rectangle sets the view by hand.
void stopAutoFit(Document &doc);

// One step in (scale times the factor) or out around `pressed`: the pressed world point
// stays under the pointer when the offsets move with it.
void zoomStep(imageGeometry &g, worldPoint pressed, bool zoomIn, bool moveOffsets);

// A zoom by `factor` (above 1 in, below 1 out) around `pressed`, as zoomStep does it.
void zoomBy(imageGeometry &g, worldPoint pressed, long double factor, bool moveOffsets);

// A held zoom goes at a speed in time, whatever the picture rate: `speed` times a second
// (kept within the slowest and fastest), so after `seconds` it has zoomed by this factor.
inline constexpr double slowestZoomSpeed = 1.1, fastestZoomSpeed = 100;
long double heldZoomFactor(double speed, double seconds);

// The zoom rectangle (normalised: left <= right, top <= bottom) in image pixels: its larger
// side, in image heights, fills the image and its centre becomes the image centre. A
// rectangle of 5 pixels or less changes nothing; false then.
bool zoomToRectangle(imageGeometry &g, int left, int top, int right, int bottom);

// A pan released at (x, y): the world point pressed is now under the release point.
void panTo(imageGeometry &g, worldPoint pressed, int x, int y);

// The image side that fits the room the window leaves (the space left of the control
// panel and above the status bar, less the frame), as the window computes it: taken as
// an unsigned 16-bit value, so a room below the frame's width leaves no limit, and never
// below the smallest side.
int imageSideForRoom(int room);
// Shrinks a larger image to a square of `side`; never grows it. True when it shrank.
bool shrinkImageTo(Document &doc, int side);

// The angle buttons. A quarter turn is 1.57 radians and the result stays within about
// -3.14 ... 3.14, written with two decimals.
enum class angleButton { center, up, down, left, right };
// The new text of an angle (theta for left and right, phi for up and down) after a turn;
// raises a conversion error for a text that is no number.
std::string turnedAngle(const std::string &angle, bool forward);
// Applies the button to the first two parameters (theta, phi).
void turnView(Document &doc, angleButton button);

// Turning a 3-D picture by hand: a drag of (dx, dy) image pixels over a picture whose
// shorter side is `side` pixels turns the view from the angles at the press, half a turn
// across that side. Dragging right turns the near side of the orbit right (theta grows),
// dragging down turns it down (phi falls). The angles stay within -pi ... pi, written
// with two decimals; a text that is no number raises a conversion error.
struct viewAngles {
  std::string theta, phi;
};
viewAngles draggedAngles(const viewAngles &pressed, int dx, int dy, int side);
// Whether the current row has both viewing angles to turn.
bool turnsByHand(const Document &doc);
// The current row's angles, and setting them.
viewAngles currentAngles(const Document &doc);
void setAngles(Document &doc, const viewAngles &angles);

// What Back and Forward restore: the view and the first two parameters, with the auto
// switches that decide whether a draw refits them.
struct viewState {
  int procedureIndex = 0;
  imageGeometry geometry;
  std::string first, second;
  bool autoResizeBox = true, autoCenterBox = true;
  // A whole configuration (taken before a discovered one was adopted): the equation, all
  // its parameters and its points come back too, whichever equation is current.
  bool whole = false;
  std::array<std::string, 9> params;
  std::string points;
  // The colouring, for a whole configuration: a discovered one brings its own.
  std::optional<pictureColoring> coloring;
};
bool sameView(const viewState &a, const viewState &b);

viewState captureView(const Document &doc);
// The view with the equation, every parameter and the points.
viewState captureWholeView(const Document &doc);
// Restores a view and draws it, whatever auto redraw says.
void restoreView(Document &doc, const viewState &state);

// The views left behind by zooms, pans, resizes and turns. A view belongs to the equation
// it was taken of: the history starts afresh with another equation.
class viewHistory {
public:
  // Called before a change of the view: the current view becomes the one Back returns to,
  // and the views Forward would have reached are gone.
  void remember(const Document &doc);
  // Called before another configuration is adopted: the whole current one is what Back
  // returns to.
  void rememberWhole(const Document &doc);
  bool canGoBack(const Document &doc) const;
  bool canGoForward(const Document &doc) const;
  // Restores and draws the previous (next) view; false, changing nothing, when there is none.
  bool goBack(Document &doc);
  bool goForward(Document &doc);
  void clear();

private:
  bool step(Document &doc, std::vector<viewState> &from, std::vector<viewState> &to);
  std::vector<viewState> back_, forward_;
};

// A configuration found by Discover becomes the current one: its equation, values and
// points are set and drawn, fitted to the picture, as one Back/Forward entry. Over the
// auto draw limit it is not drawn but shown as a draft (Document::showHeldBackDraft).
void adoptConfiguration(Document &doc, viewHistory &history, int procedureIndex,
                        const std::array<std::string, 9> &params, const std::string &points);
// The same for a found configuration with the colouring chosen with it (a shipped palette,
// its colour cycles and start position) and, where it was found zoomed, its view.
void adoptConfiguration(Document &doc, viewHistory &history, const searchConfiguration &found);

} // namespace kaleidra
