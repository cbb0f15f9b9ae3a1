#include "core/app/ViewerPolicy.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "core/app/DocumentationSite.h"

namespace ViewerPolicy {

namespace {
// The canonical form of a path: links resolved where the file exists, else
// the cleaned absolute path.
QString canonical(const QString &path) {
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : resolved;
}
} // namespace

bool isInsideFolder(const QUrl &address, const QString &folder) {
    if (folder.isEmpty() || !address.isLocalFile() || !address.host().isEmpty())
        return false;
    const QString root = canonical(folder);
    const QString file = canonical(address.toLocalFile());
    if (root.isEmpty() || file.isEmpty())
        return false;
    return file == root || file.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

bool mayLoad(const QUrl &address, const QString &folder) {
    return DocumentationSite::isInert(address) || isInsideFolder(address, folder);
}

} // namespace ViewerPolicy
