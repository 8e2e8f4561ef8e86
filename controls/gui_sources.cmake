# Qt widgets of controls/: the two numeric edits, the spin edit's button pair and its arrows.
target_sources(kaleidra_gui PRIVATE
  controls/numeric_edit.h
  controls/numeric_edit.cpp
  controls/spin_button.h
  controls/spin_button.cpp
  controls/CustomSpinEdit.h
  controls/CustomSpinEdit.cpp
  controls/SlowEdit.h
  controls/SlowEdit.cpp
  resources/spin_buttons.qrc
)
