# The procedure table, the planar maps and the KAM torus.
target_sources(kaleidra_core PRIVATE
  engine/geometry.cpp
  engine/kam_driver.cpp
  engine/planar_driver.cpp
  engine/planar_steps.cpp
  engine/procedure_table.cpp
)
