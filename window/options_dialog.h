// The Options dialog: the auto draw limit and the options kept only in the settings file.
// It stays above the main window without blocking it and is hidden, not destroyed, when
// closed. Its changes take effect as they are made.
#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
namespace kaleidra::gui {

class DelayedEdit;

class OptionsDialog : public QDialog {
  Q_OBJECT

public:
  explicit OptionsDialog(QWidget *parent = nullptr);

  QLabel *autoDrawLimitLabel = nullptr;
  DelayedEdit *autoDrawLimitEdit = nullptr;
  QCheckBox *saveSettingsCheck = nullptr;
  QCheckBox *doNotRotateCheck = nullptr; // "do not rotate simple orbits"
  QCheckBox *paletteDialogsOffCheck = nullptr;
  QLabel *drawThreadsLabel = nullptr;
  QSpinBox *drawThreadsSpin = nullptr;     // 0: every core
  QCheckBox *draftPicturesCheck = nullptr; // "draft pictures while exploring"
  QLabel *heldZoomSpeedLabel = nullptr;
  QDoubleSpinBox *heldZoomSpeedSpin = nullptr; // times a second
  QPushButton *resetImageFolderButton = nullptr;
  QPushButton *okButton = nullptr;

signals:
  // The limit's text changed: the main window re-checks the draw limit and may redraw.
  void autoDrawLimitChanged(const QString &text);
  // The image folder is to go back to its default.
  void imageFolderReset();
};

} // namespace kaleidra::gui
