# Tests of src/gui/mail: the e-mail page and the SMTP settings offscreen, with
# SMTP servers that the suite starts on 127.0.0.1; the help page in the
# preview window (Qt WebEngine).
th_add_gtest(test_mail_gui GUI SOURCES
    gui/mail/EmailPageTest.cpp
    gui/mail/EmailSettingsTest.cpp
    support/LocalSockets.cpp
    support/SmtpServer.cpp
    support/WebEngineSanitizerOptions.cpp
)
