// The online bracket database's replies, requests and import, without a server.
#include <gtest/gtest.h>

#include "core/exchange/ExchangeFixtures.h"
#include "core/model/PoolSettings.h"
#include "core/platform/Keyring.h"
#include "core/pool/DatabaseImport.h"
#include "core/store/FileClass.h"
#include "core/webdb/MakerServer.h"
#include "core/webdb/OnlineDatabase.h"
#include "support/ScriptedPrompter.h"

using namespace OnlineDatabase;

namespace {

// Builds one reply row with the seven elements in their fixed order, then any extra elements after
// time, then a newline. The manager and file IDs, the email and the time are the same in every
// row.
QString row(const QString &id, const QString &name, const QString &data, const QString &extra = QString()) {
    return QStringLiteral("<row><rowID>%1</rowID><poolMgrID>7</poolMgrID><poolFileID>1</poolFileID>"
                          "<bracketName>%2</bracketName><bracketEmail>a@b.org</bracketEmail>"
                          "<bracketData>%3</bracketData><time>2014-03-18</time>%4</row>\n")
        .arg(id, name, data, extra);
}

// Among the numeric references only &#32;, &#13;, &#10; and &#9; decode here, while &#39; stays as
// written. Decoding makes one pass, so "&amp;lt;" ends as "&lt;" rather than "<", and a lone & is
// left alone.
TEST(OnlineDatabaseTest, ElementTextsDecodeExactlyTheServersEntities) {
    const struct {
        const char *encoded;
        const char *decoded;
    } cases[] = {
        {"Ann&#32;O'Neil", "Ann O'Neil"},
        {"A&#32;&amp;&#32;B", "A & B"},
        {"&lt;b&gt;x&lt;/b&gt;", "<b>x</b>"},
        {"a&#13;&#10;b&#9;c", "a\r\nb\tc"},
        {"&amp;lt;", "&lt;"},                         // decoded once only
        {"&quot;&#39;&nbsp;&", "&quot;&#39;&nbsp;&"}, // nothing else is an entity here
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeElementText(QString::fromUtf8(c.encoded)), QString::fromUtf8(c.decoded)) << c.encoded;
}

// The status repeats the whole reply and then adds the advice sentence, which is why the denied
// cases differ only in the reply's own text. A reply without the query marker, empty or a web
// page, is Invalid. The marker alone gives NoRows and names the file ID passed in, here 12.
TEST(OnlineDatabaseTest, QueryRepliesAreJudgedByTheirMarkers) {
    const QString fill = QStringLiteral("Tallyhouse Brackets Query\n");
    const struct {
        QString reply;
        QueryReply::Kind kind;
        QString status;
        int rows;
    } cases[] = {
        {QStringLiteral("Database Access denied."), QueryReply::Kind::Denied,
         QStringLiteral("Database Access denied. Check your Database settings and try again."), 0},
        // Denial wins over the query marker.
        {fill + QStringLiteral("Database Access denied"), QueryReply::Kind::Denied,
         fill + QStringLiteral("Database Access denied Check your Database settings and try again."), 0},
        {QString(), QueryReply::Kind::Invalid,
         QStringLiteral("Server or connection problem: Database access returned an invalid response."), 0},
        {QStringLiteral("<html>Not Found</html>"), QueryReply::Kind::Invalid,
         QStringLiteral("Server or connection problem: Database access returned an invalid response."), 0},
        {fill, QueryReply::Kind::NoRows, QStringLiteral("No records were found for File ID: 12"), 0},
        {fill + row(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("d")), QueryReply::Kind::Rows,
         QStringLiteral("1 record(s) available for import"), 1},
        {fill + row(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("d")) +
             row(QStringLiteral("2"), QStringLiteral("B"), QStringLiteral("e"),
                 QStringLiteral("<more>x</more>")),
         QueryReply::Kind::Rows, QStringLiteral("2 record(s) available for import"), 2},
    };
    for (const auto &c : cases) {
        const QueryReply q = judgeQueryReply(c.reply, QStringLiteral("12"));
        EXPECT_EQ(q.kind, c.kind) << c.reply.toStdString();
        EXPECT_EQ(q.status, c.status);
        EXPECT_EQ(q.rows.size(), c.rows);
    }
}

// The cells keep their element order, with entities decoded in each. A closing row with no newline
// after it still counts, and elements beyond the seven known ones are dropped.
TEST(OnlineDatabaseTest, RowsGiveSevenDecodedCells) {
    const QString reply =
        QStringLiteral("Tallyhouse Brackets Query\n") +
        row(QStringLiteral("31"), QStringLiteral("Ann&#32;O'Neil&#32;&amp;&#32;&lt;Co&gt;"),
            QStringLiteral("JavaName:Ann:END&#10;JavaData:1:END"), QStringLiteral("<x>1</x><y>2</y>")) +
        QStringLiteral("<row><rowID>40</rowID></row>");
    const QueryReply q = judgeQueryReply(reply, QString());
    ASSERT_EQ(q.rows.size(), 2);
    EXPECT_EQ(q.columns, 7); // more elements than seven still give seven columns
    EXPECT_EQ(q.rows[0], QStringList({"31", "7", "1", "Ann O'Neil & <Co>", "a@b.org",
                                      "JavaName:Ann:END\nJavaData:1:END", "2014-03-18"}));
    // Missing elements read as empty.
    EXPECT_EQ(q.rows[1], QStringList({"40", "", "", "", "", "", ""}));
}

// The IDs come back in the reverse of the order given, and an empty choice asks for every row.
TEST(OnlineDatabaseTest, DeleteListsTheChosenIdsFromTheBottomUp) {
    EXPECT_EQ(rowsToDelete({}), "ALL");
    EXPECT_EQ(rowsToDelete({"31", "40", "52"}), "52,40,31");
    EXPECT_EQ(rowsToDelete({"9"}), "9");
}

// The leading number counts after any spaces, and trailing text is ignored. Text with no number
// gives 0, and a number too large for an int stops at its maximum, 2147483647.
TEST(OnlineDatabaseTest, RowIdsAreTheirLeadingNumber) {
    EXPECT_EQ(rowId(QStringLiteral("17")), 17);
    EXPECT_EQ(rowId(QStringLiteral(" 25abc")), 25);
    EXPECT_EQ(rowId(QStringLiteral("abc")), 0);
    EXPECT_EQ(rowId(QString()), 0);
    EXPECT_EQ(rowId(QStringLiteral("99999999999")), 2147483647);
}

// The checks run in a fixed order: code length first, which alone sets tooShort, then the file
// index, then the path. The length counts characters, not UTF-16 units, so seven characters taking
// eight units still fail. An empty message means the account passes.
TEST(OnlineDatabaseTest, AccountSaveChecksInOrder) {
    const struct {
        const char *code, *index;
        bool own;
        const char *path, *message;
        bool tooShort;
    } cases[] = {
        {"abc", "", false, "", "Security code must be at least eight characters.", true},
        // The server's rule: fewer than eight characters never reach it.
        {"abcdefg", "1", false, "", "Security code must be at least eight characters.", true},
        // Seven characters, one of them outside the basic plane (two UTF-16 units).
        {"abcdef\xF0\x9F\x8F\x80", "1", false, "", "Security code must be at least eight characters.", true},
        {"abcdefgh", "", false, "", "A file index is required.", false},
        {"abcdefgh", "1", false, "nonsense", "", false}, // the path counts only with the own-server option
        {"abcdefgh", "1", true, "http://example.org/db",
         "Path needs to be to a directory (must end with '/')", false},
        {"abcdefgh", "1", true, "ftp://x/?http://example.org/", "Path needs to a valid http link", false},
        {"abcdefgh", "1", true, "https://example.org/db/", "", false},
    };
    for (const auto &c : cases) {
        bool tooShort = false;
        EXPECT_EQ(checkAccount(QString::fromUtf8(c.code), QLatin1String(c.index), c.own,
                               QLatin1String(c.path), &tooShort),
                  QLatin1String(c.message))
            << c.code << " " << c.path;
        EXPECT_EQ(tooShort, c.tooShort);
    }
}

// The manager ID comes from the element's text. A body without that element fails, and the message
// adds the body after a space only when it is plain text, not a page.
TEST(OnlineDatabaseTest, PasswordRepliesNeedTheManagerIdElement) {
    const auto judge = [](const char *body) {
        Http::Result r;
        r.body = body;
        return judgePasswordReply(r);
    };
    const PasswordReply ok = judge("Tallyhouse Pool Manager\n<Pool Manager ID>42</Pool Manager ID>\n");
    EXPECT_TRUE(ok.ok);
    EXPECT_EQ(ok.mgrId, "42");
    EXPECT_EQ(judge("").message, "Invalid response from database. Password could not be set.");
    // The server's sentence is shown with it, a page is not.
    EXPECT_EQ(
        judge("Database Access denied: wrong code.").message,
        "Invalid response from database. Password could not be set. Database Access denied: wrong code.");
    EXPECT_EQ(judge("<html><body>502</body></html>").message,
              "Invalid response from database. Password could not be set.");
}

// load still reads a code left in the store under kPasswordKey. Once saveCode puts the new code in
// the keyring, writeTo removes that store key, and the next load finds the code in the keyring.
TEST(OnlineDatabaseTest, TheCodeLivesInTheKeyringAndOwnServerPathsMustBeHttp) {
    MemoryKeyring keyring;
    FileClass store;
    store.SetString(PoolSettings::dbPoolMgrKey.name(), QStringLiteral("m@example.org"));
    store.SetString(kPasswordKey, QStringLiteral("old-plain"));
    Account a = Account::load(store, keyring);
    EXPECT_EQ(a.password, "old-plain"); // a code of an earlier edition is still read
    a.password = QStringLiteral("new-code");
    ASSERT_TRUE(a.saveCode(keyring));
    a.writeTo(store);
    EXPECT_FALSE(store.HasKey(kPasswordKey));
    EXPECT_EQ(Account::load(store, keyring).password, "new-code");

    // scriptBase falls back to our script folder unless the own-server option is on and its path
    // is an http or https address.
    EXPECT_EQ(scriptBase(store), MakerServer::scriptFolderUrl());
    store.SetBoolean(PoolSettings::dbStoreFilesOnMyServer.name(), true);
    EXPECT_EQ(scriptBase(store), MakerServer::scriptFolderUrl()); // no path: the web server
    store.SetString(PoolSettings::dbServerPath.name(), QStringLiteral("file:///etc/"));
    EXPECT_EQ(scriptBase(store), MakerServer::scriptFolderUrl());
    store.SetString(PoolSettings::dbServerPath.name(), QStringLiteral("https://own.example.org/db/"));
    EXPECT_EQ(scriptBase(store), "https://own.example.org/db/");
}

// Codes are kept per server, and keep loads the account anew each time, so each code is saved for
// the server chosen at that moment. The host's letter case does not make a new server, and
// switching back to ours finds the first code again.
TEST(OnlineDatabaseTest, TheCodeIsFoundOnlyForTheServerItWasKeptFor) {
    MemoryKeyring keyring;
    FileClass store;
    store.SetString(PoolSettings::dbPoolMgrKey.name(), QStringLiteral("m@example.org"));
    const auto keep = [&](const QString &code) {
        Account a = Account::load(store, keyring);
        a.password = code;
        ASSERT_TRUE(a.saveCode(keyring));
    };
    const auto ownServer = [&](const QString &path) {
        store.SetBoolean(PoolSettings::dbStoreFilesOnMyServer.name(), !path.isEmpty());
        store.SetString(PoolSettings::dbServerPath.name(), path);
    };
    keep(QStringLiteral("code-for-ours"));
    ownServer(QStringLiteral("https://own.example.org/db/"));
    EXPECT_EQ(Account::load(store, keyring).password, ""); // nothing was kept for that server
    // With no code kept, the form still carries a password field, sent empty.
    EXPECT_TRUE(accountPost(store, Account::load(store, keyring), kQueryScript)
                    .form.contains(QPair<QString, QString>(QStringLiteral("password"), QString())));
    keep(QStringLiteral("code-for-own"));
    ownServer(QStringLiteral("HTTPS://OWN.example.org/db/")); // the same server
    EXPECT_EQ(Account::load(store, keyring).password, "code-for-own");
    ownServer(QString());
    EXPECT_EQ(Account::load(store, keyring).password, "code-for-ours");
}

// With a proxy set up, accountPost routes through it only for https own-server paths, in any
// letter case of the scheme. The request URL is always the path followed by the script name.
TEST(OnlineDatabaseTest, TheCodeGoesThroughTheProxyOnlyInsideHttps) {
    FileClass store;
    store.SetInteger(QStringLiteral("Proxy Connection Type"), 1);
    store.SetString(QStringLiteral("HTTP Proxy Address"), QStringLiteral("proxy.example.org"));
    store.SetInteger(QStringLiteral("HTTP Proxy Port"), 8080);
    const struct {
        const char *path;
        bool viaProxy;
    } cases[] = {
        {"http://own.example.org/db/", false},
        {"https://own.example.org/db/", true},
        {"HTTPS://own.example.org/db/", true},
    };
    for (const auto &c : cases) {
        Account a;
        a.ownServer = true;
        a.serverPath = QLatin1String(c.path);
        a.password = QStringLiteral("code-1234");
        const Http::Request post = accountPost(store, a, kDeleteScript);
        EXPECT_EQ(post.url, QLatin1String(c.path) + kDeleteScript);
        EXPECT_EQ(post.proxy.isSet(), c.viaProxy) << c.path;
    }
    // The password request to our server (http:// here) goes straight to it too.
    ASSERT_TRUE(MakerServer::scriptFolderUrl().startsWith(QLatin1String("http://")));
    EXPECT_FALSE(
        passwordRequest(store, QStringLiteral("m@example.org"), QString(), QStringLiteral("code-1234"))
            .proxy.isSet());
}

// ---------------------------------------------------------------- import

class DatabaseImportTest : public ::testing::Test {
protected:
    // Each test gets a fresh fixture pool holding one entry, so imported entries start at index 1.
    void SetUp() override { doc = ExchangeFixtures::pool(prompter); }

    // A row of the database; picks empty: a whole bracket of the pool.
    QStringList dbRow(int id, const QString &name, bool valid = true, const QString &picks = {}) const {
        // A valid row's data holds JavaName, JavaEmail and JavaData lines, each ending in ":END".
        // Without given picks, the bracket is the fixture's sound picks for that row ID, so an
        // imported bracket can be traced back to its row.
        const QString data =
            valid ? "JavaName:" + name + ":END\nJavaEmail:x@y.org:END\nJavaData:" +
                        (picks.isEmpty() ? ExchangeFixtures::soundPicksText(*doc, id) : picks) + ":END"
                  : QStringLiteral("not a bracket");
        return {QString::number(id),
                QStringLiteral("7"),
                QStringLiteral("1"),
                name,
                QStringLiteral("x@y.org"),
                data,
                QString()};
    }
    // The highest imported row ID is kept in the settings, and reads as 0 before any import.
    qint32 last() const { return doc->store().GetInteger(PoolSettings::dbLastRowImported.name(), 0); }
    void setLast(qint32 id) {
        doc->rememberSettings(
            [id](FileClass &s) { s.SetInteger(PoolSettings::dbLastRowImported.name(), id); });
    }

    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
};

// Rows 12 and 17 are not above 17 and are skipped, while 25 and 18 are added in row order at
// indexes 1 and 2. The threshold becomes 25, the largest added ID, not 18, the last one added.
// select lists the new entries' indexes.
TEST_F(DatabaseImportTest, NewOnlySkipsRowsNotNewerThanTheLastImport) {
    setLast(17);
    const auto r = DatabaseImport::importRows(
        *doc, {dbRow(12, "a"), dbRow(17, "b"), dbRow(25, "c"), dbRow(18, "d"), dbRow(3, "old", false)}, true);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.invalid, 1); // an invalid row is counted whatever its ID
    EXPECT_EQ(last(), 25);
    ASSERT_EQ(doc->entries().size(), 3);
    EXPECT_EQ(doc->entries().at(1).name, "c");
    EXPECT_EQ(doc->entries().at(2).name, "d");
    EXPECT_EQ(r.select, QList<int>({1, 2}));
    EXPECT_EQ(r.message,
              "2 Brackets were added to this file. 1 Brackets could not be added because they were not "
              "valid entries.");
    EXPECT_EQ(doc->entries().at(1).picksArray.mid(1),
              ExchangeFixtures::soundPicks(doc->topology(), 25).mid(1)); // row 25's bracket
}

TEST_F(DatabaseImportTest, RowsWithBracketsThatCannotComeTrueAreRefusedAndNamed) {
    QStringList playInChampion = ExchangeFixtures::soundPicksText(*doc, 4).split(u',');
    // List index g - 1 holds game g, so index 62 is game 63 and index 63 is game 64.
    playInChampion[62] = QStringLiteral("65"); // game 63
    // Team 65 plays for a first-round place in one half: the semifinal of that half is on its way.
    const int semifinal = doc->topology().firstFourTargets().at(0) <= 32 ? 61 : 62;
    const QString semifinalist = doc->teams().at(playInChampion.at(semifinal - 1).toInt()).name;
    QStringList limited = ExchangeFixtures::soundPicksText(*doc, 5).split(u',');
    for (int g = 49; g <= 63; ++g) // a form that limits the picks to 48 games
        limited[g - 1] = QStringLiteral("0");
    QStringList emptyPlayIn = ExchangeFixtures::soundPicksText(*doc, 6).split(u',');
    emptyPlayIn[63] = QStringLiteral("0"); // game 64
    // Sixty-seven picks of team 1 put team 1 in game 64, a game it does not play in.
    const QString onesAndZeros = QStringList(67, QStringLiteral("1")).join(u',');
    const auto r = DatabaseImport::importRows(
        *doc,
        {dbRow(3, "Ann"), dbRow(4, "Bo", true, playInChampion.join(u',')),
         dbRow(5, "Cy", true, limited.join(u',')), dbRow(8, "Di", true, onesAndZeros),
         dbRow(7, "Ed", true, emptyPlayIn.join(u','))},
        true);
    // Bo and Di are refused and named in row order, one line each. Cy keeps its zeroed games 49 to
    // 63, and Ed keeps its empty game 64.
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(r.invalid, 2);
    EXPECT_EQ(r.message,
              "3 Brackets were added to this file. 2 Brackets could not be added because they were not "
              "valid entries.");
    const QString playIn = doc->teams().at(65).name;
    const QString one = doc->teams().at(1).name;
    EXPECT_EQ(r.explanation, "The bracket of Bo was not imported: game 63 is won by " + playIn +
                                 ", but game " + QString::number(semifinal) + " on its way there is won by " +
                                 semifinalist + ".\nThe bracket of Di was not imported: game 64 is won by " +
                                 one + ", which does not play in it.");
    ASSERT_EQ(doc->entries().size(), 4);
    EXPECT_EQ(doc->entries().at(1).name, "Ann");
    // A game without a pick stays without one.
    EXPECT_EQ(doc->entries().at(2).name, "Cy");
    QStringList cy;
    for (int g = 1; g <= 67; ++g)
        cy << QString::number(doc->entries().at(2).picksArray.at(g));
    EXPECT_EQ(cy, limited);
    EXPECT_EQ(doc->entries().at(3).name, "Ed");
    EXPECT_EQ(doc->entries().at(3).picksArray.at(64), 0);
    // The threshold rises only to accepted rows, so the refused row 8 can still be imported later.
    EXPECT_EQ(last(), 7); // the refused row 8 stays new
}

TEST_F(DatabaseImportTest, TheThresholdIsReadOnceAndNeverFalls) {
    // The threshold is read once, as 0, before the rows, so row 3 still counts as new after row 5
    // is added.
    auto r = DatabaseImport::importRows(*doc, {dbRow(5, "a"), dbRow(3, "b")}, true);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(last(), 5);
    // An import of all rows still adds row 2 but leaves the threshold at 5. With no invalid rows,
    // the message ends after its first sentence and a space.
    r = DatabaseImport::importRows(*doc, {dbRow(2, "c")}, false);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(last(), 5);
    EXPECT_EQ(r.message, "1 Brackets were added to this file. ");
}

TEST_F(DatabaseImportTest, NothingAddedSaysSoAndChangesNothing) {
    doc->SetSaved(true);
    // With every row invalid, the entry count, the threshold and the saved flag all stay as they
    // were.
    const auto r = DatabaseImport::importRows(*doc, {dbRow(1, "x", false), dbRow(2, "y", false)}, false);
    EXPECT_EQ(r.message,
              "No Brackets were added to this file. 2 Brackets could not be added because they were "
              "not valid entries.");
    EXPECT_EQ(doc->entries().size(), 1);
    EXPECT_EQ(last(), 0);
    EXPECT_TRUE(doc->isSaved());
    // A row ID without a number is never new.
    const auto none =
        DatabaseImport::importRows(*doc, {{"x", "", "", "", "", dbRow(1, "z").at(5), ""}}, true);
    EXPECT_EQ(none.added, 0);
    EXPECT_EQ(none.message, "No Brackets were added to this file. ");
}

} // namespace
