#pragma once

#include <QString>

#include <functional>

// What publishing asks of the web site writer: write the complete site (every
// published report page and bracket page) into a folder, the FTP upload's
// emptied work folder or the web site folder of an automatic update. Both are
// given the pool session's own site build (PoolSession::buildSite), the one
// Build Website runs.
struct SiteBuildResult {
    bool ok = false;
    QString message; // why the site could not be written; empty on success
    // Not ok, but the pages are in place: only the list of them could not be
    // saved; message says why and what to do.
    bool pagesWritten = false;
};
using SiteBuilder = std::function<SiteBuildResult(const QString &folder)>;
