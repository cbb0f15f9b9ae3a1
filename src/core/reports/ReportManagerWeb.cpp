// ReportManager: the web pages of the reports.
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>

#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/reports/BracketPages.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/HtmlText.h"
#include "core/reports/PageTemplate.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportPool.h"
#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"

namespace {
// Placeholders in ReportTemplate.htm that the page builders replace; kStyleImport is the literal
// CSS import line, which is replaced by the inline style sheet.
const QString kReportTitle = QStringLiteral("#report_title#");
const QString kDate = QStringLiteral("#date#");
const QString kWebTitle = QStringLiteral("#web_title#");
const QString kSortScript = QStringLiteral("#SortTableScript#");
const QString kReportLinks = QStringLiteral("#report_links#");
const QString kSubreportTitle = QStringLiteral("#subreport_title#");
const QString kReport = QStringLiteral("#report#");
const QString kStyleImport = QStringLiteral("@import url(\"MasterStyles.css\");");
const QString kSubreportLinks = QStringLiteral("#subreport_links#");

// The full tag set handed to PageTemplate for the report template, so that it can recognise every
// placeholder, including the two filled per page.
QStringList pageTags() {
    return {kReportTitle,    kDate,   kWebTitle,    kSortScript,    kReportLinks,
            kSubreportTitle, kReport, kStyleImport, kSubreportLinks};
}

// The drop-down menu of reports or sub-reports: one option per entry, the
// current one selected. Choosing an entry opens its page.
QString menuForm(const QString &formName, const QString &selectName, const QString &options) {
    return QStringLiteral("<form name=\"") + formName +
           QStringLiteral(
               "\" method=\"post\">Select Report: <select "
               "onChange=\"window.location.href=this.options[this.selectedIndex].value\" name=\"") +
           selectName + QStringLiteral("\"><!--BEGIN REPORT MENU -->") + options +
           QStringLiteral("<!--END REPORT MENU --></select></form>");
}

// link is inserted as given, so callers pass it already attribute-escaped; only the caption is
// escaped here.
QString menuOption(const QString &link, const QString &caption, bool selected) {
    return QStringLiteral("<option value=\"") + link + QLatin1Char('"') +
           (selected ? QStringLiteral(" selected") : QString()) + QLatin1Char('>') +
           HtmlText::escape(caption) + QStringLiteral("</option>");
}

// The part of a chosen file name before the web extension.
QString baseOfFileName(const QString &fileName, const QString &ext) {
    // Cuts at the first case-insensitive match of ext: with ext ".htm", "Scores.HTM" gives
    // "Scores" and "a.htm.bak" gives "a". An empty ext or no match returns the name whole.
    const qsizetype at = ext.isEmpty() ? -1 : fileName.indexOf(ext, 0, Qt::CaseInsensitive);
    return at < 0 ? fileName : fileName.left(at);
}
} // namespace

// ---------------------------------------------------------------- names

QString ReportManager::GetReportLinkName(qint32 reportIndex, int page, qint32 subreportIndex,
                                         const QString &fileName) const {
    // Out-of-range reports give an empty name. A link report returns its base unchanged, with no
    // web-name conversion or extension. A report without sub-reports is named by page: page 1 is
    // web plus extension, page 3 is web plus "3" plus extension. A sub-report is named by
    // subreportIndex + 1, with -1 counting as 1, and the page is ignored.
    if (reportIndex < 0 || reportIndex >= Reports().size())
        return QString();
    const ReportClass &r = Reports().at(reportIndex);
    const QString base = fileName.isEmpty() ? r.name : baseOfFileName(fileName, HTML_EXT());
    if (ReportIsALink(reportIndex))
        return base;
    const QString web = TallyhouseGlobals::GetValidWebName(base);
    if (r.subreport < 0)
        return page == 1 ? QString(web + HTML_EXT()) : QString(web + QString::number(page) + HTML_EXT());
    const qint32 n = subreportIndex == -1 ? 1 : subreportIndex + 1;
    return web + QString::number(n) + HTML_EXT();
}

// No bounds check on reportIndex; sub-report 0 gets the number 1, matching GetReportLinkName and
// page 1 of pageFileName.
QString ReportManager::GetSubreportLinkName(qint32 reportIndex, qint32 subreportIndex) const {
    return TallyhouseGlobals::GetValidWebName(Reports().at(reportIndex).name) +
           QString::number(subreportIndex + 1) + HTML_EXT();
}

// Page p of a report (sub-report number subNumber, -1 for a report without
// sub-reports): the first page carries no page number; the later pages of a
// sub-report add "_" and the page number to the sub-report's name.
QString ReportManager::pageFileName(const QString &base, int page, qint32 subNumber) const {
    // Example: sub-report 0, page 2 gives web + "1_2" + extension. Without sub-reports, page 2
    // gives web + "2" + extension.
    const QString web = TallyhouseGlobals::GetValidWebName(base);
    if (subNumber < 0)
        return page == 1 ? QString(web + HTML_EXT()) : QString(web + QString::number(page) + HTML_EXT());
    const QString name = web + QString::number(subNumber + 1);
    return page == 1 ? QString(name + HTML_EXT())
                     : QString(name + QLatin1Char('_') + QString::number(page) + HTML_EXT());
}

// One or no page gives no links. Otherwise the current page is a plain number and the others are
// links from fileOfPage, joined by " | ". Page 2 of 3 gives link 1 | 2 | link 3.
QString ReportManager::CreatePageLinks(int page, int pageCount,
                                       const std::function<QString(int)> &fileOfPage) const {
    if (pageCount < 2)
        return QString();
    QString out;
    for (int k = 1; k <= pageCount; ++k) {
        if (k > 1)
            out += QStringLiteral(" | ");
        if (k == page)
            out += QString::number(k);
        else
            out += QStringLiteral("<a href=\"") + HtmlText::attribute(fileOfPage(k)) + QStringLiteral("\">") +
                   QString::number(k) + QStringLiteral("</a>");
        BackgroundTask::yield();
    }
    return out;
}

// A sub-report's name is the last column of the first row of its data source; it is empty for an
// out-of-range report, a missing table, or a table with no rows or no columns.
QString ReportManager::GetSubreportName(qint32 reportIndex, qint32 subreportIndex) const {
    if (reportIndex < 0 || reportIndex >= Reports().size())
        return QString();
    const std::shared_ptr<HTMLDataSource> table =
        dataSource(subreportIndex + Reports().at(reportIndex).sourceIndex);
    if (!table || table->ListCount() == 0 || table->ColumnCount() == 0)
        return QString();
    return table->Cell(0, table->ColumnCount() - 1);
}

// ---------------------------------------------------------------- menus and lines

QString ReportManager::Get_HTML_Report_Menu(qint32 reportIndex) const {
    // Only shown reports with an lbOrder other than -1 are listed. The pointers refer into
    // Reports() and stay valid only while it is not changed during this call.
    QList<const ReportClass *> listed;
    for (const ReportClass &r : Reports()) {
        if (r.lbOrder != -1 && r.show)
            listed.append(&r);
    }
    // The stable sort keeps store order among reports that have equal lbOrder.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const ReportClass *a, const ReportClass *b) { return a->lbOrder < b->lbOrder; });
    QString options;
    for (const ReportClass *r : listed) {
        QString link;
        // r->index is used as the report's position in Reports(), both for the link name and for
        // choosing the selected option. A link report whose href comes out empty falls back to
        // "#".
        if (ReportIsALink(r->index)) {
            link = HtmlText::href(r->name);
            if (link.isEmpty())
                link = QStringLiteral("#");
        } else {
            link = HtmlText::attribute(GetReportLinkName(r->index, 1, -1));
        }
        options += menuOption(link, r->webName, r->index == reportIndex);
        BackgroundTask::yield();
    }
    return menuForm(QStringLiteral("form_report"), QStringLiteral("SelectReport"), options);
}

QString ReportManager::Get_HTML_Subreport_Menu(qint32 reportIndex, qint32 subreportIndex) const {
    const ReportClass &r = Reports().at(reportIndex);
    QString options;
    // The loop is inclusive, so subreportCount is the highest sub-report number: 2 gives three
    // options, and -1 gives none.
    for (qint32 i = 0; i <= r.subreportCount; ++i) {
        options += menuOption(HtmlText::attribute(GetSubreportLinkName(reportIndex, i)),
                              GetSubreportName(reportIndex, i), i == subreportIndex);
        BackgroundTask::yield();
    }
    return menuForm(QStringLiteral("form_subreport"), QStringLiteral("SelectSubReport"), options);
}

QString ReportManager::dateLine() const {
    // Neither preference gives an empty line; date and time give "date, time"; time alone is shown
    // when only the time preference is set. The default locale's short formats are used.
    if (!PrefDisplayReportDate && !PrefDisplayReportTime)
        return QString();
    const QDateTime now = clock();
    const QLocale locale;
    QString when;
    if (PrefDisplayReportDate) {
        when = locale.toString(now.date(), QLocale::ShortFormat);
        if (PrefDisplayReportTime)
            when += QStringLiteral(", ") + locale.toString(now.time(), QLocale::ShortFormat);
    } else {
        when = locale.toString(now.time(), QLocale::ShortFormat);
    }
    return QStringLiteral("<br>(as of ") + HtmlText::escape(when) + QLatin1Char(')');
}

QString ReportManager::webTitle() const {
    // The pool's web title is escaped and followed by a paragraph break, or is empty when the
    // preference is off.
    if (!PrefDisplayWebTitle)
        return QString();
    return HtmlText::escape(PoolSettings::webPoolTitleOnReportPages.get(pool_.store())) +
           QStringLiteral("<p>");
}

QString ReportManager::GetTitleAndDateString(const QString &text) const {
    // Only the date and web-title tags are filled, so any text with those placeholders can use it.
    return PageTemplate(text, {kDate, kWebTitle}).fill({{kDate, dateLine()}, {kWebTitle, webTitle()}});
}

QString ReportManager::Add_CSS_Styles(const QString &text) const {
    // The CSS import line is replaced by the contents of MasterStyles.css, inlined as a style
    // sheet.
    return PageTemplate(text, {kStyleImport})
        .fill(
            {{kStyleImport, HtmlText::styleSheet(GetTemplateContents(QStringLiteral("MasterStyles.css")))}});
}

// ---------------------------------------------------------------- pages

PageTemplate ReportManager::reportTemplateHead(qint32 reportIndex, qint32 subreportIndex, bool &sortable,
                                               QString &subMenu) const {
    // Fills every tag except the report body and the sub-report links, which vary per page, and
    // returns them through sortable and subMenu. A single-column report is never sortable, and the
    // sub-report title is always emptied.
    const ReportClass &r = Reports().at(reportIndex);
    sortable = PrefSortableTables && r.fields.size() != 1;
    subMenu = r.subreport >= 0 ? Get_HTML_Subreport_Menu(reportIndex, subreportIndex) : QString();
    const QHash<QString, QString> head{
        {kReportTitle, PrefDisplayReportTitle ? HtmlText::escape(r.webName) : QString()},
        {kDate, dateLine()},
        {kWebTitle, webTitle()},
        {kSortScript, sortable ? QStringLiteral("<script>") + Resources::_x_SortTable::SortTable() +
                                     QStringLiteral("</script>")
                               : QString()},
        {kReportLinks, Get_HTML_Report_Menu(reportIndex)},
        {kSubreportTitle, QString()},
        {kStyleImport, HtmlText::styleSheet(GetTemplateContents(QStringLiteral("MasterStyles.css")))},
    };
    return PageTemplate(GetTemplateContents(QStringLiteral("ReportTemplate.htm")), pageTags())
        .partiallyFilled(head);
}

// Builds the HTML for the next report's table for sub-report s with all rows, under a centered
// title. The id is switched to "unique_2" for this render, so it differs from the first table on
// the page, and is then set back to "unique_1" on the shared data source.
QString ReportManager::pairedTableHtml(qint32 reportIndex, qint32 s, bool sortable) {
    if (reportIndex + 1 >= Reports().size())
        return QString();
    const ReportClass &next = Reports().at(reportIndex + 1);
    const std::shared_ptr<HTMLDataSource> table = dataSource(next.sourceIndex + s);
    if (!table)
        return QString();
    table->table_is_sortable = sortable;
    table->table_id = QStringLiteral("unique_2");
    const QString html = QStringLiteral("<br><p style=\"text-align: center\">") +
                         HtmlText::escape(next.webName) + QStringLiteral("</p>") + table->CreateHTML(0, -1);
    table->table_id = QStringLiteral("unique_1");
    return html;
}

bool ReportManager::webReportPages(qint32 reportIndex, int rowsPerPage, qint32 subreportIndex,
                                   WebPagePlan &plan, QString *error, const QString &saveAsName) {
    // Out-of-range and link reports succeed with nothing added to the plan.
    if (reportIndex < 0 || reportIndex >= Reports().size() || ReportIsALink(reportIndex))
        return true;
    const ReportClass r = Reports().at(reportIndex);
    bool sortable = false;
    QString subMenu;
    // The sub-report is clamped into 0..subreportCount: with a count of 3, a request of 7 becomes
    // 3 and -1 becomes 0. Reports without sub-reports use 0.
    const qint32 s = r.subreport >= 0 ? std::clamp(subreportIndex, 0, std::max(0, r.subreportCount)) : 0;
    const PageTemplate head = reportTemplateHead(reportIndex, s, sortable, subMenu);

    // A single-field report is one page of its stored custom text, named from the report's own
    // name even when a save-as name was given.
    if (r.fields.size() == 1) {
        const QString content = pool_.store().GetString(customReportKey(reportIndex), QString());
        const QString page = head.fill({{kReport, content}, {kSubreportLinks, subMenu}});
        return plan.add(WebPage{GetReportLinkName(reportIndex, 1, -1), page}, r.name, error);
    }

    const std::shared_ptr<HTMLDataSource> table = dataSource(r.sourceIndex + s);
    if (!table)
        return true; // the report's table was not built: no page
    table->table_is_sortable = sortable;
    table->link_window_features = BracketLinks::windowFeatures(pool_.store());
    const int rows = table->ListCount();
    // All rows on one page when no positive page size is set.
    const int perPage = rowsPerPage > 0 ? rowsPerPage : std::max(rows, 1);
    // Rounds up: 25 rows at 10 per page give 3 pages. With no rows, perPage is 1 and the count is
    // 0, so no page is written unless the report has sub-reports.
    int pageCount = (rows + perPage - 1) / perPage;
    if (r.subreport >= 0)
        pageCount = std::max(pageCount, 1); // every sub-report has its page, for its menu entry
    const bool saveAs = !saveAsName.isEmpty();
    // A save-as name sets the base and numbers the sub-report as 0, so its files are named as
    // number 1 whichever sub-report was chosen.
    const QString base = saveAs ? baseOfFileName(saveAsName, HTML_EXT()) : r.name;
    const qint32 subNumber = r.subreport >= 0 ? (saveAs ? 0 : s) : -1;
    auto fileOfPage = [&](int page) { return pageFileName(base, page, subNumber); };
    const bool paired =
        r.subreport >= 0 && r.GroupWithNext && PoolSettings::subReportsOnOnePage.get(pool_.store());

    for (int page = 1; page <= pageCount; ++page) {
        const int first = (page - 1) * perPage;
        QString html = table->CreateHTML(first, first + perPage - 1);
        // The grouped next report's table goes only under the last page.
        if (paired && page == pageCount)
            html += pairedTableHtml(reportIndex, s, sortable);
        const QString links = subMenu + QLatin1Char(' ') + CreatePageLinks(page, pageCount, fileOfPage);
        const QString text = head.fill({{kReport, html}, {kSubreportLinks, links}}, {kSubreportLinks});
        // The first page the plan refuses stops the loop and returns false, with its reason in
        // error.
        if (!plan.add(WebPage{fileOfPage(page), text}, r.name, error))
            return false;
        BackgroundTask::yield();
    }
    return true;
}

QString ReportManager::CreateWebReport(const QString &target, qint32 reportIndex, int rowsPerPage,
                                       qint32 subreportIndex) {
    // A folder target writes default-named pages into it. A file target lends its name as the
    // save-as name, and the pages go into its folder. The result is empty on success and the error
    // text otherwise.
    const QFileInfo info(target);
    const bool folder = info.isDir();
    WebPagePlan plan;
    QString error;
    if (!webReportPages(reportIndex, rowsPerPage, subreportIndex, plan, &error,
                        folder ? QString() : info.fileName()))
        return error;
    if (!plan.write(folder ? info.absoluteFilePath() : info.absolutePath(), &error))
        return error;
    return QString();
}

QString ReportManager::CreateWebReportOnePage(qint32 reportIndex, int firstRow, int lastRow,
                                              qint32 subreportIndex) {
    // Builds one page holding rows firstRow..lastRow with no page links, returned as text rather
    // than saved; an out-of-range report or a missing table gives an empty string.
    if (reportIndex < 0 || reportIndex >= Reports().size())
        return QString();
    const ReportClass r = Reports().at(reportIndex);
    bool sortable = false;
    QString subMenu;
    const qint32 s = r.subreport >= 0 ? std::clamp(subreportIndex, 0, std::max(0, r.subreportCount)) : 0;
    const PageTemplate head = reportTemplateHead(reportIndex, s, sortable, subMenu);
    if (r.fields.size() == 1) {
        const QString content = pool_.store().GetString(customReportKey(reportIndex), QString());
        return head.fill({{kReport, content}, {kSubreportLinks, subMenu}});
    }
    const std::shared_ptr<HTMLDataSource> table = dataSource(r.sourceIndex + s);
    if (!table)
        return QString();
    table->table_is_sortable = sortable;
    table->link_window_features = BracketLinks::windowFeatures(pool_.store());
    QString html = table->CreateHTML(firstRow, lastRow);
    // Unlike the paged build, the grouped next table is appended to this single page whenever
    // grouping applies.
    if (r.subreport >= 0 && r.GroupWithNext && PoolSettings::subReportsOnOnePage.get(pool_.store()))
        html += pairedTableHtml(reportIndex, s, sortable);
    return head.fill({{kReport, html}, {kSubreportLinks, subMenu + QLatin1Char(' ')}}, {kSubreportLinks});
}
