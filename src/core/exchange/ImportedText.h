#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

class EntryClass;
class FileClass;

// What every import does to outside text before it becomes part of an entry,
// and how it reads a text file.
namespace ImportedText {

// The longest name, e-mail address, free field and tiebreaker an import
// keeps (the same limits the web server puts on an entry form).
inline constexpr int kMaxName = 100;
inline constexpr int kMaxEmail = 254;
inline constexpr int kMaxInfo = 1000;
inline constexpr int kMaxTie = 20;

// What becomes of a line break (CR LF, CR or LF) and a TAB in an entrant's field.
enum class Breaks {
    Blank,  // each becomes one blank (a pool file or tab-delimited text)
    Keep,   // a line break stays as one LF, a TAB becomes a blank (free fields)
    Remove, // both are removed (the name and tiebreaker of a web entry)
};

// Text from a file or mail as an entry's field: line breaks and TABs as
// breaks says; other control characters are removed. Cut to maxLength
// characters (never inside a surrogate pair).
QString entrantField(const QString &text, int maxLength, Breaks breaks = Breaks::Blank);
// The name, e-mail address, free fields and tiebreaker of an imported entry
// cleaned that way: the name, e-mail address and tiebreaker as names says,
// the free fields keeping their line breaks until fitInfoFields knows which
// of them the pool shows on several lines.
void cleanEntrant(EntryClass &entry, Breaks names = Breaks::Blank);
// Line breaks in the free fields that the pool shows on one line (the
// setting "Entry Field Mult Lines " 2 to 6 off) become blanks.
void fitInfoFields(EntryClass &entry, const FileClass &store);
// Picks of teams that the pool does not have (a team list of teamCount
// elements, element 0 the no-team) become no pick; returns how many did.
int clearUnknownPicks(EntryClass &entry, int teamCount);

// The lines of a text whose lines end in CR, LF or CR LF.
QList<QStringView> lines(QStringView text);

// A text file's bytes as text: UTF-8 (with or without its byte-order mark),
// UTF-16 with a byte-order mark, and anything else read as Latin-1, the way
// spreadsheet programs save "text" files.
QString decode(const QByteArray &bytes);
// Reads a whole text file of at most maxBytes bytes; false with the reason.
bool readTextFile(const QString &path, qint64 maxBytes, QString &text, QString *error = nullptr);

} // namespace ImportedText
