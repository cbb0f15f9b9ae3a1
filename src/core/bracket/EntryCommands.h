#pragma once

#include <QList>
#include <QString>

class PoolDocument;

// The bracket page's commands that change the set of entries or their flags.
// Indexes are positions in the pool's entry list; The Results (0) is never
// deleted, marked bogus or marked paid.
namespace EntryCommands {

// A new entry named "New Entry"; returns its index.
int NewEntry(PoolDocument &doc, bool quickPick);
// A copy of the entry at index (The Results too) under the name shown in the
// editor followed by " copy"; returns its index, -1 when there is no such entry.
int DuplicateEntry(PoolDocument &doc, int index, const QString &shownName);
// Removes the entries (The Results never).
void DeleteEntries(PoolDocument &doc, const QList<int> &indexes);
// Clears every pick and the tiebreaker of the entry at index (The Results
// too); nothing for an index outside the pool.
void ClearPicks(PoolDocument &doc, int index);
// Marks every entry bogus and paid, or neither: the opposite of the first
// entry's flag. Returns the new state.
bool MarkBogus(PoolDocument &doc, const QList<int> &indexes);
void MarkPaid(PoolDocument &doc, const QList<int> &indexes);

} // namespace EntryCommands
