// The renderer's runs of several pictures: a batch of inputs into a folder, and the frames
// of an animation (optionally encoded into a video).
#pragma once

#include "cli/arguments.h"

namespace kaleidra::cli {

// --out-dir DIR INPUT...: DIR/NAME.png for each input of the shard, -j at a time. A failing
// input is reported with its name and the others go on; 1 when any failed.
int runBatch(const renderArguments &arguments);

// --frames N [--from K] INPUT [PATTERN] [--video FILE]: frame k is the picture after k
// animation ticks, for k = K ... K+N-1, -j at a time.
int runFrames(const renderArguments &arguments);

} // namespace kaleidra::cli
