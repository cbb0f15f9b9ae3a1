// ReportManager: the report list, selection, the table models and sorting.
#include <QSet>

#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportPool.h"
#include "core/reports/ReportTableModel.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"

// Keeps the report list, the current selection and the table models in step with the reports
// stored in pool_. lbReports holds one table model per report index, created on demand by
// tableModel. LoadReportList first checks every stored row number (lbOrder), then rebuilds the
// list rows. Selecting a row runs lbReportListChangeEvent, which sets ReportIndex and DSIndex and
// shows either a sortable table, a subreport menu with its tables, custom text or a no-data
// notice. It then emits viewChanged. current_report remembers the report last shown, so that its
// table can be hidden when another is chosen. InitializeReports ties each built data source to its
// report's model, and builds fresh tables for copied reports. Custom text is stored under the key
// returned for each report index.
QString ReportManager::customReportKey(qint32 reportIndex) {
    return PoolSettings::editfieldReport.name(reportIndex);
}

QString ReportManager::customReportHelpText() {
    return QStringLiteral(
        "{ Type or paste the custom report contents here. HTML is recommended. A free online HTML editor can "
        "be found from this link: https://html-online.com/editor/\r\r"
        "To rename this report, double-click it in the \"Available Reports\" list.\r\r"
        "To make this custom report a link, enter an address beginning with \"http://\" or \"https://\" in "
        "the "
        "'Name or Link' field.\r\r"
        "For example, a report named https://www.example.com opens that address when it is chosen in the "
        "report menu of a built web page, whatever this area holds.\r\r"
        "The columns of the other reports are changed by double-clicking an item under the \"Fields\" "
        "list.\r\r"
        "The on-line documentation under the \"Help\" menu tells more.}\r");
}

QString ReportManager::noDataStyledText() {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion><SectionText Font=\"Arial\" "
               "Size=\"12\" Color=\"990000\" Bold=\"true\" Italic=\"false\" Underline=\"false\"><![CDATA[The "
               "selected report does not contain any data.") +
           QStringLiteral("\r\r") +
           QStringLiteral(
               "If this report will never contain data be sure to deselect the checkbox so it you do "
               "not create this report when building a Website, for "
               "example.]]></SectionText></StyledQuestion>") +
           QStringLiteral("\r");
}

QString ReportManager::customReportText(qint32 reportIndex) const {
    // When nothing is stored under this index, the help text is returned.
    return pool_.store().GetString(customReportKey(reportIndex), customReportHelpText());
}

ReportTableModel *ReportManager::tableModel(qint32 reportIndex) {
    // Grows the list until the index exists: with 2 models, asking for index 4 creates 3 more.
    // Each model is created with this manager as its Qt parent.
    while (lbReports.size() <= reportIndex)
        lbReports.append(new ReportTableModel(this));
    return lbReports.at(reportIndex);
}

void ReportManager::ensureTableModels() {
    // Asking for the last index creates a model for every report.
    if (!Reports().isEmpty())
        tableModel(qint32(Reports().size()) - 1);
}

void ReportManager::hideTable(qint32 reportIndex) {
    // An index with no model is ignored, and none is created.
    if (reportIndex >= 0 && reportIndex < lbReports.size())
        lbReports.at(reportIndex)->setVisible(false);
}

void ReportManager::showTable(qint32 reportIndex, qint32 dsIndex) {
    ReportTableModel *model = tableModel(reportIndex);
    // setTable runs only when the table differs, so a model already showing this table is not
    // reset.
    if (model->table() != dataSource(dsIndex))
        model->setTable(dataSource(dsIndex));
    model->setVisible(true);
}

// ---------------------------------------------------------------- predicates

bool ReportManager::ReportHasSubreports(qint32 reportIndex) const {
    const qint32 r = reportIndex == -1 ? ReportIndex : reportIndex;
    // A subreport value of 0 or more means the report has subreports, and that value is the chosen
    // entry. The negative values are kind codes such as kCustom.
    return r >= 0 && r < Reports().size() && Reports().at(r).subreport >= 0;
}

bool ReportManager::ReportIsType(qint32 kind, qint32 reportIndex) const {
    const qint32 r = reportIndex == -1 ? ReportIndex : reportIndex;
    return r >= 0 && r < Reports().size() && Reports().at(r).subreport == kind;
}

bool ReportManager::ReportIsALink(qint32 reportIndex) const {
    if (reportIndex < 0 || reportIndex >= Reports().size())
        return false;
    const QString &name = Reports().at(reportIndex).name;
    // A name counts as a link when it contains either scheme, in any letter case.
    return name.contains(QLatin1String("http://"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("https://"), Qt::CaseInsensitive);
}

qint32 ReportManager::GetReportIndex(int row) const {
    // Column 2 of the report list holds the report index.
    return Globals::ValInt(reportList_.Cell(row, 2));
}

// ---------------------------------------------------------------- the report list

qint32 ReportManager::GetVacantLbOrder() const {
    // Returns the smallest free row: with rows {0, 1, 3} in use it returns 2.
    QSet<qint32> used;
    for (const ReportClass &r : Reports())
        used.insert(r.lbOrder);
    qint32 row = 0;
    while (used.contains(row))
        ++row;
    return row;
}

void ReportManager::SetlbOrdersForReports() {
    QList<ReportClass> reports = pool_.reports();
    // Works on the local copy, so a row handed out earlier in this loop counts as used.
    auto vacant = [&reports] {
        QSet<qint32> used;
        for (const ReportClass &r : reports)
            used.insert(r.lbOrder);
        qint32 row = 0;
        while (used.contains(row))
            ++row;
        return row;
    };
    // Before any table is built (a pool just opened) a table report keeps the
    // row the pool stored for it: only a built table that turned out empty or
    // missing takes a report off the list.
    const bool built = !DataSource.isEmpty();
    for (ReportClass &r : reports) {
        // Reports without a table always get a row.
        if (r.sourceIndex == -1) {
            if (r.lbOrder == -1)
                r.lbOrder = vacant();
        } else if (!built) {
            // listed where it was, or not at all until its table is built
        } else if (r.sourceIndex < -1 || r.sourceIndex >= DataSource.size()) {
            // A table index outside the built tables takes the report off the list.
            r.lbOrder = -1;
        } else if (DataSource.at(r.sourceIndex)->ListCount() == 0) {
            // A built table with no rows also takes the report off the list.
            r.lbOrder = -1;
        } else if (r.lbOrder == -1) {
            r.lbOrder = vacant();
        }
        BackgroundTask::yield();
    }
    commit(reports, false);
}

void ReportManager::LoadReportList() {
    // Row numbers read from the pool are checked before they place a row:
    // one beyond the list or taken twice is handed out again.
    {
        QList<ReportClass> reports = pool_.reports();
        QSet<qint32> taken;
        bool changed = false;
        for (ReportClass &r : reports) {
            // A row number that is out of range or already taken is reset. With 4 reports holding
            // 0, 2, 2 and 7, the second 2 and the 7 become -1.
            if (r.lbOrder < -1 || r.lbOrder >= reports.size() ||
                (r.lbOrder >= 0 && taken.contains(r.lbOrder))) {
                r.lbOrder = -1;
                changed = true;
            }
            if (r.lbOrder >= 0)
                taken.insert(r.lbOrder);
        }
        if (changed)
            commit(reports, false);
    }
    const qsizetype n = Reports().size();
    reportList_.beginBatch();
    reportList_.DeleteAllRows();
    // One blank row per report. AddReportRow fills row lbOrder, and rows no report claims are
    // removed below.
    for (qsizetype i = 0; i < n; ++i)
        reportList_.AddRow(QString());

    QList<ReportClass> builtIn;
    LoadDefaultReportsArray(builtIn, &prompter_);
    SetlbOrdersForReports();
    QList<ReportClass> reports = pool_.reports();
    for (qsizetype i = 0; i < n; ++i) {
        ReportClass &r = reports[i];
        // A report holding fewer fields than its built-in counterpart gets that report's fields
        // copied into it. The last built-in entry is never used for this.
        if (i < builtIn.size() - 1 && r.fields.size() < builtIn.at(i).fields.size())
            CopyReportFields(builtIn.at(i), r);
        if (r.lbOrder != -1)
            r.AddReportRow(r.lbOrder, reportList_);
        BackgroundTask::yield();
    }
    for (int row = reportList_.ListCount() - 1; row >= 0; --row) {
        // Rows never filled have an empty column 2. The loop goes from the bottom up, so removing
        // a row does not shift rows still to be checked.
        if (reportList_.Cell(row, 2).isEmpty())
            reportList_.RemoveRow(row);
    }
    for (int row = 0; row < reportList_.ListCount(); ++row) {
        const qint32 index = GetReportIndex(row);
        if (index >= 0 && index < reports.size())
            reports[index].lbOrder = row;
    }
    reportList_.endBatch();
    commit(reports, false);
    ensureTableModels();
}

void ReportManager::SetReportOrder(int newRow, int oldRow) {
    if (newRow == oldRow || oldRow < 0 || oldRow >= reportList_.ListCount() || newRow < 0 ||
        newRow >= reportList_.ListCount())
        return;
    QList<ReportClass> reports = pool_.reports();
    auto reportAt = [&](int row) -> ReportClass * {
        const qint32 index = GetReportIndex(row);
        return index >= 0 && index < reports.size() ? &reports[index] : nullptr;
    };
    if (newRow < oldRow) {
        // Moving up shifts the reports between the two rows down by one. Moving row 4 to row 1
        // turns rows 1, 2 and 3 into 2, 3 and 4.
        for (int r = newRow; r <= oldRow - 1; ++r) {
            if (ReportClass *report = reportAt(r))
                ++report->lbOrder;
        }
    } else {
        // Moving down shifts the reports between the two rows up by one.
        for (int r = oldRow + 1; r <= newRow; ++r) {
            if (ReportClass *report = reportAt(r))
                --report->lbOrder;
        }
    }
    // reportAt still reads the rows in their old places, because moveRow has not run yet.
    if (ReportClass *report = reportAt(oldRow))
        report->lbOrder = newRow;
    reportList_.moveRow(oldRow, newRow);
    // The selection follows the moved report.
    if (selectedRow_ == oldRow)
        selectedRow_ = newRow;
    commit(reports, true);
}

// ---------------------------------------------------------------- selection

void ReportManager::lbReportListChangeEvent(int selectedRow) {
    selectedRow_ = selectedRow;
    // A row outside the list clears the selection and disables the field list.
    if (selectedRow < 0 || selectedRow >= reportList_.ListCount()) {
        selectedRow_ = -1;
        DSIndex = -1;
        ReportIndex = -1;
        fieldList_.DeleteAllRows();
        view_.subReportMenuVisible = false;
        view_.textArea = PageView::TextArea::Hidden;
        fieldList_.setEnabled(false);
    } else {
        const qint32 index = GetReportIndex(selectedRow);
        if (index < 0 || index >= Reports().size())
            return;
        ReportIndex = index;
        QList<ReportClass> reports = pool_.reports();
        ReportClass &r = reports[ReportIndex];
        // When the report's table has not been built, the no-data text is shown. This returns
        // before current_report changes.
        if (r.sourceIndex >= DataSource.size()) {
            LoadNoReport();
            emit viewChanged();
            return;
        }
        view_.textArea = PageView::TextArea::Hidden;
        if (r.subreport >= 0) {
            // LoadSubReport sets current_report itself, so this returns early.
            LoadSubReport(reports);
            fieldList_.setEnabled(true);
            commit(reports, false);
            emit viewChanged();
            return;
        }
        if (r.subreport == ReportClass::kCustom) {
            LoadEditfieldReport();
            fieldList_.setEnabled(false);
        } else if (r.subreport == ReportClass::kNoTable) {
            fieldList_.DeleteAllRows();
            fieldList_.setEnabled(false);
        } else if (current_report != ReportIndex) {
            DSIndex = r.sourceIndex;
            r.AddFields(fieldList_);
            if (!r.ReportLoaded && dataSource(DSIndex)) {
                tableModel(ReportIndex)->setTable(dataSource(DSIndex));
                r.ReportLoaded = true;
            }
            tableModel(ReportIndex)->setVisible(dataSource(DSIndex) != nullptr);
            view_.subReportMenuVisible = false;
            fieldList_.setEnabled(true);
        }
        commit(reports, false);
    }
    if (current_report != -1 && current_report != ReportIndex &&
        !ReportIsType(ReportClass::kCustom, current_report))
        hideTable(current_report);
    current_report = ReportIndex;
    emit viewChanged();
}

void ReportManager::LoadSubReport(QList<ReportClass> &reports) {
    // Hides the previously shown report's table when a different report is being loaded.
    if (current_report != -1 && current_report != ReportIndex && current_report < reports.size() &&
        reports.at(current_report).subreport >= -1)
        hideTable(current_report);
    ReportClass &r = reports[ReportIndex];
    // Loading the same report again means a choice was made in the subreport menu. Valid choices
    // run from 0 to subreportCount.
    if (current_report == ReportIndex) {
        const int c = view_.subReportMenu.selectedIndex;
        if (c < 0 || c > r.subreportCount) {
            message(QStringLiteral("ERROR: Problem Occured loading Subreport. Please report this bug."));
            return;
        }
        r.subreport = c;
        // A grouped neighbour follows the same choice: the next report when this one groups with
        // the next, otherwise the previous report when it groups with this one.
        if (r.GroupWithNext && ReportIndex + 1 < reports.size())
            reports[ReportIndex + 1].subreport = c;
        else if (ReportIndex > 0 && reports.at(ReportIndex - 1).GroupWithNext)
            reports[ReportIndex - 1].subreport = c;
        // The table index is the base plus the choice: sourceIndex 7 with choice 2 gives table 9.
        DSIndex = r.sourceIndex + c;
        showTable(ReportIndex, DSIndex);
        return;
    }
    r.AddFields(fieldList_);
    current_report = ReportIndex;
    if (LoadSubReportControl(r)) {
        // The chosen entry loads its table, as a choice in the chooser does.
        DSIndex = r.sourceIndex + view_.subReportMenu.selectedIndex;
        showTable(ReportIndex, DSIndex);
    }
    view_.subReportMenuVisible = true;
}

bool ReportManager::LoadSubReportControl(const ReportClass &report) {
    view_.subReportMenu = PopupMenuModel();
    // Adds one menu entry per table, labelled with that table's first-row, last-column cell. A
    // missing or empty table stops the build and returns false, which leaves the menu partly
    // filled.
    for (qint32 t = report.sourceIndex; t <= report.sourceIndex + report.subreportCount; ++t) {
        const std::shared_ptr<HTMLDataSource> table = dataSource(t);
        if (!table || table->ListCount() == 0 || table->ColumnCount() == 0) {
            message(QStringLiteral("ERROR: Loading Sub Reports Control"));
            return false;
        }
        view_.subReportMenu.items.append(table->Cell(0, table->ColumnCount() - 1));
        BackgroundTask::yield();
    }
    // The stored choice has to be an existing entry, or the menu is not used.
    if (report.subreport < 0 || report.subreport >= view_.subReportMenu.items.size()) {
        message(QStringLiteral("ERROR: Loading Sub Reports Control"));
        return false;
    }
    view_.subReportMenu.selectedIndex = report.subreport;
    return true;
}

void ReportManager::chooseSubReport(int entry) {
    // Acts only while this report's subreports are already shown, so LoadSubReport takes its
    // menu-choice path.
    if (ReportIndex < 0 || ReportIndex >= Reports().size() || !ReportHasSubreports(ReportIndex) ||
        current_report != ReportIndex)
        return;
    view_.subReportMenu.selectedIndex = entry;
    QList<ReportClass> reports = pool_.reports();
    LoadSubReport(reports);
    commit(reports, false);
    emit viewChanged();
}

void ReportManager::LoadEditfieldReport() {
    view_.textArea = PageView::TextArea::CustomReport;
    view_.textAreaEnabled = true;
    view_.textAreaText = customReportText(ReportIndex);
    view_.subReportMenuVisible = false;
    // Custom reports list no editable fields.
    fieldList_.DeleteAllRows();
}

void ReportManager::LoadNoReport() {
    view_.textArea = PageView::TextArea::NoData;
    view_.textAreaEnabled = false;
    view_.textAreaText = noDataStyledText();
}

void ReportManager::MakeReportVisible() {
    if (selectedRow_ < 0 || ReportIndex < 0 || ReportIndex >= Reports().size())
        return;
    const ReportClass &r = Reports().at(ReportIndex);
    // Applies to every report that shows a table: those with subreports, and any kind that is
    // neither custom nor without a table.
    if (r.subreport >= 0 || (r.subreport != ReportClass::kCustom && r.subreport != ReportClass::kNoTable)) {
        if (dataSource(DSIndex))
            tableModel(ReportIndex)->setVisible(true);
    } else if (r.subreport == ReportClass::kCustom) {
        view_.textArea = PageView::TextArea::CustomReport;
        view_.textAreaEnabled = true;
        emit viewChanged();
    }
}

void ReportManager::Refresh() {
    if (ReportIndex < 0 || ReportIndex >= Reports().size())
        return;
    const ReportClass &r = Reports().at(ReportIndex);
    qint32 t = r.sourceIndex;
    if (ReportHasSubreports(-1))
        t += std::max(0, view_.subReportMenu.selectedIndex);
    const std::shared_ptr<HTMLDataSource> table = dataSource(t);
    if (!table)
        return;
    QString error;
    // LoadDataSource runs only when LoadReport succeeds, and either failure shows its error.
    if (!table->LoadReport(r, &error) || !table->LoadDataSource(&error))
        message(error);
    ReportTableModel *model = tableModel(ReportIndex);
    // The same table only needs a change notice; a different one is set in its place.
    if (model->table() == table)
        model->tableChanged();
    else
        model->setTable(table);
}

// ---------------------------------------------------------------- tables into the models

void ReportManager::SortReportListbox(ReportTableModel &model, QList<ReportClass> &reports,
                                      qint32 reportIndex) {
    const qint32 r = reportIndex == -1 ? ReportIndex : reportIndex;
    if (r < 0 || r >= reports.size() || !model.table())
        return;
    ReportClass &report = reports[r];
    // A sort column outside the table is reset to 0 and stored that way: with 3 columns, column 5
    // becomes 0.
    if (report.sortcolumn > model.columnCount() - 1 || report.sortcolumn < 0)
        report.sortcolumn = 0;
    model.sort(report.sortcolumn, report.sortdirection < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ReportManager::InitializeReports() {
    QList<ReportClass> reports = pool_.reports();
    ensureTableModels();
    // Each data source names its report through DSReportIndex, and ones naming no report are
    // skipped. ReportIndex and DSIndex are left pointing at the last report handled.
    for (qint32 d = 0; d < DataSource.size(); ++d) {
        DSIndex = d;
        const qint32 r = DataSource.at(d)->DSReportIndex;
        if (r < 0 || r >= reports.size())
            continue;
        ReportIndex = r;
        ReportTableModel *model = tableModel(r);
        model->setTable(DataSource.at(d));
        SortReportListbox(*model, reports, r);
        reports[r].ReportLoaded = true;
        BackgroundTask::yield();
    }
    commit(reports, false);
    // A second pass covers reports from kFirstUserReport whose kind is neither a subreport, custom
    // nor without a table. Each gets a new table copied from the one at copiedSourceIndex.
    for (qint32 i = kFirstUserReport; i < reports.size(); ++i) {
        const qint32 kind = reports.at(i).subreport;
        if (kind >= 0 || kind == ReportClass::kCustom || kind == ReportClass::kNoTable)
            continue;
        const std::shared_ptr<HTMLDataSource> source = dataSource(reports.at(i).copiedSourceIndex);
        reports[i].sourceIndex = GetNextDataSourceIndex();
        // The new sourceIndex is committed before the table is added, and the list is read again
        // afterwards so the loop goes on from the pool's current list.
        commit(reports, false);
        // A copy whose source table is gone gets an empty table: it is then
        // left out of the list instead of showing another report's rows.
        AddDataSource(source ? source->DataRecord() : ReportRows(), i);
        reports = pool_.reports();
        ReportTableModel *model = tableModel(i);
        // The model is bound to the last data source, which is the one added just above.
        model->setTable(DataSource.last());
        SortReportListbox(*model, reports, i);
        reports[i].ReportLoaded = true;
        BackgroundTask::yield();
    }
    commit(reports, false);
}

void ReportManager::UpdateSortColumn(int column, int direction) {
    if (ReportIndex < 0 || ReportIndex >= Reports().size())
        return;
    QList<ReportClass> reports = pool_.reports();
    reports[ReportIndex].sortcolumn = column;
    // Any direction is reduced to 1 or -1.
    reports[ReportIndex].sortdirection = direction < 0 ? -1 : 1;
    ReportTableModel *model = tableModel(ReportIndex);
    // Binds the model to the current table if it shows another one, before sorting.
    if (DSIndex != -1 && dataSource(DSIndex) && model->table() != dataSource(DSIndex))
        model->setTable(dataSource(DSIndex));
    SortReportListbox(*model, reports, -1);
    // The sort is kept with the pool; sorting a table changes nothing in it.
    commit(reports, false);
}
