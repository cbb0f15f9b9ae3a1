/*
 * Builds and orders plain row records for the entry list without a model. rowFor reads one entry's
 * keys, and build applies the main and quick-pick filters. lessThan and sort order the rows with
 * The Results always first.
 */
#include "core/bracket/EntryListRows.h"

#include <algorithm>

#include "core/model/EntryClass.h"

namespace EntryListRows {

EntryListRow rowFor(const QList<EntryClass> &entries, int index) {
    EntryListRow row;
    row.index = index;
    // An index outside the entries yields a row holding only that index.
    if (index >= 0 && index < entries.size()) {
        const EntryClass &entry = entries.at(index);
        row.marker = index > 0 && entry.ziviRaz ? QStringLiteral("*") : QString();
        row.name = entry.name;
        row.bogus = entry.bogus;
    }
    return row;
}

QList<EntryListRow> build(const QList<EntryClass> &entries, bool showMains, bool showQuickPicks) {
    QList<EntryListRow> rows;
    rows.append(rowFor(entries, 0));
    for (int i = 1; i < entries.size(); ++i) {
        const bool quickPick = entries.at(i).ziviRaz;
        if ((quickPick && showQuickPicks) || (!quickPick && showMains))
            rows.append(rowFor(entries, i));
    }
    return rows;
}

bool lessThan(const EntryListRow &a, const EntryListRow &b, int mode) {
    // The Results sorts before every entry.
    if ((a.index == 0) != (b.index == 0))
        return a.index == 0;
    switch (mode) {
    case ByType:
        // An empty marker sorts before "*", so main entries come before quick picks, and each
        // group keeps its prior order in the stable sort.
        return a.marker < b.marker;
    case ByPoolId:
        return a.index < b.index;
    default:
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    }
}

void sort(QList<EntryListRow> &rows, int mode) {
    std::stable_sort(rows.begin(), rows.end(),
                     [mode](const EntryListRow &a, const EntryListRow &b) { return lessThan(a, b, mode); });
}

QString caption(int rowCount) {
    // Row 0 is The Results and is not counted; e.g. 5 rows give "Brackets (4)", and no rows give
    // 0.
    return QStringLiteral("Brackets (") + QString::number(qMax(0, rowCount - 1)) + QStringLiteral(")");
}

} // namespace EntryListRows
