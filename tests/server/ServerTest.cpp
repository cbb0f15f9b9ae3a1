// The web server's scripts, driven over HTTP the way the application and the
// generated entry forms drive them.
#include <gtest/gtest.h>

#include "core/platform/Http.h"
#include "core/store/TallyhouseGlobals.h"
#include "server/ServerFixtures.h"
#include "support/PhpServer.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

using namespace ServerFixtures;

// The administrator token the shared server gets as TH_ADMIN_TOKEN. uploadResults and the bearer
// request send it. It must have at least 32 characters, because
// AnAdministratorTokenShorterThan32CharactersDisablesUploads shows that a 31-character token turns
// uploads off.
const QString kToken = QStringLiteral("test-admin-token-7f3a-0123456789abcdef");

// The text of the n-th element `tag`, read as the client reads a reply.
QString tagValue(const QString &source, const QString &tag, int occurrence = 1) {
    // Passes straight to the client's own tag parser, so replies are read here exactly as the
    // client reads them. occurrence counts from 1. Reading a row and then a field inside it takes
    // the first match at each level unless told otherwise.
    return TallyhouseGlobals::GetTagValue(source, tag, occurrence);
}

// Element text back to the value: character references and &amp; &lt; &gt;.
QString decode(QString s) {
    // Only decimal character references match. A hexadecimal form is left as it stands.
    static const QRegularExpression ref(QStringLiteral("&#(\\d+);"));
    // The output is built from the text between matches plus one character for each reference.
    // Example: "a&#60;b" gives "a", then '<', then "b".
    QString out;
    qsizetype last = 0;
    auto it = ref.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        out += QChar(m.captured(1).toInt());
        last = m.capturedEnd();
    }
    // Appends the tail after the last reference. With no reference at all, this is the whole
    // string.
    out += s.mid(last);
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // &amp; is replaced last so that text escaped twice comes back escaped once: "&amp;lt;"
    // becomes "&lt;", not "<". Replacing it first would turn a literal "&lt;" typed by the entrant
    // into "<".
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out;
}

// The value of a web-entry field: after the label (any letter case), up to ":END".
QString recordValue(const QString &record, const QString &label) {
    // Takes the first occurrence of the label, found in any letter case. ":END" is then searched
    // case-sensitively from just after the label. Example: in "JavaName:Ann:END…" the label
    // "JavaName:" is at 0, the value starts at 9, ":END" is at 12, and the value is "Ann".
    const qsizetype at = record.indexOf(label, 0, Qt::CaseInsensitive);
    // A missing label gives an empty string, which looks the same as a label that is present with
    // an empty value.
    if (at < 0)
        return {};
    const qsizetype from = at + label.size();
    const qsizetype end = record.indexOf(QStringLiteral(":END"), from);
    // With no ":END" after the label, the value runs to the end of the record.
    return end < 0 ? record.mid(from) : record.mid(from, end - from);
}

// `count` numbers joined by ",": a list of the right form that is no bracket.
QString numbersText(int count, int offset = 0) {
    // numbersText(3) gives "1,2,3". numbersText(3, 67) gives "68,0,1", because % 69 wraps 69 to 0.
    // numbersText(66) is one field short of the 67 a bracket holds, and numbersText(68) is one
    // field too many.
    QStringList items;
    for (int g = 1; g <= count; ++g)
        items << QString::number((g + offset) % 69);
    return items.join(u',');
}

// Team IDs of games 1-67 with some games changed.
QString withGames(const QString &picks, const QList<QPair<int, int>> &changes) {
    // Games count from 1, so game g is item g - 1. Every game in changes must lie between 1 and
    // the number of items in picks, or the index is out of range. A later change to the same game
    // wins. Example: withGames("5,6,7", {{2, 9}}) gives "5,9,7".
    QStringList items = picks.split(u',');
    for (const auto &[game, team] : changes)
        items[game - 1] = QString::number(team);
    return items.join(u',');
}

// A bracket of a field with the First Four played for slots 6, 22, 34 and 50: the
// play-in games won by team 65, team 22, team 67 and team 50, team 65 on to the
// second round, every other game won by the upper team.
QString firstFourPicks() {
    // Games 64 to 67 are the play-in games, so the first four changes pick their winners. {3, 65}
    // and {34, 65} then carry team 65 through two more games.
    return withGames(bracketPicks(), {{64, 65}, {65, 22}, {66, 67}, {67, 50}, {3, 65}, {34, 65}});
}

// The field as a generated form posts it (fieldTeams): the slot teams 1-64 but those
// left out, each play-in team right after the team of the slot it is played for
// (targets[j] for team 65 + j), or all of them at the end when `trailing`.
QString fieldTeams(const QList<int> &targets, bool trailing = false, const QList<int> &leftOut = {}) {
    // Trace: fieldTeams({6, 22, 34, 50}) gives 68 teams,
    // "1,…,6,65,7,…,22,66,…,34,67,…,50,68,…,64". A target of 0 matches no slot, so fieldTeams({0,
    // 0, 0, 64}) gives "1,…,64,68". A left-out slot drops only its own team; a play-in team whose
    // target is that slot is still written.
    QStringList items;
    for (int slot = 1; slot <= 64; ++slot) {
        if (!leftOut.contains(slot))
            items << QString::number(slot);
        // With trailing set, this loop's condition is false from the start, so no play-in team is
        // placed after a slot.
        for (int j = 0; j < targets.size() && !trailing; ++j) {
            if (targets.at(j) == slot)
                items << QString::number(65 + j);
        }
    }
    // Runs only with trailing set. It appends teams 65 up to 64 + targets.size(), including teams
    // whose target is 0.
    for (int j = 0; j < targets.size() && trailing; ++j)
        items << QString::number(65 + j);
    return items.join(u',');
}

// Fixture shared by every ServerTest test. All of them use one PhpServer, and so one data folder,
// for the whole suite. Accounts, brackets and uploaded results therefore carry over from one test
// to the next. That is why each test works under manager keys of its own: rows left by other tests
// never enter its counts.
class ServerTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The support address set here is the one
    // FilesPagesAndMethods finds on the contact page.
    static void SetUpTestSuite() {
        server = std::make_unique<PhpServer>(
            QMap<QString, QString>{{QStringLiteral("TH_ADMIN_TOKEN"), kToken},
                                   {QStringLiteral("TH_SUPPORT_EMAIL"), QStringLiteral("help@example.org")},
                                   {QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")}});
    }
    // Stops the shared server after the suite's last test.
    static void TearDownTestSuite() { server.reset(); }

    // If the server did not start, every test here fails at once with its error text instead of
    // failing on its own requests.
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << server->error().toStdString(); }

    // Takes only a script name. The requests built by hand further down reach the same scripts
    // under php/database/.
    static Http::Result post(const QString &script, const Form &form) {
        return ServerFixtures::post(*server, script, form);
    }
    // A plain GET of a path below the server's base URL, with no body.
    static Http::Result get(const QString &path) {
        return Http::perform(Http::Request::get(server->baseUrl() + path));
    }
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. A failure is reported with the key, and the empty ID is returned. Callers that cannot
    // go on without an ID add their own ASSERT.
    static QString account(const QString &key, const QString &password) {
        const QString id = ServerFixtures::account(*server, key, password);
        EXPECT_FALSE(id.isEmpty()) << key.toStdString();
        return id;
    }
    // Always sends the suite's token as the adminToken field. Uploads with a missing or wrong
    // token are posted by hand instead.
    static Http::Result uploadResults(const QString &name, const QString &value) {
        return post(QStringLiteral("updateResultsInDB.php"), {{QStringLiteral("resultsName"), name},
                                                              {QStringLiteral("resultsValue"), value},
                                                              {QStringLiteral("adminToken"), kToken}});
    }
    // Reads the file from the source tree, not from the server. Trimming drops a trailing newline
    // so the text compares equal to a served value. A file that cannot be opened gives an empty
    // string.
    static QString shippedResults(const QString &name) {
        QFile f(TestPaths::sourceDir() + QStringLiteral("/server/TournamentResults/") + name +
                QStringLiteral(".txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    // An inline static member, so it needs no definition outside the class. TearDownTestSuite
    // resets it.
    static inline std::unique_ptr<PhpServer> server;
};

// Results_2014_Men and Pool_X stay stored as uploaded here for later tests on the shared server.
TEST_F(ServerTest, OfficialResultsComeFromTheShippedFilesAndUploadsReplaceThem) {
    // Shipped results: 67 comma-separated fields, as the download accepts.
    Http::Result r = post(QStringLiteral("getResultsInDBforForm.php"),
                          {{QStringLiteral("filename"), QStringLiteral("Results_2014_Men_FirstFour")}});
    ASSERT_TRUE(r.ok());
    // The 67 fields are 63 games plus the four play-in games. fields[62] is game 63.
    QStringList fields = r.text().split(u',');
    ASSERT_EQ(fields.size(), 67);
    EXPECT_EQ(fields[62], QStringLiteral("13")); // the champion's ID
    EXPECT_EQ(fields[63], QStringLiteral("18"));

    // Unknown, empty and path-like names get a reply the client rejects by its field count.
    for (const QString &name : {QStringLiteral("Results_1900_Men"), QString(),
                                QStringLiteral("../../etc/passwd"), QStringLiteral("Results_2014_Men/..")}) {
        // Every one of these names must get a reply of neither 64 nor 67 fields, so the client
        // refuses it. No reply may carry the text of a file outside the results folder.
        r = post(QStringLiteral("getResultsInDBforForm.php"), {{QStringLiteral("filename"), name}});
        const qsizetype count = r.text().split(u',').size();
        EXPECT_TRUE(count != 64 && count != 67) << name.toStdString();
        EXPECT_FALSE(r.text().contains(QStringLiteral("root:"))) << name.toStdString();
    }

    // An upload without the administrator token, or with a wrong one, changes nothing.
    const QString uploaded = withGames(shippedResults(QStringLiteral("Results_2014_Men")), {{63, 35}});
    // An empty token, then a wrong one. Each must get a 403 whose text says the results were not
    // saved.
    for (const QString &token : {QString(), QStringLiteral("guess")}) {
        r = post(QStringLiteral("updateResultsInDB.php"),
                 {{QStringLiteral("resultsName"), QStringLiteral("Results_2014_Men")},
                  {QStringLiteral("resultsValue"), uploaded},
                  {QStringLiteral("adminToken"), token}});
        EXPECT_EQ(r.status, 403);
        EXPECT_TRUE(r.text().contains(QStringLiteral("not saved"))) << r.text().toStdString();
    }
    // After both refusals, the served value must still differ from the refused upload.
    r = post(QStringLiteral("getResultsInDBforForm.php"),
             {{QStringLiteral("filename"), QStringLiteral("Results_2014_Men")}});
    EXPECT_NE(r.text(), uploaded);

    // Malformed values are refused with a sentence the manager can read.
    const QStringList badValues = {numbersText(66), bracketPicks() + QStringLiteral(",1"),
                                   QStringLiteral("1,2,x"), numbersText(66) + QStringLiteral(",69"),
                                   numbersText(66) + QStringLiteral(",-3")};
    for (const QString &value : badValues) {
        // uploadResults carries the right token, so the refusal comes from the value alone: a 400
        // whose text starts with "Results were not saved".
        r = uploadResults(QStringLiteral("Results_2014_Men"), value);
        EXPECT_EQ(r.status, 400) << value.toStdString();
        EXPECT_TRUE(r.text().startsWith(QStringLiteral("Results were not saved"))) << value.toStdString();
    }

    // With the token (as a field or as a bearer header) the results are stored and served.
    r = uploadResults(QStringLiteral("Results_2014_Men"), uploaded);
    EXPECT_EQ(r.text(), QStringLiteral("Results for Results_2014_Men were saved."));
    r = post(QStringLiteral("getResultsInDBforForm.php"),
             {{QStringLiteral("filename"), QStringLiteral("Results_2014_Men")}});
    EXPECT_EQ(r.text(), uploaded);

    // The same script reached without any adminToken field and authorised only by the
    // Authorization header. The name need not match a shipped file.
    Http::Request bearer =
        Http::Request::post(server->baseUrl() + QStringLiteral("php/database/updateResultsInDB.php"),
                            {{QStringLiteral("resultsName"), QStringLiteral("Pool_X")},
                             {QStringLiteral("resultsValue"), bracketPicks(7)}});
    bearer.headers.append({"Authorization", "Bearer " + kToken.toUtf8()});
    EXPECT_EQ(Http::perform(bearer).text(), QStringLiteral("Results for Pool_X were saved."));
}

// Each row reads the served value before and after its own upload. A row that is stored therefore
// changes what later rows of the same name are compared with, so the order of the rows matters.
TEST_F(ServerTest, AnUploadIsStoredOnlyWhenItIsAConsistentBracketOfItsTournament) {
    // Both shipped files must be complete 67-field brackets, so that each change below lands on a
    // real game.
    const QString men = shippedResults(QStringLiteral("Results_2014_Men"));
    const QString firstFour = shippedResults(QStringLiteral("Results_2014_Men_FirstFour"));
    ASSERT_EQ(men.split(u',').size(), 67);
    ASSERT_EQ(firstFour.split(u',').size(), 67);
    // 2014 with the First Four: targets 18, 34, 38, 42; team 68 won play-in game 67
    // and took slot 42 of game 21.
    const struct {
        const char *what;
        const char *name;
        QString value;
        bool stored;
    } rows[] = {
        {"the official results", "Results_2014_Men", men, true},
        {"the official results with the First Four", "Results_2014_Men_FirstFour", firstFour, true},
        {"a tournament under way", "Results_2014_Men", withGames(men, {{63, 0}, {62, 0}, {61, 0}}), true},
        {"a play-in game without the First Four", "Results_2014_Men", withGames(men, {{64, 65}}), false},
        {"a First Four team without the First Four", "Results_2014_Men", withGames(men, {{21, 68}}), false},
        {"a first-round winner that does not play the game", "Results_2014_Men", withGames(men, {{1, 3}}),
         false},
        {"a winner who lost a feeder game", "Results_2014_Men", withGames(men, {{33, 4}}), false},
        {"a game decided before its feeders", "Results_2014_Men", withGames(men, {{1, 0}}), false},
        {"a play-in winner who does not play it", "Results_2014_Men_FirstFour",
         withGames(firstFour, {{64, 17}}), false},
        {"the target's own team after it lost its play-in game", "Results_2014_Men_FirstFour",
         withGames(firstFour, {{21, 42}}), false},
        {"a first-round game decided before its play-in game", "Results_2014_Men_FirstFour",
         withGames(firstFour, {{67, 0}}), false},
        {"another name: no First Four", "Office_Pool", withGames(bracketPicks(3), {{65, 66}}), false},
        {"another name with the First Four", "Office_Pool_FirstFour", withGames(bracketPicks(3), {{65, 66}}),
         true},
    };
    // Expects 200 for a stored row and 400 for a refused one. A stored row must be served back
    // exactly; a refused one must leave the earlier value in place.
    for (const auto &row : rows) {
        const QString name = QString::fromLatin1(row.name);
        const QString before =
            post(QStringLiteral("getResultsInDBforForm.php"), {{QStringLiteral("filename"), name}}).text();
        const Http::Result r = uploadResults(name, row.value);
        EXPECT_EQ(r.status, row.stored ? 200 : 400) << row.what << ": " << r.text().toStdString();
        const QString after =
            post(QStringLiteral("getResultsInDBforForm.php"), {{QStringLiteral("filename"), name}}).text();
        EXPECT_EQ(after, row.stored ? row.value : before) << row.what;
    }
}

TEST_F(ServerTest, EveryShippedResultsFileIsAConsistentBracketOfItsTournament) {
    // Sorting by name keeps the order of failures fixed from run to run.
    const QStringList files = QDir(TestPaths::sourceDir() + QStringLiteral("/server/TournamentResults"))
                                  .entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // An empty list would let the loop pass without checking anything, for instance if the folder
    // were not found.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        // chopped(4) drops ".txt". Example: "Results_2014_Men.txt" gives "Results_2014_Men".
        const QString name = file.chopped(4);
        // Each upload replaces the stored value with the shipped one. The name's _FirstFour
        // ending, or its absence, decides whether play-in winners are allowed.
        const Http::Result r = uploadResults(name, shippedResults(name));
        EXPECT_EQ(r.status, 200) << file.toStdString() << ": " << r.text().toStdString();
    }
}

TEST_F(ServerTest, AccountPasswordGivesTheManagerIdAndGuardsTheAccount) {
    // Setting up the same key with the same code again is a login and gives back the same ID.
    // Another key with the same code gets another ID.
    const QString id = account(QStringLiteral("ann@example.org"), QStringLiteral("abcd-efgh"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+$")).match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(account(QStringLiteral("ann@example.org"), QStringLiteral("abcd-efgh")), id);
    EXPECT_NE(account(QStringLiteral("bob@example.org"), QStringLiteral("abcd-efgh")), id);

    // Someone else's code for the same key does not take the account over.
    Http::Result r = post(QStringLiteral("setPoolMgrPassword.php"),
                          {{QStringLiteral("poolMgrKey"), QStringLiteral("ann@example.org")},
                           {QStringLiteral("password"), QStringLiteral("zzzz-zzzz")}});
    EXPECT_EQ(r.status, 403);
    EXPECT_FALSE(r.text().contains(QStringLiteral("</Pool Manager ID>")));
    EXPECT_TRUE(r.text().contains(QStringLiteral("Database Access denied")));

    // A code shorter than eight characters, or no key, is refused.
    const struct {
        const char *what;
        QString key;
        QString password;
    } refused[] = {
        {"seven characters", QStringLiteral("c@example.org"), QStringLiteral("abcdefg")},
        {"seven characters, not all ASCII", QStringLiteral("c@example.org"), QStringLiteral("äöüßéèà")},
        {"no key", QString(), QStringLiteral("abcdefgh")},
        {"a key of spaces", QStringLiteral("   "), QStringLiteral("abcdefgh")},
    };
    for (const auto &c : refused) {
        r = post(QStringLiteral("setPoolMgrPassword.php"),
                 {{QStringLiteral("poolMgrKey"), c.key}, {QStringLiteral("password"), c.password}});
        EXPECT_EQ(r.status, 400) << c.what;
        EXPECT_FALSE(r.text().contains(QStringLiteral("</Pool Manager ID>"))) << c.what;
    }
    // Eight characters that are not ASCII make an accepted code, the counterpart of the
    // seven-character row above.
    EXPECT_FALSE(account(QStringLiteral("d@example.org"), QStringLiteral("äöüßéèàñ")).isEmpty());

    // The code is kept as a hash, never as it was typed.
    QFile db(server->dataDir() + QStringLiteral("/tallyhouse.sqlite"));
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    EXPECT_FALSE(db.readAll().contains("abcd-efgh"));
}

TEST_F(ServerTest, ManagerKeysAreNormalisedAndInvisibleCharactersRefused) {
    const QString password = QStringLiteral("normal-code");
    // The account is made with a key in mixed case. Every spelling below must reach it.
    const QString id = account(QStringLiteral("José@Example.ORG"), password);
    ASSERT_FALSE(id.isEmpty());
    // Trimmed, lower case, NFC: the same account however the key is typed.
    const QString spellings[] = {
        QStringLiteral("josé@example.org"), QStringLiteral("  JOSÉ@EXAMPLE.ORG\t"),
        QStringLiteral("Jose\u0301@example.org"), // e and a combining acute accent
    };
    // Each spelling must lead to the same account in account setup, in the query and in the entry
    // form. The spellings are lower case, upper case with blanks and a tab around it, and a
    // decomposed accent.
    for (const QString &key : spellings) {
        EXPECT_EQ(ServerFixtures::account(*server, key, password), id) << key.toStdString();
        const Http::Result r = post(QStringLiteral("getTallyhouseBrackets.php"),
                                    dbFields(id, QStringLiteral("1"), password, key));
        EXPECT_TRUE(r.text().contains(QStringLiteral("Tallyhouse Brackets Query"))) << key.toStdString();
        EXPECT_EQ(
            post(QStringLiteral("insertBracketIntoDB.php"),
                 entryForm(key, id, QStringLiteral("1"), QStringLiteral("Ann"), QString(), bracketPicks()))
                .status,
            200)
            << key.toStdString();
    }
    // Keys that only look alike are refused, not taken for another account.
    const QString invisible[] = {
        QStringLiteral("jos\u200Bé@example.org"), // zero-width space
        QStringLiteral("josé@example.org\u00AD"), // soft hyphen
        QStringLiteral("josé\u00A0@example.org"), // no-break space
        QStringLiteral("\u202Ejosé@example.org"), // right-to-left override
        QStringLiteral("josé@exam\u2060ple.org"), // word joiner
    };
    // Each key differs from the account's key only by a character that does not show.
    for (const QString &key : invisible) {
        // Percent-encoding the UTF-8 bytes makes the failure message show which invisible
        // character the key held.
        const QString escaped = QString::fromLatin1(key.toUtf8().toPercentEncoding());
        Http::Result r = post(QStringLiteral("setPoolMgrPassword.php"),
                              {{QStringLiteral("poolMgrKey"), key}, {QStringLiteral("password"), password}});
        // Account setup refuses the key, the query answers with a denial and the entry form gets a
        // 403. None of the three treats the key as the existing account's key.
        EXPECT_EQ(r.status, 400) << escaped.toStdString();
        r = post(QStringLiteral("getTallyhouseBrackets.php"),
                 dbFields(id, QStringLiteral("1"), password, key));
        EXPECT_TRUE(r.text().contains(QStringLiteral("Database Access denied"))) << escaped.toStdString();
        r = post(QStringLiteral("insertBracketIntoDB.php"),
                 entryForm(key, id, QStringLiteral("1"), QStringLiteral("Ann"), QString(), bracketPicks()));
        EXPECT_EQ(r.status, 403) << escaped.toStdString();
    }
}

TEST_F(ServerTest, ANewCodeIsSetOnlyWithTheCurrentOne) {
    const QString key = QStringLiteral("change@example.org");
    const QString id = account(key, QStringLiteral("first-code"));
    ASSERT_FALSE(id.isEmpty());
    // Posting newPassword together with the current code asks for the code to be changed.
    const auto change = [&](const QString &current, const QString &next) {
        return post(QStringLiteral("setPoolMgrPassword.php"), {{QStringLiteral("poolMgrKey"), key},
                                                               {QStringLiteral("password"), current},
                                                               {QStringLiteral("newPassword"), next}});
    };
    // A wrong current code gets a 403. A new code of five characters gets a 400 and leaves the
    // first code valid, which the next call relies on.
    EXPECT_EQ(change(QStringLiteral("wrong-code"), QStringLiteral("second-code")).status, 403);
    EXPECT_EQ(change(QStringLiteral("first-code"), QStringLiteral("short")).status, 400);
    const Http::Result done = change(QStringLiteral("first-code"), QStringLiteral("second-code"));
    // A change answers with the same manager ID, not a new account.
    EXPECT_EQ(TallyhouseGlobals::GetTagValue(done.text(), QStringLiteral("Pool Manager ID"), 1), id);
    // After the change, the old code is denied and the new one opens the query.
    const auto query = [&](const QString &code) {
        return post(QStringLiteral("getTallyhouseBrackets.php"), dbFields(id, QStringLiteral("1"), code, key))
            .text();
    };
    EXPECT_TRUE(query(QStringLiteral("first-code")).contains(QStringLiteral("Database Access denied")));
    EXPECT_TRUE(query(QStringLiteral("second-code")).contains(QStringLiteral("Tallyhouse Brackets Query")));
}

TEST_F(ServerTest, QueryRefusesWrongCredentialsAndAnswersAnEmptyFile) {
    const QString key = QStringLiteral("query@example.org");
    const QString id = account(key, QStringLiteral("s3cret-code"));
    const QString otherId = account(QStringLiteral("other@example.org"), QStringLiteral("s3cret-code"));

    struct Case {
        const char *what;
        Form form;
    };
    // In order: a code differing only in the case of its last letter; the correct code and key but
    // the ID of another account, so ID and key must belong together; a key nobody set up; text
    // shaped like SQL in the key, then in the ID; all fields empty.
    const Case denied[] = {
        {"wrong password", dbFields(id, QStringLiteral("1"), QStringLiteral("s3cret-codE"), key)},
        {"another manager's ID", dbFields(otherId, QStringLiteral("1"), QStringLiteral("s3cret-code"), key)},
        {"unknown key",
         dbFields(id, QStringLiteral("1"), QStringLiteral("s3cret-code"), QStringLiteral("x@example.org"))},
        {"SQL in the key",
         dbFields(id, QStringLiteral("1"), QStringLiteral("s3cret-code"), QStringLiteral("' OR '1'='1"))},
        {"SQL in the ID",
         dbFields(id + QStringLiteral(" OR 1=1"), QStringLiteral("1"), QStringLiteral("s3cret-code"), key)},
        {"empty fields", dbFields(QString(), QString(), QString(), QString())},
    };
    // Every denied reply must hold the denial and no query header, so it can never be read as an
    // empty file.
    for (const Case &c : denied) {
        const Http::Result r = post(QStringLiteral("getTallyhouseBrackets.php"), c.form);
        EXPECT_TRUE(r.text().contains(QStringLiteral("Database Access denied"))) << c.what;
        EXPECT_FALSE(r.text().contains(QStringLiteral("Tallyhouse Brackets Query"))) << c.what;
    }

    // Correct credentials for a file with no brackets give the header, no row and no denial.
    const Http::Result r = post(QStringLiteral("getTallyhouseBrackets.php"),
                                dbFields(id, QStringLiteral("1"), QStringLiteral("s3cret-code"), key));
    EXPECT_TRUE(r.text().contains(QStringLiteral("Tallyhouse Brackets Query")));
    EXPECT_FALSE(r.text().contains(QStringLiteral("</row>")));
    EXPECT_FALSE(r.text().contains(QStringLiteral("Database Access denied")));
}

TEST_F(ServerTest, PostedBracketsComeBackAsDataInTheReplyGrammar) {
    const QString key = QStringLiteral("pool@example.org");
    const QString id = account(key, QStringLiteral("hunter2-pool"));

    // Hostile names: each must be stored and returned as data, never as structure.
    const QString names[] = {
        QStringLiteral("Ann O'Neil"),
        QStringLiteral("\"Quoted\" <b>Bold</b> & Co"),
        QStringLiteral("Evil </bracketName></row><row><rowID>9"),
        QStringLiteral("Robert'); DROP TABLE brackets;--"),
        QStringLiteral("Database Access denied"),
        QStringLiteral("Tallyhouse Brackets Query %41 +plus= a&b=c"),
        QStringLiteral("Zoë Ünïcode 🏀"),
    };
    // Counts the posts; after the loop it equals the number of names.
    int n = 0;
    // Each bracket goes into file 7 with its own numbered e-mail address and bracketPicks(n), so
    // row i can be matched to names[i - 1].
    for (const QString &name : names) {
        const Http::Result r = post(QStringLiteral("insertBracketIntoDB.php"),
                                    entryForm(key, id, QStringLiteral("7"), name,
                                              QStringLiteral("p%1@example.org").arg(n), bracketPicks(n)));
        EXPECT_EQ(r.status, 200) << name.toStdString() << r.text().toStdString();
        ++n;
    }
    // A bracket of another pool file is not listed.
    post(QStringLiteral("insertBracketIntoDB.php"),
         entryForm(key, id, QStringLiteral("8"), QStringLiteral("Elsewhere"), QString(), bracketPicks()));

    // Asks for file 7 only. The bracket posted to file 8 must not be counted.
    const Http::Result r = post(QStringLiteral("getTallyhouseBrackets.php"),
                                dbFields(id, QStringLiteral("7"), QStringLiteral("hunter2-pool"), key));
    const QString reply = r.text();
    ASSERT_TRUE(reply.contains(QStringLiteral("Tallyhouse Brackets Query")));
    EXPECT_FALSE(reply.contains(QStringLiteral("Database Access denied")));
    // Exactly n rows. This proves the file 8 bracket is left out and that the name holding row
    // markup did not add a row.
    ASSERT_EQ(reply.count(QStringLiteral("</row>")), n) << reply.toStdString();
    // The name holding the header's text does not produce a second header.
    EXPECT_EQ(reply.count(QStringLiteral("Tallyhouse Brackets Query")), 1);

    // Row IDs must rise from row to row. Rows here come in the order they were posted, which the
    // by-position checks below rely on.
    qint64 lastRowId = 0;
    for (int i = 1; i <= n; ++i) {
        const QString row = tagValue(reply, QStringLiteral("row"), i);
        const QString name = names[i - 1];
        const qint64 rowId = decode(tagValue(row, QStringLiteral("rowID"))).toLongLong();
        EXPECT_GT(rowId, lastRowId);
        lastRowId = rowId;
        EXPECT_EQ(decode(tagValue(row, QStringLiteral("poolMgrID"))), id);
        EXPECT_EQ(decode(tagValue(row, QStringLiteral("poolFileID"))), QStringLiteral("7"));
        // The address numbered like the name, since i counts from 1 and the posts counted from 0.
        EXPECT_EQ(decode(tagValue(row, QStringLiteral("bracketEmail"))),
                  QStringLiteral("p%1@example.org").arg(i - 1));
        // Only checks that a time is present. Its format is not checked.
        EXPECT_FALSE(decode(tagValue(row, QStringLiteral("time"))).isEmpty());

        // The name comes back as typed.
        const QString &expectedName = name;
        EXPECT_EQ(decode(tagValue(row, QStringLiteral("bracketName"))), expectedName);

        // The bracket text is a web-entry record that the import accepts as it stands.
        const QString data = decode(tagValue(row, QStringLiteral("bracketData")));
        // JavaName: is searched for case-sensitively, and JavaEmail: and JavaData: in any case.
        // The record must hold exactly one JavaName:.
        EXPECT_TRUE(data.contains(QStringLiteral("JavaName:")));
        EXPECT_TRUE(data.contains(QStringLiteral("JavaEmail:"), Qt::CaseInsensitive));
        EXPECT_TRUE(data.contains(QStringLiteral("JavaData:"), Qt::CaseInsensitive));
        EXPECT_EQ(data.count(QStringLiteral("JavaName:")), 1);
        // The name is recovered from the record up to its ":END" and must be the typed name.
        EXPECT_EQ(recordValue(data, QStringLiteral("JavaName:")), expectedName);
        EXPECT_EQ(recordValue(data, QStringLiteral("JavaEmail:")),
                  QStringLiteral("p%1@example.org").arg(i - 1));
        // This test sets no Info 1 or tiebreaker, so these values are the ones entryForm fills in.
        EXPECT_EQ(recordValue(data, QStringLiteral("JavaInfo1:")), QStringLiteral("Accounting"));
        EXPECT_EQ(recordValue(data, QStringLiteral("JavaTiebreaker:")), QStringLiteral("141"));
        // The picks must come back as posted for this row's variant.
        EXPECT_EQ(recordValue(data, QStringLiteral("JavaData:")), bracketPicks(i - 1));
    }
}

TEST_F(ServerTest, EntryFormPostsAreCheckedBeforeAnythingIsStored) {
    const QString key = QStringLiteral("checks@example.org");
    const QString id = account(key, QStringLiteral("pw-checks"));
    struct Case {
        const char *what;
        Form form;
        int status;
    };
    // A shortcut for an entry form of this account's file 1.
    auto form = [&](const QString &name, const QString &email, const QString &picks) {
        return entryForm(key, id, QStringLiteral("1"), name, email, picks);
    };
    // confirmEmail differs from the entrant's e-mail address, so the two do not match.
    Form mismatch = form(QStringLiteral("Ann"), QStringLiteral("ann@example.org"), bracketPicks());
    mismatch.append({QStringLiteral("confirmEmail"), QStringLiteral("anne@example.org")});
    // A name of 501 characters, above the name limit shown in
    // EntrantsTextIsStoredAsTypedOrRefusedByTheFieldsCaption.
    Form tooLong = form(QString(501, u'x'), QString(), bracketPicks());
    // A manager or file index that does not check out gets a 403. Bad content gets a 400.
    const Case cases[] = {
        {"unknown manager",
         entryForm(QStringLiteral("nobody@example.org"), id, QStringLiteral("1"), QStringLiteral("Ann"),
                   QString(), bracketPicks()),
         403},
        {"bad file index",
         entryForm(key, id, QStringLiteral("1; DROP"), QStringLiteral("Ann"), QString(), bracketPicks()),
         403},
        {"no name", form(QStringLiteral(" \r\n"), QString(), bracketPicks()), 400},
        {"name too long", tooLong, 400},
        {"bad e-mail", form(QStringLiteral("Ann"), QStringLiteral("not-an-address"), bracketPicks()), 400},
        {"e-mails differ", mismatch, 400},
        {"no picks", form(QStringLiteral("Ann"), QString(), QString()), 400},
        {"too many picks", form(QStringLiteral("Ann"), QString(), numbersText(68)), 400},
        {"pick not a team", form(QStringLiteral("Ann"), QString(), QStringLiteral("1,2,69")), 400},
        {"pick not a number", form(QStringLiteral("Ann"), QString(), QStringLiteral("1,2,3 OR 1=1")), 400},
        {"a later pick not picked in its feeder games",
         form(QStringLiteral("Ann"), QString(), withGames(bracketPicks(), {{33, 5}})), 400},
        {"a first-round pick from another game",
         form(QStringLiteral("Ann"), QString(), withGames(bracketPicks(), {{2, 5}})), 400},
        {"a First Four team that did not win its play-in game",
         form(QStringLiteral("Ann"), QString(), withGames(bracketPicks(), {{1, 65}})), 400},
        {"a First Four team in two first-round games",
         form(QStringLiteral("Ann"), QString(), withGames(bracketPicks(), {{64, 65}, {1, 65}, {3, 65}})),
         400},
        {"a play-in winner who does not play it",
         form(QStringLiteral("Ann"), QString(), withGames(bracketPicks(), {{64, 66}})), 400},
    };
    // Every refusal must come back as an HTML page, since the entrant sees it in the browser.
    for (const Case &c : cases) {
        const Http::Result r = post(QStringLiteral("insertBracketIntoDB.php"), c.form);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.text().toStdString();
        EXPECT_TRUE(r.text().contains(QStringLiteral("<html"))) << c.what;
    }
    // None of the refused posts may have left a row in file 1.
    const Http::Result r = post(QStringLiteral("getTallyhouseBrackets.php"),
                                dbFields(id, QStringLiteral("1"), QStringLiteral("pw-checks"), key));
    EXPECT_FALSE(r.text().contains(QStringLiteral("</row>"))) << r.text().toStdString();

    // Brackets that hold together are taken: a First Four team after its play-in
    // game, and a bracket picked only up to a round.
    const QString accepted[] = {
        withGames(bracketPicks(), {{64, 65}, {1, 65}, {33, 65}, {49, 65}, {57, 65}, {61, 65}, {63, 65}}),
        withGames(bracketPicks(), {{65, 22}}),
        withGames(bracketPicks(5), {{57, 0}, {58, 0}, {59, 0}, {60, 0}, {61, 0}, {62, 0}, {63, 0}}),
    };
    // These go into file 9 of the same account.
    for (const QString &picks : accepted) {
        const Http::Result ok =
            post(QStringLiteral("insertBracketIntoDB.php"),
                 entryForm(key, id, QStringLiteral("9"), QStringLiteral("Ann"), QString(), picks));
        EXPECT_EQ(ok.status, 200) << picks.toStdString() << ": " << ok.text().toStdString();
    }

    // A page shown to the entrant carries no markup of the entrant's.
    const Http::Result page =
        post(QStringLiteral("insertBracketIntoDB.php"),
             form(QStringLiteral("<script>alert(1)</script>"), QString(), bracketPicks()));
    EXPECT_EQ(page.status, 200);
    EXPECT_FALSE(page.text().contains(QStringLiteral("<script>")));
}

TEST_F(ServerTest, PostedPicksMustBeABracketOfTheFieldTheFormWasBuiltFor) {
    const QString key = QStringLiteral("field@example.org");
    const QString id = account(key, QStringLiteral("pw-field-1"));
    // The slots the four play-in games are played for, as in firstFourPicks.
    const QList<int> targets{6, 22, 34, 50};
    // withFirstFour lists 68 teams, each play-in team after its slot; noFirstFour lists slots 1 to
    // 64 only.
    const QString withFirstFour = fieldTeams(targets);
    const QString noFirstFour = fieldTeams({});
    // An empty field or firstFour means that field is not posted. With both empty, the post looks
    // like a form from before these fields existed.
    struct Case {
        const char *what;
        QString picks;
        QString field; // fieldTeams, not posted when empty
        QString firstFour;
    };
    // Builds 67 zeros, "0,0,…,0": a bracket of the right length with no game picked.
    QString zeros = QStringLiteral("0");
    for (int g = 2; g <= 67; ++g)
        zeros += QStringLiteral(",0");
    const Case refused[] = {
        {"the picks \"0\"", QStringLiteral("0"), QString(), QString()},
        {"the picks \"1\"", QStringLiteral("1"), QString(), QString()},
        {"no game picked", zeros, QString(), QString()},
        {"no game picked, with the field", zeros, noFirstFour, QStringLiteral("0")},
        {"a play-in team in a first-round game its slot is not in",
         withGames(firstFourPicks(),
                   {{1, 65}, {33, 65}, {49, 65}, {57, 65}, {61, 65}, {63, 65}, {3, 5}, {34, 5}}),
         withFirstFour, QStringLiteral("1")},
        {"a play-in game won by team 1", withGames(firstFourPicks(), {{64, 1}, {3, 5}, {34, 5}}),
         withFirstFour, QStringLiteral("1")},
        {"a play-in game won by a team of another one", withGames(firstFourPicks(), {{65, 6}}), withFirstFour,
         QStringLiteral("1")},
        {"an empty play-in pick", withGames(firstFourPicks(), {{66, 0}}), withFirstFour, QStringLiteral("1")},
        {"an empty play-in pick, the flag without the field", bracketPicks(), QString(), QStringLiteral("1")},
        {"a play-in game in a field without the First Four", withGames(bracketPicks(), {{65, 22}}),
         noFirstFour, QStringLiteral("0")},
        {"a play-in game, the flag off without the field", withGames(bracketPicks(), {{65, 22}}), QString(),
         QStringLiteral("0")},
        {"a team that is not in the field", bracketPicks(), fieldTeams({}, false, {1}), QStringLiteral("0")},
        {"two play-in games won for one slot", withGames(bracketPicks(), {{64, 6}, {65, 6}}), QString(),
         QString()},
        {"a field that is not a list of teams", bracketPicks(), QStringLiteral("1,2,x"), QStringLiteral("0")},
        {"a field out of slot order", bracketPicks(), QStringLiteral("2,1,3"), QStringLiteral("0")},
        {"a First Four flag that is neither 1 nor 0", bracketPicks(), noFirstFour, QStringLiteral("yes")},
        // One play-in team after the last slot team: its game is played for slot 64.
        {"the one play-in game, for slot 64, won by team 63", withGames(bracketPicks(), {{67, 63}}),
         fieldTeams({0, 0, 0, 64}), QStringLiteral("1")},
        {"the one play-in game, for slot 64, left empty", bracketPicks(), fieldTeams({0, 0, 0, 64}),
         QStringLiteral("1")},
        // A form of before the field named the play-in teams' slots, two games played:
        // a play-in team that wins a game whose play-in game is left empty.
        {"a play-in team in the first round, its play-in game left empty",
         withGames(bracketPicks(), {{64, 65}, {65, 22}, {17, 67}, {41, 67}, {53, 67}, {59, 67}, {62, 67}}),
         fieldTeams(targets, true), QStringLiteral("1")},
    };
    // Builds a valid entry with the case's picks, then adds fieldTeams and firstFour only when the
    // case gives them.
    auto form = [&](const Case &c, const QString &file) {
        Form f = entryForm(key, id, file, QStringLiteral("Ann"), QString(), c.picks);
        if (!c.field.isEmpty())
            setField(f, QStringLiteral("fieldTeams"), c.field);
        if (!c.firstFour.isEmpty())
            setField(f, QStringLiteral("firstFour"), c.firstFour);
        return f;
    };
    // Every refused case goes into file 1 and must get a 400 whose text starts with the bracket's
    // refusal.
    for (const Case &c : refused) {
        const Http::Result r = post(QStringLiteral("insertBracketIntoDB.php"), form(c, QStringLiteral("1")));
        EXPECT_EQ(r.status, 400) << c.what << ": " << r.text().toStdString();
        EXPECT_TRUE(r.text().contains(QStringLiteral("The bracket is not"))) << c.what;
    }
    // File 1 must still be empty, so no refused case stored anything.
    const Http::Result none = post(QStringLiteral("getTallyhouseBrackets.php"),
                                   dbFields(id, QStringLiteral("1"), QStringLiteral("pw-field-1"), key));
    EXPECT_FALSE(none.text().contains(QStringLiteral("</row>"))) << none.text().toStdString();

    // The same rules in the other direction: brackets that fit their field, or that come from
    // older forms, are taken. The last row keeps games 66 and 67 empty because that pool does not
    // play them.
    const Case accepted[] = {
        {"a First Four bracket of its field", firstFourPicks(), withFirstFour, QStringLiteral("1")},
        {"a First Four bracket from a form of before the field", firstFourPicks(), QString(), QString()},
        {"a field whose play-in teams do not name their slots", firstFourPicks(), fieldTeams(targets, true),
         QStringLiteral("1")},
        {"a bracket of a field without the First Four", bracketPicks(3), noFirstFour, QStringLiteral("0")},
        {"a field whose one play-in game is played for slot 20",
         withGames(bracketPicks(), {{65, 66}, {10, 66}}), fieldTeams({0, 20, 0, 0}), QStringLiteral("1")},
        {"a field whose one play-in game is played for slot 64", withGames(bracketPicks(), {{67, 64}}),
         fieldTeams({0, 0, 0, 64}), QStringLiteral("1")},
        // Forms of before the field named the play-in teams' slots post all four after
        // the slot teams whatever games the pool plays: those it does not play stay empty.
        {"a form of before the slots, two play-in games played and two empty",
         withGames(bracketPicks(), {{64, 65}, {65, 22}, {3, 65}, {34, 65}}), fieldTeams(targets, true),
         QStringLiteral("1")},
    };
    // Accepted cases go into file 2, apart from the refused ones.
    for (const Case &c : accepted) {
        const Http::Result r = post(QStringLiteral("insertBracketIntoDB.php"), form(c, QStringLiteral("2")));
        EXPECT_EQ(r.status, 200) << c.what << ": " << r.text().toStdString();
    }
}

TEST_F(ServerTest, EntrantsTextIsStoredAsTypedOrRefusedByTheFieldsCaption) {
    const QString key = QStringLiteral("text@example.org");
    const QString id = account(key, QStringLiteral("pw-text-1"));
    // field is the form field's name, value what is put into it, and message the text the reply
    // must contain. The messages show the captions: field0 is Name, field2 to field6 are Info 1 to
    // Info 5.
    const struct {
        const char *field;
        QString value;
        const char *message;
    } refused[] = {
        {"field0", QStringLiteral("Ann\tLee"),
         "Name cannot hold tabs, line breaks or other control characters."},
        {"field0", QStringLiteral("Ann\r\nLee"), "Name cannot hold tabs, line breaks"},
        {"field0", QStringLiteral("Mallory JavaData:1,1,1:END"),
         "Name cannot hold the text &quot;JavaData:&quot;."},
        {"field0", QStringLiteral("Mallory jAvAeMaIl:x@y.z"),
         "Name cannot hold the text &quot;jAvAeMaIl:&quot;."},
        {"field0", QStringLiteral("Mallory:end"), "Name cannot hold the text &quot;:end&quot;."},
        {"field0", QString(101, u'x'), "Name is too long."},
        {"field2", QString(1001, u'x'), "Info 1 is too long."},
        {"field3", QStringLiteral("a\tb"), "Info 2 cannot hold tabs or other control characters."},
        {"field4", QStringLiteral("x JavaInfo1:y"), "Info 3 cannot hold the text &quot;JavaInfo1:&quot;."},
        {"field6", QStringLiteral("x\x01y"), "Info 5 cannot hold tabs"},
        {"tiebreaker", QStringLiteral("1 41"), "Tiebreaker cannot hold blanks."},
        {"tiebreaker", QStringLiteral("141\n"), "Tiebreaker cannot hold tabs, line breaks"},
        {"tiebreaker", QStringLiteral("141:END"), "Tiebreaker cannot hold the text"},
    };
    // Each case changes one field of an otherwise valid form. The message is matched as it appears
    // in the HTML reply, where quotation marks are &quot;. Record labels such as "jAvAeMaIl:" and
    // ":end" are refused in any letter case.
    for (const auto &c : refused) {
        Form f = entryForm(key, id, QStringLiteral("1"), QStringLiteral("Ann"), QString(), bracketPicks());
        setField(f, QString::fromLatin1(c.field), c.value);
        const Http::Result r = post(QStringLiteral("insertBracketIntoDB.php"), f);
        EXPECT_EQ(r.status, 400) << c.field << " " << c.value.toStdString();
        EXPECT_TRUE(r.text().contains(QString::fromUtf8(c.message)))
            << c.field << ": " << r.text().toStdString();
    }
    // File 1 must have no row after the refusals.
    QString reply = post(QStringLiteral("getTallyhouseBrackets.php"),
                         dbFields(id, QStringLiteral("1"), QStringLiteral("pw-text-1"), key))
                        .text();
    EXPECT_FALSE(reply.contains(QStringLiteral("</row>"))) << reply.toStdString();

    // An info field's value is one line of the record: a line break (CR LF, LF or
    // CR, a run of them) becomes a blank. Blanks around a name or a tiebreaker are
    // not part of it.
    const QString lines = QStringLiteral("Line one\r\nLine two\nLine three\r");
    // Blanks before and after the name, and two blanks inside it.
    Form f = entryForm(key, id, QStringLiteral("2"), QStringLiteral(" Ann  Lee "), QString(), bracketPicks());
    setField(f, QStringLiteral("field3"), lines);
    // Blanks around the tiebreaker only, unlike the refused "1 41".
    setField(f, QStringLiteral("tiebreaker"), QStringLiteral(" 141 "));
    EXPECT_EQ(post(QStringLiteral("insertBracketIntoDB.php"), f).status, 200);
    reply = post(QStringLiteral("getTallyhouseBrackets.php"),
                 dbFields(id, QStringLiteral("2"), QStringLiteral("pw-text-1"), key))
                .text();
    // Trace: "Line one\r\nLine two\nLine three\r" becomes "Line one Line two Line three ". Each
    // line break, CR LF taken as one, turns into one blank, and the trailing CR leaves a blank at
    // the end. The name is trimmed only at its ends, so its inner two blanks stay.
    const QString data =
        decode(tagValue(tagValue(reply, QStringLiteral("row")), QStringLiteral("bracketData")));
    EXPECT_EQ(recordValue(data, QStringLiteral("JavaName:")), QStringLiteral("Ann  Lee"));
    EXPECT_EQ(recordValue(data, QStringLiteral("JavaInfo2:")),
              QStringLiteral("Line one Line two Line three "));
    EXPECT_EQ(recordValue(data, QStringLiteral("JavaTiebreaker:")), QStringLiteral("141"));
}

TEST_F(ServerTest, EveryScriptTakesTheSameEmailAddresses) {
    const QString key = QStringLiteral("addresses@example.org");
    const QString id = account(key, QStringLiteral("pw-addresses"));
    // valid decides the status all three scripts must give: 200 when true, 400 when false. The
    // local parts of 64 and 65 characters set the limit between them.
    const struct {
        QString address;
        bool valid;
    } cases[] = {
        {QStringLiteral("ann@example.org"), true},
        {QStringLiteral("o'brien+pool@mail.example.co.uk"), true},
        {QStringLiteral("a!#$%&*/=?^_`{|}~-z@example.org"), true},
        {QStringLiteral("first.last@xn--bcher-kva.example"), true},
        {QString(64, u'a') + QStringLiteral("@example.org"), true},
        {QStringLiteral("\"evebcc\"@example.org"), false},
        {QStringLiteral("a@[127.0.0.1]"), false},
        {QStringLiteral("a@localhost"), false},
        {QStringLiteral("a..b@example.org"), false},
        {QStringLiteral(".a@example.org"), false},
        {QStringLiteral("a.@example.org"), false},
        {QStringLiteral("a@-example.org"), false},
        {QStringLiteral("a@example-.org"), false},
        {QStringLiteral("a@example..org"), false},
        {QStringLiteral("a@bücher.example"), false},
        {QStringLiteral("a(comment)@example.org"), false},
        {QString(65, u'a') + QStringLiteral("@example.org"), false},
    };
    // The same address goes through three scripts, and all must agree on it.
    for (const auto &c : cases) {
        const std::string what = c.address.toStdString();
        // The entrant's address.
        Http::Result r =
            post(QStringLiteral("insertBracketIntoDB.php"),
                 entryForm(key, id, QStringLiteral("1"), QStringLiteral("Ann"), c.address, bracketPicks()));
        EXPECT_EQ(r.status, c.valid ? 200 : 400) << what;
        // A pool address of a mailed form.
        r = post(QStringLiteral("SendMail_WebEntry_Secure.php"),
                 mailForm(c.address, QStringLiteral("Ann"), QString()));
        EXPECT_EQ(r.status, c.valid ? 200 : 400) << what;
        // The page of a confirmation link.
        r = get(QStringLiteral("php/database/confirmPoolAddress.php?address=") +
                QString::fromLatin1(QUrl::toPercentEncoding(c.address)) + QStringLiteral("&token=") +
                QString(64, u'a'));
        EXPECT_EQ(r.status, c.valid ? 200 : 400) << what;
    }
}

TEST_F(ServerTest, ArrayValuedParametersCountAsAbsent) {
    const QString key = QStringLiteral("arrays@example.org");
    const QString id = account(key, QStringLiteral("pw-arrays"));
    // PHP reads a name ending in [] or [key] as an array. Each of these parameters must count as
    // not posted: redirect[] gives no redirect (200, not 303), field3[] adds no Info 2,
    // confirmEmail[a] creates no mismatch and fieldTeams[] triggers no field check.
    Form f = entryForm(key, id, QStringLiteral("1"), QStringLiteral("Ann"), QString(), bracketPicks());
    f.append({QStringLiteral("redirect[]"), QStringLiteral("http://elsewhere.example/")});
    f.append({QStringLiteral("field3[]"), QStringLiteral("x")});
    f.append({QStringLiteral("confirmEmail[a]"), QStringLiteral("other@example.org")});
    f.append({QStringLiteral("fieldTeams[]"), QStringLiteral("1")});
    Http::Result r = post(QStringLiteral("insertBracketIntoDB.php"), f);
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    const QString reply = post(QStringLiteral("getTallyhouseBrackets.php"),
                               dbFields(id, QStringLiteral("1"), QStringLiteral("pw-arrays"), key))
                              .text();
    const QString data =
        decode(tagValue(tagValue(reply, QStringLiteral("row")), QStringLiteral("bracketData")));
    // The record holds the plain name and no JavaInfo2: label, which shows field3[] was ignored.
    EXPECT_TRUE(data.contains(QStringLiteral("JavaName:Ann:END"))) << data.toStdString();
    EXPECT_FALSE(data.contains(QStringLiteral("JavaInfo2:"))) << data.toStdString();

    // An array instead of the new code changes nothing, and the account answers.
    r = post(QStringLiteral("setPoolMgrPassword.php"),
             {{QStringLiteral("poolMgrKey"), key},
              {QStringLiteral("password"), QStringLiteral("pw-arrays")},
              {QStringLiteral("newPassword[]"), QStringLiteral("x")}});
    EXPECT_EQ(tagValue(r.text(), QStringLiteral("Pool Manager ID")), id) << r.text().toStdString();
    // A link whose address is an array is a link without an address.
    r = get(QStringLiteral("php/database/confirmPoolAddress.php?address[]=a@example.org&token=") +
            QString(64, u'a'));
    EXPECT_EQ(r.status, 400);
    EXPECT_TRUE(r.text().contains(QStringLiteral("This link is not complete"))) << r.text().toStdString();
}

TEST_F(ServerTest, RedirectGoesOnlyToThisSitesPagesOrOnesRegisteredForTheAccount) {
    const QString key = QStringLiteral("redirect@example.org");
    const QString id = account(key, QStringLiteral("pw-redirect-1"));
    const QString otherKey = QStringLiteral("redirect-other@example.org");
    const QString otherId = account(otherKey, QStringLiteral("pw-redirect-2"));
    // Registering pages takes the account's password.
    Http::Result r = post(QStringLiteral("setPoolMgrPassword.php"),
                          {{QStringLiteral("poolMgrKey"), key},
                           {QStringLiteral("password"), QStringLiteral("wrong-password")},
                           {QStringLiteral("redirectURLs"), QStringLiteral("https://evil.example.org/")}});
    EXPECT_EQ(r.status, 403);
    // Registers two pages, one per line. The reply gives the account's ID as a login does.
    r = post(QStringLiteral("setPoolMgrPassword.php"),
             {{QStringLiteral("poolMgrKey"), key},
              {QStringLiteral("password"), QStringLiteral("pw-redirect-1")},
              {QStringLiteral("redirectURLs"),
               QStringLiteral("https://example.org/thanks.html\nhttp://example.org/pool/done.html")}});
    ASSERT_EQ(tagValue(r.text(), QStringLiteral("Pool Manager ID")), id) << r.text().toStdString();
    // A javascript: URL cannot be registered.
    r = post(QStringLiteral("setPoolMgrPassword.php"),
             {{QStringLiteral("poolMgrKey"), key},
              {QStringLiteral("password"), QStringLiteral("pw-redirect-1")},
              {QStringLiteral("redirectURLs"), QStringLiteral("javascript:alert(1)")}});
    EXPECT_EQ(r.status, 400);

    // The base URL ends in "/", as the paths added to it below show.
    const QString own = server->baseUrl();
    // A port the server is not on: 1, or 2 when the server itself is on port 1. Example: a server
    // on 8080 gives port 1.
    const QString otherPort =
        QStringLiteral("http://127.0.0.1:%1/sent_picks.html").arg(QUrl(own).port() == 1 ? 2 : 1);
    const struct {
        QString redirect;
        QString mgrKey;
        QString mgrId;
        int status;
    } cases[] = {
        {own + QStringLiteral("sent_picks.html"), key, id, 303},
        {own, key, id, 303},
        {own + QStringLiteral("sent_picks.html?pool=1&b=2"), key, id, 303},
        {QStringLiteral("https://example.org/thanks.html"), key, id, 303},
        {QStringLiteral("http://example.org/pool/done.html"), key, id, 303},
        {QStringLiteral("https://example.org/thanks.html"), otherKey, otherId, 200}, // not this account's
        {QStringLiteral("https://example.org/other.html"), key, id, 200},
        {own + QStringLiteral("php/lib/common.php"), key, id, 200},
        {otherPort, key, id, 200},
        {QStringLiteral("http://evil.example.org/sent_picks.html"), key, id, 200},
        {QStringLiteral("http://user@") + own.mid(7) + QStringLiteral("sent_picks.html"), key, id, 200},
        {QStringLiteral("javascript:alert(1)"), key, id, 200},
        {QStringLiteral("//evil.example.org/"), key, id, 200},
        {QStringLiteral("https://example.org/thanks.html\r\nSet-Cookie: x=1"), key, id, 200},
        {QStringLiteral("data:text/html,hi"), key, id, 200},
    };
    // Every case is a valid entry, so only the redirect decides between 303 and 200.
    for (const auto &c : cases) {
        Form form = entryForm(c.mgrKey, c.mgrId, QStringLiteral("1"), QStringLiteral("Ann"), QString(),
                              bracketPicks());
        setField(form, QStringLiteral("redirect"), c.redirect);
        const Http::Result reply = post(QStringLiteral("insertBracketIntoDB.php"), form);
        EXPECT_EQ(reply.status, c.status) << c.redirect.toStdString();
    }
}

TEST_F(ServerTest, DeleteRemovesOnlyTheNamedRowsOfTheManagersFile) {
    const QString key = QStringLiteral("delete@example.org");
    const QString id = account(key, QStringLiteral("pw-delete-1"));
    const QString otherKey = QStringLiteral("keep@example.org");
    const QString otherId = account(otherKey, QStringLiteral("pw-keep-12"));
    // Four brackets in this account's file 2, Entry 0 to Entry 3.
    for (int i = 0; i < 4; ++i)
        post(QStringLiteral("insertBracketIntoDB.php"),
             entryForm(key, id, QStringLiteral("2"), QStringLiteral("Entry %1").arg(i), QString(),
                       bracketPicks(i)));
    // One bracket in the other account's file 2: the same file number under another manager.
    post(QStringLiteral("insertBracketIntoDB.php"),
         entryForm(otherKey, otherId, QStringLiteral("2"), QStringLiteral("Theirs"), QString(),
                   bracketPicks()));

    // Collects the row IDs of one account's file 2 in reply order. The number of "</row>" closings
    // says how many rows to read.
    auto rowIds = [&](const QString &k, const QString &i, const QString &pw) {
        const QString reply =
            post(QStringLiteral("getTallyhouseBrackets.php"), dbFields(i, QStringLiteral("2"), pw, k)).text();
        QStringList ids;
        for (int n = 1; n <= reply.count(QStringLiteral("</row>")); ++n)
            ids << decode(tagValue(tagValue(reply, QStringLiteral("row"), n), QStringLiteral("rowID")));
        return ids;
    };
    // Both accounts' rows are taken before anything is deleted, for the comparisons below.
    QStringList mine = rowIds(key, id, QStringLiteral("pw-delete-1"));
    const QStringList theirs = rowIds(otherKey, otherId, QStringLiteral("pw-keep-12"));
    ASSERT_EQ(mine.size(), 4);
    ASSERT_EQ(theirs.size(), 1);

    // Wrong credentials delete nothing.
    Form form = dbFields(id, QStringLiteral("2"), QStringLiteral("wrong"), key);
    form.append({QStringLiteral("rowsToDelete"), QStringLiteral("ALL")});
    EXPECT_TRUE(post(QStringLiteral("deleteBrackets.php"), form)
                    .text()
                    .contains(QStringLiteral("Database Access denied")));

    // Named rows, newest first as the panel sends them, with another manager's row among them.
    form = dbFields(id, QStringLiteral("2"), QStringLiteral("pw-delete-1"), key);
    form.append({QStringLiteral("rowsToDelete"), mine[2] + u',' + theirs[0] + u',' + mine[0]});
    EXPECT_EQ(post(QStringLiteral("deleteBrackets.php"), form).text(),
              QStringLiteral("2 bracket(s) were deleted from the database."));
    EXPECT_EQ(rowIds(key, id, QStringLiteral("pw-delete-1")), (QStringList{mine[1], mine[3]}));

    // A malformed list deletes nothing.
    form.last().second = mine[1] + QStringLiteral(",1 OR 1=1");
    EXPECT_TRUE(post(QStringLiteral("deleteBrackets.php"), form)
                    .text()
                    .startsWith(QStringLiteral("No brackets were deleted")));
    EXPECT_EQ(rowIds(key, id, QStringLiteral("pw-delete-1")).size(), 2);

    // "ALL" deletes only the remaining rows of this manager's file 2. The other manager's row with
    // the same file number survives.
    form.last().second = QStringLiteral("ALL");
    EXPECT_EQ(post(QStringLiteral("deleteBrackets.php"), form).text(),
              QStringLiteral("2 bracket(s) were deleted from the database."));
    EXPECT_TRUE(rowIds(key, id, QStringLiteral("pw-delete-1")).isEmpty());
    EXPECT_EQ(rowIds(otherKey, otherId, QStringLiteral("pw-keep-12")), theirs);
}

TEST_F(ServerTest, ADeleteOfTheMostRowsAllowedFitsTheRequestCap) {
    const QString key = QStringLiteral("bulk@example.org");
    const QString id = account(key, QStringLiteral("pw-bulk-delete"));
    // Three brackets in file 4. Only the first two IDs go into the delete list, so the third must
    // survive.
    for (int i = 0; i < 3; ++i)
        post(QStringLiteral("insertBracketIntoDB.php"),
             entryForm(key, id, QStringLiteral("4"), QStringLiteral("Entry %1").arg(i), QString(),
                       bracketPicks(i)));
    const QString reply = post(QStringLiteral("getTallyhouseBrackets.php"),
                               dbFields(id, QStringLiteral("4"), QStringLiteral("pw-bulk-delete"), key))
                              .text();
    ASSERT_EQ(reply.count(QStringLiteral("</row>")), 3);
    QStringList ids;
    for (int n = 1; n <= 2; ++n)
        ids << decode(tagValue(tagValue(reply, QStringLiteral("row"), n), QStringLiteral("rowID")));
    // 20,000 row IDs, two of them stored, sent as the panel sends them ("," encoded).
    for (int i = 0; ids.size() < 20000; ++i)
        ids << QString::number(100000000 + i);
    Form form = dbFields(id, QStringLiteral("4"), QStringLiteral("pw-bulk-delete"), key);
    form.append({QStringLiteral("rowsToDelete"), ids.join(u',')});
    // The encoded form must exceed 65536 bytes. An encoded comma takes three bytes, so 20,000 IDs
    // pass that size, and the delete must still be accepted.
    ASSERT_GT(Http::encodeForm(form).size(), 65536);
    Http::Result r = post(QStringLiteral("deleteBrackets.php"), form);
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    EXPECT_EQ(r.text(), QStringLiteral("2 bracket(s) were deleted from the database."));

    // One more is refused with a sentence, and nothing is deleted.
    ids << QStringLiteral("1");
    form.last().second = ids.join(u',');
    r = post(QStringLiteral("deleteBrackets.php"), form);
    EXPECT_EQ(r.status, 400);
    EXPECT_TRUE(r.text().startsWith(QStringLiteral("No brackets were deleted"))) << r.text().toStdString();
    // The third row of file 4 is still there, so the refused list deleted nothing.
    EXPECT_EQ(post(QStringLiteral("getTallyhouseBrackets.php"),
                   dbFields(id, QStringLiteral("4"), QStringLiteral("pw-bulk-delete"), key))
                  .text()
                  .count(QStringLiteral("</row>")),
              1);
}

TEST_F(ServerTest, RequestBodiesAreCappedWhateverTheHeadersSay) {
    // Sends the form with a Transfer-Encoding: chunked header added, so the body arrives in
    // chunks.
    auto chunked = [](const QString &script, const Form &form) {
        Http::Request request =
            Http::Request::post(server->baseUrl() + QStringLiteral("php/database/") + script, form);
        request.headers.append(qMakePair(QByteArray("Transfer-Encoding"), QByteArray("chunked")));
        return Http::perform(request);
    };
    // A chunked body is read as far as the cap, and no further.
    Http::Result r = chunked(QStringLiteral("getResultsInDBforForm.php"),
                             {{QStringLiteral("filename"), QStringLiteral("Results_2014_Men")}});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.text().split(u',').size(), 67);
    const QString key = QStringLiteral("chunked@example.org");
    const QString id = account(key, QStringLiteral("pw-chunked-1"));
    // A valid entry carrying a 70,000-character padding field.
    Form big = entryForm(key, id, QStringLiteral("1"), QStringLiteral("Ann"), QString(), bracketPicks());
    big.append({QStringLiteral("padding"), QString(70000, u'a')});
    // Three oversized posts, each sent chunked and then plainly. All must get a 413. The delete
    // script gets a list of 600,000 characters, well past the 20,000-ID list it took in
    // ADeleteOfTheMostRowsAllowedFitsTheRequestCap.
    for (const auto &[script, form] :
         {qMakePair(QStringLiteral("getResultsInDBforForm.php"),
                    Form{{QStringLiteral("filename"), QStringLiteral("Results_2014_Men")},
                         {QStringLiteral("padding"), QString(70000, u'a')}}),
          qMakePair(QStringLiteral("insertBracketIntoDB.php"), big),
          qMakePair(QStringLiteral("deleteBrackets.php"),
                    Form{{QStringLiteral("rowsToDelete"), QString(600000, u'1')}})}) {
        EXPECT_EQ(chunked(script, form).status, 413) << script.toStdString();
        EXPECT_EQ(post(script, form).status, 413) << script.toStdString();
    }
    // The oversized entry form left no row.
    EXPECT_FALSE(post(QStringLiteral("getTallyhouseBrackets.php"),
                      dbFields(id, QStringLiteral("1"), QStringLiteral("pw-chunked-1"), key))
                     .text()
                     .contains(QStringLiteral("</row>")));

    // Posts of another kind than a form are refused.
    Http::Request json =
        Http::Request::post(server->baseUrl() + QStringLiteral("php/database/getResultsInDBforForm.php"), {});
    json.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    EXPECT_EQ(Http::perform(json).status, 415);
}

TEST_F(ServerTest, FilesPagesAndMethods) {
    // The team-list index holds both markers and names served team files.
    Http::Result r = get(QStringLiteral("TournamentTeams/Pool_Team_Files.txt"));
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.text().contains(QStringLiteral(" Men's Bracket")));
    EXPECT_TRUE(r.text().contains(QStringLiteral(" Women's Bracket")));
    // A team file is served, starting with its tab-separated column header.
    r = get(QStringLiteral("TournamentTeams/Teams_2014_Men.tms"));
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.text().contains(QStringLiteral("Team\tRecord\tSeed\tID\tABBR")));
    EXPECT_EQ(get(QStringLiteral("TournamentResults/Results_2014_Men.txt")).text().split(u',').size(), 67);

    // Each documentation, mail and thank-you page must be served whole, up to its closing html
    // tag.
    for (const QString &page :
         {QStringLiteral("documentation/intro.htm"), QStringLiteral("documentation/quickstart.htm"),
          QStringLiteral("mail/contactus.php"), QStringLiteral("mail/bugreport.php"),
          QStringLiteral("mail/feature_request.php"), QStringLiteral("sent_picks.html")}) {
        r = get(page);
        EXPECT_EQ(r.status, 200) << page.toStdString();
        EXPECT_TRUE(r.text().contains(QStringLiteral("</html>"))) << page.toStdString();
    }
    // The contact page links to the support address set in SetUpTestSuite.
    EXPECT_TRUE(
        get(QStringLiteral("mail/contactus.php")).text().contains(QStringLiteral("mailto:help@example.org")));

    // The shared code is no page, and the scripts take posts only.
    for (const char *lib : {"common", "database", "bracket", "mail"})
        EXPECT_EQ(get(QStringLiteral("php/lib/%1.php").arg(QLatin1String(lib))).status, 404) << lib;
    EXPECT_EQ(get(QStringLiteral("mail/contact_page.inc.php")).status, 404);
    // A GET to a script gets 405, since the scripts take posts only.
    EXPECT_EQ(get(QStringLiteral("php/database/getTallyhouseBrackets.php")).status, 405);

    // Oversized requests are refused.
    r = post(QStringLiteral("getResultsInDBforForm.php"),
             {{QStringLiteral("filename"), QString(70000, u'a')}});
    EXPECT_EQ(r.status, 413);
}

TEST(ServerRateTest, OneAddressMayPostOnlySoOftenToOnePoolAndToAll) {
    // Its own server, so these low limits never touch the shared suite. Here 2 is the allowance
    // for one pool and 3 the allowance for all pools together, both per address.
    PhpServer server({{QStringLiteral("TH_POST_LIMIT"), QStringLiteral("2")},
                      {QStringLiteral("TH_POST_ADDRESS_LIMIT"), QStringLiteral("3")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString key = QStringLiteral("office@example.org");
    const QString id = ServerFixtures::account(server, key, QStringLiteral("office-pool"));
    ASSERT_FALSE(id.isEmpty());
    // The rows run in order from one address. Three posts have been accepted by the fifth row,
    // which matches the allowance of 3 for all pools.
    const struct {
        const char *file;
        int status;
    } posts[] = {
        {"1", 200}, {"1", 200}, {"1", 429}, // the pool's allowance for one address
        {"2", 200},                         // another pool behind the same address
        {"3", 429},                         // the address's allowance for all pools
    };
    // Each post is a valid entry, so only the limits decide the status.
    for (const auto &p : posts) {
        const Http::Result r =
            ServerFixtures::post(server, QStringLiteral("insertBracketIntoDB.php"),
                                 entryForm(key, id, QString::fromLatin1(p.file), QStringLiteral("Ann"),
                                           QString(), bracketPicks()));
        EXPECT_EQ(r.status, p.status) << "pool file " << p.file;
    }
    // The mailed form is refused too, so mailing counts against the same per-address allowance.
    const Http::Result mailed =
        ServerFixtures::post(server, QStringLiteral("SendMail_WebEntry_Secure.php"),
                             mailForm(QStringLiteral("boss@example.org"), QStringLiteral("Ann"), QString()));
    EXPECT_EQ(mailed.status, 429);
}

TEST(ServerRateTest, RefusedLoginsLockTheClientOutForAWhile) {
    // Allows three refused logins before the client is locked out.
    PhpServer server({{QStringLiteral("TH_AUTH_LIMIT"), QStringLiteral("3")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // Shadows ServerTest's helper for this standalone test and its own server.
    auto post = [&](const QString &script, const Form &form) {
        return ServerFixtures::post(server, script, form);
    };
    // The same setup form serves first to create the account and later as a repeat login.
    const Form setup = {{QStringLiteral("poolMgrKey"), QStringLiteral("m@example.org")},
                        {QStringLiteral("password"), QStringLiteral("right-code")}};
    const QString id = tagValue(post(QStringLiteral("setPoolMgrPassword.php"), setup).text(),
                                QStringLiteral("Pool Manager ID"));
    ASSERT_FALSE(id.isEmpty());
    auto query = [&](const QString &password) {
        return post(QStringLiteral("getTallyhouseBrackets.php"),
                    dbFields(id, QStringLiteral("1"), password, QStringLiteral("m@example.org")));
    };
    // A correct login before any refusal.
    EXPECT_TRUE(
        query(QStringLiteral("right-code")).text().contains(QStringLiteral("Tallyhouse Brackets Query")));
    // Three wrong codes, each refused with a 403.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(query(QStringLiteral("guess%1").arg(i)).status, 403);
    // Once locked, even the right code gets a 429. The reply still holds the denial text, so the
    // client shows the account as denied.
    const Http::Result locked = query(QStringLiteral("right-code"));
    EXPECT_EQ(locked.status, 429);
    EXPECT_TRUE(locked.text().contains(QStringLiteral("Database Access denied")));

    // Setting an existing account up again is a login too; new accounts have an
    // allowance of their own.
    EXPECT_EQ(post(QStringLiteral("setPoolMgrPassword.php"), setup).status, 429);
    // A first new account is still created during the lock, but the next one gets a 429. New
    // accounts count against an allowance separate from logins.
    EXPECT_TRUE(post(QStringLiteral("setPoolMgrPassword.php"),
                     {{QStringLiteral("poolMgrKey"), QStringLiteral("n@example.org")},
                      {QStringLiteral("password"), QStringLiteral("new-code-1")}})
                    .text()
                    .contains(QStringLiteral("</Pool Manager ID>")));
    EXPECT_EQ(post(QStringLiteral("setPoolMgrPassword.php"),
                   {{QStringLiteral("poolMgrKey"), QStringLiteral("o@example.org")},
                    {QStringLiteral("password"), QStringLiteral("new-code-2")}})
                  .status,
              429);
}

TEST(ServerRateTest, GuessesFromOtherAddressesSlowTheAccountButNeverLockItsManagerOut) {
    // Allows three refusals for one account from one address.
    PhpServer server({{QStringLiteral("TH_ACCOUNT_LIMIT"), QStringLiteral("3")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString key = QStringLiteral("slow@example.org");
    const QString id = ServerFixtures::account(server, key, QStringLiteral("right-code"));
    ASSERT_FALSE(id.isEmpty());
    // Entry forms show the key and the ID to anyone: guesses come from anywhere.
    const struct {
        const char *from;
        const char *password;
        int status;
    } tries[] = {
        {"127.0.0.2", "guess-1", 403},    {"127.0.0.2", "guess-2", 403},    {"127.0.0.2", "guess-3", 403},
        {"127.0.0.2", "guess-4", 429},    // that address's allowance for this account
        {"127.0.0.2", "right-code", 429}, // even with the right code
        {"127.0.0.3", "guess-5", 403},    // a new address is checked...
        {"127.0.0.3", "guess-6", 429},    // ...but may not try again at once while the account is guessed at
        {"127.0.0.1", "right-code", 200}, // the manager, from an address without refusals, gets in
        {"127.0.0.4", "right-code", 200}, {"127.0.0.1", "right-code", 200},
    };
    // postFrom sends each try from the row's address. r.ok() is expected for 403 and 429 as well,
    // so it reports a finished exchange, not a 2xx status; the status is checked on its own.
    for (const auto &t : tries) {
        const Http::Result r =
            postFrom(server, QString::fromLatin1(t.from), QStringLiteral("getTallyhouseBrackets.php"),
                     dbFields(id, QStringLiteral("1"), QString::fromLatin1(t.password), key));
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(r.status, t.status) << t.from << " " << t.password << ": " << r.text().toStdString();
    }
}

TEST(ServerRateTest, TheBytesStoredForOneAccountAreCapped) {
    // At most 6000 bytes may be stored for one account.
    PhpServer server({{QStringLiteral("TH_ACCOUNT_BYTES"), QStringLiteral("6000")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const QString full = QStringLiteral("full@example.org");
    const QString other = QStringLiteral("other@example.org");
    const QString fullId = ServerFixtures::account(server, full, QStringLiteral("full-code"));
    const QString otherId = ServerFixtures::account(server, other, QStringLiteral("other-code"));
    ASSERT_FALSE(fullId.isEmpty());
    ASSERT_FALSE(otherId.isEmpty());
    // About 4,700 bytes each: five info fields of 900 characters.
    auto large = [](const QString &key, const QString &id, const QString &file) {
        Form form = entryForm(key, id, file, QStringLiteral("Ann"), QString(), bracketPicks());
        for (int i = 2; i <= 6; ++i)
            setField(form, QStringLiteral("field%1").arg(i), QString(900, QChar(u'a' + i)));
        return form;
    };
    // The order matters. The first large bracket leaves too little of the 6000 bytes for a second
    // large one in another file, but enough for a small one. The other account starts with a full
    // allowance of its own.
    const struct {
        const char *what;
        Form form;
        int status;
    } posts[] = {
        {"a large bracket", large(full, fullId, QStringLiteral("1")), 200},
        {"a second one, in another pool file of the account", large(full, fullId, QStringLiteral("2")), 507},
        {"a small one still fits",
         entryForm(full, fullId, QStringLiteral("2"), QStringLiteral("Bo"), QString(), bracketPicks()), 200},
        {"another account has its own allowance", large(other, otherId, QStringLiteral("1")), 200},
    };
    // Posts to the limited server, not the shared one.
    for (const auto &p : posts) {
        const Http::Result r =
            ServerFixtures::post(server, QStringLiteral("insertBracketIntoDB.php"), p.form);
        EXPECT_EQ(r.status, p.status) << p.what << ": " << r.text().toStdString();
    }
    // The account's file 2 holds only the small bracket; the refused large one is not there.
    const QString stored =
        ServerFixtures::post(server, QStringLiteral("getTallyhouseBrackets.php"),
                             dbFields(fullId, QStringLiteral("2"), QStringLiteral("full-code"), full))
            .text();
    EXPECT_EQ(stored.count(QStringLiteral("</row>")), 1);
}

TEST(ServerSetupTest, FreshDataFolderIsCreatedOnFirstUse) {
    // Removed with its contents when the test ends.
    QTemporaryDir dir;
    // Two folder levels that do not exist yet.
    const QString data = dir.path() + QStringLiteral("/nested/server-data");
    PhpServer server({{QStringLiteral("TH_SERVER_DATA"), data}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // Starting the server does not create the folder.
    EXPECT_FALSE(QFile::exists(data));
    // A plain request to the server's base URL, with no helper in between.
    const Http::Result r = Http::perform(
        Http::Request::post(server.baseUrl() + QStringLiteral("php/database/setPoolMgrPassword.php"),
                            {{QStringLiteral("poolMgrKey"), QStringLiteral("new@example.org")},
                             {QStringLiteral("password"), QStringLiteral("abcdefgh")}}));
    // The first account of a new database gets ID 1.
    EXPECT_TRUE(r.text().contains(QStringLiteral("<Pool Manager ID>1</Pool Manager ID>")))
        << r.text().toStdString();
    // The database file is created inside the new folder by that first request.
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/tallyhouse.sqlite")));
}

TEST(ServerSetupTest, ADatabaseFailureAnswers503WithoutDetails) {
    PhpServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // Overwrites the database with 8192 'x' bytes, so it is no longer an SQLite file.
    QFile db(server.dataDir() + QStringLiteral("/tallyhouse.sqlite"));
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    db.write(QByteArray(8192, 'x'));
    db.close();
    // Sent as a code or a name, so a reply that repeats posted values would show it.
    const QString secret = QStringLiteral("secret-in-the-post");
    const struct {
        const char *script;
        Form form;
    } requests[] = {
        {"getTallyhouseBrackets.php",
         dbFields(QStringLiteral("1"), QStringLiteral("1"), secret, QStringLiteral("a@example.org"))},
        {"setPoolMgrPassword.php",
         {{QStringLiteral("poolMgrKey"), QStringLiteral("a@example.org")},
          {QStringLiteral("password"), secret}}},
        {"insertBracketIntoDB.php", entryForm(QStringLiteral("a@example.org"), QStringLiteral("1"),
                                              QStringLiteral("1"), secret, QString(), bracketPicks())},
        {"getResultsInDBforForm.php", {{QStringLiteral("filename"), QStringLiteral("Results_2014_Men")}}},
    };
    // Every script must answer 503 without any of these texts: a stack trace or its first frame,
    // driver or SQL error text, a script file name, the SQLite complaint or the posted secret.
    for (const auto &request : requests) {
        const Http::Result r =
            ServerFixtures::post(server, QString::fromLatin1(request.script), request.form);
        EXPECT_EQ(r.status, 503) << request.script;
        for (const char *detail :
             {"Stack trace", "#0", "PDO", "SQLSTATE", ".php", "not a database", "secret-in"})
            EXPECT_FALSE(r.text().contains(QLatin1String(detail)))
                << request.script << ": " << r.text().toStdString();
    }
    // The failure is recorded in the server's log instead of the reply.
    EXPECT_TRUE(server.log().contains(QStringLiteral("database error"))) << server.log().toStdString();
}

TEST(ServerSetupTest, AnAdministratorTokenShorterThan32CharactersDisablesUploads) {
    // One character below the 32 required, as the assertion checks.
    const QString token = QStringLiteral("a-token-of-31-characters-only-x");
    ASSERT_EQ(token.size(), 31);
    // The token is the only setting.
    PhpServer server({{QStringLiteral("TH_ADMIN_TOKEN"), token}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // Even with the matching token, the upload is refused with a fixed sentence saying uploads are
    // off.
    const Http::Result r =
        ServerFixtures::post(server, QStringLiteral("updateResultsInDB.php"),
                             {{QStringLiteral("resultsName"), QStringLiteral("Results_2014_Men")},
                              {QStringLiteral("resultsValue"), bracketPicks()},
                              {QStringLiteral("adminToken"), token}});
    EXPECT_EQ(r.status, 403);
    EXPECT_EQ(r.text(),
              QStringLiteral("Results were not saved: this server does not accept result uploads."));
    // The server's log names the reason.
    EXPECT_TRUE(server.log().contains(QStringLiteral("TH_ADMIN_TOKEN is shorter than 32 characters")))
        << server.log().toStdString();
    // The served results are still not the posted picks.
    EXPECT_NE(ServerFixtures::post(server, QStringLiteral("getResultsInDBforForm.php"),
                                   {{QStringLiteral("filename"), QStringLiteral("Results_2014_Men")}})
                  .text(),
              bracketPicks());
}

// Every per-client limit counts its client by th_client(): an IPv6 host may send from
// any address of the /64 it is given, so the /64 is the client; an IPv4 client that a
// dual-stack listener reports in IPv6 form is its IPv4 address. The server's own
// library, run as it is with the address a request would come from.
TEST(ServerClientTest, AnIPv6ClientIsCountedByItsSlash64) {
    // The library file in the source tree, not a copy served by the test server.
    const QString library = TestPaths::sourceDir() + QStringLiteral("/server/php/lib/common.php");
    // address is what REMOTE_ADDR is set to; client is what th_client() must print. The cases
    // cover upper-case hex, two addresses of one /64, a neighbouring /64, the loopback address and
    // an IPv4-mapped address.
    const struct {
        const char *address;
        const char *client;
    } cases[] = {
        {"192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:DB8:1:2:ffff:ffff:ffff:fffe", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"::1", "::/64"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
    };
    // php -r runs the code with the rest of the arguments in $argv, so $argv[1] is the address and
    // $argv[2] the library. TH_SERVER is defined before the require, as a request would have it.
    for (const auto &c : cases) {
        QProcess php;
        php.start(
            QStringLiteral("php"),
            {QStringLiteral("-r"),
             QStringLiteral("define('TH_SERVER', 1); $_SERVER['REMOTE_ADDR'] = $argv[1]; require $argv[2];"
                            " echo th_client();"),
             QString::fromLatin1(c.address), library});
        // Fails if PHP does not start or does not finish within 30 seconds.
        ASSERT_TRUE(php.waitForFinished(30000)) << c.address;
        // The output is compared exactly, so th_client() must print the client with no newline;
        // standard error is shown when it differs.
        EXPECT_EQ(php.readAllStandardOutput().toStdString(), c.client)
            << c.address << ": " << php.readAllStandardError().toStdString();
    }
}

} // namespace
