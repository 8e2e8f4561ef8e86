// Progressive exact draws: while a long draw's plot pass fills its grid, the cells plotted
// so far are copied and painted now and then, on the drawing thread at its progress
// reports. The draw itself is left alone: its own result stays byte for byte the same.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "render/draw_picture.h"

namespace kaleidra {

class plotSnapshots {
public:
  using clock = std::chrono::steady_clock;

  // A draw that has run `first` shows its cells; then every `every`.
  static constexpr std::chrono::milliseconds firstSnapshot{250}, snapshotInterval{200};
  // How soon it looks again when no cell was plotted yet.
  static constexpr std::chrono::milliseconds emptyRecheck{50};

  // request: the draw's (its colouring, palette and family); cancel: the draw's flag.
  plotSnapshots(const pictureRequest &request, const std::atomic<bool> *cancel,
                clock::time_point start = clock::now());

  // At a progress report of the draw filling `filling`: once it is due, the cells plotted
  // so far painted as the finished draw would paint them (the colour range that of the
  // finished draw where it is known); nothing before the plot pass has plotted a cell.
  // Never raises but the silent abort of a cancelled draw.
  std::optional<RgbImage> consider(const drawOutcome &filling,
                                   clock::time_point now = clock::now());

  // The cells so far as buffers a paint reads, made to colour as the finished draw will
  // (matchFinishedDraw); nullopt while none is plotted.
  std::optional<drawBuffers> copyCells(const drawOutcome &filling) const;

private:
  const pictureRequest &request_;
  const std::atomic<bool> *cancel_;
  clock::time_point due_;
};

} // namespace kaleidra
