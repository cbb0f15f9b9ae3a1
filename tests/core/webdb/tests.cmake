# Tests of src/core/webdb.
th_add_gtest(test_webdb SOURCES core/webdb/MakerServerTest.cpp)
th_add_gtest(test_webdb_database SOURCES core/webdb/OnlineDatabaseTest.cpp)
