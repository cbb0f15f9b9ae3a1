/*
 * Checks EntryClass: its default sizes, how a pick keeps a sign, and its comparison text. Also
 * checks the TallyhouseGlobals copy helpers, First Four detection from text, and the movement,
 * finish and standings-row text built for the standings.
 */
#include <gtest/gtest.h>

#include "core/model/EntryClass.h"
#include "core/model/ModelGlobals.h"
#include "core/model/ModelTestUtil.h"
#include "core/store/TallyhouseGlobals.h"

namespace {

TEST(EntryClass, NewEntry) {
    const EntryClass e;
    // A new entry has picks for games 1-67. ToString starts with two false flags, then one 0 per
    // pick index 0-67.
    EXPECT_EQ(e.UBoundPicks(), 67);
    EXPECT_EQ(e.scores.size(), 7);
    EXPECT_EQ(e.info, QStringList(5, QString()));
    EXPECT_EQ(e.finish, QList<qint32>(6, 0));
    EXPECT_EQ(e.base, QStringList{QString()});
    EXPECT_EQ(e.correctPicks, QList<bool>(68, false));
    EXPECT_EQ(e.ToString(), QStringLiteral("falsefalse") + QString(68, u'0'));
}

TEST(EntryClass, OlderEntryGrowsToCurrentGames) {
    // The entry is built for 64 games. Each picksAppend adds one game, so three appends reach 67.
    EntryClass e(64);
    EXPECT_EQ(e.UBoundPicks(), 64);
    e.picksAppend(9);
    e.picksAppend(0);
    e.picksAppend(0);
    EXPECT_EQ(e.UBoundPicks(), 67);
    EXPECT_EQ(e.picks(65), 0);
}

TEST(EntryClass, SignedPicksAndComparisonText) {
    EntryClass e;
    // setPicks keeps the sign in picksArray, while picks() gives its size.
    e.setPicks(5, -12);
    EXPECT_EQ(e.picks(5), 12);
    EXPECT_EQ(e.picksArray.at(5), -12);

    // The equal text shows that ToString leaves out a pick's sign, and also the ID, paid, rank and
    // score.
    EntryClass same = e;
    same.setPicks(5, 12);
    same.ID = 9;
    same.paid = true;
    same.rank = QStringLiteral("3");
    same.score = 40;
    EXPECT_EQ(e.ToString(), same.ToString());

    // Name and email are joined with nothing between them, so Ann+Bo and AnnB+o both give AnnBo.
    EntryClass a;
    a.name = QStringLiteral("Ann");
    a.email = QStringLiteral("Bo");
    EntryClass b;
    b.name = QStringLiteral("AnnB");
    b.email = QStringLiteral("o");
    EXPECT_EQ(a.ToString(), b.ToString());

    // ZeroPicksArray clears only the picks; the correct flags and the score stay.
    e.correctPicks[3] = true;
    e.score = 7;
    e.ZeroPicksArray();
    EXPECT_EQ(e.picksArray, QList<qint32>(68, 0));
    EXPECT_TRUE(e.correctPicks.at(3));
    EXPECT_EQ(e.score, 7);
}

TEST(EntryCopies, CopyEntryAndGroups) {
    EntryClass source = entryWithPicks({{1, 3}, {2, -4}});
    source.ID = 12;
    source.rank = QStringLiteral("2");
    source.bogus = true;
    source.finish = {9, 1, 2, 3, 4, 5};
    source.base = {QStringLiteral("x"), QStringLiteral("4")};
    EntryClass target;
    target.finish = {7, 0, 0, 0};
    target.base = {QStringLiteral("own")};
    // CopyEntry keeps element 0 of the target's finish and base and takes the rest from the
    // source. This grows finish from 4 to 6 items: {7,1,2,3,4,5}.
    TallyhouseGlobals::CopyEntry(source, target);
    EXPECT_EQ(target.ID, 12);
    EXPECT_EQ(target.rank, QStringLiteral("2"));
    EXPECT_TRUE(target.bogus);
    EXPECT_EQ(target.finish, QList<qint32>({7, 1, 2, 3, 4, 5}));
    EXPECT_EQ(target.base, QStringList({QStringLiteral("own"), QStringLiteral("4")}));
    target.setPicks(1, 8);
    EXPECT_EQ(source.picks(1), 3) << "the copy keeps its own lists";

    // Entry 0 is The Results. Entries 1 and 3 are ziviRaz, and entry 2 is not.
    QList<EntryClass> pool(4);
    pool[0].name = QStringLiteral("The Results");
    pool[1].ziviRaz = true;
    pool[1].name = QStringLiteral("q1");
    pool[3].ziviRaz = true;
    pool[3].name = QStringLiteral("q2");
    QList<EntryClass> work;
    // The ziviRaz entries are copied in pool order and The Results is appended last with bogus
    // set. Entry 2 is left out.
    TallyhouseGlobals::CopyBracketTypes(pool, work, true, true);
    ASSERT_EQ(work.size(), 3);
    EXPECT_EQ(work.at(0).name, QStringLiteral("q1"));
    EXPECT_EQ(work.at(1).name, QStringLiteral("q2"));
    EXPECT_EQ(work.at(2).name, QStringLiteral("The Results"));
    EXPECT_TRUE(work.at(2).bogus);

    QList<EntryClass> onlyResults(1);
    QList<EntryClass> none;
    TallyhouseGlobals::CopyBracketTypes(onlyResults, none, false, true);
    EXPECT_TRUE(none.isEmpty()) << "no group entries: no key either";
}

TEST(EntryCopies, UsingFirstFour) {
    // A field counts only if it holds a nonzero number; blanks, spaces and zeros do not.
    const QList<QPair<const char *, bool>> cases = {{"6,22,34,50", true}, {",,,", false},
                                                    {"  ,,,  ", false},   {"0,0,0,0", false},
                                                    {"0,0,0,12", true},   {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(TallyhouseGlobals::UsingFirstFour(QString::fromLatin1(c.first)), c.second) << c.first;
}

TEST(Standings, MovementAndFinishFigures) {
    // base[1] is the earlier rank and base[2] the current one. Movement is earlier minus current,
    // with -- read as 0: 5 to 2 gives +3, and -- to 4 gives -4. A base with fewer than three items
    // gives --.
    const QList<QPair<QStringList, QString>> cases = {
        {{QString()}, QStringLiteral("--")},
        {{QString(), QStringLiteral("4")}, QStringLiteral("--")},
        {{QString(), QStringLiteral("5"), QStringLiteral("2")}, QStringLiteral("[+3] #image#<up>")},
        {{QString(), QStringLiteral("2"), QStringLiteral("5")}, QStringLiteral("[-3] #image#<down>")},
        {{QString(), QStringLiteral("4"), QStringLiteral("4")}, QStringLiteral("n/c")},
        {{QString(), QStringLiteral("--"), QStringLiteral("--")}, QStringLiteral("n/c")},
        {{QString(), QStringLiteral("--"), QStringLiteral("4")}, QStringLiteral("[-4] #image#<down>")},
    };
    for (const auto &c : cases) {
        EntryClass e;
        e.base = c.first;
        EXPECT_EQ(e.GetMovement(QStringLiteral("<up>"), QStringLiteral("<down>")), c.second)
            << c.first.join(u',').toStdString();
    }
    EntryClass e;
    // Best finish is the first place from 1 with a nonzero count, here 2. First possible is
    // finish[1], here 0. Money possible sums places 1-5: 3+5=8.
    e.finish = {0, 0, 3, 5, 0, 0};
    EXPECT_EQ(e.GetBestFinish(), 2);
    EXPECT_EQ(e.GetFirstPoss(), 0);
    EXPECT_EQ(e.GetMoneyPoss(), 8);
    e.finish = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(e.GetBestFinish(), 0);
    EXPECT_EQ(e.GetMoneyPoss(), 0);
}

// Team 17 is eliminated. The entry has Final Four picks in games 57-63, play-in picks in games 65
// and 66 (one negative), and correct flags on games 57 and 59.
class StandingsRow : public ::testing::Test {
protected:
    StandingsRow() {
        teams[17].eliminated = true;
        entry.rank = QStringLiteral("3");
        entry.name = QStringLiteral("Ann");
        entry.email = QStringLiteral("ann@example.org");
        entry.info[1] = QStringLiteral("two\rlines");
        entry.score = 41.5;
        entry.upsetsScore = 2;
        entry.bestScore = 60;
        entry.bestPossScore = 72;
        entry.tie = QStringLiteral("150");
        entry.correctPicksPct = QStringLiteral("62.5%");
        entry.finish = {0, 4, 0, 2, 0, 0};
        entry.finishOutcomes = 8;
        // Champion 1 (game 63), runner-up 17 (62), Final Four 1, 33, 17, 49.
        for (const auto &p : QList<QPair<int, qint32>>{
                 {57, 1}, {58, 33}, {59, 17}, {60, 49}, {61, 1}, {62, 17}, {63, 1}, {65, 66}, {66, -67}})
            entry.setPicks(p.first, p.second);
        entry.correctPicks[57] = true;
        entry.correctPicks[59] = true;
    }
    QList<TeamClass> teams = standardTeams();
    EntryClass entry;
};

TEST_F(StandingsRow, Cells) {
    const QStringList cells = entry
                                  .GetDataSourceStandings(teams, 4, true, true, QStringLiteral("#lnk#b1.htm"),
                                                          false, QStringLiteral("0.0"))
                                  .split(u'\t');
    ASSERT_EQ(cells.size(), 34);
    // The first cells are the rank, then the movement (-- because base has one item), then the
    // name with the link text appended.
    EXPECT_EQ(cells.at(0), QStringLiteral("3"));
    EXPECT_EQ(cells.at(1), QStringLiteral("--"));
    EXPECT_EQ(cells.at(2), QStringLiteral("Ann#lnk#b1.htm"));
    // A carriage return in an info field becomes character 31.
    EXPECT_EQ(cells.at(5), QStringLiteral("two") + QChar(31) + QStringLiteral("lines"));
    // Scores are printed in the 0.0 format. The third is bestScore after it is raised to
    // bestPossScore 72.
    EXPECT_EQ(cells.mid(9, 3), QStringList({"41.5", "2.0", "72.0"}));
    EXPECT_EQ(entry.bestScore, 72) << "raised to the best possible score";
    // The order is champion, runner-up, then games 61 down to 57. The eliminated runner-up is
    // struck, and games 57 and 59 are marked correct.
    EXPECT_EQ(cells.mid(19, 7),
              QStringList({"T1", "T17#strikethru#", "T1", "T49", "T17#correct#", "T33", "T1#correct#"}));
    EXPECT_EQ(cells.at(26), QStringLiteral("150"));
    EXPECT_EQ(cells.at(27), QStringLiteral("Not Paid"));
    // 4 teams left: 8 outcomes.
    EXPECT_EQ(cells.mid(28), QStringList({"1", "4", "50.0%", "6", "75.0%", "62.5%"}));
}

TEST_F(StandingsRow, CompactFinalFourAndVariants) {
    // The fields are games 66 and 65 (sign dropped), champion, runner-up, then the other two Final
    // Four teams. With false, the strike is dropped.
    EXPECT_EQ(entry.GetNewFinalFourFormat(teams, true),
              QStringLiteral("\tT67\tT66\tT1\tT17#strikethru#\tT33\tT49\t"));
    EXPECT_EQ(entry.GetNewFinalFourFormat(teams, false), QStringLiteral("\tT67\tT66\tT1\tT17\tT33\tT49\t"));
    EntryClass blank;
    // A blank entry gives seven TABs around six empty fields.
    EXPECT_EQ(blank.GetNewFinalFourFormat(teams, true), QString(7, u'\t'));
    entry.setPicks(63, 17);
    EXPECT_TRUE(entry.GetNewFinalFourFormat(teams, false).endsWith(QStringLiteral("\tT17\tT1\tT33\tT49\t")))
        << "champion from game 62: the runner-up is game 61's pick";

    // A bogus entry's name gets #cellitalic#.
    entry.bogus = true;
    const QStringList whatIf =
        entry.GetDataSourceStandings(teams, 20, false, false, QString(), true, QStringLiteral("0"))
            .split(u'\t');
    ASSERT_EQ(whatIf.size(), 29) << "28 cells, the last followed by a TAB";
    EXPECT_EQ(whatIf.last(), QString());
    EXPECT_EQ(whatIf.at(2), QStringLiteral("Ann#cellitalic#"));

    // With 17 teams left, the five finish figures are blank, but the correct-pick percentage still
    // shows.
    const QStringList many =
        entry.GetDataSourceStandings(teams, 17, true, false, QString(), true, QStringLiteral("0"))
            .split(u'\t');
    ASSERT_EQ(many.size(), 34);
    EXPECT_EQ(many.mid(28, 5), QStringList(5, QString()));
    EXPECT_EQ(many.at(33), QStringLiteral("62.5%"));

    // Decided: the figures are those of the entry's own place.
    entry.finish = {0, 1, 0, 0, 0, 0};
    entry.bogus = false;
    entry.rank = QStringLiteral("1");
    const QStringList one =
        entry.GetDataSourceStandings(teams, 1, true, false, QString(), true, QStringLiteral("0"))
            .split(u'\t');
    EXPECT_EQ(one.at(30), QStringLiteral("100.0%"));
}

} // namespace
