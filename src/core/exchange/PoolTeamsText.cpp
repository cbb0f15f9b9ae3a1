#include "core/exchange/PoolTeamsText.h"

#include "core/model/PoolRecords.h"
#include "core/model/PoolSettings.h"
#include "core/store/FileClass.h"

namespace PoolTeamsText {

namespace {
const QString kHeader = QStringLiteral("Team\tRecord\tSeed\tID\tABBR");
// 4 region lines + the First Four line + the header + 65 teams + 4 closing lines = 75; with 68
// teams, 78.
constexpr int kLinesWithoutFirstFour = 75;
constexpr int kLinesWithFirstFour = 78;

// Used on the lines that hold a single value, so a TAB typed into one does not stay in it.
QString noTabs(const QString &line) {
    QString out = line;
    out.remove(u'\t');
    return out;
}

// Control characters have no place in a record; a team name is shown and published.
QString clean(const QString &field) {
    // Drops each code unit below 32 (TAB and line ends too) and DEL (127); every other character,
    // non-ASCII included, stays.
    QString out;
    out.reserve(field.size());
    for (const QChar c : field)
        if (c.unicode() >= 32 && c.unicode() != 127)
            out.append(c);
    return out;
}

// A whole number from lo to hi, trimmed; empty gives 0 when allowEmpty.
std::optional<int> number(const QString &field, int lo, int hi, bool allowEmpty) {
    const QString t = field.trimmed();
    if (t.isEmpty())
        return allowEmpty ? std::optional<int>(0) : std::nullopt;
    bool ok = false;
    // toInt refuses text that is not a whole number ("3a" gives nullopt), and the range test then
    // refuses, for example, 0 when lo is 1.
    const int n = t.toInt(&ok);
    if (!ok || n < lo || n > hi)
        return std::nullopt;
    return n;
}

// Returns nullopt so that parse can return the call directly; problem is written only when a
// pointer is given.
std::optional<Staged> refuse(QString *problem, const QString &why) {
    if (problem)
        *problem = why;
    return std::nullopt;
}
} // namespace

// One pass over pairs: "a\r\nb" becomes "a\r\rb", then "a\rb", then "a\nb"; "a\n\nb" likewise ends
// as one line end, while four line-end characters in a row end as two.
QString FormatPoolTeams(const QString &text) {
    QString out = text;
    out.replace(u'\n', u'\r');
    out.replace(QStringLiteral("\r\r"), QStringLiteral("\r"));
    out.replace(u'\r', u'\n');
    return out;
}

// Unlike parse, the header may stand on any line; a text that ends in a line end counts one more,
// empty, line.
bool Check_Pool_Teams_Content(const QString &normalised) {
    if (!normalised.contains(kHeader, Qt::CaseInsensitive))
        return false;
    const qsizetype lines = normalised.split(u'\n').size();
    return lines == kLinesWithoutFirstFour || lines == kLinesWithFirstFour;
}

// ASCII letters, digits, "_" and "-" only, from 1 to 100 characters.
bool isPlainResultsName(const QString &name) {
    if (name.isEmpty() || name.size() > 100)
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                           u == u'_' || u == u'-';
        if (!plain)
            return false;
    }
    return true;
}

std::optional<Staged> parse(const QString &text, QString *problem) {
    const QString normalised = FormatPoolTeams(text);
    const QStringList lines = normalised.split(u'\n');
    const qsizetype count = lines.size();
    if (count != kLinesWithoutFirstFour && count != kLinesWithFirstFour)
        return refuse(problem,
                      QStringLiteral("The text has %1 lines; a pool teams file has 75 lines (65 teams) "
                                     "or 78 lines (68 teams with the First Four).")
                          .arg(count));
    if (lines.at(5).compare(kHeader, Qt::CaseInsensitive) != 0)
        return refuse(problem,
                      QStringLiteral("Line 6 is not the column header (Team, Record, Seed, ID and ABBR "
                                     "separated by tabs)."));

    Staged staged;
    for (int r = 0; r < 4; ++r)
        staged.regions << clean(noTabs(lines.at(r)));

    const QString firstFourLine = noTabs(lines.at(4));
    const bool firstFour = firstFourLine.contains(u',');
    if (firstFour != (count == kLinesWithFirstFour))
        return refuse(problem, firstFour ? QStringLiteral("Line 5 names First Four games, but the text holds "
                                                          "65 teams (75 lines).")
                                         : QStringLiteral("The text holds 68 teams (78 lines), but line 5 "
                                                          "names no First Four games."));
    if (firstFour) {
        const QStringList targets = firstFourLine.split(u',');
        // "12,30,,45" gives four targets; an empty target passes as 0, and each one must be 0 to
        // 64.
        if (targets.size() != 4)
            return refuse(problem,
                          QStringLiteral("Line 5 must hold four First Four games separated by commas."));
        for (const QString &target : targets)
            if (!number(target, 0, 64, true))
                return refuse(problem,
                              QStringLiteral("Line 5: \"%1\" is not a first-round team from 1 to 64.")
                                  .arg(target.trimmed()));
        // Kept as written, TABs aside, without trimming its targets.
        staged.firstFour = firstFourLine;
    } else {
        staged.firstFour = QStringLiteral(",,,");
    }

    const int teamCount = firstFour ? 68 : 65;
    for (int i = 1; i <= teamCount; ++i) {
        const int lineNumber = 6 + i;
        const QStringList fields = lines.at(lineNumber - 1).split(u'\t');
        if (fields.size() != 5)
            return refuse(problem, QStringLiteral("Line %1 does not hold the five fields of a team "
                                                  "(Team, Record, Seed, ID and ABBR separated by tabs).")
                                       .arg(lineNumber));
        // lo and hi are both i, so the ID must equal the team's ordinal and the teams must appear
        // in order 1, 2, 3 and so on.
        const std::optional<int> id = number(fields.at(3), i, i, false);
        if (!id)
            return refuse(problem, QStringLiteral("Line %1 must hold team %2, not \"%3\".")
                                       .arg(lineNumber)
                                       .arg(i)
                                       .arg(fields.at(3).trimmed()));
        // An empty seed gives 0.
        const std::optional<int> seed = number(fields.at(2), 1, 16, true);
        if (!seed)
            return refuse(problem, QStringLiteral("Line %1: the seed \"%2\" is not a number from 1 to 16.")
                                       .arg(lineNumber)
                                       .arg(fields.at(2).trimmed()));
        TeamClass team;
        team.name = clean(fields.at(0));
        team.record = clean(fields.at(1));
        team.seed = *seed;
        team.ID = *id;
        team.abbr = clean(fields.at(4));
        staged.teams.append(team);
    }
    // A 65-team text is padded with three default teams, so teams always holds 68 elements.
    while (staged.teams.size() < 68)
        staged.teams.append(TeamClass());

    const int tail = 6 + teamCount;
    staged.year = clean(noTabs(lines.at(tail)));
    staged.sharedUrl = clean(noTabs(lines.at(tail + 1)));
    // Only the text before the first ".txt" is kept ("Results.txt" gives "Results"); it is checked
    // before cleaning, and the check refuses control characters anyway.
    QString resultsName = noTabs(lines.at(tail + 3));
    const qsizetype ext = resultsName.indexOf(QStringLiteral(".txt"));
    if (ext >= 0)
        resultsName.truncate(ext);
    if (!isPlainResultsName(resultsName))
        return refuse(problem, QStringLiteral("Line %1: \"%2\" is not the name of a results file.")
                                   .arg(tail + 4)
                                   .arg(clean(resultsName)));
    staged.resultsName = resultsName;
    return staged;
}

// Nothing is checked here: staged is taken as parse produced it.
void apply(const Staged &staged, FileClass &store, QList<TeamClass> &teams, QStringList &regionName,
           const QString &resultsFolderUrl) {
    PoolSettings::firstFourNextTeamIndexes.set(store, staged.firstFour);
    // Padded so that indexes 0 to 4 exist; elements past index 4 are kept.
    while (regionName.size() < 5)
        regionName.append(QString());
    for (int r = 0; r < 4; ++r)
        regionName[r] = staged.regions.value(r);
    // The old element 0, or a default team when the list was empty, is kept in front of the 68
    // staged teams: 69 elements in all.
    QList<TeamClass> read{teams.isEmpty() ? TeamClass() : teams.at(0)};
    read.append(staged.teams);
    teams = std::move(read);
    PoolSettings::poolTeamsFileYear.set(store, staged.year);
    PoolSettings::webEntryFormSharedUrl.set(store, staged.sharedUrl);
    PoolSettings::resultsDbName.set(store, staged.resultsName);
    // The results name is appended to the folder address as it is, with no separator added.
    PoolSettings::theResultsUrl.set(store, resultsFolderUrl + staged.resultsName);
    PoolRecords::Set_TH_Array_Team(store, QStringLiteral("Pool Teams"), teams);
    // Set after the four regions, over whatever index 4 held.
    regionName[4] = QStringLiteral("FINAL FOUR");
    store.SetArrayString(PoolRecords::kRegionNames, regionName);
}

bool importPoolTeams(const QString &text, FileClass &store, QList<TeamClass> &teams, QStringList &regionName,
                     const QString &resultsFolderUrl, QString *problem) {
    const std::optional<Staged> staged = parse(text, problem);
    if (!staged)
        return false;
    apply(*staged, store, teams, regionName, resultsFolderUrl);
    return true;
}

} // namespace PoolTeamsText
