// The worker thread of the draw controller and the filtering of what it hands back.
#include "window/draw_controller.h"

#include <chrono>
#include <exception>

#include "engine/failure.h"
#include "render/draw_picture.h"
#include "render/plot_snapshots.h"

namespace kaleidra::gui {

namespace {

// Hands a draw's counts to the controller, at most once per progressIntervalMs; the count
// last seen is sent when the draw ends, so the label ends on the final count.
class throttledSink : public progressSink {
public:
  throttledSink(DrawController &controller, quint64 generation, const pictureRequest &request,
                const std::atomic<bool> *cancel)
      : controller_(controller), generation_(generation), snapshots_(request, cancel) {}

  // A long draw's plot pass shows the cells plotted so far, painted here on the drawing
  // thread, which owns them.
  void filled(const drawOutcome &outcome) override {
    if (!controller_.showsProgress.load(std::memory_order_relaxed)) return;
    if (std::optional<RgbImage> picture = snapshots_.consider(outcome))
      emit controller_.workerSnapshot(generation_,
                                      std::make_shared<const RgbImage>(std::move(*picture)));
  }

  void progress(std::uint32_t count) override {
    latest_ = count;
    const auto now = std::chrono::steady_clock::now();
    if (sent_ && now - lastSent_ < std::chrono::milliseconds(DrawController::progressIntervalMs))
      return;
    send(now);
  }

  void flush() {
    if (!sent_ || sentCount_ != latest_) send(std::chrono::steady_clock::now());
  }

private:
  void send(std::chrono::steady_clock::time_point now) {
    sent_ = true;
    sentCount_ = latest_;
    lastSent_ = now;
    emit controller_.workerProgress(generation_, latest_);
  }

  DrawController &controller_;
  quint64 generation_;
  std::uint32_t latest_ = 0, sentCount_ = 0;
  bool sent_ = false;
  std::chrono::steady_clock::time_point lastSent_;
  plotSnapshots snapshots_;
};

} // namespace

DrawController::DrawController(QObject *parent) : QObject(parent) {
  qRegisterMetaType<std::shared_ptr<kaleidra::pictureResult>>();
  qRegisterMetaType<std::shared_ptr<const kaleidra::RgbImage>>();
  // Queued: the worker emits these on its own thread, they are handled on this object's.
  connect(this, &DrawController::workerProgress, this, &DrawController::deliverProgress,
          Qt::QueuedConnection);
  connect(this, &DrawController::workerFinished, this, &DrawController::deliverResult,
          Qt::QueuedConnection);
  connect(
      this, &DrawController::workerSnapshot, this,
      [this](quint64 generation, std::shared_ptr<const RgbImage> picture) {
        if (generation == generation_ && generation > settled_) emit drawSnapshot(picture);
      },
      Qt::QueuedConnection);
}

DrawController::~DrawController() = default;

void DrawController::startDraw(pictureRequest request) {
  const quint64 total = progressTotal(request.draw);
  const quint64 generation = ++generation_;
  // The draw running or waiting is superseded: it stops at its next progress report.
  worker_.post([this, generation, request = std::move(request)](const std::atomic<bool> &cancel) {
    return draw(generation, request, cancel);
  });
  emit drawStarted(total);
}

void DrawController::abortDraw() {
  // The result still comes back, failing as aborted.
  if (busy()) worker_.cancelNewest();
}

void DrawController::cancelDraw() {
  if (!busy()) return;
  worker_.dropAll();
  settled_ = generation_;
  emit drawDropped();
}

newestWinsWorker::announcement DrawController::draw(quint64 generation,
                                                    const pictureRequest &request,
                                                    const std::atomic<bool> &cancel) {
  throttledSink sink(*this, generation, request, &cancel);
  drawContext context{&cancel, &sink};
  auto result = std::make_shared<pictureResult>();
  try {
    // drawPicture clears and tests this thread's own floating-point flags.
    *result = drawPicture(request, context);
  } catch (...) {
    // drawPicture catches the draw's failures; what is left is a failure to build the
    // result itself (memory).
    *result = pictureResult{};
    result->outcome = {request.previous, request.draw.geometry, colorSettings{}};
    result->failure = classifyFailure(std::current_exception());
  }
  if (!cancel.load()) sink.flush();
  return [this, generation, result = std::move(result)]() mutable {
    emit workerFinished(generation, std::move(result));
  };
}

void DrawController::deliverProgress(quint64 generation, quint32 count) {
  if (generation == generation_ && generation > settled_) emit drawProgress(count);
}

void DrawController::deliverResult(quint64 generation, std::shared_ptr<pictureResult> result) {
  // A superseded or cancelled draw's result is dropped.
  if (generation != generation_ || generation <= settled_) return;
  settled_ = generation;
  emit drawFinished(std::move(result));
}

} // namespace kaleidra::gui
