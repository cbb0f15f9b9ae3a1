#pragma once

#include <QList>
#include <QString>

#include "core/exchange/ImportControl.h"

class EntryClass;
class FileClass;
class QIODevice;
class TeamClass;

// The tab-delimited entry text: a header naming the columns, then one line
// per entry but The Results, each line ended by LF, in UTF-8. Columns:
// "Unique ID", the seven entry field names, "Paid", "ZiviRaz", "Bogus",
// "Score", "Upset Pts", "Best Score", "Pick 1" to "Pick N", "Tiebreaker",
// "PickIDs" (16 + N columns, N the number of games, 67).
//
// Values are written as the entry holds them, except that a TAB, CR, LF or
// CR LF inside a text becomes one blank, so that every line keeps its
// columns. "PickIDs" keeps the minus sign of a pick that does not count.
namespace EntryTabText {

inline const QString kExportFailedMessage = QStringLiteral("Could not create the file as it is in use.");
inline const QString kDialogPrompt = QStringLiteral("Name your file and choose a location.");
inline const QString kDialogTitle = QStringLiteral("Save Brackets As");

// The header line (no line end) for a pool's field names and games games.
QString CreateImportExportHeader(const FileClass &store, int games);
// The column titles of that header, in order.
QStringList headerNames(const FileClass &store, int games);
// The line of one entry (no line end) under the pool's team list.
QString Export_Entry(const EntryClass &entry, const QList<TeamClass> &teams);
// The whole text: the header, then entries 1 to the last. A cancelled run
// returns the empty text.
QString exportText(const FileClass &store, const QList<EntryClass> &entries, const QList<TeamClass> &teams,
                   const ImportControl &control = {});
// Writes the text as UTF-8 into an open device; false with the reason.
bool write(QIODevice *device, const QString &text, QString *error = nullptr);
// Writes the text to path through a temporary file that replaces an existing
// file only when complete; false with the reason (the old file stays).
bool writeFile(const QString &path, const QString &text, QString *error = nullptr);

} // namespace EntryTabText
