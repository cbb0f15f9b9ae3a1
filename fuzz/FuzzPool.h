#pragma once
// What the fuzz targets share: the size of the pool they read into, a small
// pool of teams and entries, the checks every read entry must pass, and a
// scratch folder in memory where the machine offers one.
#include <QDir>
#include <QList>
#include <QString>

#include "core/exchange/ImportedText.h"
#include "core/model/EntryClass.h"
#include "core/model/TeamClass.h"

namespace FuzzPool {

inline constexpr int kGames = 67;
inline constexpr int kTeams = 69; // element 0, the no-team, and 68 teams

inline QList<TeamClass> teams() {
    QList<TeamClass> list(kTeams);
    for (int i = 1; i < kTeams; ++i) {
        list[i].ID = i;
        list[i].name = QStringLiteral("Team %1").arg(i);
    }
    return list;
}

inline QList<EntryClass> entries(int count) {
    QList<EntryClass> list;
    for (int i = 0; i < count; ++i) {
        EntryClass e(kGames);
        e.ID = i;
        e.name = i == 0 ? QStringLiteral("The Results") : QStringLiteral("Entry %1").arg(i);
        list.append(e);
    }
    return list;
}

// An entry read from outside text: the pool's number of games, texts within
// their caps, every pick a team of the pool (or none, or a don't-count pick).
inline void checkEntry(const EntryClass &e) {
    if (e.UBoundPicks() != kGames || e.name.size() > ImportedText::kMaxName ||
        e.email.size() > ImportedText::kMaxEmail || e.tie.size() > ImportedText::kMaxTie)
        __builtin_trap();
    for (qint32 pick : e.picksArray)
        if (pick >= kTeams || pick <= -kTeams)
            __builtin_trap();
}

inline QString scratchTemplate() {
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz-XXXXXX")
                                                     : QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX");
}

} // namespace FuzzPool
