# Tests of src/store. Example:
# th_add_gtest(test_store SOURCES store/SomethingTest.cpp)
