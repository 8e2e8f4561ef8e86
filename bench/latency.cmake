# The window's latency while exploring (drafts off and on), on the offscreen platform.
if(KALEIDRA_GUI)
  add_executable(bench_latency bench_latency.cpp)
  target_link_libraries(bench_latency PRIVATE kaleidra_window)
  target_compile_definitions(bench_latency PRIVATE
    KALEIDRA_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
endif()
