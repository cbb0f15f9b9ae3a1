#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "core/ftp/SiteBuilder.h"
#include "core/mail/MailAttachments.h"
#include "core/platform/BusyGate.h"
#include "core/pool/WebSite.h"

class AccountSaver;
class AutoUpdater;
class FtpSession;
class MailSender;
class PoolDocument;
class PoolReportPool;
class Progress;
class Prompter;
class ReportManager;
class ReportRefresher;
class ResultsDownload;
class ResultsUploader;

// One open pool with the services that work on it: the pool document, its
// report manager, the refresh of its report tables, the results download and
// upload, the save of its database account, the mail sending, the FTP session
// of its server and the automatic updates. It offers the commands the windows and the automatic updates
// share: the results download, bringing the reports up to date, writing the
// web site and the pages the mail attaches. The windows hold a reference to
// it, ask it and show what it holds; no window makes a service of its own.
class PoolSession : public QObject, public MailAttachmentProvider {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PoolSession)

public:
    explicit PoolSession(Prompter &prompter, QObject *parent = nullptr);
    ~PoolSession() override;

    PoolDocument &document() const { return *document_; }
    ReportManager &reportManager() const { return *reports_; }
    // The one refresh of the report tables: the Reports page starts it off
    // the GUI thread; bringReportsUpToDate runs it here and now.
    ReportRefresher &reportRefresher() const { return *refresher_; }
    // The one results download: the windows and the automatic updates ask
    // for it here; its status shows in the document's status line.
    ResultsDownload &resultsDownload() const { return *download_; }
    FtpSession &ftpSession() const { return *ftp_; }
    // The mail page's sending and the upload of The Results: the windows ask
    // these and show what they report.
    MailSender &mailSender() const { return *mail_; }
    ResultsUploader &resultsUploader() const { return *upload_; }
    // The save of the pool's database account: the account window asks it,
    // and a save it asked for goes on once the window has closed.
    AccountSaver &accountSaver() const { return *accountSaver_; }
    AutoUpdater &autoUpdater() const { return *updater_; }

    // ---- long tasks ----
    // Held by every long task of the session (a site build, a refresh of
    // the report tables here and now) and by the windows' long work on the
    // pool under a progress window (a save, an import, quick picks), around
    // the work only (BusyGate::run). While it is held nothing else changes
    // the pool or writes its folders: an automatic update that falls due, a
    // server's reply and tables made off the thread enter through it
    // (BusyGate::enter) and follow once it is free.
    BusyGate &busyGate() const { return *busy_; }
    bool busy() const { return busy_->busy(); }

    // Reads the pool's report set into the report manager and fills the
    // report list; the web site and the Reports page show that set. Done
    // once the pool is open (a refresh does it when nobody did).
    void loadReportSet();

    // ---- the official results ----
    // Downloads the results into The Results for the manager (asynchronous:
    // off the GUI thread, the outcome arrives as resultsDownloaded). Stored
    // results leave the pool rescored. False when a download is running (a
    // download an automatic update started stays the update's) or the
    // request cannot be made; synchronous: whether the results were stored.
    bool downloadResults(bool asynchronous);

    // ---- reports and the web site ----
    // Rebuilds stale report tables here and now (a refresh under way off the
    // GUI thread is stopped first); outcomes answers the possible-outcomes
    // question where the pool asks it.
    void bringReportsUpToDate(WebSite::Outcomes outcomes = WebSite::Outcomes::Run);
    // Brings the reports up to date and writes the whole site into folder.
    WebSiteWriter::Result buildSite(const QString &folder, Progress *progress = nullptr,
                                    WebSite::Outcomes outcomes = WebSite::Outcomes::Run);

    // ---- the pages the mail attaches ----
    bool standingsPages(QList<EmailAttachment> &pages, QString &error) override;
    bool bracketPage(qint32 entryId, EmailAttachment &page, QString &error) override;

signals:
    // The outcome of an asynchronous download asked for by downloadResults
    // (not of one an automatic update started):
    // accepted, or the message and explanation to show (empty message: only
    // the status line changes).
    void resultsDownloaded(bool accepted, const QString &message, const QString &explanation);

private:
    bool downloadForUpdate(const std::function<void(bool stored, const QString &failure)> &arrived);
    SiteBuildResult buildSiteUnattended(const QString &folder);

    std::unique_ptr<PoolDocument> document_;
    std::unique_ptr<PoolReportPool> pool_;
    BusyGate *busy_ = nullptr;
    ReportManager *reports_ = nullptr;
    ReportRefresher *refresher_ = nullptr;
    ResultsDownload *download_ = nullptr;
    MailSender *mail_ = nullptr;
    ResultsUploader *upload_ = nullptr;
    AccountSaver *accountSaver_ = nullptr;
    FtpSession *ftp_ = nullptr;
    AutoUpdater *updater_ = nullptr;
    bool reportSetLoaded_ = false;
};
