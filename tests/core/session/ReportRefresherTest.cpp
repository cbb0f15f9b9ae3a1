// The pool session's refresh of the report tables: a change made while the
// tables are built off the thread is never lost, and a refresh made here and
// now is never replaced by an older one.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportManager.h"
#include "core/session/PoolSession.h"
#include "core/session/ReportRefresher.h"
#include "support/ScriptedPrompter.h"

namespace {

// Every cell of every table the report manager holds, table by table.
QList<QList<QStringList>> figures(const ReportManager &manager) {
    QList<QList<QStringList>> tables;
    for (qint32 d = 0; d < manager.GetNextDataSourceIndex(); ++d) {
        QList<QStringList> rows;
        const auto source = manager.dataSource(d);
        for (int r = 0; source && r < source->ListCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < source->ColumnCount(); ++c)
                cells << source->Cell(r, c);
            rows << cells;
        }
        tables << rows;
    }
    return tables;
}

void expectSameFigures(const ReportManager &shown, const ReportManager &fresh) {
    const QList<QList<QStringList>> a = figures(shown);
    const QList<QList<QStringList>> b = figures(fresh);
    ASSERT_EQ(a.size(), b.size()) << "tables";
    for (qsizetype t = 0; t < a.size(); ++t) {
        ASSERT_EQ(a.at(t).size(), b.at(t).size()) << "rows of table " << t;
        for (qsizetype r = 0; r < a.at(t).size(); ++r)
            ASSERT_EQ(a.at(t).at(r).join(u'|').toStdString(), b.at(t).at(r).join(u'|').toStdString())
                << "table " << t << ", row " << r;
    }
}

// The cells of one column of the main standings (report 0) for the entries,
// not the key row.
QStringList standingsColumn(const ReportManager &manager, int column) {
    QStringList cells;
    const auto source = manager.dataSource(0);
    for (int r = 0; source && r < source->ListCount(); ++r) {
        if (source->Cell(r, 2) != QStringLiteral("The Results"))
            cells << source->Cell(r, column);
    }
    return cells;
}

constexpr int kSeed = 38;
constexpr int kEntries = 40;

struct Change {
    const char *name;
    std::function<void(PoolDocument &)> make;
};

// What the manager may do to the pool while the tables are built.
const Change kChanges[] = {
    {"a result entered (the Final Four: four teams left)",
     [](PoolDocument &doc) {
         const QList<qint32> real = PoolFixtures::realResults2014();
         for (int g = 57; g <= 60; ++g)
             doc.SetPick(0, g, real.value(g));
     }},
    {"an entry deleted", [](PoolDocument &doc) { doc.DeleteEntries({3}); }},
    {"a scoring setting changed",
     [](PoolDocument &doc) {
         PoolFixtures::editSettings(doc, [](FileClass &store) {
             PoolSettings::scoringBasic.set(store, {0, 1, 2, 40, 80, 160, 320});
         });
     }},
    {"all three",
     [](PoolDocument &doc) {
         for (const Change *c : {&kChanges[0], &kChanges[1], &kChanges[2]})
             c->make(doc);
     }},
};

} // namespace

TEST(ReportRefresherTest, AChangeMadeWhileTheTablesAreBuiltIsInTheFigures) {
    for (const Change &change : kChanges) {
        SCOPED_TRACE(change.name);
        ScriptedPrompter prompter;
        PoolSession session(prompter);
        PoolDocument &doc = session.document();
        PoolFixtures::makeRealPool2014(doc, kEntries, kSeed);
        session.loadReportSet();
        ReportRefresher &refresh = session.reportRefresher();

        // The change comes once the pool has been copied for the build.
        QList<quint64> builds;
        QObject::connect(&refresh, &ReportRefresher::building, &refresh, [&](quint64 revision) {
            builds << revision;
            if (builds.size() == 1)
                change.make(doc);
        });
        QSignalSpy finished(&refresh, &ReportRefresher::finished);
        ASSERT_TRUE(refresh.start());
        EXPECT_FALSE(refresh.start()) << "one refresh at a time";
        ASSERT_TRUE(finished.wait(120000));
        ASSERT_EQ(finished.size(), 1);
        EXPECT_TRUE(finished.first().at(0).toBool()) << "applied";
        EXPECT_FALSE(refresh.isRunning());
        EXPECT_EQ(builds.size(), 2) << "built again from the changed pool";
        EXPECT_EQ(builds.last(), doc.revision());
        EXPECT_FALSE(doc.scoresStale());
        EXPECT_FALSE(doc.reportsStale());
        EXPECT_TRUE(doc.possibilitiesCalculated());

        // The same pool refreshed from scratch, in a session of its own.
        PoolSession fresh(prompter);
        PoolFixtures::makeRealPool2014(fresh.document(), kEntries, kSeed);
        change.make(fresh.document());
        fresh.loadReportSet();
        fresh.bringReportsUpToDate();
        expectSameFigures(session.reportManager(), fresh.reportManager());

        // And what the standings show is the pool as it now is.
        QStringList names = standingsColumn(session.reportManager(), 2);
        QStringList expected;
        for (int i = 1; i < doc.entries().size(); ++i)
            if (!doc.entries().at(i).ziviRaz)
                expected << doc.entries().at(i).name;
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
    }
}

// Build Website, the FTP upload, the automatic update and the mail's pages
// refresh here and now: a refresh still under way off the thread is not put
// in after them, even for the same pool.
TEST(ReportRefresherTest, ARefreshUnderWayIsNotPutInOverOneMadeHereAndNow) {
    ScriptedPrompter prompter;
    PoolSession session(prompter);
    PoolDocument &doc = session.document();
    PoolFixtures::makeRealPool2014(doc, kEntries, kSeed);
    session.loadReportSet();
    ReportRefresher &refresh = session.reportRefresher();

    int builds = 0;
    QObject::connect(&refresh, &ReportRefresher::building, &refresh, [&] {
        if (++builds == 1)
            session.bringReportsUpToDate(); // the possible outcomes worked out
    });
    QSignalSpy refreshed(&refresh, &ReportRefresher::refreshed);
    QSignalSpy finished(&refresh, &ReportRefresher::finished);
    // The Reports page's refresh: the possible outcomes declined.
    ASSERT_TRUE(refresh.start([] { return false; }));
    EXPECT_EQ(refreshed.size(), 1);
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_FALSE(finished.first().at(0).toBool()) << "not put in";
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(doc.reportsStale());
    // The figures are those of the refresh made here and now, with the possible outcomes.
    const QStringList win = standingsColumn(session.reportManager(), 30);
    ASSERT_FALSE(win.isEmpty());
    for (const QString &cell : win)
        EXPECT_TRUE(cell.endsWith(u'%')) << cell.toStdString();

    // A refresh once the other has ended runs as before.
    doc.SetEntryName(1, QStringLiteral("Renamed"));
    ASSERT_TRUE(refresh.start([] { return true; }));
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_TRUE(finished.last().at(0).toBool());
    EXPECT_TRUE(standingsColumn(session.reportManager(), 2).contains(QStringLiteral("Renamed")));
}

// Cancelled, the refresh leaves the tables shown before and the reports stale.
TEST(ReportRefresherTest, ACancelledRefreshKeepsTheTablesShownBefore) {
    ScriptedPrompter prompter;
    PoolSession session(prompter);
    PoolDocument &doc = session.document();
    PoolFixtures::makeRealPool2014(doc, kEntries, kSeed);
    session.loadReportSet();
    session.bringReportsUpToDate();
    const QList<QList<QStringList>> before = figures(session.reportManager());
    ReportRefresher &refresh = session.reportRefresher();

    doc.DeleteEntries({1});
    QObject::connect(&refresh, &ReportRefresher::building, &refresh, [&refresh] { refresh.cancel(); });
    QSignalSpy finished(&refresh, &ReportRefresher::finished);
    ASSERT_TRUE(refresh.start());
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_FALSE(finished.first().at(0).toBool());
    EXPECT_TRUE(figures(session.reportManager()) == before) << "the tables shown before";
    EXPECT_TRUE(doc.reportsStale());
}
