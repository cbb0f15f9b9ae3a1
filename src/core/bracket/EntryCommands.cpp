/*
 * Thin commands that pass the bracket page's entry actions to the pool document. The flag commands
 * first drop indexes outside 1 to the last entry, so The Results and stray indexes are never
 * flagged. The bogus toggle sets the paid flag to the same value.
 */
#include "core/bracket/EntryCommands.h"

#include "core/model/EntryClass.h"
#include "core/pool/PoolDocument.h"

namespace EntryCommands {

int NewEntry(PoolDocument &doc, bool quickPick) {
    return doc.AddEntry(QStringLiteral("New Entry"), quickPick);
}

int DuplicateEntry(PoolDocument &doc, int index, const QString &shownName) {
    return doc.DuplicateEntry(index, shownName + QStringLiteral(" copy"));
}

void DeleteEntries(PoolDocument &doc, const QList<int> &indexes) {
    doc.DeleteEntries(indexes);
}

void ClearPicks(PoolDocument &doc, int index) {
    const EntryClass *entry = doc.entry(index);
    if (!entry)
        return;
    // Works on a copy and hands it back whole through SetEntry, so the picks and the tiebreaker
    // change in one replacement.
    EntryClass cleared = *entry;
    cleared.ZeroPicksArray();
    cleared.tie.clear();
    doc.SetEntry(index, cleared);
}

bool MarkBogus(PoolDocument &doc, const QList<int> &indexes) {
    QList<int> rows;
    for (int index : indexes)
        if (index >= 1 && index < doc.entries().size())
            rows.append(index);
    // With no kept rows the state is false and both SetFlag calls get an empty list; otherwise it
    // is the opposite of the first kept entry's flag, e.g. indexes {0, 3, 5} keep {3, 5} and
    // follow entry 3.
    const bool bogus = rows.isEmpty() ? false : !doc.entries().at(rows.first()).bogus;
    // A bogus entry is marked paid, and marking it not bogus takes that back.
    doc.SetFlag(rows, PoolDocument::Flag::Bogus, bogus);
    doc.SetFlag(rows, PoolDocument::Flag::Paid, bogus);
    return bogus;
}

void MarkPaid(PoolDocument &doc, const QList<int> &indexes) {
    QList<int> rows;
    for (int index : indexes)
        if (index >= 1 && index < doc.entries().size())
            rows.append(index);
    doc.SetFlag(rows, PoolDocument::Flag::Paid, true);
}

} // namespace EntryCommands
