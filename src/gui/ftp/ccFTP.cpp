/*
 * Builds and runs the FTP page, with account fields on the left and the remote folder list and its
 * path popup on the right. Initialize must run before any command: it binds the page to the pool
 * document, an FtpSession and a keyring, loads the saved account into the fields and registers the
 * menu handlers. Session signals then drive the page: state changes update the Connect button and
 * clear the list, listings fill the RemoteFileModel and the path popup, and progress and errors
 * open sheets. Commands read the selection, send client requests and report a refused request in
 * the status field, where refusal_ tracks the notice so it can be cleared once its cause has
 * passed.
 */
#include "gui/ftp/ccFTP.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

#include "core/platform/FtpModule.h"
#include "core/platform/Keyring.h"
#include "core/pool/PoolDocument.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/controls/PanelBuilder.h"
#include "gui/ftp/FtpSheets.h"
#include "gui/ftp/RemoteFileModel.h"
#include "gui/platform/FileDialogs.h"
#include "gui/platform/QtPrompter.h"
#include "gui/resources/ResourcePictures.h"

namespace {

// Picture getters may return null; a null picture gives an empty icon instead of a dereference.
QIcon pictureIcon(QPixmap *picture) {
    return picture ? QIcon(*picture) : QIcon();
}

} // namespace

// The three defaults ask for a name, confirm a deletion and give the desktop folder. They are
// returned by reference so a caller can replace any of them, for instance to answer without a
// dialog.
ccFTP::Hooks &ccFTP::hooks() {
    static Hooks h{
        [](QWidget *window, const QString &caption, const QString &proposed) -> std::optional<QString> {
            wPromptForName prompt(window, caption, proposed);
            if (prompt.exec() != QDialog::Accepted)
                return std::nullopt;
            return prompt.name();
        },
        [](QWidget *window) {
            PromptRequest request;
            request.message = QStringLiteral("Are you sure you want to delete the selected Item(s)?");
            request.explanation = QStringLiteral("This action cannot be undone.");
            request.actionCaption = QStringLiteral("Delete");
            request.cancelCaption = QStringLiteral("Cancel");
            QtPrompter prompter(window);
            return prompter.ask(request) == Prompter::kAction;
        },
        [] { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); },
    };
    return h;
}

ccFTP::ccFTP(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cclFTP"));
    CreateControls();
}

// Only a page that was initialized has a session to close.
ccFTP::~ccFTP() {
    if (session_)
        session_->DisconnectSession();
}

// Every control is created before the layout places it and before handlers are connected to it.
// updateConnectButton runs last, while no session exists, so the button is enabled only by a
// non-empty server and a positive port.
void ccFTP::CreateControls() {
    CreateAccountFields();
    CreateRemoteList();
    LayOutPage();
    ConnectHandlers();
    updateConnectButton();
}

// The account, on the left.
void ccFTP::CreateAccountFields() {
    const PanelBuilder b(this);
    bConnect = b.button(QStringLiteral("bConnect"), QStringLiteral("Connect"));
    bConnect->setIcon(pictureIcon(Pictures::_x_ftp_connect::ftp_connect()));
    bConnect->setMinimumSize(100, 22);
    ServerField = b.lineEdit(QStringLiteral("ServerField"), QStringLiteral("Example: ftp.example.com"));
    PathField = b.lineEdit(QStringLiteral("PathField"),
                           QStringLiteral("The path to the folder or directory to upload the files."));
    bSetPath =
        b.button(QStringLiteral("bSetPath"), QStringLiteral("Set Path"),
                 QStringLiteral("When connected, sets the current FTP Directory to the default path."));
    PortField = b.lineEdit(QStringLiteral("PortField"));
    // The field starts at 21, which Initialize hands to FtpAccount::load as the default port.
    PortField->setText(QStringLiteral("21"));
    // The validator allows 0, but updateConnectButton still needs a port above 0 before Connect
    // can be pressed on a closed session.
    PortField->setValidator(new QIntValidator(0, 65535, PortField));
    PortField->setMaximumWidth(60);
    UserField = b.lineEdit(QStringLiteral("UserField"));
    PassField = b.lineEdit(QStringLiteral("PassField"));
    PassField->setEchoMode(QLineEdit::Password);
    AnonymousBox = b.checkBox(QStringLiteral("AnonymousBox"), QStringLiteral("Anonymous Login"));
    SecureBox = b.checkBox(QStringLiteral("SecureBox"), QStringLiteral("Secure Connection"));
    stStatus = b.make<QLabel>(QStringLiteral("stStatus"));
    stStatus->setWordWrap(true);
    stStatus->setTextFormat(Qt::PlainText);
    stStatus->setMinimumSize(203, 77);
    stStatus->setAlignment(Qt::AlignTop | Qt::AlignLeft);
}

// The remote folder, on the right.
void ccFTP::CreateRemoteList() {
    const PanelBuilder b(this);
    cSetButton = b.make<QToolButton>(QStringLiteral("cSetButton"));
    cSetButton->setIcon(pictureIcon(Pictures::_x_popupmenuIcon::popupmenuIcon()));
    cSetButton->setMinimumSize(51, 22);
    UpLevelButton = b.make<QToolButton>(QStringLiteral("UpLevelButton"));
    UpLevelButton->setIcon(pictureIcon(Pictures::_x_ftpUpLevel::ftpUpLevel()));
    UpLevelButton->setMinimumSize(37, 22);
    pmListPath = b.make<QComboBox>(QStringLiteral("pmListPath"));
    pmListPath->setMinimumWidth(250);
    FileList = b.make<QTreeView>(QStringLiteral("FileList"));
    model_ = new RemoteFileModel(this);
    FileList->setModel(model_);
    FileList->setRootIsDecorated(false);
    FileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FileList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FileList->setUniformRowHeights(true);
    FileList->setContextMenuPolicy(Qt::CustomContextMenu);
    FileList->setMinimumSize(586, 419);
    FileList->header()->setSectionResizeMode(QHeaderView::Interactive);
    FileList->setColumnWidth(0, 200);
    FileList->setColumnWidth(1, 100);
    FileList->setColumnWidth(2, 250);
    // Drops land on the viewport, so the viewport accepts them and routes drag events to
    // eventFilter; the view itself is filtered too, for the Return and Enter keys.
    FileList->viewport()->setAcceptDrops(true);
    FileList->viewport()->installEventFilter(this);
    FileList->installEventFilter(this);
    stPath = b.make<QLabel>(QStringLiteral("stPath"));
    stPath->setTextFormat(Qt::PlainText);
}

void ccFTP::LayOutPage() {
    auto *form = new QGridLayout;
    const auto label = [this](const char *text) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    form->addWidget(bConnect, 0, 1, Qt::AlignLeft);
    form->addWidget(label("Server:"), 1, 0);
    form->addWidget(ServerField, 1, 1);
    form->addWidget(label("Path:"), 2, 0);
    form->addWidget(PathField, 2, 1);
    form->addWidget(bSetPath, 3, 1, Qt::AlignLeft);
    form->addWidget(label("Port:"), 4, 0);
    form->addWidget(PortField, 4, 1, Qt::AlignLeft);
    form->addWidget(label("Username:"), 5, 0);
    form->addWidget(UserField, 5, 1);
    form->addWidget(label("Password:"), 6, 0);
    form->addWidget(PassField, 6, 1);
    form->addWidget(AnonymousBox, 7, 1);
    form->addWidget(SecureBox, 8, 1);
    form->addWidget(stStatus, 9, 0, 1, 2);
    form->setRowStretch(10, 1);
    auto *left = new QWidget(this);
    left->setLayout(form);
    // The account column keeps a fixed width of 240, so a wider page only widens the remote
    // column, which has stretch 1.
    left->setFixedWidth(240);

    using Item = PanelBuilder::Item;
    QVBoxLayout *right = PanelBuilder::column(
        {PanelBuilder::row({cSetButton, UpLevelButton, pmListPath, Item::stretch()}), {FileList, 1}, stPath});
    auto *page = new QHBoxLayout(this);
    PanelBuilder::add(page, {left, {right, 1}});
    // The tab chain runs down the account fields in screen order and ends in the file list.
    setTabOrder(ServerField, PathField);
    setTabOrder(PathField, PortField);
    setTabOrder(PortField, UserField);
    setTabOrder(UserField, PassField);
    setTabOrder(PassField, AnonymousBox);
    setTabOrder(AnonymousBox, SecureBox);
    setTabOrder(SecureBox, FileList);
}

void ccFTP::ConnectHandlers() {
    connect(ServerField, &QLineEdit::textChanged, this, [this] {
        updateConnectButton();
        // Initialize sets initializing_ while loading the account, so only the user's edits mark
        // the document modified; before Initialize doc_ is null and nothing is marked.
        if (doc_ && !initializing_)
            doc_->markModified();
    });
    connect(PortField, &QLineEdit::textChanged, this, &ccFTP::updateConnectButton);
    // Anonymous login needs no user or password, so both fields are emptied and disabled. Turning
    // it off moves focus to the user field unless the account is being loaded.
    connect(AnonymousBox, &QCheckBox::toggled, this, [this](bool on) {
        UserField->setEnabled(!on);
        PassField->setEnabled(!on);
        if (on) {
            UserField->clear();
            PassField->clear();
        } else if (!initializing_) {
            UserField->setFocus();
        }
    });
    // While the session is closed or still logging in, the button starts a session; in every other
    // state it disconnects. session_ must already be set by Initialize.
    connect(bConnect, &QPushButton::clicked, this, [this] {
        if (session_->state() == FtpSession::State::Closed ||
            session_->state() == FtpSession::State::LoggingIn)
            StartSession(false);
        else
            session_->DisconnectSession();
    });
    // Copies the folder currently listed into the saved path. The document is marked modified even
    // when not connected and nothing changed.
    connect(bSetPath, &QPushButton::clicked, this, [this] {
        if (connected())
            PathField->setText(session_->myPath());
        if (doc_)
            doc_->markModified();
    });
    // Lists the parent of the session's current path, split on "/"; nothing happens while
    // disconnected.
    connect(UpLevelButton, &QToolButton::clicked, this, [this] {
        if (connected())
            session_->ListFiles(FtpModule::ParentDirectory(session_->myPath(), QStringLiteral("/")), false);
    });
    connect(pmListPath, &QComboBox::activated, this, &ccFTP::pmListPath_Change);
    // The double-clicked index itself is not used: the topmost selected row is acted on, since
    // selectedRows is sorted.
    connect(FileList, &QTreeView::doubleClicked, this, [this] {
        const QList<int> rows = selectedRows();
        if (!rows.isEmpty())
            TakeAction(rows.first());
    });
    // Each request builds a fresh menu that deletes itself when closed, so its enabled states
    // reflect the connection and selection at that moment.
    connect(FileList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = MenuConstructAction(this);
        menu->popup(FileList->viewport()->mapToGlobal(at));
    });
    connect(cSetButton, &QToolButton::clicked, this, [this] {
        QMenu *menu = MenuConstructAction(this);
        menu->popup(cSetButton->mapToGlobal(QPoint(0, cSetButton->height() + 5)));
    });
    // Several menu items depend on whether rows are selected, so every selection change requests a
    // menu update.
    connect(FileList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [] { MenuCommands::requestUpdate(); });
}

// Binds the page to its document, session and keyring. Call it once, since each call connects the
// session signals again.
void ccFTP::Initialize(PoolDocument &document, FtpSession &session, Keyring &keyring, QWidget *window) {
    doc_ = &document;
    session_ = &session;
    connect(session_, &FtpSession::stateChanged, this, &ccFTP::sessionStateChanged);
    connect(session_, &FtpSession::listingArrived, this, &ccFTP::listingArrived);
    connect(session_, &FtpSession::locationChanged, stPath, &QLabel::setText);
    connect(session_, &FtpSession::statusChanged, this, &ccFTP::setStatus);
    connect(session_, &FtpSession::errorOccurred, this, &ccFTP::ShowError);
    connect(session_, &FtpSession::progressTask, this, [this](const QString &task, const QString &step) {
        ShowProgress();
        myProgress->Update(task, step);
    });
    connect(session_, &FtpSession::progressBytes, this, [this](qint64 done, qint64 total) {
        ShowProgress();
        myProgress->Transfer(double(done), double(total));
    });
    connect(session_, &FtpSession::progressHidden, this, &ccFTP::CloseProgress);
    connect(&session_->client(), &FtpClient::operationCompleted, this, &ccFTP::busyTransferEnded);
    // Dropping the sheet deletes it later and clears the pointer, so the next progress signal
    // makes ShowProgress build a new one.
    connect(session_, &FtpSession::progressDropped, this, [this] {
        if (myProgress)
            myProgress->deleteLater();
        myProgress = nullptr;
    });
    keyring_ = &keyring;
    window_ = window ? window : this;
    // The fields' current contents, such as port 21, are handed to FtpAccount::load as defaults.
    FtpAccount defaults;
    defaults.server = ServerField->text();
    defaults.port = PortField->text();
    defaults.path = PathField->text();
    defaults.user = UserField->text();
    defaults.password = PassField->text();
    defaults.anonymous = AnonymousBox->isChecked();
    defaults.secure = SecureBox->isChecked();
    QString unreadable;
    const FtpAccount account = FtpAccount::load(document.store(), keyring, defaults, &unreadable);
    // The flag keeps the field handlers from marking the document modified or moving focus while
    // the loaded account is written into the fields.
    initializing_ = true;
    ServerField->setText(account.server);
    PortField->setText(account.port);
    PathField->setText(account.path);
    UserField->setText(account.user);
    PassField->setText(account.password);
    AnonymousBox->setChecked(account.anonymous);
    SecureBox->setChecked(account.secure);
    initializing_ = false;
    // A password kept for an earlier session only is asked for again.
    const QString notice =
        Keyrings::askAgainNotice(!account.anonymous && !account.user.isEmpty(), account.password, unreadable);
    // A non-empty notice means the stored password cannot be used; login() then reports the
    // password as unknown until one is typed.
    passwordUnknown_ = !notice.isEmpty();
    if (passwordUnknown_)
        setStatus(notice);
    // Registered last, after window_ is set, because the handlers are added to that window.
    AddMenuHandlers();
}

// Does nothing before Initialize. A keyring failure and a session-only password both end up as
// status text; the session-only notice appears only when there is a password to keep.
void ccFTP::SavePrefs() {
    if (!doc_)
        return;
    FtpAccount account;
    account.server = ServerField->text();
    account.port = PortField->text();
    account.path = PathField->text();
    account.user = UserField->text();
    account.password = PassField->text();
    account.anonymous = AnonymousBox->isChecked();
    account.secure = SecureBox->isChecked();
    QString error;
    if (!account.save(*doc_, *keyring_, &error))
        setStatus(QStringLiteral("The FTP password could not be kept in the keyring: ") + error);
    else if (!account.password.isEmpty() &&
             keyring_->sessionOnly(FtpAccount::keyringKey(account.server, account.port, account.user)))
        setStatus(Keyrings::kSessionOnlyNotice);
}

// An open or opening session keeps the button enabled so it can disconnect. A closed one also
// needs a server that is not blank after trimming and a port above 0; port text "0" or "" gives
// toInt() 0 and a disabled button.
void ccFTP::updateConnectButton() {
    const bool closed = !session_ || session_->state() == FtpSession::State::Closed;
    bConnect->setEnabled(!closed ||
                         (!ServerField->text().trimmed().isEmpty() && PortField->text().toInt() > 0));
}

FtpSession::Login ccFTP::login() const {
    FtpSession::Login l;
    l.server = ServerField->text().trimmed();
    l.port = PortField->text().toInt();
    l.user = UserField->text();
    l.password = PassField->text();
    l.anonymous = AnonymousBox->isChecked();
    l.secure = SecureBox->isChecked();
    l.startFolder = PathField->text();
    // A password typed since loading overrides the unknown flag, so only a still-empty field
    // counts as unknown.
    l.passwordUnknown = passwordUnknown_ && l.password.isEmpty();
    return l;
}

void ccFTP::StartSession(bool unattended) {
    session_->StartSession(login(), unattended);
}

// Broken counts as open, so the button still offers Disconnect for a failed connection.
void ccFTP::sessionStateChanged(FtpSession::State state) {
    const bool open = state == FtpSession::State::LoggedIn || state == FtpSession::State::Broken;
    bConnect->setText(open ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
    bConnect->setIcon(open ? pictureIcon(Pictures::_x_ftp_stop::ftp_stop())
                           : pictureIcon(Pictures::_x_ftp_connect::ftp_connect()));
    // Closing clears the listing and the path popup, so no rows from a closed connection stay
    // selectable.
    if (state == FtpSession::State::Closed) {
        model_->clear();
        pmListPath->clear();
    }
    // A not-connected refusal survives every state but LoggedIn, while a busy one is cleared by
    // any other state.
    if (state == FtpSession::State::LoggedIn)
        clearRefusal(); // connected again: what a refused command said is past
    else
        busyTransferEnded(); // the transfer ended with the connection
    updateConnectButton();
    MenuCommands::requestUpdate();
}

void ccFTP::listingArrived(const FtpListing &listing) {
    LoadPopupPath(listing.Path);
    model_->setListing(listing);
}

// The popup lists the path's parts deepest first: "/a/b/c" gives c, b, a, with c current. Empty
// parts from doubled or trailing slashes are skipped.
void ccFTP::LoadPopupPath(const QString &path) {
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return; // the root keeps the items it had
    // LoadingPopup keeps pmListPath_Change from listing folders while the items are rebuilt.
    LoadingPopup = true;
    pmListPath->clear();
    for (qsizetype i = parts.size() - 1; i >= 0; --i)
        pmListPath->addItem(parts.at(i));
    pmListPath->setCurrentIndex(0);
    LoadingPopup = false;
}

// Rebuilds the path from the root-most item at the bottom up to the chosen one. With items c, b, a
// and index 1, the loop adds "/a" then "/b" and lists "/a/b".
void ccFTP::pmListPath_Change(int index) {
    if (!connected() || LoadingPopup || index < 0)
        return;
    QString path;
    for (int i = pmListPath->count() - 1; i >= index; --i)
        path += QLatin1Char('/') + pmListPath->itemText(i);
    session_->ListFiles(path, false);
}

// Sorted ascending, so first() is always the topmost selected row.
QList<int> ccFTP::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex &index : FileList->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Files are downloaded into the desktop folder given by the hooks, under their own names; a name
// that IsSafeLocalName rejects is ignored. Anything that is not a file, folders and links alike,
// is listed instead.
void ccFTP::TakeAction(int row) {
    if (row < 0 || row >= model_->rowCount())
        return;
    // A copy, independent of later model resets.
    const FtpListItem item = model_->item(row);
    if (item.IsFile()) {
        if (!FtpModule::IsSafeLocalName(item.Name))
            return;
        session_->client().DownloadFile(item.Path, QDir(hooks().desktopFolder()).filePath(item.Name), false,
                                        false);
        return;
    }
    session_->ListFiles(item.Path, true);
}

// The key branch returns false, so the view still handles Return and Enter itself after the action
// is taken. Only exactly one selected row triggers it.
bool ccFTP::eventFilter(QObject *watched, QEvent *event) {
    if (watched == FileList && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && selectedRows().size() == 1)
            TakeAction(selectedRows().first());
        return false;
    }
    // Drags are accepted whenever they carry URLs, local or not; the drop decides what is
    // uploaded.
    if (watched == FileList->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            const QList<QUrl> urls = drop->mimeData()->urls();
            // Only the first item of a drag is uploaded.
            if (!urls.isEmpty() && urls.first().isLocalFile())
                UploadItem(false, urls.first().toLocalFile());
            // The drop is accepted and consumed even when nothing is uploaded, as for a remote URL
            // or an empty list.
            drop->acceptProposedAction();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- commands

void ccFTP::Refresh() {
    session_->Refresh();
}

void ccFTP::UploadReports() {
    session_->UploadReports();
}

// The file or folder to upload, from the folder of the pools (empty: cancelled).
QString ccFTP::chooseUpload(bool folder) const {
    const QString start = TallyhouseGlobals::DefaultFileDirectory();
    if (folder)
        return FileDialogs::chooseFolder(window_, QStringLiteral("Select Folder to Upload"), start);
    return FileDialogs::chooseOpenFile(window_, QStringLiteral("Select File to Upload"), start, {});
}

// A non-empty given path, as from a drop, skips the file dialog; an empty result from the dialog
// means cancelled. The remote name is the local file or folder name.
void ccFTP::UploadItem(bool folder, const QString &given) {
    // The folder shown now receives the upload, whatever is listed by the
    // time the file dialog is answered.
    const QString remoteFolder = session_->myPath();
    const QString item = given.isEmpty() ? chooseUpload(folder) : given;
    if (item.isEmpty())
        return;
    const QFileInfo info(item);
    // A directory on disk goes through UploadFolder, anything else through UploadFile.
    if (info.isDir())
        tellIfRefused(session_->client().UploadFolder(info.absoluteFilePath(), remoteFolder, info.fileName(),
                                                      false, true));
    else
        tellIfRefused(session_->client().UploadFile(info.absoluteFilePath(), remoteFolder, info.fileName(),
                                                    false, true));
}

// A refused request counts as busy when the client is still logged in, otherwise as not connected;
// an accepted one clears any earlier refusal notice.
void ccFTP::tellIfRefused(bool sent) {
    if (sent) {
        clearRefusal();
        return;
    }
    const bool busy = session_->client().LoggedIn();
    setStatus(busy ? QStringLiteral("The server is busy with another transfer. Try again when it has ended.")
                   : QStringLiteral("Not connected to server. Make sure FTP settings are correct."));
    // Set after setStatus, which resets refusal_ to None, so the kind of notice shown is
    // remembered.
    refusal_ = busy ? Refusal::Busy : Refusal::NotConnected;
}

// Only a refusal notice is cleared. When refusal_ was already None, other status text, such as a
// run summary, stays.
void ccFTP::clearRefusal() {
    if (std::exchange(refusal_, Refusal::None) != Refusal::None)
        stStatus->clear();
}

// Runs when a client operation completes and when the session leaves LoggedIn; a not-connected
// notice is left alone.
void ccFTP::busyTransferEnded() {
    if (refusal_ == Refusal::Busy)
        clearRefusal();
}

// The items of the selected rows, copied: a listing that arrives while a
// command asks first (an automatic update's) replaces the rows.
QList<FtpListItem> ccFTP::selectedItems() const {
    // Rows come from selectedRows, so the items are in top-to-bottom order.
    QList<FtpListItem> items;
    for (int row : selectedRows())
        items.append(model_->item(row));
    return items;
}

// Nothing happens with no selection or a cancelled folder choice. All items go into one queue, so
// the client receives a single request and a refusal is reported once.
void ccFTP::DownloadFiles() {
    const QList<FtpListItem> items = selectedItems();
    if (items.isEmpty())
        return;
    const QString target =
        FileDialogs::chooseFolder(window_, QStringLiteral("Download the selected files to..."), QString());
    if (target.isEmpty())
        return;
    FtpQueue queue;
    for (const FtpListItem &item : items) {
        // A name from the server never leaves the chosen folder.
        if (!FtpModule::IsSafeLocalName(item.Name))
            continue;
        const QString local = QDir(target).filePath(item.Name);
        // Anything that is not a plain file, links included, is fetched as a directory.
        if (item.IsFile())
            queue.DownloadFile(item.Path, local, false, false);
        else
            queue.DownloadDirectory(item.Path, local, false, false);
    }
    tellIfRefused(session_->client().Perform(queue));
}

// Cancelling the confirmation sends nothing; folders are flagged so the queue deletes them as
// directories.
void ccFTP::DeleteSelectedItemsFromServer() {
    const QList<FtpListItem> items = selectedItems();
    if (items.isEmpty() || !hooks().confirmDelete(window_))
        return;
    FtpQueue queue;
    for (const FtpListItem &item : items)
        queue.Delete(item.Path, item.IsDirectory());
    tellIfRefused(session_->client().Perform(queue));
}

void ccFTP::RenameFile() {
    // The item selected and its folder, taken before the prompt: the item
    // keeps its folder whatever is listed meanwhile. An item gone from the
    // server by then gets the server's refusal.
    const QList<FtpListItem> items = selectedItems();
    if (items.isEmpty())
        return;
    // With several rows selected, only the topmost is renamed.
    const FtpListItem item = items.first();
    const QString folder = session_->myPath();
    const std::optional<QString> name =
        hooks().promptForName(window_, QStringLiteral("Enter New Name:"), item.Name);
    if (!name)
        return;
    tellIfRefused(session_->client().Rename(item.Path, FtpModule::JoinRemote(folder, *name)));
}

// A cancelled prompt or an empty name sends nothing; otherwise the name is joined to the captured
// folder as given.
void ccFTP::CreateFolderOnServer() {
    const QString folder = session_->myPath(); // the folder shown when the command started
    const std::optional<QString> name =
        hooks().promptForName(window_, QStringLiteral("Enter Folder Name:"), QStringLiteral("NewFolder"));
    if (!name || name->isEmpty())
        return;
    // The folder is made on the server alone.
    tellIfRefused(session_->client().MakeDirectory(FtpModule::JoinRemote(folder, *name)));
}

// When logged in, the running transfer is aborted through the session. Otherwise the sheet is
// hidden here and the session's login is aborted.
void ccFTP::AbortTransfer() {
    if (session_->client().LoggedIn()) {
        session_->Abort();
        return;
    }
    CloseProgress();
    session_->AbortLogin();
}

// Any new status replaces a refusal notice, so refusal_ returns to None and clearRefusal will not
// erase this text.
void ccFTP::setStatus(const QString &text) {
    refusal_ = Refusal::None;
    stStatus->setText(text);
}

QMenu *ccFTP::MenuConstructAction(QWidget *parent) {
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("ftpActionMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Enabled states are read once, when the menu is built.
    const bool on = connected();
    const bool row = !selectedRows().isEmpty();
    const auto add = [this, menu](const char *caption, bool enabled, void (ccFTP::*run)()) {
        QAction *a = menu->addAction(QString::fromLatin1(caption));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, run);
        return a;
    };
    // U is shown as the shortcut of Upload Reports within this menu.
    add("Upload Reports", on, &ccFTP::UploadReports)->setShortcut(QKeySequence(QStringLiteral("U")));
    menu->addSeparator();
    add("Refresh", on, &ccFTP::Refresh);
    // The upload entries use lambdas because UploadItem takes an argument that the member-pointer
    // helper cannot pass.
    menu->addAction(QStringLiteral("Upload File..."), this, [this] { UploadItem(false); })->setEnabled(on);
    menu->addAction(QStringLiteral("Upload Folder..."), this, [this] { UploadItem(true); })->setEnabled(on);
    menu->addSeparator();
    add("Download...", row, &ccFTP::DownloadFiles);
    menu->addSeparator();
    add("Rename...", row, &ccFTP::RenameFile);
    add("Delete", row, &ccFTP::DeleteSelectedItemsFromServer);
    menu->addSeparator();
    add("New Folder", on, &ccFTP::CreateFolderOnServer);
    return menu;
}

// ---------------------------------------------------------------- menus

void ccFTP::AddMenuHandlers() {
    // Each named command runs its member and reports itself handled by returning true. The enabler
    // at the end keeps their enabled states in line with the page.
    QWidget *window = window_;
    const auto bind = [this, window](const char *name, std::function<void()> run) {
        MenuCommands::addHandler(window, this, QString::fromLatin1(name), [run = std::move(run)] {
            run();
            return true;
        });
    };
    bind("FTPCreateNewFolder", [this] { CreateFolderOnServer(); });
    bind("FTPDelete", [this] { DeleteSelectedItemsFromServer(); });
    bind("FTPDownload", [this] { DownloadFiles(); });
    bind("FTPRefresh", [this] { Refresh(); });
    bind("FTPRenameItem", [this] { RenameFile(); });
    // FTPShowFTP acts only once showPage_ has been set; before that it does nothing but still
    // counts as handled.
    bind("FTPShowFTP", [this] {
        if (showPage_)
            showPage_();
    });
    bind("FTPUploadFile", [this] { UploadItem(false); });
    bind("FTPUploadFolder", [this] { UploadItem(true); });
    bind("FTPUploadReports", [this] { UploadReports(); });
    MenuCommands::addEnabler(window, this, [this] { Event_EnableMenuItems(); });
}

void ccFTP::Event_EnableMenuItems() {
    const bool on = connected();
    const bool row = !selectedRows().isEmpty();
    // A null action from an accessor is skipped.
    const auto set = [](QAction *item, bool enabled) {
        if (item)
            item->setEnabled(enabled);
    };
    set(FTPShowFTP(), true);
    for (QAction *item :
         {FTPCreateNewFolder(), FTPRefresh(), FTPUploadFile(), FTPUploadFolder(), FTPUploadReports()})
        set(item, on);
    for (QAction *item : {FTPDelete(), FTPDownload(), FTPRenameItem()})
        set(item, row);
}

// ---------------------------------------------------------------- sheets

void ccFTP::ShowProgress() {
    // One sheet is created on first use and kept for later operations. Hide only hides it, and
    // only progressDropped discards it.
    if (myProgress)
        return;
    // Before Initialize sets window_, the page itself is the parent.
    myProgress = new ProgressWin(window_ ? window_ : this);
    connect(myProgress, &ProgressWin::abortRequested, this, &ccFTP::AbortTransfer);
    myProgress->show();
}

QWidget *ccFTP::progressSheet() const {
    return myProgress;
}

void ccFTP::CloseProgress() {
    if (myProgress)
        myProgress->Hide();
}

// Each error opens its own window, which deletes itself when closed, so several errors can be on
// screen at once.
void ccFTP::ShowError(const QString &title, const QString &message) {
    auto *sheet = new ErrorWin(window_ ? window_ : this, title, message);
    sheet->show();
}
