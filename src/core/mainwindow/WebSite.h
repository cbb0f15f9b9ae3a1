#pragma once

#include <QString>

#include "core/reports/BracketPages.h"
#include "core/reports/WebSiteWriter.h"

class PoolDocument;
class Progress;
class ReportManager;

// The web site of an open pool, as the Reports page, the FTP upload and the
// automatic updates write it.
namespace WebSite {

// The pool as bracket pages and links read it.
BracketPool bracketPool(const PoolDocument &doc);

// Recalculates stale scores and rebuilds stale report tables, here and now.
void bringUpToDate(PoolDocument &doc, ReportManager &rc);

// Brings the reports up to date and writes the whole site into folder.
WebSiteWriter::Result build(PoolDocument &doc, ReportManager &rc, const QString &folder, Progress *progress);

} // namespace WebSite
