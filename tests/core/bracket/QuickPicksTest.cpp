/*
 * Tests QuickPicks, which appends randomly drawn brackets ("ZiviRazs") to a pool from one or more
 * template entries. Each test builds a pool, turns a selection into templates with templatesFor,
 * and calls GenerateZiviRazs with the fixture's seeded generator, so the draws repeat from run to
 * run. The checks cover consistency with the bracket topology, names numbered from a format, which
 * template picks are kept, how typed counts are parsed and bounded, and how progress is divided. A
 * cancel raised from the BackgroundTask hook keeps the brackets already made.
 */
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "core/bracket/BracketTools.h"
#include "core/bracket/QuickPicks.h"
#include "core/bracket/ToolsFixtures.h"
#include "core/platform/BackgroundTask.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedPrompter.h"

using namespace ToolsFixtures;

namespace {

class QuickPicksTest : public ::testing::Test {
protected:
    // The cancel test installs a BackgroundTask hook, and resetting it here stops it leaking into
    // later tests even when an assertion ends that test early.
    void TearDown() override { BackgroundTask::setHook({}); }

    // Every batch goes through here, so all draws share the fixture's single generator; templates
    // are worked out against the current entry count.
    QuickPicks::Outcome generate(PoolDocument &doc, const QList<int> &selected, QuickPicks::Options options,
                                 Progress *progress = nullptr) {
        return QuickPicks::GenerateZiviRazs(
            doc, QuickPicks::templatesFor(selected, int(doc.entries().size())), options, random, progress);
    }

    // Collects the names from index first to the end, which is how a test reads back the entries a
    // batch appended.
    QStringList namesFrom(const PoolDocument &doc, int first) {
        QStringList names;
        for (int i = first; i < doc.entries().size(); ++i)
            names << doc.entries().at(i).name;
        return names;
    }

    ScriptedPrompter prompter;
    // A fixed seed gives the same draws, and so the same counts in the statistical checks, on
    // every run.
    QRandomGenerator random{20140318};
};

TEST_F(QuickPicksTest, TwoThousandSeededBracketsSplitEachGameEvenlyAndStayConsistent) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men_FF"));
    QuickPicks::Options options;
    options.number = QStringLiteral("2000");
    int announced = 0;
    QObject::connect(doc.get(), &PoolDocument::entriesChanged, [&] { ++announced; });
    // No selection makes The Results the only template.
    const QuickPicks::Outcome out = generate(*doc, {}, options);
    ASSERT_EQ(out.made, 2000);
    // entriesChanged fires once for the whole batch of 2000.
    EXPECT_EQ(announced, 1); // the entry list is rebuilt once, not per entry
    // firstNew of 1 shows the new entries start right after The Results.
    ASSERT_EQ(out.firstNew, 1);

    const BracketTopology topology = doc->topology();
    int upsets = 0; // game 1: the 16 seed (team 2) over the 1 seed
    int playIn = 0; // game 64: team 65 over team 18
    for (int i = 1; i < doc->entries().size(); ++i) {
        const EntryClass &e = doc->entries().at(i);
        // A result of 0 means no game's pick contradicts the picks of the games feeding it.
        ASSERT_EQ(firstInconsistentGame(e, topology), 0) << "entry " << i;
        ASSERT_TRUE(e.ziviRaz);
        const int tie = e.tie.toInt();
        // The tie breaker is drawn between 50 and 250 inclusive.
        ASSERT_TRUE(tie >= 50 && tie <= 250) << tie;
        // The comparison adds 0 or 1, counting the entries where team 2 won game 1.
        upsets += e.picks(1) == 2;
        playIn += e.picks(64) == 65;
    }
    // Binomial(2000, 1/2): the standard deviation is about 22.
    EXPECT_NEAR(upsets, 1000, 110);
    // Each tolerance of 110 is about five of those standard deviations, and it also checks that
    // play-in game 64 is drawn as evenly as a first-round game.
    EXPECT_NEAR(playIn, 1000, 110);
    // The batch is scored once at its end, so the pool is not left with stale scores.
    EXPECT_FALSE(doc->scoresStale()); // scored once after the batch
}

// "nn" becomes the number, zero-padded to the width of the total count: 3 gives one digit, 12
// gives QP01 and 100 gives QP001. Upper-case "NN" works too, and only the first "nn" is replaced,
// so " nn of nn" keeps its second one.
TEST_F(QuickPicksTest, NamesAreNumberedFromTheFormatPaddedToTheCount) {
    const struct {
        const char *format;
        int number;
        int checkAt;
        const char *expected;
    } rows[] = {
        {" (QPnn)", 3, 2, "Alpha (QP3)"},
        {" (QPnn)", 12, 0, "Alpha (QP01)"},
        {" (QPnn)", 12, 11, "Alpha (QP12)"},
        {" (QPnn)", 100, 0, "Alpha (QP001)"},
        {"-nn", 2, 1, "Alpha-2"},
        {"-NN", 2, 0, "Alpha-1"},
        {" nn of nn", 2, 1, "Alpha 2 of nn"},
    };
    for (const auto &row : rows) {
        // A fresh pool for each row keeps earlier rows' entries from shifting alpha.
        auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
        const int alpha = addEntry(*doc, QStringLiteral("Alpha"), QStringLiteral("alpha@example.org"));
        // Alpha gets text in info 0 to 4, so the copies can be checked for carrying the template's
        // info.
        for (int i = 0; i < 5; ++i)
            PoolFixtures::editEntry(*doc, alpha,
                                    [&](EntryClass &e) { e.info[i] = QStringLiteral("info %1").arg(i); });
        QuickPicks::Options options;
        options.name = QStringLiteral("Alpha");
        options.email = QStringLiteral("sheet@example.org");
        options.number = QString::number(row.number);
        options.format = QString::fromLatin1(row.format);
        // The copies are appended right after alpha, which is why checkAt counts from alpha + 1.
        ASSERT_EQ(generate(*doc, {alpha}, options).made, row.number);
        const EntryClass &made = doc->entries().at(alpha + 1 + row.checkAt);
        EXPECT_EQ(made.name, QString::fromLatin1(row.expected)) << row.format << " " << row.number;
        EXPECT_EQ(made.email, QStringLiteral("sheet@example.org"));
        EXPECT_EQ(made.info.at(4), QStringLiteral("info 4"));
        // The format used is stored in the pool under "ZiviRaz Name Format".
        EXPECT_EQ(doc->store().GetString(QStringLiteral("ZiviRaz Name Format"), QString()),
                  QString::fromLatin1(row.format));
    }
}

TEST_F(QuickPicksTest, SeveralTemplatesMakeOneGroupEachInListOrderTheResultsLast) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    const int a = addEntry(*doc, QStringLiteral("A"), QStringLiteral("a@example.org"));
    const int b = addEntry(*doc, QStringLiteral("B"), QStringLiteral("b@example.org"));
    const int c = addEntry(*doc, QStringLiteral("C"), QStringLiteral("c@example.org"));
    PoolFixtures::editEntry(*doc, b, [&](EntryClass &e) { e.info[2] = QStringLiteral("B's info"); });
    // A's picks are copied so the test can show afterwards that generation never writes to a
    // template.
    const QList<qint32> picksOfA = doc->entries().at(a).picksArray;

    // Row order (after a sort) is C, The Results selected too, then A and B.
    EXPECT_EQ(QuickPicks::templatesFor({0, c, a, b}, int(doc->entries().size())), (QList<int>{c, a, b, 0}));
    // templatesFor moves The Results to the end and keeps the other entries in order; with nothing
    // selected, or with a lone selection, the template is that entry (The Results for none).
    EXPECT_EQ(QuickPicks::templatesFor({}, 4), QList<int>{0});
    EXPECT_EQ(QuickPicks::templatesFor({0}, 4), QList<int>{0});
    EXPECT_EQ(QuickPicks::templatesFor({2}, 4), QList<int>{2});

    QuickPicks::Options options;
    // The name option holds a placeholder, yet each group below is named after its own template.
    options.name = QStringLiteral("[4 Entries Selected...]");
    options.number = QStringLiteral("2");
    const int first = int(doc->entries().size());
    // Four templates at 2 each make 8 entries, grouped by template in template order.
    ASSERT_EQ(generate(*doc, {0, c, a, b}, options).made, 8);
    EXPECT_EQ(namesFrom(*doc, first), (QStringList{"C (QP1)", "C (QP2)", "A (QP1)", "A (QP2)", "B (QP1)",
                                                   "B (QP2)", "The Results (QP1)", "The Results (QP2)"}));
    // first + 4 is B's first copy, which keeps B's e-mail because no e-mail option was set.
    EXPECT_EQ(doc->entries().at(first + 4).email, QStringLiteral("b@example.org"));
    EXPECT_EQ(doc->entries().at(first + 5).info.at(2), QStringLiteral("B's info"));
    EXPECT_EQ(doc->entries().at(a).picksArray, picksOfA); // templates never change
}

TEST_F(QuickPicksTest, BlankPicksOnlyKeepsTheTemplatesPicksAndDrawsTheRest) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men_FF"));
    // The Results has decided the play-in game 64 (team 18), game 9 (18 again) and game 1 (the upset).
    doc->SetPick(0, 64, 18);
    doc->SetPick(0, 9, 18);
    // The stored -2 is copied as a plain 2 in every bracket.
    doc->SetPick(0, 1, -2); // a result marked as not counting is kept as a counting pick
    // A tie of 999 on the template: the copies check that the tie is drawn anew rather than kept.
    PoolFixtures::editEntry(*doc, 0, [&](EntryClass &e) { e.tie = QStringLiteral("999"); });
    QuickPicks::Options options;
    options.number = QStringLiteral("30");
    // With randomizeAll off, the template's decided picks are kept and only its blank games are
    // drawn.
    options.randomizeAll = false;
    ASSERT_EQ(generate(*doc, {}, options).made, 30);
    for (int i = 1; i < doc->entries().size(); ++i) {
        const EntryClass &e = doc->entries().at(i);
        EXPECT_EQ(e.picksArray.at(64), 18);
        EXPECT_EQ(e.picksArray.at(9), 18);
        EXPECT_EQ(e.picksArray.at(1), 2);
        EXPECT_NE(e.tie, QStringLiteral("999"));
        EXPECT_EQ(firstInconsistentGame(e, doc->topology()), 0);
        // No name option is set, so each name is the format suffix alone.
        EXPECT_TRUE(e.name.startsWith(QStringLiteral(" (QP"))); // no name: the suffix alone
    }
}

TEST_F(QuickPicksTest, AKeptPickThatCannotReachItsGameIsDrawnInstead) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    const int t = addEntry(*doc, QStringLiteral("T"));
    // Game 1 blank, yet team 1 picked to win game 33 and the title; and a team
    // from another region picked in game 2.
    doc->SetPick(t, 33, 1);
    doc->SetPick(t, 63, 1);
    // Game 1 is blank, so team 1 reaches game 33 only when the draw sends it through, and the
    // kept-pick checks below apply only then.
    doc->SetPick(t, 2, 40);
    QuickPicks::Options options;
    options.number = QStringLiteral("200");
    options.randomizeAll = false;
    ASSERT_EQ(generate(*doc, {t}, options).made, 200);
    int keptTitle = 0;
    for (int i = t + 1; i < doc->entries().size(); ++i) {
        const EntryClass &e = doc->entries().at(i);
        ASSERT_EQ(firstInconsistentGame(e, doc->topology()), 0) << i;
        // The unreachable game-2 pick is never kept.
        EXPECT_NE(e.picks(2), 40);
        if (e.picks(1) == 1) {
            EXPECT_EQ(e.picks(33), 1); // kept wherever team 1 got there
        }
        if (e.picks(61) == 1) {
            EXPECT_EQ(e.picks(63), 1); // the title is kept whenever team 1 reaches the final
        }
        // Counting kept titles shows the title pick survives in some of the 200 draws instead of
        // always being drawn over.
        keptTitle += e.picks(63) == 1;
    }
    EXPECT_GT(keptTitle, 0);
}

TEST_F(QuickPicksTest, WithoutTheFirstFourThePlayInGamesStayEmpty) {
    // This team list has no First Four, so games 64 to 67 stay 0 while championship game 63 is
    // still drawn.
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    QuickPicks::Options options;
    options.number = QStringLiteral("5");
    ASSERT_EQ(generate(*doc, {}, options).made, 5);
    for (int g = 64; g <= 67; ++g)
        EXPECT_EQ(doc->entries().at(3).picks(g), 0);
    EXPECT_NE(doc->entries().at(3).picks(63), 0);
}

TEST_F(QuickPicksTest, NumbersAreReadRoundedDownAndBounded) {
    const struct {
        const char *text;
        qint64 value;
    } rows[] = {{"", 0},      {"0", 0},   {"7", 7},
                {"12.9", 12}, {".5", 0},  {"3.", 3},
                {"1.2.3", 1}, {"abc", 0}, {"99999999999999999999999", qint64(1e15)}};
    for (const auto &row : rows)
        EXPECT_EQ(QuickPicks::parseNumber(QString::fromLatin1(row.text)), row.value) << row.text;

    // kMaxBrackets itself is accepted, while one more yields a problem message.
    EXPECT_TRUE(QuickPicks::countProblem(QuickPicks::kMaxBrackets).isEmpty());
    EXPECT_FALSE(QuickPicks::countProblem(QuickPicks::kMaxBrackets + 1).isEmpty());
    // A valid format must hold "nn" in either case.
    EXPECT_TRUE(QuickPicks::formatIsValid(QStringLiteral("-NN")));
    EXPECT_FALSE(QuickPicks::formatIsValid(QStringLiteral(" (QP)")));

    // A batch past the limit is refused before anything is made; three
    // templates of 4000 each are too many together.
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    const int a = addEntry(*doc, QStringLiteral("A"));
    const int b = addEntry(*doc, QStringLiteral("B"));
    QuickPicks::Options options;
    options.number = QStringLiteral("4000");
    // Three templates at 4000 each are 12000 together; the refusal adds nothing, so the pool keeps
    // its three entries.
    const QuickPicks::Outcome out = generate(*doc, {0, a, b}, options);
    EXPECT_EQ(out.made, 0);
    EXPECT_FALSE(out.problem.isEmpty());
    EXPECT_EQ(doc->entries().size(), 3);
    options.number = QStringLiteral("1e9");
    // Reading stops at "e", so "1e9" makes a single bracket.
    EXPECT_EQ(generate(*doc, {}, options).made, 1);
}

TEST_F(QuickPicksTest, ProgressHasAtMostTwentyDivisions) {
    const struct {
        int number;
        int maximum;
        int reached;
    } rows[] = {{10, 10, 10}, {40, 20, 20}, {25, 20, 25} /* full after the 20th */, {0, 0, 0}};
    for (const auto &row : rows) {
        auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
        RecordingProgress progress;
        QuickPicks::Options options;
        options.number = QString::number(row.number);
        generate(*doc, {}, options, &progress);
        EXPECT_EQ(progress.maximum, row.maximum) << row.number;
        EXPECT_EQ(progress.value(), row.reached) << row.number;
        // The label carries the count as typed.
        EXPECT_EQ(progress.labels.value(0), QStringLiteral("Creating %1 ZiviRazs...").arg(row.number));
        // The progress is ended exactly once per batch, zero batches included.
        EXPECT_EQ(progress.ended, 1);
        EXPECT_EQ(doc->entries().size(), 1 + row.number);
    }
}

TEST_F(QuickPicksTest, CancelStopsTheBatchAndKeepsWhatWasMade) {
    auto doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
    RecordingProgress progress;
    int games = 0;
    // The hook runs once per game drawn, so 3 × 63 calls fall at the end of the third bracket in a
    // pool without play-in games, and that is where cancel is raised.
    BackgroundTask::setHook([&] {
        if (++games == 3 * 63)
            progress.cancel = true;
    });
    QuickPicks::Options options;
    options.number = QStringLiteral("50");
    const QuickPicks::Outcome out = generate(*doc, {}, options, &progress);
    // The three finished brackets are kept; no partial fourth is added.
    EXPECT_EQ(out.made, 3);
    EXPECT_EQ(doc->entries().size(), 4);
    EXPECT_EQ(progress.ended, 1);
}

} // namespace
