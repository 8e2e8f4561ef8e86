# Refining a density picture with independent orbits on every core.
kaleidra_bench(bench_refine bench_refine.cpp)
