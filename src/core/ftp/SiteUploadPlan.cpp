/*
 * Turns a built site folder into one FTP batch, and the results of running that batch into one
 * line for the user.
 */
#include "core/ftp/SiteUploadPlan.h"

#include <QDir>

#include "core/platform/FtpModule.h"

namespace SiteUploadPlan {

FtpQueue build(const QString &localFolder, const FtpListing &remote) {
    FtpQueue queue;
    const QFileInfoList files = QDir(localFolder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &file : files) {
        const FtpListItem *existing = remote.find(file.fileName());
        // The last argument says a file of that name already exists remotely; a remote folder of
        // that name counts as absent.
        queue.ReplaceFile(file.absoluteFilePath(), remote.Path, file.fileName(),
                          existing && existing->IsFile());
    }
    return queue;
}

Summary summarize(const QList<FtpResult> &results, const QString &remoteFolder) {
    Summary s;
    s.total = int(results.size());
    const FtpResult *first = nullptr;
    for (const FtpResult &r : results) {
        if (r.ok)
            continue;
        ++s.failed;
        // Only the first failure is kept; the text names its file and message beside the count.
        if (!first)
            first = &r;
    }
    if (s.ok()) {
        s.text =
            QStringLiteral("All Selected Reports have been uploaded to the following FTP Server Path: ") +
            remoteFolder;
        return s;
    }
    s.text = QStringLiteral("%1 of %2 files could not be uploaded to %3. %4: %5")
                 .arg(s.failed)
                 .arg(s.total)
                 .arg(remoteFolder, FtpModule::RemoteName(first->operation.remotePath), first->message);
    return s;
}

} // namespace SiteUploadPlan
