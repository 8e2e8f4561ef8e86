# Core sources of render/.
target_sources(kaleidra_core PRIVATE
  render/color_index.cpp
  render/stubs.cpp
)
