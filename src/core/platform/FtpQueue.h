#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One operation of the FTP client. Remote paths are absolute.
struct FtpOperation {
    enum class Kind {
        UploadFile,        // local file -> remotePath
        UploadFolder,      // local folder -> remotePath, made when missing, with what it holds
        DownloadFile,      // remotePath -> local file, replaced when it exists
        DownloadDirectory, // remotePath -> local folder, made when missing, with what it holds
        Delete,            // remotePath; a folder with what it holds
        Rename,            // remotePath -> newPath
        MakeDirectory,     // remotePath
        // Upload that never leaves a half-written file under remotePath: the
        // file goes to a hidden name beside it, in the mode that remotePath's
        // name gives, and is then renamed over it.
        // When the rename is refused and the folder's listing showed a file
        // of that name (replacesFile), that file is deleted and the rename
        // tried again.
        ReplaceFile,
    };
    Kind kind = Kind::UploadFile;
    QString localPath;
    QString remotePath;
    QString newPath;
    bool isDirectory = false; // Delete: a folder
    bool customMode = false;  // transfers: the mode is text exactly when `text`; else by the name
    bool text = false;
    bool replacesFile = false; // ReplaceFile
};

// What became of one operation of a batch.
struct FtpResult {
    FtpOperation operation;
    bool ok = false;
    QString message; // the server's reply or the failure, empty on success
};

// A batch of operations, run one after the other by FtpClient::Perform.
// Nothing is sent before that; each operation's outcome is reported.
class FtpQueue {
public:
    void Delete(const QString &remotePath, bool isDirectory);
    // Uploads to the folder joined with the name (FtpModule::JoinRemote).
    void UploadFile(const QString &localFile, const QString &remoteFolder, const QString &name,
                    bool customMode, bool text);
    void UploadFolder(const QString &localFolder, const QString &remoteFolder, const QString &name,
                      bool customMode, bool text);
    void DownloadFile(const QString &remotePath, const QString &localFile, bool customMode, bool text);
    void DownloadDirectory(const QString &remotePath, const QString &localFolder, bool customMode, bool text);
    void ReplaceFile(const QString &localFile, const QString &remoteFolder, const QString &name,
                     bool replacesFile);
    void append(const FtpOperation &operation) { operations.append(operation); }

    QList<FtpOperation> operations;
};

Q_DECLARE_METATYPE(FtpResult)
