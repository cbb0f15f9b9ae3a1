// The shipped team lists, their served copies and index, and the official results:
// every list is a pool teams text the import accepts, and every results file is a
// tournament that the list's bracket can hold.
#include <gtest/gtest.h>

#include "core/exchange/PoolTeamsText.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

namespace {

const QString kHeader = QStringLiteral("Team\tRecord\tSeed\tID\tABBR");

// A file that cannot be opened reads as empty, so a missing copy fails a comparison or field count
// rather than aborting the run.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines as the import sees them, after its line-end normalisation.
QStringList teamsTextLines(const QString &text) {
    return PoolTeamsText::FormatPoolTeams(text).split(u'\n');
}

QString repoPath(const QString &relative) {
    return QDir(TestPaths::sourceDir()).filePath(relative);
}

QStringList teamListFiles() {
    // Sorted by name so it compares directly with a sorted expected list.
    return QDir(repoPath(QStringLiteral("src/core/resources/teams")))
        .entryList({QStringLiteral("*.tms")}, QDir::Files, QDir::Name);
}

TEST(TeamListsTest, TheTwentyOneListsOfTheWizardExist) {
    QStringList expected;
    // 2006 to 2010 give one list each, and 2011 to 2014 give four each: 5 + 16 = 21.
    for (int year = 2006; year <= 2014; ++year) {
        expected << QStringLiteral("Teams_%1_Men.tms").arg(year);
        if (year >= 2011)
            expected << QStringLiteral("Teams_%1_Men_FF.tms").arg(year)
                     << QStringLiteral("Teams_%1_Men_NIT.tms").arg(year)
                     << QStringLiteral("Teams_%1_Women.tms").arg(year);
    }
    expected.sort();
    EXPECT_EQ(teamListFiles(), expected);
}

TEST(TeamListsTest, EveryListPassesTheTeamsTextRulesAndIsServedUnchanged) {
    for (const QString &file : teamListFiles()) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = readAll(repoPath(QStringLiteral("src/core/resources/teams/") + file));
        EXPECT_EQ(bytes, readAll(repoPath(QStringLiteral("server/TournamentTeams/") + file)));
        const QString text = QString::fromUtf8(bytes);
        const QStringList lines = teamsTextLines(text);
        const bool firstFour = file.contains(QStringLiteral("_FF"));
        // First Four lists carry three more team rows, 68 against 65.
        ASSERT_EQ(lines.size(), firstFour ? 78 : 75);
        EXPECT_TRUE(text.contains(kHeader, Qt::CaseInsensitive));
        EXPECT_EQ(lines[5], kHeader);
        EXPECT_EQ(lines[4].contains(u','), firstFour) << lines[4].toStdString();
        const int teams = firstFour ? 68 : 65;
        // IDs must equal the row number, while rows past 64 may have empty names.
        for (int i = 1; i <= teams; ++i) {
            const QStringList fields = lines[5 + i].split(u'\t');
            ASSERT_EQ(fields.size(), 5) << lines[5 + i].toStdString();
            EXPECT_EQ(fields[3], QString::number(i));
            if (i <= 64) {
                EXPECT_FALSE(fields[0].isEmpty()) << "team " << i;
            }
        }
        // "Teams_" is six characters, so "Teams_2012_Men.tms" yields "2012".
        const QString year = file.mid(6, 4);
        EXPECT_EQ(lines[6 + teams], year);
        EXPECT_TRUE(lines[7 + teams].endsWith(QStringLiteral(".php")));
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral(".txt")));
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Results_") + year));
    }
}

TEST(TeamListsTest, IndexListsEveryServedListUnderBothMarkers) {
    QString index =
        QString::fromUtf8(readAll(repoPath(QStringLiteral("server/TournamentTeams/Pool_Team_Files.txt"))));
    EXPECT_TRUE(index.contains(QStringLiteral(" Men's Bracket"), Qt::CaseInsensitive));
    EXPECT_TRUE(index.contains(QStringLiteral(" Women's Bracket"), Qt::CaseInsensitive));
    // Line ends are dropped before splitting so a trailing newline adds no extra field, and fields
    // then alternate between label and file name.
    index.remove(u'\r');
    index.remove(u'\n');
    const QStringList fields = index.split(u',');
    ASSERT_EQ(fields.size(), 2 * 21);
    QSet<QString> listed;
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        EXPECT_FALSE(fields[i].isEmpty());
        // Each file beside the list, so the list serves from wherever the server runs.
        const QString name = fields[i + 1];
        EXPECT_FALSE(name.contains(u'/')) << name.toStdString();
        // A label names the First Four exactly when its file is a First Four list.
        EXPECT_EQ(fields[i].contains(QStringLiteral("First Four")), name.contains(QStringLiteral("_FF")));
        listed.insert(name);
    }
    const QStringList files = teamListFiles();
    EXPECT_EQ(listed, QSet<QString>(files.begin(), files.end()));
}

// Games 1-63: game g < 33 between positions 2g-1 and 2g (a First Four target holding
// the winner of its play-in game), game g > 32 between the winners of games
// 2(g-32)-1 and 2(g-32). Play-in game 63+k: the target's team against team 64+k.
TEST(TeamListsTest, ResultsFitTheBracketOfTheirList) {
    for (const QString &file : teamListFiles()) {
        SCOPED_TRACE(file.toStdString());
        const QStringList lines = teamsTextLines(
            QString::fromUtf8(readAll(repoPath(QStringLiteral("src/core/resources/teams/") + file))));
        const bool firstFour = file.contains(QStringLiteral("_FF"));
        QString resultsName = lines.last();
        // Drops the ".txt" from the last line before the variant suffix is added.
        resultsName.chop(4);
        if (firstFour)
            resultsName += QStringLiteral("_FirstFour");
        const QString text = QString::fromUtf8(readAll(
            repoPath(QStringLiteral("server/TournamentResults/") + resultsName + QStringLiteral(".txt"))));
        const QStringList fields = text.split(u',');
        ASSERT_EQ(fields.size(), 67) << resultsName.toStdString();
        // Index 0 is unused so winner[g] is game g, with 63 bracket games plus 4 play-ins giving
        // 67.
        QList<int> winner(68, 0);
        for (int g = 1; g <= 67; ++g) {
            bool ok = false;
            winner[g] = fields[g - 1].toInt(&ok);
            ASSERT_TRUE(ok) << "game " << g;
        }

        // slotTeam[s] is the team at bracket position s; for First Four lists the play-in winner
        // replaces its target.
        QList<int> slotTeam(65);
        for (int s = 1; s <= 64; ++s)
            slotTeam[s] = s;
        if (firstFour) {
            const QStringList targets = lines[4].split(u',');
            ASSERT_EQ(targets.size(), 4);
            for (int k = 1; k <= 4; ++k) {
                const int t = targets[k - 1].toInt();
                ASSERT_TRUE(t >= 1 && t <= 64);
                // Play-in k pits target t against team 64+k, so with k = 2 and t = 16 the winner
                // must be 16 or 66.
                EXPECT_TRUE(winner[63 + k] == t || winner[63 + k] == 64 + k) << "play-in " << k;
                slotTeam[t] = winner[63 + k];
            }
        } else {
            for (int g = 64; g <= 67; ++g)
                EXPECT_EQ(winner[g], 0);
        }
        for (int g = 1; g <= 63; ++g) {
            // For g = 33 this compares the winners of games 1 and 2, and for g = 63 those of games
            // 61 and 62.
            const int a = g <= 32 ? slotTeam[2 * g - 1] : winner[2 * (g - 32) - 1];
            const int b = g <= 32 ? slotTeam[2 * g] : winner[2 * (g - 32)];
            EXPECT_TRUE(winner[g] == a || winner[g] == b)
                << "game " << g << ": " << winner[g] << " not of " << a << ", " << b;
            // Row 5+id is that team's row, and no winner may be a Bye.
            EXPECT_FALSE(lines[5 + winner[g]].startsWith(QStringLiteral("Bye\t"))) << "game " << g;
        }
    }
}

} // namespace
