# The spatial flows, the spatial maps and the symmetric icons.
target_sources(kaleidra_core PRIVATE
  engine/icon_driver.cpp
  engine/icon_steps.cpp
  engine/rotate_point.cpp
  engine/spatial_flow_driver.cpp
  engine/spatial_flow_steps.cpp
  engine/spatial_inputs.cpp
  engine/spatial_map_driver.cpp
  engine/spatial_map_steps.cpp
)
