#pragma once

#include <QList>
#include <QString>

class PoolDocument;
class Prompter;

// What a command acts on, taken when it starts: the entries chosen (the
// selected rows, the entry shown), before its question or dialog. While the
// manager reads or chooses, the pool may change beside the command: an
// automatic update stores results and shows The Results, an import replaces
// the entries, a deletion moves those after it. Once answered, the command
// finds its targets again and acts on exactly those. Each entry is known by
// its place and its ID: found where it moved, and skipped when it is gone,
// never replaced by another entry. The Results (index 0) is never gone.
class EntryTargets {
public:
    EntryTargets() = default;
    // The entries at these indexes of the pool, in this order; an index
    // outside the pool, or given twice, is left out.
    static EntryTargets take(const PoolDocument &pool, const QList<int> &indexes);

    bool isEmpty() const { return targets_.isEmpty(); }
    qsizetype size() const { return targets_.size(); }

    struct Found {
        QList<int> indexes; // where the targets are now, in the order taken
        int skipped = 0;    // targets no longer in the pool
    };
    // Where the targets are now.
    Found find(const PoolDocument &pool) const;
    // The same, and the manager is told how many were skipped, when any were.
    Found find(const PoolDocument &pool, Prompter &prompter) const;

    // "2 of the chosen brackets are no longer in the pool and were skipped."
    static QString skippedMessage(int skipped);
    static QString skippedExplanation();

private:
    struct Target {
        int index = 0;
        qint32 id = 0;
    };
    QList<Target> targets_;
};
