// Writing the whole web site of a pool of 10,000 entries into a folder: every
// checked report's pages and one bracket page per entry.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "core/mainwindow/PoolDocument.h"
#include "core/mainwindow/PoolReportPool.h"
#include "core/mainwindow/WebSite.h"
#include "core/platform/Prompter.h"
#include "core/reports/ReportManager.h"
#include "core/reports/WebSiteWriter.h"
#include "core/resources/ResourceText.h"

namespace {

class QuietPrompter : public Prompter {
public:
    int ask(const PromptRequest &) override { return kAction; }
};

// Entries whose picks follow from one another, each its own way through.
QList<EntryClass> consistentEntries(int count) {
    QList<EntryClass> list;
    list.reserve(count);
    for (int i = 1; i <= count; ++i) {
        EntryClass e;
        e.name = QStringLiteral("Entrant %1").arg(i);
        e.email = QStringLiteral("entrant%1@example.com").arg(i);
        qint32 seat[136] = {};
        for (int n = 1; n <= 68; ++n)
            seat[n] = n;
        for (int g = 1; g <= 63; ++g) {
            const qint32 pick = ((g * 7 + i * 13) >> (g % 5)) % 2 ? seat[2 * g] : seat[2 * g - 1];
            e.setPicks(g, pick);
            seat[64 + g] = pick;
        }
        list.append(e);
    }
    return list;
}

void BM_BuildSite(benchmark::State &state) {
    QuietPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenNewFile(Resources::text(QStringLiteral("Teams_2014_Men.tms")));
    doc.AddEntries(consistentEntries(int(state.range(0))));
    for (int g = 1; g <= 32; ++g)
        doc.SetPick(0, g, g * 2 - 1);
    doc.changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), false); });
    PoolReportPool pool(doc);
    ReportManager rc(pool, prompter);
    rc.SetReports();
    WebSite::bringUpToDate(doc, rc);
    const BracketPool bracketPool = WebSite::bracketPool(doc);
    QTemporaryDir folder;
    for (auto _ : state) {
        WebSiteWriter writer(rc, bracketPool);
        const WebSiteWriter::Result result = writer.CreateAllWebReports(folder.path(), nullptr);
        if (!result.ok)
            state.SkipWithError(qPrintable(result.message));
        benchmark::DoNotOptimize(result.files.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildSite)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
