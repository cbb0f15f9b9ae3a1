th_add_gtest(test_platform SOURCES core/platform/AppPathsTest.cpp core/platform/HttpTest.cpp
    core/platform/FtpModuleTest.cpp)
th_add_gtest(test_ftp_client SOURCES core/platform/FtpClientTest.cpp LIBS Qt6::Test)
