# The attractor search: shares kept, candidates per second, the first twelve thumbnails,
# and an independent judgement of the pictures it offers.
add_executable(bench_discover discover_bench.cpp)
target_link_libraries(bench_discover PRIVATE kaleidra_engine)
