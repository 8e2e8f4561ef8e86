// Windows are designed at 120 pixels per inch; this turns design values into pixels of the
// screen the window is created on.
#pragma once

#include <QRect>
#include <cstdlib>

class QWidget;

namespace kaleidra::gui {

// v * m / d rounded to the nearest integer, halves away from zero (the toolkit's MulDiv).
inline int mulDiv(int v, int m, int d) {
  long long p = static_cast<long long>(v) * m;
  long long q = (std::llabs(p) * 2 + d) / (2LL * d);
  return static_cast<int>(p < 0 ? -q : q);
}

inline constexpr int designPixelsPerInch = 120;

// The screen's logical pixels per inch, as the window will see it.
int screenPixelsPerInch();

struct DesignScale {
  int m = designPixelsPerInch; // the screen's pixels per inch
  int d = designPixelsPerInch;
  int operator()(int v) const { return mulDiv(v, m, d); }
  QRect rect(int left, int top, int width, int height) const {
    return {(*this)(left), (*this)(top), (*this)(width), (*this)(height)};
  }
};

// Places `w` at a design position and size.
void place(QWidget *w, const DesignScale &s, int left, int top, int width, int height);
// Places `w` at a design position, keeping the size it chose for itself (labels, check boxes).
void placeAt(QWidget *w, const DesignScale &s, int left, int top);

} // namespace kaleidra::gui
