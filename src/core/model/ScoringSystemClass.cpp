/*
 * Scores a pool against its key entry (The Results). m_slotTeam places the field into bracket
 * slots, then UpdateScoringParameters writes each game's key pick into that game's winner slot.
 * The two teams of a game are then read from the high and low seed slots under it. valuesForGame
 * turns the winner's and the opponents' seeds into total, scores and upset points, stored per game
 * in ScoreForGame, ScoreForGameScores and ScoreForGameUpsets. scoreTable packs these and, for open
 * games, per-team additions; ScoreAllEntries refreshes everything and passes the table to
 * EntryClass::UpdateScores. SetKey and SetTeams do not recompute, so UpdateScoringParameters must
 * run after them.
 */
#include "core/model/ScoringSystemClass.h"

#include "core/platform/BackgroundTask.h"
#include "core/store/TallyhouseGlobals.h"

#include <thread>

namespace {
constexpr int kGames = BracketTopology::kNumberOfGames;

// A game past the key's last pick counts as undecided (winner 0).
qint32 keyPick(const EntryClass &key, int game) {
    return game <= key.UBoundPicks() ? key.picks(game) : 0;
}

// The winner's seed equals one side's and the other side's seed is better.
bool isUpset(qint32 w, qint32 a, qint32 b) {
    // A 12 seed beating a 5 seed (w=12, a=12, b=5) is an upset; the 5 winning is not, and equal
    // seeds never are.
    return (w == a && b < w) || (w == b && a < w);
}
} // namespace

// Per-game arrays get kGames+1 elements with element 0 unused. placeField must run before
// SetPrefs, because SetPrefs ends in UpdateScoringParameters, which writes picks over the placed
// field.
ScoringSystemClass::ScoringSystemClass(const EntryClass &results, const QList<TeamClass> &teams,
                                       const ScoringSettings &settings, const BracketTopology &topology)
    : m_teams(&teams), m_topology(topology) {
    SetKey(results);
    ScoreForGame.fill(0, kGames + 1);
    ScoreForGameScores.fill(0, kGames + 1);
    ScoreForGameUpsets.fill(0, kGames + 1);
    ScoreSeedXround.fill(0, kGames + 1);
    UpsetSeeds.fill(0, kGames + 1);
    round_hash.fill(0, kGames + 1);
    placeField();
    SetPrefs(settings);
}

void ScoringSystemClass::SetKey(const EntryClass &key) {
    m_key = key;
}

// Only a pointer is kept, so the list must outlive this object or be replaced before the next
// scoring.
void ScoringSystemClass::SetTeams(const QList<TeamClass> &teams) {
    m_teams = &teams;
}

void ScoringSystemClass::SetPrefs(const ScoringSettings &settings) {
    m_settings = settings;
    prefUseBasicScoring = settings.useBasicScoring;
    prefUseSeedXround = settings.useSeedXround;
    prefUseUpsetPoints = settings.useUpsetPoints;
    prefUseUpsetSeeds = settings.useUpsetSeeds;
    prefUseDontCountsInPct = settings.useDontCountsInPct;
    prefIncludeUpsetsInTotal = settings.includeUpsetsInTotal;
    prefIncludeUpsetsInScores = settings.includeUpsetsInScores;
    Reset_Weighted_SeedXRound(settings.seedXWeights);
    UpdateScoringParameters(1);
}

// Uses the current settings as `previous`, so lists the store lacks stay as they were.
void ScoringSystemClass::SetPrefs(const FileClass &fc) {
    SetPrefs(ScoringSettings::fromStore(fc, m_settings));
}

void ScoringSystemClass::SetTopology(const BracketTopology &topology) {
    m_topology = topology;
    // Slots are reset to the initial field, and the key's picks are written over them again by the
    // next call.
    placeField();
    UpdateScoringParameters(1);
}

void ScoringSystemClass::placeField() {
    m_slotTeam.fill(0, BracketTopology::kSlotCount);
    for (int s = 0; s < BracketTopology::kSlotCount; ++s)
        m_slotTeam[s] = m_topology.initialTeam(s);
}

// Each game takes the seed X weight of its round; round_hash keeps that round for scoreTable.
void ScoringSystemClass::Reset_Weighted_SeedXRound(const QList<double> &weights) {
    for (int g = 1; g <= kGames; ++g) {
        const int r = BracketTopology::gameRound(g);
        ScoreSeedXround[g] = ScoringSettings::roundValue(weights, r);
        round_hash[g] = r;
    }
}

// Team ID 0 (no team) or an ID outside the team list has seed 0.
qint32 ScoringSystemClass::seedOf(qint32 teamId) const {
    return teamId > 0 && teamId < m_teams->size() ? m_teams->at(teamId).seed : 0;
}

bool ScoringSystemClass::PickIsUpset(int game) const {
    if (game < 1 || game > kGames)
        return false;
    const int w = m_topology.gameSlot(game);
    if (w == 0)
        return false; // a play-in game the pool does not use
    return isUpset(seedOf(m_slotTeam.at(w)), seedOf(m_slotTeam.at(m_topology.highSeed(w))),
                   seedOf(m_slotTeam.at(m_topology.lowSeed(w))));
}

double ScoringSystemClass::UpsetSeedScore_Buttons(int game) const {
    const int slot = m_topology.gameSlot(game);
    if (slot == 0)
        return 0;
    return valuesForGame(game, m_slotTeam.at(slot), m_slotTeam.at(m_topology.highSeed(slot)),
                         m_slotTeam.at(m_topology.lowSeed(slot)))
        .upsetSeedPoints;
}

void ScoringSystemClass::Set_UpsetSeeds_Scoring() {
    for (int g = 1; g <= kGames; ++g) {
        UpsetSeeds[g] = 0;
        // Games with no slot, or with no key pick in their winner slot, score no upset seed
        // points.
        if (m_slotTeam.at(m_topology.gameSlot(g)) != 0 && m_topology.gameSlot(g) != 0)
            UpsetSeeds[g] = UpsetSeedScore_Buttons(g);
    }
}

// Example with every flag and both include flags on: in a round with seed X weight 2, basic 10,
// upset seed differential 1 and every-upset 3, a 12 seed beats a 5 seed. Then d=7, total = 2*12 +
// 10 + 7 + 3 = 44, scores is also 44 and upsets is 10. upsetSeedPoints is always computed but only
// added when prefUseUpsetSeeds is on.
ScoringSystemClass::GameValues ScoringSystemClass::valuesForGame(int game, qint32 winner, qint32 teamA,
                                                                 qint32 teamB) const {
    GameValues v;
    const int r = BracketTopology::gameRound(game);
    const qint32 w = seedOf(winner);
    const qint32 a = seedOf(teamA);
    const qint32 b = seedOf(teamB);
    if (winner != 0) {
        qint32 d = 0;
        if (w == a && b < w)
            d = w - b;
        else if (w == b && a < w)
            d = w - a;
        v.upsetSeedPoints = double(d) * ScoringSettings::roundValue(m_settings.upsetSeedsScoring, r);
    }
    if (prefUseSeedXround) {
        v.total = ScoreSeedXround.at(game) * double(w);
        v.scores = v.total;
    }
    if (prefUseBasicScoring) {
        const double basic = ScoringSettings::roundValue(m_settings.scoringBasic, r);
        v.total += basic;
        v.scores += basic;
    }
    if (prefUseUpsetSeeds) {
        const double u = v.upsetSeedPoints;
        if (prefIncludeUpsetsInTotal)
            v.total += u;
        if (prefIncludeUpsetsInScores)
            v.scores += u;
        v.upsets += u;
    }
    if (prefUseUpsetPoints && isUpset(w, a, b)) {
        const double u = ScoringSettings::roundValue(m_settings.upsetScoring, r);
        if (prefIncludeUpsetsInTotal)
            v.total += u;
        if (prefIncludeUpsetsInScores)
            v.scores += u;
        v.upsets += u;
    }
    return v;
}

void ScoringSystemClass::UpdateScoringParameters(int firstGame) {
    // Every winner slot is written before any value is computed, so a later game's opponents
    // (earlier winner slots) are already in place. Games without a slot write into spare slot 0,
    // which is cleared next.
    for (int g = 1; g <= kGames; ++g)
        m_slotTeam[m_topology.gameSlot(g)] = keyPick(m_key, g);
    m_slotTeam[0] = 0; // the spare slot shows nothing
    Set_UpsetSeeds_Scoring();
    // All games are cleared, and only games from firstGame on are recomputed; earlier ones stay 0.
    for (int g = 1; g <= kGames; ++g) {
        ScoreForGame[g] = 0;
        ScoreForGameScores[g] = 0;
        ScoreForGameUpsets[g] = 0;
    }
    for (int g = qMax(firstGame, 1); g <= kGames; ++g) {
        const int slot = m_topology.gameSlot(g);
        // For a slotless game the opponents count as no team (seed 0), so only the winner's seed
        // and the round's basic value can score.
        const GameValues v =
            slot == 0 ? valuesForGame(g, keyPick(m_key, g), 0, 0)
                      : valuesForGame(g, keyPick(m_key, g), m_slotTeam.at(m_topology.highSeed(slot)),
                                      m_slotTeam.at(m_topology.lowSeed(slot)));
        ScoreForGame[g] = v.total;
        ScoreForGameScores[g] = v.scores;
        ScoreForGameUpsets[g] = v.upsets;
        BackgroundTask::yield();
    }
}

ScoreTable ScoringSystemClass::scoreTable(int numberOfGames) const {
    ScoreTable table;
    // A negative count uses the program-wide game count. Games beyond kGames get round 0 and no
    // live additions.
    table.games = numberOfGames < 0 ? TallyhouseGlobals::kAppNumberOfGames : numberOfGames;
    table.teamCount = qint32(m_teams->size());
    table.dontCountsInPct = prefUseDontCountsInPct;
    table.game.resize(size_t(table.games) + 1);
    for (int g = 1; g <= table.games; ++g) {
        ScoreTable::Game &row = table.game[size_t(g)];
        const bool inTables = g <= kGames;
        row.winner = keyPick(m_key, g);
        row.round = inTables ? round_hash.at(g) : 0;
        if (row.winner != 0) {
            row.total = ScoreForGame.at(g);
            row.scores = ScoreForGameScores.at(g);
            row.upsets = ScoreForGameUpsets.at(g);
            continue;
        }
        // An open game: what each team still alive may add to the best score.
        row.live = qint32(table.live.size());
        table.live.resize(table.live.size() + 2 * size_t(table.teamCount), 0.0);
        double *add = table.live.data() + row.live;
        for (qint32 t = 0; t < table.teamCount; ++t) {
            const TeamClass &team = m_teams->at(t);
            if (team.eliminated || !inTables)
                continue;
            if (prefUseSeedXround)
                add[2 * t] = ScoreSeedXround.at(g) * double(team.seed);
            if (prefUseBasicScoring)
                add[2 * t + 1] = ScoreForGame.at(g);
        }
    }
    return table;
}

// Scoring parameters are recomputed before the table is built. A settings problem takes precedence
// over the scoring error message, and threads <= 0 uses the machine's hardware thread count.
QString ScoringSystemClass::ScoreAllEntries(QList<EntryClass> &entries, int threads) {
    UpdateScoringParameters(1);
    QString message = settingsProblem();
    ScoreTable table = scoreTable();
    if (threads <= 0)
        threads = int(std::thread::hardware_concurrency());
    if (!EntryClass::UpdateScores(entries, table, threads) && message.isEmpty())
        message = EntryClass::kScoreErrorMessage;
    return message;
}
