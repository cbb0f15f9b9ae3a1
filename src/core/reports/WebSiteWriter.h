#pragma once

#include <QString>
#include <QStringList>

#include "core/reports/BracketPages.h"

class Progress;
class ReportManager;
struct ListBoxModel;

// Writes a pool's web site into a folder: the pages of every report checked
// in the report list (one page per sub-report, long tables over several
// pages), the results bracket page, optional XML copies of the report tables
// and the bracket pages the standings link to. The report pages are made in
// memory and their names checked before any file is written; every file is
// written whole or not at all. Nothing is ever deleted from the folder.
class WebSiteWriter {
public:
    WebSiteWriter(ReportManager &rc, const BracketPool &pool);

    struct Result {
        bool ok = true;
        bool cancelled = false; // the bracket pages were stopped by the user
        QString message;        // why the site could not be written
        QStringList files;      // the names written, in order
    };

    // The whole site. progress may be nullptr.
    Result CreateAllWebReports(const QString &folder, Progress *progress);

    // Only the bracket pages: the script-driven page "Bracket" + ext, or with
    // "Use Javascript Brackets" off one page "bracket" + ID + ext per entry.
    Result BuildBrackets(const QString &folder, Progress *progress);

    // A report's table as a list box (its visible columns and headings), for
    // the text and XML exports.
    static ListBoxModel listBoxOf(ReportManager &rc, qint32 reportIndex);

    // Writes a bracket page's bytes into a new file of the staging folder,
    // with no flush (the page is moved into place whole afterwards); the
    // system's words when it could not, or empty.
    static QString writeStaged(const QByteArray &path, const QByteArray &bytes);

private:
    bool writeFile(const QString &folder, const QString &fileName, const QString &content, Result &result);

    ReportManager &rc_;
    const BracketPool &pool_;
};
