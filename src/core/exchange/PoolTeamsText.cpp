#include "core/exchange/PoolTeamsText.h"

#include "core/model/PoolRecords.h"
#include "core/model/TeamClass.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"

namespace PoolTeamsText {

namespace {
const QString kHeader = QStringLiteral("Team\tRecord\tSeed\tID\tABBR");

QString noTabs(const QString &line) {
    QString out = line;
    out.remove(u'\t');
    return out;
}
} // namespace

QString FormatPoolTeams(const QString &text) {
    QString out = text;
    out.replace(u'\n', u'\r');
    out.replace(QStringLiteral("\r\r"), QStringLiteral("\r"));
    out.replace(u'\r', u'\n');
    return out;
}

bool Check_Pool_Teams_Content(const QString &normalised) {
    if (!normalised.contains(kHeader))
        return false;
    const qsizetype lines = normalised.split(u'\n').size();
    return lines == 75 || lines == 78;
}

bool importPoolTeams(const QString &text, FileClass &store, QList<TeamClass> &teams, QStringList &regionName,
                     const QString &resultsFolderUrl) {
    const QString normalised = FormatPoolTeams(text);
    if (!Check_Pool_Teams_Content(normalised))
        return false;
    const QStringList lines = normalised.split(u'\n');
    qsizetype at = 0;
    auto next = [&]() { return at < lines.size() ? lines.at(at++) : QString(); };

    QStringList regions;
    for (int r = 0; r < 4; ++r)
        regions << noTabs(next());
    const QString firstFourLine = noTabs(next());
    const bool firstFour = firstFourLine.contains(u',');
    const int teamCount = firstFour ? 68 : 65;
    store.SetString(QStringLiteral("First Four Next Team Indexes"),
                    firstFour ? firstFourLine : QStringLiteral(",,,"));
    while (regionName.size() < 5)
        regionName.append(QString());
    for (int r = 0; r < 4; ++r)
        regionName[r] = regions.at(r);
    next(); // the column header

    QList<TeamClass> read{teams.isEmpty() ? TeamClass() : teams.at(0)};
    for (int i = 1; i <= teamCount; ++i) {
        const QStringList fields = next().split(u'\t');
        TeamClass team;
        team.name = fields.value(0);
        team.record = fields.value(1);
        team.seed = Globals::ValInt(fields.value(2));
        team.ID = Globals::ValInt(fields.value(3));
        team.abbr = fields.value(4);
        read.append(team);
    }
    while (read.size() <= 68)
        read.append(TeamClass());
    teams = std::move(read);

    store.SetString(QStringLiteral("Pool Teams File Year"), noTabs(next()));
    store.SetString(QStringLiteral("Web Entry Form Shared URL"), noTabs(next()));
    next();
    QString resultsName = noTabs(next());
    const qsizetype ext = resultsName.indexOf(QStringLiteral(".txt"));
    if (ext >= 0)
        resultsName.truncate(ext);
    store.SetString(QStringLiteral("Results DB Name"), resultsName);
    store.SetString(QStringLiteral("The Results URL"), resultsFolderUrl + resultsName);
    PoolRecords::Set_TH_Array_Team(store, QStringLiteral("Pool Teams"), teams);
    regionName[4] = QStringLiteral("FINAL FOUR");
    store.SetArrayString(QStringLiteral("Region Names"), regionName);
    return true;
}

} // namespace PoolTeamsText
