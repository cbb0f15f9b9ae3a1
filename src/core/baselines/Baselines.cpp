/*
 * Computes the current places and builds new rank histories as copies. ranks runs rankGroup twice,
 * once for non-quick-pick entries and once for quick-pick entries, filling one list indexed like
 * entries. The history builders start from histories(), whose element i belongs to entry i+1; that
 * is why they read now.at(i + 1). storedRows and storeRows convert the baselines list to and from
 * a one-column list box record in the store.
 */
#include "core/baselines/Baselines.h"

#include <algorithm>

#include "core/model/EntryClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/store/ControlModels.h"
#include "core/store/FileClass.h"

namespace Baselines {

namespace {
const QString kBogusRank = QStringLiteral("--");

// Ranks one group into places (indexes into entries).
void rankGroup(const QList<EntryClass> &entries, bool quickPick, QStringList &places) {
    struct Row {
        int index;
        bool bogus;
        double score;
        QString scoreText;
    };
    QList<Row> table;
    // Starting at 1 leaves entry 0 (The Results) unranked with an empty place.
    for (int i = 1; i < entries.size(); ++i) {
        const EntryClass &e = entries.at(i);
        if (e.ziviRaz == quickPick)
            table.append({i, e.bogus, e.score, QString::number(e.score)});
    }
    // The stable sort keeps entries with equal scores in entry order.
    std::stable_sort(table.begin(), table.end(),
                     [](const Row &a, const Row &b) { return a.score > b.score; });
    // place is the place being handed out; next is one more than the number of non-bogus entries
    // ranked so far. Example: scores 10, 10 and 8 get 1, 1 and 3. With bogus 10, 10 and 8 they get
    // "--", 1 and 2.
    int place = 1;
    int next = 1;
    for (qsizetype r = 0; r < table.size(); ++r) {
        const Row &row = table.at(r);
        if (row.bogus) {
            places[row.index] = kBogusRank;
        } else {
            places[row.index] = QString::number(place);
            ++next;
        }
        // Comparing the score texts rather than the doubles means scores that print alike share a
        // place.
        if (r + 1 < table.size() && row.scoreText != table.at(r + 1).scoreText)
            place = next;
        BackgroundTask::yield();
    }
}
} // namespace

QStringList ranks(const QList<EntryClass> &entries) {
    QStringList places(entries.size());
    rankGroup(entries, false, places);
    rankGroup(entries, true, places);
    return places;
}

QList<QStringList> histories(const QList<EntryClass> &entries) {
    QList<QStringList> out;
    for (qsizetype i = 1; i < entries.size(); ++i)
        out.append(entries.at(i).base.isEmpty() ? QStringList{QString()} : entries.at(i).base);
    return out;
}

Agreement check(const QList<EntryClass> &entries, int rows) {
    Agreement result = Agreement::Same;
    for (qsizetype i = 1; i < entries.size(); ++i) {
        // Element 0 is not a baseline; an empty history holds none.
        const int held = int(qMax<qsizetype>(0, entries.at(i).base.size() - 1));
        if (held > rows)
            return Agreement::Broken;
        if (held < rows)
            result = Agreement::Padding;
    }
    return result;
}

QList<QStringList> padded(const QList<EntryClass> &entries, int rows) {
    const QStringList now = ranks(entries);
    QList<QStringList> out = histories(entries);
    for (qsizetype i = 0; i < out.size(); ++i) {
        QStringList &base = out[i];
        // Inserting at 1 puts the padding before the existing baselines: {"", "3"} padded to 3
        // rows with place p becomes {"", p, p, "3"}.
        while (base.size() - 1 < rows)
            base.insert(1, now.at(i + 1));
    }
    return out;
}

QList<QStringList> withBaseline(const QList<EntryClass> &entries) {
    const QStringList now = ranks(entries);
    QList<QStringList> out = histories(entries);
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i].append(now.at(i + 1));
    return out;
}

QList<QStringList> withoutRows(const QList<EntryClass> &entries, const QList<int> &rows) {
    QList<int> sorted = rows;
    // Removing the highest row first keeps the positions of the rows still to remove valid.
    // Dropping duplicates stops a row from removing a second baseline. Example: rows {2, 0} remove
    // elements 3, then 1.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QList<QStringList> out = histories(entries);
    for (QStringList &base : out)
        for (const int row : sorted)
            if (row >= 0 && row + 1 < base.size())
                base.removeAt(row + 1);
    return out;
}

QList<QStringList> cleared(const QList<EntryClass> &entries) {
    // One {""} per entry except The Results; no entries give an empty list.
    return QList<QStringList>(qMax<qsizetype>(0, entries.size() - 1), QStringList{QString()});
}

QString rowText(int teamsLeft) {
    return QString::number(teamsLeft) + QStringLiteral(" Teams Left");
}

QStringList storedRows(const FileClass &store) {
    ListBoxModel list;
    QStringList rows;
    // A missing record gives no rows.
    if (!store.GetListBox(kListKey, list))
        return rows;
    for (const ListBoxModel::Row &row : list.rows)
        rows.append(row.cells.value(0));
    return rows;
}

void storeRows(FileClass &store, const QStringList &rows) {
    ListBoxModel list;
    list.columnCount = 1;
    for (const QString &text : rows) {
        ListBoxModel::Row row;
        row.cells = {text};
        list.rows.append(row);
    }
    store.SetListbox(kListKey, list);
}

bool offeredAt(const QString &movementBaseline, int teamsLeft) {
    // The commas stop 6 from matching inside ",16,": ",32,16," offers 16 but not 6.
    return movementBaseline.contains(u',' + QString::number(teamsLeft) + u',');
}

} // namespace Baselines
