#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class EntryClass;
class FileClass;

// Baselines: snapshots of every entry's place, kept in each entry's rank
// history (EntryClass::base: element 0 empty, element k the place at
// baseline k) and named by the rows of the baselines list ("<n> Teams Left",
// stored under "Baseline Listbox Contents"). The standings' movement column
// compares an entry's last two places.
//
// Everything here works on copies: each operation returns the new rank
// histories of entries 1 to the last, which the pool document takes over
// whole (PoolDocument::SetBaselines), so a baseline is never half taken.
namespace Baselines {

// not a setting key: the baselines record
inline const QString kListKey = QStringLiteral("Baseline Listbox Contents");
inline const QString kResetMessage =
    QStringLiteral("All entries do not have the same number of baselines. The baselines had to be reset.");

// The place of every entry in its group right now: quick-pick entries are
// ranked apart from the others, equal scores share a place, the next score
// takes the place after all entries above it, and a bogus entry gets "--"
// and takes no place. Element 0 (The Results) is empty.
QStringList ranks(const QList<EntryClass> &entries);

// The rank histories of entries 1 to the last.
QList<QStringList> histories(const QList<EntryClass> &entries);

// How the rank histories agree with a list of rows baselines.
enum class Agreement {
    Same,    // every entry holds exactly rows baselines
    Padding, // some entries (added after baselines were taken) hold fewer, none more
    Broken,  // an entry holds more baselines than the list names
};
Agreement check(const QList<EntryClass> &entries, int rows);

// The histories with every short entry padded in front to rows baselines with
// its current place (so it shows no movement until the next baseline).
QList<QStringList> padded(const QList<EntryClass> &entries, int rows);
// The histories with the current places appended.
QList<QStringList> withBaseline(const QList<EntryClass> &entries);
// The histories without the baselines of the given list rows (0 = baseline 1).
QList<QStringList> withoutRows(const QList<EntryClass> &entries, const QList<int> &rows);
// Every history back to its empty element 0.
QList<QStringList> cleared(const QList<EntryClass> &entries);

// The row text of a baseline taken with teamsLeft teams left.
QString rowText(int teamsLeft);
// The stored list rows (their texts) and the store form of a list.
QStringList storedRows(const FileClass &store);
void storeRows(FileClass &store, const QStringList &rows);

// The baselines check: "," + teamsLeft + "," occurs in the teams-left list.
bool offeredAt(const QString &movementBaseline, int teamsLeft);

} // namespace Baselines
