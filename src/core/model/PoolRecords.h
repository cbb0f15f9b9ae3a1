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

// Entries. A reader returns the default when the record is absent; a record
// of the wrong length, or with something else than a number or flag where
// the writer puts one, is read as far as it goes and reported in problem. A
// record holds games picks: TallyhouseGlobals::kAppNumberOfGames (67) when games
// is negative; the reader of an older 65-team pool gives 64.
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
// Teams: an " ID" or " Seed" that is not a number is reported in problem.
bool Get_TH_Array_Team(const FileClass &store, const QString &key, QList<TeamClass> &teams,
                       QString *problem = nullptr);
void Set_TH_Array_Team(FileClass &store, const QString &key, const QList<TeamClass> &teams);

// Whether an entry or team family is whole as the writers leave it: its
// count present, each element with exactly its record's keys, and no other
// element key (FileClass::familyIsWhole). For files without a check of their
// own; false with the reason in problem.
bool entryFamilyIsWhole(const FileClass &store, const QString &key, QString *problem);
bool teamFamilyIsWhole(const FileClass &store, const QString &key, QString *problem);

// Whether the last line of a key/value text without the check line shows that
// nothing was cut from it. A last line without a line end is read like the
// others; but a file cut inside its last line shows that way too, and of the
// lists only an entry record that ends in its count of rank texts, 0, shows
// where it ends. So a last line of the team list, or an entry record that
// ends otherwise, must have its line end. False with the reason in problem.
bool lastLineIsWhole(const QString &text, const QString &teamsKey, const QString &entriesKey,
                     QString *problem);

// What a pool file without the check line (an earlier edition's, or plain
// text) must show to be read: every pool it wrote holds its team list and its
// entries, each list with its count and exactly the elements that the count
// gives; every other list holds the elements its count gives; and its last
// line is whole (lastLineIsWhole). A file cut short, or changed in a count,
// a key of the lists or a line end inside a list, fails here. Lines that are
// not one key and its value, a key given again, numbers written with a sign
// or blanks and flags other than "true" or "false" are read as the key/value
// text and the records read them. text is the file's text as the store was
// read from it; false with the reason in problem.
bool wholeWithoutCheckLine(const QString &text, const FileClass &store, const QString &teamsKey,
                           const QString &entriesKey, QString *problem);

} // namespace PoolRecords
