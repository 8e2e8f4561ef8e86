# Tests of the procedure table, the planar maps and the KAM torus.
