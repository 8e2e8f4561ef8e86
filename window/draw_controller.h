// The draw controller: one worker thread that owns the computation of the pictures. The
// newest request wins (a running draw is cancelled through its flag), progress and the
// finished picture come back to the window's thread by queued signals.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>

#include "document/document.h"
#include "window/newest_wins_worker.h"

namespace kaleidra::gui {

class DrawController : public QObject, public drawHost {
  Q_OBJECT

public:
  explicit DrawController(QObject *parent = nullptr);
  // Cancels the running draw and waits for the worker to end.
  ~DrawController() override;

  void startDraw(pictureRequest request) override;
  void abortDraw() override;
  void cancelDraw() override;

  // The newest request has neither been delivered nor dropped yet.
  bool busy() const { return generation_ > settled_; }
  // The worker is inside a draw right now (superseded or cancelled draws included).
  bool workerDrawing() const { return worker_.running(); }

  // Progress reports reach the window at most this often.
  static constexpr int progressIntervalMs = 30;
  // A long draw shows its plot pass as it fills (drawSnapshot); read when a draw starts.
  std::atomic<bool> showsProgress{true};

signals:
  // A draw was asked for (emitted at once, on the caller's thread); `total` is the count
  // its progress runs up to.
  void drawStarted(quint64 total);
  // The newest draw's count, throttled.
  void drawProgress(quint32 count);
  // The newest draw's result, whole.
  void drawFinished(std::shared_ptr<kaleidra::pictureResult> result);
  // The newest draw was cancelled: no result will come.
  void drawDropped();
  // The newest draw's plot pass so far, painted (a long draw's progressive picture).
  void drawSnapshot(std::shared_ptr<const kaleidra::RgbImage> picture);
  void workerSnapshot(quint64 generation, std::shared_ptr<const kaleidra::RgbImage> picture);

  // From the worker to this object's thread; filtered there by generation.
  void workerProgress(quint64 generation, quint32 count);
  void workerFinished(quint64 generation, std::shared_ptr<kaleidra::pictureResult> result);

private:
  newestWinsWorker::announcement draw(quint64 generation, const pictureRequest &request,
                                      const std::atomic<bool> &cancel);
  void deliverProgress(quint64 generation, quint32 count);
  void deliverResult(quint64 generation, std::shared_ptr<pictureResult> result);

  // Touched only on the window's thread.
  quint64 generation_ = 0; // the newest request's
  quint64 settled_ = 0;    // requests up to here are delivered or dropped

  newestWinsWorker worker_; // last: it stops before the rest goes
};

} // namespace kaleidra::gui
