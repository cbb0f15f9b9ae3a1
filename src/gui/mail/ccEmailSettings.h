#pragma once

#include <QList>
#include <QWidget>

#include "core/mail/SmtpAccount.h"

class Keyring;
class PoolDocument;
class QCheckBox;
class QLabel;
class QLineEdit;
class numberTextField;

// The outgoing-mail account of a pool, as a panel that a window embeds (the
// preferences' "Email" page, the SMTP settings dialog). The host calls
// Initialize once, then SaveValues when the manager confirms; the panel
// writes nothing before, and never marks the pool modified (its host does).
class ccEmailSettings : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccEmailSettings)

public:
    explicit ccEmailSettings(QWidget *parent = nullptr);

    // Binds the panel to the pool and fills the fields from it (the password
    // from the keyring); the user name and password are enabled only with
    // authentication.
    void Initialize(PoolDocument &pool, Keyring &keyring);
    // The fields as they stand, and back.
    SmtpAccount account() const;
    void setAccount(const SmtpAccount &account);
    // The message of the first check the fields fail, empty when they can be
    // stored. Shows nothing and writes nothing.
    QString validate() const;
    // Validates and, when the fields are good, writes the account into the pool
    // and the password into the keyring and returns true, message untouched.
    // With authentication off the credential fields are emptied first. Else
    // returns false with the message to show; nothing is written.
    bool SaveValues(QString &message);

    QLineEdit *efEmailName() const { return efEmailName_; }
    QLineEdit *efEmailAddress() const { return efEmailAddress_; }
    QLineEdit *efServer() const { return efServer_; }
    numberTextField *efPort() const { return efPort_; }
    QCheckBox *cbUseSSL() const { return cbUseSSL_; }
    QCheckBox *cbUseAuthentication() const { return cbUseAuthentication_; }
    QLabel *stUsername() const { return stUsername_; }
    QLineEdit *usernameFld() const { return usernameFld_; }
    QLabel *stPassword() const { return stPassword_; }
    QLineEdit *passwordFld() const { return passwordFld_; }
    QLabel *StaticText1(int index) const { return labels_.value(index); }
    // Says that the password must be entered again this session (hidden otherwise).
    QLabel *stKeyringNotice() const { return stKeyringNotice_; }

private:
    void cbUseAuthentication_Action(bool checked);
    void cbUseSSL_Action(bool checked);

    PoolDocument *pool_ = nullptr;
    Keyring *keyring_ = nullptr;
    QLineEdit *efEmailName_ = nullptr;
    QLineEdit *efEmailAddress_ = nullptr;
    QLineEdit *efServer_ = nullptr;
    numberTextField *efPort_ = nullptr;
    QCheckBox *cbUseSSL_ = nullptr;
    QCheckBox *cbUseAuthentication_ = nullptr;
    QLabel *stUsername_ = nullptr;
    QLineEdit *usernameFld_ = nullptr;
    QLabel *stPassword_ = nullptr;
    QLineEdit *passwordFld_ = nullptr;
    QList<QLabel *> labels_; // StaticText1(0) to (3)
    QLabel *stKeyringNotice_ = nullptr;
};
