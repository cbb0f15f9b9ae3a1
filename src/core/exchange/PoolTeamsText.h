#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/model/TeamClass.h"

class FileClass;

// The pool teams text (".tms"): four region names, the First Four line, the
// column header, one TAB-separated line per team, the teams-file year, the
// shared entry form address, one unread line and the results file name.
namespace PoolTeamsText {

// Every line end becomes LF (CR LF and CR alike; a doubled line end collapses).
QString FormatPoolTeams(const QString &text);
// The header line somewhere (letter case ignored) and exactly 75 or 78 lines.
bool Check_Pool_Teams_Content(const QString &normalised);

inline const QString kNotValidMessage = QStringLiteral("Sorry, This is not a valid pool teams file");

// A teams text read whole and found sound, not yet in any pool.
struct Staged {
    QStringList regions;    // the four region names
    QString firstFour;      // "First Four Next Team Indexes": line 5, or ",,," without the First Four
    QList<TeamClass> teams; // teams 1 to 68 (element i is team i + 1); 66-68 empty for 65 teams
    QString year;           // "Pool Teams File Year"
    QString sharedUrl;      // "Web Entry Form Shared URL"
    QString resultsName;    // "Results DB Name": the results file name without ".txt"
};

// Reads and checks the whole text: 75 lines (65 teams, no comma in line 5)
// or 78 lines (68 teams, four First Four targets 0 to 64 in line 5), the
// header on line 6, five fields on each team line, the line's ordinal as the
// team's ID, a seed of 1 to 16 (or none), a plain results file name. A text
// that fails gives no value and, in problem, the reason.
std::optional<Staged> parse(const QString &text, QString *problem = nullptr);

// A results name that can stand in an address and a form field as it is:
// letters, digits, "_" and "-".
bool isPlainResultsName(const QString &name);

// Puts a staged field into a pool: the team list (element 0 kept, 68 teams
// after it), the region names (element 4 "FINAL FOUR") and the settings
// "First Four Next Team Indexes", "Pool Teams File Year", "Web Entry Form
// Shared URL", "Results DB Name", "The Results URL", "Pool Teams" and "Region
// Names".
void apply(const Staged &staged, FileClass &store, QList<TeamClass> &teams, QStringList &regionName,
           const QString &resultsFolderUrl);

// parse, then apply when the text is sound; an invalid text changes nothing
// and returns false.
bool importPoolTeams(const QString &text, FileClass &store, QList<TeamClass> &teams, QStringList &regionName,
                     const QString &resultsFolderUrl, QString *problem = nullptr);

} // namespace PoolTeamsText
