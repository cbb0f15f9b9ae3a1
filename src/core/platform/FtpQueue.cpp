/*
 * Builds the operations of a batch; each method fills only the fields its kind uses, leaves the
 * rest at their defaults and appends the operation, so operations run in the order they were
 * added, and duplicates are kept.
 */
#include "core/platform/FtpQueue.h"

#include "core/platform/FtpModule.h"

void FtpQueue::Delete(const QString &remotePath, bool isDirectory) {
    FtpOperation op;
    op.kind = FtpOperation::Kind::Delete;
    op.remotePath = remotePath;
    op.isDirectory = isDirectory;
    operations.append(op);
}

void FtpQueue::UploadFile(const QString &localFile, const QString &remoteFolder, const QString &name,
                          bool customMode, bool text) {
    FtpOperation op;
    op.kind = FtpOperation::Kind::UploadFile;
    op.localPath = localFile;
    // The remote path is built here from folder and name; the download and delete methods take
    // their paths as given.
    op.remotePath = FtpModule::JoinRemote(remoteFolder, name);
    op.customMode = customMode;
    op.text = text;
    operations.append(op);
}

void FtpQueue::UploadFolder(const QString &localFolder, const QString &remoteFolder, const QString &name,
                            bool customMode, bool text) {
    FtpOperation op;
    op.kind = FtpOperation::Kind::UploadFolder;
    op.localPath = localFolder;
    op.remotePath = FtpModule::JoinRemote(remoteFolder, name);
    op.customMode = customMode;
    op.text = text;
    operations.append(op);
}

void FtpQueue::DownloadFile(const QString &remotePath, const QString &localFile, bool customMode, bool text) {
    FtpOperation op;
    op.kind = FtpOperation::Kind::DownloadFile;
    op.remotePath = remotePath;
    op.localPath = localFile;
    op.customMode = customMode;
    op.text = text;
    operations.append(op);
}

void FtpQueue::DownloadDirectory(const QString &remotePath, const QString &localFolder, bool customMode,
                                 bool text) {
    FtpOperation op;
    op.kind = FtpOperation::Kind::DownloadDirectory;
    op.remotePath = remotePath;
    op.localPath = localFolder;
    op.customMode = customMode;
    op.text = text;
    operations.append(op);
}

// customMode stays false, so the transfer mode of a replacement follows the name of remotePath.
void FtpQueue::ReplaceFile(const QString &localFile, const QString &remoteFolder, const QString &name,
                           bool replacesFile) {
    FtpOperation op;
    op.kind = FtpOperation::Kind::ReplaceFile;
    op.localPath = localFile;
    op.remotePath = FtpModule::JoinRemote(remoteFolder, name);
    op.replacesFile = replacesFile;
    operations.append(op);
}
