th_add_gtest(test_platform SOURCES core/platform/AppPathsTest.cpp core/platform/HttpTest.cpp)
th_add_gtest(test_smtp SOURCES core/platform/SmtpTest.cpp LIBS Qt6::Test)
