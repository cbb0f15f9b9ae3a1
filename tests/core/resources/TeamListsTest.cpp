/*
 * Checks the team-list resources, the names ending in ".tms". One test checks each list's text
 * shape. The other compares teams, seeds, regions and NIT fields with public tournament CSV data
 * kept beside the repository, and it skips when that data is absent. data() reads the CSV files
 * once into lookup tables that every comparison shares. linesOf splits a list into lines whatever
 * line ends it uses.
 */
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "core/resources/ResourceText.h"
#include "support/TestPaths.h"

namespace {

// The public tournament data the lists are made from (shared/ beside the
// repository).
QString dataFolder() {
    // The path is relative to the source folder, so the check depends on the checkout's layout.
    return QDir(TestPaths::sourceDir()).filePath(QStringLiteral("../shared/data/ncaa"));
}

QList<QStringList> readCsv(const QString &name) {
    QList<QStringList> rows;
    QFile file(QDir(dataFolder()).filePath(name));
    // A missing file yields no rows. data() then ends with empty tables, and the data test skips.
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    // The header row is discarded. Rows are split on every comma with no quoting, so no field may
    // contain a comma.
    file.readLine(); // header
    while (!file.atEnd())
        rows << QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(','));
    return rows;
}

// The pieces between line ends, after CR LF and LF became CR.
QStringList linesOf(QString text) {
    // CR LF is replaced first so that it becomes one CR, not two. For example, "a\r\nb\nc" becomes
    // "a\rb\rc", which gives three pieces. A text ending in a line end gives an empty last piece.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text.split(QLatin1Char('\r'));
}

// The expected seed at each of the 16 places of a region, in list order. Place 0 holds seed 1,
// place 1 seed 16, and so on.
const int kSeedOrder[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};

struct Data {
    QHash<int, QString> names;                 // team ID -> name (women's IDs too)
    QHash<int, QStringList> regions;           // season -> W, X, Y, Z
    QHash<QString, QHash<int, QString>> seeds; // "M2014" -> team ID -> seed label
    QHash<int, QSet<int>> nit;                 // season -> team IDs
};

const Data &data() {
    // A static local is built on the first call, so the CSV files are read once for all tests.
    static const Data d = [] {
        Data out;
        for (const QStringList &r : readCsv(QStringLiteral("MTeams.csv"))) {
            out.names.insert(r.at(0).toInt(), r.at(1));
            // Each ID n is stored again as n + 2000, so the women's seed rows, which use those
            // IDs, find the same names.
            out.names.insert(r.at(0).toInt() + 2000, r.at(1));
        }
        for (const QStringList &r : readCsv(QStringLiteral("MSeasons.csv")))
            out.regions.insert(r.at(0).toInt(), r.mid(2, 4));
        for (const char *prefix : {"M", "W"})
            for (const QStringList &r :
                 readCsv(QString::fromLatin1(prefix) + QStringLiteral("NCAATourneySeeds.csv")))
                out.seeds[QString::fromLatin1(prefix) + r.at(0)].insert(r.at(2).toInt(), r.at(1));
        for (const QStringList &r : readCsv(QStringLiteral("MSecondaryTourneyTeams.csv")))
            if (r.at(1) == QLatin1String("NIT"))
                out.nit[r.at(0).toInt()].insert(r.at(2).toInt());
        return out;
    }();
    return d;
}

TEST(TeamLists, EveryListPassesTheTeamsTextRule) {
    int lists = 0;
    for (const QString &file : Resources::textFileNames()) {
        if (!file.endsWith(QLatin1String(".tms")))
            continue;
        ++lists;
        const QStringList lines = linesOf(Resources::text(file));
        const bool firstFour = file.endsWith(QLatin1String("_FF.tms"));
        EXPECT_TRUE(lines.contains(QStringLiteral("Team\tRecord\tSeed\tID\tABBR"))) << qPrintable(file);
        // First Four lists have three lines more than the others: 78 against 75.
        EXPECT_EQ(lines.size(), firstFour ? 78 : 75) << qPrintable(file);
        // Guards the read of the fifth line below against a short list.
        ASSERT_GE(lines.size(), 5);
        // The fifth line holds a comma in First Four lists and in no other list.
        EXPECT_EQ(lines.at(4).contains(QLatin1Char(',')), firstFour) << qPrintable(file);
        // linesOf leaves an empty last piece when the text ends with a line end, so a list must
        // end without one.
        EXPECT_FALSE(lines.last().isEmpty()) << "line end after the last line in " << qPrintable(file);
    }
    EXPECT_EQ(lists, 21);
}

TEST(TeamLists, TeamsSeedsAndRegionsMatchTheTournamentData) {
    if (data().names.isEmpty())
        GTEST_SKIP() << "the tournament data is not beside the repository: " << qPrintable(dataFolder());
    // Captures the season and the kind. Lists with names of any other form are skipped.
    const QRegularExpression nameForm(QStringLiteral("^Teams_(\\d{4})_(Men|Men_FF|Men_NIT|Women)\\.tms$"));
    for (const QString &file : Resources::textFileNames()) {
        const QRegularExpressionMatch m = nameForm.match(file);
        if (!m.hasMatch())
            continue;
        SCOPED_TRACE(file.toStdString());
        const int season = m.captured(1).toInt();
        const QString kind = m.captured(2);
        const QStringList lines = linesOf(Resources::text(file));
        // A 78-line list holds 68 teams, any other holds 65. Team lines start at the seventh line.
        const int teamCount = lines.size() == 78 ? 68 : 65;
        QList<QStringList> teams;
        for (int i = 0; i < teamCount; ++i)
            teams << lines.at(6 + i).split(QLatin1Char('\t'));
        for (int i = 0; i < teamCount; ++i) {
            ASSERT_EQ(teams.at(i).size(), 5) << "team line " << i + 1;
            // The ID column must be the team line's 1-based number, so the third team line has ID
            // 3.
            EXPECT_EQ(teams.at(i).at(3), QString::number(i + 1)) << "ID of team line " << i + 1;
        }

        // NIT lists are compared only as sets of names, ignoring empty places and "Bye". Their
        // seeds and regions are not checked.
        if (kind == QLatin1String("Men_NIT")) {
            QSet<QString> expected, listed;
            for (int id : data().nit.value(season))
                expected << data().names.value(id);
            for (const QStringList &t : teams)
                if (!t.at(0).isEmpty() && t.at(0) != QLatin1String("Bye"))
                    listed << t.at(0);
            EXPECT_EQ(listed, expected);
            continue;
        }

        const QString prefix = kind == QLatin1String("Women") ? QStringLiteral("W") : QStringLiteral("M");
        const QHash<int, QString> seeds = data().seeds.value(prefix + QString::number(season));
        ASSERT_FALSE(seeds.isEmpty());
        // Name -> seed label; a name that two fields share does not occur in one season.
        QHash<QString, QString> labelOf;
        for (auto it = seeds.cbegin(); it != seeds.cend(); ++it)
            labelOf.insert(data().names.value(it.key()), it.value());
        if (prefix == QLatin1String("M")) {
            // The first four lines must be the season's region names. This is checked for men's
            // lists only.
            EXPECT_EQ(lines.mid(0, 4), data().regions.value(season));
        }
        QSet<QString> seen;
        for (int i = 0; i < teamCount; ++i) {
            const QStringList &t = teams.at(i);
            if (t.at(0).isEmpty())
                continue; // the 65th place of a field without a single play-in game
            ASSERT_TRUE(labelOf.contains(t.at(0))) << qPrintable(t.at(0)) << " is not in the field";
            const QString label = labelOf.value(t.at(0));
            // The seed is the label's second and third characters read as a number, so a label
            // such as "Z12" gives 12.
            EXPECT_EQ(t.at(2).toInt(), label.mid(1, 2).toInt()) << "seed of " << qPrintable(t.at(0));
            // The first 64 team lines fill four regions of 16. Line i is place i % 16 of region
            // "WXYZ"[i / 16]. For example, i = 37 is region Y (37 / 16 = 2), place 5, which must
            // hold seed 12.
            if (i < 64) {
                EXPECT_EQ(label.at(0), QLatin1Char("WXYZ"[i / 16])) << "region of " << qPrintable(t.at(0));
                EXPECT_EQ(label.mid(1, 2).toInt(), kSeedOrder[i % 16]) << "place of " << qPrintable(t.at(0));
            }
            EXPECT_FALSE(seen.contains(t.at(0))) << qPrintable(t.at(0)) << " listed twice";
            seen << t.at(0);
        }
        // A First Four list must name every seeded team. The other kinds need at least 64 distinct
        // names.
        if (kind == QLatin1String("Men_FF"))
            EXPECT_EQ(seen.size(), seeds.size()); // all 68 of the field
        else
            EXPECT_GE(seen.size(), 64);
    }
}

} // namespace
