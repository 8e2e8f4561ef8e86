// The KAM torus's map, a turned quadratic map, as a template over its number type: the
// exact driver runs it in extended, drafts and the search's measure in double.
#pragma once

#include <cmath>

namespace kaleidra {

template <class Real> struct torusMap {
  Real cosTheta, sinTheta;
  float bailout;

  // One step from (x, y); false, with (x, y) unchanged, when the new point leaves the
  // bailout square (it is not used). The values stay within the single range, so no
  // operation here can fault.
  bool next(Real &x, Real &y) const {
    const Real u = x * x - y;
    const Real nx = x * cosTheta + u * sinTheta;
    const Real ny = x * sinTheta - u * cosTheta;
    if (std::fabs(nx) > bailout || std::fabs(ny) > bailout) return false;
    x = nx;
    y = ny;
    return true;
  }
};

} // namespace kaleidra
