// File > Save Configuration... and Load Configuration...: the window's side of
// configuration files, between the core's reader and writer and the window's controls.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSlider>
#include <algorithm>
#include <cstdint>

#include "widgets/decimal_spin_edit.h"
#include "numbers/number_text.h"
#include "widgets/delayed_edit.h"
#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "window/main_window.h"
#include "widgets/panels.h"
#include "files/config_model.h"
#include "document/configuration_apply.h"
#include "files/configuration_file.h"

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

const QString configurationFilter = QStringLiteral("Configuration File (*.cfg)");

std::string localPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

// The settings file is read and written by the program itself at start and exit; through
// these dialogs it would get window and option keys nobody chose.
bool refusedSettingsPath(const QString &path) { return isSettingsPath(localPath(path)); }

// The loaded image must fit beside the control panel and above the status bar; it is
// shrunk to the room there (never grown), as resizing the window does.
void shrinkImageToWindow(MainWindow &form) {
  const int room = std::min(form.PanelPageControl1->x(), form.StatusBar1->y()) -
                   static_cast<int>(form.panelFrameWidth);
  const int size = std::max(static_cast<int>(static_cast<std::uint16_t>(room)), 8);
  if (std::max(imageWidth, imageHeight) > size)
    imageWidth = imageHeight = static_cast<std::uint16_t>(size);
  form.imageSizeChanged();
}

// Clears loadingParameters however the load ends.
struct LoadingFlag {
  bool &flag;
  explicit LoadingFlag(bool &f) : flag(f) { flag = true; }
  ~LoadingFlag() { flag = false; }
  LoadingFlag(const LoadingFlag &) = delete;
  LoadingFlag &operator=(const LoadingFlag &) = delete;
};

} // namespace

QString MainWindow::configurationFolder() {
  return QDir(QCoreApplication::applicationDirPath()).filePath("Kaleidra Configuration Files");
}

QString MainWindow::askConfigurationPath(bool save, const QString &title) {
  const QString folder = configurationFolder();
  ensureFolder(folder);
  FileDialogRequest request;
  request.kind = save ? FileDialogRequest::Kind::save : FileDialogRequest::Kind::open;
  request.title = title;
  request.filter = configurationFilter;
  request.defaultSuffix = QStringLiteral("cfg");
  request.folder = folder;
  return chooseFile ? chooseFile(request) : runFileDialog(this, request);
}

void MainWindow::SaveConfiguration1Click() {
  const QString path = askConfigurationPath(true, QStringLiteral("Save Configuration As"));
  if (!path.isEmpty()) writeConfiguration(path);
}

void MainWindow::LoadConfiguration1Click() {
  const QString path = askConfigurationPath(false, QStringLiteral("Load Configuration"));
  if (!path.isEmpty()) readConfiguration(path);
}

void MainWindow::writeConfiguration(const QString &path) {
  if (refusedSettingsPath(path))
    throw FileError("Unable to write to " + path.toStdString() +
                    ": the settings file is written by the program itself; save "
                    "configurations under a name ending in .cfg.");
  configuration rec = defaultConfiguration(localPath(DefaultImageFolder()));
  captureProgramState(rec);
  for (int k = 1; k <= 9; ++k) rec.param(k) = parameterText(k).toStdString();
  rec.scrollPosition.text = Label0->text().toStdString();
  // What Label1 shows for the track bar's position.
  rec.startPosition.text = startPositionCaption(TrackBar2->value());
  rec.colorCycles = CustomSpinEdit1->Value().toStdString();
  rec.stretch = CustomSpinEdit2->Value().toStdString();
  rec.points = SlowEdit1->text().toStdString();
  rec.autoResize = CheckBox2->isChecked();
  rec.autoCenter = CheckBox4->isChecked();
  rec.oversample = CheckBox3->isChecked();
  rec.histogram = CheckBox5->isChecked();
  writeConfigurationFile(localPath(path), rec, {CheckBox3->isEnabled(), CheckBox5->isEnabled()});
  StatusBar1->setPanelText(1, QStringLiteral("Saved as ") + QFileInfo(path).fileName() + '.');
}

void MainWindow::readConfiguration(const QString &path) {
  autoRedrawInForce = false;
  LoadingFlag loading(loadingParameters);
  try {
    if (refusedSettingsPath(path)) throw ConfigurationReadError();

    // The row being left keeps what its frame and the points edit show now: the load
    // changes the points edit before the equation is selected, and the selection must
    // not store the loaded row's points into the old row.
    if (currentIndex >= 1 && currentIndex <= procedureCount) {
      procedureID &old = procedureTable[currentIndex];
      for (int k = 1; k <= 9; ++k) old.param(k) = parameterText(k).toStdString();
      old.points = SlowEdit1->text().toStdString();
      old.scrollPosition = static_cast<float>(textToNumber(Label0->text().toStdString()));
    }

    // Refuses an unusable file, and a palette that does not decode, before anything of
    // the program's state changes.
    const configuration rec =
        readConfigurationFile(localPath(path), localPath(DefaultImageFolder()));
    applyConfiguredPalette(rec);
    applyRowValues(rec);
    const auto k = static_cast<std::uint8_t>(rec.procedureIndex);
    const procedureID &row = procedureTable[k];

    CustomSpinEdit1->setValue(QString::fromStdString(rec.colorCycles));
    TrackBar2->setValue(startPositionFromFigure(rec.startPosition.value));
    CustomSpinEdit2->setValue(QString::fromStdString(rec.stretch));
    CheckBox2->setChecked(rec.autoResize);
    CheckBox4->setChecked(rec.autoCenter);
    CheckBox3->setEnabled(row.hitCounts);
    CheckBox5->setEnabled(row.hitCounts);
    if (CheckBox3->isEnabled()) CheckBox3->setChecked(rec.oversample);
    if (CheckBox5->isEnabled()) CheckBox5->setChecked(rec.histogram);
    pendingStatusText = QString::fromStdString(fileNameOf(localPath(path)));

    applyImageWidth(rec);
    applyViewGeometry(rec);
    shrinkImageToWindow(*this);

    SlowEdit1->setText(QString::fromStdString(row.points));
    // The old row was stored above; with row k current, the selection builds the frame
    // from it without a second write-back. The selection checks the draw limit for the
    // loaded row itself (the check before it would read the old frame's step).
    selectProcedure(k);
    SelectEquation(k, equationItems[k], true);
  } catch (...) {
    pendingStatusText.clear();
    StatusBar1->setPanelText(1, QString::fromUtf8(unableToReadFile));
    try {
      CheckDrawLimit();
    } catch (...) {
      // The points text stays as it was; the next draw reports it.
    }
  }
}
