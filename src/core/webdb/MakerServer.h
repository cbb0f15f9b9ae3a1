#pragma once

#include <QString>

#include "core/platform/Http.h"

class FileClass;

// The address of the web server that holds the team lists, the official results,
// the online bracket database and the shared entry forms. Every request to it
// builds its address here.
// The address is, in this order: the one the application set, the environment
// variable TH_SERVER_URL, or the local server that scripts/run.sh starts.
namespace MakerServer {

inline constexpr const char *kDefaultBaseUrl = "http://127.0.0.1:8014/";
inline constexpr const char *kEnvironmentVariable = "TH_SERVER_URL";

// The root address, always ending in "/".
QString baseUrl();

// Sets the root address; an empty text goes back to the environment or the default.
// Returns false (and changes nothing) for an address that is not http:// or https://.
bool setBaseUrl(const QString &url);

// The root address followed by a path ("TournamentTeams/Pool_Team_Files.txt").
QString url(const QString &path);

// The address of a script in the folder "php/database/".
QString scriptUrl(const QString &script);

// The folder of the database scripts ("php/database/" under the root address).
QString scriptFolderUrl();

// "http://" or "https://" followed by something.
bool isHttpUrl(const QString &url);

// The pool's proxy for requests to the server: "HTTP Proxy Address" and
// "HTTP Proxy Port" (its table default when none is stored) when "Proxy Connection Type" is 1,
// else none.
Http::Proxy proxy(const FileClass &store);

} // namespace MakerServer
