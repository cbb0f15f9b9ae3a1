/*
 * Builds the pool's bracket view from the document's accessors, then has a WebSiteWriter over the
 * report manager write every page into the folder from the tables as they stand.
 */
#include "core/pool/WebSite.h"

#include "core/pool/PoolDocument.h"
#include "core/reports/ReportManager.h"

namespace WebSite {

BracketPool bracketPool(const PoolDocument &doc) {
    return BracketPool{doc.store(), doc.entries(), doc.teams(), doc.regionNames(), doc.tiebreaker()};
}

WebSiteWriter::Result write(const PoolDocument &doc, ReportManager &rc, const QString &folder,
                            Progress *progress) {
    const BracketPool pool = bracketPool(doc);
    WebSiteWriter writer(rc, pool);
    return writer.CreateAllWebReports(folder, progress);
}

} // namespace WebSite
