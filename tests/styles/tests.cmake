# Tests of src/styles. Example:
# th_add_gtest(test_styles SOURCES styles/SomethingTest.cpp)
