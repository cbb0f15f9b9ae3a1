# Tests of src/dialogs. Example:
# th_add_gtest(test_dialogs SOURCES dialogs/SomethingTest.cpp)
