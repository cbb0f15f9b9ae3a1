# Tests of src/mainwindow. Example:
# th_add_gtest(test_mainwindow SOURCES mainwindow/SomethingTest.cpp)
