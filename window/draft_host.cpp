// The draft worker and the rest that lets the exact draw follow.
#include "window/draft_host.h"

#include "render/draft_picture.h"
#include "window/draw_controller.h"

namespace kaleidra::gui {

DraftHost::DraftHost(DrawController &exact, std::function<bool()> enabled, QObject *parent)
    : QObject(parent), exact_(exact), enabled_(std::move(enabled)), restTimer_(this) {
  qRegisterMetaType<std::shared_ptr<const kaleidra::RgbImage>>();
  restTimer_.setObjectName("draftRestTimer");
  restTimer_.setSingleShot(true);
  restTimer_.setInterval(restMs);
  connect(&restTimer_, &QTimer::timeout, this, &DraftHost::startExact);
  connect(this, &DraftHost::workerDraft, this, &DraftHost::deliverDraft, Qt::QueuedConnection);
}

DraftHost::~DraftHost() = default;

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

void DraftHost::showDraft(pictureRequest request) { startStandIn(std::move(request), false); }

void DraftHost::recolorDraft(pictureRequest request) { startStandIn(std::move(request), true); }

void DraftHost::startStandIn(pictureRequest request, bool sameFigure) {
  // Longer than a gesture's step: this draft is what the user looks at until they redraw.
  const draftLimits standing{std::chrono::microseconds(250000), std::chrono::microseconds(100000)};
  startDraft(std::move(request), draftPurpose::standIn, standing);
  emit standInRequested(sameFigure);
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
  const quint64 generation = ++generation_;
  worker_.post([this, generation, request = std::move(request),
                limits](const std::atomic<bool> &cancel) -> newestWinsWorker::announcement {
    const drawContext context{&cancel, nullptr};
    std::shared_ptr<const RgbImage> picture;
    try {
      draftPicture draft = drawDraftPicture(request, context, limits);
      if (!draft.result.failure && draft.result.picture.painted)
        picture = std::make_shared<const RgbImage>(std::move(draft.result.picture.image));
    } catch (...) {
      // A draft that cannot be made is not shown; the exact draw reports the failure.
    }
    if (picture && !cancel.load()) emit workerDraft(generation, std::move(picture));
    return {};
  });
}

void DraftHost::cancelDrafts() {
  worker_.dropAll();
  ++generation_; // whatever is still on its way is dropped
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
