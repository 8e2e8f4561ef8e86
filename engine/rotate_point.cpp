// The viewing rotation as a routine of its own.
#include "engine/rotate_point.h"

#include "engine/spatial_procedures.h"

namespace kaleidra {

void rotatePoint(float &x, float &y, float &z, float t, float p) {
  rotatePointWith(x, y, z, t, p, uncheckedOps{});
}

} // namespace kaleidra
