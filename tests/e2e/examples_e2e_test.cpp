// End-to-end test of every shipped example opened from the command line, as a new user meets
// them: `kaleidra FILE.cfg` shows a picture at once (the exact one, or a draft where the
// file's work is over the auto draw limit), and after F5 the window shows, pixel for pixel,
// the picture kaleidra-render draws from the same file. Each example is drawn at a small
// size and with its points capped, so that the whole set stays quick; each is still the
// shipped file in every other key, on its own side of the draw limit. Run by run_e2e.sh,
// which starts a private Xvfb server for it.
//
// usage: examples_e2e_test KALEIDRA KALEIDRA-RENDER WORK-FOLDER EXAMPLES-FOLDER
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "e2e_support.h"

using namespace e2e;

namespace {

constexpr int pictureSide = 240;
// The work an example may keep, counted as the auto draw limit counts it (1,000,000 by
// default): twice the limit where a file is over it, so that each stays over or within.
constexpr double mostWork = 2e6, drawLimit = 1e6;

struct example {
  QString name;      // the file's base name
  QString file;      // the copy drawn, in the work folder
  bool overTheLimit; // its load shows a draft and waits for F5
  QImage expected;   // kaleidra-render's picture of the copy
};

// The example with its points capped and its image width set; every other line as shipped,
// line endings too.
std::optional<example> prepare(const QFileInfo &shipped) {
  QFile in(shipped.filePath());
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  QList<QByteArray> lines = in.readAll().split('\n');
  auto valueOf = [&](const QByteArray &key) -> std::optional<double> {
    for (const QByteArray &line : lines)
      if (line.startsWith(key + '=')) return line.mid(key.size() + 1).trimmed().toDouble();
    return std::nullopt;
  };
  const bool oversample = [&] {
    for (const QByteArray &line : lines)
      if (line.startsWith("oversample=")) return line.mid(11).trimmed() == "True";
    return false;
  }();
  const double points = valueOf("points").value_or(0);
  const double perPoint =
      oversample ? 16
      : valueOf("procedureIndex") == 6 // the KAM torus: its points per orbit over its step, a
          ? 1 / std::max(std::fabs(valueOf("a").value_or(1)), 1e-9)
          : 1;
  const double capped = std::min(points, std::floor(mostWork / perPoint));
  for (QByteArray &line : lines) {
    const QByteArray ending = line.endsWith('\r') ? "\r" : "";
    if (line.startsWith("points=") && capped < points)
      line = "points=" + QByteArray::number(static_cast<qint64>(capped)) + ending;
    if (line.startsWith("imageWidth="))
      line = "imageWidth=" + QByteArray::number(pictureSide) + ending;
  }
  example e;
  e.name = shipped.completeBaseName();
  e.file = work.filePath(shipped.fileName());
  e.overTheLimit = capped * perPoint > drawLimit;
  QFile out(e.file);
  if (!out.open(QIODevice::WriteOnly) || out.write(lines.join('\n')) < 0) return std::nullopt;
  return e;
}

// kaleidra-render's pictures of every copy, a few renderers at a time.
void render(std::vector<example> &examples) {
  constexpr std::size_t atOnce = 4;
  for (std::size_t first = 0; first < examples.size(); first += atOnce) {
    std::vector<std::unique_ptr<QProcess>> running;
    const std::size_t end = std::min(examples.size(), first + atOnce);
    for (std::size_t i = first; i < end; ++i) {
      running.push_back(std::make_unique<QProcess>());
      running.back()->start(renderer, {"--quiet", "--threads", "2", examples[i].file,
                                       work.filePath(examples[i].name + ".bmp")});
    }
    for (std::size_t i = first; i < end; ++i) {
      QProcess &p = *running[i - first];
      if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit ||
          p.exitCode() != 0) {
        fail(examples[i].name + ": kaleidra-render draws no picture: " +
             QString::fromLocal8Bit(p.readAllStandardError()));
        p.kill();
        p.waitForFinished(2000);
        continue;
      }
      examples[i].expected =
          QImage(work.filePath(examples[i].name + ".bmp")).convertToFormat(QImage::Format_RGB32);
    }
  }
}

bool lit(QRgb pixel, QRgb background) { return (pixel & 0xffffff) != (background & 0xffffff); }

int litPixels(const QImage &image, QRgb background) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += lit(image.pixel(x, y), background);
  return n;
}

// Whether `shown` is a picture of the figure `expected` shows, if not that picture: lit
// where a share of the figure's pixels would be, in some of the palette's colours (not a
// fill of another background). A draft's orbit is shorter: where the figure grows as its
// orbit goes on it is fitted larger, and its colours may differ.
bool showsAFigure(const QImage &shown, const QImage &expected) {
  const QRgb background = expected.pixel(0, 0);
  QSet<QRgb> colours;
  int shownLit = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (lit(shown.pixel(x, y), background)) {
        ++shownLit;
        if (colours.size() < 3) colours.insert(shown.pixel(x, y) & 0xffffff);
      }
  return shownLit >= std::max(1, litPixels(expected, background) / 100) && colours.size() >= 3;
}

// Waits until the picture's place in the window shows the figure, and returns what it
// shows; an empty image after the time-out.
QImage firstPicture(const QRect &place, const QImage &expected) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QImage shown = grabScreen().copy(place);
    if (showsAFigure(shown, expected)) return shown;
    QThread::msleep(200);
  }
  return QImage();
}

// File > Save Image As... into a bitmap, and the saved picture against `expected`. The
// document's picture is the exact one only once its draw has ended (a draft is shown in
// front of it): a picture still all background is saved again a little later.
void savedPictureIs(const QString &window, const example &e) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const QString path = work.filePath(QString("%1-saved-%2.bmp").arg(e.name).arg(attempt));
    xdotool({"key", "ctrl+s"});
    if (!chooseInFileDialog("^Save Image As$", path)) {
      fail(e.name + ": no Save Image As dialog appeared");
      return;
    }
    const bool saved = waitForFile(path);
    xdotool({"windowfocus", "--sync", window});
    if (!saved) {
      fail(e.name + ": the picture was not saved");
      return;
    }
    const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (picture == e.expected) {
      ++passed;
      return;
    }
    if (picture.size() == e.expected.size() && litPixels(picture, picture.pixel(0, 0)) > 0) {
      int differing = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
          differing += picture.pixel(x, y) != e.expected.pixel(x, y);
      fail(QString("%1: the saved picture differs from kaleidra-render's in %2 pixels")
               .arg(e.name)
               .arg(differing));
      return;
    }
    QThread::msleep(300);
  }
  fail(e.name + ": the exact draw did not end");
}

// Opens the example, checks what it shows at once, presses F5 and checks the exact picture.
// `pictureOffset` is where the picture lies in the window, once one was found.
void openAndRedraw(const example &e, std::optional<QPoint> &pictureOffset) {
  QProcess kaleidra;
  if (!startProgram(kaleidra, {e.file})) return;
  const auto found = findWindow("^Kaleidra$");
  if (!found) {
    fail(e.name + ": no Kaleidra window appeared");
    kaleidra.kill();
    kaleidra.waitForFinished(2000);
    return;
  }
  const QString window = *found;
  xdotool({"windowfocus", "--sync", window});
  xdotool({"mousemove", "0", "0"});

  // At once: the exact picture within the limit, a draft over it (looked for where the
  // exact pictures were found).
  bool exactBeforeTheRedraw = false;
  if (!e.overTheLimit) {
    if (const auto at = showsPicture(window, e.expected, e.name + "-at-once"))
      pictureOffset = *at - windowRect(window).topLeft();
  } else if (pictureOffset) {
    const QRect place(windowRect(window).topLeft() + *pictureOffset, e.expected.size());
    const QImage first = firstPicture(place, e.expected);
    if (first.isNull()) {
      grabScreen().save(work.filePath(e.name + "-draft-screen.png"));
      fail(e.name + ": over the draw limit, the window shows no draft before F5");
    } else {
      ++passed;
      exactBeforeTheRedraw = first.convertToFormat(QImage::Format_RGB32) == e.expected;
    }
  }

  xdotool({"key", "F5"});
  if (const auto at = showsPicture(window, e.expected, e.name)) {
    if (!pictureOffset) pictureOffset = *at - windowRect(window).topLeft();
    // A draft the same as the exact picture would pass the screen by itself: the saved
    // picture is the document's, drawn exactly.
    if (e.overTheLimit && exactBeforeTheRedraw) savedPictureIs(window, e);
  }

  kaleidra.terminate();
  if (!kaleidra.waitForFinished(10000)) {
    kaleidra.kill();
    kaleidra.waitForFinished(2000);
  }
  // The next example starts, as this one did, without a settings file.
  QFile::remove(work.filePath("Kaleidra.ini"));
}

} // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: examples_e2e_test KALEIDRA KALEIDRA-RENDER WORK-FOLDER EXAMPLES-FOLDER\n");
    return 2;
  }
  if (!preparePrograms(argv)) return 1;

  std::vector<example> examples;
  const QFileInfoList shipped =
      QDir(QString::fromLocal8Bit(argv[4])).entryInfoList({"*.cfg"}, QDir::Files, QDir::Name);
  for (const QFileInfo &f : shipped) {
    if (auto e = prepare(f))
      examples.push_back(*e);
    else
      fail(f.fileName() + ": cannot be copied");
  }
  if (examples.size() < 30) fail(QString("only %1 examples found").arg(examples.size()));
  render(examples);

  std::optional<QPoint> pictureOffset;
  for (const example &e : examples)
    if (!e.expected.isNull()) openAndRedraw(e, pictureOffset);

  std::printf("%zu examples, %d checks passed, %d failed\n", examples.size(), passed, failures);
  return failures == 0 ? 0 : 1;
}
