# Tests of src/core/baselines: the baselines taken into the entries' rank histories.
th_add_gtest(test_baselines_core SOURCES core/baselines/BaselinesTest.cpp)
