# Tests of src/controls. Example:
# th_add_gtest(test_controls SOURCES controls/SomethingTest.cpp)
