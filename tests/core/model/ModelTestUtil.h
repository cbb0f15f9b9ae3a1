#pragma once

#include <QList>

#include "core/model/EntryClass.h"
#include "core/model/TeamClass.h"

// The 68-team field of the tests: team s sits in first-round slot s with the
// seed of that position in its region; teams 65-68 carry the seeds given.
inline QList<TeamClass> standardTeams(const QList<int> &playInSeeds = {11, 16, 11, 16}) {
    static const int kSeedOrder[16] = {1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};
    QList<TeamClass> teams;
    for (int id = 0; id <= 68; ++id) {
        TeamClass t;
        t.ID = id;
        if (id >= 1 && id <= 64)
            t.seed = kSeedOrder[(id - 1) % 16];
        else if (id > 64)
            t.seed = playInSeeds.at(id - 65);
        if (id > 0)
            t.abbr = QStringLiteral("T%1").arg(id);
        teams.append(t);
    }
    return teams;
}

inline EntryClass entryWithPicks(const QList<QPair<int, qint32>> &picks) {
    EntryClass e;
    for (const auto &p : picks)
        e.setPicks(p.first, p.second);
    return e;
}
