# Tests of src/prefs. Example:
# th_add_gtest(test_prefs SOURCES prefs/SomethingTest.cpp)
