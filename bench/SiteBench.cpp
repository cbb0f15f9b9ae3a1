// Writing the whole web site of a pool of 10,000 entries into a folder: every
// checked report's pages and one bracket page per entry; and the whole road
// of a results reply, from its arrival to the last file of the site.
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>
#include <unistd.h>

#include "core/platform/AtomicFile.h"
#include "core/platform/Http.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/reports/WebSiteWriter.h"
#include "core/resources/ResourceText.h"
#include "core/session/PoolSession.h"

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

// A new pool of the 2014 field with count entries, the first round decided
// and one bracket page per entry on its site.
void openPool(PoolDocument &doc, int count) {
    doc.OpenNewFile(Resources::text(QStringLiteral("Teams_2014_Men.tms")));
    doc.AddEntries(consistentEntries(count));
    for (int g = 1; g <= 32; ++g)
        doc.SetPick(0, g, g * 2 - 1);
    doc.changeSettings(
        [](FileClass &fc) { fc.SetBoolean(QStringLiteral("Use Javascript Brackets"), false); });
}

// Build Website over the site folder, as the automatic update writes there
// too: every page replaces the one there.
void BM_BuildSite(benchmark::State &state) {
    QuietPrompter prompter;
    PoolSession session(prompter);
    openPool(session.document(), int(state.range(0)));
    QTemporaryDir folder;
    if (!session.buildSite(folder.path()).ok) {
        state.SkipWithError("the site could not be written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ::sync();
        state.ResumeTiming();
        // The reports are current: the session's refresh finds nothing to do.
        const WebSiteWriter::Result result = session.buildSite(folder.path());
        if (!result.ok)
            state.SkipWithError(qPrintable(result.message));
        benchmark::DoNotOptimize(result.files.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildSite)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The winners of the first two rounds (the upper team of each game), 0 for
// the games after them: 16 teams left.
Http::Result secondRoundReply() {
    QStringList fields;
    for (int g = 1; g <= 67; ++g)
        fields << QString::number(g <= 32 ? 2 * g - 1 : g <= 48 ? 4 * (g - 32) - 3 : 0);
    Http::Result reply;
    reply.status = 200;
    reply.body = fields.join(u',').toUtf8();
    return reply;
}

// A results reply arriving for a pool of 10,000 entries, through the pool
// session's road: the results stored and the pool rescored, the possible
// outcomes of the 16 teams left, the report tables, and the whole site with
// one bracket page per entry, written into a new folder as the FTP upload
// writes it (the automatic update writes into the site folder as BM_BuildSite).
void BM_ResultsToSite(benchmark::State &state) {
    QuietPrompter prompter;
    PoolSession session(prompter);
    PoolDocument &doc = session.document();
    openPool(doc, int(state.range(0)));
    // The pool as the reply finds it: scored, its reports current.
    session.bringReportsUpToDate();
    const EntryClass before = doc.entries().at(0);
    const Http::Result reply = secondRoundReply();
    std::optional<QTemporaryDir> folder;
    for (auto _ : state) {
        state.PauseTiming();
        doc.SetEntry(0, before);
        session.bringReportsUpToDate();
        // The last run's folder is gone and on the disk before this one starts.
        folder.reset();
        ::sync();
        folder.emplace();
        state.ResumeTiming();
        if (!doc.Save_Results_From_Download(reply)) {
            state.SkipWithError("the reply was refused");
            break;
        }
        const WebSiteWriter::Result result = session.buildSite(folder->path());
        if (!result.ok)
            state.SkipWithError(qPrintable(result.message));
        benchmark::DoNotOptimize(result.files.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResultsToSite)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the disk alone asks for the bracket pages of BM_ResultsToSite (a new
// folder) and BM_BuildSite (over the old pages): as many files of a bracket
// page's size written beside their targets in the site folder through one
// file batch and moved into place after one flush, as the site writer does,
// with no page made. The writer makes its pages on the worker threads; the
// files are created and moved as here, and the disk's part is the same.
void BM_WritePageFiles(benchmark::State &state) {
    const int count = int(state.range(0));
    const bool overOldPages = state.range(1) != 0;
    QByteArray page(17000, 'x');
    std::optional<QTemporaryDir> folder;
    auto writeAll = [&](const QString &site) {
        AtomicFile::Batch batch(AtomicFile::Links::Replace);
        for (int i = 1; i <= count; ++i) {
            const QString path = site + QStringLiteral("/bracket%1.htm").arg(i);
            const AtomicFile::Result added = batch.add(path, page);
            if (!added.ok())
                return added.message(path);
        }
        const QList<AtomicFile::Batch::Failure> failures = batch.commit();
        return failures.isEmpty() ? QString() : failures.first().result.message(failures.first().path);
    };
    for (auto _ : state) {
        state.PauseTiming();
        folder.reset();
        ::sync();
        folder.emplace();
        const QString site = folder->path();
        page[0] = 'o';
        QString problem = overOldPages ? writeAll(site) : QString();
        page[0] = 'n';
        ::sync();
        state.ResumeTiming();
        if (problem.isEmpty())
            problem = writeAll(site);
        if (!problem.isEmpty()) {
            state.SkipWithError(qPrintable(problem));
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WritePageFiles)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
