#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "core/reports/BuiltInReports.h"
#include "core/reports/CheckListModel.h"
#include "core/reports/DataSourceClass.h"
#include "core/reports/ReportCell.h"
#include "core/reports/ReportClass.h"
#include "core/reports/WebPagePlan.h"
#include "core/store/ControlModels.h"

class HTMLDataSource;
class PageTemplate;
class PrintSurface;
class Prompter;
class ReportPool;
class ReportTableModel;

// The report side of one open pool: its report set (built-in and user
// reports, kept in the pool), one table per report built from the report
// data, the models the Reports page shows (the report list, the field list,
// one table model per report, the sub-report chooser and the custom-report
// text), the web pages of each report, the stored templates and printing.
// No widget is involved: the Reports page shows these models and calls the
// operations below; messages go to the prompter.
class ReportManager : public QObject {
    Q_OBJECT
public:
    ReportManager(ReportPool &pool, Prompter &prompter, QObject *parent = nullptr);
    ~ReportManager() override;

    // First user report: the built-in reports come first (BuiltInReports).
    static constexpr qint32 kFirstUserReport = BuiltInReports::kCount;
    static constexpr qint32 kResultsBracketReport = BuiltInReports::kResultsBracketReport;
    // A report set written before 0.9.4 held nine built-in reports, whatever
    // the program holds now: its user reports start here.
    static constexpr qint32 kFirstUserReportBefore094 = 9;

    // ---- display preferences (read from the pool by SetReports) ----
    bool PrefDisplayReportDate = true;
    bool PrefDisplayReportTime = true;
    bool PrefDisplayReportTitle = true;
    bool PrefDisplayWebTitle = false;
    bool PrefSortableTables = true;
    // The web page extension (".htm" unless "Web Reports Extension" says
    // otherwise), read from the pool at each call.
    QString HTML_EXT() const;
    // The clock of the date lines (tests fix it).
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    // ---- the report set ----
    const QList<ReportClass> &Reports() const;
    // Loads the pool's report set after the pool was opened or made: the
    // built-in reports when it has none, the upgrade of a set written by an
    // older version. Also reads the display preferences and the extension.
    void SetReports();
    void SetDefaultReports();
    // The built-in reports of the reports list, each position keeping the
    // header and footer it held.
    static void LoadDefaultReportsArray(QList<ReportClass> &reports, Prompter *prompter = nullptr);
    // An independent copy of a definition (not loaded).
    static ReportClass CopyReport(const ReportClass &report);
    // Replaces target's columns by copies of source's; refused with "Error in
    // CopyReportFields" when source has fewer.
    bool CopyReportFields(const ReportClass &source, ReportClass &target);
    // Appends a column given as a column line (eight TAB-separated values) to
    // a report, moving the columns at or after its order and source up.
    static bool AddFieldToReport(ReportClass &report, const QString &fieldLine);
    static bool versionOlder(const QString &version, const QString &than);

    // ---- tables ----
    // Appends a table made for report reportIndex from raw rows; the table
    // lands at GetNextDataSourceIndex().
    void AddDataSource(const ReportRows &rows, qint32 reportIndex);
    // Replaces the table of a report by one of new rows and shows it.
    void ChangeDataSource(const ReportRows &rows, qint32 reportIndex);
    qint32 GetNextDataSourceIndex() const { return qint32(DataSource.size()); }
    void RemoveDataSources();
    void UpdateReport(const ReportClass &report);
    // A table (nullptr when there is none at that position).
    std::shared_ptr<HTMLDataSource> dataSource(qint32 index) const;
    // Writes text into the last column of every row of the newest table.
    void SetLastDSColumn(const QString &text);

    // ---- the Reports page ----
    CheckListModel &reportList() { return reportList_; }
    CheckListModel &fieldList() { return fieldList_; }
    // The table model of a report (made on demand).
    ReportTableModel *tableModel(qint32 reportIndex);
    struct PageView {
        enum class TextArea { Hidden, CustomReport, NoData };
        bool subReportMenuVisible = false;
        PopupMenuModel subReportMenu;
        TextArea textArea = TextArea::Hidden;
        bool textAreaEnabled = false;
        QString textAreaText; // the custom report's content, or the no-data note (styled text XML)
    };
    const PageView &view() const { return view_; }

    void InitializeReports();
    void LoadReportList();
    void SetlbOrdersForReports();
    qint32 GetVacantLbOrder() const;
    void SetReportOrder(int newRow, int oldRow);
    // The report list's selection changed to row (-1: none).
    void lbReportListChangeEvent(int selectedRow);
    // The sub-report chooser changed to entry.
    void chooseSubReport(int entry);
    void MakeReportVisible();
    void Refresh();
    // A heading click: the selected report's table sorted by column (1
    // ascending, -1 descending), kept in the report without marking the pool
    // modified.
    void UpdateSortColumn(int column, int direction);
    qint32 GetReportIndex() const { return ReportIndex; }
    qint32 GetReportIndex(int row) const;
    qint32 dataSourceShown() const { return DSIndex; }
    qint32 currentReport() const { return current_report; }
    bool ReportCanBeRemoved() const { return ReportIndex >= kFirstUserReport; }
    bool ReportHasSubreports(qint32 reportIndex) const;
    bool ReportIsALink(qint32 reportIndex) const;
    bool ReportIsType(qint32 kind, qint32 reportIndex) const;
    // The text of a custom report (the help text when none is stored).
    QString customReportText(qint32 reportIndex) const;
    static QString customReportHelpText();
    // The pool key of a custom report's content: "Editfield Report (n)".
    static QString customReportKey(qint32 reportIndex);
    static QString noDataStyledText();

    // ---- editing ----
    void AddCustomReport(const QString &contents);
    // The field list's check box of a row changed (column: its column).
    void ChangeReportColumnWidth(int row, int column);
    // The report list's check box of a row changed.
    void ChangeReportProperties(int row, int column);
    // Deletes a user report (-1: the selected one).
    void DeleteReport(qint32 reportIndex = -1);
    // Appends a copy of report reportIndex with a table of its own.
    void DuplicateReport(qint32 reportIndex);
    // The field list's rows were dragged into a new order.
    void ReorderReportFields();
    void SetHeadersAndFooters(const QString &headerText, const QString &footerText);
    bool reordered = false;

    // ---- web pages ----
    // The pages of one report (a sub-report of it), as CreateWebReport writes
    // them: nothing for a link report; saveAsName names the pages after a
    // chosen file instead of the report. False with the message when a file
    // name is refused or a table is missing.
    bool webReportPages(qint32 reportIndex, int rowsPerPage, qint32 subreportIndex, WebPagePlan &plan,
                        QString *error, const QString &saveAsName = QString());
    // Writes the pages of a report into target: a folder, or a file chosen
    // in a save dialog (the pages then land beside it, named after it).
    // Returns the message to show, empty when all went well.
    QString CreateWebReport(const QString &target, qint32 reportIndex, int rowsPerPage,
                            qint32 subreportIndex);
    // One complete page of rows firstRow to lastRow as text.
    QString CreateWebReportOnePage(qint32 reportIndex, int firstRow, int lastRow, qint32 subreportIndex);
    QString GetReportLinkName(qint32 reportIndex, int page, qint32 subreportIndex,
                              const QString &fileName = QString()) const;
    QString GetTitleAndDateString(const QString &text) const;
    QString Get_HTML_Report_Menu(qint32 reportIndex) const;
    QString Add_CSS_Styles(const QString &text) const;
    QString GetSubreportName(qint32 reportIndex, qint32 subreportIndex) const;
    // The date line "<br>(as of ...)".
    QString dateLine() const;

    // ---- templates ----
    QString GetTemplateContents(const QString &templateName) const;

    // ---- printing ----
    struct PrintResult {
        bool printed = false;
        QString message; // to show when not empty
    };
    PrintResult PrintReport(qint32 reportIndex, PrintSurface &surface, qint32 subreportIndex);

signals:
    // The page view (chooser, text area) changed.
    void viewChanged();

private:
    void commit(const QList<ReportClass> &reports, bool userEdit);
    void message(const QString &text);
    void ConvertReports(QList<ReportClass> &reports);
    static void AppendReportFields(const ReportClass &source, ReportClass &target);
    static void AddUpsetScoreFieldToReports(QList<ReportClass> &reports);
    void SortReportListbox(ReportTableModel &model, QList<ReportClass> &reports, qint32 reportIndex);
    void LoadSubReport(QList<ReportClass> &reports);
    bool LoadSubReportControl(const ReportClass &report);
    void LoadEditfieldReport();
    void LoadNoReport();
    void ensureTableModels();
    void hideTable(qint32 reportIndex);
    void showTable(qint32 reportIndex, qint32 dsIndex);
    QString pageFileName(const QString &base, int page, qint32 subreport) const;
    QString CreatePageLinks(int page, int pageCount, const std::function<QString(int)> &fileOfPage) const;
    QString Get_HTML_Subreport_Menu(qint32 reportIndex, qint32 subreportIndex) const;
    QString GetSubreportLinkName(qint32 reportIndex, qint32 subreportIndex) const;
    QString webTitle() const;
    PageTemplate reportTemplateHead(qint32 reportIndex, qint32 subreportIndex, bool &sortable,
                                    QString &subMenu) const;
    QString pairedTableHtml(qint32 reportIndex, qint32 s, bool sortable);

    ReportPool &pool_;
    Prompter &prompter_;
    QList<std::shared_ptr<HTMLDataSource>> DataSource;
    QList<ReportTableModel *> lbReports;
    CheckListModel reportList_;
    CheckListModel fieldList_;
    PageView view_;
    qint32 current_report = -1;
    qint32 DSIndex = 0;
    qint32 ReportIndex = 0;
    int selectedRow_ = -1;
};
