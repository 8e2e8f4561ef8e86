// kaleidra-render --discover N: the attractor search from the command line, each kept
// configuration drawn into a PNG that carries it, and a contact sheet of them.
#pragma once

#include "cli/arguments.h"

namespace kaleidra::cli {

// --discover N [--procedure NAME] [--near FILE] [--seed S] [--size W] --out-dir DIR:
// DIR/NNN-procedure.png for each of the N found and DIR/index.html. 0 when all N were
// found and written, 1 when the search gave up early or a picture failed, 2 for an input
// that cannot be read or a procedure that is not searched.
int runDiscover(const renderArguments &arguments);

} // namespace kaleidra::cli
