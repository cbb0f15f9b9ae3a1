#pragma once

#include <QSet>
#include <memory>

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/pool/ResultsReply.h"

// Pools and brackets shared by the bracket tool tests.
namespace ToolsFixtures {

// A new pool of a shipped team list ("Teams_2014_Men", "Teams_2014_Men_FF").
inline std::unique_ptr<PoolDocument> pool(Prompter &prompter, const QString &teams) {
    auto doc = std::make_unique<PoolDocument>(prompter);
    doc->OpenNewFile(PoolFixtures::teamsText(teams));
    return doc;
}

// Appends an entry with the given name and e-mail; returns its index.
inline int addEntry(PoolDocument &doc, const QString &name, const QString &email = QString()) {
    const int index = doc.AddEntry(name);
    PoolFixtures::editEntry(doc, index, [&](EntryClass &e) { e.email = email; });
    return index;
}

// The first game (in fill order) whose pick is not one of the two teams that
// reach it in the entry's own bracket; 0 when every pick is consistent. With
// complete set, an empty game counts as inconsistent too.
inline int firstInconsistentGame(const EntryClass &entry, const BracketTopology &topology,
                                 bool complete = true) {
    const QList<qint32> shown = ResultsReply::slotTeams(topology, entry);
    QList<int> order{64, 65, 66, 67};
    for (int g = 1; g <= 63; ++g)
        order.append(g);
    for (int game : order) {
        const int slot = topology.gameSlot(game);
        if (slot == 0)
            continue;
        const qint32 pick = entry.picks(game);
        if (pick == 0 && !complete)
            continue;
        if (pick == 0 ||
            (pick != shown.at(topology.highSeed(slot)) && pick != shown.at(topology.lowSeed(slot))))
            return game;
    }
    return 0;
}

// The best (lowest) seed among the teams whose path leads to the game.
inline qint32 bestSeedAbleToWin(const PoolDocument &doc, int game) {
    const QList<QSet<qint32>> able = ResultsReply::teamsAbleToWin(doc.topology());
    qint32 best = 99;
    for (qint32 team : able.at(game))
        if (team < doc.teams().size())
            best = qMin(best, doc.teams().at(team).seed);
    return best;
}

} // namespace ToolsFixtures
