#include "core/model/Possibilities.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "core/model/ScoringSystemClass.h"

namespace Possibilities {

bool poss_calculated = false;

namespace {

std::atomic<bool> g_running{false};

// One walked game: its candidates (one when already decided) and where its two
// teams come from.
struct Level {
    int game = 0;
    bool alreadyScored = false; // decided: its points are in every entry's score
    int candidateCount = 0;
    qint32 fixed[2] = {0, 0};      // candidates of a first walked game
    int feederLevel[2] = {-1, -1}; // later games: the levels whose winners meet
};

struct Plan {
    int firstGame = 64;
    std::vector<Level> levels;
    qint32 key[68] = {}; // The Results' picks as shown
};

qint32 absPick(const EntryClass &e, int g) {
    return g <= e.UBoundPicks() ? e.picks(g) : 0;
}

// The walked games, as the bracket's rounds give them for this many teams left.
Plan makePlan(const Input &in) {
    Plan plan;
    const EntryClass &results = in.poolEntries.at(0);
    for (int g = 0; g <= 67; ++g)
        plan.key[g] = absPick(results, g);
    const int left = in.teamsLeft;
    if (left > 16)
        return plan;
    int k = 0;
    int offset = 0;
    if (left == 1) {
        plan.firstGame = 64;
        return plan;
    }
    if (left == 2) {
        plan.firstGame = 63;
        Level l;
        l.game = 63;
        l.candidateCount = 2;
        l.fixed[0] = plan.key[61];
        l.fixed[1] = plan.key[62];
        plan.levels.push_back(l);
        return plan;
    }
    if (left <= 4) {
        k = 2;
        offset = 56;
    } else if (left <= 8) {
        k = 4;
        offset = 48;
    } else {
        k = 8;
        offset = 32;
    }
    const BracketTopology &topo = in.topology;
    plan.firstGame = topo.nextTeamIdx(topo.gameSlot(offset + 1)) - 64;
    for (int o = 1; o < 2 * k; o += 2) {
        Level l;
        l.game = topo.nextTeamIdx(topo.gameSlot(offset + o)) - 64;
        if (l.game >= 1 && l.game <= 67 && plan.key[l.game] != 0) {
            l.alreadyScored = true;
            l.candidateCount = 1;
            l.fixed[0] = plan.key[l.game];
        } else {
            l.candidateCount = 2;
            l.fixed[0] = plan.key[offset + o];
            l.fixed[1] = plan.key[offset + o + 1];
        }
        plan.levels.push_back(l);
    }
    // A later game may already be decided when the results were not entered
    // round by round: its winner is fixed, only the outcomes in which that team
    // reached it are walked, and its points (in every score) are not added again.
    for (int g = plan.firstGame + k; g <= 63; ++g) {
        Level l;
        l.game = g;
        l.candidateCount = 2;
        l.feederLevel[0] = 2 * g - 65 - plan.firstGame;
        l.feederLevel[1] = 2 * g - 64 - plan.firstGame;
        if (plan.key[g] != 0) {
            l.alreadyScored = true;
            l.fixed[0] = plan.key[g];
        }
        plan.levels.push_back(l);
    }
    return plan;
}

// The number of outcomes the plan walks: those that agree with every decided game.
qint64 countOutcomes(const Plan &plan, std::vector<qint32> &winner, size_t level) {
    if (level == plan.levels.size())
        return 1;
    const Level &l = plan.levels[level];
    qint64 count = 0;
    for (int choice = 0; choice < l.candidateCount; ++choice) {
        const qint32 c = l.feederLevel[0] < 0 ? l.fixed[choice] : winner[size_t(l.feederLevel[choice])];
        if (l.feederLevel[0] >= 0 && l.alreadyScored && c != l.fixed[0])
            continue;
        winner[level] = c;
        count += countOutcomes(plan, winner, level + 1);
    }
    return count;
}

// Entries laid out per walked game, regular entries first, then quick picks.
struct Field {
    int n = 0;
    int regular = 0;               // entries [0, regular) regular, [regular, n) quick picks
    std::vector<int> poolPosition; // field index -> pool position
    std::vector<double> base;
    std::vector<std::vector<double>>
        picks; // per level, per entry: the team ID (as a double, for wide compares)
};

struct Counts {
    int places = 0;             // counted places, at most the group size
    std::vector<qint32> finish; // entry * (places + 1) + place
    std::vector<double> best;
};

class Walker {
public:
    Walker(const Plan &plan, const Field &field, const ScoringSystemClass &engine, int payoutPlaces,
           Counts &counts, const std::atomic<bool> *cancel, std::atomic<qint64> &done)
        : m_plan(plan), m_field(field), m_engine(engine), m_payout(payoutPlaces), m_counts(counts),
          m_cancel(cancel), m_done(done) {
        const size_t levels = plan.levels.size();
        m_run.assign(levels + 1, std::vector<double>(size_t(field.n)));
        m_best.assign(levels + 1, std::vector<double>(size_t(field.n)));
        m_runPtr.assign(levels + 1, nullptr);
        m_bestPtr.assign(levels + 1, nullptr);
        m_winner.assign(levels, 0);
        m_runPtr[0] = field.base.data();
        std::fill(m_best[0].begin(), m_best[0].end(), -std::numeric_limits<double>::infinity());
        m_bestPtr[0] = m_best[0].data();
    }

    // Walks the outcomes whose first `prefix.size()` choices are given.
    bool walk(const std::vector<int> &prefix) { return step(0, prefix); }

    bool cancelled() const { return m_stop; }

private:
    qint32 candidate(int level, int choice) const {
        const Level &l = m_plan.levels[size_t(level)];
        if (l.feederLevel[0] < 0)
            return l.fixed[choice];
        return m_winner[size_t(l.feederLevel[choice])];
    }

    // The team that won game g in the current outcome (or in The Results before the walk).
    qint32 winnerOf(int game) const {
        const int level = game - m_plan.firstGame;
        if (level >= 0 && level < int(m_plan.levels.size()))
            return m_winner[size_t(level)];
        return game >= 0 && game <= 67 ? m_plan.key[game] : 0;
    }

    bool step(int level, const std::vector<int> &prefix) {
        const int levels = int(m_plan.levels.size());
        if (level == levels) {
            leaf();
            return !m_stop;
        }
        const Level &l = m_plan.levels[size_t(level)];
        for (int choice = 0; choice < l.candidateCount; ++choice) {
            if (level < int(prefix.size()) && prefix[size_t(level)] != choice)
                continue;
            const qint32 c = candidate(level, choice);
            if (l.feederLevel[0] >= 0 && l.alreadyScored && c != l.fixed[0])
                continue; // contradicts the decided game
            m_winner[size_t(level)] = c;
            advance(level, c);
            if (!step(level + 1, prefix))
                return false;
        }
        return true;
    }

    // Scores game `level` for winner c: running scores and running bests.
    void advance(int level, qint32 c) {
        const Level &l = m_plan.levels[size_t(level)];
        const int n = m_field.n;
        const double *run = m_runPtr[size_t(level)];
        const double *best = m_bestPtr[size_t(level)];
        if (l.alreadyScored) {
            m_runPtr[size_t(level) + 1] = run;
            if (level == 0) {
                std::copy(run, run + n, m_best[1].begin());
                m_bestPtr[1] = m_best[1].data();
            } else {
                m_bestPtr[size_t(level) + 1] = best;
            }
            return;
        }
        const int g = l.game;
        const double pts = m_engine.valuesForGame(g, c, winnerOf(2 * g - 65), winnerOf(2 * g - 64)).total;
        const double *pk = m_field.picks[size_t(level)].data();
        const double cd = double(c);
        double *nr = m_run[size_t(level) + 1].data();
        double *nb = m_best[size_t(level) + 1].data();
        // Adding +0.0 leaves a running score unchanged: scores start at +0.0 and
        // never become -0.0, so this equals adding only on a correct pick.
        for (int e = 0; e < n; ++e) {
            const double r = run[e] + (pk[e] == cd ? pts : 0.0);
            nr[e] = r;
            nb[e] = r > best[e] ? r : best[e];
        }
        m_runPtr[size_t(level) + 1] = nr;
        m_bestPtr[size_t(level) + 1] = nb;
    }

    void leaf() {
        const size_t levels = m_plan.levels.size();
        const double *run = m_runPtr[levels];
        if (levels > 0) {
            const double *best = m_bestPtr[levels];
            double *out = m_counts.best.data();
            for (int e = 0; e < m_field.n; ++e)
                out[e] = best[e] > out[e] ? best[e] : out[e];
        }
        place(run, 0, m_field.regular);
        place(run, m_field.regular, m_field.n);
        m_done.fetch_add(1, std::memory_order_relaxed);
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            m_stop = true;
    }

    // Competition places within [begin, end): 1 + the number of strictly higher
    // scores. Only the blocks that can hold a paid place are looked at: the
    // places-th highest block maximum is a lower bound of every paid score.
    void place(const double *run, int begin, int end) {
        const int m = end - begin;
        const int places = m_payout;
        if (m <= 0 || places <= 0)
            return;
        m_candidates.clear();
        if (m <= places || m <= 2 * kBlock) {
            for (int e = begin; e < end; ++e)
                m_candidates.push_back({run[e], e});
        } else {
            m_blockMax.clear();
            for (int b = begin; b < end; b += kBlock) {
                const int stop = qMin(b + kBlock, end);
                double m0 = run[b], m1 = m0, m2 = m0, m3 = m0;
                int e = b;
                for (; e + 4 <= stop; e += 4) {
                    m0 = run[e] > m0 ? run[e] : m0;
                    m1 = run[e + 1] > m1 ? run[e + 1] : m1;
                    m2 = run[e + 2] > m2 ? run[e + 2] : m2;
                    m3 = run[e + 3] > m3 ? run[e + 3] : m3;
                }
                for (; e < stop; ++e)
                    m0 = run[e] > m0 ? run[e] : m0;
                m0 = m1 > m0 ? m1 : m0;
                m2 = m3 > m2 ? m3 : m2;
                m_blockMax.push_back(m2 > m0 ? m2 : m0);
            }
            double bound = -std::numeric_limits<double>::infinity();
            if (int(m_blockMax.size()) > places) {
                m_scratch.assign(m_blockMax.begin(), m_blockMax.end());
                std::nth_element(m_scratch.begin(), m_scratch.begin() + (places - 1), m_scratch.end(),
                                 std::greater<double>());
                bound = m_scratch[size_t(places - 1)];
            }
            for (size_t k = 0; k < m_blockMax.size(); ++k) {
                if (m_blockMax[k] < bound)
                    continue;
                const int b = begin + int(k) * kBlock;
                const int stop = qMin(b + kBlock, end);
                for (int e = b; e < stop; ++e)
                    if (run[e] >= bound)
                        m_candidates.push_back({run[e], e});
            }
        }
        // Every candidate strictly above the places-th highest candidate score T
        // is paid, and so is every candidate at T; the paid scores take at most
        // `places` distinct values, so places come from a short table, not a sort.
        double cut = -std::numeric_limits<double>::infinity();
        if (int(m_candidates.size()) > places) {
            m_scratch.clear();
            for (const auto &c : m_candidates)
                m_scratch.push_back(c.first);
            std::nth_element(m_scratch.begin(), m_scratch.begin() + (places - 1), m_scratch.end(),
                             std::greater<double>());
            cut = m_scratch[size_t(places - 1)];
        }
        m_values.clear(); // distinct paid scores, highest first, with how many entries hold each
        for (const auto &c : m_candidates) {
            if (c.first < cut)
                continue;
            size_t i = 0;
            while (i < m_values.size() && m_values[i].first > c.first)
                ++i;
            if (i < m_values.size() && m_values[i].first == c.first)
                ++m_values[i].second;
            else
                m_values.insert(m_values.begin() + qsizetype(i), {c.first, 1});
        }
        int place = 1;
        for (auto &v : m_values) {
            const int holders = v.second;
            v.second = place; // from now on: the place of that score
            place += holders;
        }
        const int stride = m_counts.places + 1;
        for (const auto &c : m_candidates) {
            if (c.first < cut)
                continue;
            size_t i = 0;
            while (m_values[i].first != c.first)
                ++i;
            const int p = m_values[i].second;
            if (p <= places)
                ++m_counts.finish[size_t(c.second) * size_t(stride) + size_t(p)];
        }
    }

    std::vector<std::pair<double, int>> m_values;
    static constexpr int kBlock = 32;
    std::vector<double> m_blockMax;
    const Plan &m_plan;
    const Field &m_field;
    const ScoringSystemClass &m_engine;
    const int m_payout;
    Counts &m_counts;
    const std::atomic<bool> *m_cancel;
    std::atomic<qint64> &m_done;
    bool m_stop = false;
    std::vector<std::vector<double>> m_run;
    std::vector<std::vector<double>> m_best;
    std::vector<const double *> m_runPtr;
    std::vector<const double *> m_bestPtr;
    std::vector<qint32> m_winner;
    std::vector<double> m_scratch;
    std::vector<std::pair<double, int>> m_candidates;
};

} // namespace

QString ProgressLabel(qint32 teamsLeft, qint32 entryCount) {
    const qint64 c = teamsLeft >= 1 && teamsLeft <= 32 ? qint64(1) << (teamsLeft - 1) : 0;
    return QStringLiteral("Calculating %1 Possible Outcomes for %2 Brackets...").arg(c).arg(entryCount);
}

bool TryLockRun() {
    bool expected = false;
    return g_running.compare_exchange_strong(expected, true);
}

void UnlockRun() {
    g_running.store(false);
}

Result Run(const Input &input, const std::atomic<bool> *cancel, const ProgressFn &progress, int threads) {
    if (!TryLockRun()) {
        Result busy;
        busy.status = Result::Status::Busy;
        return busy;
    }
    Result result = RunLocked(input, cancel, progress, threads);
    UnlockRun();
    return result;
}

Result RunLocked(const Input &input, const std::atomic<bool> *cancel, const ProgressFn &progress,
                 int threads) {
    Result result;
    try {
        const QList<EntryClass> &entries = input.poolEntries;
        if (entries.isEmpty() || entries.at(0).UBoundPicks() < 63) {
            result.message = kFailedMessage;
            return result;
        }
        const int n = int(entries.size()) - 1;
        const int payout = qMax(input.payoutPlaces, 0);
        result.payoutPlaces = payout;
        result.message = input.settings.problem();

        ScoringSystemClass engine(entries.at(0), input.poolTeams, input.settings, input.topology);
        const Plan plan = makePlan(input);
        const int levels = int(plan.levels.size());

        Field field;
        field.n = n;
        field.picks.assign(size_t(levels), std::vector<double>(size_t(n)));
        for (int pass = 0; pass < 2; ++pass) {
            for (int p = 1; p <= n; ++p) {
                const EntryClass &e = entries.at(p);
                if (e.ziviRaz != (pass == 1))
                    continue;
                if (e.UBoundPicks() < 63) {
                    result.message = kFailedMessage;
                    return result;
                }
                const int i = int(field.poolPosition.size());
                field.poolPosition.push_back(p);
                field.base.push_back(e.bogus ? 0.0 : e.score);
                for (int l = 0; l < levels; ++l)
                    field.picks[size_t(l)][size_t(i)] =
                        e.bogus ? 0 : double(e.picks(plan.levels[size_t(l)].game));
            }
            if (pass == 0)
                field.regular = int(field.poolPosition.size());
        }

        const int maxGroup = qMax(field.regular, n - field.regular);
        const int countedPlaces = qMin(payout, maxGroup);
        std::vector<qint32> winners(size_t(levels), 0);
        const qint64 total = input.teamsLeft > 16 ? 0 : countOutcomes(plan, winners, 0);

        // Split the outcomes on the first levels' choices.
        std::vector<std::vector<int>> prefixes{{}};
        int splitDepth = 0;
        while (splitDepth < levels && splitDepth < 5) {
            std::vector<std::vector<int>> next;
            for (const auto &pre : prefixes)
                for (int c = 0; c < plan.levels[size_t(splitDepth)].candidateCount; ++c) {
                    auto p = pre;
                    p.push_back(c);
                    next.push_back(std::move(p));
                }
            prefixes = std::move(next);
            ++splitDepth;
        }
        if (total == 0)
            prefixes.clear();

        int workers = threads > 0 ? threads : int(std::thread::hardware_concurrency());
        workers = qBound(1, workers, qMax(1, int(prefixes.size())));

        std::vector<Counts> counts(static_cast<size_t>(workers));
        for (Counts &c : counts) {
            c.places = countedPlaces;
            c.finish.assign(size_t(n) * size_t(countedPlaces + 1), 0);
            c.best.assign(size_t(n), 0.0);
        }
        std::atomic<qint64> done{0};
        std::atomic<size_t> nextPrefix{0};
        std::atomic<bool> stop{false};
        std::atomic<bool> failed{false};
        const qint64 step = qMax<qint64>(1, total / 50);

        auto work = [&](int w) {
            try {
                Walker walker(plan, field, engine, countedPlaces, counts[size_t(w)], cancel, done);
                qint64 reported = 0;
                for (;;) {
                    if (stop.load())
                        return;
                    const size_t i = nextPrefix.fetch_add(1);
                    if (i >= prefixes.size())
                        return;
                    if (!walker.walk(prefixes[i])) {
                        stop.store(true);
                        return;
                    }
                    if (w == 0 && progress) {
                        const qint64 d = done.load();
                        if (d - reported >= step || d == total) {
                            reported = d;
                            progress(d, total);
                        }
                    }
                }
            } catch (...) {
                failed.store(true);
                stop.store(true);
            }
        };
        std::vector<std::thread> pool;
        for (int w = 1; w < workers; ++w)
            pool.emplace_back(work, w);
        work(0);
        for (std::thread &t : pool)
            t.join();

        if (failed.load()) {
            result.message = kFailedMessage;
            return result;
        }
        result.outcomes = done.load();
        if (stop.load() || (cancel && cancel->load() && result.outcomes < total)) {
            result.status = Result::Status::Cancelled;
            return result;
        }
        if (progress)
            progress(result.outcomes, total);

        result.ids.resize(n);
        result.finish.resize(n);
        result.bestPossScore.resize(n);
        for (int i = 0; i < n; ++i) {
            const int p = field.poolPosition[size_t(i)];
            QList<qint32> f(payout + 1, 0);
            double best = 0;
            for (const Counts &c : counts) {
                for (int k = 1; k <= countedPlaces; ++k)
                    f[k] += c.finish[size_t(i) * size_t(countedPlaces + 1) + size_t(k)];
                best = c.best[size_t(i)] > best ? c.best[size_t(i)] : best;
            }
            result.ids[p - 1] = entries.at(p).ID;
            result.finish[p - 1] = f;
            result.bestPossScore[p - 1] = best;
        }
        result.status = Result::Status::Completed;
        return result;
    } catch (const std::bad_alloc &) {
        result.status = Result::Status::Failed;
        result.message = kFailedMessage;
        return result;
    }
}

bool Apply(const Result &result, QList<EntryClass> &poolEntries) {
    if (result.status != Result::Status::Completed || poolEntries.size() != result.ids.size() + 1)
        return false;
    for (int p = 1; p < poolEntries.size(); ++p)
        if (poolEntries.at(p).ID != result.ids.at(p - 1))
            return false;
    const int places = result.payoutPlaces;
    for (int p = 1; p < poolEntries.size(); ++p) {
        EntryClass &e = poolEntries[p];
        if (e.finish.size() < places + 1)
            e.finish.resize(places + 1);
        for (int k = 1; k <= places; ++k)
            e.finish[k] = result.finish.at(p - 1).at(k);
        e.bestPossScore = result.bestPossScore.at(p - 1);
    }
    std::stable_sort(poolEntries.begin() + 1, poolEntries.end(),
                     [](const EntryClass &a, const EntryClass &b) { return a.ID < b.ID; });
    poss_calculated = true;
    return true;
}

} // namespace Possibilities
