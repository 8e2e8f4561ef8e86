// Latency while exploring, in the real main window on the offscreen platform, driven by
// synthetic events: wheel notches, a drag in the parameter preview and a held zoom, each
// as before (an exact draw per step, no progressive picture: "off") and with drafts and
// progressive pictures ("on"). It prints, per procedure at its example settings:
//   event -> changed picture (median over the events of a gesture),
//   pictures a second during a held zoom at 1 M points,
//   last event -> exact picture, beside the exact draw's own time (+ the 150 ms rest),
// and then a draft of 10 M Hopalong points at 800 x 800 beside the exact draw.
//   bench_latency [EXAMPLES_DIR [PROCEDURE]]
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/draft_picture.h"
#include "render/draw_picture.h"
#include "widgets/panels.h"
#include "window/draft_host.h"
#include "window/draw_controller.h"
#include "window/image_navigation.h"
#include "window/main_window.h"
#include "window/options_dialog.h"

#ifndef KALEIDRA_EXAMPLES_DIR
#define KALEIDRA_EXAMPLES_DIR "examples"
#endif

namespace {

using kaleidra::Document;
using kaleidra::pictureRequest;
using kaleidra::gui::MainWindow;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Runs the event loop until `done` holds or `ms` pass; false on the time-out.
bool waitFor(const std::function<bool()> &done, int ms = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
  }
  return true;
}

void pause(int ms) {
  QElapsedTimer clock;
  clock.start();
  waitFor([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

struct windowUnderTest {
  std::unique_ptr<MainWindow> form;
  int finished = 0; // exact results delivered

  bool idle() const {
    return !form->drawController().busy() && !form->draftHost().exactDeferred() &&
           !form->showsInterimPicture();
  }

  explicit windowUnderTest(const std::string &config, bool drafts, const char *points) {
    form = std::make_unique<MainWindow>();
    form->resize(1100, 800);
    form->show();
    QApplication::setActiveWindow(form.get());
    waitFor([&] { return !form->firstActivation && idle(); });
    QObject::connect(&form->drawController(), &kaleidra::gui::DrawController::drawFinished,
                     form.get(), [this] { ++finished; });
    form->optionsDialog->draftPicturesCheck->setChecked(drafts);
    // Off: the window as it was, no draft and no progressive picture.
    form->drawController().showsProgress = drafts;
    // The examples hold more points than the default limit: every gesture draws here.
    form->document().setAutoDrawLimitText("2000000000");
    form->readConfiguration(QString::fromStdString(config));
    waitFor([&] { return idle(); });
    // Oversampling switched auto redraw off in the examples that use it.
    form->document().setAutoRedrawBox(true);
    if (points) {
      Document &doc = form->document();
      doc.setOversampleBox(false);
      doc.setAutoRedrawBox(true);
      doc.setPointsText(points);
      doc.drawImage();
      waitFor([&] { return idle(); });
    }
  }

  QImage shown() const { return form->imageView->picture().copy(); }

  // Sends the event, then waits for the picture to change: milliseconds (or -1).
  template <class Send> double toChangedPicture(Send send) {
    const QImage before = shown();
    QElapsedTimer clock;
    clock.start();
    send();
    if (!waitFor([&] { return shown() != before; }, 10000)) return -1;
    return clock.nsecsElapsed() / 1e6;
  }

  // The moment of an event, for the time to the exact picture of its request.
  struct mark {
    QElapsedTimer clock;
    int finished;
  };
  mark now() const {
    mark m{{}, finished};
    m.clock.start();
    return m;
  }
  // Until the window has shown its exact picture and stayed so for half a second (no draw
  // running, waiting behind a draft or due from a burst): the time the picture came.
  double toExactPicture(const mark &since) {
    auto quiet = [&] { return idle() && !form->imageNavigation->burstTimer()->isActive(); };
    double idleSince = quiet() ? since.clock.nsecsElapsed() / 1e6 : -1;
    waitFor([&] {
      const double now = since.clock.nsecsElapsed() / 1e6;
      if (!quiet()) {
        idleSince = -1;
        return false;
      }
      if (idleSince < 0) idleSince = now;
      return now - idleSince > 500;
    });
    return idleSince;
  }

  void wheel(QPoint at, int notches) {
    QWidget *image = form->imageView;
    QWheelEvent event(at, image->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(image, &event);
  }

  void mouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
             Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
  }
};

struct figures {
  double wheelMs = 0, wheelExactMs = 0, dragMs = 0, dragExactMs = 0, zoomFps = 0, zoomExactMs = 0,
         drawMs = 0, drawMillionMs = 0, draftMs = 0, draftMillionMs = 0, orbitsMs = 0;
};

// A window draft of the document's state by itself: the whole picture, and the orbits alone.
double draftMs(MainWindow &form, double *orbitsMs = nullptr) {
  std::vector<double> times, orbits;
  for (int k = 0; k < 7; ++k) {
    const pictureRequest request = form.document().makeRequest();
    auto start = std::chrono::steady_clock::now();
    (void)kaleidra::drawDraftPicture(request, {}, kaleidra::windowDraftLimits());
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    kaleidra::drawOutcome outcome{request.previous, request.draw.geometry, {}};
    start = std::chrono::steady_clock::now();
    kaleidra::runDraftDriver(request.draw, outcome, {}, kaleidra::windowDraftLimits());
    orbits.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  if (orbitsMs) *orbitsMs = median(orbits);
  return median(times);
}

double exactDrawMs(MainWindow &form) {
  std::vector<double> times;
  for (int k = 0; k < 3; ++k) {
    const pictureRequest request = form.document().makeRequest();
    const auto start = std::chrono::steady_clock::now();
    (void)kaleidra::drawPicture(request, {});
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  return median(times);
}

figures measure(const std::string &config, bool drafts) {
  figures f;
  {
    windowUnderTest w(config, drafts, nullptr);
    f.drawMs = exactDrawMs(*w.form);
    f.draftMs = draftMs(*w.form, &f.orbitsMs);
    // Wheel notches, 100 ms apart, in and out around the middle.
    const QPoint middle(w.form->imageView->width() / 2, w.form->imageView->height() / 2);
    std::vector<double> latencies;
    windowUnderTest::mark last = w.now();
    for (int n = 0; n < 8; ++n) {
      last = w.now();
      latencies.push_back(w.toChangedPicture([&] { w.wheel(middle, n % 2 ? -1 : 1); }));
      pause(100);
    }
    f.wheelMs = median(latencies);
    f.wheelExactMs = w.toExactPicture(last);
    // A drag in the parameter preview, a step of 2 pixels every 60 ms.
    QWidget *preview = w.form->previewView;
    const QPoint centre(preview->width() / 2, preview->height() / 2);
    latencies.clear();
    w.mouse(preview, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    w.toExactPicture(w.now());
    for (int n = 1; n <= 8; ++n) {
      const QPoint at = centre + QPoint(n % 2 ? 2 : 0, n % 2 ? 0 : 2);
      last = w.now();
      latencies.push_back(w.toChangedPicture(
          [&] { w.mouse(preview, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }));
      pause(60);
    }
    w.mouse(preview, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    f.dragMs = median(latencies);
    f.dragExactMs = w.toExactPicture(last);
  }
  {
    // A held zoom at 1 M points: the pictures shown in two seconds after the first step.
    windowUnderTest w(config, drafts, "1000000");
    windowUnderTest::mark last = w.now();
    f.drawMillionMs = exactDrawMs(*w.form);
    f.draftMillionMs = draftMs(*w.form);
    QWidget *image = w.form->imageView;
    const QPoint middle(image->width() / 2, image->height() / 2);
    const QImage start = w.shown();
    w.mouse(image, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    waitFor([&] { return w.shown() != start; }, 20000);
    // Pictures shown: drafts and exact pictures (a zoom into an empty middle shows the same
    // background again, so the pixels alone would not count them).
    int pictures = 0;
    QObject context;
    QObject::connect(&w.form->draftHost(), &kaleidra::gui::DraftHost::draftShown, &context,
                     [&] { ++pictures; });
    QObject::connect(&w.form->drawController(), &kaleidra::gui::DrawController::drawFinished,
                     &context, [&] { ++pictures; });
    QElapsedTimer clock;
    clock.start();
    pause(2000);
    f.zoomFps = pictures / (clock.nsecsElapsed() / 1e9);
    last = w.now();
    w.mouse(image, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
    f.zoomExactMs = w.toExactPicture(last);
  }
  return f;
}

double draw10MHopalong(bool draft) {
  pictureRequest r;
  kaleidra::procedureRow row;
  const int hopalong = kaleidra::procedureIndexOf(kaleidra::startProcedureItem);
  kaleidra::setRowDefaults(row, hopalong);
  r.draw.procedureIndex = hopalong;
  r.draw.params = row.params;
  r.draw.points = "10000000";
  r.draw.rotation = row.rotation;
  r.draw.integrator = row.integrator;
  r.draw.geometry.imageWidth = r.draw.geometry.imageHeight = 800;
  r.draw.threads = 0;
  r.coloring.palette = std::make_shared<kaleidra::appliedPalette>(kaleidra::defaultPalette());
  std::vector<double> times;
  for (int k = 0; k < 5; ++k) {
    const auto start = std::chrono::steady_clock::now();
    if (draft)
      (void)kaleidra::drawDraftPicture(r, {}, kaleidra::rendererDraftLimits());
    else
      (void)kaleidra::drawPicture(r, {});
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  return median(times);
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::string folder = argc > 1 ? argv[1] : KALEIDRA_EXAMPLES_DIR;
  // Wakes the waiting loops every millisecond.
  QTimer tick;
  tick.start(1);

  struct subject {
    const char *name, *file;
  };
  const subject subjects[] = {{"Hopalong", "02-hopalong-lace.cfg"},
                              {"Lorenz two lobe", "07-lorenz-two-lobe.cfg"},
                              {"Pickover", "16-pickover-disc.cfg"},
                              {"Icon", "17-icon-trefoil.cfg"}};
  std::printf("%-16s %-7s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n", "procedure", "drafts",
              "draw ms", "wheel ms", "->exact", "drag ms", "->exact", "1M draw", "zoom fps",
              "->exact", "draft ms", "(orbits)", "1M draft");
  // A second argument keeps the procedures whose name holds it.
  const std::string only = argc > 2 ? argv[2] : "";
  for (const subject &s : subjects) {
    if (std::string(s.name).find(only) == std::string::npos) continue;
    for (bool drafts : {false, true}) {
      const figures f = measure(folder + "/" + s.file, drafts);
      std::printf("%-16s %-7s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f\n",
                  s.name, drafts ? "on" : "off", f.drawMs, f.wheelMs, f.wheelExactMs, f.dragMs,
                  f.dragExactMs, f.drawMillionMs, f.zoomFps, f.zoomExactMs, f.draftMs, f.orbitsMs,
                  f.draftMillionMs);
      std::fflush(stdout);
    }
  }
  const double exact = draw10MHopalong(false), draft = draw10MHopalong(true);
  std::printf("\nHopalong, 10 M points, 800 x 800: exact %.0f ms, draft %.0f ms (%.2f of the "
              "exact draw)\n",
              exact, draft, draft / exact);
  return 0;
}
