/*
 * Add appends at the end unless Back or Fwd has just set fromHistory. Back and Fwd move the
 * position, and the two valid flags follow it.
 */
#include "core/controls/HistoryClass.h"

void HistoryClass::Add(const QString &address) {
    if (!fromHistory) {
        historyList.append(address);
        // Dropping the oldest entry leaves the position on the new last entry, index 100.
        if (historyList.size() > kMaxEntries)
            historyList.removeFirst();
        historyPos = int(historyList.size()) - 1;
        mValidFwd = false;
    }
    if (historyPos > 0)
        mValidBack = true;
    // Cleared on every Add, so only the one load after Back or Fwd is skipped.
    fromHistory = false;
}

QString HistoryClass::Back() {
    if (historyPos > 0) {
        --historyPos;
        fromHistory = true;
        mValidFwd = true;
        if (historyPos < 1)
            mValidBack = false;
    }
    return current();
}

QString HistoryClass::Fwd() {
    const int last = int(historyList.size()) - 1;
    if (historyPos < last) {
        ++historyPos;
        fromHistory = true;
        if (historyPos >= last)
            mValidFwd = false;
    }
    return current();
}

QString HistoryClass::current() const {
    return historyPos >= 0 && historyPos < historyList.size() ? historyList.at(historyPos) : QString();
}
