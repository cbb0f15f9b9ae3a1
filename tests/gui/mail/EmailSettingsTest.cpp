/*
 * Tests the SMTP settings dialog. A pool without an account shows the defaults. Save writes the
 * account to the pool's store only when the account is complete. Cancel and Escape leave the store
 * as it was, except the secure box, which is stored as soon as it is clicked. Each test opens a
 * sample pool marked saved and shows a dialog on it with an in-memory keyring and a scripted
 * prompter. The password goes to the keyring, never to the store.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/mail/SmtpAccount.h"
#include "core/platform/Keyring.h"
#include "gui/controls/numberTextField.h"
#include "gui/mail/ccEmailSettings.h"
#include "gui/mail/dSMTP_Server.h"
#include "support/MailPools.h"

namespace {

class EmailSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MailPools::open(doc, {}));
        // Marked saved so the tests can check that neither the dialog nor Save marks the pool
        // unsaved.
        doc.SetSaved(true);
        dialog = std::make_unique<dSMTP_Server>(doc, keyring, nullptr, &prompter);
        dialog->show();
        // The clicks and key presses below only reach widgets of an exposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    ccEmailSettings *panel() const { return dialog->ccSettings(); }
    // A complete account that Save accepts; tests then clear one piece to see it refused.
    void fill() {
        panel()->efEmailName()->setText(QStringLiteral("Pool Manager"));
        panel()->efEmailAddress()->setText(QStringLiteral("pool@example.com"));
        panel()->efServer()->setText(QStringLiteral("smtp.example.com"));
        panel()->efPort()->setText(QStringLiteral("587"));
        panel()->cbUseSSL()->setChecked(true);
        panel()->cbUseAuthentication()->setChecked(true);
        panel()->usernameFld()->setText(QStringLiteral("manager"));
        panel()->passwordFld()->setText(QStringLiteral("s3cret"));
    }
    // The "<absent>" default tells a missing key from an empty value. After a Save without
    // authentication "SMTP Username" reads "", while a server never saved reads "<absent>".
    QString stored(const char *key) const {
        return doc.store().GetString(QString::fromLatin1(key), "<absent>");
    }

    // The prompter is declared before doc because doc is built with it, and members are built in
    // declaration order.
    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
    MemoryKeyring keyring;
    // Declared last, so it is destroyed first, before the keyring, pool and prompter it refers to.
    std::unique_ptr<dSMTP_Server> dialog;
};

TEST_F(EmailSettingsTest, APoolWithoutAnAccountShowsTheDefaults) {
    EXPECT_EQ(dialog->windowTitle(), "SMTP Information");
    EXPECT_EQ(panel()->efEmailName()->text(), "");
    EXPECT_EQ(panel()->efEmailAddress()->text(), "");
    EXPECT_EQ(panel()->efServer()->text(), "");
    EXPECT_FALSE(panel()->efServer()->placeholderText().isEmpty());
    EXPECT_EQ(panel()->efPort()->text(), "25");
    EXPECT_FALSE(panel()->cbUseSSL()->isChecked());
    EXPECT_FALSE(panel()->cbUseAuthentication()->isChecked());
    EXPECT_EQ(panel()->usernameFld()->text(), "YourUserName");
    EXPECT_FALSE(panel()->usernameFld()->isEnabled());
    EXPECT_FALSE(panel()->passwordFld()->isEnabled());
    EXPECT_FALSE(panel()->stPassword()->isEnabled());
    EXPECT_EQ(panel()->passwordFld()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(panel()->StaticText1(0)->text(), "Outgoing Mail Server (SMTP):");

    // Checking authentication enables the credentials; unchecking keeps their text.
    panel()->cbUseAuthentication()->setChecked(true);
    EXPECT_TRUE(panel()->usernameFld()->isEnabled());
    EXPECT_TRUE(panel()->stUsername()->isEnabled());
    panel()->passwordFld()->setText(QStringLiteral("x"));
    panel()->cbUseAuthentication()->setChecked(false);
    EXPECT_FALSE(panel()->passwordFld()->isEnabled());
    EXPECT_EQ(panel()->passwordFld()->text(), "x");
}

TEST_F(EmailSettingsTest, SaveStoresTheAccountOnlyWhenItIsComplete) {
    fill();
    panel()->passwordFld()->clear();
    // The store's whole serialized text is compared, so a refused Save must leave it byte for byte
    // unchanged.
    const QString before = doc.store().WriteDataString();
    QTest::mouseClick(dialog->bSave(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastMessage(), "User Name and Password are required when using Authentication.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(doc.store().WriteDataString(), before);

    panel()->passwordFld()->setText(QStringLiteral("s3cret"));
    QTest::keyClick(panel()->passwordFld(), Qt::Key_Return); // Return is Save
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(stored("SMTP Server"), "smtp.example.com");
    EXPECT_EQ(stored("SMTP Port"), "587");
    EXPECT_EQ(stored("SMTP Use SLL"), "True");
    EXPECT_EQ(stored("SMTP Username"), "manager");
    // The password is kept in the keyring under a key made from user name and server, and read
    // back below.
    EXPECT_EQ(stored("SMTP Password"), "<absent>");
    EXPECT_TRUE(doc.isSaved()); // the dialog's opener decides
    QString secret;
    EXPECT_TRUE(keyring.read(
        SmtpAccount::passwordKey(QStringLiteral("manager"), QStringLiteral("smtp.example.com")), secret));
    EXPECT_EQ(secret, "s3cret");

    // A second opening shows what was saved, the password from the keyring.
    dSMTP_Server again(doc, keyring, nullptr, &prompter);
    EXPECT_EQ(again.ccSettings()->passwordFld()->text(), "s3cret");
    EXPECT_TRUE(again.ccSettings()->cbUseSSL()->isChecked());
    EXPECT_TRUE(again.ccSettings()->usernameFld()->isEnabled());

    // Saved without authentication: both credential fields are emptied.
    again.show();
    again.ccSettings()->cbUseAuthentication()->setChecked(false);
    QTest::mouseClick(again.bSave(), Qt::LeftButton);
    EXPECT_EQ(again.ccSettings()->usernameFld()->text(), "");
    EXPECT_EQ(again.ccSettings()->passwordFld()->text(), "");
    EXPECT_EQ(stored("SMTP Username"), "");
}

TEST_F(EmailSettingsTest, CancelAndEscapeStoreNothingButTheSecureBox) {
    // The secure box is stored when it is clicked, before Save or Cancel.
    QTest::mouseClick(panel()->cbUseSSL(), Qt::LeftButton);
    ASSERT_TRUE(panel()->cbUseSSL()->isChecked());
    EXPECT_EQ(stored("SMTP Use SLL"), "True");
    QTest::mouseClick(panel()->cbUseSSL(), Qt::LeftButton);
    EXPECT_EQ(stored("SMTP Use SLL"), "False");
    EXPECT_TRUE(doc.isSaved());

    // The secure box is unchecked at this point, so checking it in fill stores "True" again.
    fill();
    EXPECT_EQ(stored("SMTP Use SLL"), "True");
    const QString before = doc.store().WriteDataString();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(doc.store().WriteDataString(), before);
    // The server was only typed, never saved, so its key stays missing.
    EXPECT_EQ(stored("SMTP Server"), "<absent>");
    dSMTP_Server reopened(doc, keyring, nullptr, &prompter);
    // A new dialog reads the secure box from the store, where the click wrote it.
    EXPECT_TRUE(reopened.ccSettings()->cbUseSSL()->isChecked()); // kept through Cancel

    dSMTP_Server again(doc, keyring, nullptr, &prompter);
    again.show();
    again.ccSettings()->efEmailAddress()->setText(QStringLiteral("bad address"));
    QTest::mouseClick(again.bSave(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastMessage(), "Email field is not vaild. Please enter a valid email address.");
    QTest::mouseClick(again.bCancel(), Qt::LeftButton);
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(again.result(), QDialog::Rejected);
    // The refused address and the Cancel that follows both leave the store as snapshotted before
    // Escape.
    EXPECT_EQ(doc.store().WriteDataString(), before);
}

TEST_F(EmailSettingsTest, ThePortFieldTakesDigitsOnly) {
    panel()->efPort()->clear();
    // Each character is typed separately, and the field drops every non-digit: "5a8-7" leaves
    // "587".
    QTest::keyClicks(panel()->efPort(), QStringLiteral("5a8-7"));
    EXPECT_EQ(panel()->efPort()->text(), "587");
}

} // namespace
