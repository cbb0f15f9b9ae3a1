#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "core/exchange/ImportControl.h"
#include "core/model/EntryClass.h"

// Whole brackets read back from the tab-delimited entry text. The text is
// read into a staging list; nothing of the pool is touched here.
namespace TabImport {

inline const QString kDialogTitle = QStringLiteral("Select a text or excel tab-delimited file");
inline const QString kAskMessage = QStringLiteral(
    "Would you like to append the brackets to this file or overwrite the entire file's contents?");
inline const QString kAskExplanation = QStringLiteral("This action cannot be undone.");
inline const QString kNoneMessage = QStringLiteral("No Brackets were Imported. Is file correctly formatted?");
inline const QString kNoneExplanation = QStringLiteral(
    "File must be tab-delimited and contain a valid header (Hint: Use File -> Export File menu "
    "item for valid header information)");
inline const QString kFailedMessage =
    QStringLiteral("Problem occured with import. Be sure this is a text file.");

struct Staged {
    bool headerMatched = false;
    // The entries of the lines with the right number of fields, in file
    // order; each ID is the one the line carries.
    QList<EntryClass> entries;
    int skipped = 0;      // lines, not empty, with another number of fields
    int clearedPicks = 0; // picks of teams the pool does not have
    QList<int> clearedIn; // the entries (indexes in entries) that had such picks
};

// One entry from one line: false, changing nothing, unless the line has
// exactly 16 + games fields. Picks of teams outside a list of teamCount
// teams become no pick and are added to clearedPicks.
bool ImportBracket(QStringView line, QChar delimiter, int games, int teamCount, EntryClass &entry,
                   int &clearedPicks);
// Every line after the header, when the first line equals header (letter
// case aside) and at least one line follows it.
Staged ImportBracketsFromTextFile(const QString &text, QChar delimiter, const QString &header, int games,
                                  int teamCount, const ImportControl &control = {});

} // namespace TabImport
