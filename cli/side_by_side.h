// Independent pieces of work spread over a number of threads.
#pragma once

#include <cstddef>
#include <functional>

namespace kaleidra::cli {

// Calls work(0) ... work(count - 1), each once, on up to `jobs` threads; each thread takes
// the next piece when it is done with one. No piece starts once the interrupt flag is up.
void runSideBySide(std::size_t count, int jobs, const std::function<void(std::size_t)> &work);

// The default of -j: the number of cores.
int defaultJobs();

} // namespace kaleidra::cli
