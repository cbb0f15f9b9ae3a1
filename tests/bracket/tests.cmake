# Tests of src/bracket. Example:
# th_add_gtest(test_bracket SOURCES bracket/SomethingTest.cpp)
