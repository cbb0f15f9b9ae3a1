#pragma once

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

// The folder an FTP upload builds the web site in before sending it: a fresh
// "Tallyhouse-upload-…" folder, removed with this object. The work folders
// live in this user's own folder of the temporary folder
// ("Tallyhouse-<user id>", made with no rights for others), so that no other
// user of the machine can put anything where they and their locks are; that
// folder is used only when it is a real folder of this user that others
// cannot write in. Any user can make that name first; then the run makes a
// folder of its own under a name nobody can foresee
// ("Tallyhouse-<user id>-" and six random letters, for this user alone) and
// removes it with the work folder. Beside each work folder a lock file
// ("….lock") holds the id of the process that uses it, so that the folder a
// killed run left behind is known as such: each new staging first removes
// every such folder whose lock no running process holds, in this user's
// folder and in the fresh folders of earlier runs (and a fresh folder once
// it is empty). Folders of uploads running now, in this process or another,
// are kept.
//
// No folder goes on the caller's thread: this object hands its work folder,
// and the staging hands each killed run's folder under the lock it took, to
// a thread of the process's own, which removes them one after another and
// lets go of each one's lock only once it has gone, so that the window goes
// on while thousands of pages are removed. What the end of the program cuts
// short is left without its lock, as a killed run's is, and the next upload
// hands it to that thread in turn.
class UploadStaging {
public:
    // Clears what killed runs left in this user's folder of temp and in
    // fresh folders, then makes the work folder there (or in a fresh folder
    // of its own, see above).
    explicit UploadStaging(const QString &temp);
    ~UploadStaging();
    UploadStaging(const UploadStaging &) = delete;
    UploadStaging &operator=(const UploadStaging &) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    QString errorString() const { return error_; }

    // This user's folder in temp, in which the work folders are made.
    static QString userFolder(const QString &temp);

    // Hands the staging folders of parent that no running process holds to
    // the removing thread, each under its lock, and removes their lone lock
    // files; returns how many folders were handed over. A lock that is not a
    // plain file of this user is never opened: its folder stays.
    static int clearStale(const QString &parent);

    // Waits until the folders handed to the removing thread have gone
    // (tests, benchmarks).
    static void waitForRemovals();
    // Called on the removing thread with each folder before it is removed
    // (tests: to hold a removal).
    static void setRemovalHook(std::function<void(const QString &folder)> hook);

private:
    // Clears the fresh folders of killed runs in temp.
    static void clearStaleFresh(const QString &temp);
    // clearStale, with the fresh folder that is removed too once a handed
    // folder has gone and it is empty (none when empty).
    static int clearStaleIn(const QString &parent, const QString &freshParent);

    QString path_;
    QString freshParent_; // the run's own folder, when it made one
    QString error_;
    std::unique_ptr<QLockFile> lock_;
};
