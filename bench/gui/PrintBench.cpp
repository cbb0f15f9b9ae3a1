/*
 * Builds a pool of random complete brackets in the First Four field once, then times printing
 * every entry's bracket to a single PDF file through PrintModule::printPages. Each pass creates
 * and sets up a new high-resolution printer and overwrites the same output file.
 */
#include <benchmark/benchmark.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <random>

#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"
#include "gui/print/PrintModule.h"

namespace {

class SilentPrompter : public Prompter {
public:
    int ask(const PromptRequest &) override { return kAction; }
};

// Every bracket of a pool of `count` entries with whole random brackets,
// printed to a PDF file: one landscape page each, The Results first.
void BM_PrintAllBrackets(benchmark::State &state) {
    SilentPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenNewFile(Resources::text(QStringLiteral("Teams_2014_Men_FF.tms")));
    std::mt19937 rng(2014);
    QList<EntryClass> entries;
    for (int i = 0; i < state.range(0); ++i) {
        EntryClass entry = doc.blankEntry(QStringLiteral("Entrant %1").arg(i));
        QList<qint32> winner(64, 0);
        // Game g up to 32 pairs teams 2g-1 and 2g, and each later game pairs the winners of games
        // 2(g-32)-1 and 2(g-32).
        for (int g = 1; g <= 63; ++g) {
            const qint32 a = g <= 32 ? 2 * g - 1 : winner.at(2 * (g - 32) - 1);
            const qint32 b = g <= 32 ? 2 * g : winner.at(2 * (g - 32));
            winner[g] = rng() % 2 ? a : b;
            entry.picksArray[g] = winner.at(g);
        }
        // Games 64 to 67 get teams 65 to 68 in turn: game 64 gets 65 and game 67 gets 68.
        for (int g = 64; g <= 67; ++g)
            entry.picksArray[g] = 65 + (g - 64);
        entry.email = QStringLiteral("entrant%1@example.com").arg(i);
        // The score is set directly to a random value from 0 to 119, not computed from results.
        entry.score = double(rng() % 120);
        entry.tie = QString::number(120 + i % 40);
        entries << entry;
    }
    doc.AddEntries(entries);
    // Lists every index of doc.entries(), index 0 included, so each entry gets one page.
    QList<int> pages;
    for (int i = 0; i < doc.entries().size(); ++i)
        pages << i;
    QTemporaryDir dir;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("all.pdf")));
        // US Letter in landscape with 18-point margins on all four sides.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                          QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        if (!PrintModule::printPages(printer, doc, pages))
            state.SkipWithError("the printer did not start");
    }
    // Records the number of pages printed beside the timing.
    state.counters["pages"] = double(pages.size());
}
// A single iteration, since one pass prints 1,000 pages or more.
BENCHMARK(BM_PrintAllBrackets)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
