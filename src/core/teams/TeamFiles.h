#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "core/platform/Http.h"

class FileClass;

// The team lists on our web server: the list of team files
// ("TournamentTeams/Pool_Team_Files.txt": display names and addresses of pool
// teams files, comma-separated pairs) and the files it names.
namespace TeamFiles {

inline const QString kListPath = QStringLiteral("TournamentTeams/Pool_Team_Files.txt");
inline constexpr qint64 kMaxListBytes = 64 * 1024;
inline constexpr qint64 kMaxFileBytes = 256 * 1024;

// Texts of the import window's status line.
inline const QString kWelcome =
    QStringLiteral("There are two ways to Import: From a file on your computer (Import from File) or you can "
                   "download them from the internet (Check for Files).");
inline const QString kListReceived =
    QStringLiteral("Successful Download of List. Select an item and choose the 'Download & Import' button ");
inline const QString kListRefused =
    QStringLiteral("List is not available at this time. Contact Tallyhouse via email.");
inline const QString kFileRefused = QStringLiteral("File is not available at this time.");
inline const QString kNoConnection =
    QStringLiteral("Could not connect. Be sure you have a working connection to the interent.");

struct Entry {
    QString name; // shown
    QString url;  // the pool teams file, as the list gives it
};

// The entries of a list text; none unless it names both " Men's Bracket" and
// " Women's Bracket" (letter case ignored). Line breaks are deleted, then the
// fields between commas pair up as name and address (an odd last name gets an
// empty address).
std::optional<QList<Entry>> DownloadTeamsList(const QString &text);

// The address of a list entry's file when it may be fetched: an http(s)
// address on the host of our web server (a relative address names a file
// beside the list). Empty when it may not.
QString fileUrl(const QString &listed, const QString &listUrl, const QString &serverUrl);

// The requests, through the pool's proxy, with a time-out and a size cap.
Http::Request listRequest(const FileClass &store);
Http::Request fileRequest(const QString &url, const FileClass &store);

// The status line for a failed request: the connection text when the server
// could not be found or reached, else "Error code <n> has occurred."
QString errorText(const Http::Result &result);

} // namespace TeamFiles
