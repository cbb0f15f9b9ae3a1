/*
 * Answers where the application's data, documents and temporary folders are, from the standard
 * platform locations or, once setOverrideRoot has set a root, from data/, Documents/ and tmp/
 * beneath it. The override is one shared value read by every lookup, so it applies to each call
 * made after it is set.
 */
#include "core/platform/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace AppPaths {

namespace {
QString &overrideRoot() {
    static QString root;
    return root;
}

// Makes the folder and any missing parents, then returns its absolute path; an empty path or a
// folder that cannot be made gives an empty string, which callers treat as failure.
QString ensured(const QString &path) {
    if (path.isEmpty())
        return {};
    QDir dir(path);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return {};
    return dir.absolutePath();
}
} // namespace

void setOverrideRoot(const QString &root) {
    overrideRoot() = root;
}

QString userApplicationDataRoot() {
    if (!overrideRoot().isEmpty())
        return ensured(QDir(overrideRoot()).filePath(QStringLiteral("data")));
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return ensured(base);
}

QString applicationDataFolder(bool create) {
    const QString root = userApplicationDataRoot();
    if (root.isEmpty())
        return {};
    const QString path = QDir(root).filePath(QString::fromLatin1(kAppFolderName));
    // Without create, the path is returned even if the folder does not exist yet.
    return create ? ensured(path) : path;
}

QString applicationDataSibling(const QString &name) {
    const QString root = userApplicationDataRoot();
    return root.isEmpty() ? QString() : QDir(root).filePath(name);
}

QString documentsFolder() {
    if (!overrideRoot().isEmpty())
        return ensured(QDir(overrideRoot()).filePath(QStringLiteral("Documents")));
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder is never created: a missing one falls back to home.
    if (docs.isEmpty() || !QDir(docs).exists())
        docs = QDir::homePath();
    return docs;
}

QString temporaryFolder() {
    if (!overrideRoot().isEmpty())
        return ensured(QDir(overrideRoot()).filePath(QStringLiteral("tmp")));
    return QDir::tempPath();
}

} // namespace AppPaths
