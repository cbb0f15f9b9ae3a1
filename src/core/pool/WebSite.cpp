#include "core/pool/WebSite.h"

#include "core/pool/PoolDocument.h"
#include "core/pool/ReportRefresh.h"
#include "core/reports/ReportManager.h"

namespace WebSite {

BracketPool bracketPool(const PoolDocument &doc) {
    return BracketPool{doc.store(), doc.entries(), doc.teams(), doc.regionNames(), doc.tiebreaker()};
}

void bringUpToDate(PoolDocument &doc, ReportManager &rc, Outcomes outcomes) {
    ReportBuilders::Callbacks callbacks;
    callbacks.askPossibilities = [outcomes] { return outcomes == Outcomes::Run; };
    ReportRefresh::bringUpToDate(doc, rc, callbacks);
}

WebSiteWriter::Result build(PoolDocument &doc, ReportManager &rc, const QString &folder, Progress *progress,
                            Outcomes outcomes) {
    bringUpToDate(doc, rc, outcomes);
    return write(doc, rc, folder, progress);
}

WebSiteWriter::Result write(const PoolDocument &doc, ReportManager &rc, const QString &folder,
                            Progress *progress) {
    const BracketPool pool = bracketPool(doc);
    WebSiteWriter writer(rc, pool);
    return writer.CreateAllWebReports(folder, progress);
}

} // namespace WebSite
