# Tests of src/core/ftp: the schedule of the automatic updates, and the FTP
# session, site upload and automatic updates against a local FTP server.
th_add_gtest(test_ftp_core SOURCES core/ftp/AutoUpdateScheduleTest.cpp)
th_add_gtest(test_ftp_session SOURCES core/ftp/FtpSessionTest.cpp core/ftp/AutoUpdaterTest.cpp LIBS Qt6::Test)
