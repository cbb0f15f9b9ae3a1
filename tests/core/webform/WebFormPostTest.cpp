// What a generated entry form posts for the pool's field, as our server judges
// it: pools that play four, two, one or none of the First Four games. A bracket
// of the pool is taken by the database and by the mail script and comes back
// through the import with its picks; a bracket that the pool cannot keep (a
// play-in game wired to another slot) is refused with the reason, never
// reported as received.
#include <algorithm>
#include <gtest/gtest.h>

#include "core/exchange/WebEntryText.h"
#include "core/model/BracketTopology.h"
#include "core/platform/Http.h"
#include "core/pool/EntryImports.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/store/FileClass.h"
#include "core/webdb/OnlineDatabase.h"
#include "core/webform/WebEntryForm.h"
#include "core/webform/WebFormBuilder.h"
#include "server/ServerFixtures.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"

namespace {

std::string s(const QString &text) {
    return text.toStdString();
}

// A whole bracket of the wiring (team IDs of games 1-67, 0 for a game not
// played): each play-in game won by its extra team, or by the team of its slot
// when slotTeamsWin; each first-round game by the play-in winner that plays in
// it, else by its upper team; each later game by the winner of its upper feeder.
QList<qint32> bracketOf(const BracketTopology &wiring, bool slotTeamsWin) {
    QList<qint32> picks(68, 0);
    for (int g = 64; g <= 67; ++g) {
        const int slot = wiring.gameSlot(g);
        if (slot != 0)
            picks[g] = slotTeamsWin ? slot : 65 + (g - 64);
    }
    auto slotTeam = [&](int slot) {
        return wiring.pickIndex(slot) ? picks.at(wiring.pickIndex(slot)) : slot;
    };
    for (int k = 1; k <= 32; ++k)
        picks[k] =
            wiring.pickIndex(2 * k) && !wiring.pickIndex(2 * k - 1) ? slotTeam(2 * k) : slotTeam(2 * k - 1);
    for (int g = 33; g <= 63; ++g)
        picks[g] = picks.at(2 * (g - 32) - 1);
    return picks;
}

QString joined(const QList<qint32> &picks) {
    QStringList items;
    for (int g = 1; g <= 67; ++g)
        items << QString::number(picks.at(g));
    return items.join(u',');
}

class WebFormPostTest : public OurServerSuite {
protected:
    static void SetUpTestSuite() {
        OurServerSuite::SetUpTestSuite();
        managerId = ServerFixtures::account(*server, kManager, kCode);
    }
    void SetUp() override {
        OurServerSuite::SetUp();
        ASSERT_FALSE(managerId.isEmpty());
    }

    static inline const QString kManager = QStringLiteral("firstfour@example.org");
    static inline const QString kCode = QStringLiteral("security-code-ff");
    static inline QString managerId;
    ScriptedPrompter prompter;
};

struct FirstFourPool {
    const char *what;
    const char *setting; // "First Four Next Team Indexes"
    int games;           // play-in games played
};
const FirstFourPool kPools[] = {
    {"four play-in games", "18,34,38,42", 4},
    {"two play-in games", "6,,34,", 2},
    {"one play-in game", ",20,,", 1},
    {"no play-in game", ",,,", 0},
};

TEST_F(WebFormPostTest, TheFieldAFormPostsLetsTheServerJudgeThePlayInGames) {
    int file = 10;
    for (const FirstFourPool &row : kPools) {
        SCOPED_TRACE(row.what);
        PoolDocument doc(prompter);
        doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men_FF")));
        doc.changeSettings([&](FileClass &fc) {
            fc.SetString(QStringLiteral("First Four Next Team Indexes"), QLatin1String(row.setting));
        });
        WebEntryForm form;
        form.Initialize(doc);
        const BracketTopology wiring = doc.topology();
        // The form's own field and flag, as its hidden fields carry them.
        auto withField = [&](ServerFixtures::Form f) {
            ServerFixtures::setField(f, QStringLiteral("fieldTeams"),
                                     WebFormBuilder::fieldTeams(doc, form.FirstFourGameFlag()));
            ServerFixtures::setField(f, QStringLiteral("firstFour"),
                                     form.FirstFourGameFlag() ? QStringLiteral("1") : QStringLiteral("0"));
            return f;
        };
        const QString fileId = QString::number(++file);
        const QList<qint32> good = bracketOf(wiring, false);
        int played = 0;
        for (int g = 64; g <= 67; ++g)
            played += good.at(g) != 0 ? 1 : 0;
        ASSERT_EQ(played, row.games);

        const Http::Result stored = ServerFixtures::post(
            *server, QStringLiteral("insertBracketIntoDB.php"),
            withField(ServerFixtures::entryForm(kManager, managerId, fileId, QStringLiteral("Ann"), QString(),
                                                joined(good))));
        EXPECT_EQ(stored.status, 200) << s(stored.text());
        const Http::Result mailed = ServerFixtures::post(
            *server, QStringLiteral("SendMail_WebEntry_Secure.php"),
            withField(ServerFixtures::mailForm(kManager, QStringLiteral("Ann"), QString(), joined(good))));
        EXPECT_EQ(mailed.status, 200) << s(mailed.text());

        if (row.games > 0) {
            // The first play-in game the pool plays, wired to slot 1 instead.
            QList<qint32> targets = wiring.firstFourTargets();
            const int j = int(std::find_if(targets.begin(), targets.end(), [](qint32 t) { return t != 0; }) -
                              targets.begin());
            targets[j] = 1;
            const struct {
                const char *what;
                QList<qint32> picks;
                QString reason;
            } refused[] = {
                {"its extra team on to game 1", bracketOf(BracketTopology(targets), false),
                 QStringLiteral("team %1 does not play in game 1").arg(65 + j)},
                {"won by team 1", bracketOf(BracketTopology(targets), true),
                 QStringLiteral("team 1 does not play in game %1").arg(64 + j)},
            };
            for (const auto &bad : refused) {
                for (const auto &[script, fields] :
                     {std::pair{"insertBracketIntoDB.php",
                                ServerFixtures::entryForm(kManager, managerId, fileId, QStringLiteral("Bob"),
                                                          QString(), joined(bad.picks))},
                      std::pair{"SendMail_WebEntry_Secure.php",
                                ServerFixtures::mailForm(kManager, QStringLiteral("Bob"), QString(),
                                                         joined(bad.picks))}}) {
                    const Http::Result r =
                        ServerFixtures::post(*server, QLatin1String(script), withField(fields));
                    EXPECT_EQ(r.status, 400) << bad.what << " to " << script << ": " << s(r.text());
                    EXPECT_TRUE(r.text().contains(QStringLiteral("The bracket is not valid: ") + bad.reason))
                        << bad.what << " to " << script << ": " << s(r.text());
                }
            }
        }

        // The database holds the one bracket, and the import takes it with its picks.
        const Http::Result query =
            ServerFixtures::post(*server, QString(OnlineDatabase::kQueryScript),
                                 ServerFixtures::dbFields(managerId, fileId, kCode, kManager));
        const OnlineDatabase::QueryReply reply = OnlineDatabase::judgeQueryReply(query.text(), fileId);
        ASSERT_EQ(reply.rows.size(), 1) << s(query.text());
        const QString data = reply.rows.first().at(OnlineDatabase::kDataColumn);
        ASSERT_TRUE(WebEntryText::Valid_Pool_File(data)) << s(data);
        WebEntryText::Reader reader(int(doc.teams().size()));
        reader.Import_Java_File(data);
        const qsizetype before = doc.entries().size();
        const EntryImports::Report report = EntryImports::commitWebEntries(doc, reader.take());
        ASSERT_EQ(doc.entries().size(), before + 1) << s(report.message);
        EXPECT_EQ(s(joined(doc.entries().last().picksArray)), s(joined(good)));
    }
}

} // namespace
