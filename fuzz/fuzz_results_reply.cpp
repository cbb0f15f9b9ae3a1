// Official results replies and team lists from the web server or a file: the
// reply check, the teams text parser that fills a pool, and the list of team
// files with the addresses it may send the application to.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "core/exchange/PoolTeamsText.h"
#include "core/model/BracketTopology.h"
#include "core/model/TeamClass.h"
#include "core/pool/ResultsReply.h"
#include "core/store/FileClass.h"
#include "core/teams/TeamFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FileClass store;
    QList<TeamClass> teams{TeamClass()};
    QStringList regions;
    PoolTeamsText::importPoolTeams(text, store, teams, regions,
                                   QStringLiteral("http://127.0.0.1/TournamentResults/"));
    if (const auto entries = TeamFiles::DownloadTeamsList(text)) {
        const QString list = QStringLiteral("http://127.0.0.1:8014/TournamentTeams/Pool_Team_Files.txt");
        for (const TeamFiles::Entry &entry : *entries) {
            const QString url = TeamFiles::fileUrl(entry.url, list, QStringLiteral("http://127.0.0.1:8014/"));
            if (!url.isEmpty() && !url.startsWith(QStringLiteral("http://127.0.0.1")) &&
                !url.startsWith(QStringLiteral("https://127.0.0.1")))
                __builtin_trap();
        }
    }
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
