// Encoding frames into a video with ffmpeg, run directly (never through a shell).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kaleidra::cli {

// The full path of an executable `name` found along PATH, if any.
std::optional<std::string> findOnPath(const std::string &name);

// Encodes the frames first, first+1, ... named by ffmpegPattern (a name of our own with
// one %0Nd, in a folder of our own) at 25 frames a second, the rate of the animation
// timer, into `video` (.mp4, .webm or .gif), written through a temporary file beside it.
// Returns the failure's text, empty on success.
std::string encodeVideo(const std::string &ffmpeg, const std::string &ffmpegPattern,
                        std::uint64_t first, const std::string &video);

} // namespace kaleidra::cli
