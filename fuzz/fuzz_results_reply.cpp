// Official results replies and team lists from the web server or a file: the
// reply check, and the teams text parser that fills a pool.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "core/exchange/PoolTeamsText.h"
#include "core/mainwindow/ResultsReply.h"
#include "core/model/BracketTopology.h"
#include "core/model/TeamClass.h"
#include "core/store/FileClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FileClass store;
    QList<TeamClass> teams{TeamClass()};
    QStringList regions;
    PoolTeamsText::importPoolTeams(text, store, teams, regions,
                                   QStringLiteral("http://127.0.0.1/TournamentResults/"));
    while (teams.size() < 69)
        teams.append(TeamClass());
    const BracketTopology topologies[] = {BracketTopology(), BracketTopology({0, 0, 0, 0}),
                                          BracketTopology::fromFirstFourText(text.left(12))};
    for (const BracketTopology &topology : topologies) {
        QList<qint32> winners;
        if (ResultsReply::parse(text, topology, teams, winners) && winners.size() != 64 &&
            winners.size() != 67)
            __builtin_trap();
    }
    return 0;
}
