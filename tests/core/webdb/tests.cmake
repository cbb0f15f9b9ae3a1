# Tests of src/core/webdb.
th_add_gtest(test_webdb SOURCES core/webdb/MakerServerTest.cpp)
