// The numbers of a request's fields, converted in field order by the roles its row gives
// them, so every driver meets a faulty text at the same moment.
#pragma once

#include <array>
#include <string>

#include "engine/draw_request.h"

namespace kaleidra {

struct fieldValues {
  long double startX = 0, startY = 0;
  float theta = 0, phi = 0; // held as single
  // The coefficient fields in order, integer-only ones as integers; 0 beyond them.
  std::array<long double, 9> coefficients{};
  float step = 0; // held as single
  const std::string *code = nullptr;

  long double coefficient(int k) const { return coefficients[static_cast<std::size_t>(k)]; }
};

// Start and coefficients through textToNumber (textToInteger where the field takes
// integers only); the angles and the step held as single, a value beyond the single range
// an overflow. A text code is kept for the formula to read.
fieldValues readFields(const drawRequest &request);

} // namespace kaleidra
