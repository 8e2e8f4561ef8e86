# Core sources of controls/ (the numeric text helpers; the widgets are in gui_sources.cmake).
target_sources(kaleidra_core PRIVATE
  controls/NewMath.cpp
)
