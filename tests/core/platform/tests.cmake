th_add_gtest(test_platform SOURCES core/platform/AppPathsTest.cpp core/platform/AtomicFileTest.cpp core/platform/HttpTest.cpp)
