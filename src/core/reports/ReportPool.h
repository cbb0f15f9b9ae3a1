#pragma once

#include <QList>
#include <QString>

#include "core/reports/ReportClass.h"

class FileClass;

// What the report manager needs of the open pool: reading its store and its
// report set, and the few changes it makes. The pool document provides it;
// tests give a store of their own.
class ReportPool {
public:
    virtual ~ReportPool() = default;

    virtual const FileClass &store() const = 0;
    virtual const QList<ReportClass> &reports() const = 0;
    // The running application's short version text.
    virtual QString applicationVersion() const = 0;

    // A change the user made to the report set: the pool becomes modified.
    virtual void setReports(const QList<ReportClass> &reports) = 0;
    // The report set after bookkeeping that is not an edit of the user's (the
    // upgrade of a set from an older version, the rows of the report list,
    // the chosen sub-report, run-time flags): kept without marking the pool
    // modified; it is saved with the pool.
    virtual void keepReports(const QList<ReportClass> &reports) = 0;
    // The content of a custom report ("Editfield Report (n)").
    virtual void setCustomReportText(qint32 reportIndex, const QString &text) = 0;
    virtual void deleteCustomReportText(qint32 reportIndex) = 0;
};
