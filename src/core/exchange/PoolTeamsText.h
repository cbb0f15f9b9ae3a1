#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FileClass;
class TeamClass;

// The pool teams text (".tms"): four region names, the First Four line, the
// column header, one TAB-separated line per team, the teams-file year, the
// shared entry form address, one unread line and the results file name.
namespace PoolTeamsText {

// Every line end becomes LF (CR LF and CR alike; a doubled line end collapses).
QString FormatPoolTeams(const QString &text);
// The header line somewhere and exactly 75 or 78 lines.
bool Check_Pool_Teams_Content(const QString &normalised);

inline const QString kNotValidMessage = QStringLiteral("Sorry, This is not a valid pool teams file");

// Parses the text into the pool: the team list (element 0 kept, always 68
// teams after it), the region names (element 4 "FINAL FOUR") and the settings
// "First Four Next Team Indexes", "Pool Teams File Year", "Web Entry Form
// Shared URL", "Results DB Name", "The Results URL", "Pool Teams" and "Region
// Names". An invalid text changes nothing and returns false.
bool importPoolTeams(const QString &text, FileClass &store, QList<TeamClass> &teams, QStringList &regionName,
                     const QString &resultsFolderUrl);

} // namespace PoolTeamsText
