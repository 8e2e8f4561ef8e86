# Tests of the procedure registry, the planar maps, the KAM torus, progress and failures.
kaleidra_core_test(test_procedure_table test_procedure_table.cpp)
kaleidra_core_test(test_planar_steps test_planar_steps.cpp)
kaleidra_core_test(test_planar_driver test_planar_driver.cpp)
kaleidra_core_test(test_progress test_progress.cpp)
kaleidra_core_test(test_kam_driver test_kam_driver.cpp)
kaleidra_core_test(test_geometry test_geometry.cpp)
kaleidra_core_test(test_failure test_failure.cpp)
kaleidra_core_test(test_formula_precisions test_formula_precisions.cpp)
kaleidra_core_test(test_documented_procedures test_documented_procedures.cpp)
target_compile_definitions(test_documented_procedures PRIVATE
                           KALEIDRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
