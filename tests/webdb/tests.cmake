# Tests of src/webdb. Example:
# th_add_gtest(test_webdb SOURCES webdb/SomethingTest.cpp)
