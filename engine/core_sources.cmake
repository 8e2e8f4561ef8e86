# Core sources of engine/.
target_sources(kaleidra_core PRIVATE
  engine/ComplexMath.cpp
  engine/engine_state.cpp
  engine/failure.cpp
  engine/fp_flags.cpp
  engine/stubs_planar.cpp
  engine/stubs_spatial.cpp
)
