// A pool teams text (a downloaded or imported ".tms" list): its lines, the
// First Four line, the team lines, and a sound text put into a pool.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "core/exchange/ImportedText.h"
#include "core/exchange/PoolTeamsText.h"
#include "core/model/TeamClass.h"
#include "core/store/FileClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        ImportedText::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    PoolTeamsText::Check_Pool_Teams_Content(PoolTeamsText::FormatPoolTeams(text));
    QString problem;
    const std::optional<PoolTeamsText::Staged> staged = PoolTeamsText::parse(text, &problem);
    if (!staged)
        return 0;
    FileClass store;
    QList<TeamClass> teams{TeamClass()};
    QStringList regions;
    PoolTeamsText::apply(*staged, store, teams, regions,
                         QStringLiteral("http://127.0.0.1/TournamentResults/"));
    if (teams.size() != 69 || regions.size() < 5)
        __builtin_trap();
    return 0;
}
