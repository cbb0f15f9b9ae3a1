# Tests of src/resources. Example:
# th_add_gtest(test_resources SOURCES resources/SomethingTest.cpp)
