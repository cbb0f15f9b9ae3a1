/*
 * Times opening, rescoring and saving a 10,000-entry pool through PoolDocument. The saved pool and
 * its copy rewritten by ThCrypt::WriteContainer are function-local statics. Whichever benchmark
 * asks first builds them, every later benchmark reuses them, and their temporary folders last
 * until the program exits. Opening is timed with a new PoolDocument on each pass. Rescoring and
 * saving open the pool once and time only that one step.
 */
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <random>

#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"
#include "core/store/ThCrypt.h"

namespace {

// Answers every question with its default button and shows nothing.
class SilentPrompter : public Prompter {
public:
    // Returning kAction for every prompt means no dialog ever waits for input during a run.
    int ask(const PromptRequest &) override { return kAction; }
};

// A saved pool of the 2014 field with `count` entries of random whole brackets,
// half the tournament decided.
struct SavedPool {
    QTemporaryDir dir;
    QString path;

    explicit SavedPool(int count) {
        SilentPrompter prompter;
        PoolDocument doc(prompter);
        doc.OpenNewFile(Resources::text(QStringLiteral("Teams_2014_Men.tms")));
        doc.changeSettings([](FileClass &store) {
            store.SetArrayDouble(QStringLiteral("Scoring: Basic"), {0, 1, 2, 4, 8, 16, 32});
        });
        std::mt19937 rng(2014);
        // Games 1 to 32 pair teams 2g-1 and 2g, and game g above 32 pairs the winners of games
        // 2(g-32)-1 and 2(g-32); game 33 takes the winners of games 1 and 2, and game 63 those of
        // 61 and 62. All 63 winners are drawn on every call, so each bracket uses 63 draws from
        // rng whatever lastGame is.
        const auto bracket = [&rng](EntryClass &entry, int lastGame) {
            // Winners flow up the bracket: game g (33-63) is played by the winners of its two feeders.
            QList<qint32> winner(64, 0);
            for (int g = 1; g <= 63; ++g) {
                const qint32 a = g <= 32 ? 2 * g - 1 : winner.at(2 * (g - 32) - 1);
                const qint32 b = g <= 32 ? 2 * g : winner.at(2 * (g - 32));
                winner[g] = rng() % 2 ? a : b;
                if (g <= lastGame)
                    entry.picksArray[g] = winner.at(g);
            }
        };
        // Index 0 holds the results entry, which gets games 1 to 48 decided: the 32 first-round
        // games and the 16 after them.
        EntryClass results = doc.entries().at(0);
        bracket(results, 48);
        doc.SetEntry(0, results);
        QList<EntryClass> entries;
        for (int i = 0; i < count; ++i) {
            EntryClass entry = doc.blankEntry(QStringLiteral("Entry %1").arg(i));
            bracket(entry, 63);
            // Tie values cycle through 120 to 159.
            entry.tie = QString::number(120 + i % 40);
            entries.append(entry);
        }
        doc.AddEntries(entries);
        path = dir.filePath(QStringLiteral("Bench.thl"));
        doc.SaveFile(path, {});
    }
};

const SavedPool &pool10k() {
    // A static local, so the 10,000 entries are built and saved only once.
    static const SavedPool pool(10000);
    return pool;
}

// The same pool as an earlier edition wrote it: the container without the
// check line, which the reader checks as far as the file allows.
struct EarlierPool {
    QTemporaryDir dir;
    QString path;

    EarlierPool() {
        QFile saved(pool10k().path);
        saved.open(QIODevice::ReadOnly);
        // The saved file's text is read back and written again with WriteContainer in place of
        // WriteCheckedContainer. The open and read calls here are not checked.
        const ThCrypt::ReadResult read = ThCrypt::ReadContainerBytes(saved.readAll());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ThCrypt::WriteContainer(&buffer, read.text);
        path = dir.filePath(QStringLiteral("Earlier.th9"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(buffer.data());
    }
};

const EarlierPool &earlierPool10k() {
    static const EarlierPool pool;
    return pool;
}

// Opens the 10,000-entry pool at path on each pass.
void openEachPass(benchmark::State &state, const QString &path) {
    SilentPrompter prompter;
    for (auto _ : state) {
        PoolDocument doc(prompter);
        const PoolDocument::OpenResult opened = doc.OpenFileData(path);
        benchmark::DoNotOptimize(opened.status);
        // 10,001 is the 10,000 added entries plus the results entry at index 0.
        if (doc.entries().size() != 10001)
            state.SkipWithError("the pool did not open whole");
    }
}

void BM_PoolDocument_Open(benchmark::State &state) {
    openEachPass(state, pool10k().path);
}
BENCHMARK(BM_PoolDocument_Open)->Unit(benchmark::kMillisecond);

void BM_PoolDocument_OpenEarlier(benchmark::State &state) {
    openEachPass(state, earlierPool10k().path);
}
BENCHMARK(BM_PoolDocument_OpenEarlier)->Unit(benchmark::kMillisecond);

void BM_PoolDocument_Rescore(benchmark::State &state) {
    SilentPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenFileData(pool10k().path);
    for (auto _ : state) {
        doc.rescore();
        benchmark::DoNotOptimize(doc.entries().at(1).score);
    }
}
BENCHMARK(BM_PoolDocument_Rescore)->Unit(benchmark::kMillisecond);

void BM_PoolDocument_Save(benchmark::State &state) {
    SilentPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenFileData(pool10k().path);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Copy.thl"));
    for (auto _ : state) {
        // Each pass overwrites the same target file in one temporary folder.
        const auto status = doc.SaveFile(target, {});
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_PoolDocument_Save)->Unit(benchmark::kMillisecond);

} // namespace
