# Tests of the orbit measures and the attractor search.
kaleidra_core_test(test_orbit_measures test_orbit_measures.cpp)
kaleidra_core_test(test_attractor_search test_attractor_search.cpp)
