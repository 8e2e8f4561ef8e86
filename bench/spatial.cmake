# Benchmarks of the spatial draws.
kaleidra_bench(bench_spatial bench_spatial.cpp)
