#pragma once

#include <QString>

namespace TestPaths {

// Points the application data, documents and temporary folders of this test
// process at a fresh private folder, so no test reads or writes the user's own.
void isolateUserFolders();

// The source tree (for fixtures under tests/data).
QString sourceDir();

// tests/data/<relative>
QString dataFile(const QString &relative);

} // namespace TestPaths
