/*
 * Builds the import window: a file list with a hidden URL column, a status label and four buttons.
 * Check For Files sends a list request (action 1), and its reply fills the list. Selecting a row
 * enables Download & Import, which resolves the row's URL and sends a file request (action 2). Its
 * reply, passed through the session gate when one is given, reaches `importReply`, which asks the
 * document to import the text and closes with Imported. The single `ServerRequest` and
 * `http_action` are shared state: `start` refuses while a request runs, and `replyArrived`
 * dispatches on the action last started. Every close goes through `done`, which withdraws a gated
 * import and stores the window bounds.
 */
#include "gui/teams/wImportTeams.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <utility>

#include "core/model/PoolSettings.h"
#include "core/platform/BusyGate.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/teams/TeamFiles.h"
#include "core/webdb/MakerServer.h"
#include "core/webdb/ServerRequest.h"
#include "gui/dialogs/StoredBounds.h"

namespace {
// Each file's URL sits in this column; it is hidden in the tree but read by `bDownload_Action`.
constexpr int kUrlColumn = 1;
} // namespace

std::function<int(wImportTeams &window)> &wImportTeams::showHook() {
    // `exec` returns the code given to `done`, so the Outcome values pass through to `run`
    // unchanged.
    static std::function<int(wImportTeams &)> hook = [](wImportTeams &window) { return window.exec(); };
    return hook;
}

wImportTeams::wImportTeams(PoolDocument &document, std::function<bool()> httpSettings, QWidget *parent,
                           BusyGate *gate)
    : QDialog(parent), doc_(document), httpSettings_(std::move(httpSettings)), gate_(gate),
      request_(new ServerRequest(this)) {
    setObjectName(QStringLiteral("wImportTeams"));
    setWindowTitle(QStringLiteral("Import Pool Teams"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(444, 361);

    bCheckForFiles = new QPushButton(QStringLiteral("Check For Files..."), this);
    bCheckForFiles->setObjectName(QStringLiteral("bCheckForFiles"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A range of 0 to 0 turns the bar into an indeterminate busy indicator; `setBusy` shows it
    // only while a request is under way.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->hide();
    auto *label = new QLabel(QStringLiteral("Select File from list to download"), this);
    label->setObjectName(QStringLiteral("StaticText1"));
    lbFilesAvailable = new QTreeWidget(this);
    lbFilesAvailable->setObjectName(QStringLiteral("lbFilesAvailable"));
    lbFilesAvailable->setHeaderLabels({QStringLiteral("Files Available"), QStringLiteral("URL")});
    lbFilesAvailable->setColumnHidden(kUrlColumn, true);
    lbFilesAvailable->setRootIsDecorated(false);
    lbFilesAvailable->setSelectionMode(QAbstractItemView::SingleSelection);
    lbFilesAvailable->setMinimumSize(209, 200);
    stStatus = new QLabel(TeamFiles::kWelcome, this);
    stStatus->setObjectName(QStringLiteral("stStatus"));
    stStatus->setWordWrap(true);
    stStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stStatus->setMinimumWidth(183);
    stStatus->setStyleSheet(QStringLiteral("color: #004080;"));
    bDownload = new QPushButton(QStringLiteral("Download && Import"), this);
    bDownload->setObjectName(QStringLiteral("bDownload"));
    // The button stays off until a row is selected, and the selection handler and `setBusy` keep
    // it off while a request runs.
    bDownload->setEnabled(false);
    bImportFromFile = new QPushButton(QStringLiteral("Import From File..."), this);
    bImportFromFile->setObjectName(QStringLiteral("bImportFromFile"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("bClose"));
    // With auto-default off, Enter does not press whichever button has focus, so no download or
    // close starts by accident.
    for (QPushButton *button : {bCheckForFiles, bDownload, bImportFromFile, close})
        button->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(bCheckForFiles, 0, 0, Qt::AlignLeft);
    layout->addWidget(ProgressBar1, 0, 1);
    layout->addWidget(label, 1, 0, 1, 2);
    layout->addWidget(lbFilesAvailable, 2, 0);
    layout->addWidget(stStatus, 2, 1);
    layout->addWidget(bDownload, 3, 0, Qt::AlignLeft);
    layout->addWidget(bImportFromFile, 4, 0, Qt::AlignLeft);
    layout->addWidget(close, 4, 1, Qt::AlignRight);
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);

    connect(bCheckForFiles, &QPushButton::clicked, this, &wImportTeams::bCheckForFiles_Action);
    connect(bDownload, &QPushButton::clicked, this, &wImportTeams::bDownload_Action);
    // Going through the overridden `done` means choosing Import From File also withdraws a gated
    // import and saves the bounds.
    connect(bImportFromFile, &QPushButton::clicked, this, [this] { done(ImportFromFile); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbFilesAvailable, &QTreeWidget::itemSelectionChanged, this, [this] {
        // A selection alone is not enough: the download stays off while a request runs or a
        // downloaded field waits on the gate.
        bDownload->setEnabled(!lbFilesAvailable->selectedItems().isEmpty() && !requestRunning());
    });
    connect(lbFilesAvailable, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A double-click reuses the button's click, so it obeys the same enabling rules as the
        // button.
        if (bDownload->isEnabled())
            bDownload->click();
    });
    // Every reply, for the list or for a file, arrives here; `http_action` tells the two apart.
    connect(request_, &ServerRequest::finished, this, &wImportTeams::replyArrived);

    // Restores the size and position that `done` stored under the same settings key.
    StoredBounds::restore(doc_.store(), PoolSettings::importTeamsWindow, this);
}

wImportTeams::~wImportTeams() = default;

int wImportTeams::run() {
    return showHook()(*this);
}

bool wImportTeams::requestRunning() const {
    // The gate is optional; without it, only the running request counts.
    return request_->running() || (gate_ && gate_->waits(this));
}

// Every ending passes here: Close through `reject`, Import From File, and Imported after a
// successful import.
void wImportTeams::done(int result) {
    // A downloaded field that waits for the gate is not imported once the
    // window has closed.
    if (gate_)
        gate_->withdraw(this);
    // The bounds are stored on every close, so the next window opens where this one was.
    doc_.rememberSettings(
        [this](FileClass &s) { StoredBounds::store(s, PoolSettings::importTeamsWindow, this); });
    QDialog::done(result);
}

// One request at a time: the request buttons wait while one runs.
void wImportTeams::setBusy(bool busy) {
    ProgressBar1->setVisible(busy);
    bCheckForFiles->setEnabled(!busy);
    // Download is re-enabled only if a row is still selected.
    bDownload->setEnabled(!busy && !lbFilesAvailable->selectedItems().isEmpty());
}

bool wImportTeams::start(const Http::Request &request, int action) {
    if (request_->running())
        return false;
    // The action is recorded before the request starts, so the reply handler knows whether a list
    // or a file answered.
    http_action = action;
    stStatus->clear();
    if (!request_->start(request))
        return false;
    setBusy(true);
    return true;
}

void wImportTeams::bCheckForFiles_Action() {
    if (request_->running())
        return;
    lbFilesAvailable->clear();
    bDownload->setEnabled(false);
    // The connection question is asked only while the store has no connection type. If it answers
    // false, type 0 is stored, so the key exists and the question is not asked again.
    if (!doc_.store().HasKey(PoolSettings::proxyConnectionType.name()) && httpSettings_ && !httpSettings_())
        doc_.changeSettings([](FileClass &s) { PoolSettings::proxyConnectionType.set(s, 0); });
    // The result of `start` is not checked; if it refuses, the list stays empty and Download stays
    // off.
    start(TeamFiles::listRequest(doc_.store()), 1);
}

void wImportTeams::bDownload_Action() {
    const QList<QTreeWidgetItem *> selected = lbFilesAvailable->selectedItems();
    if (selected.isEmpty() || request_->running())
        return;
    // Here the answer of `httpSettings_` is not checked: the download goes ahead either way, and
    // this code stores no type.
    if (!doc_.store().HasKey(PoolSettings::proxyConnectionType.name()) && httpSettings_)
        httpSettings_();
    // `fileUrl` gets the hidden URL cell, the list's URL and the server base; an empty result
    // marks a refused file.
    const QString url = TeamFiles::fileUrl(selected.first()->text(kUrlColumn),
                                           MakerServer::url(TeamFiles::kListPath), MakerServer::baseUrl());
    if (url.isEmpty()) {
        // Only files of our own web server are fetched.
        stStatus->setText(TeamFiles::kFileRefused);
        return;
    }
    start(TeamFiles::fileRequest(url, doc_.store()), 2);
}

void wImportTeams::replyArrived(const Http::Result &result) {
    // A file reply with status 0 skips the gate and takes the shared error path below, since there
    // is nothing to import.
    if (http_action == 2 && result.status != 0) {
        // The field changes only while no long task of the session runs
        // (an upload lets events through); until then the window says what
        // it waits for.
        if (!gate_) {
            importReply(result);
            return;
        }
        // The callback captures the result by value because the import may run after this call
        // returns. The buttons stay busy meanwhile, since `setBusy(false)` for a file reply
        // happens only in `importReply`.
        gate_->enter(this, [this, result] { importReply(result); });
        // The status shows the gate's text only while the gate still holds the import.
        if (gate_->waits(this))
            stStatus->setText(gate_->waitingText());
        return;
    }
    // From here on the request is over: either a list reply or a file reply that failed at status
    // 0.
    setBusy(false);
    if (result.status == 0) {
        stStatus->setText(TeamFiles::errorText(result));
        return;
    }
    if (http_action == 1) {
        // Only a whole reply with status 200 counts.
        const std::optional<QList<TeamFiles::Entry>> entries =
            result.ok() && result.status == 200 ? TeamFiles::DownloadTeamsList(result.text()) : std::nullopt;
        if (!entries) {
            stStatus->setText(TeamFiles::kListRefused);
            return;
        }
        // Entries are appended in reply order into the list that was cleared when the check
        // started.
        for (const TeamFiles::Entry &entry : *entries)
            lbFilesAvailable->addTopLevelItem(new QTreeWidgetItem(QStringList{entry.name, entry.url}));
        stStatus->setText(TeamFiles::kListReceived);
    }
}

void wImportTeams::importReply(const Http::Result &result) {
    // This may run later through the gate, so for a file reply the busy state ends only here.
    setBusy(false);
    // Only a whole reply with status 200 counts. The text is checked whole
    // before the pool changes; a refused text leaves the pool and the window
    // as they were.
    if (!result.ok() || result.status != 200 || !doc_.ImportTeams(result.text())) {
        stStatus->setText(TeamFiles::kFileRefused);
        return;
    }
    done(Imported);
}
