/*
 * Builds and runs the window in which the pool manager enters the database account: the e-mail
 * key, the masked security code, the file index and the hidden own-server values. The constructor
 * loads the stored account through the keyring and builds the controls in a fixed order: fields,
 * status label, server fields, layout, then signal connections. Save checks the fields and hands
 * the typed account to an AccountSaver. The saver's stageChanged and finished signals drive
 * showStage and saveEnded, which disable Save while the request runs and close the window once the
 * account is stored. The saver is either one passed in or one the window owns.
 */
#include "gui/webdb/wDatabaseSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <utility>

#include "core/platform/Keyring.h"
#include "core/platform/NetworkStatus.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/webdb/MakerServer.h"
#include "core/webdb/OnlineDatabase.h"

namespace {
const QString kSecurityTip = QStringLiteral("Needed to access the database for displaying and deleting of "
                                            "picks. Use something you can remember easily.");
const QString kIndexTip = QStringLiteral("Each file must have a unique ID");
} // namespace

// A function-local static, so one hook is shared by every window for the life of the program;
// replacing it changes how run() shows every later window, not just one.
std::function<int(wDatabaseSettings &window)> &wDatabaseSettings::showHook() {
    static std::function<int(wDatabaseSettings &)> hook = [](wDatabaseSettings &window) {
        return window.exec();
    };
    return hook;
}

// ownSaver_ is declared before saver_, so it is built first and saver_ can take its pointer. When
// a saver is passed in, ownSaver_ stays empty and the window never owns or deletes the passed one.
wDatabaseSettings::wDatabaseSettings(PoolDocument &pool, Keyring &keyring, QWidget *parent,
                                     AccountSaver *saver)
    : QDialog(parent), pool_(pool), keyring_(keyring),
      ownSaver_(saver ? nullptr : std::make_unique<AccountSaver>(pool)),
      saver_(saver ? saver : ownSaver_.get()) {
    setObjectName(QStringLiteral("wDatabaseSettings"));
    setWindowTitle(QStringLiteral("Database Settings"));
    // Window-modal: only the parent window is blocked while this one is open.
    setWindowModality(Qt::WindowModal);

    QString unreadable;
    // load fills unreadable as it sees fit; the window only passes it on to the status message.
    const OnlineDatabase::Account account = OnlineDatabase::Account::load(pool.store(), keyring, &unreadable);
    // storedKey_ and currentCode_ come from the loaded account, not the shown one, so bSave_Action
    // compares the typed key with what is stored even while another save is shown. The code is
    // kept only when the stored account has a manager ID; otherwise currentCode_ stays empty and
    // no current code is sent.
    storedKey_ = account.mgrKey;
    if (!account.mgrId.isEmpty())
        currentCode_ = account.password;

    // A save under way shows its account: the window shows it running and
    // its outcome.
    const bool saving = saver_->running();
    const OnlineDatabase::Account &shown = saving ? saver_->account() : account;
    CreateAccountFields(shown);
    CreateStatusMessage(shown, unreadable);
    CreateServerFields(shown);
    LayOutControls();
    ConnectHandlers();
    // watch(this) is needed only for a save that is already running; a save started from this
    // window passes this to save() instead.
    if (saving) {
        saver_->watch(this);
        showStage(saver_->stage());
    }
}

// The manager's e-mail, the security code with its Show button, the file index.
void wDatabaseSettings::CreateAccountFields(const OnlineDatabase::Account &account) {
    efpoolMgrKey_ = new QLineEdit(account.mgrKey, this);
    efpoolMgrKey_->setObjectName(QStringLiteral("efpoolMgrKey"));
    efpoolMgrKey_->setMinimumWidth(255);
    efpoolMgrKey_->setToolTip(QStringLiteral("The e-mail address that names your account in the database"));

    efPassword_ = new QLineEdit(account.password, this);
    efPassword_->setObjectName(QStringLiteral("efPassword"));
    efPassword_->setMinimumWidth(200);
    efPassword_->setToolTip(kSecurityTip);
    efPassword_->setEchoMode(QLineEdit::Password);
    bbShow_ = new QPushButton(QStringLiteral("Show"), this);
    bbShow_->setObjectName(QStringLiteral("bbShow"));
    // The Show button takes no focus and is not auto-default, so Enter in a field still triggers
    // Save, the default button.
    bbShow_->setFocusPolicy(Qt::NoFocus);
    bbShow_->setAutoDefault(false);

    efFileIndex_ = new QLineEdit(account.fileId, this);
    efFileIndex_->setObjectName(QStringLiteral("efFileIndex"));
    efFileIndex_->setMaximumWidth(80);
    efFileIndex_->setToolTip(kIndexTip);
    // Digits and dots only, of any length; the empty text passes here, so a missing index is left
    // to the checks made on Save.
    efFileIndex_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), efFileIndex_));
}

void wDatabaseSettings::CreateStatusMessage(const OnlineDatabase::Account &account,
                                            const QString &unreadable) {
    // The default text stays unless the keyring supplies a notice below.
    stStatusMessage_ = new QLabel(QStringLiteral("Security Code and File Index are required."), this);
    stStatusMessage_->setObjectName(QStringLiteral("stStatusMessage"));
    stStatusMessage_->setTextFormat(Qt::PlainText);
    stStatusMessage_->setWordWrap(true);
    stStatusMessage_->setAlignment(Qt::AlignCenter);
    stStatusMessage_->setStyleSheet(QStringLiteral("color: #800000;"));
    // A code kept for an earlier session only is asked for again.
    const QString notice = Keyrings::askAgainNotice(account.stored(), account.password, unreadable);
    if (!notice.isEmpty())
        stStatusMessage_->setText(notice);
}

void wDatabaseSettings::CreateServerFields(const OnlineDatabase::Account &account) {
    // The own-server option is kept with the pool but not offered here: its
    // values are written back as they were loaded.
    cbMyServer_ = new QCheckBox(QStringLiteral("Store Database Files on my Server"), this);
    cbMyServer_->setObjectName(QStringLiteral("cbMyServer"));
    // The check state is loaded even though the box is hidden, so typed() returns ownServer
    // exactly as it was loaded.
    cbMyServer_->setChecked(account.ownServer);
    cbMyServer_->hide();
    stPath_ = new QLabel(QStringLiteral("Path to Files (Dir):"), this);
    stPath_->hide();
    efPath_ = new QLineEdit(account.serverPath, this);
    efPath_->setObjectName(QStringLiteral("efPath"));
    efPath_->setToolTip(
        QStringLiteral("A folder on your web server, for example https://www.example.com/pool/"));
    efPath_->hide();
    // Called once by hand so the path controls match the loaded state; the toggled signal is only
    // connected later, in ConnectHandlers.
    cbMyServer_Action();
}

void wDatabaseSettings::LayOutControls() {
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(efPassword_, 1);
    codeRow->addWidget(bbShow_);

    auto *stSecurity = new QLabel(QStringLiteral("Security Protection Code"), this);
    stSecurity->setToolTip(kSecurityTip);
    auto *stIndex = new QLabel(QStringLiteral("File Index:"), this);
    stIndex->setToolTip(kIndexTip);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("Pool Manager E-mail:"), efpoolMgrKey_);
    form->addRow(stSecurity, codeRow);
    form->addRow(stIndex, efFileIndex_);

    auto *buttons = new QDialogButtonBox(this);
    bCancel_ = buttons->addButton(QDialogButtonBox::Cancel);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bSave_ = buttons->addButton(QDialogButtonBox::Save);
    bSave_->setObjectName(QStringLiteral("bSave"));
    bSave_->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(stStatusMessage_);
    layout->addWidget(buttons);
    // The window takes the layout's size hint as its fixed size, so it grows when a long status
    // message wraps.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void wDatabaseSettings::ConnectHandlers() {
    connect(bSave_, &QPushButton::clicked, this, &wDatabaseSettings::bSave_Action);
    connect(bCancel_, &QPushButton::clicked, this, &wDatabaseSettings::bCancel_Action);
    connect(bbShow_, &QPushButton::clicked, this, &wDatabaseSettings::bbShow_Action);
    connect(cbMyServer_, &QCheckBox::toggled, this, &wDatabaseSettings::cbMyServer_Action);
    // Both saver signals are connected whether the saver is owned or shared, so a save started
    // elsewhere also updates this window.
    connect(saver_, &AccountSaver::stageChanged, this, &wDatabaseSettings::showStage);
    connect(saver_, &AccountSaver::finished, this, &wDatabaseSettings::saveEnded);
}

wDatabaseSettings::~wDatabaseSettings() = default;

bool wDatabaseSettings::run() {
    // True only when the hook returns QDialog::Accepted, which saveEnded produces through accept()
    // after a stored account.
    return showHook()(*this) == QDialog::Accepted;
}

void wDatabaseSettings::showUnsaved(const OnlineDatabase::Account &account, const QString &outcome) {
    // While a save runs, the fields and status keep showing that save instead of the account
    // passed in.
    if (waiting())
        return; // the window shows the save under way
    efpoolMgrKey_->setText(account.mgrKey);
    efPassword_->setText(account.password);
    efFileIndex_->setText(account.fileId);
    cbMyServer_->setChecked(account.ownServer);
    efPath_->setText(account.serverPath);
    stStatusMessage_->setText(outcome);
}

bool wDatabaseSettings::waiting() const {
    return saver_->running();
}

void wDatabaseSettings::bbShow_Action() {
    // Toggles between masked and plain. For example, in Password mode masked is true, so the field
    // switches to Normal and the button reads Hide.
    const bool masked = efPassword_->echoMode() != QLineEdit::Normal;
    efPassword_->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
    bbShow_->setText(masked ? QStringLiteral("Hide") : QStringLiteral("Show"));
}

void wDatabaseSettings::cbMyServer_Action() {
    stPath_->setEnabled(cbMyServer_->isChecked());
    efPath_->setEnabled(cbMyServer_->isChecked());
}

void wDatabaseSettings::bCancel_Action() {
    reject();
}

void wDatabaseSettings::bSave_Action() {
    if (waiting())
        return;
    // The network is checked before the fields, so an offline save reports only the network
    // message.
    if (!NetworkStatus::isConnected(MakerServer::scriptFolderUrl())) {
        stStatusMessage_->setText(OnlineDatabase::kNoNetworkMessage);
        return;
    }
    bool tooShort = false;
    const QString problem = OnlineDatabase::checkAccount(
        efPassword_->text(), efFileIndex_->text(), cbMyServer_->isChecked(), efPath_->text(), &tooShort);
    if (!problem.isEmpty()) {
        // A code reported as too short is cleared so the manager types it again from scratch.
        if (tooShort)
            efPassword_->clear();
        stStatusMessage_->setText(problem);
        return;
    }
    // The key is trimmed, so a key of blanks counts as empty, and " a@b " matches a stored "a@b"
    // when compared with storedKey_.
    const QString key = efpoolMgrKey_->text().trimmed();
    if (key.isEmpty()) {
        stStatusMessage_->setText(QStringLiteral("The pool manager's e-mail address is required."));
        return;
    }
    OnlineDatabase::Account account = typed();
    // An own-server account is stored with manager ID "0" and without a current code.
    if (account.ownServer) {
        account.mgrId = QStringLiteral("0");
        saver_->save(account, QString(), keyring_, this);
        return;
    }
    // The code of the stored account goes with a change, so the server can
    // check it; another account's key starts from the code typed. What is
    // stored on the reply is what the server was sent, whatever is typed
    // meanwhile.
    saver_->save(account, key == storedKey_ ? currentCode_ : QString(), keyring_, this);
}

void wDatabaseSettings::showStage(AccountSaver::Stage stage) {
    // Idle leaves the buttons and the message alone.
    if (stage == AccountSaver::Stage::Idle)
        return;
    bSave_->setEnabled(false);
    stStatusMessage_->setText(saver_->waitingText());
}

void wDatabaseSettings::saveEnded(const AccountSaver::Outcome &outcome) {
    // Save is enabled again on every outcome, so a failed save can be sent once more.
    bSave_->setEnabled(true);
    if (!outcome.saved) {
        stStatusMessage_->setText(outcome.message);
        return;
    }
    // The session-only notice is shown before the window closes, through the pool's prompter.
    if (outcome.sessionOnly)
        TallyhouseGlobals::MsgBoxTh(pool_.prompter(), Keyrings::kSessionOnlyNotice, QString());
    accept();
}

// The account as the fields give it, without the manager ID.
OnlineDatabase::Account wDatabaseSettings::typed() const {
    // mgrId keeps its default value; bSave_Action sets it only for an own-server account.
    OnlineDatabase::Account account;
    account.mgrKey = efpoolMgrKey_->text().trimmed();
    account.password = efPassword_->text();
    account.fileId = efFileIndex_->text();
    account.serverPath = efPath_->text();
    account.ownServer = cbMyServer_->isChecked();
    return account;
}
