# Tests of src/model. Example:
# th_add_gtest(test_model SOURCES model/SomethingTest.cpp)
