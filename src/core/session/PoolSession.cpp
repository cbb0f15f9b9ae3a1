#include "core/session/PoolSession.h"

#include "core/bracket/ResultsUpload.h"
#include "core/ftp/AutoUpdater.h"
#include "core/ftp/FtpSession.h"
#include "core/mail/MailSender.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolReportPool.h"
#include "core/reports/BracketPages.h"
#include "core/reports/ReportManager.h"
#include "core/session/AccountSaver.h"
#include "core/session/ReportRefresher.h"
#include "core/session/ResultsDownload.h"

PoolSession::PoolSession(Prompter &prompter, QObject *parent)
    : QObject(parent), document_(std::make_unique<PoolDocument>(prompter)),
      pool_(std::make_unique<PoolReportPool>(*document_)) {
    busy_ = new BusyGate(this);
    reports_ = new ReportManager(*pool_, prompter, this);
    refresher_ = new ReportRefresher(*document_, *reports_, busy_, this);
    download_ = new ResultsDownload(*document_, this);
    download_->setBusyGate(busy_);
    // Neither holds anything of the pool: each goes with the session.
    mail_ = new MailSender(this);
    upload_ = new ResultsUploader(this);
    accountSaver_ = new AccountSaver(*document_, busy_, this);
    ftp_ = new FtpSession(this);
    ftp_->setBusyGate(busy_);
    ftp_->setSiteBuilder([this](const QString &folder) { return buildSiteUnattended(folder); });
    updater_ = new AutoUpdater(
        *document_, *ftp_,
        AutoUpdater::Pool{
            [this](const AutoUpdater::ResultsArrived &arrived) { return downloadForUpdate(arrived); },
            [this](const QString &folder) { return buildSiteUnattended(folder); }, busy_},
        this);
}

PoolSession::~PoolSession() {
    // The services go before the pool they work on.
    delete updater_;
    delete ftp_;
    delete accountSaver_;
    delete download_;
    delete refresher_;
    delete reports_;
}

void PoolSession::loadReportSet() {
    reports_->SetReports();
    reports_->LoadReportList();
    reportSetLoaded_ = true;
}

// ---------------------------------------------------------------- the official results

bool PoolSession::downloadResults(bool asynchronous) {
    return download_->start(asynchronous,
                            [this](bool accepted, const QString &message, const QString &explanation) {
                                emit resultsDownloaded(accepted, message, explanation);
                            });
}

bool PoolSession::downloadForUpdate(const AutoUpdater::ResultsArrived &arrived) {
    const auto outcome = [this, arrived](bool accepted, const QString &message, const QString &) {
        // Without a reply the status line says why; a reply that was
        // refused is no results file.
        arrived(accepted, message.isEmpty() ? document_->socketStatus() : QString());
    };
    // The manager's own download is under way (or its reply waits for the
    // gate): the run takes its outcome rather than asking again.
    if (download_->running())
        return download_->follow(outcome);
    // Nobody watches the run: no window is offered afterwards.
    return download_->start(true, outcome, false);
}

// ---------------------------------------------------------------- reports and the web site

void PoolSession::bringReportsUpToDate(WebSite::Outcomes outcomes) {
    const BusyGate::Hold hold = busy_->hold(QStringLiteral("the refresh of the reports"));
    if (!reportSetLoaded_)
        loadReportSet();
    refresher_->bringUpToDate(outcomes);
}

WebSiteWriter::Result PoolSession::buildSite(const QString &folder, Progress *progress,
                                             WebSite::Outcomes outcomes) {
    // The one refresh of the tables, then the pages from them; nothing else
    // of the session runs inside, though the progress window lets events through.
    const BusyGate::Hold hold = busy_->hold(QStringLiteral("the build of the web site"));
    bringReportsUpToDate(outcomes);
    return WebSite::write(*document_, *reports_, folder, progress);
}

SiteBuildResult PoolSession::buildSiteUnattended(const QString &folder) {
    // The FTP upload and the automatic updates ask nobody: the possible
    // outcomes are worked out where the pool would have asked.
    const WebSiteWriter::Result result = buildSite(folder, nullptr, WebSite::Outcomes::Run);
    return SiteBuildResult{result.ok, result.message, result.pagesWritten};
}

// ---------------------------------------------------------------- the pages the mail attaches

bool PoolSession::standingsPages(QList<EmailAttachment> &pages, QString &error) {
    bringReportsUpToDate();
    const int rows = PoolSettings::webTableRowsCount.get(document_->store());
    for (const qint32 r : {0, 1}) {
        if (r >= reports_->Reports().size() || reports_->Reports().at(r).lbOrder == -1)
            continue;
        const QString html = reports_->CreateWebReportOnePage(r, 0, rows > 0 ? rows - 1 : -1, -1);
        if (html.isEmpty()) {
            error = QStringLiteral("The standings page could not be made.");
            return false;
        }
        pages.append(EmailAttachment{reports_->GetReportLinkName(r, 1, -1), html.toUtf8()});
    }
    return true;
}

bool PoolSession::bracketPage(qint32 entryId, EmailAttachment &page, QString &error) {
    bringReportsUpToDate();
    for (const EntryClass &entry : document_->entries()) {
        if (entry.ID != entryId)
            continue;
        const BracketPool pool = WebSite::bracketPool(*document_);
        const BracketPageBuilder builder(*reports_, pool);
        const QString html = builder.BuildBracket(entry, &error);
        if (!error.isEmpty())
            return false;
        page.fileName = MailAttachments::bracketFileName(entryId, reports_->HTML_EXT());
        page.html = html.toUtf8();
        return true;
    }
    error = BracketPageBuilder::failureMessage();
    return false;
}
