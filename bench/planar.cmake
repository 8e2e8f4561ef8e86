# Benchmarks of the planar draws.
