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
  worker_ = std::thread([this] { run(); });
}

DrawController::~DrawController() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    pending_.reset();
    if (newestCancel_) newestCancel_->store(true);
  }
  wake_.notify_one();
  worker_.join();
}

void DrawController::startDraw(pictureRequest request) {
  const quint64 total = progressTotal(request.draw);
  {
    std::lock_guard lock(mutex_);
    // The draw running or waiting is superseded: it stops at its next progress report.
    if (newestCancel_) newestCancel_->store(true);
    newestCancel_ = std::make_shared<std::atomic<bool>>(false);
    pending_ = job{++generation_, std::move(request), newestCancel_};
  }
  wake_.notify_one();
  emit drawStarted(total);
}

void DrawController::abortDraw() {
  // The result still comes back, failing as aborted.
  std::lock_guard lock(mutex_);
  if (newestCancel_ && busy()) newestCancel_->store(true);
}

void DrawController::cancelDraw() {
  if (!busy()) return;
  {
    std::lock_guard lock(mutex_);
    if (newestCancel_) newestCancel_->store(true);
    pending_.reset();
  }
  settled_ = generation_;
  emit drawDropped();
}

void DrawController::run() {
  for (;;) {
    job next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || pending_; });
      if (quit_) return;
      next = std::move(*pending_);
      pending_.reset();
      workerDrawing_ = true;
    }
    throttledSink sink(*this, next.generation, next.request, next.cancel.get());
    drawContext context{next.cancel.get(), &sink};
    auto result = std::make_shared<pictureResult>();
    try {
      // drawPicture clears and tests this thread's own floating-point flags.
      *result = drawPicture(next.request, context);
    } catch (...) {
      // drawPicture catches the draw's failures; what is left is a failure to build the
      // result itself (memory).
      *result = pictureResult{};
      result->outcome = {next.request.previous, next.request.draw.geometry, colorSettings{}};
      result->failure = classifyFailure(std::current_exception());
    }
    if (!next.cancel->load()) sink.flush();
    workerDrawing_ = false;
    emit workerFinished(next.generation, std::move(result));
  }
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
