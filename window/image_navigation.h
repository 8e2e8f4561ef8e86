// The mouse, wheel and keys on the image: the zoom rectangle, hold-to-zoom, the right
// button's zoom out, panning with a held double click, turning a 3-D picture with the
// middle button (or Ctrl and the left button), the size handle on the image's
// frame, the angle buttons, fitting the image to the window, and Back and Forward through
// the views. The arithmetic is the document's (document/navigation.h); this holds the
// gestures, their timers and what is drawn over the image while they last.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>

#include "document/navigation.h"
#include "render/rgb_image.h"

class QAction;
class QMouseEvent;
class QTimer;
class QWheelEvent;
class QKeyEvent;

namespace kaleidra::gui {

class GestureOverlay;
class MainWindow;

class ImageNavigation : public QObject {
  Q_OBJECT
public:
  // Hold delay and repeat interval of the hold-to-zoom, and the pause after the last
  // wheel notch or key of a burst before its one draw.
  static constexpr int holdDelayMs = 500, repeatMs = 40, burstPauseMs = 60;
  // The repeat of a held zoom that shows drafts: a little over 25 pictures a second.
  static constexpr int draftRepeatMs = 36;

  explicit ImageNavigation(MainWindow &window);
  ~ImageNavigation() override;

  // The side the image may take beside the control panel and above the status bar.
  int imageRoomSide() const;
  // The smallest client area that keeps the control panel off the picture.
  QSize minimumClientSize() const;
  // FitImageToWindow: shrinks a larger image to the room, and redraws in auto redraw.
  void fitImageToWindow();
  // View > Fit Image to Window: the image takes the room, larger or smaller, and redraws.
  void growImageToWindow();
  void turnView(angleButton button);
  void goBack();
  void goForward();
  // A configuration Discover found becomes the current one, with its colouring and view,
  // as one Back/Forward entry.
  void adopt(const searchConfiguration &found);
  // Values alone (a point of the parameter map), fitted, as one Back/Forward entry.
  void adopt(int procedureIndex, const std::array<std::string, 9> &params,
             const std::string &points);

  viewHistory history;
  QAction *fitImageItem = nullptr, *backItem = nullptr, *forwardItem = nullptr;

  // Gesture state, readable by the tests.
  bool zoomRectActive() const { return zoomRectActive_; }
  QRect focusRect() const { return focusRect_; }
  bool panning() const { return panning_; }
  bool turning() const { return turning_; }
  // A draft of a moving pan is shown: the status bar says "Draft" until the exact picture.
  bool showsPanDraft() const { return panDraftShown_; }
  bool resizingImage() const { return resizingImage_; }
  QTimer *zoomTimer() const { return zoomTimer_.get(); }
  QTimer *burstTimer() const { return burstTimer_; }

  // A draft of a gesture's step is shown: a held zoom takes its next step.
  void onDraftShown();
  // The draft of a moving pan asked for as `generation`: it is shifted under the pointer.
  void panDraftShown(std::shared_ptr<const kaleidra::RgbImage> picture, quint64 generation);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void imageMouseDown(QMouseEvent *event);
  void imageMouseMove(QMouseEvent *event);
  void imageMouseUp(QMouseEvent *event);
  void imageWheel(QWheelEvent *event);
  bool imageKey(QKeyEvent *event);
  void panelMouseDown(QMouseEvent *event);
  void panelMouseMove(QMouseEvent *event);
  void panelMouseUp();
  void zoomInTick();
  void zoomOutTick();
  void onDrawEnded();
  void startZoomTimer(bool zoomIn, bool running);
  // The view of a held zoom at this moment: the view where the hold began, zoomed by the
  // speed in time since then.
  imageGeometry heldZoomView(bool zoomIn);
  // Turning by hand: the press that starts it, and a move of the pointer.
  bool startTurning(QMouseEvent *event);
  void turnTo(const QPoint &at);
  // Drafts: whether a hold step waits for the draft of the step before; the timer after a
  // step (running: it goes on).
  bool holdStepWaits();
  void rearmHoldStep(bool running);
  // A wheel notch or key: the view changes now, one draw follows the burst.
  void burstChange();
  void showOverlay();
  void updateHistoryItems();
  void addMenuItems();
  void decorateAngleButtons();
  // Runs a handler's body as the window's own handlers do: no exception crosses the event
  // loop, and the window shows the document afterwards.
  template <class F> void act(F &&body);
  // A position on the image widget in image pixels.
  QPoint imagePointOf(const QPointF &widgetPoint) const;

  MainWindow &window_;
  GestureOverlay *overlay_ = nullptr;
  std::uint16_t pressX_ = 0, pressY_ = 0;
  worldPoint pressWorld_;
  bool animationWasRunning_ = false;
  bool zoomRectActive_ = false;
  QRect focusRect_;
  std::unique_ptr<QTimer> zoomTimer_;
  // A held zoom's clock and the view it started from (taken at its first step).
  QElapsedTimer holdClock_;
  bool holdMoving_ = false;
  float holdScale_ = 0, holdX_ = 0, holdY_ = 0;
  // The hold timer waits for the step's draw to end before the next 40 ms.
  bool rearmAfterDraw_ = false;
  // The view before the gesture went into the history once.
  bool gestureRemembered_ = false;
  bool panning_ = false;
  // The pan's picture stays shifted until the new view's draw has ended.
  bool panShownUntilDrawn_ = false;
  QImage panBitmap_;
  QPoint panShift_;
  bool panDraftShown_ = false;
  // Turning by hand: the angles at the press.
  bool turning_ = false;
  viewAngles turnFrom_;
  bool resizingImage_ = false;
  int wheelAngle_ = 0;
  QTimer *burstTimer_ = nullptr;
  // Drafts: a held zoom steps every 40 ms from the start of each step, once the step
  // before shows its draft; the burst of wheel notches drew its drafts already; a moving
  // pan's draft and the shift it was made for.
  bool zoomingIn_ = true, stepShown_ = true, stepWaiting_ = false;
  bool burstDrafted_ = false;
  quint64 panDraftGeneration_ = 0;
  QPoint panDraftShift_, panDrawnShift_;

  friend class GestureOverlay;
};

} // namespace kaleidra::gui
