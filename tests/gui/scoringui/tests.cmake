# Tests of src/gui/scoringui: the baselines window offscreen.
th_add_gtest(test_scoringui_gui GUI SOURCES gui/scoringui/BaselinesWindowTest.cpp)
