# Tests of src/webform. Example:
# th_add_gtest(test_webform SOURCES webform/SomethingTest.cpp)
