#pragma once

#include <QString>

// How the shell opens, reads and writes the application preferences store
// (TallyhouseGlobals::SystemPrefs, the file "com.vellumark.tallyhousemacapp.prefs"
// in the application data folder "Tallyhouse 2014"). Opening replaces the
// store in memory by one freshly read from the file; only a closing main
// window writes it.
namespace AppPreferences {

inline constexpr const char *kLastFileOpened = "Last File Opened 2014";

// The preferences file: "<application data>/Tallyhouse 2014/com.vellumark.tallyhousemacapp.prefs".
QString filePath();

// Creates the folder and an empty file when missing, then replaces the store
// by the file's contents. On failure the store held before stays and error
// says why.
bool open(QString *error = nullptr);

// True once a store exists (after the first successful open, or after
// useEmptyStore).
bool isOpen();

// An empty store that is never written: the fallback when the first open fails.
void useEmptyStore();

QString value(const QString &key);
// "Last File Opened 2014" as an absolute path, empty when absent or empty.
QString lastFileOpened();
void setValue(const QString &key, const QString &value);

// Writes the store to its file (write, then rename). A store that was not read
// from the file is not written.
bool write(QString *error = nullptr);

// The folder open and save dialogs start in: "Mac OpenSave Folder" when it
// names an existing folder, else the user's Documents folder.
QString defaultFileDirectory();
// Remembers folder under "Mac OpenSave Folder", in memory only.
void setDefaultFileDirectory(const QString &folder);

// Tests: drop the store, as at program start.
void reset();

} // namespace AppPreferences
