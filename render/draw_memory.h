// What one draw will take in memory (its grid, its pictures, the histogram, the colour
// table and the file it is encoded into), what the process can still take, and the
// refusal both front ends show when the one exceeds the other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "render/draw_picture.h"

namespace kaleidra {

// Where a picture goes: none, kept whole (the window); streamed, its rows go into its file
// as they are painted, and the picture is never whole in memory (the renderer).
enum class encodedFile { none, streamed };

// The peak of a draw of `request`: the grid (oversampled where asked), the rotated points
// a threaded planar draw keeps, the picture filled before the draw and the painted one (or,
// streamed, the bands of rows and the file's compression buffers), the hit histogram, the
// colour table and a margin for the rest.
std::uint64_t drawMemoryNeeded(const pictureRequest &request, encodedFile file = encodedFile::none);

// The memory this process can still take: the least of the system's available memory,
// the room under its control group's limit and under its address-space and data limits.
std::uint64_t availableMemory();

// "Not enough memory for a W × H picture (needs N MB)." for the request's picture.
std::string notEnoughMemoryMessage(const pictureRequest &request,
                                   encodedFile file = encodedFile::none);

// The refusal when the draw needs more than `available` (the colour table the request
// already holds counts as available); nothing when it fits.
std::optional<std::string> memoryRefusal(const pictureRequest &request, std::uint64_t available,
                                         encodedFile file = encodedFile::none);

} // namespace kaleidra
