# Benchmarks of repainting without recomputing (palette cycling).
kaleidra_bench(bench_repaint bench_repaint.cpp)
