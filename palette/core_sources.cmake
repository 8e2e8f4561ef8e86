# Core sources of palette/ (the palette model and its formats; the editor is a window).
target_sources(kaleidra_core PRIVATE
  palette/map_file.cpp
  palette/palette_expand.cpp
  palette/palette_state.cpp
  palette/palette_text.cpp
)
