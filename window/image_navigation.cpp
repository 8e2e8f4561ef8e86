// Gestures on the image and its frame, the angle buttons, fitting the image to the
// window, and the view history's menu items.
#include "window/image_navigation.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "widgets/panels.h"
#include "window/component_names.h"
#include "window/draft_host.h"
#include "window/draw_controller.h"
#include "window/main_window.h"

namespace kaleidra::gui {

namespace {

// Design size of the client area below which the control panel would cover the image.
constexpr int smallestClientWidth = 316 + 8 + 160, smallestClientHeight = 26 + 8 + 300;

// The palette keeps red in the lowest byte, unlike QRgb, so the bytes are taken apart by hand:
// 0x00FF8000 gives red 0, green 128, blue 255.
QColor backgroundOf(const Document &doc) {
  const std::uint32_t rgb = doc.view().coloring.palette->paletteBackground.rgb;
  return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

// The glyphs of the angle buttons: a triangle pointing the way the view turns, a dot for
// the reset.
QIcon angleGlyph(angleButton button, int side) {
  QPixmap pixmap(side, side);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 40));
  // The glyph keeps a margin of a fifth of the side. For side 20, a is 4, b is 16 and m is 10, so
  // the up triangle has its tip at (10, 4) and its base from (4, 14) to (16, 14).
  const qreal a = side * 0.2, b = side * 0.8, m = side / 2.0;
  QPolygonF shape;
  switch (button) {
  case angleButton::up:
    shape << QPointF(m, a) << QPointF(b, b - a / 2) << QPointF(a, b - a / 2);
    break;
  case angleButton::down:
    shape << QPointF(m, b) << QPointF(b, a + a / 2) << QPointF(a, a + a / 2);
    break;
  case angleButton::left:
    shape << QPointF(a, m) << QPointF(b - a / 2, a) << QPointF(b - a / 2, b);
    break;
  case angleButton::right:
    shape << QPointF(b, m) << QPointF(a + a / 2, a) << QPointF(a + a / 2, b);
    break;
  case angleButton::center:
    p.drawEllipse(QPointF(m, m), side * 0.2, side * 0.2);
    // The dot is already painted, so this case returns before the drawPolygon that the triangles
    // share.
    return QIcon(pixmap);
  }
  p.drawPolygon(shape);
  return QIcon(pixmap);
}

} // namespace

// Drawn over the image while a gesture lasts: the dotted zoom rectangle, or the picture
// shifted under the pointer on the palette background while panning.
class GestureOverlay : public QWidget {
public:
  // As a child of the image it covers the picture, and being transparent for the mouse it lets
  // presses through to the image view, where the navigation's event filter takes them.
  GestureOverlay(ImageNavigation &navigation, QWidget *image)
      : QWidget(image), navigation_(navigation) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

protected:
  // Keeps no state of its own: each paint reads the navigation's gesture fields, so whoever
  // changes them must call update() or showOverlay().
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    const ImageNavigation &n = navigation_;
    // The gesture's positions are image pixels, which are device pixels.
    const qreal ratio = n.window_.imagePixelRatio();
    // With a ratio of 2, a widget 400 wide is painted as 800 units, one for each device pixel.
    p.scale(1 / ratio, 1 / ratio);
    if (n.panning_ || n.panShownUntilDrawn_) {
      p.fillRect(QRectF(0, 0, width() * ratio, height() * ratio),
                 backgroundOf(n.window_.document()));
      // The bitmap may be a draft that already contains part of the shift, so just the rest is
      // applied: with a draft made at 30 and the pointer now at 50, it is painted at 20.
      p.drawImage(n.panShift_ - n.panDrawnShift_, n.panBitmap_);
    }
    if (n.zoomRectActive_ && n.focusRect_.topLeft() != n.focusRect_.bottomRight()) {
      // A solid white line under black dots keeps the rectangle visible on dark and light pictures
      // alike.
      p.setPen(QPen(Qt::white));
      p.drawRect(n.focusRect_);
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.drawRect(n.focusRect_);
    }
  }

private:
  ImageNavigation &navigation_;
};

// Frame for changes to the document: guarded catches what body throws, and the local object's
// destructor brings the controls and history items up to date on success and failure alike. On a
// failure it runs during unwinding, before the message box appears. An exception leaving that
// destructor would end the program, so the two calls in it must not throw.
template <class F> void ImageNavigation::act(F &&body) {
  guarded(&window_, [&] {
    struct showAfterwards {
      ImageNavigation *navigation;
      ~showAfterwards() {
        navigation->window_.syncFromDocument();
        navigation->updateHistoryItems();
      }
    } show{this};
    body();
  });
}

// Needs a window whose image view, panel, buttons, timers and draw controller exist already. The
// overlay is made before the event filter is installed, because the filter's Resize case uses it.
ImageNavigation::ImageNavigation(MainWindow &window) : QObject(&window), window_(window) {
  setObjectName("imageNavigation");
  overlay_ = new GestureOverlay(*this, window.imageView);
  window.imageView->installEventFilter(this);
  window.imageView->setFocusPolicy(Qt::ClickFocus);
  window.imagePanel->installEventFilter(this);
  // Without tracking, moves arrive only while a button is held, and panelMouseMove could not
  // change the cursor on approach to the frame.
  window.imagePanel->setMouseTracking(true);

  burstTimer_ = new QTimer(this);
  burstTimer_->setObjectName("burstDrawTimer");
  // Each start() puts the timeout off again, so a quick series of wheel notches or keys ends in
  // one timeout after the last of them.
  burstTimer_->setSingleShot(true);
  burstTimer_->setInterval(burstPauseMs);
  connect(burstTimer_, &QTimer::timeout, this, [this] {
    // The wheel has already asked for its draw when drafts are on; the timeout then merely marks
    // the end of the burst.
    if (std::exchange(burstDrafted_, false)) return;
    act([&] { window_.document().drawImage(); });
  });

  DrawController *controller = &window.drawController();
  connect(controller, &DrawController::drawFinished, this, &ImageNavigation::onDrawEnded);
  // A dropped draw must count as an end too, or a held zoom and a released pan waiting for it
  // would hang.
  connect(controller, &DrawController::drawDropped, this, &ImageNavigation::onDrawEnded);

  window.centralWidget()->setMinimumSize(minimumClientSize());
  addMenuItems();
  decorateAngleButtons();
  updateHistoryItems();
}

// The overlay paints from this object's gesture state, so it goes with it.
ImageNavigation::~ImageNavigation() { delete overlay_; }

void ImageNavigation::addMenuItems() {
  QMenu *view = window_.menuBar()->findChild<QMenu *>(componentName::viewMenu);
  // Without a View menu the items are not made; updateHistoryItems tests backItem for this case.
  if (!view) return;
  view->addSeparator();
  fitImageItem = view->addAction(tr("Fit Image to Window"));
  fitImageItem->setObjectName("fitImageItem");
  backItem = view->addAction(tr("Back"));
  backItem->setObjectName("backItem");
  backItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
  forwardItem = view->addAction(tr("Forward"));
  forwardItem->setObjectName("forwardItem");
  forwardItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
  connect(fitImageItem, &QAction::triggered, this, &ImageNavigation::growImageToWindow);
  connect(backItem, &QAction::triggered, this, &ImageNavigation::goBack);
  connect(forwardItem, &QAction::triggered, this, &ImageNavigation::goForward);
}

void ImageNavigation::decorateAngleButtons() {
  const int side = window_.viewUpButton->width();
  struct angleControl {
    QPushButton *button;
    angleButton turn;
    QString hint;
  };
  for (const angleControl &c :
       {angleControl{window_.viewUpButton, angleButton::up, tr("turn up")},
        angleControl{window_.viewDownButton, angleButton::down, tr("turn down")},
        angleControl{window_.viewLeftButton, angleButton::left, tr("turn left")},
        angleControl{window_.viewRightButton, angleButton::right, tr("turn right")},
        angleControl{window_.viewCenterButton, angleButton::center,
                     tr("reset the viewing angles")}}) {
    c.button->setEnabled(true);
    c.button->setIcon(angleGlyph(c.turn, side));
    c.button->setIconSize(QSize(side - 4, side - 4));
    c.button->setToolTip(c.hint);
    // The lambda outlives the loop's temporary list, so it captures a copy of the turn instead of
    // a reference into c.
    const angleButton turn = c.turn;
    connect(c.button, &QPushButton::clicked, this, [this, turn] { turnView(turn); });
  }
}

void ImageNavigation::updateHistoryItems() {
  if (!backItem) return;
  backItem->setEnabled(history.canGoBack(window_.document()));
  forwardItem->setEnabled(history.canGoForward(window_.document()));
}

// ---- Fitting the image ----------------------------------------------------------------------

QSize ImageNavigation::minimumClientSize() const {
  // At scale 1 this is 484 by 334: the widths 316 + 8 + 160 and the heights 26 + 8 + 300.
  const DesignScale &s = window_.designScale();
  return {s(smallestClientWidth), s(smallestClientHeight)};
}

// The square must end before the control panel on the right and the status bar below, so the
// nearer one counts: with x 472 and y 504 it is 472, less the frame. The positions are widget
// pixels and mean something only once the client area is laid out.
int ImageNavigation::imageRoomSide() const {
  return imageSideForRoom(window_.toImagePixels(
      std::min(window_.controlPanel->x(), window_.statusPanels->y()) - window_.panelFrameWidth));
}

void ImageNavigation::fitImageToWindow() {
  act([&] {
    Document &doc = window_.document();
    // The size is adjusted first, whether or not auto redraw is in force; the draw follows only if
    // it is. Nothing is remembered here, so this adjustment is no step in the view history.
    if (shrinkImageTo(doc, imageRoomSide()) && doc.view().autoRedrawInForce) doc.drawImage();
  });
}

void ImageNavigation::growImageToWindow() {
  act([&] {
    Document &doc = window_.document();
    const int room = window_.toImagePixels(
        std::min(window_.controlPanel->x(), window_.statusPanels->y()) - window_.panelFrameWidth);
    // Clamped before the cast, so that a room outside the 16-bit range cannot wrap. Unlike
    // fitImageToWindow, this takes the room as the new side whether the image gets larger or
    // smaller, and draws even without auto redraw.
    const auto side = static_cast<std::uint16_t>(std::clamp(room, smallestImageSide, 65535));
    history.remember(doc);
    doc.setImageSize(side, side);
    doc.showImageStatus();
    doc.drawImage();
  });
}

// ---- Angle buttons and history ------------------------------------------------------------------

void ImageNavigation::turnView(angleButton button) {
  act([&] {
    Document &doc = window_.document();
    // Remembered before the angles change, since Back has to return to the view before this turn.
    history.remember(doc);
    // The qualified name reaches the free function; unqualified, the member of the same name would
    // hide it.
    kaleidra::turnView(doc, button);
    window_.UpdatePreviewFromEdits();
    // Not read again, but it has to stay alive until drawImage has been called, so the call is
    // made while the host's continuous state is held. The held zoom, the turning drag, the wheel
    // and the size handle do the same.
    const auto continuous = window_.draftHost().continuous();
    doc.drawImage();
  });
}

void ImageNavigation::goBack() {
  act([&] {
    // The preview is refreshed only when there was a view to go back to; act updates the menu
    // items in either case.
    if (history.goBack(window_.document())) window_.UpdatePreviewFromEdits();
  });
}

void ImageNavigation::adopt(int procedureIndex, const std::array<std::string, 9> &params,
                            const std::string &points) {
  act([&] {
    // The history is handed to adoptConfiguration, so no remember call stands here as it does in
    // the other changes.
    adoptConfiguration(window_.document(), history, procedureIndex, params, points);
    window_.UpdatePreviewFromEdits();
  });
}

void ImageNavigation::adopt(const searchConfiguration &found) {
  act([&] {
    adoptConfiguration(window_.document(), history, found);
    window_.UpdatePreviewFromEdits();
  });
}

void ImageNavigation::goForward() {
  act([&] {
    if (history.goForward(window_.document())) window_.UpdatePreviewFromEdits();
  });
}

// ---- Events -------------------------------------------------------------------------------------

bool ImageNavigation::eventFilter(QObject *watched, QEvent *event) {
  if (watched == window_.imageView) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends press, release, double click, release, so the second press of a double click comes
    // as its own type; imageMouseDown uses the type to tell a pan from a zoom.
    case QEvent::MouseButtonDblClick:
      imageMouseDown(static_cast<QMouseEvent *>(event));
      return true;
    case QEvent::MouseMove: imageMouseMove(static_cast<QMouseEvent *>(event)); return true;
    case QEvent::MouseButtonRelease: imageMouseUp(static_cast<QMouseEvent *>(event)); return true;
    case QEvent::Wheel: imageWheel(static_cast<QWheelEvent *>(event)); return true;
    case QEvent::KeyPress: return imageKey(static_cast<QKeyEvent *>(event));
    case QEvent::Resize: overlay_->setGeometry(window_.imageView->rect()); return false;
    default: return false;
    }
  }
  if (watched == window_.imagePanel) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: panelMouseDown(static_cast<QMouseEvent *>(event)); return true;
    case QEvent::MouseMove: panelMouseMove(static_cast<QMouseEvent *>(event)); return true;
    case QEvent::MouseButtonRelease: panelMouseUp(); return true;
    default: return false;
    }
  }
  return false;
}

void ImageNavigation::showOverlay() {
  // Visibility follows from these three flags alone, so the gesture code calls this after changing
  // one of them.
  const bool shown = panning_ || panShownUntilDrawn_ || zoomRectActive_;
  overlay_->setGeometry(window_.imageView->rect());
  overlay_->setVisible(shown);
  if (shown) {
    overlay_->raise();
    overlay_->update();
  }
}

QPoint ImageNavigation::imagePointOf(const QPointF &widgetPoint) const {
  return {window_.toImagePixels(widgetPoint.x()), window_.toImagePixels(widgetPoint.y())};
}

void ImageNavigation::startZoomTimer(bool zoomIn, bool running) {
  // Each press gets a fresh timer, which also discards the previous one with its connection. The
  // first step waits for holdDelayMs; rearmHoldStep sets the shorter pace afterwards.
  zoomTimer_ = std::make_unique<QTimer>();
  zoomTimer_->setObjectName("zoomTimer");
  zoomTimer_->setInterval(holdDelayMs);
  connect(zoomTimer_.get(), &QTimer::timeout, this,
          zoomIn ? &ImageNavigation::zoomInTick : &ImageNavigation::zoomOutTick);
  rearmAfterDraw_ = false;
  holdMoving_ = false;
  zoomingIn_ = zoomIn;
  // No step is outstanding yet; with false here the first tick would wait for a draft that nobody
  // asked for.
  stepShown_ = true;
  stepWaiting_ = false;
  // A timer that is not started leaves the press at its single step.
  if (running) zoomTimer_->start();
}

imageGeometry ImageNavigation::heldZoomView(bool zoomIn) {
  const Document &doc = window_.document();
  imageGeometry g = doc.view().geometry;
  // The first step of a hold records the view and starts the clock; startZoomTimer cleared
  // holdMoving_ for this. For a right press that view already includes the step made by the press
  // itself.
  if (!holdMoving_) {
    holdMoving_ = true;
    holdScale_ = g.imageScale;
    holdX_ = g.xOffset;
    holdY_ = g.yOffset;
    holdClock_.start();
  }
  // Each step shows the zoom reached by now, from the view the hold began with: the speed
  // is one in time, and the first step already moves by a repeat's worth.
  const double seconds = static_cast<double>(holdClock_.elapsed() + repeatMs) / 1000.0;
  // The time rather than the number of steps sets the factor, so slow draws make steps larger, not
  // the zoom slower. With a repeat of 40 ms, a step 460 ms into the hold takes the factor for 0.5
  // s.
  const long double factor = heldZoomFactor(doc.view().options.heldZoomSpeed, seconds);
  // Restarting from the recorded view replaces what earlier steps set, so their factors and
  // rounding do not pile up.
  g.imageScale = holdScale_;
  g.xOffset = holdX_;
  g.yOffset = holdY_;
  // Zooming out moves the offsets whatever auto center says, as its single step does.
  zoomBy(g, pressWorld_, zoomIn ? factor : 1 / factor, !zoomIn || !doc.view().autoCenter);
  return g;
}

// Returns true when a tick comes before the last step's draft has shown. The timer is stopped and
// the step noted in stepWaiting_, and onDraftShown carries it out; this keeps steps from queueing
// up faster than they can be seen. Without drafts no step waits here.
bool ImageNavigation::holdStepWaits() {
  if (!window_.draftHost().draftsWanted() || stepShown_) return false;
  // The step before has not shown its draft yet: this one follows it at once.
  if (zoomTimer_) zoomTimer_->stop();
  stepWaiting_ = true;
  return true;
}

void ImageNavigation::rearmHoldStep(bool running) {
  // The button may have been released meanwhile, and imageMouseUp removes the timer.
  if (!zoomTimer_) return;
  zoomTimer_->stop();
  zoomTimer_->setInterval(repeatMs);
  if (window_.draftHost().draftsWanted()) {
    // The next step comes a repeat after this one began, or when its draft shows if later.
    stepShown_ = false;
    // Qt's default coarse timer may stray by some 5 percent, which would show as uneven motion at
    // this pace.
    zoomTimer_->setTimerType(Qt::PreciseTimer);
    zoomTimer_->setInterval(draftRepeatMs);
    if (running) zoomTimer_->start();
    return;
  }
  // The next step follows the end of this step's draw by 40 ms.
  rearmAfterDraw_ = running;
}

void ImageNavigation::imageMouseDown(QMouseEvent *event) {
  const QPoint at = imagePointOf(event->position());
  Document &doc = window_.document();
  pressX_ = static_cast<std::uint16_t>(at.x());
  pressY_ = static_cast<std::uint16_t>(at.y());
  // The world point under the press is fixed before the view changes. Zooms are made around it and
  // pans keep it under the pointer, so it must not be computed again during the gesture.
  pressWorld_ = worldAt(doc.view().geometry, pressX_, pressY_);
  // The animation would change the view under the gesture; imageMouseUp starts it again if it was
  // running.
  animationWasRunning_ = window_.animateTimer->isActive();
  window_.animateTimer->stop();
  gestureRemembered_ = false;
  // Turning is asked first, because Ctrl with the left button would otherwise start a zoom
  // rectangle.
  if (startTurning(event)) return;
  if (event->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonDblClick) {
    panning_ = true;
    panShownUntilDrawn_ = false;
    zoomRectActive_ = false;
    zoomTimer_.reset();
    window_.imageView->setCursor(Qt::ClosedHandCursor);
    // The pan moves a copy of the picture, so it does not depend on what the view displays later.
    panBitmap_ = window_.imageView->picture().copy();
    panDrawnShift_ = panDraftShift_ = QPoint();
    panDraftShown_ = false;
    const QSize shown(window_.toImagePixels(window_.imageView->width()),
                      window_.toImagePixels(window_.imageView->height()));
    // The picture can differ in size from the view, for instance after a resize without a redraw;
    // scaling makes its pixels match the shifts.
    if (panBitmap_.size() != shown) panBitmap_ = panBitmap_.scaled(shown);
    panShift_ = QPoint();
    showOverlay();
  } else if (event->button() == Qt::LeftButton) {
    // A left press starts both a hold and a rectangle, and the first to happen wins: two pixels of
    // movement remove the timer in imageMouseMove, while a tick clears the rectangle in
    // zoomInTick.
    startZoomTimer(true, true);
    zoomRectActive_ = true;
    focusRect_ = QRect(QPoint(pressX_, pressY_), QPoint(pressX_, pressY_));
    showOverlay();
  } else if (event->button() == Qt::RightButton) {
    act([&] {
      history.remember(doc);
      // The hold that may follow belongs to this step; zoomOutTick adds no entry to the history.
      gestureRemembered_ = true;
      stopAutoResize(doc);
      imageGeometry zoomed = doc.view().geometry;
      zoomStep(zoomed, pressWorld_, false, !doc.view().autoCenter);
      doc.setView(zoomed);
      doc.drawImage();
    });
    startZoomTimer(false, doc.view().autoRedrawInForce);
  }
}

void ImageNavigation::zoomInTick() {
  if (holdStepWaits()) return;
  // The hold has won over the rectangle, so the release must not zoom to it.
  zoomRectActive_ = false;
  showOverlay();
  act([&] {
    Document &doc = window_.document();
    // Only the first tick is remembered, making the whole hold one step back.
    if (!gestureRemembered_) history.remember(doc);
    gestureRemembered_ = true;
    // With auto center on, the driver centres the orbit anyway; the offsets move only
    // without it, so that the pressed point stays under the pointer.
    stopAutoResize(doc);
    doc.setView(heldZoomView(true));
    const auto continuous = window_.draftHost().continuous();
    doc.drawImage();
  });
  // In auto redraw only.
  rearmHoldStep(window_.document().view().autoRedrawInForce);
}

void ImageNavigation::zoomOutTick() {
  if (holdStepWaits()) return;
  act([&] {
    Document &doc = window_.document();
    // The view was remembered at the press, before its first step.
    doc.setView(heldZoomView(false));
    const auto continuous = window_.draftHost().continuous();
    doc.drawImage();
  });
  // Ticks of this kind come only in auto redraw, as imageMouseDown starts the timer only then, so
  // the repeat needs no further test.
  rearmHoldStep(true);
}

void ImageNavigation::onDrawEnded() {
  // Another draw is still under way; its end will call this again.
  if (window_.drawController().busy()) return;
  // A step whose draft never showed (it failed) goes on once its exact draw has ended.
  if (!stepShown_ && !window_.draftHost().exactDeferred()) onDraftShown();
  if (zoomTimer_ && rearmAfterDraw_) {
    rearmAfterDraw_ = false;
    zoomTimer_->start();
  }
  // The shifted picture stayed up after the release to bridge the time until the exact one. The
  // flag is cleared before showOverlay, which would otherwise keep the overlay visible.
  if (panShownUntilDrawn_) {
    panShownUntilDrawn_ = false;
    panBitmap_ = QImage();
    showOverlay();
    if (std::exchange(panDraftShown_, false)) window_.syncFromDocument();
  }
}

void ImageNavigation::onDraftShown() {
  stepShown_ = true;
  // stepShown_ must be true and stepWaiting_ cleared before the tick is called, or holdStepWaits
  // would send the step back to waiting. After a release there is no timer, and the waiting step
  // lapses.
  if (zoomTimer_ && std::exchange(stepWaiting_, false)) zoomingIn_ ? zoomInTick() : zoomOutTick();
}

void ImageNavigation::panDraftShown(std::shared_ptr<const RgbImage> picture, quint64 generation) {
  // Only the latest requested draft is taken. An earlier one was made for another shift and would
  // jump under the pointer.
  if (!(panning_ || panShownUntilDrawn_) || generation != panDraftGeneration_) return;
  // This QImage merely points into the picture's memory, which the shared pointer may release
  // after the call; copy() gives the overlay pixels of its own.
  panBitmap_ = QImage(picture->bits(), picture->width(), picture->height(),
                      static_cast<qsizetype>(picture->stride()), QImage::Format_RGB888)
                   .copy();
  // The draft contains the shift it was requested for, so paintEvent has to subtract that shift
  // from now on.
  panDrawnShift_ = panDraftShift_;
  overlay_->update();
  if (!std::exchange(panDraftShown_, true)) window_.syncFromDocument();
}

void ImageNavigation::imageMouseMove(QMouseEvent *event) {
  const QPoint at = imagePointOf(event->position());
  if (turning_) {
    turnTo(at);
  } else if (panning_) {
    act([&] {
      Document &doc = window_.document();
      if (!gestureRemembered_) history.remember(doc);
      gestureRemembered_ = true;
      stopAutoFit(doc);
    });
    // Measured from the press, not from the previous move: press at (100, 100), pointer at (130,
    // 90), shift (30, -10).
    panShift_ = QPoint(at.x() - pressX_, at.y() - pressY_);
    overlay_->update();
    // While it moves, the pan shows drafts of the view it would give.
    if (window_.draftHost().draftsWanted() && panShift_ != panDraftShift_) {
      act([&] {
        // The drafts work on a request built from the document; the document's own view stays as
        // it was until the release.
        pictureRequest request = window_.document().makeRequest();
        panTo(request.draw.geometry, pressWorld_, at.x(), at.y());
        // Automatic sizing or centring would replace the offsets that panTo has just set, and the
        // draft would not follow the pointer.
        request.draw.autoResize = request.draw.autoCenter = false;
        panDraftShift_ = panShift_;
        panDraftGeneration_ = window_.draftHost().draftOnly(std::move(request));
      });
    }
  } else if (zoomRectActive_) {
    if (std::abs(pressX_ - at.x()) <= 1 && std::abs(pressY_ - at.y()) <= 1) return;
    // A press that has moved two pixels draws a rectangle and never zooms by holding.
    zoomTimer_.reset();
    // The corners are sorted so that a drag in any direction works: from (200, 150) to (120, 180)
    // the rectangle runs from (120, 150) to (200, 180).
    focusRect_ = QRect(QPoint(std::min<int>(pressX_, at.x()), std::min<int>(pressY_, at.y())),
                       QPoint(std::max<int>(pressX_, at.x()), std::max<int>(pressY_, at.y())));
    overlay_->update();
  }
}

void ImageNavigation::imageMouseUp(QMouseEvent *event) {
  const QPoint at = imagePointOf(event->position());
  Document &doc = window_.document();
  if (turning_) {
    // The exact picture of the last angles follows once the drafts rest.
    turning_ = false;
    window_.imageView->setCursor(Qt::ArrowCursor);
  } else if (panning_) {
    panning_ = false;
    window_.imageView->setCursor(Qt::ArrowCursor);
    // Set before drawImage, because the end of that draw is what clears it in onDrawEnded.
    panShownUntilDrawn_ = true;
    act([&] {
      if (!gestureRemembered_) history.remember(doc);
      imageGeometry panned = doc.view().geometry;
      panTo(panned, pressWorld_, at.x(), at.y());
      doc.setView(panned);
      doc.drawImage();
    });
    showOverlay();
  } else if (zoomRectActive_) {
    zoomRectActive_ = false;
    act([&] {
      imageGeometry zoomed = doc.view().geometry;
      const QRect r = focusRect_;
      // A QRect built from two corner points returns exactly these from right() and bottom(), so
      // the corners go in unaltered. If the rectangle gives no zoom, nothing is remembered or
      // drawn, though stopAutoFit still applies.
      const bool zooms = zoomToRectangle(zoomed, r.left(), r.top(), r.right(), r.bottom());
      if (zooms) history.remember(doc);
      stopAutoFit(doc);
      if (zooms) {
        doc.setView(zoomed);
        doc.drawImage();
      }
    });
    showOverlay();
  }
  zoomTimer_.reset();
  // A draw still running at the release would otherwise set the hold going again when it ends.
  rearmAfterDraw_ = false;
  if (animationWasRunning_) window_.animateTimer->start();
  animationWasRunning_ = false;
}

bool ImageNavigation::startTurning(QMouseEvent *event) {
  const bool turnPress =
      event->button() == Qt::MiddleButton ||
      (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
  if (!turnPress || !turnsByHand(window_.document())) return false;
  turnFrom_ = currentAngles(window_.document());
  // A trial with no movement, its result discarded: it only finds out whether the angles can be
  // used, before the press is claimed for turning.
  try {
    (void)draggedAngles(turnFrom_, 0, 0, 1);
  } catch (const std::exception &) {
    // An angle that is no number is not turned; the press does what it does without.
    return false;
  }
  turning_ = true;
  panning_ = panShownUntilDrawn_ = false;
  zoomRectActive_ = false;
  zoomTimer_.reset();
  showOverlay();
  window_.imageView->setCursor(Qt::SizeAllCursor);
  return true;
}

void ImageNavigation::turnTo(const QPoint &at) {
  act([&] {
    Document &doc = window_.document();
    if (!turnsByHand(doc)) return;
    const imageGeometry &g = doc.view().geometry;
    // Each move turns from the angles at the press by the whole distance dragged, so returning to
    // the pressed point restores them. The shorter image side sets the measure.
    const viewAngles turned = draggedAngles(turnFrom_, at.x() - pressX_, at.y() - pressY_,
                                            std::min(g.imageWidth, g.imageHeight));
    const viewAngles now = currentAngles(doc);
    // Movement too small to alter the angles causes neither a draw nor an entry in the history.
    if (turned.theta == now.theta && turned.phi == now.phi) return;
    // The whole drag is one step back.
    if (!gestureRemembered_) history.remember(doc);
    gestureRemembered_ = true;
    setAngles(doc, turned);
    window_.UpdatePreviewFromEdits();
    const auto continuous = window_.draftHost().continuous();
    doc.drawImage();
  });
}

void ImageNavigation::imageWheel(QWheelEvent *event) {
  // Fine wheels and touchpads send parts of a notch, which are collected until they make 120.
  // Three events of 50 make 150: one notch, with 30 kept. Division truncates toward zero, so -150
  // likewise gives -1 and keeps -30.
  wheelAngle_ += event->angleDelta().y();
  const int notches = wheelAngle_ / 120;
  wheelAngle_ %= 120;
  if (notches == 0) return;
  const qreal ratio = window_.imagePixelRatio();
  const QPointF at = event->position() * ratio;
  act([&] {
    Document &doc = window_.document();
    // While the timer runs the burst is still going, so a series of notches is one step back.
    if (!burstTimer_->isActive()) history.remember(doc);
    // Zooming in stays around the pointer, as a held zoom does.
    if (notches > 0)
      stopAutoFit(doc);
    else
      stopAutoResize(doc);
    // Taken once before the loop, so that several notches zoom around the same point.
    const worldPoint pointed = worldAt(doc.view().geometry, at.x(), at.y());
    imageGeometry zoomed = doc.view().geometry;
    for (int n = 0; n < std::abs(notches); ++n)
      zoomStep(zoomed, pointed, notches > 0, !doc.view().autoCenter);
    doc.setView(zoomed);
    if (window_.draftHost().draftsWanted()) {
      // Every notch shows its draft at once; the exact draw follows the rest.
      doc.showImageStatus();
      burstDrafted_ = true;
      burstTimer_->start();
      const auto continuous = window_.draftHost().continuous();
      doc.drawImage();
    } else {
      burstChange();
    }
  });
}

bool ImageNavigation::imageKey(QKeyEvent *event) {
  // Alt with an arrow belongs to the Back and Forward menu items.
  if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
  Document &doc = window_.document();
  const int key = event->key();
  const bool zoomKey = key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus;
  const bool panKey =
      key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  if (!zoomKey && !panKey) return false;
  act([&] {
    if (!burstTimer_->isActive()) history.remember(doc);
    imageGeometry g = doc.view().geometry;
    if (zoomKey) {
      stopAutoResize(doc);
      // The keys have no pointer position to zoom around, so the view's own offsets serve as the
      // fixed point.
      zoomStep(g, {g.xOffset, g.yOffset}, key != Qt::Key_Minus, !doc.view().autoCenter);
    } else {
      // A tenth of the image, in the direction of the arrow.
      stopAutoFit(doc);
      const long double dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
      const long double dy = key == Qt::Key_Down ? -1 : key == Qt::Key_Up ? 1 : 0;
      // Image pixels divided by the scale are world units: at width 400 and scale 50, the right
      // arrow adds 400 / 10 / 50 = 0.8. As dx is a long double, the division by 10 keeps its
      // fraction.
      g.xOffset = static_cast<float>(g.xOffset + dx * g.imageWidth / 10 / g.imageScale);
      g.yOffset = static_cast<float>(g.yOffset + dy * g.imageHeight / 10 / g.imageScale);
    }
    doc.setView(g);
    burstChange();
  });
  return true;
}

void ImageNavigation::burstChange() {
  // Tells the timeout that this change has not been drawn, even if an earlier notch of the same
  // burst had its draft.
  burstDrafted_ = false;
  window_.document().showImageStatus();
  burstTimer_->start();
}

// ---- The size handle ------------------------------------------------------------------------

void ImageNavigation::panelMouseDown(QMouseEvent *) {
  // The cursor set by panelMouseMove decides whether the press is on the handle, so both places
  // have to use the same shape.
  if (window_.imagePanel->cursor().shape() != Qt::SizeFDiagCursor) return;
  resizingImage_ = true;
  gestureRemembered_ = false;
}

void ImageNavigation::panelMouseMove(QMouseEvent *event) {
  const QPoint at = event->position().toPoint();
  QWidget *frame = window_.imagePanel;
  const int band = window_.panelFrameWidth;
  frame->setCursor(at.x() > frame->width() - band || at.y() > frame->height() - band
                       ? Qt::SizeFDiagCursor
                       : Qt::ArrowCursor);
  if (!resizingImage_) return;
  // The image stays square, so the farther of the two directions sets the side: at (300, 420) with
  // a grab offset of 8 it is 412.
  int n = static_cast<std::int16_t>(std::max(at.x(), at.y()) - window_.panelGrabOffset);
  n = std::min(n, std::min(window_.controlPanel->x(), window_.statusPanels->y()) - band);
  // The lower limit comes last and so wins over the room in the window when that is smaller still.
  n = std::max(window_.toImagePixels(n), smallestImageSide);
  act([&] {
    Document &doc = window_.document();
    // Moves that leave the size alone stop here, so a press without a real change makes no entry
    // in the history.
    if (doc.view().geometry.imageWidth == n && doc.view().geometry.imageHeight == n) return;
    if (!gestureRemembered_) history.remember(doc);
    gestureRemembered_ = true;
    doc.setImageSize(n, n);
    doc.showImageStatus();
    const auto continuous = window_.draftHost().continuous();
    if (doc.view().autoRedrawInForce) doc.drawImage();
  });
}

void ImageNavigation::panelMouseUp() {
  resizingImage_ = false;
  window_.imagePanel->setCursor(Qt::ArrowCursor);
}

void MainWindow::FitImageToWindow() {
  // Does nothing as long as the window has no navigation object.
  if (imageNavigation) imageNavigation->fitImageToWindow();
}

} // namespace kaleidra::gui
