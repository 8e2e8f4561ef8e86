// What the end-to-end tests share: running helper programs and xdotool, grabbing the
// screen, and finding a rendered picture on it pixel for pixel.
#pragma once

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

namespace e2e {

inline QString program, renderer;
inline QDir work;

inline int passed = 0, failures = 0;

inline void fail(const QString &what) {
  std::fprintf(stderr, "FAIL: %s\n", qPrintable(what));
  ++failures;
}

// Runs a helper program to its end; its standard output, or nothing when it failed.
inline std::optional<QString> run(const QString &command, const QStringList &args,
                                  int timeoutMs = 30000) {
  QProcess p;
  p.start(command, args);
  if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit ||
      p.exitCode() != 0) {
    std::fprintf(stderr, "%s %s: %s\n", qPrintable(command), qPrintable(args.join(' ')),
                 qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));
    p.kill();
    p.waitForFinished(1000);
    return std::nullopt;
  }
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

inline bool xdotool(const QStringList &args) { return run("xdotool", args).has_value(); }

// The first visible window whose title matches `title` (a regular expression), once there is
// one or half a minute has passed.
inline std::optional<QString> findWindow(const QString &title) {
  const auto found = run("xdotool", {"search", "--sync", "--onlyvisible", "--name", title}, 30000);
  if (!found || found->trimmed().isEmpty()) return std::nullopt;
  return found->trimmed().split('\n').first();
}

// Types `path` into the file dialog titled `title` once it shows, and accepts it; false when
// no such dialog appeared.
inline bool chooseInFileDialog(const QString &title, const QString &path) {
  const auto dialog = findWindow(title);
  if (!dialog) return false;
  xdotool({"windowfocus", "--sync", *dialog});
  xdotool({"key", "ctrl+a"});
  xdotool({"type", "--delay", "20", path});
  xdotool({"key", "Return"});
  return true;
}

// Where `expected` appears in `screen` within `area`, if it does. Pixels that differ from
// the picture's top-left pixel are checked first, so most wrong places fail at once.
inline std::optional<QPoint> find(const QImage &screen, const QImage &expected, const QRect &area) {
  const QRgb background = expected.pixel(0, 0);
  std::vector<QPoint> marks;
  for (int y = 0; y < expected.height() && marks.size() < 64; y += 3)
    for (int x = 0; x < expected.width() && marks.size() < 64; x += 7)
      if (expected.pixel(x, y) != background) marks.emplace_back(x, y);
  const QRect within = area.intersected(screen.rect());
  for (int top = within.top(); top + expected.height() <= within.bottom() + 1; ++top) {
    for (int left = within.left(); left + expected.width() <= within.right() + 1; ++left) {
      bool candidate = true;
      for (const QPoint &m : marks)
        if (screen.pixel(left + m.x(), top + m.y()) != expected.pixel(m)) {
          candidate = false;
          break;
        }
      if (!candidate) continue;
      bool same = true;
      for (int y = 0; same && y < expected.height(); ++y) {
        const auto *s = reinterpret_cast<const QRgb *>(screen.constScanLine(top + y)) + left;
        const auto *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x)
          if (qRgb(qRed(s[x]), qGreen(s[x]), qBlue(s[x])) !=
              qRgb(qRed(e[x]), qGreen(e[x]), qBlue(e[x]))) {
            same = false;
            break;
          }
      }
      if (same) return QPoint(left, top);
    }
  }
  return std::nullopt;
}

inline QImage grabScreen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
      QImage::Format_RGB32);
}

inline QRect windowRect(const QString &window) {
  const auto out = run("xdotool", {"getwindowgeometry", "--shell", window});
  QRect r;
  if (!out) return r;
  int x = 0, y = 0, w = 0, h = 0;
  for (const QString &line : out->split('\n')) {
    const QStringList kv = line.split('=');
    if (kv.size() != 2) continue;
    if (kv[0] == "X") x = kv[1].toInt();
    if (kv[0] == "Y") y = kv[1].toInt();
    if (kv[0] == "WIDTH") w = kv[1].toInt();
    if (kv[0] == "HEIGHT") h = kv[1].toInt();
  }
  return QRect(x, y, w, h);
}

// Waits until the window shows `expected`, and says where; on a time-out keeps the last
// screen beside it.
inline std::optional<QPoint> showsPicture(const QString &window, const QImage &expected,
                                          const QString &name) {
  QImage screen;
  for (int attempt = 0; attempt < 150; ++attempt) {
    screen = grabScreen();
    if (const auto at = find(screen, expected, windowRect(window))) {
      ++passed;
      return at;
    }
    QThread::msleep(200);
  }
  screen.save(work.filePath(name + "-screen.png"));
  fail(QString("%1: the window does not show the rendered picture (the screen and the "
               "picture are kept when KALEIDRA_E2E_KEEP names a folder)")
           .arg(name));
  return std::nullopt;
}

// A configuration of the state the window is in after choosing an equation with its
// default parameters (and the colouring, palette and switches it starts with).
struct Equation {
  const char *label;
  QStringList menuKeys; // after alt+e
  int index;
  const char *itemName;
  QStringList params; // x ... g
  const char *points;
  const char *scrollPosition;
};

inline QString configuration(const Equation &e) {
  static const char *keys[] = {"x", "y", "a", "b", "c", "d", "e", "f", "g"};
  QString text = QString("[Name]\r\nname=%1\r\nprocedureName=%2\r\nprocedureIndex=%3\r\n")
                     .arg(e.label, e.itemName)
                     .arg(e.index);
  text += "[Parameters]\r\n";
  for (int k = 0; k < 9; ++k)
    text += QString("%1=%2\r\n").arg(keys[k], k < e.params.size() ? e.params[k] : QString());
  text += QString("scrollPosition=%1\r\n").arg(e.scrollPosition);
  text += QString("[Display]\r\ncolorCycles=1.0\r\nstartPosition=0\r\nstretch=0.0\r\npoints=%1\r\n"
                  "autoResize=True\r\nautoCenter=True\r\n")
              .arg(e.points);
  text += "[Size&Position]\r\nimageWidth=400\r\n";
  return text;
}

inline std::optional<QImage> rendered(const Equation &e, const QString &name) {
  const QString cfg = work.filePath(name + ".cfg"), png = work.filePath(name + ".png");
  QFile f(cfg);
  if (!f.open(QIODevice::WriteOnly)) return std::nullopt;
  f.write(configuration(e).toUtf8());
  f.close();
  if (!run(renderer, {"--size", "400", "--quiet", cfg, png}, 120000)) return std::nullopt;
  QImage image(png);
  if (image.isNull()) return std::nullopt;
  return image.convertToFormat(QImage::Format_RGB32);
}

// Waits until `path` is there (files are written whole and renamed into place) or a minute
// has passed.
inline bool waitForFile(const QString &path) {
  for (int i = 0; i < 600; ++i) {
    if (QFile::exists(path)) return true;
    QThread::msleep(100);
  }
  return false;
}

// Takes the renderer and the work folder from the arguments and copies the program into the
// work folder, so that no settings file of an earlier run lies beside it.
inline bool preparePrograms(char **argv) {
  renderer = QString::fromLocal8Bit(argv[2]);
  work = QDir(QString::fromLocal8Bit(argv[3]));
  program = work.filePath("kaleidra");
  QFile::remove(program);
  if (!QFile::copy(QString::fromLocal8Bit(argv[1]), program)) {
    fail("cannot copy the program");
    return false;
  }
  QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
  return true;
}

// The program on the X server at the design resolution, where design units are pixels.
inline QProcessEnvironment programEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("QT_FONT_DPI", "120");
  return env;
}

// Starts the program copy in the work folder with `args`; false (and a failure) when it does
// not start.
inline bool startProgram(QProcess &kaleidra, const QStringList &args = {},
                         const QProcessEnvironment &environment = programEnvironment()) {
  kaleidra.setProcessEnvironment(environment);
  kaleidra.setWorkingDirectory(work.path());
  kaleidra.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  kaleidra.start(program, args);
  if (!kaleidra.waitForStarted(10000)) {
    fail("the program does not start");
    return false;
  }
  return true;
}

} // namespace e2e
