#include "core/session/ReportRefresher.h"

#include "core/model/PoolSettings.h"
#include "core/platform/BusyGate.h"
#include "core/platform/WorkerThread.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/ReportRefresh.h"
#include "core/reports/BuiltInReports.h"
#include "core/reports/ReportBuilders.h"

ReportRefresher::ReportRefresher(PoolDocument &doc, ReportManager &manager, BusyGate *gate, QObject *parent)
    : QObject(parent), doc_(doc), manager_(manager), gate_(gate), worker_(new WorkerThread(this)) {}

ReportRefresher::~ReportRefresher() {
    // The build works on its own copy; it is stopped and waited for.
    worker_->cancel();
    worker_->wait();
}

bool ReportRefresher::start(Ask ask) {
    if (running_)
        return false;
    running_ = true;
    dropped_ = false;
    ask_ = std::move(ask);
    answer_.reset();
    emit started();
    build();
    return true;
}

void ReportRefresher::cancel() {
    if (!running_ || dropped_)
        return;
    dropped_ = true;
    // While the question is up no build runs: the refresh ends once it is answered.
    if (worker_->isRunning()) {
        worker_->cancel();
        worker_->wait();
    }
}

void ReportRefresher::build() {
    // The question comes before the copy, so the copy is the pool as it
    // stands once the question is answered.
    bool run = true;
    const qint32 n = dropped_ ? 0 : doc_.teamsLeft();
    if (n >= 2 && n <= 16 && !PoolSettings::dontAskForPossibleOutcomes.get(doc_.store())) {
        if (!answer_)
            answer_ = ask_ ? ask_() : true;
        run = *answer_;
    }
    if (dropped_) {
        end(false, nullptr);
        return;
    }
    ReportBuilders::Callbacks callbacks;
    callbacks.askPossibilities = [run] { return run; };
    ReportSnapshot snapshot = ReportRefresh::snapshot(doc_);
    const quint64 revision = snapshot.revision;
    auto tables = std::make_shared<ReportTables>();
    WorkerThread *worker = worker_;
    const bool started = worker_->start([this, worker, snapshot = std::move(snapshot), callbacks,
                                         tables](const std::atomic<bool> &cancel) mutable {
        callbacks.cancel = &cancel;
        // Progress reaches this object through the worker, which drops what
        // is still on its way when it goes.
        callbacks.progress = [this, worker](int value, int maximum, const QString &status) {
            worker->post([this, value, maximum, status] { emit progress(value, maximum, status); });
        };
        *tables = ReportBuilders::CreateDataSources(std::move(snapshot), callbacks);
    });
    if (!started) { // a build of this object still running: never while a refresh is under way
        end(false, nullptr);
        return;
    }
    // The worker's end reaches this thread through the event loop, after this.
    connect(
        worker_, &WorkerThread::finished, this, [this, tables](bool canceled) { built(tables, canceled); },
        Qt::SingleShotConnection);
    emit progress(0, BuiltInReports::kProgressSteps, QStringLiteral("Gathering Data..."));
    emit building(revision);
}

void ReportRefresher::built(const std::shared_ptr<ReportTables> &tables, bool canceled) {
    // A long task of the session may read the tables now: they go in after it.
    if (!gate_) {
        putIn(tables, canceled);
        return;
    }
    gate_->enter(this, [this, tables, canceled] { putIn(tables, canceled); });
    if (gate_->waits(this))
        emit waiting(gate_->waitingText());
}

void ReportRefresher::putIn(const std::shared_ptr<ReportTables> &tables, bool canceled) {
    if (dropped_ || canceled || tables->cancelled) {
        end(false, nullptr);
        return;
    }
    // Tables of a pool that has changed since the copy are dropped: built
    // again, from the pool as it now is.
    if (!ReportRefresh::apply(doc_, manager_, *tables)) {
        build();
        return;
    }
    end(true, tables.get());
}

void ReportRefresher::end(bool applied, const ReportTables *tables) {
    running_ = false;
    dropped_ = false;
    ask_ = {};
    answer_.reset();
    emit finished(applied, tables ? tables->errors : QStringList(),
                  tables ? tables->linkWarnings : QStringList());
}

bool ReportRefresher::bringUpToDate(WebSite::Outcomes outcomes) {
    if (!doc_.scoresStale() && !doc_.reportsStale())
        return false;
    // The tables made here are newer than those of a refresh under way.
    cancel();
    ReportBuilders::Callbacks callbacks;
    callbacks.askPossibilities = [outcomes] { return outcomes == WebSite::Outcomes::Run; };
    if (!ReportRefresh::bringUpToDate(doc_, manager_, callbacks))
        return false;
    emit refreshed();
    return true;
}
