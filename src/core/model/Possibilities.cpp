#include "core/model/Possibilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <numeric>
#include <type_traits>
#include <vector>

#include "core/model/ScoringSystemClass.h"
#include "core/model/VectorClones.h"
#include "core/platform/WorkerPool.h"

namespace Possibilities {

namespace {

// What an analysis reads of the entries, in their order: a result is for
// these entries only.
quint64 entriesKey(const QList<EntryClass> &entries) {
    // A value at a time, multiplied through 64 bits: 10,000 entries take a
    // few hundred microseconds.
    quint64 key = 14695981039346656037ULL;
    const auto mix = [&key](quint64 value) {
        key = (key ^ value) * 1099511628211ULL;
        key ^= key >> 29;
    };
    mix(quint64(entries.size()));
    for (const EntryClass &e : entries) {
        mix(quint64(qint64(e.ID)));
        mix((e.ziviRaz ? 1 : 0) | (e.bogus ? 2 : 0));
        quint64 bits = 0;
        static_assert(sizeof(bits) == sizeof(e.score));
        std::memcpy(&bits, &e.score, sizeof(bits));
        mix(bits);
        mix(quint64(e.picksArray.size()));
        for (const qint32 pick : e.picksArray)
            mix(quint64(qint64(pick)));
    }
    return key;
}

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

// out = run plus the points for the entries whose pick is the winner.
template <typename S> inline void addColumnBody(S *out, const S *run, const S *pick, S code, S pts, int n) {
    for (int i = 0; i < n; ++i)
        out[i] = run[i] + (pick[i] == code ? pts : S(0));
}
TH_VECTOR_CLONES void addColumn(qint32 *out, const qint32 *run, const qint32 *pick, qint32 code, qint32 pts,
                                int n) {
    addColumnBody(out, run, pick, code, pts, n);
}
TH_VECTOR_CLONES void addColumn(double *out, const double *run, const double *pick, double code, double pts,
                                int n) {
    addColumnBody(out, run, pick, code, pts, n);
}

// The number of entries that can still reach the bound.
template <typename S> inline int countReachingBody(const S *upper, S bound, int n) {
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += upper[i] >= bound ? 1 : 0;
    return count;
}
TH_VECTOR_CLONES int countReaching(const qint32 *upper, qint32 bound, int n) {
    return countReachingBody(upper, bound, n);
}
TH_VECTOR_CLONES int countReaching(const double *upper, double bound, int n) {
    return countReachingBody(upper, bound, n);
}

// The final scores of one outcome (pick null: no game added), the best running
// scores raised to them (when raise is set) and the highest score of every
// block of `block` entries.
template <typename S>
inline void finalScoresBody(S *f, S *best, S *blockTop, const S *run, const S *pick, S code, S pts, int n,
                            int block, bool raise) {
    for (int b = 0, k = 0; b < n; b += block, ++k) {
        const int m = qMin(block, n - b);
        S top = std::numeric_limits<S>::has_infinity ? -std::numeric_limits<S>::infinity()
                                                     : std::numeric_limits<S>::lowest();
        for (int i = b; i < b + m; ++i) {
            const S v = pick ? run[i] + (pick[i] == code ? pts : S(0)) : run[i];
            f[i] = v;
            top = v > top ? v : top;
        }
        if (raise)
            for (int i = b; i < b + m; ++i)
                best[i] = f[i] > best[i] ? f[i] : best[i];
        blockTop[k] = top;
    }
}
TH_VECTOR_CLONES void finalScores(qint32 *f, qint32 *best, qint32 *blockTop, const qint32 *run,
                                  const qint32 *pick, qint32 code, qint32 pts, int n, int block, bool raise) {
    finalScoresBody(f, best, blockTop, run, pick, code, pts, n, block, raise);
}
TH_VECTOR_CLONES void finalScores(double *f, double *best, double *blockTop, const double *run,
                                  const double *pick, double code, double pts, int n, int block, bool raise) {
    finalScoresBody(f, best, blockTop, run, pick, code, pts, n, block, raise);
}

// The teams that can win each walked game, in the order the walk tries them.
std::vector<std::vector<qint32>> possibleWinners(const Plan &plan) {
    std::vector<std::vector<qint32>> w(plan.levels.size());
    for (size_t l = 0; l < plan.levels.size(); ++l) {
        const Level &lv = plan.levels[l];
        if (lv.feederLevel[0] < 0) {
            w[l].assign(lv.fixed, lv.fixed + lv.candidateCount);
            continue;
        }
        for (int f = 0; f < 2; ++f)
            for (qint32 t : w[size_t(lv.feederLevel[f])])
                if (!lv.alreadyScored || t == lv.fixed[0])
                    w[l].push_back(t);
    }
    return w;
}

// The entries as the walk reads them: column by column (one column per walked
// game), regular entries first, then the quick picks. A pick is held as the
// code of the team it names among the teams that can win a walked game (0: a
// team that cannot, so it never matches), in the score's own type so that the
// comparison and the addition run side by side in vector registers.
template <typename S> struct Field {
    int n = 0;
    int regular = 0;
    std::vector<S> base;
    std::vector<std::vector<S>> picks; // per level, per entry
    // When entries may be dropped: per level, per team code, the most that
    // team can earn by winning that level's game (empty otherwise).
    std::vector<std::vector<S>> most;
};

// Points as the walk adds them. With every score and every point a whole
// multiple of 2^-shift and all sums far below 2^31 of those steps, the exact
// sums are whole numbers of steps; the doubles of the literal algorithm hold
// every such partial sum exactly (53-bit significand), so adding whole steps in
// 32-bit integers gives the very same numbers, compares the same and converts
// back exactly. Otherwise the walk adds doubles in the literal order: each
// path adds the games from the first walked one to the final, as it does.
struct Scale {
    bool exact = false;
    int shift = 0;
};

// Counts of one worker: places of each entry, and its best running score.
template <typename S> struct Counts {
    int places = 0;             // counted places, at most the group size
    std::vector<qint32> finish; // entry * (places + 1) + place
    std::vector<S> best;
};

// The k-th highest of the m values (counted with repeats; 1 <= k <= m), kept
// in a short sorted list: quicker than a selection for the few paid places.
template <typename S> S kthHighest(const S *v, size_t m, int k, std::vector<S> &top) {
    top.assign(v, v + k);
    std::sort(top.begin(), top.end(), std::greater<S>());
    S *t = top.data();
    for (size_t i = size_t(k); i < m; ++i) {
        const S x = v[i];
        if (!(x > t[k - 1]))
            continue;
        int j = k - 1;
        for (; j > 0 && t[j - 1] < x; --j)
            t[j] = t[j - 1];
        t[j] = x;
    }
    return t[k - 1];
}

template <typename S> S lowest() {
    return std::numeric_limits<S>::has_infinity ? -std::numeric_limits<S>::infinity()
                                                : std::numeric_limits<S>::lowest();
}

// The walk over the outcomes: depth first, one game per level, every entry's
// running score kept per level so that an outcome costs one pass over the
// entries for its last game.
template <typename S> class Walker {
public:
    Walker(const Plan &plan, const Field<S> &field, const std::vector<qint32> &teams,
           const ScoringSystemClass &engine, const Scale &scale, bool trackEveryGame, int payoutPlaces,
           Counts<S> &counts, const std::atomic<bool> *cancel, std::atomic<qint64> &done)
        : m_plan(plan), m_field(field), m_teams(teams), m_engine(engine), m_scale(scale),
          m_trackEveryGame(trackEveryGame), m_payout(payoutPlaces), m_counts(counts), m_cancel(cancel),
          m_done(done) {
        const size_t levels = plan.levels.size();
        m_run.assign(levels + 1, std::vector<S>(size_t(field.n)));
        m_winner.assign(levels, 0);
        m_final.resize(size_t(field.n));
        m_root.n = field.n;
        m_root.regular = field.regular;
        m_root.picks.resize(levels);
        for (size_t l = 0; l < levels; ++l)
            m_root.picks[l] = field.picks[l].data();
        m_drop = !field.most.empty();
        if (m_drop) {
            chooseLeaders(m_root, field.base.data());
            m_frame.resize(levels);
            // The most every entry can reach: all its picks right.
            m_root.upperBase = field.base;
            for (size_t l = 0; l < levels; ++l)
                for (int i = 0; i < field.n; ++i)
                    m_root.upperBase[size_t(i)] += field.most[l][size_t(field.picks[l][size_t(i)])];
            m_upper.assign(levels + 1, std::vector<S>(size_t(field.n)));
            m_levelsOf.resize(teams.size() + 1);
            for (size_t l = 0; l < levels; ++l)
                for (size_t c = 0; c < field.most[l].size(); ++c)
                    if (field.most[l][c] != 0)
                        m_levelsOf[c].push_back(int(l));
        }
    }

    // Walks the outcomes whose first `prefix.size()` choices are given.
    bool walk(const std::vector<int> &prefix) {
        if (m_plan.levels.empty()) {
            leaf(m_root, m_field.base.data(), -1, S(0), 0);
            return !m_stop;
        }
        return step(0, m_root, m_field.base.data(), m_root.upperBase.data(), prefix);
    }

private:
    static constexpr int kBlock = 32;
    static constexpr int kDropLevelsLeft = 4;

    // The entries still walked below a node: all of them at the root; after
    // a drop, the survivors with their own copies of the columns they still
    // need. Columns are per level; position k of a column is entry id[k] of
    // the field (k itself at the root).
    struct Frame {
        int n = 0;
        int regular = 0; // the first `regular` are regular entries, then the quick picks
        const int *id = nullptr;
        std::vector<const S *> picks;
        std::vector<int> leaders[2]; // positions of the leading entries of each group
        std::vector<int> ids;
        std::vector<S> base;
        std::vector<S> upperBase; // the most each entry can still reach
        std::vector<std::vector<S>> columns;

        int fieldIndex(int k) const { return id ? id[k] : k; }
    };

    // Notes the best-placed entries of each group (by the scores `run`); any
    // set of entries of a group gives a lower bound of its paid scores.
    void chooseLeaders(Frame &fr, const S *run) const {
        const int kLeaders = 4 * m_payout + 16;
        for (int group = 0; group < 2; ++group) {
            const int begin = group == 0 ? 0 : fr.regular;
            const int end = group == 0 ? fr.regular : fr.n;
            std::vector<int> &lead = fr.leaders[group];
            lead.resize(size_t(end - begin));
            std::iota(lead.begin(), lead.end(), begin);
            if (int(lead.size()) > kLeaders) {
                std::nth_element(lead.begin(), lead.begin() + (kLeaders - 1), lead.end(),
                                 [run](int a, int b) { return run[a] > run[b]; });
                lead.resize(size_t(kLeaders));
            }
        }
    }

    // Drops the entries of `fr` that can no longer reach a paid place below
    // this node (level `level` next, scores `run`, the most each can still
    // reach `upper`): at least `payout` others of its group then score more in
    // every outcome, as no point ahead is below 0. Returns the frame of the
    // survivors, or `fr` when too few would go to be worth the copy.
    const Frame &prune(int level, const Frame &fr, const S *run, const S *upper) {
        S bound[2] = {lowest<S>(), lowest<S>()};
        for (int group = 0; group < 2; ++group) {
            const std::vector<int> &lead = fr.leaders[group];
            const int size = group == 0 ? fr.regular : fr.n - fr.regular;
            if (size <= m_payout || int(lead.size()) < m_payout)
                continue; // every entry of the group may place
            m_values.clear();
            for (int k : lead)
                m_values.push_back(run[k]);
            bound[group] = kthHighest(m_values.data(), m_values.size(), m_payout, m_scratch);
        }
        const int levels = int(m_plan.levels.size());
        const int kept = countReaching(upper, bound[0], fr.regular) +
                         countReaching(upper + fr.regular, bound[1], fr.n - fr.regular);
        // The copy costs about four instructions per entry and per kept entry
        // and column; vector passes cost about one per entry and outcome
        // below, which the copy saves for each entry dropped.
        const qint64 left = levels - level;
        const qint64 saved = qint64(fr.n - kept) << qMin<qint64>(left, 20);
        if (saved <= 4 * (fr.n + qint64(kept) * (left + 2)))
            return fr;
        Frame &next = m_frame[size_t(level)];
        next.n = kept;
        // The kept positions, without branches: each is written at the next
        // free place, which moves on only past a kept one.
        m_from.resize(size_t(fr.n) + 1);
        int j = 0;
        for (int k = 0; k < fr.regular; ++k) {
            m_from[size_t(j)] = k;
            j += upper[k] >= bound[0] ? 1 : 0;
        }
        next.regular = j;
        for (int k = fr.regular; k < fr.n; ++k) {
            m_from[size_t(j)] = k;
            j += upper[k] >= bound[1] ? 1 : 0;
        }
        m_from.resize(size_t(kept));
        next.ids.resize(size_t(kept));
        next.base.resize(size_t(kept));
        next.upperBase.resize(size_t(kept));
        for (int i = 0; i < kept; ++i) {
            const int k = m_from[size_t(i)];
            next.ids[size_t(i)] = fr.fieldIndex(k);
            next.base[size_t(i)] = run[k];
            next.upperBase[size_t(i)] = upper[k];
        }
        next.id = next.ids.data();
        next.columns.resize(size_t(levels));
        next.picks.assign(size_t(levels), nullptr);
        for (int l = level; l < levels; ++l) {
            std::vector<S> &p = next.columns[size_t(l)];
            p.resize(size_t(kept));
            const S *fromPicks = fr.picks[size_t(l)];
            for (int j = 0; j < kept; ++j)
                p[size_t(j)] = fromPicks[m_from[size_t(j)]];
            next.picks[size_t(l)] = p.data();
        }
        // The leaders that are kept lead on: those at or above the bound
        // always are.
        for (int group = 0; group < 2; ++group) {
            next.leaders[group].clear();
            for (int k : fr.leaders[group]) {
                const auto at = std::lower_bound(m_from.begin(), m_from.end(), k);
                if (at != m_from.end() && *at == k)
                    next.leaders[group].push_back(int(at - m_from.begin()));
            }
        }
        return next;
    }

    // The most each entry can still reach once `winner` has won the level's
    // game for `pts`: a pick of the winner there is worth just that, and the
    // loser's picks, there and later, nothing.
    const S *lowerUpper(int level, const S *upper, const Frame &fr, qint32 winner, S pts, qint32 loser) {
        S *out = m_upper[size_t(level) + 1].data();
        const size_t w = size_t(codeOf(winner));
        add(out, upper, fr.picks[size_t(level)], S(w), pts - m_field.most[size_t(level)][w], fr.n);
        if (loser != winner) {
            const size_t d = size_t(codeOf(loser));
            for (int l : m_levelsOf[d])
                if (l >= level)
                    add(out, out, fr.picks[size_t(l)], S(d), -m_field.most[size_t(l)][d], fr.n);
        }
        return out;
    }

    bool dropsAt(int level) const {
        return m_drop && level > 0 && level + kDropLevelsLeft <= int(m_plan.levels.size());
    }

    qint32 candidate(const Level &l, int choice) const {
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

    S points(const Level &l, qint32 c) const {
        const int g = l.game;
        const double pts = m_engine.valuesForGame(g, c, winnerOf(2 * g - 65), winnerOf(2 * g - 64)).total;
        if constexpr (std::is_same_v<S, double>)
            return pts;
        else
            return S(std::ldexp(pts, m_scale.shift));
    }

    bool step(int level, const Frame &parent, const S *run, const S *upper, const std::vector<int> &prefix) {
        const int levels = int(m_plan.levels.size());
        const Level &l = m_plan.levels[size_t(level)];
        // Dropping pays only with a few games still to walk below.
        const Frame *fr = &parent;
        if (dropsAt(level)) {
            fr = &prune(level, parent, run, upper);
            if (fr != &parent) {
                run = fr->base.data();
                upper = fr->upperBase.data();
            }
        }
        for (int choice = 0; choice < l.candidateCount; ++choice) {
            if (level < int(prefix.size()) && prefix[size_t(level)] != choice)
                continue;
            const qint32 c = candidate(l, choice);
            if (l.feederLevel[0] >= 0 && l.alreadyScored && c != l.fixed[0])
                continue; // contradicts the decided game
            m_winner[size_t(level)] = c;
            const S pts = l.alreadyScored ? S(0) : points(l, c);
            const S code = codeOf(c);
            const qint32 loser = l.candidateCount == 2 ? candidate(l, 1 - choice) : c;
            if (level + 1 == levels) {
                leaf(*fr, run, l.alreadyScored ? -1 : level, pts, code);
                if (m_stop)
                    return false;
                continue;
            }
            const S *next = run;
            if (!l.alreadyScored) {
                S *nr = m_run[size_t(level) + 1].data();
                add(nr, run, fr->picks[size_t(level)], code, pts, fr->n);
                next = nr;
            }
            if (m_trackEveryGame)
                raise(m_counts.best.data(), next, fr->n);
            const S *nextUpper = dropsAt(level + 1) ? lowerUpper(level, upper, *fr, c, pts, loser) : nullptr;
            if (!step(level + 1, *fr, next, nextUpper, prefix))
                return false;
        }
        return true;
    }

    // The code of a team in the pick columns: its position among the teams
    // that can win a walked game, from 1.
    S codeOf(qint32 team) const {
        for (size_t k = 0; k < m_teams.size(); ++k)
            if (m_teams[k] == team)
                return S(int(k) + 1);
        return S(0);
    }

    static void add(S *out, const S *run, const S *pick, S code, S pts, int n) {
        addColumn(out, run, pick, code, pts, n);
    }

    static void raise(S *best, const S *run, int n) {
        for (int i = 0; i < n; ++i)
            best[i] = run[i] > best[i] ? run[i] : best[i];
    }

    // One outcome: the last game's points (level < 0: none), the best scores,
    // then the places of each group.
    void leaf(const Frame &fr, const S *run, int level, S pts, S code) {
        const S *pick = level >= 0 ? fr.picks[size_t(level)] : nullptr;
        place(fr, run, pick, code, pts, 0, fr.regular);
        place(fr, run, pick, code, pts, fr.regular, fr.n);
        m_done.fetch_add(1, std::memory_order_relaxed);
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            m_stop = true;
    }

    // Competition places within [begin, end): 1 + the number of strictly
    // higher scores, counted for the paid places only. A first pass adds the
    // last game and notes the highest score of every block of entries; the
    // places-th highest of those block highs bounds every paid score from
    // below, so the second pass looks only into the few blocks that reach it,
    // and the entries found are placed from a short sorted list.
    void place(const Frame &fr, const S *run, const S *pick, S code, S pts, int begin, int end) {
        const int places = m_payout;
        S *best = m_counts.best.data();
        S *f = m_final.data();
        const int blocks = (end - begin + kBlock - 1) / kBlock;
        m_blockTop.resize(size_t(blocks));
        // With no game left to walk the scores are ranked as they stand, and
        // no best possible score is found; when entries are dropped it is
        // found apart.
        finalScores(f + begin, best + begin, m_blockTop.data(), run + begin, pick ? pick + begin : nullptr,
                    code, pts, end - begin, kBlock, !m_plan.levels.empty() && !m_drop);
        if (places <= 0 || begin >= end)
            return;
        S bound = lowest<S>();
        if (int(m_blockTop.size()) > places) {
            bound = kthHighest(m_blockTop.data(), m_blockTop.size(), places, m_scratch);
        }
        m_candidates.clear();
        for (size_t k = 0; k < m_blockTop.size(); ++k) {
            if (m_blockTop[k] < bound)
                continue;
            const int b = begin + int(k) * kBlock;
            const int stop = qMin(b + kBlock, end);
            for (int i = b; i < stop; ++i)
                if (f[i] >= bound)
                    m_candidates.push_back({f[i], i});
        }
        if (int(m_candidates.size()) > places)
            tighten(places);
        std::sort(m_candidates.begin(), m_candidates.end(),
                  [](const auto &x, const auto &y) { return x.first > y.first; });
        const int stride = m_counts.places + 1;
        int placeOf = 1;
        for (size_t k = 0; k < m_candidates.size(); ++k) {
            if (k > 0 && m_candidates[k].first != m_candidates[k - 1].first)
                placeOf = int(k) + 1;
            if (placeOf > places)
                break;
            ++m_counts
                  .finish[size_t(fr.fieldIndex(m_candidates[k].second)) * size_t(stride) + size_t(placeOf)];
        }
    }

    // Keeps the candidates at or above the places-th highest and returns it.
    S tighten(int places) {
        m_values.clear();
        for (const auto &c : m_candidates)
            m_values.push_back(c.first);
        const S cut = kthHighest(m_values.data(), m_values.size(), places, m_scratch);
        m_candidates.erase(std::remove_if(m_candidates.begin(), m_candidates.end(),
                                          [cut](const auto &c) { return c.first < cut; }),
                           m_candidates.end());
        return cut;
    }

    const Plan &m_plan;
    const Field<S> &m_field;
    const std::vector<qint32> &m_teams;
    const ScoringSystemClass &m_engine;
    const Scale m_scale;
    const bool m_trackEveryGame;
    const int m_payout;
    Counts<S> &m_counts;
    const std::atomic<bool> *m_cancel;
    std::atomic<qint64> &m_done;
    bool m_stop = false;
    std::vector<std::vector<S>> m_run;
    std::vector<qint32> m_winner;
    std::vector<S> m_final;
    std::vector<S> m_blockTop;
    std::vector<S> m_scratch;
    std::vector<S> m_values;
    std::vector<std::pair<S, int>> m_candidates;
    Frame m_root;
    std::vector<Frame> m_frame; // per level: the survivors of the last drop there
    bool m_drop = false;
    std::vector<std::vector<S>> m_upper;      // per level, like m_run: the most each entry can reach
    std::vector<std::vector<int>> m_levelsOf; // per team code: the levels where it can earn points
    std::vector<int> m_from;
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

namespace {

// What the walk needs besides the typed entries.
struct Setup {
    const Input *input = nullptr;
    const ScoringSystemClass *engine = nullptr;
    Plan plan;
    std::vector<qint32> teams; // the teams that can win a walked game; code = position + 1
    std::vector<int> poolPosition;
    std::vector<double> base;
    std::vector<std::vector<qint32>> picks; // per level, per entry, as shown (0 for a bogus entry)
    int regular = 0;
    int payout = 0;
    Scale scale;
    bool trackEveryGame = false;
};

// Chooses exact steps when every point the walk can add and every starting
// score is a whole multiple of 2^-shift for a small shift and the largest
// possible sum stays far below 2^31 steps; and whether the best running score
// is always the final one (no negative point anywhere).
void chooseArithmetic(Setup &s) {
    std::vector<double> values = s.base;
    double largest = 0;
    for (double b : s.base)
        largest = qMax(largest, std::fabs(b));
    const std::vector<std::vector<qint32>> winners = possibleWinners(s.plan);
    for (size_t l = 0; l < s.plan.levels.size(); ++l) {
        const Level &lv = s.plan.levels[l];
        if (lv.alreadyScored)
            continue;
        std::vector<qint32> sides[2];
        for (int f = 0; f < 2; ++f) {
            if (lv.feederLevel[0] < 0)
                sides[f] = {lv.fixed[f]};
            else
                sides[f] = winners[size_t(lv.feederLevel[f])];
        }
        double most = 0;
        for (qint32 a : sides[0])
            for (qint32 b : sides[1])
                for (qint32 w : {a, b}) {
                    const double v = s.engine->valuesForGame(lv.game, w, a, b).total;
                    values.push_back(v);
                    most = qMax(most, std::fabs(v));
                    if (!(v >= 0))
                        s.trackEveryGame = true; // negative (or not a number)
                }
        largest += most;
    }
    for (int shift = 0; shift <= 16; ++shift) {
        const double limit = std::ldexp(1.0, 30);
        if (!(std::ldexp(largest, shift) < limit))
            return;
        bool whole = true;
        for (double v : values) {
            const double scaled = std::ldexp(v, shift);
            if (scaled != std::trunc(scaled)) {
                whole = false;
                break;
            }
        }
        if (whole) {
            s.scale.exact = true;
            s.scale.shift = shift;
            return;
        }
    }
}

template <typename S> S toSteps(double v, const Scale &scale) {
    if constexpr (std::is_same_v<S, double>)
        return v;
    else
        return S(std::ldexp(v, scale.shift));
}

// Per walked game, the candidates that can win it in an outcome that agrees
// with every decided game (none when there is no such outcome), and for each
// of them the side it comes from (0: the first feeder) and its position there.
struct Bracket {
    struct Candidate {
        qint32 team = 0;
        int side = 0;
        int at = 0;    // position in the side's feeder list; the choice for a first game
        int first = 0; // its first element of `points`
    };
    std::vector<std::vector<Candidate>> winners; // per level
    // Per level, the points of candidate w beating the candidate o of the
    // other side: element w.first + o. First games: element w.
    std::vector<std::vector<qint32>> points;
};

Bracket makeBracket(const Setup &s) {
    const Plan &plan = s.plan;
    const size_t levels = plan.levels.size();
    Bracket b;
    b.winners.resize(levels);
    b.points.resize(levels);
    auto steps = [&](int game, qint32 w, qint32 a, qint32 c) {
        return toSteps<qint32>(s.engine->valuesForGame(game, w, a, c).total, s.scale);
    };
    for (size_t l = 0; l < levels; ++l) {
        const Level &lv = plan.levels[l];
        std::vector<Bracket::Candidate> &w = b.winners[l];
        const int g = lv.game;
        if (lv.feederLevel[0] < 0) {
            auto key = [&plan](int game) { return game >= 0 && game <= 67 ? plan.key[game] : 0; };
            const qint32 a = key(2 * g - 65);
            const qint32 c = key(2 * g - 64);
            for (int k = 0; k < lv.candidateCount; ++k) {
                w.push_back({lv.fixed[k], 0, k, k});
                b.points[l].push_back(lv.alreadyScored ? 0 : steps(g, lv.fixed[k], a, c));
            }
            continue;
        }
        const auto &side0 = b.winners[size_t(lv.feederLevel[0])];
        const auto &side1 = b.winners[size_t(lv.feederLevel[1])];
        if (side0.empty() || side1.empty())
            continue; // no outcome reaches this game
        for (int f = 0; f < 2; ++f) {
            const auto &mine = f == 0 ? side0 : side1;
            const auto &other = f == 0 ? side1 : side0;
            for (size_t k = 0; k < mine.size(); ++k) {
                if (lv.alreadyScored && mine[k].team != lv.fixed[0])
                    continue;
                w.push_back({mine[k].team, f, int(k), int(b.points[l].size())});
                for (const Bracket::Candidate &o : other) {
                    const qint32 a = f == 0 ? mine[k].team : o.team;
                    const qint32 c = f == 0 ? o.team : mine[k].team;
                    b.points[l].push_back(lv.alreadyScored ? 0 : steps(g, mine[k].team, a, c));
                }
            }
        }
    }
    return b;
}

// For dropping entries during the walk: per level, per team code, the most
// that team can earn by winning the level's game, in steps.
std::vector<std::vector<qint32>> mostPerWin(const Setup &s, const Bracket &b) {
    const size_t levels = s.plan.levels.size();
    std::vector<std::vector<qint32>> most(levels, std::vector<qint32>(s.teams.size() + 1, 0));
    for (size_t l = 0; l < levels; ++l) {
        const auto &w = b.winners[l];
        for (size_t k = 0; k < w.size(); ++k) {
            const auto code =
                size_t(std::find(s.teams.begin(), s.teams.end(), w[k].team) - s.teams.begin()) + 1;
            const size_t end = k + 1 < w.size() ? size_t(w[k + 1].first) : b.points[l].size();
            for (size_t at = size_t(w[k].first); at < end; ++at)
                most[l][code] = qMax(most[l][code], b.points[l][at]);
        }
    }
    return most;
}

// The best final score of every entry over every outcome, in steps (lowest
// when no outcome agrees with the decided games): per game and per team
// that can win it, the most the entry can have gained in the games up to it.
// Steps are whole numbers, so the sums are those of the walk exactly.
std::vector<qint32> bestFinals(const Setup &s, const Bracket &b, const Field<qint32> &field) {
    const size_t levels = s.plan.levels.size();
    std::vector<std::vector<qint32>> winnerCode(levels);
    for (size_t l = 0; l < levels; ++l)
        for (const Bracket::Candidate &c : b.winners[l])
            winnerCode[l].push_back(
                qint32(std::find(s.teams.begin(), s.teams.end(), c.team) - s.teams.begin()) + 1);
    std::vector<qint32> best(size_t(field.n), lowest<qint32>());
    std::vector<std::vector<qint32>> gained(levels);
    for (int i = 0; i < field.n; ++i) {
        for (size_t l = 0; l < levels; ++l) {
            const Level &lv = s.plan.levels[l];
            const auto &w = b.winners[l];
            const qint32 pick = field.picks[l][size_t(i)];
            std::vector<qint32> &g = gained[l];
            g.assign(w.size(), 0);
            if (lv.feederLevel[0] < 0) {
                for (size_t k = 0; k < w.size(); ++k)
                    g[k] = pick == winnerCode[l][k] ? b.points[l][k] : 0;
                continue;
            }
            for (size_t k = 0; k < w.size(); ++k) {
                const int f = w[k].side;
                const std::vector<qint32> &mine = gained[size_t(lv.feederLevel[f])];
                const std::vector<qint32> &other = gained[size_t(lv.feederLevel[1 - f])];
                const bool right = pick == winnerCode[l][k];
                const qint32 *points = b.points[l].data() + w[k].first;
                qint32 most = lowest<qint32>();
                for (size_t o = 0; o < other.size(); ++o)
                    most = qMax(most, other[o] + (right ? points[o] : 0));
                g[k] = mine[size_t(w[k].at)] + most;
            }
        }
        const std::vector<qint32> &last = gained[levels - 1];
        if (!last.empty())
            best[size_t(i)] = field.base[size_t(i)] + *std::max_element(last.begin(), last.end());
    }
    return best;
}

template <typename S>
Result walkAll(const Setup &s, const std::atomic<bool> *cancel, const ProgressFn &progress, int threads) {
    Result result;
    const Input &input = *s.input;
    const QList<EntryClass> &entries = input.poolEntries;
    const int n = int(s.poolPosition.size());
    const int levels = int(s.plan.levels.size());
    const int payout = s.payout;
    result.payoutPlaces = payout;
    result.message = input.settings.problem();

    Field<S> field;
    field.n = n;
    field.regular = s.regular;
    field.base.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        field.base[size_t(i)] = toSteps<S>(s.base[size_t(i)], s.scale);
    field.picks.assign(size_t(levels), std::vector<S>(size_t(n), S(0)));
    for (int l = 0; l < levels; ++l) {
        const qint32 *pick = s.picks[size_t(l)].data();
        S *code = field.picks[size_t(l)].data();
        for (size_t k = 0; k < s.teams.size(); ++k) {
            const qint32 team = s.teams[k];
            for (int i = 0; i < n; ++i)
                code[i] = pick[i] == team ? S(int(k) + 1) : code[i];
        }
    }

    // With whole steps and no negative point, entries that can no longer
    // reach a paid place are dropped during the walk, and the best possible
    // scores are found apart.
    std::vector<S> bestApart;
    if constexpr (std::is_same_v<S, qint32>) {
        if (!s.trackEveryGame && payout > 0 && levels >= 4) {
            const Bracket bracket = makeBracket(s);
            field.most = mostPerWin(s, bracket);
            bestApart = bestFinals(s, bracket, field);
        }
    }
    const int maxGroup = qMax(field.regular, n - field.regular);
    const int countedPlaces = qMin(payout, maxGroup);
    std::vector<qint32> winners(size_t(levels), 0);
    const qint64 total = input.teamsLeft > 16 ? 0 : countOutcomes(s.plan, winners, 0);

    // Split the outcomes on the first levels' choices.
    std::vector<std::vector<int>> prefixes{{}};
    int splitDepth = 0;
    while (splitDepth < levels && splitDepth < 5) {
        std::vector<std::vector<int>> next;
        for (const auto &pre : prefixes)
            for (int c = 0; c < s.plan.levels[size_t(splitDepth)].candidateCount; ++c) {
                auto p = pre;
                p.push_back(c);
                next.push_back(std::move(p));
            }
        prefixes = std::move(next);
        ++splitDepth;
    }
    if (total == 0)
        prefixes.clear();

    int workers = threads > 0 ? threads : WorkerPool::maxParts();
    workers = qBound(1, workers, qMax(1, int(prefixes.size())));

    std::vector<Counts<S>> counts(static_cast<size_t>(workers));
    for (Counts<S> &c : counts) {
        c.places = countedPlaces;
        c.finish.assign(size_t(n) * size_t(countedPlaces + 1), 0);
        c.best.assign(size_t(n), lowest<S>());
    }
    if (!bestApart.empty())
        counts[0].best = bestApart;
    std::atomic<qint64> done{0};
    std::atomic<size_t> nextPrefix{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    const qint64 step = qMax<qint64>(1, total / 50);

    auto work = [&](int w) {
        try {
            Walker<S> walker(s.plan, field, s.teams, *s.engine, s.scale, s.trackEveryGame, countedPlaces,
                             counts[size_t(w)], cancel, done);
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
    WorkerPool::run(workers, work);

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
        const int p = s.poolPosition[size_t(i)];
        QList<qint32> f(payout + 1, 0);
        S top = lowest<S>();
        for (const Counts<S> &c : counts) {
            for (int k = 1; k <= countedPlaces; ++k)
                f[k] += c.finish[size_t(i) * size_t(countedPlaces + 1) + size_t(k)];
            top = c.best[size_t(i)] > top ? c.best[size_t(i)] : top;
        }
        // The best possible score starts at 0 and is raised only by a higher score.
        double best = 0;
        if (top != lowest<S>()) {
            double value = 0;
            if constexpr (std::is_same_v<S, double>)
                value = top;
            else
                value = std::ldexp(double(top), -s.scale.shift);
            best = value > best ? value : best;
        }
        result.ids[p - 1] = entries.at(p).ID;
        result.finish[p - 1] = f;
        result.bestPossScore[p - 1] = best;
    }
    result.entriesKey = entriesKey(entries);
    result.status = Result::Status::Completed;
    return result;
}

} // namespace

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
        ScoringSystemClass engine(entries.at(0), input.poolTeams, input.settings, input.topology);
        Setup s;
        s.input = &input;
        s.engine = &engine;
        s.plan = makePlan(input);
        s.payout = qMax(input.payoutPlaces, 0);
        const int levels = int(s.plan.levels.size());
        for (const std::vector<qint32> &w : possibleWinners(s.plan))
            for (qint32 t : w)
                if (std::find(s.teams.begin(), s.teams.end(), t) == s.teams.end())
                    s.teams.push_back(t);
        s.picks.assign(size_t(levels), {});
        for (int pass = 0; pass < 2; ++pass) {
            for (int p = 1; p <= n; ++p) {
                const EntryClass &e = entries.at(p);
                if (e.ziviRaz != (pass == 1))
                    continue;
                if (e.UBoundPicks() < 63) {
                    result.message = kFailedMessage;
                    return result;
                }
                s.poolPosition.push_back(p);
                s.base.push_back(e.bogus ? 0.0 : e.score);
                for (int l = 0; l < levels; ++l)
                    s.picks[size_t(l)].push_back(e.bogus ? 0 : e.picks(s.plan.levels[size_t(l)].game));
            }
            if (pass == 0)
                s.regular = int(s.poolPosition.size());
        }
        chooseArithmetic(s);
        if (s.scale.exact)
            return walkAll<qint32>(s, cancel, progress, threads);
        return walkAll<double>(s, cancel, progress, threads);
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
    // The same entries may hold other results, picks or scores by now.
    if (entriesKey(poolEntries) != result.entriesKey)
        return false;
    const int places = result.payoutPlaces;
    for (int p = 1; p < poolEntries.size(); ++p) {
        EntryClass &e = poolEntries[p];
        if (e.finish.size() < places + 1)
            e.finish.resize(places + 1);
        for (int k = 1; k <= places; ++k)
            e.finish[k] = result.finish.at(p - 1).at(k);
        e.bestPossScore = result.bestPossScore.at(p - 1);
        e.finishOutcomes = result.outcomes;
    }
    std::stable_sort(poolEntries.begin() + 1, poolEntries.end(),
                     [](const EntryClass &a, const EntryClass &b) { return a.ID < b.ID; });
    return true;
}

void Forget(QList<EntryClass> &poolEntries) {
    for (EntryClass &e : poolEntries) {
        std::fill(e.finish.begin(), e.finish.end(), 0);
        e.bestPossScore = 0;
        e.finishOutcomes = 0;
    }
}

} // namespace Possibilities
