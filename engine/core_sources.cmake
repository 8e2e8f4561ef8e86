# Core sources of engine/: the shared state here, the drivers in their own lists.
target_sources(kaleidra_core PRIVATE
  engine/ComplexMath.cpp
  engine/engine_state.cpp
  engine/failure.cpp
  engine/fp_flags.cpp
)
include(engine/planar_sources.cmake)
include(engine/spatial_sources.cmake)
