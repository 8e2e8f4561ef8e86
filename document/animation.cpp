// The animation: the actions' arithmetic, the tick, the speed button's latch logic and the
// Display menu's "Animate".
#include "document/animation.h"

#include <cmath>

#include "document/document.h"
#include "numbers/number_text.h"

namespace kaleidra {

namespace {

constexpr long double pi = 3.141592653589793238462643383279502884L;

} // namespace

std::int16_t cyclePaletteStep(int maximum, int intervalMs) {
  return static_cast<std::int16_t>(
      std::nearbyintl(static_cast<long double>(maximum) * intervalMs / 3000 * 1.5L));
}

int cycledStartPosition(int position, std::int8_t direction, int maximum, int intervalMs) {
  const int step = cyclePaletteStep(maximum, intervalMs);
  return (step * direction + position + maximum) % maximum;
}

std::string advancedTheta(const std::string &thetaText, std::int8_t direction) {
  return formatNumber("0.0000", textToNumber(thetaText) + direction * 0.0005L);
}

std::string rotatedTheta(const std::string &thetaText, std::int8_t direction) {
  const long double theta = textToNumber(thetaText);
  return formatNumber("0.00", floatMod(theta + direction * pi + direction * 0.05L, 2 * pi) -
                                  direction * pi);
}

// ---- The document's side ------------------------------------------------------------------------

bool Document::animationTick(std::int8_t direction) {
  const procedureDefinition *p = current();
  if (!p || p->animate == animateAction::none) return false;
  // A tick that finds the draw it started last still running is skipped, so draws never
  // queue up behind the timer and each one gets shown.
  if (drawRunning && !host_.drawShownAsDraft()) return false;
  if (p->animate == animateAction::cyclePalette) {
    setStartPosition(cycledStartPosition(coloring.startPosition, direction));
    return true;
  }
  advanceAnimation(direction);
  drawImage();
  return true;
}

void Document::advanceAnimation(std::int8_t direction) {
  const procedureDefinition *p = current();
  if (!p) return;
  switch (p->animate) {
  case animateAction::cyclePalette:
    coloring.startPosition = cycledStartPosition(coloring.startPosition, direction);
    break;
  case animateAction::advanceTheta:
    parameterTexts[0] = advancedTheta(parameterTexts[0], direction);
    ++previewGeneration;
    break;
  case animateAction::rotateView:
    parameterTexts[0] = rotatedTheta(parameterTexts[0], direction);
    ++previewGeneration;
    break;
  case animateAction::none: break;
  }
}

void Document::animateButtonPressed(mouseButton button) {
  if (!animationLatch && autoRedrawInForce) {
    if (button == mouseButton::left) {
      animationDirection = 1;
      animateButtonDown = false;
    } else if (button == mouseButton::right) {
      animationDirection = -1;
      animateButtonDown = true;
    }
    animationRunning = true;
    animationLatch = true;
  } else {
    animationLatch = false;
  }
  animateMenuChecked = animationRunning;
}

void Document::animateButtonReleased(mouseButton button, bool overButton) {
  if (!animationLatch) {
    animationRunning = false;
    animateButtonDown = true;
    if (button == mouseButton::right) animateButtonDown = false;
  }
  animateMenuChecked = animationRunning;
  // The toolkit then toggles a grouped speed button released over it with the left button.
  if (button == mouseButton::left && overButton) animateButtonDown = !animateButtonDown;
}

void Document::toggleAnimateMenu() {
  if (!autoRedrawInForce) return;
  animateMenuChecked = !animateMenuChecked;
  animationRunning = animateMenuChecked;
  animateButtonDown = animationRunning;
  animationLatch = animationRunning;
}

void Document::toggleAnimationKey() {
  if (!autoRedrawInForce) return;
  animationRunning = !animationRunning;
  // Each new start runs the other way.
  if (!animationRunning) animationDirection = static_cast<std::int8_t>(-animationDirection);
  animateButtonDown = animationLatch = animateMenuChecked = animationRunning;
}

} // namespace kaleidra
