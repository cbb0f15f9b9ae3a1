/*
 * Saves one report to a file the user chose. formatOf takes the format from the file's extension.
 * plan builds every file's contents in memory: tab- or space-delimited text, XML, the results
 * bracket page, or the report's web pages. write then stores each planned file atomically into the
 * plan's folder. plan writes nothing, so an error found there leaves the disk unchanged.
 * GetLastFilter orders the dialog's file filters with the last used format first.
 */
#include "core/reports/ReportSaveAs.h"

#include <QDir>
#include <QFileInfo>

#include "core/app/FileTypesReports.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/platform/AtomicFile.h"
#include "core/reports/ReportManager.h"
#include "core/reports/WebSiteWriter.h"
#include "core/store/ControlModels.h"
#include "core/store/FileClass.h"
#include "core/store/ListboxToText.h"

namespace ReportSaveAs {

QStringList GetLastFilter(const QString &lastFilter) {
    // The file types are initialised before they are read. An unrecognised lastFilter leaves order
    // empty and gives an empty list.
    FileTypesReports::Initialize();
    const FileType *web = FileTypesReports::WebPage();
    const FileType *text = FileTypesReports::Text();
    const FileType *prn = FileTypesReports::FormattedText();
    const FileType *xls = FileTypesReports::Excel();
    const FileType *xml = FileTypesReports::XML();
    QList<const FileType *> order;
    const QString f = lastFilter.toLower();
    if (f == QLatin1String("htm"))
        order = {web, text, prn, xls, xml};
    else if (f == QLatin1String("txt"))
        order = {text, web, prn, xls, xml};
    else if (f == QLatin1String("prn"))
        order = {prn, web, text, xls, xml};
    else if (f == QLatin1String("xls"))
        order = {xls, web, text, prn, xml};
    else if (f == QLatin1String("xml"))
        order = {xml, web, text, prn, xls};
    QStringList out;
    for (const FileType *type : order)
        out << type->nameFilter();
    return out;
}

// The extension is matched without regard to case, and "html" becomes "htm": "Scores.HTML" gives
// "htm". A name with no dot, or with only a leading dot such as ".htm", gives an empty format.
QString formatOf(const QString &fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return QString();
    const QString ext = name.mid(dot + 1).toLower();
    if (ext == QLatin1String("html"))
        return QStringLiteral("htm");
    for (const char *known : {"htm", "txt", "xls", "prn", "xml"}) {
        if (ext == QLatin1String(known))
            return ext;
    }
    return QString();
}

Plan plan(ReportManager &rc, const BracketPool &pool, qint32 r, const QString &path, qint32 subreport,
          const QString &customText) {
    Plan out;
    const QFileInfo info(path);
    out.folder = info.absolutePath();
    out.format = formatOf(path);
    // An unknown extension is reported before the report index is checked.
    if (out.format.isEmpty()) {
        out.error = kIncorrectName;
        return out;
    }
    if (r < 0 || r >= rc.Reports().size()) {
        out.error = QStringLiteral("No report is selected.");
        return out;
    }
    const ReportClass &report = rc.Reports().at(r);
    const bool custom = report.subreport == ReportClass::kCustom;
    const QString chosen = info.fileName();
    // txt and xls get the same tab-delimited text. A custom report writes its text as it is, for
    // these and for prn.
    if (out.format == QLatin1String("txt") || out.format == QLatin1String("xls")) {
        out.files.append(
            WebPage{chosen, custom ? customText
                                   : ListboxToText::ToTabDelimitedText(WebSiteWriter::listBoxOf(rc, r),
                                                                       QStringLiteral("\t"))});
    } else if (out.format == QLatin1String("prn")) {
        out.files.append(WebPage{
            chosen,
            custom ? customText : ListboxToText::ToSpaceDelimitedText(WebSiteWriter::listBoxOf(rc, r), 3)});
    } else if (out.format == QLatin1String("xml")) {
        ListBoxModel box;
        if (custom) {
            // A custom report becomes a one-column table headed by the report's name, with its
            // whole text as the single row.
            box.headings = QStringList{report.name};
            box.hasHeading = true;
            box.addRow(customText);
        } else {
            box = WebSiteWriter::listBoxOf(rc, r);
        }
        out.files.append(WebPage{chosen, ListboxToText::ToXMLFile(box)});
    } else if (r == ReportManager::kResultsBracketReport) {
        BracketPageBuilder builder(rc, pool);
        QString error;
        const QString page = builder.BuildBracket(pool.entries.value(0), &error);
        if (!error.isEmpty()) {
            out.error = error;
            return out;
        }
        out.files.append(WebPage{chosen, page});
    } else {
        WebPagePlan pages;
        QString error;
        const int rows = PoolSettings::webTableRowsCount.get(pool.store);
        // A custom report passes no save-as name, so its page is named from the report's name.
        if (!rc.webReportPages(r, rows, subreport, pages, &error, custom ? QString() : chosen)) {
            out.error = error;
            return out;
        }
        // An empty plan comes from a link report, a missing table, or a report without sub-reports
        // that has no rows.
        if (pages.isEmpty()) {
            out.error = QStringLiteral("The report \"%1\" has no rows to save.").arg(report.name);
            return out;
        }
        out.files = pages.pages();
        // derivedNames is true when more than one file is written, or when the single file's name
        // differs from the one chosen.
        out.derivedNames = out.files.size() > 1 || out.files.first().fileName != chosen;
    }
    return out;
}

bool write(const Plan &plan, QString *error) {
    // Writing stops at the first failure; files already written stay, and error gets the message
    // for the failed target.
    for (const WebPage &file : plan.files) {
        const QString target = QDir(plan.folder).filePath(file.fileName);
        const AtomicFile::Result written = AtomicFile::write(target, file.content.toUtf8());
        if (!written.ok()) {
            if (error)
                *error = written.message(target);
            return false;
        }
    }
    return true;
}

} // namespace ReportSaveAs
