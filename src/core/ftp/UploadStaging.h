#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// The folder an FTP upload builds the web site in before sending it: a fresh
// "Tallyhouse-upload-…" folder in the temporary folder, removed with this
// object. Beside it a lock file ("….lock") holds the id of the process that
// uses it, so that the folder a killed run left behind is known as such: each
// new staging first removes every such folder whose lock no running process
// holds. Folders of uploads running now, in this process or another, are kept.
class UploadStaging {
public:
    // Clears what killed runs left in parent, then makes the folder there.
    explicit UploadStaging(const QString &parent);
    ~UploadStaging();
    UploadStaging(const UploadStaging &) = delete;
    UploadStaging &operator=(const UploadStaging &) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    QString errorString() const { return error_; }

    // Removes the staging folders (and lone lock files) of parent that no
    // running process holds; returns how many folders went.
    static int clearStale(const QString &parent);

private:
    QString path_;
    QString error_;
    std::unique_ptr<QLockFile> lock_;
};
