# Extra shared test sources (test doubles of the platform layer) go here:
# list(APPEND TH_TEST_SUPPORT_SOURCES support/X.cpp)        core doubles
# list(APPEND TH_TEST_SUPPORT_GUI_EXTRA support/Y.cpp)       widget helpers
list(APPEND TH_TEST_SUPPORT_SOURCES support/ScriptedPrompter.cpp support/RecordingProgress.cpp)
list(APPEND TH_TEST_SUPPORT_GUI_SOURCES support/ScriptedPrompter.cpp support/RecordingProgress.cpp)

# Local servers for network tests: raw sockets and our web server under php -S.
list(APPEND TH_TEST_SUPPORT_SOURCES support/LocalSockets.cpp support/PhpServer.cpp)
list(APPEND TH_TEST_SUPPORT_GUI_SOURCES support/LocalSockets.cpp support/PhpServer.cpp)

# The FTP server of the FTP tests (pyftpdlib), a child started without QProcess.
list(APPEND TH_TEST_SUPPORT_SOURCES support/FtpServer.cpp support/ServerProcess.cpp)
list(APPEND TH_TEST_SUPPORT_GUI_SOURCES support/FtpServer.cpp support/ServerProcess.cpp)

# The SMTP servers of the mail tests (aiosmtpd).
list(APPEND TH_TEST_SUPPORT_SOURCES support/SmtpServer.cpp)
list(APPEND TH_TEST_SUPPORT_GUI_SOURCES support/SmtpServer.cpp)
# Reading printed PDF files back with the positions of their words (pdftotext).
list(APPEND TH_TEST_SUPPORT_GUI_SOURCES support/PdfText.cpp)
