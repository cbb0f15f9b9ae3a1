# Tests of src/wizard. Example:
# th_add_gtest(test_wizard SOURCES wizard/SomethingTest.cpp)
