#pragma once

#include <QList>
#include <QString>

#include "core/reports/FieldClass.h"

// One report definition of a pool's report set, with its columns.
class ReportClass {
public:
    qint32 index = 0;  // number in the report set
    QString name;      // name in the report list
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
};
