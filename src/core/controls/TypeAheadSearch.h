#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Select-as-you-type over a column of rows. Keys less than half a second apart
// (30 ticks of a sixtieth of a second) build one search text; the row whose
// text is first, in case-insensitive order, to begin with it (or to sort after
// it) is the one to select.
//
// The item views' keyboardSearch chooses otherwise: it takes the next match
// below the current row in list order (a new burst, or the same letter
// again, steps on to the next one), finds nothing when no row begins with the
// text, and times a burst by the application's keyboard interval. QCompleter
// has no row after the text either, and keeps list order unless the list is
// sorted on the searched column.
class TypeAheadSearch {
public:
    static constexpr qint64 kBurstTicks = 30;

    // The outcome of one key press.
    struct Result {
        bool consumed = false; // true: the list box does nothing more with the key
        int selectRow = -1;    // the row to select, -1 for no change
    };

    // A key press. key is the key's text; modifiers tells whether Option, Alt,
    // Control or Command was held; ownerTookKey is the owner's answer to it.
    // cell(row) reads the searched column of the current rows.
    Result keyPress(const QString &key, bool modifiers, bool ownerTookKey, qint64 ticks, int rowCount,
                    const std::function<QString(int)> &cell);

    const QString &searchText() const { return mTypeBuffer; }

private:
    void restart(const QString &key, qint64 ticks);
    int placeOf(const QString &text) const;

    QList<int> mCachedRowIndices;
    QStringList mCachedRows;
    qint64 mLastTypeTime = 0;
    QString mTypeBuffer;
};
