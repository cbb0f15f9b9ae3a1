// Web-entry text: records, repeats, malformed texts, and the mail roads.
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/exchange/ExchangeFixtures.h"
#include "core/exchange/MailMessages.h"
#include "core/exchange/WebEntryMail.h"
#include "core/exchange/WebEntryText.h"
#include "core/mainwindow/EntryImports.h"
#include "support/ScriptedPrompter.h"

using namespace ExchangeFixtures;

namespace {

QString picks(int count, int offset = 0) {
    QStringList items;
    for (int g = 1; g <= count; ++g)
        items << QString::number((g + offset) % 68 + 1);
    return items.join(u',');
}

QString record(const QString &name, const QString &email, const QString &data, const QString &extra = {}) {
    return "JavaName:" + name + ":END\r\nJavaEmail:" + email + ":END\r\n" + extra + "JavaData:" + data +
           ":END\r\n";
}

class WebEntryTextTest : public ::testing::Test {
protected:
    void SetUp() override { doc = pool(prompter); }
    WebEntryText::Reader reader() const { return WebEntryText::Reader(int(doc->teams().size())); }
    qint32 nextId() const { return doc->store().GetInteger(QStringLiteral("Next ID"), -1); }
    // The pasted road: decode, test, read, commit.
    EntryImports::Report paste(const QString &text, bool *valid = nullptr) {
        WebEntryText::Reader r = reader();
        const bool ok = WebEntryMail::importPasted(text, r);
        if (valid)
            *valid = ok;
        return EntryImports::commitWebEntries(*doc, r.take());
    }

    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
};

TEST_F(WebEntryTextTest, RecordsOfAMailAndTheirFields) {
    const QString mail = "From: forms@example.org\r\nSubject: Tallyhouse Web Entry: Office\r\n\r\n" +
                         record("  Ann  Lee\t", " ann @example.org ", picks(67),
                                "JavaInfo2:Sales\rFloor 2:END\r\nJavaTiebreaker: 1 4 1:END\r\n") +
                         record("Bo", "bo@example.org", picks(67, 1)) +
                         record("Cy", "cy@example.org", picks(67, 2));
    const qint32 counter = nextId();
    const EntryImports::Report report = paste(mail);
    ASSERT_EQ(report.added, QList<int>({1, 2, 3}));
    EXPECT_EQ(report.message, QString());
    const EntryClass &ann = doc->entries().at(1);
    EXPECT_EQ(ann.name, "  Ann  Lee"); // inner and outer blanks stay; the TAB goes
    EXPECT_EQ(ann.email, "ann@example.org");
    EXPECT_EQ(ann.info, QStringList({"", "SalesFloor 2", "", "", ""})); // the line break is stripped
    EXPECT_EQ(ann.tie, "141");
    EXPECT_FALSE(ann.paid || ann.ziviRaz || ann.bogus);
    EXPECT_EQ(ann.picksArray.at(1), 2);
    EXPECT_EQ(ann.picksArray.at(67), 68);
    EXPECT_EQ(ann.ID, counter + 1);
    EXPECT_EQ(doc->entries().at(3).ID, counter + 3);
    EXPECT_EQ(doc->entries().at(3).name, "Cy");
    EXPECT_FALSE(doc->scoresStale());
}

TEST_F(WebEntryTextTest, NeighbouringRepeatsAreSkippedButUseUpAnId) {
    const QString a = record("Ann", "ann@example.org", picks(67));
    const QString b = record("Bo", "bo@example.org", picks(67, 1));
    const QString aCase = record("ANN", "Ann@Example.org", picks(67));
    const struct {
        const char *what;
        QString text;
        QStringList names;
        int ids;
    } cases[] = {
        {"A A", a + a, {"Ann"}, 2},
        {"A, A in other letter case", a + aCase, {"Ann"}, 2},
        {"A B A", a + b + a, {"Ann", "Bo", "Ann"}, 3},
        {"A B B", a + b + b, {"Ann", "Bo"}, 3},
    };
    for (const auto &c : cases) {
        doc = pool(prompter);
        const qint32 counter = nextId();
        paste(c.text);
        QStringList names;
        for (qsizetype i = 1; i < doc->entries().size(); ++i)
            names << doc->entries().at(i).name;
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(nextId(), counter + c.ids) << c.what;
    }

    // A repeat in another text (another message file, another database row) is read again.
    WebEntryText::Reader r = reader();
    r.Import_Java_File(a);
    r.Import_Java_File(a);
    EXPECT_EQ(r.staged().entries.size(), 2);
}

TEST_F(WebEntryTextTest, MalformedTexts) {
    const struct {
        const char *what;
        QString text;
        bool valid;
        int entries;
    } cases[] = {
        {"no name label", "JavaEmail:a@b.c:END JavaData:1,2:END", false, 0},
        {"name label in lower case only", "javaname:Ann:END JavaEmail:a@b.c:END JavaData:1:END", false, 0},
        {"no e-mail label", "JavaName:Ann:END JavaData:1:END", false, 0},
        {"no picks label", "JavaName:Ann:END JavaEmail:a@b.c:END", false, 0},
        {"plain prose", "Dear manager, here is my bracket.", false, 0},
        {"labels in other letter case", "JavaName:Ann:END JAVAEMAIL:a@b.c:end javadata:5,6:End", true, 1},
        {"no :END anywhere: empty values", "JavaName:Ann JavaEmail:a@b.c JavaData:1,2,3", true, 0},
        {"second record without its own labels", record("Ann", "a@b.c", "1") + "JavaName:Bo:END", true, 2},
        {"a record of empty values", "JavaName::END JavaEmail::END JavaData::END", true, 0},
        {"huge value", "JavaName:" + QString(100000, u'n') + ":END JavaEmail:x:END JavaData:1:END", true, 1},
    };
    for (const auto &c : cases) {
        doc = pool(prompter);
        bool valid = false;
        const EntryImports::Report report = paste(c.text, &valid);
        EXPECT_EQ(valid, c.valid) << c.what;
        EXPECT_EQ(doc->entries().size() - 1, c.entries) << c.what;
        for (qsizetype i = 1; i < doc->entries().size(); ++i)
            EXPECT_LE(doc->entries().at(i).name.size(), 100) << c.what;
    }
}

TEST_F(WebEntryTextTest, PicksLists) {
    const struct {
        const char *what;
        QString data;
        QList<qint32> first; // games 1 to 4
        qint32 game61;
        int cleared;
    } cases[] = {
        {"60 picks", picks(60), {2, 3, 4, 5}, 0, 0},
        {"70 picks: the last three ignored", picks(70), {2, 3, 4, 5}, 62, 0},
        {"items that are not numbers", "x,,7b,-9," + picks(63), {0, 0, 7, -9}, 58, 0},
        {"teams this pool does not have", "69,-69,1000,4," + picks(63), {0, 0, 0, 4}, 58, 3},
    };
    for (const auto &c : cases) {
        doc = pool(prompter);
        const EntryImports::Report report = paste(record("Ann", "a@b.c", c.data));
        ASSERT_EQ(doc->entries().size(), 2) << c.what;
        const EntryClass &e = doc->entries().at(1);
        EXPECT_EQ(e.picksArray.mid(1, 4), c.first) << c.what;
        EXPECT_EQ(e.picksArray.at(61), c.game61) << c.what;
        EXPECT_EQ(e.UBoundPicks(), 67);
        EXPECT_EQ(report.message.isEmpty(), c.cleared == 0) << c.what;
        if (c.cleared) {
            EXPECT_EQ(report.message, "3 picks named teams that this pool does not have; they were cleared.");
        }
    }
}

TEST_F(WebEntryTextTest, QuotedPrintableMail) {
    // A mail program's quoted-printable body: lower-case codes and soft line breaks.
    const QString mail = "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                         "JavaName=3aAnn=3aEND\r\nJavaEmail=3Aann=40example.org=3AEND\r\nJavaData=3a" +
                         picks(30) + "=\r\n," + picks(37, 30) + "=3aEND\r\n";
    paste(mail);
    ASSERT_EQ(doc->entries().size(), 2);
    const EntryClass &e = doc->entries().at(1);
    EXPECT_EQ(e.name, "Ann");
    EXPECT_EQ(e.email, "ann@example.org");
    EXPECT_EQ(e.picksArray.at(30), 31);
    EXPECT_EQ(e.picksArray.at(31), 32);
    EXPECT_EQ(e.picksArray.at(67), picks(37, 30).split(u',').last().toInt());
}

TEST(MailMessages, AMailboxIsReadMessageByMessage) {
    const QByteArray mbox = "From a@b Mon Mar 17 10:00:00 2014\n"
                            "Subject: one\n\nbody one\nFrom here on, not a new message\n\n"
                            "From c@d Mon Mar 17 11:00:00 2014\n"
                            "Subject: two\n\nbody two\n";
    QBuffer buffer;
    buffer.setData(mbox);
    buffer.open(QIODevice::ReadOnly);
    QStringList messages;
    EXPECT_TRUE(MailMessages::forEachMessage(&buffer, [&](const QString &m) {
        messages << m;
        return true;
    }));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.at(0).contains("From here on, not a new message"));
    EXPECT_TRUE(messages.at(1).startsWith("From c@d"));
    EXPECT_TRUE(messages.at(1).endsWith("body two\n"));

    // Only the first kMaxMessageBytes of a message are kept; the next message is read whole.
    QByteArray big =
        "From x\n\n" + QByteArray(MailMessages::kMaxMessageBytes + 5000, 'a') + "\n\nFrom y\n\nsmall\n";
    QBuffer bigBuffer(&big);
    bigBuffer.open(QIODevice::ReadOnly);
    QList<qsizetype> sizes;
    MailMessages::forEachMessage(&bigBuffer, [&](const QString &m) {
        sizes << m.size();
        return true;
    });
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes.at(0), MailMessages::kMaxMessageBytes);
    EXPECT_EQ(sizes.at(1), qsizetype(strlen("From y\n\nsmall\n")));
}

TEST_F(WebEntryTextTest, FolderRoadReadsTheMailsAndPassesOverEverythingElse) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    ASSERT_TRUE(writeFile(folder.filePath("1 entry.eml"),
                          ("Subject: entry\r\n\r\n" + record("Ann", "ann@example.org", picks(67))).toUtf8()));
    QByteArray picture("\x89PNG\r\n\x1a\n", 8);
    picture.append(QByteArray(5000, '\0'));
    ASSERT_TRUE(writeFile(folder.filePath("2 picture.png"), picture));
    ASSERT_TRUE(folder.mkpath("3 sub-folder"));
    ASSERT_TRUE(writeFile(folder.filePath("3 sub-folder/inside.eml"),
                          record("Bo", "bo@example.org", picks(67)).toUtf8()));
    ASSERT_TRUE(
        writeFile(folder.filePath("4 same entry.eml"), record("Ann", "ann@example.org", picks(67)).toUtf8()));

    WebEntryText::Reader r = reader();
    const WebEntryMail::Outcome outcome = WebEntryMail::importFolder(dir.path(), r);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.files, 3);
    EXPECT_EQ(outcome.validTexts, 2);
    EntryImports::commitWebEntries(*doc, r.take());
    ASSERT_EQ(doc->entries().size(), 3); // the repeat is in another file, so it is read again
    EXPECT_EQ(doc->entries().at(1).name, "Ann");
    EXPECT_EQ(doc->entries().at(2).name, "Ann");
}

TEST_F(WebEntryTextTest, MailboxRoads) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // A mailbox with two entries in two messages and a message of other mail.
    const QString mbox = "From forms@example.org Mon Mar 17 10:00:00 2014\nSubject: entry\n\n" +
                         record("Ann", "ann@example.org", picks(67)) +
                         "\nFrom friend@example.org Mon Mar 17 10:05:00 2014\nSubject: lunch?\n\nNoon.\n\n"
                         "From forms@example.org Mon Mar 17 10:10:00 2014\nSubject: entry\n\n" +
                         record("Bo", "bo@example.org", picks(67, 4));
    ASSERT_TRUE(writeFile(folder.filePath("Inbox"), mbox.toUtf8()));
    WebEntryText::Reader r = reader();
    WebEntryMail::Outcome outcome = WebEntryMail::importMailFile(folder.filePath("Inbox"), r);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.validTexts, 2);
    EXPECT_EQ(r.staged().entries.size(), 2);

    // A mail application's mailbox folder: its file "mbox".
    ASSERT_TRUE(folder.mkpath("Entries.mbox"));
    ASSERT_TRUE(writeFile(folder.filePath("Entries.mbox/mbox"), mbox.toUtf8()));
    EXPECT_EQ(MailMessages::Get_OSX_Mailbox(folder.filePath("Entries.mbox")),
              folder.filePath("Entries.mbox/mbox"));
    WebEntryText::Reader fromFolder = reader();
    EXPECT_EQ(WebEntryMail::importMailFile(folder.filePath("Entries.mbox"), fromFolder).validTexts, 2);

    // Mailboxes without valid entries: the road reports none, and the message names the mailbox.
    ASSERT_TRUE(folder.mkpath("Empty.mbox"));
    ASSERT_TRUE(writeFile(folder.filePath("Other"), "From a\n\nJavaName:Ann:END but nothing else\n"));
    for (const char *name : {"Empty.mbox", "Other"}) {
        WebEntryText::Reader none = reader();
        outcome = WebEntryMail::importMailFile(folder.filePath(QLatin1String(name)), none);
        EXPECT_TRUE(outcome.ok) << name;
        EXPECT_EQ(outcome.validTexts, 0) << name;
    }
    EXPECT_EQ(WebEntryMail::notValidMessage("Empty.mbox"),
              "Could not import Empty.mbox. File did not contain any valid 2014 Web Entry Emails");

    // A file that cannot be read.
    WebEntryText::Reader missing = reader();
    outcome = WebEntryMail::importMailFile(folder.filePath("gone.eml"), missing);
    EXPECT_FALSE(outcome.ok);
}

} // namespace
