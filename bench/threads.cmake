# Benchmarks of the draws on several threads.
kaleidra_bench(bench_threads bench_threads.cpp)
