#pragma once

#include <QString>

#include "core/reports/BracketPages.h"
#include "core/reports/WebSiteWriter.h"

class PoolDocument;
class Progress;
class ReportManager;

// The web site of an open pool, as Build Website, the FTP upload and the
// automatic updates write it.
namespace WebSite {

// The pool as bracket pages and links read it.
BracketPool bracketPool(const PoolDocument &doc);

// The answer to the possible-outcomes question for a refresh that nobody is
// asked about: when 2 to 16 teams are left and the pool does not say "Dont
// Ask for Possible Outcomes", the analysis runs (Run) or is left out (Skip).
// The pool's own setting is neither read for it nor changed.
enum class Outcomes { Run, Skip };

// Rebuilds stale report tables, here and now.
void bringUpToDate(PoolDocument &doc, ReportManager &rc, Outcomes outcomes = Outcomes::Run);

// Writes the whole site into folder from the report tables as they stand
// (the pool session brings them up to date first, through its refresh).
WebSiteWriter::Result write(const PoolDocument &doc, ReportManager &rc, const QString &folder,
                            Progress *progress);

// Brings the reports up to date and writes the whole site into folder.
WebSiteWriter::Result build(PoolDocument &doc, ReportManager &rc, const QString &folder, Progress *progress,
                            Outcomes outcomes = Outcomes::Run);

} // namespace WebSite
