# Tests of src/gui/ftp: the FTP page, its sheets and the automatic-update
# window offscreen, against a local FTP server; the automatic updates of the
# main window against our web server too.
th_add_gtest(test_ftp_gui GUI SOURCES gui/ftp/FtpPageTest.cpp support/PhpServer.cpp support/LocalSockets.cpp)
