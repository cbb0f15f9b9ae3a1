# Tests of src/ftp. Example:
# th_add_gtest(test_ftp SOURCES ftp/SomethingTest.cpp)
