#include "core/ftp/AutoUpdater.h"

#include <QDir>
#include <QTimer>

#include <utility>

#include "core/model/PoolSettings.h"
#include "core/platform/BusyGate.h"
#include "core/pool/PoolDocument.h"

AutoUpdater::AutoUpdater(PoolDocument &document, FtpSession &session, Pool pool, QObject *parent)
    : QObject(parent), document_(document), session_(session), pool_(std::move(pool)),
      clock_([] { return QDateTime::currentDateTime(); }), timerStart_(new QTimer(this)),
      timerRun_(new QTimer(this)), timerStop_(new QTimer(this)) {
    for (QTimer *t : {timerStart_, timerRun_, timerStop_}) {
        t->setInterval(1000);
        t->setTimerType(Qt::CoarseTimer);
    }
    timerStart_->setObjectName(QStringLiteral("timerStartScript"));
    timerRun_->setObjectName(QStringLiteral("timerRunAutoUpdate"));
    timerStop_->setObjectName(QStringLiteral("timerStopScript"));
    connect(timerStart_, &QTimer::timeout, this, &AutoUpdater::timerStartScript_Action);
    connect(timerRun_, &QTimer::timeout, this, &AutoUpdater::timerRunAutoUpdate_Action);
    connect(timerStop_, &QTimer::timeout, this, &AutoUpdater::timerStopScript_Action);
    connect(&session_, &FtpSession::unattendedFinished, this, [this](bool ok, const QString &summary) {
        if (running_ && ftpRun_)
            finish(ok, summary);
    });
}

AutoUpdater::~AutoUpdater() = default;

void AutoUpdater::setState(State state) {
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state);
}

bool AutoUpdater::schedule(const QString &start, const QString &interval, const QString &stop,
                           QString *error) {
    AutoUpdateSchedule::Plan p;
    QString message;
    if (!AutoUpdateSchedule::plan(start, interval, stop, clock_(), p, message)) {
        if (error)
            *error = message;
        return false;
    }
    plan_ = p;
    idleAfterRun_ = false;
    timerRun_->stop();
    timerRun_->setInterval(int(qMin<qint64>(p.periodMs, INT_MAX)));
    timerStart_->setSingleShot(true);
    timerStart_->start(int(qMin<qint64>(p.startDelayMs, INT_MAX)));
    timerStop_->setSingleShot(true);
    timerStop_->start(int(qMin<qint64>(p.stopDelayMs, INT_MAX)));
    setState(State::Scheduled);
    return true;
}

void AutoUpdater::testRun() {
    timerRun_->setSingleShot(true);
    timerRun_->start(1000);
}

void AutoUpdater::turnOff() {
    // The schedule ends here: its stop time has nothing left to end.
    idleAfterRun_ = false;
    timerRun_->stop();
    timerStart_->stop();
    timerStop_->stop();
    stopUnpublishedRun(
        QStringLiteral("Automatic update: the updates were turned off; nothing was published."));
    setState(State::Idle);
}

void AutoUpdater::timerStartScript_Action() {
    RunAutoUpdateScript();
    timerRun_->setSingleShot(false);
    timerRun_->start();
    timerStart_->stop();
    setState(State::Updating);
}

void AutoUpdater::timerRunAutoUpdate_Action() {
    RunAutoUpdateScript();
}

void AutoUpdater::timerStopScript_Action() {
    timerRun_->stop();
    timerStop_->stop();
    timerStart_->stop();
    // The one update of a schedule that stops at its start is the schedule
    // itself: it runs to its end, also when it waits for a long task, and
    // until then the updates stay on, so that turning them off still ends it.
    if (plan_.oneRun && (running_ || (pool_.busy && pool_.busy->waits(this)))) {
        idleAfterRun_ = true;
        return;
    }
    stopUnpublishedRun(
        QStringLiteral("Automatic update: the updates reached their stop time; nothing was published."));
    setState(State::Idle);
}

void AutoUpdater::stopUnpublishedRun(const QString &summary) {
    // A run that waits for a long task of the session was asked for by the
    // schedule just ended: it does not run afterwards.
    if (pool_.busy)
        pool_.busy->withdraw(this);
    // A run that waits for its results publishes nothing; the download
    // itself goes on and stores what it brings.
    if (running_ && awaitingResults_) {
        awaitingResults_ = false;
        finish(false, summary);
        return;
    }
    // Nor does a run whose FTP login still waits for the page's connection
    // (a transfer the manager started): the login is never sent, and the
    // transfer goes on. A login already sent runs to its end.
    if (running_ && ftpRun_ && session_.withdrawWaitingLogin())
        finish(false, summary);
}

void AutoUpdater::RunAutoUpdateScript() {
    if (running_)
        return; // the run before is still at work
    // While a long task of the session runs, the run waits for it: one run,
    // however often the timers fire meanwhile.
    if (pool_.busy)
        pool_.busy->enter(this, [this] { startRun(); });
    else
        startRun();
}

void AutoUpdater::startRun() {
    if (running_)
        return;
    running_ = true;
    ftpRun_ = false;
    awaitingResults_ = true;
    const ResultsArrived arrived = [this](bool stored, const QString &failure) {
        resultsDownloaded(stored, failure);
    };
    if (!pool_.downloadResults || !pool_.downloadResults(arrived)) {
        awaitingResults_ = false;
        finish(false, QStringLiteral("Automatic update: the results could not be downloaded (another "
                                     "download is running); nothing was published."));
    }
}

void AutoUpdater::resultsDownloaded(bool stored, const QString &failure) {
    if (!awaitingResults_)
        return;
    awaitingResults_ = false;
    if (!stored) {
        // Nothing is written or sent with results that did not arrive.
        finish(false, failure.isEmpty()
                          ? QStringLiteral("Automatic update: the results download was not a valid "
                                           "results file; nothing was published.")
                          : QStringLiteral("Automatic update: the results could not be downloaded (%1); "
                                           "nothing was published.")
                                .arg(failure));
        return;
    }
    publish();
}

void AutoUpdater::publish() {
    if (PoolSettings::autoUpdateType.get(document_.store()) == 0) {
        ftpRun_ = true;
        if (showFtpPage_)
            showFtpPage_();
        const FtpSession::Login login = ftpLogin_ ? ftpLogin_() : FtpSession::Login();
        // The session ends with unattendedFinished, also when it is refused.
        session_.StartSession(login, true);
        return;
    }
    publishToFolder();
}

void AutoUpdater::publishToFolder() {
    // The site goes straight into the web site folder through the one site
    // build, as Build Website writes it there.
    const QString target = PoolSettings::webSiteFolder.get(document_.store());
    const SiteBuildResult built =
        pool_.buildSite ? pool_.buildSite(target) : SiteBuildResult{false, QStringLiteral("No site writer.")};
    if (built.pagesWritten)
        finish(false, QStringLiteral("Automatic update: the web site was written to %1, but the list of its "
                                     "pages could not be saved: %2")
                          .arg(QDir::toNativeSeparators(target), built.message));
    else if (!built.ok)
        finish(false, QStringLiteral("Automatic update: the web site could not be written to %1: %2")
                          .arg(QDir::toNativeSeparators(target), built.message));
    else
        finish(true, QStringLiteral("Automatic update: the web site was written to %1.")
                         .arg(QDir::toNativeSeparators(target)));
}

void AutoUpdater::finish(bool ok, const QString &summary) {
    running_ = false;
    ftpRun_ = false;
    // The one run of a schedule that stopped while it ran: the updates end with it.
    if (std::exchange(idleAfterRun_, false))
        setState(State::Idle);
    emit runFinished(ok, summary);
}
