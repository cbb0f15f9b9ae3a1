/*
 * Gives report tests an in-memory ReportPool, standings rows built from entries, and a lookup from
 * report index to row on the Reports page. MemoryReportPool keeps its store and report set in
 * public fields, and counts in modifications only the calls that mark a pool changed.
 * standingsRows ranks the entries after the first by score and lays each out in the standings'
 * columns. rowOfReport scans a ReportManager's list.
 */
#pragma once

#include <QList>
#include <QString>

#include <algorithm>

#include "core/model/EntryClass.h"
#include "core/model/ModelText.h"
#include "core/model/TeamClass.h"
#include "core/reports/CheckListModel.h"
#include "core/reports/ReportCell.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportPool.h"
#include "core/store/FileClass.h"

// Report test helpers, header-only so the benchmarks can use them too.
namespace ReportFixtures {

// A pool held in memory: a store and a report set, counting the changes
// that mark a pool modified.
class MemoryReportPool : public ReportPool {
public:
    FileClass fc;
    QList<ReportClass> set;
    // Raised by setReports and setCustomReportText only; keepReports and deleteCustomReportText
    // change the pool without counting.
    int modifications = 0;
    QString version = QStringLiteral("2014.1.0");

    const FileClass &store() const override { return fc; }
    const QList<ReportClass> &reports() const override { return set; }
    QString applicationVersion() const override { return version; }
    void setReports(const QList<ReportClass> &reports) override {
        set = reports;
        ++modifications;
    }
    // Replaces the set as setReports does, but counts no modification.
    void keepReports(const QList<ReportClass> &reports) override { set = reports; }
    void setCustomReportText(qint32 reportIndex, const QString &text) override {
        fc.SetString(key(reportIndex), text);
        ++modifications;
    }
    void deleteCustomReportText(qint32 reportIndex) override { fc.DeletePref(key(reportIndex)); }
    // The custom text of report 3 is stored under "Editfield Report (3)".
    static QString key(qint32 reportIndex) {
        return QStringLiteral("Editfield Report (%1)").arg(reportIndex);
    }
};

// Rows shaped like the standings (34 values each) from scored entries, ranked
// by score with shared ranks; each name links to the entry's bracket page.
// The Results (element 0) is left out.
inline ReportRows standingsRows(const QList<EntryClass> &entries, const QList<TeamClass> &teams) {
    // Starts at 1 to skip the first entry; pointers are sorted, so the entries themselves stay in
    // place.
    QList<const EntryClass *> order;
    for (qsizetype i = 1; i < entries.size(); ++i)
        order.append(&entries.at(i));
    // A stable sort by descending score keeps equal scores in their entry order.
    std::stable_sort(order.begin(), order.end(),
                     [](const EntryClass *a, const EntryClass *b) { return a->score > b->score; });
    // Ids outside 1..teams.size()-1, such as 0 or a negative pick, give an empty abbreviation.
    auto abbr = [&teams](const EntryClass &e, int game) {
        const qint32 id = e.picks(game);
        return id > 0 && id < teams.size() ? teams.at(id).abbr : QString();
    };
    auto number = [](double v) { return ModelText::formatNumber(v, QStringLiteral("0")); };
    ReportRows rows;
    rows.reserve(order.size());
    int rank = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const EntryClass &e = *order.at(i);
        // Shared ranks leave gaps: scores 30, 30, 25 get ranks 1, 1, 3.
        if (i == 0 || e.score != order.at(i - 1)->score)
            rank = int(i) + 1;
        ReportRow row;
        // With five info fields a row has 4 + 5 + 3 + 7 + 7 + 8 = 34 cells; another count of info
        // fields changes the width.
        row.reserve(34);
        row << ReportCell::plain(QString::number(rank)) << ReportCell::plain(QStringLiteral("--"))
            << ReportCell::link(e.name, QStringLiteral("bracket%1.htm").arg(e.ID)).italicized(e.bogus)
            << ReportCell::plain(e.email);
        // Carriage returns inside an info field are replaced by character code 31.
        for (const QString &info : e.info)
            row << ReportCell::plain(QString(info).replace(QLatin1Char('\r'), QChar(31)));
        row << ReportCell::plain(number(e.score)) << ReportCell::plain(number(e.upsetsScore))
            << ReportCell::plain(number(std::max(e.bestScore, e.bestPossScore)));
        // scores.value(r) gives a default for rounds beyond the list, so seven round cells are
        // always written.
        for (int r = 0; r < 7; ++r)
            row << ReportCell::plain(number(e.scores.value(r)));
        for (const int game : {67, 66, 65, 63, 62, 61, 60}) {
            // A game beyond correctPicks counts as not correct rather than being indexed.
            const bool correct = game < e.correctPicks.size() && e.correctPicks.at(game);
            row << (correct ? ReportCell::correct(abbr(e, game)) : ReportCell::plain(abbr(e, game)));
        }
        // After tie and paid come fixed placeholder cells; only the last copies correctPicksPct.
        row << ReportCell::plain(e.tie)
            << ReportCell::plain(e.paid ? QStringLiteral("Paid") : QStringLiteral("Not Paid"))
            << ReportCell::plain(QStringLiteral("--")) << ReportCell::plain(QStringLiteral("0"))
            << ReportCell::plain(QStringLiteral("0.0%")) << ReportCell::plain(QStringLiteral("0"))
            << ReportCell::plain(QStringLiteral("0.0%")) << ReportCell::plain(e.correctPicksPct);
        rows.append(row);
    }
    return rows;
}

// The row of the Reports page's list that shows report `index`; -1 when none.
inline int rowOfReport(ReportManager &manager, qint32 index) {
    // The first row whose report index matches wins.
    for (int row = 0; row < manager.reportList().ListCount(); ++row)
        if (manager.GetReportIndex(row) == index)
            return row;
    return -1;
}

} // namespace ReportFixtures
