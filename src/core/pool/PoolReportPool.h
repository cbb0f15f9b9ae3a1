/*
 * Adapts a PoolDocument to the ReportPool interface. Every read and change goes to the document
 * held by reference, so the adapter keeps no state of its own and must not outlive the document.
 */
#pragma once

#include "core/pool/PoolDocument.h"
#include "core/reports/ReportPool.h"

// The open pool as the report manager reaches it: reads through the pool
// document's accessors, changes through its methods.
class PoolReportPool : public ReportPool {
public:
    explicit PoolReportPool(PoolDocument &document) : document_(document) {}

    const FileClass &store() const override { return document_.store(); }
    const QList<ReportClass> &reports() const override { return document_.reports(); }
    QString applicationVersion() const override { return PoolDocument::applicationVersion(); }
    void setReports(const QList<ReportClass> &reports) override { document_.setReports(reports); }
    void keepReports(const QList<ReportClass> &reports) override { document_.keepReports(reports); }
    void setCustomReportText(qint32 reportIndex, const QString &text) override {
        document_.setCustomReportText(reportIndex, text);
    }
    void deleteCustomReportText(qint32 reportIndex) override {
        document_.deleteCustomReportText(reportIndex);
    }

private:
    // Held by reference, not owned.
    PoolDocument &document_;
};
