# Tests of src/core/scoringui: the baselines taken into the entries' rank histories.
th_add_gtest(test_scoringui_core SOURCES core/scoringui/BaselinesTest.cpp)
