th_add_gtest(test_platform SOURCES core/platform/AppPathsTest.cpp core/platform/AtomicFileTest.cpp core/platform/HttpTest.cpp
    core/platform/PlainFileTest.cpp
    core/platform/CallQueueTest.cpp core/platform/BusyGateTest.cpp
    core/platform/FtpModuleTest.cpp core/platform/WorkerPoolTest.cpp LIBS Qt6::Test)
th_add_gtest(test_ftp_client SOURCES core/platform/FtpClientTest.cpp LIBS Qt6::Test)
th_add_gtest(test_smtp SOURCES core/platform/SmtpTest.cpp LIBS Qt6::Test)
# The keyring against a real Secret Service (gnome-keyring-daemon), started
# once for the executable.
th_add_keyring_test(test_secret_service KEYRING running SOURCES core/platform/SecretServiceTest.cpp)
