/*
 * Builds and runs the outgoing-mail account panel: the constructor creates and lays out the
 * fields, and Initialize binds the panel to a pool and keyring and loads the stored account.
 * account and setAccount copy between the fields and an SmtpAccount, and validate and SaveValues
 * both work on the copy account builds. The SSL box is the one exception that writes to the pool
 * as soon as it changes, so pool_ must be bound for that write to happen. The authentication box
 * enables or disables the credential fields.
 */
#include "gui/mail/ccEmailSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/model/PoolSettings.h"
#include "core/platform/Keyring.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/controls/numberTextField.h"

namespace {

// Makes a right-aligned caption, so every caption lines up against its field in column 1.
QLabel *label(QWidget *parent, const char *name, const char *text) {
    auto *l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Creates any widget type with this parent and object name, so each control can be found by name.
template <typename T> T *control(QWidget *parent, const char *name) {
    auto *c = new T(parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

ccEmailSettings::ccEmailSettings(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ccEmailSettings"));
    setMinimumSize(405, 269);
    efEmailName_ = control<QLineEdit>(this, "efEmailName");
    efEmailAddress_ = control<QLineEdit>(this, "efEmailAddress");
    efServer_ = control<QLineEdit>(this, "efServer");
    // A hint, never a value: a pool without a server keeps none.
    efServer_->setPlaceholderText(QStringLiteral("smtp.example.com"));
    efPort_ = control<numberTextField>(this, "efPort");
    efPort_->setMaximumWidth(60);
    cbUseSSL_ = control<QCheckBox>(this, "cbUseSSL");
    cbUseSSL_->setText(QStringLiteral("Use Secure Sockets Layer (SSL)"));
    cbUseAuthentication_ = control<QCheckBox>(this, "cbUseAuthentication");
    cbUseAuthentication_->setText(QStringLiteral("Use Password Authentication"));
    usernameFld_ = control<QLineEdit>(this, "usernameFld");
    passwordFld_ = control<QLineEdit>(this, "passwordFld");
    passwordFld_->setEchoMode(QLineEdit::Password);
    stUsername_ = label(this, "stUsername", "User Name:");
    stPassword_ = label(this, "stPassword", "Password:");
    // StaticText1(index) follows this list order (0 server, 1 address, 2 port, 3 full name), not
    // the grid rows, which place index 3 first.
    labels_ = {label(this, "StaticText1_0", "Outgoing Mail Server (SMTP):"),
               label(this, "StaticText1_1", "Email Address:"), label(this, "StaticText1_2", "Port:"),
               label(this, "StaticText1_3", "Full Name:")};
    for (QLineEdit *field : {efEmailName_, efEmailAddress_, efServer_, usernameFld_, passwordFld_})
        field->setMinimumWidth(200);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(12, 17, 21, 12);
    grid->setVerticalSpacing(10);
    grid->addWidget(labels_[3], 0, 0);
    grid->addWidget(efEmailName_, 0, 1);
    grid->addWidget(labels_[1], 1, 0);
    grid->addWidget(efEmailAddress_, 1, 1);
    grid->addWidget(labels_[0], 2, 0);
    grid->addWidget(efServer_, 2, 1);
    grid->addWidget(labels_[2], 3, 0);
    grid->addWidget(efPort_, 3, 1, Qt::AlignLeft);
    grid->addWidget(cbUseSSL_, 4, 1);
    grid->addWidget(cbUseAuthentication_, 5, 1);
    grid->addWidget(stUsername_, 6, 0);
    grid->addWidget(usernameFld_, 6, 1);
    grid->addWidget(stPassword_, 7, 0);
    grid->addWidget(passwordFld_, 7, 1);
    // Why the password field is empty, when the keyring could not give it.
    stKeyringNotice_ = new QLabel(this);
    stKeyringNotice_->setObjectName(QStringLiteral("stKeyringNotice"));
    stKeyringNotice_->setTextFormat(Qt::PlainText);
    stKeyringNotice_->setWordWrap(true);
    stKeyringNotice_->setStyleSheet(QStringLiteral("color: #800000;"));
    stKeyringNotice_->hide();
    grid->addWidget(stKeyringNotice_, 8, 0, 1, 2);
    // The empty stretch row 9 keeps rows 0 to 8 at the top, and column 1 takes the spare width.
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);

    setTabOrder(efEmailName_, efEmailAddress_);
    setTabOrder(efEmailAddress_, efServer_);
    setTabOrder(efServer_, efPort_);
    setTabOrder(efPort_, cbUseSSL_);
    setTabOrder(cbUseSSL_, cbUseAuthentication_);
    setTabOrder(cbUseAuthentication_, usernameFld_);
    setTabOrder(usernameFld_, passwordFld_);

    // The box starts unchecked and toggled fires only on a change, so the credentials are disabled
    // by hand here, before the signal is connected.
    cbUseAuthentication_Action(false);
    connect(cbUseAuthentication_, &QCheckBox::toggled, this, &ccEmailSettings::cbUseAuthentication_Action);
    connect(cbUseSSL_, &QCheckBox::toggled, this, &ccEmailSettings::cbUseSSL_Action);
}

void ccEmailSettings::cbUseSSL_Action(bool checked) {
    // The secure-connection choice is kept the moment it changes, also when
    // the settings are then cancelled.
    if (pool_)
        pool_->rememberSettings([checked](FileClass &s) { PoolSettings::smtpUseSsl.set(s, checked); });
}

void ccEmailSettings::Initialize(PoolDocument &pool, Keyring &keyring) {
    // pool_ is set before setAccount, so a stored SSL value of true toggles the box and writes
    // that same value back through cbUseSSL_Action.
    pool_ = &pool;
    keyring_ = &keyring;
    QString unreadable;
    const SmtpAccount stored = SmtpAccount::load(pool.store(), keyring, &unreadable);
    setAccount(stored);
    // A password kept for an earlier session only is asked for again.
    const QString notice = Keyrings::askAgainNotice(stored.needsPassword(), stored.password, unreadable);
    // An empty notice hides the label; any other text shows it.
    stKeyringNotice_->setText(notice);
    stKeyringNotice_->setVisible(!notice.isEmpty());
}

SmtpAccount ccEmailSettings::account() const {
    SmtpAccount a;
    a.emailName = efEmailName_->text();
    a.emailAddress = efEmailAddress_->text();
    a.server = efServer_->text();
    // The port is kept as the field's text; any check of it is left to SmtpAccount.
    a.port = efPort_->text();
    a.useSSL = cbUseSSL_->isChecked();
    a.authentication = cbUseAuthentication_->isChecked();
    a.username = usernameFld_->text();
    a.password = passwordFld_->text();
    return a;
}

void ccEmailSettings::setAccount(const SmtpAccount &a) {
    usernameFld_->setText(a.username);
    passwordFld_->setText(a.password);
    efServer_->setText(a.server);
    efPort_->setText(a.port);
    efEmailAddress_->setText(a.emailAddress);
    efEmailName_->setText(a.emailName);
    // Setting the box emits toggled when its state changes, which enables or disables the
    // credential fields to match.
    cbUseAuthentication_->setChecked(a.authentication);
    cbUseSSL_->setChecked(a.useSSL);
}

QString ccEmailSettings::validate() const {
    return account().validate();
}

bool ccEmailSettings::SaveValues(QString &message) {
    // Returns false before it is bound, and leaves the message untouched.
    if (!pool_ || !keyring_)
        return false;
    SmtpAccount a = account();
    // save works on the copy and may change it, which is why the fields are refreshed from it
    // below.
    const bool saved = a.save(*pool_, *keyring_, message);
    if (!a.authentication) { // the credentials were emptied, also when the save failed later on
        usernameFld_->setText(a.username);
        passwordFld_->setText(a.password);
    }
    // A successful save can still carry a message; it is shown here and cleared, so the caller
    // sees true with an empty message. For example, a password kept for this session only gives
    // saved true with a notice, which the box shows.
    if (saved && !message.isEmpty()) { // a password kept for this session only
        TallyhouseGlobals::MsgBoxTh(pool_->prompter(), message, QString());
        message.clear();
    }
    return saved;
}

void ccEmailSettings::cbUseAuthentication_Action(bool checked) {
    // The static_casts give the initializer list a single element type, QWidget pointer, for the
    // four widgets.
    for (QWidget *w : {static_cast<QWidget *>(usernameFld_), static_cast<QWidget *>(passwordFld_),
                       static_cast<QWidget *>(stUsername_), static_cast<QWidget *>(stPassword_)})
        w->setEnabled(checked);
}
