# Tests of src/exchange. Example:
# th_add_gtest(test_exchange SOURCES exchange/SomethingTest.cpp)
