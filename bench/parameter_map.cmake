# The parameter map of Clifford's a and b.
kaleidra_bench(bench_parameter_map bench_parameter_map.cpp)
