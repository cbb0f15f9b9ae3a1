# Tests of src/teams. Example:
# th_add_gtest(test_teams SOURCES teams/SomethingTest.cpp)
