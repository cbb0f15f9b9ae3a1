/*
 * Converts pools of the earlier edition in place and repairs don't-count picks, which are stored
 * as negative numbers. Check2011Compatibility pads the team list through PadTeams and shifts every
 * entry's picks down one game. It then moves the old play-in pick to the First Four game that
 * SetFirstFourFor2011 picks from the stored target slot, and writes the First Four text, the
 * scoring tables and the teams back to the store. The fill-to-results pair compares each entry
 * with entry 0, The Results, through the shared faulty test.
 */
#include "core/pool/PoolConversion.h"

#include <cstdlib>

#include "core/model/EntryClass.h"
#include "core/model/PoolRecords.h"
#include "core/model/PoolSettings.h"
#include "core/model/TeamClass.h"
#include "core/store/FileClass.h"

namespace PoolConversion {

namespace {
constexpr int kTeams = 68;
constexpr int kGames = 67;
constexpr int kEarlierGames = 64;
} // namespace

// Each quarter of the 64 slots maps to one of team IDs 65-68 and to that position in a four-field
// comma list. Example: slot 20 falls in 17-32, so teamId becomes 66 and the text is ",20,,".
QString SetFirstFourFor2011(qint32 slot, qint32 &teamId) {
    const QString n = QString::number(slot);
    if (slot >= 1 && slot <= 16) {
        teamId = 65;
        return n + QStringLiteral(",,,");
    }
    if (slot >= 17 && slot <= 32) {
        teamId = 66;
        return QStringLiteral(",") + n + QStringLiteral(",,");
    }
    if (slot >= 33 && slot <= 48) {
        teamId = 67;
        return QStringLiteral(",,") + n + QStringLiteral(",");
    }
    if (slot >= 49 && slot <= 64) {
        teamId = 68;
        return QStringLiteral(",,,") + n;
    }
    return QString();
}

void PadTeams(QList<TeamClass> &teams) {
    if (teams.isEmpty())
        teams.append(TeamClass());
    for (int i = int(teams.size()); i <= kTeams; ++i) {
        TeamClass team;
        team.ID = i;
        teams.append(team);
    }
}

void Check2011Compatibility(FileClass &store, QList<TeamClass> &teams, QList<EntryClass> &entries) {
    if (teams.size() - 1 == kTeams)
        return;
    PadTeams(teams);

    // Index 1 was the play-in game and 2-64 games 1-63: everything moves down one.
    for (EntryClass &entry : entries) {
        // Resizing first makes index 64 exist for the shift. std::abs clears the don't-count sign,
        // so every moved pick counts.
        entry.picksArray.resize(kEarlierGames + 1);
        entry.correctPicks.resize(kEarlierGames + 1);
        for (int g = 0; g < kEarlierGames; ++g)
            entry.picksArray[g] = std::abs(entry.picksArray.at(g + 1));
        // Index 0 now holds the old play-in pick and 1-63 the old games 1-63. Index 64 starts
        // empty, and the three appended games raise the upper index to 67.
        entry.picksArray[kEarlierGames] = 0;
        for (int k = 0; k < kGames - kEarlierGames; ++k) {
            entry.picksAppend(0);
            entry.correctPicks.append(false);
        }
    }

    QString firstFour = QStringLiteral(",,,");
    if (PoolSettings::playinGame.get(store)) {
        const qint32 slot = PoolSettings::playinNextSeed.get(store);
        qint32 team = 0;
        firstFour = SetFirstFourFor2011(slot, team);
        if (team >= 65 && team <= kTeams) {
            // The play-in team stored at index 65 is copied before any team is written, so the
            // copy holds even when team is 65 itself. Its pick, parked at index 0, goes to game
            // team - 1: team 66 puts it at game 65.
            const TeamClass playIn = teams.at(65);
            teams[team].name = playIn.name;
            teams[team].record = playIn.record;
            teams[team].seed = playIn.seed;
            teams[team].abbr = playIn.name;
            for (EntryClass &entry : entries)
                entry.picksArray[team - 1] = std::abs(entry.picksArray.at(0));
        }
        // A target outside 1-64 stores the empty text and drops the old play-in pick.
    }
    PoolSettings::firstFourNextTeamIndexes.set(store, firstFour);
    for (EntryClass &entry : entries)
        entry.picksArray[0] = 0;

    // The four scoring tables share one working array, as they always have.
    QList<double> working{0, 0, 0, 0, 0, 0, 0};
    const std::pair<const char *, const PoolSettings::NumbersKey *> copies[] = {
        {"Scoring Values", &PoolSettings::scoringBasic},
        {"Scoring Seed X Rnd Weights", &PoolSettings::scoringSeedXWeights},
        {"Upset Scoring Values", &PoolSettings::scoringEveryUpset},
        {"Scoring UpsetSeeds Weights", &PoolSettings::scoringUpsetSeedDifferential}};
    for (const auto &[earlier, current] : copies) {
        store.GetArrayDouble(QLatin1String(earlier), working);
        current->set(store, working);
    }
    PoolRecords::Set_TH_Array_Team(store, QStringLiteral("Pool Teams"), teams);
}

namespace {
bool faulty(const EntryClass &entry, const EntryClass &results, int game) {
    const qint32 stored = entry.picksArray.value(game);
    // Faulty only when the pick is stored as don't-count and names another team. value() gives 0
    // past the end. Example: -12 against 15 is faulty; -12 against 12, or a counting 12, is not.
    return stored < 0 && std::abs(stored) != std::abs(results.picksArray.value(game));
}
} // namespace

bool HasFillToResultsFault(const QList<EntryClass> &entries) {
    if (entries.isEmpty())
        return false;
    const EntryClass &results = entries.at(0);
    for (qsizetype i = 1; i < entries.size(); ++i)
        for (int g = 1; g <= 63; ++g)
            if (faulty(entries.at(i), results, g))
                return true;
    return false;
}

void FixFillToResults(QList<EntryClass> &entries) {
    if (entries.isEmpty())
        return;
    const EntryClass results = entries.at(0);
    for (qsizetype i = 1; i < entries.size(); ++i)
        for (int g = 1; g <= 63 && g <= entries.at(i).UBoundPicks(); ++g)
            if (faulty(entries.at(i), results, g))
                entries[i].setPicks(g, -std::abs(results.picksArray.value(g)));
}

} // namespace PoolConversion
