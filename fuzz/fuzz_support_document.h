// A document whose host records the draws it is asked for, as the renderer's does; an
// input loaded as the document loads a file; a watchdog that cancels a slow input.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "document/document.h"
#include "fuzz_support.h"

namespace kaleidra::fuzz {

class recordingHost : public drawHost {
public:
  void startDraw(pictureRequest request) override { last = std::move(request); }
  void abortDraw() override {}
  void cancelDraw() override { last.reset(); }
  std::optional<pictureRequest> last;
};

// Loads the input into the document as a file named stem.png or stem.cfg: a PNG by its
// signature, as loading tells them apart. False where the document refuses it.
inline bool loadInput(Document &document, const std::uint8_t *data, std::size_t size,
                      const std::string &stem) {
  const bool png = size >= 8 && std::string_view(reinterpret_cast<const char *>(data), 8) ==
                                    std::string_view("\x89PNG\r\n\x1a\n", 8);
  const std::string path = scratchFile(stem + (png ? ".png" : ".cfg"), inputText(data, size));
  return document.loadConfiguration(path, false, std::string(), 96);
}

// Sets the cancel flag once an input has run for longer than its deadline; one per process,
// since its thread lives as long as the process.
class watchdog {
public:
  explicit watchdog(std::chrono::milliseconds deadline) : deadlineAfterArm_(deadline) {
    std::thread([this] {
      for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (clock::now().time_since_epoch().count() > deadline_.load()) cancel.store(true);
      }
    }).detach();
  }
  void arm() {
    cancel.store(false);
    deadline_.store((clock::now() + deadlineAfterArm_).time_since_epoch().count());
  }
  void disarm() { deadline_.store(std::numeric_limits<clock::rep>::max()); }

  std::atomic<bool> cancel{false};

private:
  using clock = std::chrono::steady_clock;
  const std::chrono::milliseconds deadlineAfterArm_;
  std::atomic<clock::rep> deadline_{std::numeric_limits<clock::rep>::max()};
};

} // namespace kaleidra::fuzz
