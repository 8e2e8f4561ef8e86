# Core sources of render/.
target_sources(kaleidra_core PRIVATE
  render/stubs.cpp
)
