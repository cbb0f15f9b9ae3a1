#pragma once

#include <QString>
#include <QStringList>

// The addresses a viewer has loaded and the current place among them, for its
// back and forward buttons.
//
// The viewer's own QWebEngineHistory keeps other rules: a new page there
// drops the entries ahead of the current one, and it holds at most 50. Here
// a new address goes after those entries, and the list holds 101.
class HistoryClass {
public:
    static constexpr int kMaxEntries = 101;

    // Records an address that is about to be shown, unless the load is one
    // that Back or Fwd asked for.
    void Add(const QString &address);
    // Step back or forward when possible; the address at the current place
    // (empty while the history is empty).
    QString Back();
    QString Fwd();
    bool validBack() const { return mValidBack; }
    bool validFwd() const { return mValidFwd; }

    // Kept for the owner; the history never reads it.
    QString prevAddressBar;

    // For the owner's display and for tests.
    const QStringList &entries() const { return historyList; }
    int position() const { return historyPos; }

private:
    QString current() const;

    bool fromHistory = false;
    QStringList historyList;
    int historyPos = 0;
    bool mValidBack = false;
    bool mValidFwd = false;
};
