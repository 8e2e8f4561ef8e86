# Core sources of engine/.
target_sources(kaleidra_core PRIVATE
  engine/ComplexMath.cpp
  engine/fp_flags.cpp
  engine/failure.cpp
)
