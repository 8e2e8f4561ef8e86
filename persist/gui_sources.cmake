# Qt sources of persist/ (the Options dialog).
target_sources(kaleidra_gui PRIVATE
  persist/Unit3.h
  persist/Unit3.cpp
)
