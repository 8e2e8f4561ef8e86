// End-to-end test of the window's command line and of a screen of device pixel ratio 2:
// `kaleidra --help` and `--version` answer without a display, and `kaleidra FILE.cfg` run
// with QT_SCALE_FACTOR=2 shows that file's picture with one device pixel per image pixel:
// the screen holds kaleidra-render's picture of the file, pixel for pixel. Run by
// run_e2e.sh, which starts a private Xvfb server for it.
//
// usage: desktop_e2e_test KALEIDRA KALEIDRA-RENDER WORK-FOLDER EXAMPLES-FOLDER
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <cstdio>

#include "e2e_support.h"

using namespace e2e;

namespace {

// The program asked for help or its version with no display at all.
void answersWithoutADisplay() {
  struct row {
    QString option, start;
  };
  for (const row &r : {row{"--help", "Usage: "}, row{"--version", "kaleidra "}}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(program, {r.option});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      fail(r.option + ": no answer without a display");
      continue;
    }
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    if (!out.startsWith(r.start))
      fail(r.option + " printed: " + out);
    else
      ++passed;
  }
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: desktop_e2e_test KALEIDRA KALEIDRA-RENDER WORK-FOLDER EXAMPLES-FOLDER\n");
    return 2;
  }
  if (!preparePrograms(argv)) return 1;
  answersWithoutADisplay();

  const QString cfg = QDir(QString::fromLocal8Bit(argv[4])).filePath("07-lorenz-two-lobe.cfg");
  const QString png = work.filePath("lorenz.png");
  if (!run(renderer, {"--quiet", cfg, png})) {
    fail("kaleidra-render cannot draw the example");
    return 1;
  }
  QImage expected(png);
  expected = expected.convertToFormat(QImage::Format_RGB32);

  QProcess kaleidra;
  QProcessEnvironment env = programEnvironment();
  env.insert("QT_SCALE_FACTOR", "2");
  if (!startProgram(kaleidra, {cfg}, env)) return 1;
  const auto found = findWindow("^Kaleidra$");
  if (!found) {
    fail("no Kaleidra window appeared");
    kaleidra.kill();
    return 1;
  }
  const QString window = *found;
  // The whole picture, each of its pixels once: as many distinct device pixels as the
  // image has, not a quarter of them blown up.
  showsPicture(window, expected, "lorenz-at-ratio-2");
  const QRect bounds = windowRect(window);
  if (!QGuiApplication::primaryScreen()->geometry().contains(bounds))
    fail("the window runs off the screen");
  else
    ++passed;

  kaleidra.terminate();
  if (!kaleidra.waitForFinished(10000)) kaleidra.kill();
  std::printf("%d checks passed, %d failed\n", passed, failures);
  return failures == 0 ? 0 : 1;
}
