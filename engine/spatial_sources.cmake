# The spatial flows, the spatial maps and the symmetric icons.
target_sources(kaleidra_core PRIVATE
  engine/stubs_spatial.cpp
)
