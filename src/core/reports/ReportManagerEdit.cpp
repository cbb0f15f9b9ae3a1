// ReportManager: adding, copying and deleting reports, columns shown and
// reordered, headers and footers.
#include "core/platform/BackgroundTask.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportPool.h"
#include "core/reports/ReportTableModel.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"

// Adds, copies and deletes reports, and edits the shown columns, field order, headers and footers.
// Each method follows the same pattern: take a copy of the report list from pool_, change it, then
// write the whole list back with commit. Custom report texts are stored apart from the list, keyed
// by report index, so anything that moves a report's index has to move its text as well. Column
// changes are also pushed into the report's table model and into every data source the report
// uses.
void ReportManager::AddCustomReport(const QString &contents) {
    // The new report goes at the end: with 5 reports it gets index 5 and list row 5.
    QList<ReportClass> reports = pool_.reports();
    const qint32 n = qint32(reports.size());
    ReportClass r;
    r.index = n;
    r.lbOrder = n;
    r.name = QStringLiteral("Custom Report");
    r.webName = QStringLiteral("Custom Report");
    r.show = true;
    // A sourceIndex of -1 means there is no table, and SetlbOrdersForReports always gives such a
    // report a list row.
    r.sourceIndex = -1;
    r.subreport = ReportClass::kCustom;
    r.GroupWithNext = false;
    r.sortcolumn = 0;
    r.sortdirection = 1;
    FieldClass f;
    f.index = 0;
    f.name = QStringLiteral("Content");
    f.webName = QStringLiteral("Content");
    f.show = true;
    f.order = 0;
    f.align = 1;
    f.width = QStringLiteral("1*");
    f.sourceCol = 0;
    f.columnType = 0;
    // A custom report has exactly one field, which holds its text.
    r.fields.append(f);
    reports.append(r);
    commit(reports, true);
    // The text is stored only after the report exists, under the new index n; empty contents store
    // the help text instead.
    pool_.setCustomReportText(n, contents.isEmpty() ? customReportHelpText() : contents);
    LoadReportList();
}

void ReportManager::ChangeReportColumnWidth(int row, int column) {
    if (ReportIndex < 0 || ReportIndex >= Reports().size() || row < 0 || row >= fieldList_.ListCount())
        return;
    QList<ReportClass> reports = pool_.reports();
    ReportClass &report = reports[ReportIndex];
    // Column 2 of the field list holds the field's index in report.fields, which can differ from
    // its row once the fields have been reordered.
    const qint32 fieldIndex = Globals::ValInt(fieldList_.Cell(row, 2));
    ReportTableModel *model = tableModel(ReportIndex);
    const QStringList entries = model->columnWidths().split(QLatin1Char(','));
    const bool checked = fieldList_.CellCheck(row);
    Q_UNUSED(column);
    QStringList widths;
    for (int i = 0; i < model->columnCount(); ++i) {
        if (i == row) {
            // The edited entry takes the width typed in column 4, or "0" when it is unchecked.
            // With widths "40, 80, 60" and row 1 unchecked, the result is "40, 0, 60".
            widths.append(checked ? fieldList_.Cell(i, 4) : QStringLiteral("0"));
            if (fieldIndex >= 0 && fieldIndex < report.fields.size())
                report.fields[fieldIndex].show = checked;
        } else {
            widths.append(entries.value(i).trimmed());
        }
        BackgroundTask::yield();
    }
    const QString text = widths.join(QStringLiteral(", "));
    model->setColumnWidths(text);
    // A report with subreports uses tables sourceIndex through sourceIndex+subreportCount (for
    // example 7, 8 and 9 when the count is 2), and each of them gets the same widths.
    const qint32 last = ReportHasSubreports(ReportIndex) ? report.subreportCount : 0;
    for (qint32 k = 0; k <= last; ++k) {
        if (const std::shared_ptr<HTMLDataSource> table = dataSource(report.sourceIndex + k))
            table->ColumnWidths = text;
    }
    commit(reports, true);
}

void ReportManager::ChangeReportProperties(int row, int column) {
    Q_UNUSED(column);
    const qint32 index = GetReportIndex(row);
    if (index < 0 || index >= Reports().size())
        return;
    QList<ReportClass> reports = pool_.reports();
    // Column 2 of this list row names the report, and the row's checkbox becomes its show flag.
    reports[index].show = reportList_.CellCheck(row);
    commit(reports, true);
}

void ReportManager::DeleteReport(qint32 reportIndex) {
    // -1 stands for the current report. Reports below kFirstUserReport are never deleted.
    const qint32 d = reportIndex == -1 ? ReportIndex : reportIndex;
    QList<ReportClass> reports = pool_.reports();
    if (d < kFirstUserReport || d >= reports.size())
        return;
    const qint32 last = qint32(reports.size()) - 1;
    const qint32 o = reports.at(d).lbOrder;
    const FileClass &fc = pool_.store();
    QStringList texts;
    // Every stored text is read before any index shifts, so texts[i] belongs to the report's old
    // position i.
    for (qint32 i = 0; i <= last; ++i)
        texts.append(fc.GetString(customReportKey(i), QString()));

    for (qint32 i = 0; i <= last; ++i) {
        ReportClass &r = reports[i];
        // Rows below the deleted one close up. A report with no row (o is -1) leaves every row as
        // it is.
        if (o != -1 && r.lbOrder > o)
            --r.lbOrder;
        if (i > d)
            --r.index;
        BackgroundTask::yield();
    }
    if (reports.at(d).subreport != ReportClass::kCustom)
        hideTable(d);
    reports.removeAt(d);
    // The report's table model is removed too, so lbReports stays aligned with the report indexes.
    if (d < lbReports.size())
        delete lbReports.takeAt(d);
    current_report = -1;
    commit(reports, true);

    // Every custom text from the deleted report on moves with its report;
    // no key is left behind for an index that no custom report holds.
    for (qint32 i = d; i <= last; ++i)
        pool_.deleteCustomReportText(i);
    for (qint32 i = d; i < reports.size(); ++i) {
        if (reports.at(i).subreport == ReportClass::kCustom)
            pool_.setCustomReportText(i, texts.at(i + 1));
    }
}

void ReportManager::DuplicateReport(qint32 reportIndex) {
    QList<ReportClass> reports = pool_.reports();
    if (reportIndex < 0 || reportIndex >= reports.size())
        return;
    const ReportClass &source = reports.at(reportIndex);
    ReportClass copy = CopyReport(source);
    const qint32 n = qint32(reports.size());
    copy.lbOrder = n;
    copy.index = n;
    // copiedSourceIndex records where the copy's table came from, which InitializeReports uses to
    // rebuild it.
    copy.copiedSourceIndex = source.sourceIndex;
    copy.sourceIndex = GetNextDataSourceIndex();
    copy.name = source.name + QStringLiteral(" Copy");
    const std::shared_ptr<HTMLDataSource> table = dataSource(source.sourceIndex);
    reports.append(copy);
    commit(reports, true);
    // The copy gets the source table's rows, or empty rows when there is no source table.
    AddDataSource(table ? table->DataRecord() : ReportRows(), n);
    LoadReportList();
}

void ReportManager::ReorderReportFields() {
    if (ReportIndex < 0 || ReportIndex >= Reports().size())
        return;
    QList<ReportClass> reports = pool_.reports();
    ReportClass &r = reports[ReportIndex];
    for (int i = 0; i < fieldList_.ListCount(); ++i) {
        const qint32 index = Globals::ValInt(fieldList_.Cell(i, 2));
        if (index >= 0 && index < r.fields.size())
            r.fields[index].order = i;
        BackgroundTask::yield();
    }
    commit(reports, true);
    Refresh();
}

void ReportManager::SetHeadersAndFooters(const QString &headerText, const QString &footerText) {
    QList<ReportClass> reports = pool_.reports();
    for (ReportClass &r : reports) {
        r.header = headerText;
        r.footer = footerText;
        BackgroundTask::yield();
    }
    commit(reports, false);
}
