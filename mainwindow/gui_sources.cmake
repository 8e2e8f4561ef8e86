# Qt sources of mainwindow/.
target_sources(kaleidra_gui PRIVATE
  mainwindow/Unit1.h
  mainwindow/Unit1.cpp
)
