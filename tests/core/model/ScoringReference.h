#pragma once

#include "core/model/EntryClass.h"
#include "core/model/ScoringSystemClass.h"
#include "core/store/TallyhouseGlobals.h"

// Scoring of one entry written game by game as the pool's rules state it,
// reading the engine's per-game tables and the team list directly: the oracle
// that the table-driven scoring is checked against, and the baseline of its
// benchmark. Same result and same failure as EntryClass::UpdateScores.
namespace ScoringReference {

// Scores games 1 to games (an older pool's entries were read with 64).
bool UpdateScores(EntryClass &entry, const ScoringSystemClass &engine,
                  int games = TallyhouseGlobals::kAppNumberOfGames);

} // namespace ScoringReference
