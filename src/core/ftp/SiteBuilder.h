#pragma once

#include <QString>

#include <functional>

// What publishing asks of the web site writer: write the complete site (every
// published report page and bracket page) into an empty folder. The upload
// and the automatic updates are given one; the pool session passes its own
// web site function (PoolSession::buildSite).
struct SiteBuildResult {
    bool ok = false;
    QString message; // why the site could not be written; empty on success
};
using SiteBuilder = std::function<SiteBuildResult(const QString &folder)>;
