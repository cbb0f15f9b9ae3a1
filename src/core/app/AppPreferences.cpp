/*
 * Keeps the preferences store, the shared TallyhouseGlobals::SystemPrefs, together with a flag
 * telling whether one exists. open reads the file into a separate FileClass and moves it into the
 * shared store only after the read succeeds, then sets the flag; useEmptyStore sets the flag too,
 * and reset clears it. Reads and changes go straight to the shared store, and write skips a store
 * whose Created() is false.
 */
#include "core/app/AppPreferences.h"

#include <QDir>

#include "core/platform/AppPaths.h"
#include "core/platform/AtomicFile.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"

namespace AppPreferences {

namespace {
// False until a store exists: read from the file, or the empty fallback.
bool &haveStore() {
    static bool have = false;
    return have;
}
} // namespace

QString filePath() {
    // An empty data folder gives an empty path rather than a bare file name.
    const QString folder = AppPaths::applicationDataFolder(false);
    return folder.isEmpty()
               ? QString()
               : QDir(folder).filePath(QString::fromLatin1(TallyhouseGlobals::kSystemPrefsFileName));
}

bool open(QString *error) {
    const QString folder = AppPaths::applicationDataFolder(true);
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("The folder \"Tallyhouse 2014\" could not be created.");
        return false;
    }
    // Read into a fresh store first: a failure keeps the store held before.
    FileClass fresh;
    if (!fresh.OpenFile(filePath(), error))
        return false;
    TallyhouseGlobals::SystemPrefs() = std::move(fresh);
    haveStore() = true;
    return true;
}

bool isOpen() {
    return haveStore();
}

void useEmptyStore() {
    TallyhouseGlobals::SystemPrefs() = FileClass();
    haveStore() = true;
}

QString value(const QString &key) {
    return TallyhouseGlobals::SystemPrefs().GetString(key, QString());
}

QString lastFileOpened() {
    return TallyhouseGlobals::SystemPrefs().GetFolderItemNil(QString::fromLatin1(kLastFileOpened), QString());
}

void setValue(const QString &key, const QString &value) {
    TallyhouseGlobals::SystemPrefs().SetString(key, value);
}

bool write(QString *error) {
    FileClass &prefs = TallyhouseGlobals::SystemPrefs();
    // A store with Created() false is skipped and still reports success.
    if (!prefs.Created())
        return true;
    const AtomicFile::Result written =
        AtomicFile::write(prefs.theFile, [&prefs](QIODevice *device, QString *reason) {
            return prefs.WriteTo(device, reason);
        });
    if (!written.ok()) {
        if (error)
            *error = written.message(prefs.theFile);
        return false;
    }
    // Saved is set only after AtomicFile reports that the write succeeded.
    prefs.Saved = true;
    return true;
}

QString defaultFileDirectory() {
    return TallyhouseGlobals::DefaultFileDirectory();
}

void setDefaultFileDirectory(const QString &folder) {
    TallyhouseGlobals::DefaultFileDirectorySet(folder);
}

void reset() {
    TallyhouseGlobals::SystemPrefs() = FileClass();
    // Clearing the flag makes isOpen false until the next open or useEmptyStore.
    haveStore() = false;
}

} // namespace AppPreferences
