// A pool whose entry form limits the picks ("Limit Picks", "Number of
// games"), from the form to the pool: the generated form is filled in headless
// Chromium with every choice of the number-of-games list, posted to our
// server (database and e-mail), and the bracket comes back into the pool from
// the database, from the saved mail and from the pasted mail, each time with
// the picks clicked up to the limit and none after it; in a pool with the
// First Four and in one without.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "core/exchange/FormMailFixtures.h"
#include "core/exchange/WebEntryMail.h"
#include "core/exchange/WebEntryText.h"
#include "core/platform/Http.h"
#include "core/pool/DatabaseImport.h"
#include "core/pool/EntryImports.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/store/FileClass.h"
#include "core/webdb/OnlineDatabase.h"
#include "core/webform/WebEntryForm.h"
#include "core/webform/WebFormBuilder.h"

using namespace FormMailFixtures;

namespace {

const QString kManager = QStringLiteral("limits@example.org");

struct TeamList {
    const char *teams;
    bool firstFour;
};
const TeamList kTeamLists[] = {{"Teams_2014_Men_FF", true}, {"Teams_2014_Men", false}};
// The choices of the form panel's "Number of games" list.
const char *const kChoices[] = {"32 (first round only)",   "48 (first and second round)",
                                "56 (up to Elight Eight)", "60 (Final Four)",
                                "62 (Championship Game)",  "63 (All games. No limitation)"};

class WebEntryLimitsTest : public Suite<std::tuple<TeamList, const char *>> {
protected:
    static void SetUpTestSuite() { startSuite(kManager); }

    // The pool's own file of the database: one per case, so that its query lists its bracket alone.
    static QString fileId() { return QString::number(++nextFile); }

    static inline int nextFile = 0;
};

TEST_P(WebEntryLimitsTest, EveryRoadBringsThePicksUpToTheLimit) {
    const auto [list, choice] = GetParam();
    const int limit = QString::fromLatin1(choice).section(u' ', 0, 0).toInt();
    const QString file = fileId();
    PoolDocument doc(prompter);
    openPool(doc, QLatin1String(list.teams), file);
    WebEntryForm form;
    form.Initialize(doc);
    form.setTiebreakerValue(2);
    form.selectDatabase(2); // the database and a mail to the manager
    form.selectMethod(1);
    form.setText(WebEntryForm::Text::Email, kManager);
    form.setChecked(WebEntryForm::Box::LimitPicks, true);
    form.setText(WebEntryForm::Text::LimitGames, QLatin1String(choice));
    const QString name = QStringLiteral("Ann %1 %2").arg(QLatin1String(list.teams)).arg(limit);
    const QJsonObject r = submit(doc, form,
                                 {{QStringLiteral("field0"), name},
                                  {QStringLiteral("field1"), QStringLiteral("ann%1@example.org").arg(file)},
                                  {QStringLiteral("tiebreaker"), QStringLiteral("141")}});
    ASSERT_FALSE(r.contains(QStringLiteral("failure")));

    // The entrant could pick every game up to the limit and the play-in games
    // the pool plays, none after the limit; the page posts what was clicked.
    const QString clicks = text(r, "clicks");
    const QStringList clicked = clicks.split(u',');
    ASSERT_EQ(clicked.size(), 67);
    for (int g = 1; g <= 67; ++g) {
        const bool pickable = g <= limit || (g >= 64 && list.firstFour);
        EXPECT_EQ(clicked.at(g - 1) != QStringLiteral("0"), pickable) << "game " << g << ": " << s(clicks);
    }
    EXPECT_EQ(s(text(r, "picks")), s(clicks));
    EXPECT_TRUE(text(r, "after").startsWith(server->baseUrl()))
        << s(text(r, "after")) << s(text(r, "afterText"));

    // Each road adds the bracket with exactly those picks.
    const auto expectAdded = [&](const char *road, const QString &message) {
        ASSERT_EQ(doc.entries().size(), 2) << road << ": " << s(message);
        EXPECT_EQ(s(doc.entries().at(1).name), s(name)) << road;
        EXPECT_EQ(s(picksOf(doc.entries().at(1))), s(clicks)) << road;
        doc.DeleteEntries({1});
    };

    // The database: the panel's query, then its import.
    OnlineDatabase::Account account;
    account.mgrId = managerId;
    account.mgrKey = kManager;
    account.password = kCode;
    account.fileId = file;
    const Http::Result listed =
        Http::perform(OnlineDatabase::accountPost(doc.store(), account, OnlineDatabase::kQueryScript));
    const OnlineDatabase::QueryReply reply = OnlineDatabase::judgeQueryReply(listed.text(), file);
    ASSERT_EQ(reply.rows.size(), 1) << s(reply.status) << s(server->log());
    const DatabaseImport::ImportResult fromDatabase = DatabaseImport::importRows(doc, reply.rows, true);
    EXPECT_EQ(s(fromDatabase.message), "1 Brackets were added to this file. ") << s(fromDatabase.explanation);
    expectAdded("database", fromDatabase.explanation);

    // The mail the server sent the manager, saved as a file and pasted.
    const QString mail = mailOf(name);
    ASSERT_FALSE(mail.isEmpty()) << s(server->log());
    const QString saved = folder.filePath(QStringLiteral("entry.eml"));
    {
        QFile out(saved);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(mail.toUtf8());
    }
    WebEntryText::Reader fromFile(int(doc.teams().size()));
    EXPECT_EQ(WebEntryMail::importMailFile(saved, fromFile).validTexts, 1);
    const EntryImports::Report fileReport = EntryImports::commitWebEntries(doc, fromFile.take());
    expectAdded("saved mail", fileReport.message);

    WebEntryText::Reader pasted(int(doc.teams().size()));
    ASSERT_TRUE(WebEntryMail::importPasted(mail, pasted));
    const EntryImports::Report pastedReport = EntryImports::commitWebEntries(doc, pasted.take());
    expectAdded("pasted mail", pastedReport.message);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, WebEntryLimitsTest,
    ::testing::Combine(::testing::ValuesIn(kTeamLists), ::testing::ValuesIn(kChoices)),
    [](const ::testing::TestParamInfo<std::tuple<TeamList, const char *>> &info) {
        return std::string(std::get<0>(info.param).teams) + "_" +
               QString::fromLatin1(std::get<1>(info.param)).section(u' ', 0, 0).toStdString();
    });

} // namespace
