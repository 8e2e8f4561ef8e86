// End-to-end test of the palette tab and the palette editor on the real program: colour
// cycles, start position and stretch changed on the tab with the keyboard, a palette row
// moved in the editor, generated and applied with the mouse, then File > Save
// Configuration; kaleidra-render of that file must give exactly the picture on the screen.
// Run by run_e2e.sh, which starts a private Xvfb server for it.
//
// usage: palette_e2e_test KALEIDRA KALEIDRA-RENDER WORK-FOLDER
#include <QFile>

#include "e2e_support.h"

using namespace e2e;

namespace {

// Clicks at (x, y) of the screen, in the window that has the keyboard focus already: the
// keys that follow then go where the click went, in the order they were sent.
void clickAt(int x, int y) {
  xdotool({"mousemove", "--sync", QString::number(x), QString::number(y)});
  xdotool({"click", "1"});
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: palette_e2e_test KALEIDRA KALEIDRA-RENDER WORK-FOLDER\n");
    return 2;
  }
  if (!preparePrograms(argv)) return 1;

  QProcess kaleidra;
  if (!startProgram(kaleidra)) return 1;
  const auto mainWindow = findWindow("^Kaleidra$");
  if (!mainWindow) {
    fail("no Kaleidra window appeared");
    kaleidra.kill();
    return 1;
  }
  const QString window = *mainWindow;
  xdotool({"windowfocus", "--sync", window});
  // The start-up draw of Hopalong has ended once the window shows its picture.
  const Equation hopalong{
      "Hopalong", {}, 2, "Hopalong1", {"0.55", "0.09", "0.2", "-0.5", "0.4", "0.5"}, "10000", "2"};
  if (const auto start = rendered(hopalong, "start"))
    showsPicture(window, *start, "start");
  else
    fail("kaleidra-render draws no picture of the start-up state");

  // The Palette tab, third of the control panel's tabs at its top right.
  const QRect frame = windowRect(window);
  clickAt(frame.right() - 110, frame.top() + 37);
  // Clicking the tab puts the focus into its first edit, "color cycles".
  xdotool({"key", "ctrl+a"});
  xdotool({"type", "--delay", "100", "2.5"});
  xdotool({"key", "Tab"});
  xdotool({"key", "--delay", "100", "Right", "Right", "Right", "Page_Up"}); // 130 of 600
  xdotool({"key", "Tab"});
  xdotool({"key", "ctrl+a"});
  xdotool({"type", "--delay", "100", "0.5"});
  xdotool({"mousemove", "0", "0"});

  // Tools > Palette Editor...
  xdotool({"key", "--delay", "150", "alt+t", "Return"});
  const auto editorWindow = findWindow("^Palette Editor$");
  if (!editorWindow) {
    fail("no Palette Editor window appeared");
  } else {
    const QRect e = windowRect(*editorWindow);
    xdotool({"windowfocus", "--sync", *editorWindow});
    // Row 2's position cell (design: grid at 54,106; columns 38, 38, 64, 64; rows 25).
    clickAt(e.left() + 226, e.top() + 168);
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "100", "1.5"});
    clickAt(e.left() + 363, e.top() + 122); // generate
    clickAt(e.left() + 363, e.top() + 418); // apply
    // Out of the picture's way.
    xdotool({"windowmove", *editorWindow, "720", "540"});
    xdotool({"windowfocus", "--sync", window});
  }

  // File > Save Configuration...
  const QString cfg = work.filePath("palette-e2e.cfg");
  QFile::remove(cfg);
  xdotool({"key", "--delay", "150", "alt+f", "Down", "Return"});
  if (!chooseInFileDialog("^Save Configuration As$", cfg))
    fail("no Save Configuration As dialog appeared");
  if (!waitForFile(cfg)) {
    fail("the configuration was not saved");
  } else {
    QFile f(cfg);
    f.open(QIODevice::ReadOnly);
    const QByteArray text = f.readAll();
    for (const char *line : {"colorCycles=2.5\r\n", "stretch=0.5\r\n", "startPosition=1.3\r\n",
                             "palette=FF0000, 0|FFFF00, 1.5|00FF00, 2|"})
      if (!text.contains(line))
        fail(QString("the saved configuration lacks \"%1\"").arg(line));
      else
        ++passed;
    const QString png = work.filePath("palette-e2e.png");
    if (!run(renderer, {"--quiet", cfg, png}, 120000)) {
      fail("kaleidra-render draws no picture of the saved configuration");
    } else {
      const QImage expected = QImage(png).convertToFormat(QImage::Format_RGB32);
      showsPicture(window, expected, "palette-e2e");
    }
  }

  xdotool({"windowfocus", "--sync", window});
  xdotool({"key", "--delay", "100", "alt+f", "Up", "Return"});
  if (!kaleidra.waitForFinished(10000)) {
    kaleidra.kill();
    kaleidra.waitForFinished(2000);
  }
  std::printf("%d passed, %d failed\n", passed, failures);
  return failures ? 1 : 0;
}
