# Files of src/core/mail (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    mail/EmailAddress.cpp
    mail/EmailMessage.cpp
    mail/EmailSend.cpp
    mail/EntrantRows.cpp
    mail/MailAttachments.cpp
    mail/MailSender.cpp
    mail/Recipients.cpp
    mail/SmtpAccount.cpp
)
