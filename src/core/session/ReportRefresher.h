#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "core/pool/WebSite.h"

class BusyGate;
class PoolDocument;
class ReportManager;
class WorkerThread;
struct ReportTables;

// The report tables of the open pool, brought up to date in one place for
// the Reports page, Build Website, the FTP upload, the automatic updates and
// the pages the mail attaches. A refresh copies the pool together with its
// revision, builds the tables from the copy and puts them in only while the
// pool is still at that revision: tables built from a pool that has changed
// since are dropped, and the refresh starts again from the pool as it now
// is. Nothing is marked current that was not built from the pool as it
// stands.
//
// A refresh runs off this thread (start), with progress and cancel, while the
// Reports page stays usable; or here and now (bringUpToDate) for a command
// that needs current tables at once, which first stops a refresh running off
// the thread, so that its older tables never replace the newer ones. Tables
// that arrive while the session's long task runs (gate) are put in once it
// has ended: that task reads the tables as they were when it began.
class ReportRefresher : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReportRefresher)

public:
    // The possible-outcomes question, asked on this thread at most once per
    // refresh, and only when 2 to 16 teams are left and the pool does not say
    // "Dont Ask for Possible Outcomes": true runs the analysis.
    using Ask = std::function<bool()>;

    ReportRefresher(PoolDocument &doc, ReportManager &manager, BusyGate *gate = nullptr,
                    QObject *parent = nullptr);
    ~ReportRefresher() override;

    // Starts a refresh off this thread; unset ask runs the analysis. False,
    // with nothing started, while a refresh is under way.
    bool start(Ask ask = {});
    // True from start() until finished has been emitted.
    bool isRunning() const { return running_; }
    // Stops the refresh under way: its tables are not used and the ones
    // shown before stay; finished(false) follows.
    void cancel();
    // Rebuilds stale tables here and now; a refresh under way off the thread
    // is stopped first (finished(false) follows). True when tables were put in.
    bool bringUpToDate(WebSite::Outcomes outcomes);

signals:
    // A refresh started off the thread.
    void started();
    // How far its build has come, and what it is doing.
    void progress(int value, int maximum, const QString &status);
    // The copy of the pool at revision has been taken and is being built.
    void building(quint64 revision);
    // The tables built wait for the session's long task to end; status says
    // what they wait for.
    void waiting(const QString &status);
    // The refresh started off the thread has ended: its tables put in
    // (applied), or stopped; the messages its builders left.
    void finished(bool applied, const QStringList &errors, const QStringList &linkWarnings);
    // bringUpToDate has put new tables in.
    void refreshed();

private:
    void build();
    void built(const std::shared_ptr<ReportTables> &tables, bool canceled);
    void putIn(const std::shared_ptr<ReportTables> &tables, bool canceled);
    void end(bool applied, const ReportTables *tables);

    PoolDocument &doc_;
    ReportManager &manager_;
    BusyGate *gate_ = nullptr;
    WorkerThread *worker_ = nullptr;
    bool running_ = false;
    // The refresh under way is not to be put in (cancelled, or replaced by
    // one made here and now); it ends when its build returns.
    bool dropped_ = false;
    Ask ask_;
    std::optional<bool> answer_;
};
