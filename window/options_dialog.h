// The Options dialog OptionsDialog: the auto draw limit and the options kept only in the settings
// file. It stays above the main window without blocking it and is hidden, not destroyed,
// when closed. Its changes take effect as they are made.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class DelayedEdit;

class OptionsDialog : public QDialog {
  Q_OBJECT

public:
  explicit OptionsDialog(QWidget *parent = nullptr);

  QLabel *Label1 = nullptr;
  DelayedEdit *SlowEdit1 = nullptr; // "auto draw limit:"
  QCheckBox *CheckBox1 = nullptr; // "save settings on exit"
  QCheckBox *CheckBox2 = nullptr; // "do not rotate simple orbits"
  QCheckBox *CheckBox3 = nullptr; // "turn off palette editor dialogs"
  QPushButton *Button1 = nullptr; // "reset image folder"
  QPushButton *BitBtn1 = nullptr; // OK

  void SlowEdit1Change();
  void Button1Click();
  void BitBtn1Click();

signals:
  // The limit's text changed: the main window re-checks the draw limit and may redraw.
  void autoDrawLimitChanged();
  // The image folder is to go back to its default.
  void imageFolderReset();
};
