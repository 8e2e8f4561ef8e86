// The draft worker and the rest that lets the exact draw follow.
#include "window/draft_host.h"

#include "render/draft_picture.h"
#include "window/draw_controller.h"

namespace kaleidra::gui {

DraftHost::DraftHost(DrawController &exact, std::function<bool()> enabled, QObject *parent)
    : QObject(parent), exact_(exact), enabled_(std::move(enabled)) {
  qRegisterMetaType<std::shared_ptr<const kaleidra::RgbImage>>();
  restTimer_.setObjectName("draftRestTimer");
  restTimer_.setSingleShot(true);
  restTimer_.setInterval(restMs);
  connect(&restTimer_, &QTimer::timeout, this, &DraftHost::startExact);
  connect(this, &DraftHost::workerDraft, this, &DraftHost::deliverDraft, Qt::QueuedConnection);
  worker_ = std::thread([this] { run(); });
}

DraftHost::~DraftHost() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    pending_.reset();
    if (newestCancel_) newestCancel_->store(true);
  }
  wake_.notify_one();
  worker_.join();
}

void DraftHost::startDraw(pictureRequest request) {
  if (continuous_ > 0 && enabled_()) {
    // The newest request wins: an exact draw still running for an earlier step stops
    // (those who hear of that see this request waiting already).
    deferred_ = request;
    exact_.cancelDraw();
    startDraft(std::move(request), draftPurpose::exactFollows);
    restTimer_.start();
    return;
  }
  restTimer_.stop();
  deferred_.reset();
  cancelDrafts();
  exact_.startDraw(std::move(request));
}

void DraftHost::abortDraw() {
  // A deferred draw is started so that its result comes back, failing as aborted.
  if (deferred_) startExact();
  exact_.abortDraw();
}

void DraftHost::cancelDraw() {
  restTimer_.stop();
  deferred_.reset();
  cancelDrafts();
  exact_.cancelDraw();
}

bool DraftHost::drawShownAsDraft() const {
  return draftShownForNewest_ && (deferred_ || exact_.busy());
}

void DraftHost::showDraft(pictureRequest request) {
  // Longer than a gesture's step: this draft is what the user looks at until they redraw.
  const draftLimits standing{std::chrono::microseconds(250000), std::chrono::microseconds(100000)};
  startDraft(std::move(request), draftPurpose::standIn, standing);
  emit standInRequested();
}

void DraftHost::dropStandIn() {
  if (newestPurpose_ != draftPurpose::standIn) return;
  cancelDrafts();
  newestPurpose_ = draftPurpose::exactFollows;
}

quint64 DraftHost::draftOnly(pictureRequest request) {
  startDraft(std::move(request), draftPurpose::panPreview);
  return generation_;
}

void DraftHost::startExact() {
  restTimer_.stop();
  if (!deferred_) return;
  pictureRequest request = std::move(*deferred_);
  deferred_.reset();
  exact_.startDraw(std::move(request));
}

void DraftHost::startDraft(pictureRequest request, draftPurpose purpose, draftLimits limits) {
  draftShownForNewest_ = false;
  newestPurpose_ = purpose;
  {
    std::lock_guard lock(mutex_);
    if (newestCancel_) newestCancel_->store(true);
    newestCancel_ = std::make_shared<std::atomic<bool>>(false);
    pending_ = job{++generation_, std::move(request), limits, newestCancel_};
  }
  wake_.notify_one();
}

void DraftHost::cancelDrafts() {
  std::lock_guard lock(mutex_);
  if (newestCancel_) newestCancel_->store(true);
  pending_.reset();
  ++generation_; // whatever is still on its way is dropped
}

void DraftHost::run() {
  for (;;) {
    job next;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quit_ || pending_; });
      if (quit_) return;
      next = std::move(*pending_);
      pending_.reset();
    }
    const drawContext context{next.cancel.get(), nullptr};
    std::shared_ptr<const RgbImage> picture;
    try {
      draftPicture draft = drawDraftPicture(next.request, context, next.limits);
      if (!draft.result.failure && draft.result.picture.painted)
        picture = std::make_shared<const RgbImage>(std::move(draft.result.picture.image));
    } catch (...) {
      // A draft that cannot be made is not shown; the exact draw reports the failure.
    }
    if (picture && !next.cancel->load()) emit workerDraft(next.generation, std::move(picture));
  }
}

void DraftHost::deliverDraft(quint64 generation, std::shared_ptr<const RgbImage> picture) {
  if (generation != generation_) return;
  if (newestPurpose_ == draftPurpose::exactFollows) {
    // The exact draw was started without waiting (the gesture ended): it shows itself.
    if (!deferred_ && !exact_.busy()) return;
    draftShownForNewest_ = true;
  }
  emit draftShown(std::move(picture), newestPurpose_, generation);
}

} // namespace kaleidra::gui
