// ReportManager: printing one report.
#include <cmath>

#include "core/model/PoolSettings.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/PrintSurface.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportPool.h"
#include "core/store/FileClass.h"

// Prints report reportIndex onto surface, using sub-report subreportIndex where the report has
// sub-reports. A custom report goes to the surface whole. Any other report prints its table. When
// the report is grouped with the next one and the sub-reports-on-one-page setting is on, the next
// report's matching table is printed below it. printed becomes true once anything reached the
// surface, so a header-too-large message can come back alongside printed true.
ReportManager::PrintResult ReportManager::PrintReport(qint32 reportIndex, PrintSurface &surface,
                                                      qint32 subreportIndex) {
    PrintResult result;
    const QString failed =
        QStringLiteral("Problem occurred while printing a report. Please report this error.");
    // An out-of-range index returns with printed false and the generic failure text.
    if (reportIndex < 0 || reportIndex >= Reports().size()) {
        result.message = failed;
        return result;
    }
    const ReportClass r = Reports().at(reportIndex);
    const FileClass &fc = pool_.store();
    QString title;
    bool grouped = false;
    // grouped is set only on this branch, so a second table is printed only when report titles are
    // displayed and the report has sub-reports.
    if (PrefDisplayReportTitle) {
        if (r.subreport < 0) {
            title = r.webName;
        } else {
            title = r.webName + QStringLiteral(" -- ") + GetSubreportName(reportIndex, subreportIndex);
            grouped = r.GroupWithNext;
        }
    }
    const double headerMargin = PoolSettings::printHeaderMargin.get(fc);
    const double footerMargin = PoolSettings::printFooterMargin.get(fc);
    const bool showDate = PoolSettings::displayReportDate.get(fc);
    const bool showPages = PoolSettings::displayPageNumbers.get(fc);
    const StyledText header = StyledText::fromXml(r.header);
    const StyledText footer = StyledText::fromXml(r.footer);

    // The custom text is read from the store under customReportKey; a missing entry prints an
    // empty text, and the result still reports printed.
    if (r.subreport == ReportClass::kCustom) {
        CustomReportPrint job;
        job.text = fc.GetString(customReportKey(reportIndex), QString());
        job.title = title;
        job.header = header;
        job.footer = footer;
        job.headerMargin = headerMargin;
        job.footerMargin = footerMargin;
        job.showDate = showDate;
        job.showPageNumbers = showPages;
        surface.printCustomReport(job);
        result.printed = true;
        return result;
    }

    // Both tables share the pool's header and footer margins, fixed 0.5 side margins and
    // gray/white row striping. A header-too-large result only sets the message.
    auto printTable = [&](HTMLDataSource &table, const QString &tableTitle, int startY) {
        table.EvenRowColor = QStringLiteral("#EBEBEB");
        table.OddRowColor = QStringLiteral("#FFFFFF");
        table.SetMargins(headerMargin, footerMargin, 0.5, 0.5);
        table.SetHeaderAndFooter(tableTitle, showDate, showPages, header, footer);
        if (table.Print(surface, startY).headerTooLarge)
            result.message = DataSourceClass::headerTooLargeMessage();
    };

    // The data source index is the sub-report number offset by the report's sourceIndex; no table
    // means nothing printed and the failure text.
    const std::shared_ptr<HTMLDataSource> table = dataSource(subreportIndex + r.sourceIndex);
    if (!table) {
        result.message = failed;
        return result;
    }
    printTable(*table, title, 0);
    result.printed = true;
    // The second table starts below the first at 10/72 of the surface resolution past its end
    // position; at a resolution of 720 that is 100 more.
    const int nextY = int(std::lround(table->VPosition + surface.horizontalResolution() * 10 / 72));
    // The next report's table uses the same sub-report number and is titled with its own web name
    // and sub-report name; if that table is missing it is silently skipped.
    if (grouped && PoolSettings::subReportsOnOnePage.get(fc) && reportIndex + 1 < Reports().size()) {
        const ReportClass next = Reports().at(reportIndex + 1);
        if (const std::shared_ptr<HTMLDataSource> second = dataSource(subreportIndex + next.sourceIndex))
            printTable(*second,
                       next.webName + QStringLiteral(" -- ") +
                           GetSubreportName(reportIndex + 1, subreportIndex),
                       nextY);
    }
    return result;
}
