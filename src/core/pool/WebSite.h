#pragma once

#include <QString>

#include "core/reports/BracketPages.h"
#include "core/reports/WebSiteWriter.h"

class PoolDocument;
class Progress;
class ReportManager;

// The web site of an open pool: the pool as its pages read it, and the
// writing of every page from the report tables. Build Website, the FTP upload
// and the automatic updates write the site through the pool session, which
// brings the tables up to date first.
namespace WebSite {

// The pool as bracket pages and links read it.
BracketPool bracketPool(const PoolDocument &doc);

// The answer to the possible-outcomes question for a refresh that nobody is
// asked about: when 2 to 16 teams are left and the pool does not say "Dont
// Ask for Possible Outcomes", the analysis runs (Run) or is left out (Skip).
// The pool's own setting is neither read for it nor changed.
enum class Outcomes { Run, Skip };

// Writes the whole site into folder from the report tables as they stand
// (the pool session brings them up to date first, through its refresh).
WebSiteWriter::Result write(const PoolDocument &doc, ReportManager &rc, const QString &folder,
                            Progress *progress);

} // namespace WebSite
