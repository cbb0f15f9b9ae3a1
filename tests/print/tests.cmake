# Tests of src/print. Example:
# th_add_gtest(test_print SOURCES print/SomethingTest.cpp)
