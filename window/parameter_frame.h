// The parameter frame of a procedure: a panel of labelled decimal spin edits, one per
// parameter the registry declares for it, named CustomSpinEdit1 ... CustomSpinEditN from
// top to bottom.
#pragma once

#include <QWidget>
#include <vector>

#include "engine/procedure_registry.h"
#include "widgets/decimal_spin_edit.h"

namespace kaleidra::gui {

class ParameterFrame : public QWidget {
  Q_OBJECT

public:
  // Builds the frame at design size (120 pixels per inch); scaleBy turns it into pixels.
  ParameterFrame(const procedureDefinition &definition, QWidget *parent);

  // The spin edit of parameter k, k = 1 ... 9, or null when the frame has none.
  DecimalSpinEdit *edit(int k) const;
  int editCount() const { return static_cast<int>(edits_.size()); }

  // Every edit's step buttons ask `handler` to step.
  void setStepHandler(const StepHandler &handler);

  // Rescales the frame, its controls and their fonts from d to m pixels per inch.
  void scaleBy(int m, int d);

signals:
  // The text of parameter k changed (typed, stepped or set by the program).
  void parameterChanged(int k);

private:
  std::vector<DecimalSpinEdit *> edits_;
};

} // namespace kaleidra::gui
