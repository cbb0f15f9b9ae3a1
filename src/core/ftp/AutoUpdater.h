#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

#include "core/ftp/AutoUpdateSchedule.h"
#include "core/ftp/FtpSession.h"
#include "core/ftp/SiteBuilder.h"
#include "core/model/PoolSettings.h"

class BusyGate;
class PoolDocument;
class QTimer;

// The automatic updates of the published web site: on a schedule (or once,
// for a test) it downloads the official results into the pool (the pool
// session's download, the one a manager's click starts, which leaves it
// rescored), then publishes the site: by FTP (an unattended session of the FTP
// page, which builds it into its work folder) or into the web site folder,
// written there by the pool session's site build, the one Build Website runs.
// A run shows no dialog: it ends with one summary. One run at a time; a run
// that is due while another still runs is skipped. A run that falls due
// while a long task of the pool session runs (a site build, a refresh, a
// save, an import, an upload of the site by FTP from its build to its last
// file) waits for it and runs once it has ended: one run, however many times
// the timers fired meanwhile, unless the updates are turned off or reach
// their stop time first (the one run of a schedule whose stop time is its
// start runs all the same). Turning the updates off, or their stop time,
// ends a run that has not begun to publish: it publishes nothing. A run that
// finds the manager's results download under way takes that download's
// outcome as soon as it ends. Its FTP session logs in once the page's
// connection has ended what it was doing (a transfer the manager started,
// the listing after it), never cutting it off; until its login is sent the
// run has not begun to publish, and turning the updates off or their stop
// time withdraws the login while the page's transfer goes on. A run that has
// sent its login runs to its end. Every run ends with runFinished, also one
// that could not start or was cut short.
class AutoUpdater : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutoUpdater)

public:
    enum class State { Idle, Scheduled, Updating };

    // The outcome of the run's results download: stored, or why not (the
    // text for the summary).
    using ResultsArrived = std::function<void(bool stored, const QString &failure)>;
    // What a run asks of the open pool: start the results download (false
    // when it cannot start; otherwise its outcome comes back, once, to the
    // function given), and write the web site into a folder (the pool
    // session's site build, the one Build Website runs); busy is the gate of
    // the session's long tasks.
    struct Pool {
        std::function<bool(const ResultsArrived &)> downloadResults;
        SiteBuilder buildSite;
        BusyGate *busy = nullptr;
    };

    AutoUpdater(PoolDocument &document, FtpSession &session, Pool pool, QObject *parent = nullptr);
    ~AutoUpdater() override;

    // Seams: the clock, the FTP account of the page, and what shows the FTP page.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    void setFtpLogin(std::function<FtpSession::Login()> login) { ftpLogin_ = std::move(login); }
    void setShowFtpPage(std::function<void()> show) { showFtpPage_ = std::move(show); }

    // Arms the schedule from the window's texts; false, with the message,
    // when they are refused (nothing changes then).
    bool schedule(const QString &start, const QString &interval, const QString &stop, QString *error);
    // One run about a second from now.
    void testRun();
    // Switches the timers off; a run that waits for a long task of the
    // session is withdrawn, and a run that has not begun to publish (it waits
    // for its results, or its FTP login waits for the page's connection) ends
    // without publishing.
    void turnOff();

    State state() const { return state_; }
    bool running() const { return running_; }
    const AutoUpdateSchedule::Plan &plan() const { return plan_; }
    QTimer *timerStartScript() const { return timerStart_; }
    QTimer *timerRunAutoUpdate() const { return timerRun_; }
    QTimer *timerStopScript() const { return timerStop_; }

    // One run.
    void RunAutoUpdateScript();

    // The timers' actions.
    void timerStartScript_Action();
    void timerRunAutoUpdate_Action();
    void timerStopScript_Action();

signals:
    void stateChanged(AutoUpdater::State state);
    void runFinished(bool ok, const QString &summary);

private:
    void setState(State state);
    void startRun();
    void stopUnpublishedRun(const QString &summary);
    void resultsDownloaded(bool stored, const QString &failure);
    void publish();
    void publishToFolder();
    void finish(bool ok, const QString &summary);

    PoolDocument &document_;
    FtpSession &session_;
    Pool pool_;
    std::function<QDateTime()> clock_;
    std::function<FtpSession::Login()> ftpLogin_;
    std::function<void()> showFtpPage_;
    bool awaitingResults_ = false;
    QTimer *timerStart_;
    QTimer *timerRun_;
    QTimer *timerStop_;
    AutoUpdateSchedule::Plan plan_;
    State state_ = State::Idle;
    bool running_ = false;
    bool ftpRun_ = false;
    bool idleAfterRun_ = false; // a one-run schedule has reached its stop while its run goes on
};
