/*
 * Builds the online database panel: download, import and clear buttons, a new-only switch, a
 * sortable row view over a `QStandardItemModel`, a status line and a Settings button.
 * `bLoad_Action`, `bImportData_Action` and `bClear_Action` return early until `SetInterfaces`
 * supplies the pool; the other commands use what it supplied directly. Downloads and deletions go
 * out through the one `ServerRequest`: `pending_` records which was sent, and `replyArrived`
 * dispatches on it, routing delete replies through the session gate when one is given. Import
 * works locally on the selected rows, or all rows when none are selected, through
 * `DatabaseImport`. Account window outcomes are reconciled with `AccountSaver`'s finished signal
 * through `accountWindowOpen_`, `accountWindowOutcome_` and `tellAccountSave_`.
 */
#include "gui/webdb/ccDatabase.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <exception>
#include <utility>

#include "core/model/PoolSettings.h"
#include "core/platform/BusyGate.h"
#include "core/platform/Keyring.h"
#include "core/platform/NetworkStatus.h"
#include "core/platform/Prompter.h"
#include "core/pool/DatabaseImport.h"
#include "core/pool/PoolDocument.h"
#include "core/session/AccountSaver.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/webdb/OnlineDatabase.h"
#include "core/webdb/ServerRequest.h"
#include "gui/resources/ResourcePictures.h"

namespace {

// A list of thousands of brackets, each a record of a few hundred bytes.
constexpr qint64 kMaxListBytes = 64LL * 1024 * 1024;

// Shown when an account window closes with nothing saved, no save still running and no save
// outcome to report.
const QString kNoChanges = QStringLiteral("No changes were made to database settings");

} // namespace

// The request is a child of the panel, so Qt deletes it with the panel.
ccDatabase::ccDatabase(QWidget *parent) : QWidget(parent), request_(new ServerRequest(this)) {
    setObjectName(QStringLiteral("ccDatabase"));

    bLoad_ = new QPushButton(QStringLiteral("Download Brackets"), this);
    bLoad_->setObjectName(QStringLiteral("bLoad"));
    // The icon is optional; without a pixmap the button shows text only.
    if (const QPixmap *icon = Pictures::_x_download::download())
        bLoad_->setIcon(QIcon(*icon));
    bImportData_ = new QPushButton(QStringLiteral("Import Selected"), this);
    bImportData_->setObjectName(QStringLiteral("bImportData"));
    bImportData_->setEnabled(false);
    cbImportNew_ = new QCheckBox(QStringLiteral("Import New Only"), this);
    cbImportNew_->setObjectName(QStringLiteral("cbImportNew"));
    bClear_ = new QPushButton(QStringLiteral("Clear Database..."), this);
    bClear_->setObjectName(QStringLiteral("bClear"));
    bClear_->setEnabled(false);

    model_ = new QStandardItemModel(0, OnlineDatabase::kColumns, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Mgr ID"),
                                       QStringLiteral("File Idx"), QStringLiteral("Name"),
                                       QStringLiteral("Email"), QStringLiteral("Bracket Data"), QString()});
    lbDatabase_ = new QTreeView(this);
    lbDatabase_->setObjectName(QStringLiteral("lbDatabase"));
    lbDatabase_->setModel(model_);
    lbDatabase_->setRootIsDecorated(false);
    lbDatabase_->setUniformRowHeights(true);
    lbDatabase_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbDatabase_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lbDatabase_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbDatabase_->setSortingEnabled(true);
    // The sort arrow stays hidden until the user clicks a heading.
    lbDatabase_->header()->setSortIndicatorShown(false);
    // These columns stay in the model, where import reads every column and delete reads column 0
    // as the row id, but they are hidden from view.
    for (int column : {0, 1, 5, 6})
        lbDatabase_->setColumnHidden(column, true);
    lbDatabase_->setColumnWidth(2, 50);
    lbDatabase_->setColumnWidth(3, 180);
    // Sorted by the column heading the user clicks, and again after each download.
    lbDatabase_->sortByColumn(-1, Qt::AscendingOrder);
    connect(lbDatabase_->header(), &QHeaderView::sectionClicked, this, [this] {
        // Remembered so each later download is sorted by the heading the user chose, instead of
        // being reset.
        sortChosen_ = true;
        lbDatabase_->header()->setSortIndicatorShown(true);
    });

    stStatus_ = new QLabel(this);
    stStatus_->setObjectName(QStringLiteral("stStatus"));
    stStatus_->setTextFormat(Qt::PlainText);
    stStatus_->setWordWrap(true);
    stStatus_->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    // The line reserves two lines of height so a wrapped message does not shift the layout.
    stStatus_->setMinimumHeight(2 * fontMetrics().lineSpacing());
    bbSettings_ = new QPushButton(QStringLiteral("Settings..."), this);
    bbSettings_->setObjectName(QStringLiteral("bbSettings"));

    // The import switch sits under the buttons, so the panel fits beside the
    // e-mail group on the import page at the main window's first size.
    auto *top = new QHBoxLayout;
    top->addWidget(bLoad_);
    top->addWidget(bImportData_);
    top->addStretch(1);
    top->addWidget(bClear_);
    auto *options = new QHBoxLayout;
    options->addWidget(cbImportNew_);
    options->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(stStatus_, 1);
    bottom->addWidget(bbSettings_, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addWidget(lbDatabase_, 1);
    layout->addLayout(bottom);

    connect(bLoad_, &QPushButton::clicked, this, &ccDatabase::bLoad_Action);
    connect(bImportData_, &QPushButton::clicked, this, &ccDatabase::bImportData_Action);
    connect(bClear_, &QPushButton::clicked, this, &ccDatabase::bClear_Action);
    connect(bbSettings_, &QPushButton::clicked, this, &ccDatabase::bbSettings_Action);
    connect(cbImportNew_, &QCheckBox::clicked, this, &ccDatabase::cbImportNew_Action);
    connect(lbDatabase_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ccDatabase::lbDatabase_Change);
    connect(request_, &ServerRequest::finished, this, &ccDatabase::replyArrived);
}

ccDatabase::~ccDatabase() = default;

void ccDatabase::SetInterfaces(PoolDocument &pool, Prompter &prompter, Keyring &keyring,
                               Interfaces interfaces) {
    pool_ = &pool;
    keyring_ = &keyring;
    prompter_ = &prompter;
    interfaces_ = std::move(interfaces);
    // The switch starts from the stored setting; `cbImportNew_Action` writes it back.
    cbImportNew_->setChecked(PoolSettings::dbImportNew.get(pool.store()));
    // Only with a saver does the panel hear about saves that end after the account window has
    // closed.
    if (interfaces_.accountSaver)
        connect(interfaces_.accountSaver, &AccountSaver::finished, this,
                [this](const AccountSaver::Outcome &outcome) {
                    accountSaveEnded(outcome.saved, outcome.message);
                });
}

bool ccDatabase::waiting() const {
    // A delete reply still held by the gate also counts as waiting.
    return pending_ != Pending::None || (interfaces_.gate && interfaces_.gate->waits(this));
}

QList<int> ccDatabase::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex &index : lbDatabase_->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model lists rows in the order they were chosen; sorting makes import and
    // deletion go top to bottom.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ccDatabase::lbDatabase_Change() {
    const bool chosen = lbDatabase_->selectionModel()->hasSelection();
    const bool newOnly = cbImportNew_->isChecked();
    // For example, with no selection and the switch on, the buttons read "Clear Database..." and
    // "Import All (New)".
    bClear_->setText(chosen ? QStringLiteral("Delete Selected...") : QStringLiteral("Clear Database..."));
    bImportData_->setText(
        chosen ? (newOnly ? QStringLiteral("Import Selected (New)") : QStringLiteral("Import Selected"))
               : (newOnly ? QStringLiteral("Import All (New)") : QStringLiteral("Import All")));
}

void ccDatabase::cbImportNew_Action() {
    const bool value = cbImportNew_->isChecked();
    // The setting is stored at once and the button labels follow.
    pool_->rememberSettings([value](FileClass &store) { PoolSettings::dbImportNew.set(store, value); });
    lbDatabase_Change();
}

void ccDatabase::bbSettings_Action() {
    if (waiting())
        return;
    // No `sentOutcome` is passed, so closing without a save, while no save runs, shows
    // `kNoChanges`.
    tellAccountWindow(interfaces_.setDatabaseSettings);
}

void ccDatabase::tellAccountWindow(const std::function<bool()> &runWindow, const QString &sentOutcome) {
    // Cleared first so a save left over from an earlier window no longer writes to the status
    // line.
    tellAccountSave_ = false;
    // While the window is open, `accountSaveEnded` records outcomes in `accountWindowOutcome_`
    // instead of the status line.
    accountWindowOpen_ = true;
    accountWindowOutcome_ = sentOutcome;
    // `runWindow` returns when the window closes; `accountWindowOpen_` is true only for that span.
    const bool saved = runWindow();
    accountWindowOpen_ = false;
    if (saved) {
        stStatus_->setText(QStringLiteral("Password and ID have been set."));
        return;
    }
    // Closed while its save goes on: the save ends without the window, and
    // the panel tells how. Closed after a save was sent and ended: the panel
    // tells how it ended (the server may have taken its code after all).
    tellAccountSave_ = interfaces_.accountSaver && interfaces_.accountSaver->running();
    stStatus_->setText(tellAccountSave_                  ? AccountSaver::savingText()
                       : accountWindowOutcome_.isEmpty() ? kNoChanges
                                                         : accountWindowOutcome_);
}

void ccDatabase::accountSaveEnded(bool saved, const QString &message) {
    // Uses the same wording as `tellAccountWindow`, so both paths read alike.
    const QString told = saved               ? QStringLiteral("Password and ID have been set.")
                         : message.isEmpty() ? kNoChanges
                                             : message;
    if (accountWindowOpen_)
        accountWindowOutcome_ = told;
    // The exchange reads and clears the flag together, so a closed window's outcome reaches the
    // status line at most once.
    if (std::exchange(tellAccountSave_, false))
        stStatus_->setText(told);
}

bool ccDatabase::post(const QString &script, const OnlineDatabase::Account &account,
                      const QList<QPair<QString, QString>> &extra) {
    // `kMaxListBytes` caps the reply size for every post, the delete included.
    return request_->start(
        OnlineDatabase::accountPost(pool_->store(), account, script, extra, kMaxListBytes));
}

// ---------------------------------------------------------------- download

void ccDatabase::bLoad_Action() {
    // Ignored while a request or held reply is pending, and before `SetInterfaces` has set the
    // pool.
    if (waiting() || !pool_)
        return;
    if (!NetworkStatus::isConnected(OnlineDatabase::scriptBase(pool_->store()))) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, OnlineDatabase::kNoNetworkMessage, QString());
        return;
    }
    // If the password or file id is missing, the account window opens first: cancelling it
    // abandons the download, and saving reloads the account.
    OnlineDatabase::Account account = OnlineDatabase::Account::load(pool_->store(), *keyring_);
    if (account.password.isEmpty() || account.fileId.isEmpty()) {
        if (!interfaces_.setDatabaseSettings())
            return;
        account = OnlineDatabase::Account::load(pool_->store(), *keyring_);
    }
    if (!interfaces_.checkHttpSettings())
        return;
    // Kept so the reply is judged against the id the query was sent for.
    queriedFileId_ = account.fileId;
    // `pending_` is set only when the request actually started; otherwise nothing waits and the
    // status is unchanged.
    if (post(OnlineDatabase::kQueryScript, account)) {
        pending_ = Pending::Query;
        stStatus_->setText(QStringLiteral("Downloading brackets..."));
    }
}

void ccDatabase::queryAnswered(const Http::Result &result) {
    // Only a Rows reply replaces the list; every other kind keeps the old rows and only sets the
    // status.
    const OnlineDatabase::QueryReply reply = OnlineDatabase::judgeQueryReply(result.text(), queriedFileId_);
    if (reply.kind == OnlineDatabase::QueryReply::Kind::Rows)
        populateListbox(reply.rows);
    stStatus_->setText(reply.status);
}

void ccDatabase::populateListbox(const QList<QStringList> &rows) {
    // `clearList` disables both buttons; they are enabled again below when rows arrived.
    clearList();
    // Sorting is off while filling, so rows are not moved while their items are set one by one.
    lbDatabase_->setSortingEnabled(false);
    model_->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList &cells = rows.at(r);
        for (int c = 0; c < OnlineDatabase::kColumns; ++c)
            model_->setItem(r, c, new QStandardItem(cells.value(c)));
    }
    lbDatabase_->setSortingEnabled(true);
    // Once the user has picked a heading, new rows follow that heading and order; otherwise the
    // view goes back to no sort column, as at construction.
    if (sortChosen_)
        model_->sort(lbDatabase_->header()->sortIndicatorSection(),
                     lbDatabase_->header()->sortIndicatorOrder());
    else
        lbDatabase_->sortByColumn(-1, Qt::AscendingOrder);
    // An empty list leaves both Import and Clear disabled.
    const bool any = model_->rowCount() > 0;
    bImportData_->setEnabled(any);
    bClear_->setEnabled(any);
    lbDatabase_Change();
}

void ccDatabase::clearList() {
    // Removing the rows drops the selection, so `lbDatabase_Change` switches the labels back to
    // their "All" and "Clear" forms.
    model_->removeRows(0, model_->rowCount());
    bImportData_->setEnabled(false);
    bClear_->setEnabled(false);
    lbDatabase_Change();
}

// ---------------------------------------------------------------- import

void ccDatabase::bImportData_Action() {
    if (waiting() || !pool_ || model_->rowCount() == 0)
        return;
    // With nothing selected, every row is selected, so Import All also shows which rows it took.
    if (!lbDatabase_->selectionModel()->hasSelection())
        lbDatabase_->selectAll();
    QList<QStringList> chosen;
    // Every column of each row is read, the hidden ones included, in ascending row order.
    for (int r : selectedRows()) {
        QStringList cells;
        for (int c = 0; c < OnlineDatabase::kColumns; ++c)
            cells << model_->index(r, c).data().toString();
        chosen << cells;
    }
    DatabaseImport::ImportResult result;
    try {
        // Any `std::exception` from the import ends with a general error message, and
        // `entriesAdded` is not called.
        result = DatabaseImport::importRows(*pool_, chosen, cbImportNew_->isChecked());
    } catch (const std::exception &) {
        TallyhouseGlobals::MsgBoxTh(
            *prompter_, QStringLiteral("ERROR: Tallyhouse encountered a problem during the database import."),
            QString());
        return;
    }
    // The main window is told to rebuild only when at least one entry was added.
    if (result.added > 0 && interfaces_.entriesAdded)
        interfaces_.entriesAdded(result.select);
    TallyhouseGlobals::MsgBoxTh(*prompter_, result.message, result.explanation);
}

// ---------------------------------------------------------------- delete

void ccDatabase::bClear_Action() {
    if (waiting() || !pool_)
        return;
    // An empty selection means all brackets of the pool file are deleted.
    const QList<int> rows = selectedRows();
    // The rows selected now are deleted, whatever the list holds once the question is answered.
    QStringList ids;
    // Column 0 holds each row's id, which is what the server receives.
    for (int r : rows)
        ids << model_->index(r, 0).data().toString();
    const QString question =
        rows.isEmpty()
            ? QStringLiteral("Are you sure you want to delete ALL the brackets of this pool file in the "
                             "database?")
            : QStringLiteral("Are you sure you want to delete the brackets in the database?");
    // Any answer other than `Prompter::kAction` cancels the deletion.
    if (TallyhouseGlobals::MsgBoxTh(*prompter_, question, 52, QStringLiteral(" This can not be undone.")) !=
        Prompter::kAction)
        return;
    // The network check comes after the question, so the question is asked even while offline.
    if (!NetworkStatus::isConnected(OnlineDatabase::scriptBase(pool_->store()))) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, OnlineDatabase::kNoNetworkMessage, QString());
        return;
    }
    if (!interfaces_.checkHttpSettings())
        return;
    const OnlineDatabase::Account account = OnlineDatabase::Account::load(pool_->store(), *keyring_);
    // Remembered for the reply: only a delete-all resets the stored last imported row.
    deletingAll_ = rows.isEmpty();
    if (post(OnlineDatabase::kDeleteScript, account,
             {{QStringLiteral("rowsToDelete"), OnlineDatabase::rowsToDelete(ids)}})) {
        pending_ = Pending::Delete;
        stStatus_->setText(QStringLiteral("Deleting brackets..."));
    }
}

void ccDatabase::deleteAnswered(const Http::Result &result) {
    const QString text = result.text().trimmed();
    // A connection failure (status 0 without ok) or an empty text gets a fixed message; any other
    // refusal shows the server's text as is.
    if (!OnlineDatabase::deleteConfirmed(result)) {
        // The list stays as it was: nothing is known to be gone.
        stStatus_->setText(
            text.isEmpty() || (!result.ok() && result.status == 0)
                ? QStringLiteral("Server or connection problem: the brackets were not deleted.")
                : text);
        return;
    }
    stStatus_->setText(text);
    if (deletingAll_)
        pool_->rememberSettings([](FileClass &store) { PoolSettings::dbLastRowImported.set(store, 0); });
    // The whole list is cleared even when only selected rows were deleted; a new download shows
    // what remains.
    clearList();
}

void ccDatabase::replyArrived(const Http::Result &result) {
    // The exchange clears `pending_` before dispatching, so a reply with nothing pending is
    // dropped and `waiting` then depends only on the gate.
    const Pending was = std::exchange(pending_, Pending::None);
    if (was == Pending::Query) {
        queryAnswered(result);
    } else if (was == Pending::Delete) {
        // Its reply changes the pool: never under a long task of the session
        // (a save's progress window lets it through).
        if (!interfaces_.gate) {
            deleteAnswered(result);
            return;
        }
        // The result is captured by value because the gate may run the callback later; until then
        // `waiting` stays true through `waits(this)`.
        interfaces_.gate->enter(this, [this, result] { deleteAnswered(result); });
        // Meanwhile the panel says what its reply waits for.
        if (interfaces_.gate->waits(this))
            stStatus_->setText(interfaces_.gate->waitingText());
    }
}
