#pragma once

#include <QList>
#include <QString>

class EntryClass;
class FileClass;
class TeamClass;

// How entries and teams are kept in a pool's key/value store: an entry is one
// record "K Data" (its parts joined by the record separator), a team six
// values "K Abbr", "K Eliminated", "K ID", "K Name", "K Record", "K Seed";
// lists of them are array families. The store reads and writes values; this
// codec maps the model's records onto them.
namespace PoolRecords {

// The region names, kept as a list of texts (the fifth "FINAL FOUR").
inline const QString kRegionNames = QStringLiteral("Region Names");

// Entries. A reader returns the default when the record is absent. A record
// is read part by part as it stands: a part that is not there reads as empty
// (a record cut short after its flags has no picks and no rank texts), a
// number as the number it starts with (0 when it starts with none), and
// parts after the rank texts are not read. A count of rank texts larger than
// the parts after it is reported in problem. A record holds games picks:
// TallyhouseGlobals::kAppNumberOfGames (67) when games is negative; the
// reader of an older 65-team pool gives 64.
EntryClass Get_TH_Entry(const FileClass &store, const QString &key, const EntryClass &defaultEntry,
                        QString *problem = nullptr, int games = -1);
void Set_TH_Entry(FileClass &store, const QString &key, const EntryClass &entry);
// Arrays of entries: false (the list untouched) when the stored count cannot
// be right; damaged and missing records are reported in problem.
bool Get_TH_Array_Entry(const FileClass &store, const QString &key, QList<EntryClass> &entries,
                        QString *problem = nullptr, int games = -1);
void Set_TH_Array_Entry(FileClass &store, const QString &key, const QList<EntryClass> &entries);

// Teams.
TeamClass &Get_TH_Team(const FileClass &store, const QString &key, TeamClass &team);
void Set_TH_Team(FileClass &store, const QString &key, const TeamClass &team);
// Teams: " ID" and " Seed" read as the number their text starts with (0
// when empty or when it starts with none).
bool Get_TH_Array_Team(const FileClass &store, const QString &key, QList<TeamClass> &teams,
                       QString *problem = nullptr);
void Set_TH_Array_Team(FileClass &store, const QString &key, const QList<TeamClass> &teams);

// Whether an entry or team family is whole as far as it is read: its count
// present, and each element up to it with every key of its record
// (FileClass::familyIsWhole). For files without a check of their own; false
// with the reason in problem.
bool entryFamilyIsWhole(const FileClass &store, const QString &key, QString *problem);
bool teamFamilyIsWhole(const FileClass &store, const QString &key, QString *problem);

// The picks an entry record holds in a pool whose team list has this upper
// bound: 64 in an earlier 65-team pool, else
// TallyhouseGlobals::kAppNumberOfGames.
int recordGames(qint32 teamUpperBound);

// Whether the lines of a key/value text without the check line show that
// nothing of the pool was cut from them or broken inside them.
//
// A last line without a line end is read like the others (only plain text
// has one: a container's text always ends in a line end); but a file cut
// inside its last line shows that way too. So such a line must not be a
// team value, an entry record that does not end in its count of rank texts,
// 0, after exactly its picks (the store's team list gives how many), or a
// list's count below an element of its list.
//
// A line end made inside an entry record (a byte turned into CR, a line
// wrapped by a mail program) leaves the record short and its rest on a line
// without a tab. So an entry record that is read (up to the list's count, the
// last line of its key) must not stop short of its rank texts (end before
// its count of them, or hold that count empty) directly before a line
// without a tab. A short record before a line that is a key and its value,
// or at the end of the text, reads as it stands.
//
// False with the reason in problem.
bool linesAreWhole(const QString &text, const FileClass &store, const QString &teamsKey,
                   const QString &entriesKey, QString *problem);

// What a pool file without the check line (an earlier edition's, or plain
// text) must show to be read: every pool it wrote holds its team list and its
// entries, each with its count and every element up to it whole
// (teamFamilyIsWhole, entryFamilyIsWhole); every other list holds the
// elements its count gives; and its lines are whole (linesAreWhole). A file
// cut short, or changed in a key of the lists or a line end inside a list,
// fails here. Everything else is read as the key/value text and the
// records read it: lines that are not one key and its value (skipped), a key
// given again (the later wins), elements beyond a count (not read), numbers
// with a sign or blanks or that are no numbers, flags other than "true",
// entry records cut short before a line that is a key and its value, or
// with parts after their rank texts. text is the
// file's text as the store was read from it; false with the reason in
// problem.
bool wholeWithoutCheckLine(const QString &text, const FileClass &store, const QString &teamsKey,
                           const QString &entriesKey, QString *problem);

} // namespace PoolRecords
