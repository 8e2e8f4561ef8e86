// The About box: its controls, its picture and the system figures it shows.
#include "window/about_box.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>

#include "numbers/number_text.h"
#include "render/color_index.h"
#include "widgets/design_scale.h"
#include "window/main_window.h"

namespace kaleidra::gui {

namespace {

// The colour count given to colorIndex for every plotted point. What comes back is used as an
// index into the table built from rainbowText(), so that table must reach every index colorIndex
// can return for this count.
constexpr std::int32_t aboutColorCount = 1536;

// The rainbow's seven rows: row i's red is f((i + 4) mod 6), green f((i + 2) mod 6), blue
// f(i mod 6), f(k) = 255 (Round(k / 3) mod 2); written as the palette text they make.
std::string rainbowText() {
  // Over k = 0 to 5 this gives 0, 0, 255, 255, 255, 0. Row 0 therefore takes f(4), f(2), f(0) and
  // reads "FFFF00, 0|", row 1 reads "00FF00, 1|", and row 6 repeats the colour of row 0, which
  // closes the cycle.
  auto f = [](int k) { return 255 * (static_cast<int>(std::nearbyint(k / 3.0)) % 2); };
  std::string text;
  char row[32];
  for (int i = 0; i <= 6; ++i) {
    std::snprintf(row, sizeof row, "%02X%02X%02X, %d|", f((i + 4) % 6), f((i + 2) % 6), f(i % 6),
                  i);
    text += row;
  }
  return text + "000000";
}

// MemAvailable counts what the system would free for a program; older kernels lack it.
std::uint64_t availableMemoryBytes(const struct sysinfo &info) {
  // The file is read as triples of key, number and unit. A line without a unit would upset the
  // grouping, but MemAvailable stands near the top, ahead of such lines. If the file can't be
  // opened the loop doesn't run and the fallback below answers.
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes >> unit)
    if (key == "MemAvailable:") return kilobytes * 1024;
  return static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
}

} // namespace

TColorArray buildAboutColorTable() { return applyPaletteText(rainbowText()).colorTable; }

// Plots orbits of a rotated quadratic map, one orbit per value of t, coloured by t. The three
// random numbers in [0, 1) vary the look: r1 gives 1 to 2 colour cycles, r2 a start position from
// 0 to 6, and r3 an angle from 7.61 to 7.66 radians. The same arguments give the same picture.
RgbImage drawAboutPicture(double r1, double r2, double r3, int pixelsPerInch, int width, int height,
                          const TColorArray &colorTable) {
  const float colorCycles = static_cast<float>(r1 + 1);
  const float startPosition = static_cast<float>(6 * r2);
  const long double theta = 7.61L + r3 * 5 / 100.0L;
  const long double sinTheta = std::sin(theta), cosTheta = std::cos(theta);
  // Zero marks a pixel no orbit has touched, so colour indices are stored plus one.
  std::vector<std::int32_t> cells(static_cast<std::size_t>(width) * height, 0);

  // The iteration count grows with the square of the resolution, as the number of pixels does, to
  // keep the density of dots similar. At 120 pixels per inch the ratio is 0.75 and 112.5 rounds to
  // the even 112; at 96 it is 0.6, giving 72.
  const long double ratio = pixelsPerInch / 120.0L * 0.75L;
  const int iterations = static_cast<int>(std::nearbyint(ratio * ratio * 200));
  const float xMin = -1.0267733f, xMax = 1.4995096f, yMin = -1.0267733f, yMax = 1.3812765f;
  // Takes the smaller of the two axis scales, so the whole range fits undistorted. For 300 by 300
  // the x range of about 2.526 decides, giving about 118.75 pixels per unit.
  const float scale =
      static_cast<float>(height / std::max(static_cast<long double>(xMax - xMin) * height / width,
                                           static_cast<long double>(yMax - yMin)));
  const float xc = (xMax + xMin) / 2, yc = (yMax + yMin) / 2;
  // The colour range's top is the last value the orbit parameter takes.
  float top = 0;
  while (top < 5) top = top + 0.02f;

  // Repeats the float additions that produced top, so the last t equals top exactly and no t
  // passed to colorIndex lies above its range. The step comes before the use, so the first orbit
  // has t = 0.02.
  float t = 0;
  while (t < 5) {
    t = t + 0.02f;
    // Each orbit starts on the diagonal; the start itself is neither plotted nor tested for
    // escape.
    long double x = t / 3.0L, y = x;
    for (int i = 0; i < iterations; ++i) {
      const long double q = x * x - y;
      // Both new coordinates need the old x, so they are computed before either is stored.
      const long double nx = x * cosTheta + q * sinTheta;
      const long double ny = x * sinTheta - q * cosTheta;
      x = nx;
      y = ny;
      // An orbit that leaves this square is abandoned. The square is larger than the visible
      // range, so a point can miss the picture while its orbit goes on.
      if (std::fabs(x) > 1.5L || std::fabs(y) > 1.5L) break;
      const float px = static_cast<float>((x - xc) * scale + width / 2);
      const float py = static_cast<float>(height / 2 - (y - yc) * scale);
      // Tested before flooring, so a px of -0.5 is dropped and 299.9 in a width of 300 lands in
      // column 299. Where orbits share a pixel, the later one wins.
      if (px >= 0 && px < width && py >= 0 && py < height)
        cells[static_cast<std::size_t>(std::floor(py)) * width +
              static_cast<std::size_t>(std::floor(px))] =
            1 + colorIndex(aboutColorCount, t, top, 0, colorCycles, startPosition);
    }
  }

  RgbImage picture(width, height);
  picture.fill(0);
  for (int row = 0; row < height; ++row) {
    std::uint8_t *pixel = picture.row(row);
    for (int column = 0; column < width; ++column, pixel += 3) {
      const std::int32_t v = cells[static_cast<std::size_t>(row) * width + column];
      // Untouched pixels keep the zero fill.
      if (v <= 0) continue;
      const colorEntry &c = colorTable[static_cast<std::size_t>(v - 1)];
      pixel[0] = c.red;
      pixel[1] = c.green;
      pixel[2] = c.blue;
    }
  }
  return picture;
}

// Each system call fills its pair of figures only on success; after a failure the pair keeps its
// initial values.
systemFigures readSystemFigures() {
  systemFigures figures;
  struct sysinfo info {};
  if (sysinfo(&info) == 0) {
    // The kernel counts memory in blocks of mem_unit bytes. Widening before the multiplication
    // avoids overflow where unsigned long has 32 bits.
    figures.totalMemory = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
    figures.availableMemory = availableMemoryBytes(info);
  }
  struct statvfs drive {};
  if (statvfs(QFile::encodeName(QDir::currentPath()).constData(), &drive) == 0) {
    // Block counts are in units of f_frsize, not f_bsize. The drive is the one holding the current
    // directory, and f_bavail leaves out blocks reserved for privileged users.
    figures.driveSize = static_cast<std::uint64_t>(drive.f_blocks) * drive.f_frsize;
    figures.driveFree = static_cast<std::uint64_t>(drive.f_bavail) * drive.f_frsize;
  }
  return figures;
}

QString systemFiguresText(const systemFigures &f) {
  auto megabytes = [](std::uint64_t bytes) {
    return QString::number(static_cast<long long>(std::nearbyint(bytes / 1048576.0L)));
  };
  // Units are binary: a drive of 500107862016 bytes is about 465.76 before roundTo shortens it.
  auto gigabytes = [](std::uint64_t bytes) {
    return QString::fromStdString(kaleidra::roundTo(1, '#', bytes / 1073741824.0L));
  };
  return QCoreApplication::translate("AboutBox",
                                     "Total RAM:  %1 MB\r\nAvailable RAM:  %2 MB\r\nDrive size:  "
                                     "%3 GB\r\nSpace available:  %4 GB")
      .arg(megabytes(f.totalMemory), megabytes(f.availableMemory), gigabytes(f.driveSize),
           gigabytes(f.driveFree));
}

namespace {

// The box becomes the label's Qt parent and deletes it, so the caller must not.
QLabel *addLabel(QWidget *box, const QString &text, const char *name, const DesignScale &s,
                 int left, int top) {
  auto *label = new QLabel(text, box);
  label->setObjectName(name);
  placeAt(label, s, left, top);
  return label;
}

} // namespace

// Builds everything once; closing merely hides the box, so it can be shown again. The scale has to
// be set before the first placement, and drawPicture() must come last because it needs the
// resolution, the sized picture label and the colour table.
AboutBox::AboutBox(QWidget *parent) : QDialog(parent) {
  DesignScale s;
  s.m = screenPixelsPerInch();
  pixelsPerInch_ = s.m;
  setObjectName("aboutBox");
  setWindowTitle(tr("About Kaleidra"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(false);
  QFont f("Arial");
  // A pixel size passed through the scale keeps the text in proportion to the scaled positions.
  f.setPixelSize(s(13));
  setFont(f);
  setFixedSize(s(608), s(322));

  titleLabel = addLabel(this, "Kaleidra", "titleLabel", s, 352, 28);
  QFont title("Arial");
  title.setPixelSize(s(25));
  title.setBold(true);
  titleLabel->setFont(title);
  // Placed again with an explicit size, since the title font is larger than the one the label was
  // created with.
  place(titleLabel, s, 352, 28, 209, 30);
  versionLabel = addLabel(this, tr("Version 1.1.0.2"), "versionLabel", s, 411, 68);
  noticeLabel =
      addLabel(this, tr("Written by the Kaleidra developers."), "noticeLabel", s, 371, 84);
  visitLabel = addLabel(this, tr("Please visit"), "visitLabel", s, 359, 112);
  // Navy, bold and underlined, opened by the box itself (never by the label).
  linkLabel = addLabel(this,
                       "<a href=\"help\" style=\"color: navy; font-weight: bold;\">" +
                           tr("the Kaleidra help pages") + "</a>",
                       "linkLabel", s, 434, 112);
  linkLabel->setTextFormat(Qt::RichText);
  linkLabel->setOpenExternalLinks(false);
  linkLabel->setCursor(Qt::PointingHandCursor);
  linkLabel->adjustSize();
  linkLabel->setToolTip(linkAddress());
  // The href merely makes the text clickable; the slot ignores it and opens linkAddress().
  connect(linkLabel, &QLabel::linkActivated, this, &AboutBox::onLinkClicked);
  helpFileLabel = addLabel(this, tr("Help file:  help/index.html"), "helpFileLabel", s, 351, 140);
  // The text is provisional: showEvent() replaces it with the current figures.
  figuresLabel = addLabel(this, tr("Memory:"), "figuresLabel", s, 346, 182);

  auto *panel = new QFrame(this);
  panel->setObjectName("picturePanel");
  panel->setFrameShape(QFrame::Box);
  place(panel, s, 10, 10, 302, 302);
  pictureLabel = new QLabel(panel);
  pictureLabel->setObjectName("pictureLabel");
  // Offset by one design unit inside the panel, leaving room for its frame: 1 + 300 + 1 = 302.
  place(pictureLabel, s, 1, 1, 300, 300);
  pictureLabel->setToolTip(tr("A new picture is drawn each time this box closes"));

  okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this);
  okButton->setObjectName("okButton");
  okButton->setDefault(true);
  okButton->setToolTip(tr("Close this box; it also closes by itself after a minute"));
  place(okButton, s, 522, 284, 81, 33);

  closeTimer = new QTimer(this);
  closeTimer->setObjectName("closeTimer");
  closeTimer->setInterval(60000);
  closeTimer->setSingleShot(true);
  // The timer and the OK button both go through hide(), so hideEvent() does the clean-up for
  // either.
  connect(closeTimer, &QTimer::timeout, this, &AboutBox::hide);
  connect(okButton, &QPushButton::clicked, this, &AboutBox::hide);

  colorTable_ = buildAboutColorTable();
  drawPicture();
}

QString AboutBox::linkAddress() const {
  return QUrl::fromLocalFile(MainWindow::helpDocumentPath()).toString();
}

// Runs at construction and after each hide, so a finished picture is waiting whenever the box
// appears.
void AboutBox::drawPicture() {
  // Seeded anew from the clock and the system's entropy for every picture.
  static std::mt19937_64 generator(
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const double r1 = uniform(generator), r2 = uniform(generator), r3 = uniform(generator);
  const int side = pictureLabel->width();
  const kaleidra::RgbImage picture =
      drawAboutPicture(r1, r2, r3, pixelsPerInch_, side, pictureLabel->height(), colorTable_);
  // The QImage merely wraps the pixels of the local picture, hence the deep copy, which outlives
  // it. The stride is passed because QImage would otherwise assume lines padded to four bytes.
  shownPicture_ = QImage(picture.bits(), picture.width(), picture.height(),
                         static_cast<qsizetype>(picture.stride()), QImage::Format_RGB888)
                      .copy();
  pictureLabel->setPixmap(QPixmap::fromImage(shownPicture_));
}

void AboutBox::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Read at every show, as free memory and disk space change between openings.
  figuresLabel->setText(systemFiguresText(readSystemFigures()));
  figuresLabel->adjustSize();
  // Starting a running timer restarts it, so each show event grants a full minute.
  closeTimer->start();
}

void AboutBox::hideEvent(QHideEvent *event) {
  QDialog::hideEvent(event);
  // Without this, a timeout left over from one showing could close the next one early.
  closeTimer->stop();
  drawPicture();
}

void AboutBox::onLinkClicked() {
  // The cast gives null when the parent is absent or of another class; the desktop's handler then
  // opens the address, as it does when openUrl is unset.
  auto *window = qobject_cast<MainWindow *>(parentWidget());
  const QUrl address(linkAddress());
  if (window && window->openUrl)
    window->openUrl(address);
  else
    QDesktopServices::openUrl(address); // its result is not checked, as for any link
}

} // namespace kaleidra::gui
