/*
 * Tests check the mail layer in three parts: how EmailMessage is written as MIME text and its SMTP
 * envelope, which inputs its problem() check refuses, whether EmailAddress::isValid accepts only
 * bare addresses, and the MimeText encoders for body text, header words and display names.
 * standings() builds one valid message that exercises many encoding paths, and fixedStamp() pins
 * the values that would otherwise change from run to run. Given both, toMime must produce the same
 * bytes every time, so its output can be compared with a stored file. The refusal test spoils
 * copies of standings() one field at a time.
 */
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

#include "core/mail/EmailAddress.h"
#include "core/mail/EmailMessage.h"
#include "support/TestPaths.h"

namespace {

// Supplies the date, message id and boundary that toMime and envelope take as input, so their
// output can be compared exactly; the zone offset of -4 hours is why the Date header below ends in
// -0400.
EmailMessage::Stamp fixedStamp() {
    EmailMessage::Stamp s;
    s.date = QDateTime(QDate(2014, 3, 20), QTime(21, 5, 9), QTimeZone(-4 * 3600));
    s.messageId = QStringLiteral("0123456789abcdef@example.com");
    s.boundary = QStringLiteral("=_th_test");
    return s;
}

// Recipients are only in bcc and to is left empty, so clearing bcc leaves no recipient; the
// refusal cases also rely on headers[0] and attachments[0] existing here.
EmailMessage standings() {
    EmailMessage m;
    m.fromName = QStringLiteral("Zo\u00eb M\u00fcller");
    m.fromAddress = QStringLiteral("pool@example.com");
    m.bcc = {QStringLiteral("ann@example.com"), QStringLiteral("bob@example.com")};
    m.subject = QStringLiteral("Standings \u2014 after the Sweet 16");
    // Mixes LF, CRLF and bare CR breaks, and includes a trailing space, an '=', a line over 76
    // characters, a line starting with a dot and non-ASCII text, so each quoted-printable rule
    // shows in the golden file.
    m.body = QStringLiteral("Hello all,\nthe standings are attached. 1+1=2 \r\n"
                            "A long line that goes on and on well past the seventy-six characters a line of "
                            "quoted-printable may hold.\r.starts with a dot\nCaf\u00e9");
    m.headers.append({QStringLiteral("X-Mailer"), QStringLiteral("Tallyhouse Application")});
    m.attachments << EmailAttachment{QStringLiteral("Standings.htm"),
                                     QByteArray("<html><body>Standings \xc3\xa9</body></html>\n")}
                  << EmailAttachment{QStringLiteral("Pick Summary \u00e9.htm"), QByteArray("<html></html>")};
    return m;
}

// The whole text of a message is fixed once its stamp is: checked against a
// file that was read and checked by hand.
TEST(EmailMessage, MessageTextMatchesTheGoldenFile) {
    const EmailMessage m = standings();
    // An empty string means the message is valid; comparing std::strings makes a failure print the
    // reason.
    ASSERT_EQ(m.problem().toStdString(), "");
    const QByteArray text = m.toMime(fixedStamp());
    QFile golden(TestPaths::dataFile(QStringLiteral("mail/standings.eml")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    EXPECT_EQ(text.toStdString(), golden.readAll().toStdString());

    // Every line ends with CRLF and none is longer than 78 characters.
    EXPECT_TRUE(text.endsWith("\r\n"));
    // Splitting on '\n' leaves each line's '\r' attached, so 79 allows 78 characters plus CR; the
    // piece after the final CRLF is empty, hence the isEmpty allowance.
    for (const QByteArray &line : text.split('\n')) {
        EXPECT_TRUE(line.isEmpty() || line.endsWith('\r')) << line.toStdString();
        EXPECT_LE(line.size(), 79) << line.toStdString();
    }
    // Blind copies are in the envelope only.
    EXPECT_FALSE(text.contains("ann@example.com"));
    // The sender comes from fromAddress and the recipients from bcc, even though neither bcc
    // address appears in the text.
    const Smtp::Envelope e = m.envelope(fixedStamp());
    EXPECT_EQ(e.from, "pool@example.com");
    EXPECT_EQ(e.recipients, (QStringList{"ann@example.com", "bob@example.com"}));
}

TEST(EmailMessage, PlainMessageWithoutAttachmentsIsOnePart) {
    EmailMessage m;
    m.fromAddress = QStringLiteral("pool@example.com");
    m.to = {QStringLiteral("ann@example.com"), QStringLiteral("bob@example.com")};
    m.subject = QStringLiteral("Plain \"quoted\" subject");
    m.body = QStringLiteral("Hi");
    const QByteArray text = m.toMime(fixedStamp());
    // The To list is folded, with the second address on a continuation line starting with a space,
    // and an ASCII subject containing quotes is written unencoded.
    EXPECT_TRUE(
        text.startsWith("Date: Thu, 20 Mar 2014 21:05:09 -0400\r\nFrom: pool@example.com\r\n"
                        "To: ann@example.com,\r\n bob@example.com\r\nSubject: Plain \"quoted\" subject\r\n"
                        "Message-ID: <0123456789abcdef@example.com>\r\nMIME-Version: 1.0\r\n"
                        "Content-Type: text/plain; charset=UTF-8\r\n"))
        << text.toStdString();
    // The blank line ends the headers, and a one-part body still ends with CRLF.
    EXPECT_TRUE(text.endsWith("\r\n\r\nHi\r\n"));
    EXPECT_FALSE(text.contains("multipart"));
}

// Each case spoils one field of a fresh valid message and expects the exact text problem()
// returns; most try to slip a new header in through CR, LF or NUL.
TEST(EmailMessage, LineBreaksAndBadAddressesInHeadersAreRefused) {
    struct Case {
        const char *what;
        std::function<void(EmailMessage &)> spoil;
        const char *message;
    };
    const Case cases[] = {
        {"name", [](EmailMessage &m) { m.fromName = QStringLiteral("Pool\r\nBcc: all@example.com"); },
         "The sender's name must be a single line."},
        {"subject LF", [](EmailMessage &m) { m.subject = QStringLiteral("Hi\nBcc: all@example.com"); },
         "The subject must be a single line."},
        {"subject CR", [](EmailMessage &m) { m.subject = QStringLiteral("Hi\rthere"); },
         "The subject must be a single line."},
        {"subject NUL", [](EmailMessage &m) { m.subject = QStringLiteral("Hi") + QChar(0); },
         "The subject must be a single line."},
        {"sender",
         [](EmailMessage &m) { m.fromAddress = QStringLiteral("pool@example.com\r\nBcc: x@example.com"); },
         "The sender's address \"pool@example.com\r\nBcc: x@example.com\" is not a valid email address."},
        {"recipient", [](EmailMessage &m) { m.bcc = {QStringLiteral("ann@example.com\n")}; },
         "\"ann@example.com\n\" is not a valid email address."},
        {"recipient words", [](EmailMessage &m) { m.bcc = {QStringLiteral("Ann <ann@example.com>")}; },
         "\"Ann <ann@example.com>\" is not a valid email address."},
        {"nobody", [](EmailMessage &m) { m.bcc.clear(); }, "The message has no recipient."},
        {"header value",
         [](EmailMessage &m) { m.headers[0].second = QStringLiteral("x\r\nBcc: all@example.com"); },
         "The header \"X-Mailer\" is not valid."},
        {"header name",
         [](EmailMessage &m) {
             // The value is empty; the name itself carries the line break.
             m.headers.append({QStringLiteral("Bcc:\r\nX"), {}});
         },
         "The header \"Bcc:\r\nX\" is not valid."},
        {"file name", [](EmailMessage &m) { m.attachments[0].fileName = QStringLiteral("a\r\n.htm"); },
         "The attachment name \"a\r\n.htm\" is not valid."},
    };
    for (const Case &c : cases) {
        // A new copy each time means only the one spoiled field can be at fault.
        EmailMessage m = standings();
        c.spoil(m);
        EXPECT_EQ(m.problem().toStdString(), c.message) << c.what;
    }
}

// Only a bare address passes: surrounding spaces, display-name forms, lists, a domain without a
// dot, hyphens at label edges and doubled dots are all refused.
TEST(EmailAddress, WholeAddressesOnly) {
    for (const char *good : {"a@example.com", "First.Last+pool@mail.example.co.uk", "x@a.b",
                             "o'neil@example.com", "UPPER@EXAMPLE.COM"})
        EXPECT_TRUE(EmailAddress::isValid(QString::fromLatin1(good))) << good;
    for (const char *bad : {"", "a@example", "a@@example.com", "a@example.com ", " a@example.com",
                            "a@example.com\n", "Ann a@example.com", "a@-example.com", "a@example-.com",
                            "a..b@example.com", "a@example.com,b@example.com"})
        EXPECT_FALSE(EmailAddress::isValid(QString::fromLatin1(bad))) << bad;
}

// The rule our web server applies too: its limits, and the forms it does not take.
TEST(EmailAddress, TheSameRuleAsTheServer) {
    // Sixty-four characters is the longest local part accepted; the second case adds one and
    // fails.
    const QString local64(64, u'l');
    const QString domain = QString(63, u'd') + u'.' + QString(63, u'e') + u'.';
    // The domain is 63 + 1 + 63 + 1 = 128 characters, so the last label gets 254 - 65 - 128 = 61
    // 'g's, making 64 + 1 + 128 + 61 = 254 in all; one more 'g' gives 255, which is refused.
    const QString at254 = local64 + u'@' + domain + QString(254 - 65 - domain.size(), u'g');
    struct Case {
        QString address;
        bool valid;
    };
    const Case cases[] = {
        {local64 + QStringLiteral("@example.org"), true},
        {local64 + QStringLiteral("l@example.org"), false},
        {at254, true},
        {at254 + u'g', false},
        {QStringLiteral("pool@xn--bcher-kva.example"), true},
        {QStringLiteral("!#$%&'*+/=?^_`{|}~-@example.org"), true},
        {QStringLiteral("\"evebcc\"@example.org"), false},
        {QStringLiteral("a@[127.0.0.1]"), false},
        {QStringLiteral("a@localhost"), false},
        {QStringLiteral(".a@example.org"), false},
        {QStringLiteral("a.@example.org"), false},
        {QStringLiteral("a@example.org."), false},
        {QStringLiteral("j\u00f6rg@example.org"), false},
        {QStringLiteral("a@b\u00fccher.example"), false},
        // Letters that fold to ASCII ones under a case-blind match.
        {QStringLiteral("\u212a@example.org"), false},
        {QStringLiteral("a@exa\u017fple.org"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EmailAddress::isValid(c.address), c.valid) << c.address.toStdString();
}

TEST(MimeText, EncodingsKeepLinesShortAndDecodeBack) {
    struct Case {
        const char *text;
        const char *qp;
    };
    // '=' becomes =3D, a trailing space or tab is hex-encoded so it survives, every bare CR or LF
    // becomes CRLF, and UTF-8 bytes appear as uppercase hex.
    for (const Case &c :
         {Case{"a=b", "a=3Db"}, Case{"end ", "end=20"}, Case{"tab\t", "tab=09"},
          Case{"one\rtwo\nthree\r\nfour", "one\r\ntwo\r\nthree\r\nfour"}, Case{"\xc3\xa9", "=C3=A9"}})
        EXPECT_EQ(MimeText::quotedPrintable(QString::fromUtf8(c.text)).toStdString(), c.qp) << c.text;

    // Each é takes six encoded characters, so 1200 must be soft-broken; 77 is 76 plus the '\r'
    // that split keeps.
    const QByteArray longLine = MimeText::quotedPrintable(QString(200, u'\u00e9'));
    for (const QByteArray &line : longLine.split('\n'))
        EXPECT_LE(line.size(), 77);

    // A long subject outside ASCII becomes encoded words that read back whole.
    const QString subject = QString(40, u'\u4e2d') + QStringLiteral(" \U0001F3C0 bracket");
    // The length check adds 9 characters to each line, the length of a "Subject: " prefix.
    const QByteArray encoded = MimeText::headerText(subject, 7);
    QByteArray decoded;
    // Each folded line is trimmed of its leading space and CR; mid(10, size - 12) drops the
    // 10-character "=?UTF-8?B?" and the 2-character "?=", and the decoded bytes of all words are
    // joined before the whole is compared.
    for (QByteArray word : encoded.split('\n')) {
        word = word.trimmed();
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.toStdString();
        EXPECT_LE(word.size() + 9, 78);
        decoded += QByteArray::fromBase64(word.mid(10, word.size() - 12));
    }
    EXPECT_EQ(QString::fromUtf8(decoded), subject);
    EXPECT_EQ(MimeText::headerText(QStringLiteral("Short"), 7), "Short");
    // Text that would read as an encoded word is encoded itself.
    EXPECT_TRUE(MimeText::headerText(QStringLiteral("=?UTF-8?B?QQ==?="), 7).startsWith("=?UTF-8?B?PT9"));

    // A plain name stays bare, while one with a comma or quotes is wrapped in quotes with the
    // inner quotes escaped by backslashes.
    EXPECT_EQ(MimeText::displayName(QStringLiteral("Pool Manager")), "Pool Manager");
    EXPECT_EQ(MimeText::displayName(QStringLiteral("Lee, \"Ann\"")), "\"Lee, \\\"Ann\\\"\"");
}

} // namespace
