// Help > About...: the program's name and version, a link to its help pages, the
// computer's memory and disk figures, and a picture the box computes itself (orbits of a
// quadratic area-preserving map at a random angle through a rainbow colour table). It
// stays above the main window without blocking it, closes itself after a minute and
// draws a new picture each time it hides.
#pragma once

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <string>

#include "palette/palette_model.h"
#include "render/rgb_image.h"

class QLabel;
class QPushButton;
class QTimer;

namespace kaleidra::gui {

// The box's private rainbow: 1536 entries, yellow, green, cyan, blue, magenta, red and
// yellow again.
TColorArray buildAboutColorTable();

// The picture for the three uniform random numbers r1, r2, r3 in [0, 1) (colour cycles,
// start position, angle), at the screen's pixels per inch, width x height pixels.
RgbImage drawAboutPicture(double r1, double r2, double r3, int pixelsPerInch, int width, int height,
                          const TColorArray &colorTable);

struct systemFigures {
  std::uint64_t totalMemory = 0, availableMemory = 0; // bytes
  std::uint64_t driveSize = 0, driveFree = 0;         // bytes, of the current folder's drive
};

// The figures as the system reports them now.
systemFigures readSystemFigures();

// The four lines the box shows ("Total RAM:  512 MB", ..., "Drive size:  74.5 GB", ...).
QString systemFiguresText(const systemFigures &figures);

class AboutBox : public QDialog {
  Q_OBJECT

public:
  explicit AboutBox(QWidget *parent = nullptr);

  // The address the link opens: the help document's index page as a file: URL.
  QString linkAddress() const;

  QLabel *titleLabel = nullptr, *versionLabel = nullptr, *noticeLabel = nullptr,
         *visitLabel = nullptr, *linkLabel = nullptr, *helpFileLabel = nullptr,
         *figuresLabel = nullptr, *pictureLabel = nullptr;
  QPushButton *okButton = nullptr;
  QTimer *closeTimer = nullptr; // one minute from each showing

  // The picture shown, drawn anew each time the box hides.
  QImage picture() const { return shownPicture_; }

protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

private:
  void drawPicture();
  void onLinkClicked();

  kaleidra::TColorArray colorTable_;
  QImage shownPicture_;
  int pixelsPerInch_ = 120;
};

} // namespace kaleidra::gui
