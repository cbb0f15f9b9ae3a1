#pragma once

#include <QList>
#include <QString>

#include "core/platform/FtpListing.h"
#include "core/platform/FtpQueue.h"

// The upload of a built web site into one remote folder. Every file directly
// in the local folder (folders are not sent) is uploaded beside its remote
// namesake, in the mode its name gives (pages, style sheets and scripts as
// text, pictures byte for byte), and then renamed over it, so that a failed
// upload never removes or truncates the page that is online. What is replaced
// is taken from a fresh listing of the remote folder: only a file of exactly
// the same name, never a folder, is ever deleted, and only when the server
// will not rename over it.
namespace SiteUploadPlan {

// The batch for the files of localFolder (in name order) and the listing of
// the remote folder taken just before.
FtpQueue build(const QString &localFolder, const FtpListing &remote);

struct Summary {
    int total = 0;
    int failed = 0;
    bool ok() const { return failed == 0; }
    QString text;
};

// The outcome of the batch: "All Selected Reports have been uploaded to the
// following FTP Server Path: " and the folder when every file arrived, else
// "k of n files could not be uploaded to" the folder, with the first failure.
Summary summarize(const QList<FtpResult> &results, const QString &remoteFolder);

} // namespace SiteUploadPlan
