#pragma once

#include <QString>

// Where the application keeps its own files and where the user's documents live.
namespace AppPaths {

// Name of the folder inside the user's application data folder.
inline constexpr const char *kAppFolderName = "Tallyhouse 2014";

// The user's application data folder (~/.local/share on Linux), not yet
// including "Tallyhouse 2014".
QString userApplicationDataRoot();

// "<application data>/Tallyhouse 2014". With create set, the folder is made
// when missing; returns an empty string when it cannot be made.
QString applicationDataFolder(bool create = true);

// A sibling folder of ours in the application data root (earlier editions'
// folders such as "Tallyhouse 2013").
QString applicationDataSibling(const QString &name);

// The user's Documents folder (falls back to the home folder).
QString documentsFolder();

// The temporary folder.
QString temporaryFolder();

// Tests: redirect every folder above into root (data/, Documents/, tmp/).
// An empty root restores the real folders.
void setOverrideRoot(const QString &root);

} // namespace AppPaths
