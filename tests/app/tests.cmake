# Tests of src/app. Example:
# th_add_gtest(test_app SOURCES app/SomethingTest.cpp)
