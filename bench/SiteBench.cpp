// Writing the whole web site of a pool of 10,000 entries into a folder: every
// checked report's pages and one bracket page per entry; and the whole road
// of a results reply, from its arrival to the last file of the site.
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/Http.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolReportPool.h"
#include "core/pool/WebSite.h"
#include "core/reports/ReportManager.h"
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

void BM_BuildSite(benchmark::State &state) {
    QuietPrompter prompter;
    PoolDocument doc(prompter);
    openPool(doc, int(state.range(0)));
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
// one bracket page per entry, each replacing the page written before the
// reply.
void BM_ResultsToSite(benchmark::State &state) {
    QuietPrompter prompter;
    PoolSession session(prompter);
    PoolDocument &doc = session.document();
    openPool(doc, int(state.range(0)));
    // The pool as the reply finds it: scored, its reports current.
    session.bringReportsUpToDate();
    const EntryClass before = doc.entries().at(0);
    const Http::Result reply = secondRoundReply();
    QTemporaryDir folder;
    for (auto _ : state) {
        // The site as the reply finds it: written from the pool before the
        // reply, and long since on the disk, so that each page the reply
        // changes replaces an old one.
        state.PauseTiming();
        doc.SetEntry(0, before);
        if (!session.buildSite(folder.path()).ok) {
            state.SkipWithError("the site before the reply could not be written");
            break;
        }
        ::sync();
        state.ResumeTiming();
        if (!doc.Save_Results_From_Download(reply)) {
            state.SkipWithError("the reply was refused");
            break;
        }
        const WebSiteWriter::Result result = session.buildSite(folder.path());
        if (!result.ok)
            state.SkipWithError(qPrintable(result.message));
        benchmark::DoNotOptimize(result.files.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResultsToSite)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the disk alone asks for the bracket pages of a site: as many files of
// a bracket page's size written beside the folder and each moved over the
// old one, as the site writer does, with no page made. The floor under
// BM_ResultsToSite on the disk it runs on.
void BM_ReplacePageFiles(benchmark::State &state) {
    const int count = int(state.range(0));
    QTemporaryDir root;
    const QByteArray folder = QFile::encodeName(root.filePath(QStringLiteral("site")));
    const QByteArray staging = QFile::encodeName(root.filePath(QStringLiteral("staging")));
    ::mkdir(folder.constData(), 0777);
    ::mkdir(staging.constData(), 0777);
    QByteArray page(17000, 'x');
    auto writeAll = [&] {
        for (int i = 1; i <= count; ++i) {
            const QByteArray name = "/bracket" + QByteArray::number(i) + ".htm";
            const QByteArray from = staging + name;
            const QByteArray to = folder + name;
            const int fd = ::open(from.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
            if (fd < 0 || ::write(fd, page.constData(), size_t(page.size())) != page.size() ||
                ::close(fd) != 0 || std::rename(from.constData(), to.constData()) != 0)
                return false;
        }
        return true;
    };
    for (auto _ : state) {
        state.PauseTiming();
        page[0] = 'y';
        const bool before = writeAll();
        page[0] = 'z';
        ::sync();
        state.ResumeTiming();
        if (!before || !writeAll()) {
            state.SkipWithError("a file could not be written");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReplacePageFiles)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
