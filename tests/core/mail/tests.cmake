# Tests of src/core/mail: messages, recipients, the SMTP account and sending
# through SMTP servers that the suite starts on 127.0.0.1.
th_add_gtest(test_mail SOURCES
    core/mail/EmailMessageTest.cpp
    core/mail/RecipientsTest.cpp
    core/mail/SmtpAccountTest.cpp
)
th_add_gtest(test_mail_send SOURCES core/mail/MailSendTest.cpp LIBS Qt6::Test)
