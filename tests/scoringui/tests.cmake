# Tests of src/scoringui. Example:
# th_add_gtest(test_scoringui SOURCES scoringui/SomethingTest.cpp)
