# Tests of src/reports. Example:
# th_add_gtest(test_reports SOURCES reports/SomethingTest.cpp)
