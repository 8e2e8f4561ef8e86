# Core sources of persist/.
target_sources(kaleidra_core PRIVATE
  persist/safe_file.cpp
)
