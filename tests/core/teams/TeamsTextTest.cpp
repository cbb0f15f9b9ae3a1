// The pool teams text: line ends, line counts, the header, and a text read
// whole before anything of the pool changes.
#include <gtest/gtest.h>

#include "core/exchange/PoolTeamsText.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "support/ScriptedPrompter.h"

namespace {

// The header must match these five names with a TAB between each, although its letter case may
// differ.
const QString kHeader = QStringLiteral("Team\tRecord\tSeed\tID\tABBR");

// A teams text of the given number of lines joined by eol: the header on
// line 6 when asked, and team lines numbered in order.
QString linesText(int count, bool header, const QString &eol) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        if (i == 6 && header)
            lines << kHeader;
        else if (i == 5)
            lines << (count >= 78 ? QStringLiteral("6,22,34,50") : QStringLiteral("No First Four"));
        else if (i > 6 && i <= 6 + (count >= 78 ? 68 : 65))
            lines << QStringLiteral("Team %1\t20-10\t%2\t%1\tT%1").arg(i - 6).arg((i - 7) % 16 + 1);
        else
            lines << QStringLiteral("Line %1").arg(i);
    }
    // Whatever the count, the last line is overwritten with a results file name.
    lines.last() = QStringLiteral("Results_2014_Men.txt");
    return lines.join(eol);
}

TEST(TeamsText, LineCountsHeaderAndLineEnds) {
    const QStringList eols{QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n")};
    for (const QString &eol : eols) {
        for (int count = 74; count <= 79; ++count) {
            for (const bool header : {true, false}) {
                const QString text = linesText(count, header, eol);
                const bool passes = header && (count == 75 || count == 78);
                SCOPED_TRACE(QStringLiteral("%1 lines, header %2, eol %3")
                                 .arg(count)
                                 .arg(header)
                                 .arg(eol == u"\r"   ? "CR"
                                      : eol == u"\n" ? "LF"
                                                     : "CRLF")
                                 .toStdString());
                EXPECT_EQ(PoolTeamsText::Check_Pool_Teams_Content(PoolTeamsText::FormatPoolTeams(text)),
                          passes);
                QString problem;
                EXPECT_EQ(PoolTeamsText::parse(text, &problem).has_value(), passes) << problem.toStdString();
                if (!passes) {
                    EXPECT_FALSE(problem.isEmpty());
                } else {
                    // A line end after the last line is one more, empty line.
                    EXPECT_FALSE(PoolTeamsText::parse(text + eol).has_value());
                }
            }
        }
    }
}

TEST(TeamsText, NormalisingLineEnds) {
    // The expected outputs fix how line ends fold: a CR LF pair and a lone CR each become LF, but
    // a run of three CRs yields only two LFs, and a blank line between plain LF lines is dropped.
    const QList<QPair<QString, QString>> cases{
        {QStringLiteral("a\r\nb"), QStringLiteral("a\nb")},
        {QStringLiteral("a\rb\nc"), QStringLiteral("a\nb\nc")},
        {QStringLiteral("a\n\nb"), QStringLiteral("a\nb")},       // a blank line between LF lines goes
        {QStringLiteral("a\r\n\r\nb"), QStringLiteral("a\n\nb")}, // between CR LF lines it stays
        {QStringLiteral("a\r\r\rb"), QStringLiteral("a\n\nb")},   // three CRs become two
        {QStringLiteral("no line end"), QStringLiteral("no line end")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PoolTeamsText::FormatPoolTeams(c.first), c.second) << c.first.toStdString();
    // The header is found whatever its letter case; spaces for TABs are no header.
    EXPECT_TRUE(PoolTeamsText::Check_Pool_Teams_Content(
        linesText(75, true, "\n").replace(kHeader, kHeader.toUpper())));
    EXPECT_FALSE(PoolTeamsText::Check_Pool_Teams_Content(
        linesText(75, true, "\n").replace(kHeader, QString(kHeader).replace(u'\t', u' '))));
}

TEST(TeamsText, TheFirstFourFieldGoesIntoThePool) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    doc.AddEntry(QStringLiteral("Ann"));
    doc.SetPick(0, 1, 1);
    doc.SetPick(1, 1, 2);

    QString text = PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men_FF"));
    // Turning every LF into CR LF checks that the import accepts Windows line ends.
    text.replace(u'\n', QStringLiteral("\r\n"));
    ASSERT_TRUE(doc.ImportTeams(text));
    const FileClass &store = doc.store();
    EXPECT_EQ(store.GetString(QStringLiteral("First Four Next Team Indexes"), QString()), "18,34,38,42");
    EXPECT_EQ(doc.regionNames(), (QStringList{"East", "South", "Midwest", "West", "FINAL FOUR"}));
    EXPECT_EQ(store.GetString(QStringLiteral("Results DB Name"), QString()), "Results_2014_Men");
    EXPECT_TRUE(store.GetString(QStringLiteral("The Results URL"), QString())
                    .endsWith(QStringLiteral("/TournamentResults/Results_2014_Men")));
    EXPECT_EQ(store.GetString(QStringLiteral("Pool Teams File Year"), QString()), "2014");
    // There are 69 slots for 68 teams, so the team at index 68 carries ID 68.
    ASSERT_EQ(doc.teams().size(), 69);
    EXPECT_EQ(doc.teams().at(65).name, "Mt St Mary's");
    EXPECT_EQ(doc.teams().at(68).ID, 68);
    EXPECT_EQ(doc.teams().at(68).seed, 11);
    // The Results starts anew; the entry keeps its picks.
    EXPECT_EQ(doc.entries().at(0).picks(1), 0);
    EXPECT_EQ(doc.entries().at(1).picks(1), 2);
}

// Every refused text must come with a reason. It must leave the saved flag, the pick, the team
// names, the year and the pool's empty First Four field ",,," as they were, so no step of a failed
// import may write into the pool.
TEST(TeamsText, ARefusedTextChangesNothing) {
    const QString good = PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men_FF"));
    QStringList lines = good.split(u'\n');
    ASSERT_EQ(lines.size(), 78);
    // edited swaps one line, numbered from 1, in a copy of the 78 lines and joins them with LF.
    const auto edited = [&lines](int line, const QString &text) {
        QStringList copy = lines;
        copy[line - 1] = text;
        return copy.join(u'\n');
    };
    const QList<QPair<QString, QString>> refused{
        {QStringLiteral("header not on line 6"),
         edited(6, QStringLiteral("Team Record Seed ID ABBR")) + u'\n' + kHeader},
        {QStringLiteral("no comma in line 5 with 78 lines"), edited(5, QStringLiteral("No First Four"))},
        {QStringLiteral("three targets"), edited(5, QStringLiteral("6,22,34"))},
        {QStringLiteral("a target above 64"), edited(5, QStringLiteral("6,22,34,65"))},
        {QStringLiteral("a target that is no number"), edited(5, QStringLiteral("6,x,34,50"))},
        {QStringLiteral("four fields"), edited(7, QStringLiteral("Virginia\t28-6\t1\t1"))},
        {QStringLiteral("six fields"), edited(7, QStringLiteral("Virginia\t28-6\t1\t1\tVIRG\textra"))},
        {QStringLiteral("ID not the ordinal"), edited(8, QStringLiteral("Coastal Car\t18-12\t16\t3\tCOAC"))},
        {QStringLiteral("seed 17"), edited(7, QStringLiteral("Virginia\t28-6\t17\t1\tVIRG"))},
        {QStringLiteral("seed 0"), edited(7, QStringLiteral("Virginia\t28-6\t0\t1\tVIRG"))},
        {QStringLiteral("results name with a path"), edited(78, QStringLiteral("../../etc/passwd.txt"))},
        {QStringLiteral("results name with a query"), edited(78, QStringLiteral("Results?x=1.txt"))},
        {QStringLiteral("76 lines"), good + QStringLiteral("\nextra\nextra")},
        {QStringLiteral("comma in line 5 with 75 lines"),
         PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men"))
             .replace(QStringLiteral("No First Four"), QStringLiteral("6,22,34,50"))},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.first.toStdString());
        ScriptedPrompter prompter;
        PoolDocument doc(prompter);
        // A fresh document for each case, opened from the 2013 text, keeps one refusal from
        // affecting the next case's checks.
        doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2013_Men")));
        doc.SetPick(0, 1, 1);
        doc.SetSaved(true);
        const QList<TeamClass> teams = doc.teams();
        const QString year = doc.store().GetString(QStringLiteral("Pool Teams File Year"), QString());
        QString problem;
        EXPECT_FALSE(doc.ImportTeams(c.second, &problem));
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_TRUE(doc.isSaved());
        EXPECT_EQ(doc.entries().at(0).picks(1), 1);
        EXPECT_EQ(doc.teams().at(1).name, teams.at(1).name);
        EXPECT_EQ(doc.store().GetString(QStringLiteral("Pool Teams File Year"), QString()), year);
        EXPECT_EQ(doc.store().GetString(QStringLiteral("First Four Next Team Indexes"), QString()), ",,,");
    }
}

} // namespace
