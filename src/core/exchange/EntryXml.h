#pragma once

#include <QList>
#include <QString>

class EntryClass;
class FileClass;
class QIODevice;
class TeamClass;

// The XML sibling of the tab-delimited export: a root "TallyhouseData" with
// one "Player" element per entry but The Results, holding "Name", "Email",
// the five free fields (named after their labels), "Paid", "ZiviRaz",
// "Bogus" ("True" or "False"), "Score", "Best_Score", "Pick_1" to "Pick_N",
// "Tiebreaker" and "Unique_ID". Titles are made valid XML names the way the
// list-box XML export makes them.
namespace EntryXml {

inline const QString kFailedMessage = QStringLiteral("Could not create XML file as it is in use.");

// Writes the document into an open device; false with the reason when it
// cannot be built or written.
bool write(QIODevice *device, const FileClass &store, const QList<EntryClass> &entries,
           const QList<TeamClass> &teams, QString *error = nullptr);
// The same into a file that is replaced only when the document is complete.
bool ExportXMLFile(const QString &path, const FileClass &store, const QList<EntryClass> &entries,
                   const QList<TeamClass> &teams, QString *error = nullptr);

} // namespace EntryXml
