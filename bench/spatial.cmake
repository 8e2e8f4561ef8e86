# Benchmarks of the spatial draws.
