# Benchmarks of the colour table build.
kaleidra_bench(bench_palette bench_palette.cpp)
