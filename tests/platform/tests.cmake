th_add_gtest(test_platform SOURCES platform/AppPathsTest.cpp platform/HttpTest.cpp)
