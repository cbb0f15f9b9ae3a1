#pragma once

#include <QList>
#include <QString>

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/model/ScoringSettings.h"
#include "core/model/TeamClass.h"

#include <vector>

class FileClass;

// The points of every game for one key, one set of scoring settings and one
// team list, laid out for scoring many entries in one pass each: built once
// per rescore (ScoringSystemClass::scoreTable) and read by
// EntryClass::UpdateScores.
struct ScoreTable {
    struct Game {
        qint32 winner = 0; // the key's winner (as shown); 0 for an open game
        qint32 round = 0;
        double total = 0; // points of a correct pick: total, round and upset scores
        double scores = 0;
        double upsets = 0;
        qint32 live = 0; // open game: offset in `live` of its per-team additions
    };
    int games = 0; // games 1 to games are scored
    qint32 teamCount = 0;
    bool dontCountsInPct = true;
    std::vector<Game> game; // element g for game g
    // Per open game, two additions to the best score per team ID: its seed
    // times the round's weight, then the basic points of the game; each 0 when
    // that kind is off or the team is eliminated.
    std::vector<double> live;
    // The correct-pick percentage texts, element counted * (games + 1) + correct,
    // made on first use.
    std::vector<QString> percentTexts;
};

// Turns the scoring settings and a key bracket (The Results, or a hypothetical
// outcome) into per-game point tables, so that scoring an entry is one pass of
// table lookups. Games 1-67, element 0 of the per-game tables belongs to no game.
//
// The key is held as a copy: call SetKey again after The Results changes. The
// team list is held by reference (the pool's own list, whose seeds and
// eliminated flags are read as they stand) and must outlive the engine.
class ScoringSystemClass {
public:
    ScoringSystemClass(const EntryClass &results, const QList<TeamClass> &teams,
                       const ScoringSettings &settings, const BracketTopology &topology = BracketTopology());

    void SetKey(const EntryClass &key);
    void SetTeams(const QList<TeamClass> &teams);
    // Reloads every setting and rebuilds the tables from game 1.
    void SetPrefs(const ScoringSettings &settings);
    // Reloads the settings from the pool's store (ScoringSettings::fromStore).
    void SetPrefs(const FileClass &fc);
    // New slot wiring (First Four targets changed); rebuilds the tables from game 1.
    void SetTopology(const BracketTopology &topology);
    // Rebuilds the per-game tables; games before firstGame read 0.
    void UpdateScoringParameters(int firstGame);

    // The per-game points of the current tables, key and team list, for
    // numberOfGames games (-1: TallyhouseGlobals::kAppNumberOfGames).
    ScoreTable scoreTable(int numberOfGames = -1) const;

    // Rebuilds from game 1 and scores every entry (The Results included), a
    // large pool on up to `threads` threads (<= 0: as many as the machine has).
    // Returns the message to show once, empty when all went well.
    QString ScoreAllEntries(QList<EntryClass> &entries, int threads = 0);

    const EntryClass &Key() const { return m_key; }
    const QList<TeamClass> &teams() const { return *m_teams; }
    const ScoringSettings &settings() const { return m_settings; }
    const BracketTopology &topology() const { return m_topology; }
    // The message for a malformed scoring setting, empty when the settings are whole.
    QString settingsProblem() const { return m_settings.problem(); }
    // Team shown in each slot after the last rebuild: the key's winners in the
    // winner slots, the field in the first-round and play-in slots.
    const QList<qint32> &slotTeamIDs() const { return m_slotTeam; }

    // Points of game g (1-67) for a given winner and the two teams that played it,
    // in the same order of additions as the table rebuild.
    struct GameValues {
        double total = 0;
        double scores = 0;
        double upsets = 0;
        double upsetSeedPoints = 0; // seed difference times the round's weight, whether on or not
    };
    GameValues valuesForGame(int game, qint32 winner, qint32 teamA, qint32 teamB) const;
    // Seed of a team ID; 0 for the no-team record and for an ID outside the team list.
    qint32 seedOf(qint32 teamId) const;

    bool prefIncludeUpsetsInScores = false;
    bool prefIncludeUpsetsInTotal = true;
    bool prefUseBasicScoring = false;
    bool prefUseDontCountsInPct = true;
    bool prefUseSeedXround = false;
    bool prefUseUpsetPoints = false;
    bool prefUseUpsetSeeds = false;
    QList<qint32> round_hash;         // game -> round
    QList<double> ScoreForGame;       // per game: points added to the total score
    QList<double> ScoreForGameScores; // per game: points added to the round score
    QList<double> ScoreForGameUpsets; // per game: points added to the upset score
    QList<double> ScoreSeedXround;    // per game: seed-times-round weight of its round
    QList<double> UpsetSeeds;         // per game: seed-difference points as the key decided it

private:
    bool PickIsUpset(int game) const;
    double UpsetSeedScore_Buttons(int game) const;
    void Set_UpsetSeeds_Scoring();
    void Reset_Weighted_SeedXRound(const QList<double> &weights);
    void placeField();

    EntryClass m_key;
    const QList<TeamClass> *m_teams;
    ScoringSettings m_settings;
    BracketTopology m_topology;
    QList<qint32> m_slotTeam;
};
