#pragma once

#include <QString>
#include <QStringList>

#include "core/platform/AtomicFile.h"
#include "core/reports/BracketPages.h"

class Progress;
class ReportManager;
class SiteManifest;
struct ListBoxModel;

// Writes a pool's web site into a folder: the pages of every report checked
// in the report list (one page per sub-report, long tables over several
// pages), the results bracket page, optional XML copies of the report tables
// and the bracket pages the standings link to. The report pages are made in
// memory and their names checked before any file is written; every file is
// written whole or not at all, and all reach the disk with one flush. The
// pages written are listed in the folder (SiteManifest): a whole build then
// removes the earlier pages of its own that no longer belong to the pool (the
// page of a deleted entry, of a deleted or renamed report, of a report no
// longer on the report list), and no other file.
// Every file is written inside the folder: a link at a page's name is
// replaced by the page, never followed out of the folder. A build also
// removes what builds killed half way left there (their temporary pages),
// whichever bracket pages it writes.
class WebSiteWriter {
public:
    WebSiteWriter(ReportManager &rc, const BracketPool &pool);

    struct Result {
        bool ok = true;
        bool cancelled = false; // the bracket pages were stopped by the user
        // Not ok, but the pages are in place: only the list of them could not
        // be saved (listNotSaved is the heading; message says why and what to do).
        bool pagesWritten = false;
        QString message;     // why the site could not be written
        QStringList files;   // the names written, in order
        QStringList removed; // earlier pages removed as no longer the pool's
    };

    static const QString listNotSaved;

    // The whole site. progress may be nullptr.
    Result CreateAllWebReports(const QString &folder, Progress *progress);

    // Only the bracket pages: the script-driven page "Bracket" + ext, or with
    // "Use Javascript Brackets" off one page "bracket" + ID + ext per entry.
    Result BuildBrackets(const QString &folder, Progress *progress);

    // A report's table as a list box (its visible columns and headings), for
    // the text and XML exports.
    static ListBoxModel listBoxOf(ReportManager &rc, qint32 reportIndex);

private:
    using Failures = QList<AtomicFile::Batch::Failure>;
    // Adds the bracket pages to batch (and to result.files and manifest, with
    // the owners whose pages stay as they are); failures of the commits made
    // to find room on a full disk go to failures.
    void stageBrackets(const QString &folder, Progress *progress, AtomicFile::Batch &batch, Result &result,
                       SiteManifest &manifest, Failures &failures);

    ReportManager &rc_;
    const BracketPool &pool_;
};
