// End-to-end test of the real program on an X display: it picks equations from the
// Equation menu with the keyboard, types a parameter, explores a picture with the mouse and
// saves it, and checks that the window shows, pixel for pixel, the picture kaleidra-render
// draws from a configuration of the same state. Run by run_e2e.sh, which starts a private Xvfb
// server for it.
//
// usage: window_pixels_test KALEIDRA KALEIDRA-RENDER WORK-FOLDER [EXAMPLES-FOLDER]
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <optional>
#include <vector>

#include "e2e_support.h"

using namespace e2e;

namespace {

// Screen coordinates as xdotool takes them.
QStringList at(QPoint p) { return {QString::number(p.x()), QString::number(p.y())}; }

// Explores Hopalong with the mouse: a zoom rectangle, a pan with a held double click and
// two wheel notches; then File > Save Configuration, and kaleidra-render of the saved file
// must draw exactly the picture the window shows.
void exploreAndSave(const QString &window, const Equation &hopalong) {
  xdotool({"key", "--delay", "100", "alt+e", "Right", "Down", "Return"});
  const auto start = rendered(hopalong, "explore-start");
  if (!start) {
    fail("explore: kaleidra-render draws no picture");
    return;
  }
  const auto origin = showsPicture(window, *start, "explore-start");
  if (!origin) return;
  const QPoint o = *origin;
  xdotool(QStringList{"mousemove"} + at(o + QPoint(110, 120)) + QStringList{"mousedown", "1"} +
          QStringList{"mousemove"} + at(o + QPoint(150, 150)) + QStringList{"mousemove"} +
          at(o + QPoint(230, 210)) + QStringList{"mouseup", "1"});
  QThread::msleep(1500);
  xdotool(QStringList{"mousemove"} + at(o + QPoint(200, 200)) +
          QStringList{"click", "1", "mousedown", "1", "mousemove"} + at(o + QPoint(220, 190)) +
          QStringList{"mousemove"} + at(o + QPoint(245, 170)) + QStringList{"mouseup", "1"});
  QThread::msleep(1500);
  xdotool(QStringList{"mousemove"} + at(o + QPoint(150, 260)) +
          QStringList{"click", "--repeat", "2", "--delay", "30", "4"});
  QThread::msleep(2000);

  const QString saved = work.filePath("explored.cfg");
  QFile::remove(saved);
  xdotool({"mousemove", "0", "0"});
  xdotool({"key", "--delay", "100", "alt+f", "Down", "Return"});
  if (!chooseInFileDialog("^Save Configuration As$", saved)) {
    fail("explore: no Save Configuration dialog appeared");
    return;
  }
  waitForFile(saved);
  xdotool({"windowfocus", "--sync", window});
  const QString png = work.filePath("explored.png");
  if (!QFile::exists(saved) || !run(renderer, {"--quiet", saved, png}, 120000)) {
    fail("explore: no configuration saved, or kaleidra-render draws none from it");
    return;
  }
  const QImage expected = QImage(png).convertToFormat(QImage::Format_RGB32);
  if (expected == start->convertToFormat(QImage::Format_RGB32))
    fail("explore: the saved view is the starting view");
  showsPicture(window, expected, "explore-saved");
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: window_pixels_test KALEIDRA KALEIDRA-RENDER WORK-FOLDER "
                         "[EXAMPLES-FOLDER]\n");
    return 2;
  }
  if (!preparePrograms(argv)) return 1;

  QProcess kaleidra;
  if (!startProgram(kaleidra)) return 1;
  const auto found = findWindow("^Kaleidra$");
  if (!found) {
    fail("no Kaleidra window appeared");
    kaleidra.kill();
    return 1;
  }
  const QString window = *found;
  xdotool({"windowfocus", "--sync", window});
  // The pointer out of the way, so that it highlights no menu item while keys choose.
  xdotool({"mousemove", "0", "0"});

  const QStringList none;
  // Every equation with its defaults, reached through the menu: alt+e opens the Equation
  // menu on its first item, Right opens a submenu on its first item.
  auto down = [](int n) { return QStringList(n, "Down"); };
  auto in = [&](int item, int subitem) {
    return down(item) + QStringList{"Right"} + down(subitem) + QStringList{"Return"};
  };
  auto at = [&](int item) { return down(item) + QStringList{"Return"}; };
  const QStringList lorenz{"0.0", "1.57", "4.0", "11", "1.0", "0.020"};
  const std::vector<Equation> equations = {
      {"Hopalong",
       none,
       2,
       "Hopalong1",
       {"0.55", "0.09", "0.2", "-0.5", "0.4", "0.5"},
       "10000",
       "2"},
      {"Chip", in(0, 0), 1, "Chip1", {"-0.37", "0.21", "9.0", "8.0", "1.0"}, "20000", "1"},
      {"Martin", in(0, 2), 3, "Martin1", {"0.09", "0.07", "3.14", "1", "0"}, "20000", "1"},
      {"Quadruptwo",
       in(0, 3),
       4,
       "Quadruptwo1",
       {"-0.30", "0.78", "24", "1.0", "5.0"},
       "10000",
       "1"},
      {"Threeply", in(0, 4), 5, "Threeply1", {"0.23", "0.46", "5.0", "1.7", "1.0"}, "10000", "1"},
      {"KAM Torus", at(1), 6, "KAMTorus1", {"7.63", "5.00", "0.020", "1.5"}, "100", "10"},
      {"Lorenz two lobe", in(2, 0), 7, "twolobe1", lorenz, "10000", "4"},
      {"Lorenz three lobe", in(2, 1), 8, "threelobe1", lorenz, "10000", "4"},
      {"Lorenz four lobe",
       in(2, 2),
       9,
       "fourlobe1",
       {"0.0", "1.57", "3.8", "11", "1.0", "0.020"},
       "10000",
       "4"},
      {"Lorenz one lobe",
       in(2, 3),
       10,
       "onelobe1",
       {"0.0", "0.0", "3.5", "11", "1.0", "0.020"},
       "10000",
       "4"},
      {"Rossler",
       at(3),
       11,
       "Rossler1",
       {"0.0", "1.18", "0.20", "0.2", "5.7", "0.040"},
       "10000",
       "4"},
      {"Latoocarfian",
       in(4, 0),
       12,
       "original1",
       {"0.0", "0.0", "1.6", "3.0", "0.5", "0.8"},
       "10000",
       "4"},
      {"Latoocarfian mutation alpha",
       in(4, 1),
       13,
       "mutationa1",
       {"0.0", "0.0", "1.6", "1.5", "0.5"},
       "10000",
       "4"},
      {"Latoocarfian mutation beta",
       in(4, 2),
       14,
       "mutationb1",
       {"0.0", "0.0", "1.7", "1.6"},
       "10000",
       "4"},
      {"Latoocarfian mutation gamma",
       in(4, 3),
       15,
       "mutationg1",
       {"0.0", "0.0", "3.0", "2.0"},
       "10000",
       "4"},
      {"Pickover",
       in(4, 4),
       16,
       "Pickover1",
       {"0.0", "0.0", "2.6", "2.0", "1.3", "0.7"},
       "10000",
       "4"},
      {"Icon",
       in(5, 0),
       17,
       "Icon1",
       {"0.0", "0.0", "-2.5", "0.0", "0.9", "2.5", "0.0", "3"},
       "10000",
       "4"},
      {"Icon 2",
       in(5, 1),
       18,
       "Icon2",
       {"0.0", "0.0", "-1.0", "-0.02", "-0.75", "0.04", "1.5", "3", "24"},
       "10000",
       "4"},
  };

  int step = 0;
  for (const Equation &e : equations) {
    const QString name = QString("%1-%2").arg(++step).arg(QString(e.itemName));
    if (!e.menuKeys.isEmpty()) {
      xdotool(QStringList{"key", "--delay", "100", "alt+e"} + e.menuKeys);
    }
    const auto expected = rendered(e, name);
    if (!expected) {
      fail(name + ": kaleidra-render draws no picture");
      continue;
    }
    showsPicture(window, *expected, name);

    if (e.index == 6) {
      // Type a new step into the third edit: Tab moves from the range track bar to the
      // frame's edits, and entering an edit by Tab selects its text.
      xdotool({"key", "--delay", "100", "Tab", "Tab", "Tab"});
      xdotool({"type", "--delay", "150", "0.3"});
      Equation typed = e;
      typed.params[2] = "0.3";
      const QString typedName = name + "-typed";
      if (const auto picture = rendered(typed, typedName))
        showsPicture(window, *picture, typedName);
      else
        fail(typedName + ": kaleidra-render draws no picture");
    }
  }

  exploreAndSave(window, equations.front());

  // An example configuration through File > Load Configuration..., typed into the
  // dialog's file name field: the window draws what kaleidra-render draws from the file.
  if (argc == 5) {
    const QString example =
        QDir(QString::fromLocal8Bit(argv[4])).absoluteFilePath("07-lorenz-two-lobe.cfg");
    const QString png = work.filePath("example.png");
    if (!run(renderer, {"--quiet", example, png}, 120000)) {
      fail("example: kaleidra-render draws no picture");
    } else {
      xdotool({"key", "--delay", "100", "alt+f", "Down", "Down", "Return"});
      if (!chooseInFileDialog("^Load Configuration$", example)) {
        fail("example: no Load Configuration dialog appeared");
      } else {
        const QImage picture = QImage(png).convertToFormat(QImage::Format_RGB32);
        showsPicture(window, picture, "example");
        xdotool({"windowfocus", "--sync", window});
      }
    }
  }

  // Exit from the File menu: the window closes and the program ends.
  xdotool({"key", "--delay", "100", "alt+f", "Up", "Return"});
  if (kaleidra.waitForFinished(10000)) {
    ++passed;
  } else {
    fail("File > Exit does not end the program");
    kaleidra.kill();
    kaleidra.waitForFinished(2000);
  }

  std::printf("%d passed, %d failed\n", passed, failures);
  return failures ? 1 : 0;
}
