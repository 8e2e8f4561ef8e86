# Tests of the spatial drivers.
