// The window's side of the component name table (files/window_names.h): the object names
// its widgets carry, and the names of the frame's parameter edits.
#pragma once

#include <QString>

#include "files/window_names.h"

namespace kaleidra::gui {

namespace componentName = kaleidra::componentName;

// The frame's edit k (1 ... 9), top to bottom.
inline QString parameterEditName(int k) {
  return QString::fromLatin1(componentName::parameterEditPrefix) + QString::number(k);
}

} // namespace kaleidra::gui
