// Encoding frames into a video with ffmpeg, run directly (never through a shell).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "files/safe_file.h"

namespace kaleidra::cli {

// The full path of an executable `name` found along PATH, if any.
std::optional<std::string> findOnPath(const std::string &name);

// Encodes the frames first, first+1, ... named by ffmpegPattern (a name of our own with
// one %0Nd, in a folder of our own, escaped by escapeForFramePattern) at 25 frames a
// second, the rate of the animation timer, into `video` (.mp4, .webm or .gif), written as
// images are: ffmpeg writes the temporary file of `file`, a writer of `video` (links
// followed, its mode kept, a destination we may not write refused before any frame is
// drawn), which is committed once ffmpeg has succeeded. ffmpeg runs in its own process group; the
// interrupt stops it and leaves the destination as it was. Returns the failure's text ("Aborted."
// after the interrupt), empty on success.
std::string encodeVideo(const std::string &ffmpeg, const std::string &ffmpegPattern,
                        std::uint64_t first, const std::string &video, SafeFileWriter &file);

// The text with every '%' doubled, as ffmpeg's frame pattern reads a literal one.
std::string escapeForFramePattern(const std::string &text);

// Kills the running encoder's process group and reaps it; nothing when none runs.
// Async-signal-safe: for the handler that ends the process.
void stopEncoderNow() noexcept;

} // namespace kaleidra::cli
