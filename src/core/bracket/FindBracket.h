#pragma once

#include <QList>
#include <QString>

#include <array>

class EntryClass;
class FileClass;

// Finding entries by a text in their name, e-mail or info fields.
namespace FindBracket {

inline constexpr int kFieldCount = 7; // name, e-mail, info 1-5

// The text of searchable field n (0 name, 1 e-mail, 2-6 info 1-5).
QString fieldText(const EntryClass &entry, int field);

// Which fields are searched, as the find sheet's boxes show them.
using Fields = std::array<bool, kFieldCount>;
inline constexpr Fields kDefaultFields{true, true, false, false, false, false, false};

// The pool's names of the fields ("Entry Field Name N"), the captions of the boxes.
QList<QString> fieldNames(const FileClass &store);
// The boxes as last confirmed ("Find CB Value N"), defaults where none is stored.
Fields storedFields(const FileClass &store);
void storeFields(FileClass &store, const Fields &fields);

// The indexes of the entries (The Results never) in which text occurs,
// letter case aside, in at least one chosen field.
QList<int> matchingEntries(const QList<EntryClass> &entries, const QString &text, const Fields &fields);

// The rows to select: rows 1 on (row 0 is The Results) whose entry index is
// among the matches. rowEntries holds each row's entry index in row order.
QList<int> rowsToSelect(const QList<int> &rowEntries, const QList<int> &matches);

} // namespace FindBracket
