// Requests made from a registry row's defaults, as a freshly started program holds the
// row (its parameter texts, rotation and step), drawn at a small size of the test's choosing.
#pragma once

#include <memory>
#include <string>

#include "engine/draw_request.h"
#include "engine/procedure_registry.h"

namespace kaleidra {

// Row `index` as its defaults fill it.
inline procedureRow defaultRow(int index) {
  procedureRow row;
  setRowDefaults(row, index);
  return row;
}

// A draw of row `index` with its defaults and `points`, at width x height, fitted.
inline drawRequest defaultDrawRequest(int index, std::string points, int width, int height,
                                      int threads = 1) {
  const procedureRow row = defaultRow(index);
  drawRequest r;
  r.procedureIndex = index;
  r.params = row.params;
  r.points = std::move(points);
  r.rotation = row.rotation;
  r.integrator = row.integrator;
  r.geometry.imageWidth = static_cast<std::uint16_t>(width);
  r.geometry.imageHeight = static_cast<std::uint16_t>(height);
  r.threads = threads;
  return r;
}

} // namespace kaleidra
