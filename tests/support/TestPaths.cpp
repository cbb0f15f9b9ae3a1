/*
 * Points a test process's user folders at a temporary folder and locates the source tree and its
 * fixtures.
 */
#include "support/TestPaths.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/platform/AppPaths.h"

namespace TestPaths {

void isolateUserFolders() {
    QStandardPaths::setTestModeEnabled(true);
    // Static, so the folder lives until the process ends and repeated calls reuse one folder.
    static QTemporaryDir home;
    AppPaths::setOverrideRoot(home.path());
}

QString sourceDir() {
    const QString fromEnv = qEnvironmentVariable("TH_SOURCE_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStringLiteral(TH_SOURCE_DIR_FALLBACK);
}

QString dataFile(const QString &relative) {
    return QDir(sourceDir()).filePath(QStringLiteral("tests/data/") + relative);
}

} // namespace TestPaths
