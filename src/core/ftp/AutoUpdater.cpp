#include "core/ftp/AutoUpdater.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "core/model/PoolSettings.h"
#include "core/platform/AppPaths.h"
#include "core/platform/AtomicFile.h"
#include "core/pool/PoolDocument.h"
#include "core/reports/SiteManifest.h"
#include "core/store/TallyhouseGlobals.h"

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
    timerRun_->stop();
    timerStart_->stop();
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
    setState(State::Idle);
}

void AutoUpdater::RunAutoUpdateScript() {
    if (running_)
        return; // the run before is still at work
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
    const QString target = PoolSettings::webSiteFolder.get(document_.store());
    QTemporaryDir work(QDir(AppPaths::temporaryFolder()).filePath(QStringLiteral("Tallyhouse-site-XXXXXX")));
    if (!work.isValid()) {
        finish(false, QStringLiteral("Automatic update: no temporary folder could be made."));
        return;
    }
    const SiteBuildResult built = pool_.buildSite ? pool_.buildSite(work.path())
                                                  : SiteBuildResult{false, QStringLiteral("No site writer.")};
    if (!built.ok) {
        finish(false,
               QStringLiteral("Automatic update: the web site could not be written: ") + built.message);
        return;
    }
    const SiteCopy copied = copySite(work.path(), target);
    if (copied.failed)
        finish(false, QStringLiteral("Automatic update: %1 of %2 files could not be written to %3. %4")
                          .arg(copied.failed)
                          .arg(copied.files)
                          .arg(QDir::toNativeSeparators(target), copied.firstFailure));
    else
        finish(true, QStringLiteral("Automatic update: the web site was written to %1.")
                         .arg(QDir::toNativeSeparators(target)));
}

AutoUpdater::SiteCopy AutoUpdater::copySite(const QString &from, const QString &target) {
    // Each page replaces its namesake whole, or not at all; the pages reach
    // the disk with one flush for each batch of them, then replace the old ones.
    const QFileInfoList files = QDir(from).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    SiteCopy copy;
    copy.files = int(files.size());
    auto count = [&copy](const QString &failure) {
        if (!failure.isEmpty() && !copy.failed++)
            copy.firstFailure = failure;
    };
    // The pages go in batches: no more temporary pages stand beside the
    // site at once than a batch holds, and a batch's old pages make room.
    constexpr size_t kBatchFiles = 256;
    AtomicFile::Batch batch(AtomicFile::Links::Replace);
    auto commit = [&] {
        for (const AtomicFile::Batch::Failure &failure : batch.commit())
            count(failure.result.message(failure.path));
    };
    for (const QFileInfo &file : files) {
        QFile in(file.absoluteFilePath());
        const QString out = QDir(target).filePath(file.fileName());
        if (!in.open(QIODevice::ReadOnly)) {
            count(file.fileName() + QStringLiteral(": ") + in.errorString());
            continue;
        }
        const QByteArray bytes = in.readAll();
        AtomicFile::Result written = batch.add(out, bytes);
        if (written.cause == AtomicFile::Cause::DiskFull && batch.size() > 0) {
            // The pages waiting in the batch replace theirs, and this one tries again.
            commit();
            written = batch.add(out, bytes);
        }
        if (!written.ok())
            count(written.message(out));
        else if (batch.size() == kBatchFiles)
            commit();
    }
    commit();
    // The build listed its pages: the site folder's earlier pages that no
    // longer belong to the pool go, once every page is in place.
    const SiteManifest built = SiteManifest::read(from);
    if (built.found()) {
        const SiteManifest::Settled settled =
            SiteManifest::settle(target, built, copy.failed == 0, batch.moved());
        copy.removed = settled.removed;
        count(settled.problem);
    }
    return copy;
}

void AutoUpdater::finish(bool ok, const QString &summary) {
    running_ = false;
    ftpRun_ = false;
    emit runFinished(ok, summary);
}
