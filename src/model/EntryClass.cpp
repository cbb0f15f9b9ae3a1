/*
 * Keeps an entry's picks and correct flags per game, indexed 0 through the game count.
 */
#include "model/EntryClass.h"

#include <cstdlib>

#include "store/TallyhouseGlobals.h"

EntryClass::EntryClass(int numberOfGames)
{
    // A negative count takes the app's game count: 67 games give 68 slots.
    const int games = numberOfGames < 0 ? TallyhouseGlobals::kAppNumberOfGames : numberOfGames;
    picksArray.fill(0, games + 1);
    correctPicks.fill(false, games + 1);
}

qint32 EntryClass::picks(int game) const
{
    return std::abs(picksArray.at(game));
}

void EntryClass::setPicks(int game, qint32 value)
{
    picksArray[game] = value;
}

void EntryClass::picksAppend(qint32)
{
    picksArray.append(0);
}

void EntryClass::ZeroPicksArray()
{
    picksArray.fill(0);
}
