#pragma once

#include <QList>
#include <QString>

// The per-column settings of the editable list box and the rules that read
// them: which columns may be edited, which take numbers, the type codes and
// tie-breakers of sorting, the search for the next editable cell and the text
// size steps. No widget here; the list box holds one of these.
class EditListboxColumns {
public:
    QList<bool> ColumnIsEditable;
    QList<bool> ColumnIsNumber;
    QList<int> ColType;
    QList<int> ColumnTieBreaker;
    QList<bool> NumberIsDecimal;

    // Sizes the arrays to columnCount entries; only new columns get defaults.
    void UpdateColumnCount(int columnCount);
    // Columns first to last (-1: the last) become editable, not numbers, not
    // decimal. Type codes and tie-breakers are left alone.
    void SetDefaults(int first, int last);

    // The listed columns ("1,3") become editable (or read-only), all others the
    // opposite. False when the text names a negative column; entries applied
    // before it stay applied.
    bool EditableColumns(const QString &columns, bool editable);

    // Whether the arrays cover the column.
    bool covers(int column) const;
    bool isEditable(int column) const;

    // The nearest visible editable column at or right of (left of) start,
    // wrapping within the row; -1 when the row has none. hidden(c) tells a
    // zero-width column.
    template <typename Hidden> int nextRight(int start, Hidden hidden) const;
    template <typename Hidden> int nextLeft(int start, Hidden hidden) const;

    int columnCount() const { return int(ColumnIsEditable.size()); }
};

// The text size steps: the new row height for a fixed height (above 0) scaled
// with the text size; a height of 0 or less, or a text size of 0 or less, is
// kept as it is.
int scaledRowHeight(int rowHeight, double textSize, double newTextSize);

template <typename Hidden> int EditListboxColumns::nextRight(int start, Hidden hidden) const {
    const int n = columnCount();
    if (n == 0)
        return -1;
    int c = start < 0 || start > n ? n : start;
    for (int step = 0; step <= n; ++step) {
        if (c >= n)
            c = 0;
        if (!hidden(c) && ColumnIsEditable.at(c))
            return c;
        ++c;
    }
    return -1;
}

template <typename Hidden> int EditListboxColumns::nextLeft(int start, Hidden hidden) const {
    const int n = columnCount();
    if (n == 0)
        return -1;
    int c = start < -1 || start >= n ? -1 : start;
    for (int step = 0; step <= n; ++step) {
        if (c < 0)
            c = n - 1;
        if (!hidden(c) && ColumnIsEditable.at(c))
            return c;
        --c;
    }
    return -1;
}
