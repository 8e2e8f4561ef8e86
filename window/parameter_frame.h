// The parameter frames: a panel of labelled decimal spin edits, one per parameter of an
// equation, named CustomSpinEdit1 ... CustomSpinEditN from top to bottom. TFrame1 ...
// TFrame9 (FrameUnit1.h ... FrameUnit9.h) differ only in their description.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class DecimalSpinEdit;

namespace kaleidra::gui {

// The main window's handlers that every frame installs on its spin edits.
struct FrameHandlers {
  std::function<void(DecimalSpinEdit *)> change;            // ParameterEditChange
  std::function<void(DecimalSpinEdit *)> stepChange;        // StepEditChange
  std::function<void(DecimalSpinEdit *, std::int8_t)> step; // SpinEditStep
};

// One row of a frame, in design units.
struct FrameRow {
  const char *label;
  int editWidth = 160;
  bool integerOnly = false;
};

struct FrameDescription {
  int width, height;
  std::vector<FrameRow> rows;
  int warningRow = 0; // 1-based row with a red "!" beside it, 0 for none
};

class ParameterFrame : public QWidget {
  Q_OBJECT

public:
  // Builds the frame at design size (120 pixels per inch); ScaleBy turns it into pixels.
  ParameterFrame(QWidget *parent, const FrameDescription &description);

  // The spin edit named CustomSpinEdit<k>, k = 1 ... 9, or null when the frame has none.
  DecimalSpinEdit *edit(int k) const;
  int editCount() const { return static_cast<int>(edits_.size()); }

  // Every direct child spin edit: step buttons to `step`, change to `change`.
  void installHandlers(const FrameHandlers &handlers);

  // Replaces the change handler of one of the frame's spin edits.
  void setChangeHandler(DecimalSpinEdit *edit, std::function<void(DecimalSpinEdit *)> handler);

  // Rescales the frame, its controls and their fonts from d to m pixels per inch.
  void ScaleBy(int m, int d);

private:
  std::vector<DecimalSpinEdit *> edits_;
};

// Creates TFrame<frameClass> (1 ... 9) with its handlers installed; null for other values.
ParameterFrame *createParameterFrame(int frameClass, QWidget *parent,
                                      const FrameHandlers &handlers);

} // namespace kaleidra::gui
