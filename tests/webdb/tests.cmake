# Tests of src/webdb.
th_add_gtest(test_webdb SOURCES webdb/MakerServerTest.cpp)
