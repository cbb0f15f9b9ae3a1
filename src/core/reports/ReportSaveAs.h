#pragma once

#include <QString>
#include <QStringList>

#include "core/reports/BracketPages.h"
#include "core/reports/WebPagePlan.h"

class ReportManager;

// Saving one report under a name the user chose: a web page (or its pages),
// tab-delimited text (also under "xls"), space-delimited text or XML, by the
// ending of the name.
namespace ReportSaveAs {

// The report file types offered, the one used last first ("htm", "txt",
// "prn", "xls" or "xml", without regard to case); empty for any other text.
QStringList GetLastFilter(const QString &lastFilter);

// The format of a chosen name: "htm" (".htm" or ".html"), "txt", "xls",
// "prn" or "xml", in lower case; empty when the name names none of them.
QString formatOf(const QString &fileName);

inline const QString kIncorrectName = QStringLiteral("Incorrect File Name.");
inline const QString kIncorrectNameExplanation =
    QStringLiteral("Be sure File Name has an extension associated with it (e.g. .htm). File was not saved.");

// What a save writes: the files (names inside the chosen file's folder) and
// their texts, made before anything is written.
struct Plan {
    QString format;       // as formatOf
    QString folder;       // the chosen file's folder
    QList<WebPage> files; // the first is the chosen name unless derived names are used
    QString error;        // why nothing can be saved (then files is empty)
    // The pages are written under names of their own (a web page name keeps
    // letters, digits and "-"); the user should confirm them.
    bool derivedNames = false;
};

// r: the report; path: the chosen file; subreport: the sub-report chosen
// (reports with sub-reports); customText: the text of a typed custom report.
Plan plan(ReportManager &rc, const BracketPool &pool, qint32 r, const QString &path, qint32 subreport,
          const QString &customText);

// Writes the plan's files, each whole or not at all. False with the message.
bool write(const Plan &plan, QString *error);

} // namespace ReportSaveAs
