/*
 * Keeps the parallel per-column arrays of the list box in step and answers the edit and sizing
 * rules from them. columnCount is the size of ColumnIsEditable, and covers also checks the column
 * against the other arrays.
 */
#include "core/controls/EditListboxColumns.h"

#include <QStringList>

#include <cmath>

void EditListboxColumns::UpdateColumnCount(int columnCount) {
    const int first = int(ColumnIsEditable.size());
    const int count = std::max(0, columnCount);
    ColumnIsEditable.resize(count, false);
    ColumnIsNumber.resize(count, false);
    ColType.resize(count, 0);
    ColumnTieBreaker.resize(count, 0);
    NumberIsDecimal.resize(count, false);
    // When the count shrinks or stays the same, first is past last and no column is reset.
    SetDefaults(first, count - 1);
}

void EditListboxColumns::SetDefaults(int first, int last) {
    if (last == -1)
        last = columnCount() - 1;
    first = std::max(0, first);
    last = std::min(last, columnCount() - 1);
    for (int c = first; c <= last; ++c) {
        ColumnIsEditable[c] = true;
        ColumnIsNumber[c] = false;
        NumberIsDecimal[c] = false;
    }
}

bool EditListboxColumns::EditableColumns(const QString &columns, bool editable) {
    for (int c = columnCount() - 1; c >= 0; --c)
        ColumnIsEditable[c] = !editable;
    const QStringList entries = columns.split(QLatin1Char(','));
    for (const QString &entry : entries) {
        // The number at the start of the entry; 0 when there is none.
        const QString t = entry.trimmed();
        int i = 0;
        if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
            ++i;
        while (i < t.size() && t.at(i).isDigit())
            ++i;
        bool ok = false;
        // An empty entry, a bare sign, or digits too long for a 64-bit number give 0 here, so they
        // name column 0.
        const qlonglong n = t.left(i).toLongLong(&ok);
        const qlonglong column = ok ? n : 0;
        if (column < 0)
            return false;
        // Columns past the end are ignored. With four columns, "1,3,9" and editable true leave
        // columns 1 and 3 editable, and 9 has no effect.
        if (column <= columnCount() - 1)
            ColumnIsEditable[int(column)] = editable;
    }
    return true;
}

bool EditListboxColumns::covers(int column) const {
    return column >= 0 && column < columnCount() && column < ColumnIsNumber.size() &&
           column < ColType.size() && column < ColumnTieBreaker.size() && column < NumberIsDecimal.size();
}

bool EditListboxColumns::isEditable(int column) const {
    return covers(column) && ColumnIsEditable.at(column);
}

int scaledRowHeight(int rowHeight, double textSize, double newTextSize) {
    if (rowHeight <= 0 || textSize <= 0)
        return rowHeight;
    // For example, a height of 20 at text size 10 going to 12 gives 24; lround rounds halves away
    // from zero.
    return int(std::lround(newTextSize * (double(rowHeight) / textSize)));
}
