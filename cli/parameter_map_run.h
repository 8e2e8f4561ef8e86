// kaleidra-render --parameter-map A,B --range A0,A1,B0,B1: the parameter map of the
// configuration INPUT over two of its coefficients, written as a picture.
#pragma once

#include "cli/arguments.h"

namespace kaleidra::cli {

// 0 when the map was written, 1 when it was interrupted or could not be written, 2 for an
// input that cannot be read, a procedure without a model or a coefficient it does not have.
int runParameterMap(const renderArguments &arguments);

} // namespace kaleidra::cli
