# The procedure table, the planar maps and the KAM torus.
target_sources(kaleidra_core PRIVATE
  engine/stubs_planar.cpp
)
