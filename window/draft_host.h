// Drafts while exploring: the document's draw host in the window. A draw asked for by a
// continuous gesture (a held zoom, a wheel notch, a drag in the preview, ...) first shows a
// draft from a worker of its own; the exact draw follows once the input has rested, the
// newest request winning. Every other draw goes straight to the draw controller.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "document/document.h"
#include "engine/draft_driver.h"
#include "render/rgb_image.h"
#include "window/newest_wins_worker.h"

namespace kaleidra::gui {

class DrawController;

class DraftHost : public QObject, public drawHost {
  Q_OBJECT

public:
  // The exact draw follows a draft once no request came for this long.
  static constexpr int restMs = 150;
  // What a shown draft stands for.
  // standIn: a loaded file the auto draw limit keeps from drawing, until a draw replaces it.
  enum class draftPurpose { exactFollows, panPreview, standIn };

  // enabled: whether drafts are wanted now (the option "draft pictures while exploring").
  DraftHost(DrawController &exact, std::function<bool()> enabled, QObject *parent = nullptr);
  ~DraftHost() override;

  // While a scope lives, the draws the document starts are steps of a continuous gesture.
  class continuousScope {
  public:
    explicit continuousScope(DraftHost &host) : host_(host) { ++host_.continuous_; }
    ~continuousScope() { --host_.continuous_; }
    continuousScope(const continuousScope &) = delete;
    continuousScope &operator=(const continuousScope &) = delete;

  private:
    DraftHost &host_;
  };
  [[nodiscard]] continuousScope continuous() { return continuousScope(*this); }
  bool draftsWanted() const { return enabled_(); }

  void startDraw(pictureRequest request) override;
  void abortDraw() override;
  void cancelDraw() override;
  bool drawShownAsDraft() const override;
  void showDraft(pictureRequest request) override;
  void recolorDraft(pictureRequest request) override;
  // The picture a stand-in draft was made for has changed: one still on its way is dropped.
  void dropStandIn();

  // A draft of `request` alone, no exact draw after it (the picture of a pan as it
  // moves); returns the number its draftShown will carry.
  quint64 draftOnly(pictureRequest request);
  // An exact draw waits for the input to rest.
  bool exactDeferred() const { return deferred_.has_value(); }

signals:
  // The newest draft, painted; `generation` is draftOnly's number for a pan's.
  void draftShown(std::shared_ptr<const kaleidra::RgbImage> picture,
                  kaleidra::gui::DraftHost::draftPurpose purpose, quint64 generation);
  // showDraft (sameFigure false) or recolorDraft (true) was asked for (emitted at once, on
  // the window's thread).
  void standInRequested(bool sameFigure);
  // From the worker, filtered on this object's thread.
  void workerDraft(quint64 generation, std::shared_ptr<const kaleidra::RgbImage> picture);

private:
  void startStandIn(pictureRequest request, bool sameFigure);
  void startDraft(pictureRequest request, draftPurpose purpose,
                  draftLimits limits = windowDraftLimits());
  void cancelDrafts();
  void startExact();
  void deliverDraft(quint64 generation, std::shared_ptr<const RgbImage> picture);

  DrawController &exact_;
  std::function<bool()> enabled_;
  int continuous_ = 0;
  QTimer restTimer_;
  std::optional<pictureRequest> deferred_;
  bool draftShownForNewest_ = false;

  // Touched only on the window's thread.
  quint64 generation_ = 0;
  draftPurpose newestPurpose_ = draftPurpose::exactFollows;

  newestWinsWorker worker_; // last: it stops before the rest goes
};

} // namespace kaleidra::gui
