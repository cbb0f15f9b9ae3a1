#pragma once

#include <QString>

class FileClass;

// The notice shown on the way to the web entry form page while the pool's
// tournament teams are not the current year's: its texts and the pool setting
// with which the manager turns it off for that pool.
namespace TeamsNotice {

inline const QString kYear = QStringLiteral("2014");
// True: the notice is not shown for this pool.

// The pool's teams are the current year's ("Pool Teams File Year", "2007"
// when absent, equal to "2014" ignoring case).
bool teamsAreCurrent(const FileClass &store);
// The notice is shown for this pool (its "Don't Show Again" is not set).
bool shownForPool(const FileClass &store);

// The heading and the explanation, "#YEAR#" replaced by the year. The
// explanation's paragraphs end in carriage returns.
QString heading();
QString explanation();
QString withYear(const QString &text);

} // namespace TeamsNotice
