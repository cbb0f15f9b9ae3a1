/*
 * Keeps a typed search text across key presses and picks the row to select for each one. keyPress
 * extends or restarts the burst, and rebuilds a case-insensitively sorted copy of the searched
 * column, paired with the original row numbers, whenever restart has emptied it or the row count
 * has changed. It then scans that copy, and placeOf finds where each text is inserted.
 */
#include "core/controls/TypeAheadSearch.h"

#include "core/platform/BackgroundTask.h"

void TypeAheadSearch::restart(const QString &key, qint64 ticks) {
    mTypeBuffer = key;
    mLastTypeTime = ticks;
    mCachedRows.clear();
    mCachedRowIndices.clear();
}

int TypeAheadSearch::placeOf(const QString &text) const {
    int lo = 0;
    int hi = int(mCachedRows.size()) - 1;
    int mid = hi / 2;
    if (hi < 0)
        mid = 0;
    while (lo <= hi) {
        const int r = QString::compare(text, mCachedRows.at(mid), Qt::CaseInsensitive);
        if (r < 0)
            hi = mid - 1;
        else if (r > 0)
            lo = mid + 1;
        else
            break;
        // When the loop ends because lo > hi, hi is lo - 1 and (hi - lo) / 2 truncates to 0, so
        // mid is lo, the insertion place; an equal text breaks out early, so the new row goes
        // before its match.
        mid = lo + (hi - lo) / 2;
    }
    return mid;
}

TypeAheadSearch::Result TypeAheadSearch::keyPress(const QString &key, bool modifiers, bool ownerTookKey,
                                                  qint64 ticks, int rowCount,
                                                  const std::function<QString(int)> &cell) {
    if (ownerTookKey) {
        restart(key, ticks);
        return {};
    }
    const int code = key.isEmpty() ? 0 : key.at(0).unicode();
    const bool typing = code >= 32 && code <= 126 && !modifiers;
    if (!typing) {
        restart(key, ticks);
        return {};
    }
    // A later key restarts the buffer, and restart also empties the sorted copy, so each new burst
    // rebuilds it.
    if (ticks < mLastTypeTime + kBurstTicks) {
        mTypeBuffer += key;
        mLastTypeTime = ticks;
    } else {
        restart(key, ticks);
    }
    if (mCachedRows.size() != rowCount) {
        mCachedRows.clear();
        mCachedRowIndices.clear();
        for (int i = 0; i < rowCount; ++i) {
            const QString text = cell(i);
            const int at = placeOf(text);
            mCachedRows.insert(at, text);
            mCachedRowIndices.insert(at, i);
            BackgroundTask::yield();
        }
    }
    Result result;
    result.consumed = true;
    const int n = int(mTypeBuffer.size());
    for (int i = 0; i < mCachedRows.size(); ++i) {
        BackgroundTask::yield();
        // With rows apple, banana and cherry, both "ch" and "bz" select cherry; "cz" leaves
        // selectRow at -1, though the key is still consumed.
        if (QString::compare(mCachedRows.at(i).left(n), mTypeBuffer, Qt::CaseInsensitive) >= 0) {
            result.selectRow = mCachedRowIndices.at(i);
            break;
        }
    }
    return result;
}
