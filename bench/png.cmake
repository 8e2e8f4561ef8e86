# Benchmarks of PNG encoding on one thread and on every core.
kaleidra_bench(bench_png bench_png.cpp)
target_link_libraries(bench_png PRIVATE kaleidra_files)
