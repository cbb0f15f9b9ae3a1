#include "core/model/EntryClass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "core/model/BracketTopology.h"
#include "core/model/ModelText.h"
#include "core/model/ScoringSystemClass.h"
#include "core/model/TeamClass.h"
#include "core/model/VectorClones.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/WorkerPool.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"

const QString EntryClass::kScoreErrorMessage =
    QStringLiteral("ERROR: Problem occured when calclulating score");

namespace {
const QString kPercentPattern = QStringLiteral("#0.0%");
const QChar kTab = u'\t';
} // namespace

EntryClass::EntryClass(int numberOfGames) {
    const int games = numberOfGames < 0 ? TallyhouseGlobals::kAppNumberOfGames : numberOfGames;
    picksArray.fill(0, games + 1);
    correctPicks.fill(false, games + 1);
}

qint32 EntryClass::picks(int game) const {
    return std::abs(picksArray.at(game));
}

void EntryClass::setPicks(int game, qint32 value) {
    picksArray[game] = value;
}

void EntryClass::picksAppend(qint32) {
    picksArray.append(0);
}

void EntryClass::ZeroPicksArray() {
    for (qint32 &p : picksArray) {
        p = 0;
        BackgroundTask::yield();
    }
}

QString EntryClass::ToString() const {
    QString text = name + email + tie + (bogus ? u"true" : u"false") + (ziviRaz ? u"true" : u"false");
    for (const QString &field : info) {
        text += field;
        BackgroundTask::yield();
    }
    for (int g = 0; g <= UBoundPicks(); ++g) {
        text += QString::number(picks(g));
        BackgroundTask::yield();
    }
    return text;
}

bool EntryClass::UpdateScores(const ScoringSystemClass &engine) {
    ScoreTable table = engine.scoreTable();
    return UpdateScores(table);
}

namespace {
// value when the condition holds, else +0.0, without a branch.
inline double onlyIf(bool condition, double value) {
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits &= quint64(0) - quint64(condition);
    std::memcpy(&value, &bits, sizeof bits);
    return value;
}
// The correct-pick percentage text, made once per (correct, counted) pair.
const QString &percentText(ScoreTable &table, int correct, int counted) {
    static const QString none = QStringLiteral("--");
    if (counted == 0)
        return none;
    const size_t slot = size_t(counted) * size_t(table.games + 1) + size_t(correct);
    if (table.percentTexts.size() <= slot)
        table.percentTexts.resize(size_t(table.games + 1) * size_t(table.games + 1));
    QString &text = table.percentTexts[slot];
    if (text.isNull())
        text = ModelText::formatNumber(double(correct) / double(counted), kPercentPattern);
    return text;
}
} // namespace

// Every sum starts at +0.0 and so never becomes -0.0: adding +0.0 for a game
// that gives nothing leaves it bit for bit as skipping that game would.
bool EntryClass::UpdateScores(ScoreTable &table) {
    score = 0;
    upsetsScore = 0;
    bestScore = 0;
    scores.fill(0, 7);
    const int games = table.games;
    if (correctPicks.size() < games + 1)
        correctPicks.resize(games + 1);
    bool *correctFlags = correctPicks.data();
    double *roundScores = scores.data();
    const qint32 *stored = picksArray.constData();
    const ScoreTable::Game *rows = table.game.data();
    const double *live = table.live.data();
    const qint64 teamCount = table.teamCount;
    const int last = qMin(UBoundPicks(), games);
    double total = 0;
    double best = 0;
    double upsets = 0;
    int counted = 0;
    int correct = 0;
    bool whole = true;
    const bool dontCounts = table.dontCountsInPct;
    for (int g = 1; g <= last; ++g) {
        const ScoreTable::Game &row = rows[g];
        const qint32 pick = stored[g];
        if (row.winner != 0) {
            // Without branches on the pick: a wrong pick adds +0.0.
            const bool right = pick == row.winner;
            correctFlags[g] = right;
            const double points = onlyIf(right, row.total);
            total += points;
            best += points;
            roundScores[row.round] += onlyIf(right, row.scores);
            upsets += onlyIf(right, row.upsets);
            correct += int(right);
            counted += int(right | (pick >= 0) | dontCounts);
        } else {
            correctFlags[g] = false;
            const qint64 t = pick < 0 ? -qint64(pick) : qint64(pick);
            if (t >= teamCount) {
                whole = false; // a pick outside the team list: the fields so far are kept
                break;
            }
            best += live[row.live + 2 * t];
            best += live[row.live + 2 * t + 1];
        }
    }
    score = total;
    bestScore = best;
    upsetsScore = upsets;
    if (whole && last < games) {
        correctFlags[last + 1] = false; // an entry with fewer picks than games
        whole = false;
    }
    if (!whole)
        return false;
    correctPicksPct = percentText(table, correct, counted);
    return true;
}

namespace {
// Games are held at position g - 1; positions past the last scored game are
// never right and never counted.
constexpr int kGames = BracketTopology::kNumberOfGames;

// The table in whole steps of 2^-shift, for the common case where every point
// is such a multiple and no sum can come near 2^31 steps. Then every partial
// sum of the game-by-game scoring is a whole number of steps below 2^53 and so
// exact in a double: the sums do not depend on the order of the additions,
// and 32-bit integer sums in any order, converted back, are the very same
// numbers. Each entry is then scored by a few plain loops of fixed length over
// all positions, which the compiler vectorises. An open game adds nothing but
// to the best score.
struct StepTable {
    int shift = 0;
    int games = 0;
    qint32 dontCounts = 0; // all bits set when picks that do not count are counted
    // Per position; `decided` has all bits set for a decided game.
    alignas(32) qint32 winner[kGames] = {};
    alignas(32) qint32 decided[kGames] = {};
    alignas(32) qint32 total[kGames] = {};
    alignas(32) qint32 scores[kGames] = {};
    alignas(32) qint32 upsets[kGames] = {};
    // The open games' positions, and what a pick of team t adds to the best
    // score in the k-th open game: element openRow[k] + t of live.
    std::vector<qint32> openPosition;
    std::vector<qint32> openRow;
    std::vector<qint32> live;
    quint32 teamCount = 0;
};

// The least shift that makes v a whole number of steps; 17 when none up to 16
// does (also for a value that is not finite).
int stepsNeeded(double v) {
    double scaled = v;
    for (int shift = 0; shift <= 16; ++shift, scaled *= 2) // a power of two: exact
        if (scaled == std::trunc(scaled))
            return shift;
    return 17;
}

// Fills steps from the table; false when some point is not a whole number of
// small steps or the sums could grow too large.
bool makeSteps(const ScoreTable &table, StepTable &steps) {
    const int games = table.games;
    if (games > BracketTopology::kNumberOfGames || table.teamCount < 0)
        return false;
    int shift = 0;
    double largest = 0; // the largest sum of magnitudes any score can reach
    for (int g = 1; g <= games; ++g) {
        const ScoreTable::Game &row = table.game[size_t(g)];
        if (row.winner != 0) {
            for (double v : {row.total, row.scores, row.upsets})
                shift = qMax(shift, stepsNeeded(v));
            largest += qMax(std::fabs(row.total), qMax(std::fabs(row.scores), std::fabs(row.upsets)));
            continue;
        }
        double most = 0;
        const double *add = table.live.data() + row.live;
        for (qint64 t = 0; t < 2 * qint64(table.teamCount); t += 2) {
            shift = qMax(shift, qMax(stepsNeeded(add[t]), stepsNeeded(add[t + 1])));
            most = qMax(most, std::fabs(add[t]) + std::fabs(add[t + 1]));
        }
        largest += most;
    }
    // Larger shifts only make the sums larger: the least whole shift decides.
    if (shift > 16 || !(std::ldexp(largest, shift) < std::ldexp(1.0, 30)))
        return false;
    const double unit = std::ldexp(1.0, shift);
    auto toSteps = [unit](double v) { return qint32(v * unit); };
    steps.shift = shift;
    steps.games = games;
    steps.dontCounts = table.dontCountsInPct ? -1 : 0;
    steps.teamCount = quint32(table.teamCount);
    for (int g = 1; g <= games; ++g) {
        const ScoreTable::Game &row = table.game[size_t(g)];
        const int k = g - 1;
        steps.winner[k] = row.winner;
        if (row.winner == 0) {
            steps.openPosition.push_back(k);
            steps.openRow.push_back(qint32(steps.live.size()));
            const double *add = table.live.data() + row.live;
            for (qint64 t = 0; t < table.teamCount; ++t)
                steps.live.push_back(toSteps(add[2 * t]) + toSteps(add[2 * t + 1]));
            continue;
        }
        steps.decided[k] = -1;
        steps.total[k] = toSteps(row.total);
        steps.scores[k] = toSteps(row.scores);
        steps.upsets[k] = toSteps(row.upsets);
        if (row.round != BracketTopology::gameRound(g))
            return false; // round sums below take the bracket's own rounds
    }
    return true;
}

struct StepSums {
    qint32 total = 0;
    qint32 best = 0;
    qint32 upsets = 0;
    qint32 rounds[7] = {};
    int correct = 0;
    int counted = 0;
};

// The sum of positions from to last of a.
template <int from, int last> qint32 runSum(const qint32 *a) {
    qint32 sum = 0;
    for (int k = from; k <= last; ++k)
        sum += a[k];
    return sum;
}

// One entry against the step table: p holds the picks by position (all
// kGames of them) and right01 receives the flags by position; false (nothing
// written) when an open game's pick is not in the team list.
inline bool scorePositions(const StepTable &s, const qint32 *p, bool *right01, StepSums &out) {
    qint32 live = 0;
    quint32 outside = 0;
    const qint32 *open = s.openPosition.data();
    const qint32 *row = s.openRow.data();
    const qint32 *add = s.live.data();
    const quint32 teams = s.teamCount;
    const size_t openGames = s.openPosition.size();
    if (openGames != 0 && teams == 0)
        return false; // every open game's pick is outside an empty list
    for (size_t k = 0; k < openGames; ++k) {
        const qint32 v = p[open[k]];
        const quint32 t = v < 0 ? 0u - quint32(v) : quint32(v);
        outside |= quint32(t >= teams);
        live += add[row[k] + qint32(t < teams ? t : 0u)];
    }
    if (outside != 0)
        return false;
    // All bits set where the pick is a decided game's winner.
    alignas(32) qint32 right[kGames];
    for (int k = 0; k < kGames; ++k)
        right[k] = (p[k] == s.winner[k] ? -1 : 0) & s.decided[k];
    qint32 total = 0, upsets = 0, correct = 0, counted = 0;
    for (int k = 0; k < kGames; ++k) {
        total += s.total[k] & right[k];
        upsets += s.upsets[k] & right[k];
        correct -= right[k];
        counted -= s.decided[k] & (right[k] | (p[k] >= 0 ? -1 : 0) | s.dontCounts);
    }
    alignas(32) qint32 round[kGames];
    for (int k = 0; k < kGames; ++k)
        round[k] = s.scores[k] & right[k];
    // The bracket's rounds are fixed runs of games (position = game - 1).
    static_assert(kGames == 67);
    out.rounds[1] = runSum<0, 31>(round);
    out.rounds[2] = runSum<32, 47>(round);
    out.rounds[3] = runSum<48, 55>(round);
    out.rounds[4] = runSum<56, 59>(round);
    out.rounds[5] = runSum<60, 61>(round);
    out.rounds[6] = round[62];
    out.rounds[0] = runSum<63, 66>(round);
    for (int k = 0; k < kGames; ++k)
        right01[k] = right[k] != 0;
    out.total = total;
    out.best = total + live;
    out.upsets = upsets;
    out.correct = correct;
    out.counted = counted;
    return true;
}

// One entry's picks (element g for game g, at least s.games + 1 of them)
// against the step table, its flags written to flags[1] to flags[s.games].
TH_VECTOR_CLONES bool scoreInSteps(const StepTable &s, const qint32 *pick, bool *flags, StepSums &out) {
    const int games = s.games;
    if (games == kGames) // the common case: read and written in place
        return scorePositions(s, pick + 1, flags + 1, out);
    // Fewer games: the missing positions read as no pick and are never
    // decided.
    qint32 p[kGames] = {};
    bool right01[kGames];
    std::copy(pick + 1, pick + 1 + games, p);
    if (!scorePositions(s, p, right01, out))
        return false;
    std::copy(right01, right01 + games, flags + 1);
    return true;
}

// Every correct-pick percentage text for `games` games, element
// counted * (games + 1) + correct as in the table's own list; made once per
// program and then only read, from any thread.
const std::vector<QString> &allPercentTexts(int games) {
    static std::mutex lock;
    static std::map<int, std::vector<QString>> made;
    const std::lock_guard<std::mutex> guard(lock);
    std::vector<QString> &texts = made[games];
    if (texts.empty()) {
        texts.resize(size_t(games + 1) * size_t(games + 1));
        texts[0] = QStringLiteral("--");
        for (int counted = 1; counted <= games; ++counted)
            for (int correct = 0; correct <= counted; ++correct)
                texts[size_t(counted) * size_t(games + 1) + size_t(correct)] =
                    ModelText::formatNumber(double(correct) / double(counted), kPercentPattern);
    }
    return texts;
}

// How many entries ahead the rescore asks for an entry's picks and flags:
// each entry keeps them in blocks of their own, so without this every entry
// starts with a wait on memory.
constexpr qsizetype kAhead = 8;

void prefetchEntry(const EntryClass &e) {
    const char *picks = reinterpret_cast<const char *>(e.picksArray.constData());
    for (qsizetype offset = 0; offset < e.picksArray.size() * qsizetype(sizeof(qint32)); offset += 64)
        __builtin_prefetch(picks + offset);
    __builtin_prefetch(e.correctPicks.constData(), 1);
    __builtin_prefetch(e.scores.constData(), 1);
}

void setText(QString &field, const QString &text) {
    // An equal text is left alone: comparing is cheaper than sharing, and a
    // text already shared with the table needs no comparing at all.
    if (field.constData() == text.constData() && field.size() == text.size())
        return;
    if (field != text)
        field = text;
}
} // namespace

bool EntryClass::UpdateScores(QList<EntryClass> &entries, ScoreTable &table, int threads) {
    StepTable steps;
    if (makeSteps(table, steps)) {
        const int games = steps.games;
        const double unit = std::ldexp(1.0, -steps.shift);
        const qsizetype n = entries.size();
        // Entries scored alone afterwards: too few picks, or a pick outside
        // the team list.
        std::vector<char> alone(size_t(n), 1);
        const std::vector<QString> &texts = allPercentTexts(games);
        EntryClass *all = entries.data();
        auto scoreRange = [&](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i) {
                EntryClass &e = all[i];
                if (i + kAhead < to)
                    prefetchEntry(all[i + kAhead]);
                if (e.UBoundPicks() < games)
                    continue;
                if (e.correctPicks.size() < games + 1)
                    e.correctPicks.resize(games + 1);
                StepSums sums;
                if (!scoreInSteps(steps, e.picksArray.constData(), e.correctPicks.data(), sums))
                    continue;
                // Whole steps times a power of two: exact.
                e.score = double(sums.total) * unit;
                e.bestScore = double(sums.best) * unit;
                e.upsetsScore = double(sums.upsets) * unit;
                e.scores.resize(7);
                double *rounds = e.scores.data();
                for (int r = 0; r < 7; ++r)
                    rounds[r] = double(sums.rounds[r]) * unit;
                // correct <= counted <= games; no counted pick reads "--".
                setText(e.correctPicksPct,
                        texts[size_t(sums.counted) * size_t(games + 1) + size_t(sums.correct)]);
                alone[size_t(i)] = 0;
            }
        };
        // Entries are independent: large pools are split among threads, each
        // writing only its own entries.
        constexpr qsizetype kPerThread = 2048;
        const qsizetype parts =
            qBound(qsizetype(1), qMin(qsizetype(qMin(threads, WorkerPool::maxParts())), n / kPerThread),
                   qsizetype(16));
        WorkerPool::run(int(parts), [&](int k) { scoreRange(n * k / parts, n * (k + 1) / parts); });
        // The entries that need it are scored alone here, on this thread.
        bool allWhole = true;
        for (qsizetype i = 0; i < n; ++i) {
            if (alone[size_t(i)]) {
                allWhole = all[i].UpdateScores(table) && allWhole;
                BackgroundTask::yield();
            }
        }
        return allWhole;
    }
    constexpr int kLanes = 4;
    const int games = table.games;
    const ScoreTable::Game *rows = table.game.data();
    const double *live = table.live.data();
    const qint64 teamCount = table.teamCount;
    const bool dontCounts = table.dontCountsInPct;
    bool allWhole = true;
    qsizetype next = 0;
    // Four entries at a time, each game of the four one after the other: the
    // four sums of each kind are independent, so the processor overlaps them,
    // while each entry's own sums keep the game order.
    EntryClass *lane[kLanes];
    auto scoreLanes = [&]() {
        const qint32 *stored[kLanes];
        bool flags[kLanes][BracketTopology::kNumberOfGames + 1];
        double total[kLanes] = {}, best[kLanes] = {}, upsets[kLanes] = {}, roundSum[kLanes] = {};
        double rounds[kLanes][7] = {};
        int counted[kLanes] = {}, correct[kLanes] = {};
        bool whole[kLanes];
        for (int j = 0; j < kLanes; ++j) {
            stored[j] = lane[j]->picksArray.constData();
            whole[j] = true;
        }
        int round = -1;
        for (int g = 1; g <= games; ++g) {
            const ScoreTable::Game &row = rows[g];
            if (row.winner != 0) {
                if (row.round != round) {
                    for (int j = 0; j < kLanes; ++j) {
                        if (round >= 0)
                            rounds[j][round] = roundSum[j];
                        roundSum[j] = rounds[j][row.round];
                    }
                    round = row.round;
                }
                for (int j = 0; j < kLanes; ++j) {
                    const qint32 pick = stored[j][g];
                    const bool right = pick == row.winner;
                    flags[j][g] = right;
                    const double points = onlyIf(right, row.total);
                    total[j] += points;
                    best[j] += points;
                    roundSum[j] += onlyIf(right, row.scores);
                    upsets[j] += onlyIf(right, row.upsets);
                    correct[j] += int(right);
                    counted[j] += int(right | (pick >= 0) | dontCounts);
                }
            } else {
                for (int j = 0; j < kLanes; ++j) {
                    const qint32 pick = stored[j][g];
                    const qint64 t = pick < 0 ? -qint64(pick) : qint64(pick);
                    const bool inList = t < teamCount;
                    whole[j] &= inList;
                    const qint64 at = row.live + 2 * (inList ? t : 0);
                    flags[j][g] = false;
                    best[j] += live[at];
                    best[j] += live[at + 1];
                }
            }
        }
        if (round >= 0)
            for (int j = 0; j < kLanes; ++j)
                rounds[j][round] = roundSum[j];
        for (int j = 0; j < kLanes; ++j) {
            EntryClass &e = *lane[j];
            if (!whole[j]) {
                // A pick outside the team list: scored alone, which keeps what
                // was written before the failing game as a failure does.
                e.UpdateScores(table);
                allWhole = false;
                continue;
            }
            e.score = total[j];
            e.bestScore = best[j];
            e.upsetsScore = upsets[j];
            e.scores.resize(7);
            std::copy(rounds[j], rounds[j] + 7, e.scores.begin());
            if (e.correctPicks.size() < games + 1)
                e.correctPicks.resize(games + 1);
            std::copy(flags[j] + 1, flags[j] + games + 1, e.correctPicks.begin() + 1);
            e.correctPicksPct = percentText(table, correct[j], counted[j]);
        }
    };
    int filled = 0;
    for (; next < entries.size(); ++next) {
        EntryClass &e = entries[next];
        if (e.UBoundPicks() < games || games > BracketTopology::kNumberOfGames) {
            allWhole = e.UpdateScores(table) && allWhole;
        } else {
            lane[filled++] = &e;
            if (filled == kLanes) {
                scoreLanes();
                filled = 0;
            }
        }
        BackgroundTask::yield();
    }
    for (int j = 0; j < filled; ++j)
        allWhole = lane[j]->UpdateScores(table) && allWhole;
    return allWhole;
}

qint32 EntryClass::GetBestFinish() const {
    for (int k = 1; k < finish.size(); ++k) {
        BackgroundTask::yield();
        if (finish.at(k) != 0)
            return k;
    }
    return 0;
}

qint32 EntryClass::GetFirstPoss() const {
    return finish.size() > 1 ? finish.at(1) : 0;
}

EntryClass::FinishFigures EntryClass::finishFigures(qint32 teamsLeft, qint32 payoutPlaces) const {
    FinishFigures out;
    auto fill = [&out](qint32 best, qint64 first, qint64 money, qint64 outcomes) {
        out.cells =
            QStringList{best != 0 ? QString::number(best) : QStringLiteral("--"), QString::number(first),
                        ModelText::formatNumber(double(first) / double(outcomes), kPercentPattern),
                        QString::number(money),
                        ModelText::formatNumber(double(money) / double(outcomes), kPercentPattern)};
    };
    if (teamsLeft == 1) {
        // Decided: the standings' rank is the finish in the one outcome left.
        const qint32 place = bogus ? 0 : qint32(Globals::Val(rank));
        const bool paidPlace = place >= 1 && place <= payoutPlaces;
        fill(paidPlace ? place : 0, place == 1 ? 1 : 0, paidPlace ? 1 : 0, 1);
        out.maxScore = score;
        return out;
    }
    if (teamsLeft < 2 || teamsLeft > 16 || finishOutcomes <= 0) {
        out.cells = QStringList(5, QString());
        out.maxScore = bestScore;
        return out;
    }
    fill(GetBestFinish(), GetFirstPoss(), GetMoneyPoss(), finishOutcomes);
    out.maxScore = std::max(bestScore, bestPossScore);
    return out;
}

qint32 EntryClass::GetMoneyPoss() const {
    qint32 sum = 0;
    for (int k = 1; k < finish.size(); ++k) {
        sum += finish.at(k);
        BackgroundTask::yield();
    }
    return sum;
}

std::optional<double> EntryClass::rankMovement() const {
    const int k = int(base.size()) - 1;
    if (k < 2)
        return std::nullopt;
    return Globals::Val(base.at(k - 1)) - Globals::Val(base.at(k));
}

QString EntryClass::GetMovement(const QString &upImage, const QString &downImage) const {
    const std::optional<double> movement = rankMovement();
    if (!movement)
        return QStringLiteral("--");
    const double m = *movement;
    if (m == 0)
        return QStringLiteral("n/c");
    const QString amount = ModelText::formatNumber(m, QString());
    if (m > 0)
        return u"[+" + amount + u"] #image#" + upImage;
    return u"[" + amount + u"] #image#" + downImage;
}

QString EntryClass::pickCell(const QList<TeamClass> &teams, int game, qint32 team, bool markPicks) const {
    static const TeamClass noTeam;
    const TeamClass &t = team > 0 && team < teams.size() ? teams.at(team) : noTeam;
    QString cell = t.abbr;
    if (markPicks) {
        if (game < correctPicks.size() && correctPicks.at(game))
            cell += QStringLiteral("#correct#");
        else if (t.eliminated)
            cell += QStringLiteral("#strikethru#");
    }
    return cell + kTab;
}

QList<QPair<int, qint32>> EntryClass::finalFourPicks(bool compact) const {
    QList<QPair<int, qint32>> cells;
    if (!compact) {
        for (int g = 63; g >= 57; --g)
            cells.append({g, picks(g)});
        return cells;
    }
    for (int g : {67, 66, 65})
        cells.append({g, picks(g)});
    const qint32 c = picks(63);
    int rGame = picks(62) == c ? 61 : 62;
    const qint32 r = picks(rGame);
    int tGame = 57;
    while (tGame < 63 && (picks(tGame) == c || picks(tGame) == r)) {
        ++tGame;
        BackgroundTask::yield();
    }
    const qint32 t = picks(tGame);
    int uGame = 57;
    while (uGame < 63 && (picks(uGame) == c || picks(uGame) == r || picks(uGame) == t)) {
        ++uGame;
        BackgroundTask::yield();
    }
    cells.append({63, c});
    cells.append({rGame, r});
    cells.append({tGame, t});
    cells.append({uGame, picks(uGame)});
    return cells;
}

QString EntryClass::GetNewFinalFourFormat(const QList<TeamClass> &teams, bool markPicks) const {
    QString cells;
    for (const auto &[game, team] : finalFourPicks(true))
        cells += pickCell(teams, game, team, markPicks);
    return cells;
}

QString EntryClass::GetDataSourceStandings(const QList<TeamClass> &teams, qint32 teamsLeft,
                                           bool withPossibilities, bool markPicks, const QString &nameSuffix,
                                           bool compactFinalFour, const QString &numberFormat,
                                           const QString &upImage, const QString &downImage) {
    QString row = rank + kTab + GetMovement(upImage, downImage) + kTab;
    row += name + (bogus ? QStringLiteral("#cellitalic#") : QString()) + nameSuffix + kTab;
    row += email + kTab;
    for (const QString &field : info) {
        row += Globals::ConvertCRs(field) + kTab;
        BackgroundTask::yield();
    }
    const FinishFigures figures = finishFigures(teamsLeft, qint32(finish.size()) - 1);
    bestScore = figures.maxScore;
    for (double v : {score, upsetsScore, bestScore})
        row += ModelText::formatNumber(v, numberFormat) + kTab;
    for (double v : scores) {
        row += ModelText::formatNumber(v, numberFormat) + kTab;
        BackgroundTask::yield();
    }
    if (compactFinalFour) {
        row += GetNewFinalFourFormat(teams, markPicks);
    } else {
        for (const auto &[game, team] : finalFourPicks(false)) {
            row += pickCell(teams, game, team, markPicks);
            BackgroundTask::yield();
        }
    }
    row += tie + kTab;
    row += (paid ? QStringLiteral("Paid") : QStringLiteral("Not Paid")) + kTab;
    if (!withPossibilities)
        return row;
    row += figures.cells.join(kTab);
    row += kTab + correctPicksPct;
    return row;
}
