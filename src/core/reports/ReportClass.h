#pragma once

#include <QList>
#include <QString>

#include "core/reports/FieldClass.h"

class CheckListModel;

// One report definition of a pool's report set, with its columns.
//
// Kinds (subreport): 0 or more, a report with sub-reports (the value is the
// sub-report chosen last); -1 a table report; -2 a custom report whose
// content the user types; -3 a report without a table.
class ReportClass {
public:
    static constexpr qint32 kTable = -1;
    static constexpr qint32 kCustom = -2;
    static constexpr qint32 kNoTable = -3;

    qint32 index = 0;  // number in the report set
    QString name;      // name in the report list; base of the web file names
    bool show = false; // the report is output
    qint32 sortcolumn = 0;
    qint32 sortdirection = 0;
    QString webName;           // name on web pages
    qint32 sourceIndex = 0;    // data source that fills the report
    bool ReportLoaded = false; // run-time flag of the report manager; never kept
    qint32 lbOrder = 0;        // position in the report list
    qint32 subreport = 0;      // >= 0: has sub-reports; -1, -2, -3: other kinds
    qint32 subreportCount = 0;
    bool GroupWithNext = false;
    QString header;                // styled text as XML
    QString footer;                // styled text as XML
    qint32 copiedSourceIndex = -1; // sourceIndex of the report this one was duplicated from
    QList<FieldClass> fields;      // columns in index order

    // Fills the field list (six columns: name with the shown tick, web name,
    // index, alignment, width, source column): one row per column whose type
    // is not 3, on the row of its order.
    void AddFields(CheckListModel &listbox) const;
    // Writes the report into a row of the report list: name with the shown
    // tick, web name, index, source index.
    void AddReportRow(int row, CheckListModel &listbox) const;
};
