#pragma once

#include <QList>

#include <functional>
#include <memory>

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/model/ScoringSystemClass.h"
#include "core/model/TeamClass.h"

// The possibilities analysis written step by step as the pool's rules state it,
// on the shared work list and the pool's own scoring engine: the oracle that the
// application's engine is checked against, and the baseline of its benchmark.
struct ReferencePool {
    QList<EntryClass> poolEntries;
    QList<TeamClass> poolTeams;
    qint32 Teams_Left = 0;
    qint32 payoutPlaces = 5;                           // "Payout Places"
    BracketTopology topology;                          // the editor's game map and slot wiring
    std::unique_ptr<ScoringSystemClass> ScoringSystem; // built over poolTeams
    std::function<bool()> userCancelled;               // the framework's cancel test
    int progressValue = 0;                             // the progress bar's value
};

namespace PossibilitiesReference {

void Get_Possibilities(ReferencePool &w);

} // namespace PossibilitiesReference
