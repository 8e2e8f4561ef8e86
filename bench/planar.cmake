# Benchmarks of the planar draws.
kaleidra_bench(bench_planar bench_planar.cpp)
