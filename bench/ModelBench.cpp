/*
 * Times the possibilities analysis and the rescore of every entry, each beside its reference
 * version, on pools from makeRandomPool. scoredPool seeds a fixed generator, so every benchmark
 * with the same arguments sees the same pool. Upset points are turned on and the pool is scored
 * before any timing starts.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "core/model/ModelGlobals.h"
#include "core/model/Possibilities.h"
#include "core/model/PossibilitiesReference.h"
#include "core/model/RandomPool.h"
#include "core/model/ScoringReference.h"
#include "core/model/ScoringSystemClass.h"

namespace {

// A scored pool with 16 teams left and the given number of entries.
RandomPool scoredPool(int entries, int teamsLeft = 16) {
    // The fixed seed makes the generated pool the same on every run.
    std::mt19937 rng(2014);
    RandomPoolOptions o;
    o.entries = entries;
    o.teamsLeft = teamsLeft;
    o.randomSettings = false;
    RandomPool pool = makeRandomPool(rng, o);
    pool.settings.useUpsetPoints = true;
    pool.settings.upsetScoring = {1, 1, 2, 3, 4, 5, 6};
    scoreAll(pool);
    return pool;
}

void BM_Possibilities_Reference(benchmark::State &state) {
    const RandomPool pool = scoredPool(int(state.range(0)));
    for (auto _ : state) {
        // The reference pool is loaded inside the loop, so each pass starts from fresh state and
        // the load is timed with the analysis.
        ReferencePool ref;
        loadReferencePool(pool, ref);
        PossibilitiesReference::Get_Possibilities(ref);
        benchmark::DoNotOptimize(ref.poolEntries.at(1).finish.at(1));
    }
}
// A single iteration per argument, since each reference pass is a whole analysis of the pool.
BENCHMARK(BM_Possibilities_Reference)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Arguments: entries, worker threads (two: the figure for a two-core machine).
void BM_Possibilities_Fast(benchmark::State &state) {
    const RandomPool pool = scoredPool(int(state.range(0)));
    const Possibilities::Input in = possibilitiesInput(pool);
    for (auto _ : state) {
        // The last argument is the worker thread count taken from the second benchmark argument.
        const Possibilities::Result r = Possibilities::Run(in, nullptr, {}, int(state.range(1)));
        // A run that ends in any status other than Completed marks the benchmark as failed.
        if (r.status != Possibilities::Result::Status::Completed)
            state.SkipWithError("run did not complete");
        benchmark::DoNotOptimize(r.finish.at(0).at(1));
    }
}
// UseRealTime reports wall-clock time, which is the figure that matters when the work is spread
// over threads.
BENCHMARK(BM_Possibilities_Fast)
    ->Args({1000, 2})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Args({10000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arguments: entries, threads.
void BM_CalculateAllScores(benchmark::State &state) {
    // Thirty teams left, so most of the games still count in the rescore.
    RandomPool pool = scoredPool(int(state.range(0)), 30);
    // The engine is built once from entry 0 and the pool's teams, settings and topology, and only
    // the scoring of all entries is timed.
    ScoringSystemClass engine(pool.entries.at(0), pool.teams, pool.settings, pool.topology);
    for (auto _ : state) {
        engine.ScoreAllEntries(pool.entries, int(state.range(1)));
        benchmark::DoNotOptimize(pool.entries.last().score);
    }
}
BENCHMARK(BM_CalculateAllScores)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Args({10000, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same rescore, game by game as the rules state it.
void BM_CalculateAllScores_Reference(benchmark::State &state) {
    RandomPool pool = scoredPool(int(state.range(0)), 30);
    ScoringSystemClass engine(pool.entries.at(0), pool.teams, pool.settings, pool.topology);
    for (auto _ : state) {
        // The scoring parameters are refreshed on every pass before each entry is scored by the
        // reference path.
        engine.UpdateScoringParameters(1);
        for (EntryClass &e : pool.entries)
            ScoringReference::UpdateScores(e, engine);
        benchmark::DoNotOptimize(pool.entries.last().score);
    }
}
BENCHMARK(BM_CalculateAllScores_Reference)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
