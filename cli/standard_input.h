// Standard input as an INPUT file: the loaders read a file by name (a PNG is opened twice,
// and every frame of an animation loads afresh), so the stream is copied once into a file.
#pragma once

#include <string>

namespace kaleidra::cli {

// The path of a private copy of standard input, made at the first call and gone when the
// program ends; "" with the reason in `problem` when it cannot be made: more than 16 MiB
// (iniFileSizeLimit), a read that fails, or an interrupt while it waits for the writer.
std::string standardInputCopy(std::string &problem);

} // namespace kaleidra::cli
