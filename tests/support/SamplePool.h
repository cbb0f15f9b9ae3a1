/*
 * Builds sample data computed only from indexes (68 teams, any number of entries, twelve reports)
 * and writes it into one FileClass through PoolRecords and ReportRecords. Two calls with the same
 * count therefore store the same values. The strings carry accented and CJK letters, carriage
 * returns, tabs and line feeds, and some picks are negative. addEntrantsWhoPickDifferently works
 * on a PoolDocument instead of a store.
 */
#pragma once

#include <QList>
#include <QString>

#include "core/model/EntryClass.h"
#include "core/model/PoolRecords.h"
#include "core/model/TeamClass.h"
#include "core/pool/PoolDocument.h"
#include "core/reports/ReportClass.h"
#include "core/reports/ReportRecords.h"
#include "core/store/FileClass.h"

// A pool store with every kind of value, for round-trip tests and benchmarks.
// Header-only so the benchmark executable can use it without the test library.
namespace SamplePool {

inline QList<TeamClass> teams() {
    // Index 0 stays a default team, so team ids 1..68 match their positions in the list.
    QList<TeamClass> list(69);
    for (int i = 1; i < list.size(); ++i) {
        TeamClass &t = list[i];
        t.ID = i;
        t.name = QStringLiteral("Team %1 \u00e9\u00f1").arg(i);
        t.abbr = QStringLiteral("T%1").arg(i);
        t.record = QStringLiteral("%1-%2").arg(20 + i % 10).arg(i % 7);
        // Seeds run 1..16 and repeat: team 17 gets seed 1.
        t.seed = (i - 1) % 16 + 1;
        // Every third team (3, 6, 9, ...) is eliminated.
        t.eliminated = i % 3 == 0;
    }
    return list;
}

inline EntryClass entry(int i) {
    EntryClass e;
    e.ID = i;
    // Entry 0 gets the results' name; the others carry non-ASCII letters.
    e.name = i == 0 ? QStringLiteral("The Results") : QStringLiteral("Entrant %1 M\u00fcller \u4e2d").arg(i);
    e.email = QStringLiteral("entrant%1@example.com").arg(i);
    // Five info fields, with a carriage return, a tab and a line feed inside values and an empty
    // last field.
    e.info = QStringList{QStringLiteral("Dept %1").arg(i % 9), QStringLiteral("line\rbreak"),
                         QStringLiteral("tab\there"), QStringLiteral("lf\nend"), QString()};
    e.tie = QString::number(120 + i % 40);
    e.paid = i % 2;
    e.ziviRaz = i % 5 == 0;
    e.bogus = i % 11 == 0;
    for (int g = 1; g <= e.UBoundPicks(); ++g)
        e.picksArray[g] = ((g * 31 + i * 7) % 68) * ((g + i) % 13 == 0 ? -1 : 1);
    e.base = QStringList{QString(), QString::number(i % 50 + 1), QStringLiteral("--")};
    return e;
}

inline QList<EntryClass> entries(int count) {
    QList<EntryClass> list;
    // count + 1 entries: index 0 first, then count entrants.
    list.reserve(count + 1);
    for (int i = 0; i <= count; ++i)
        list.append(entry(i));
    return list;
}

inline QList<ReportClass> reports() {
    QList<ReportClass> list;
    // Odd indexes are shown with sort direction 1; even ones are hidden with -1.
    for (int i = 0; i < 12; ++i) {
        ReportClass r;
        r.index = i;
        r.name = QStringLiteral("Report %1").arg(i);
        r.webName = QStringLiteral("report%1").arg(i);
        r.show = i % 2;
        r.sortdirection = i % 2 ? 1 : -1;
        r.header = QStringLiteral("<StyledQuestion><SectionText Bold=\"true\">Header\r\n%1</SectionText>"
                                  "</StyledQuestion>")
                       .arg(i);
        for (int j = 0; j < 8; ++j) {
            FieldClass f;
            f.show = true;
            f.index = j;
            f.order = j;
            f.sourceCol = j;
            f.name = QStringLiteral("Column %1").arg(j);
            f.webName = f.name;
            // The first column's width is "*", the others 10, 20, ... 70.
            f.width = j == 0 ? QStringLiteral("*") : QStringLiteral("%1").arg(j * 10);
            r.fields.append(f);
        }
        list.append(r);
    }
    return list;
}

// A whole pool: settings, teams, entries (The Results first) and reports.
inline FileClass store(int entryCount) {
    FileClass fc;
    fc.SetString(QStringLiteral("Application Name"), QStringLiteral("Tallyhouse 2014"));
    fc.SetString(QStringLiteral("Tallyhouse 2014 Version"), QStringLiteral("1.0.0"));
    fc.SetString(QStringLiteral("Pool Title"), QStringLiteral("Office Pool \u2014 2014"));
    fc.SetInteger(QStringLiteral("Payout Places"), 5);
    fc.SetString(QStringLiteral("First Four Next Team Indexes"), QStringLiteral("6,22,34,50"));
    fc.SetArrayDouble(QStringLiteral("Payout Percentages"), {50, 25, 12.5, 7.5, 5});
    fc.SetArrayString(QStringLiteral("Region Names"), {"EAST", "WEST", "SOUTH", "MIDWEST", "FINAL FOUR"});
    fc.SetArrayDouble(QStringLiteral("Scoring: Basic"), {0, 1, 2, 4, 8, 16, 32});
    fc.SetString(QStringLiteral("MasterStyles.css"), QStringLiteral("body {\r\n\tcolor: #000066;\r\n}\r\n"));
    PoolRecords::Set_TH_Array_Team(fc, QStringLiteral("Pool Teams"), teams());
    // entries() adds one for index 0, so the store holds entryCount + 1 entries.
    PoolRecords::Set_TH_Array_Entry(fc, QStringLiteral("Pool Entries"), entries(entryCount));
    ReportRecords::Set_Report_Array(fc, QStringLiteral("Reports"), reports());
    return fc;
}

// Adds count entrants ("Entrant 0", ...) to doc who pick the first round
// differently (every third game the other team, shifted per entrant), so that
// results reorder the standings. The last quickPicks of them are quick picks.
inline void addEntrantsWhoPickDifferently(PoolDocument &doc, int count, int quickPicks = 0) {
    for (int i = 0; i < count; ++i) {
        // The last quickPicks entrants are quick picks: with count 5 and quickPicks 2, entrants 3
        // and 4.
        const int e = doc.AddEntry(QStringLiteral("Entrant %1").arg(i), i >= count - quickPicks);
        // Game g gets team 2g-1 or 2g; entrant i takes 2g when g + i is a multiple of 3, so
        // entrant 1 takes team 4 in game 2.
        for (int g = 1; g <= 32; ++g)
            doc.SetPick(e, g, (g + i) % 3 == 0 ? 2 * g : 2 * g - 1);
    }
}

} // namespace SamplePool
