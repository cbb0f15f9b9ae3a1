/*
 * Tests the email manager page by driving its widgets over a five-entrant pool, with mail going to
 * the suite's SMTP server. Each test calls open() first. open() builds the pool from the given
 * settings, makes and shows the page, and marks the document saved, so later isSaved checks show
 * only what the test's own steps changed. The page's openUrl hook is swapped in SetUp for a
 * recorder that fills opened. TearDown destroys the page before clearing that hook. The helpers
 * read the list model, select rows, click Send and wait for it to end, and read keys from the
 * pool's store.
 */
#include <QBrush>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTreeView>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

#include <memory>

#include "core/mail/MailSender.h"
#include "core/mail/SmtpAccount.h"
#include "core/platform/Keyring.h"
#include "gui/controls/SmartSplitter.h"
#include "gui/controls/numberTextField.h"
#include "gui/dialogs/wViewer.h"
#include "gui/mail/EntrantListModel.h"
#include "gui/mail/ccEmailManager.h"
#include "gui/mail/ccEmailSettings.h"
#include "gui/mail/dSMTP_Server.h"
#include "support/LayoutChecks.h"
#include "support/LocalSockets.h"
#include "support/MailPools.h"
#include "support/SmtpServerSuite.h"
#include "support/SplitterDrag.h"
#include "support/ToolTips.h"
#include "support/ViewerPage.h"
#include "support/WhenShown.h"

namespace {

using MailPools::Entrant;

// The page over a pool of five entrants (Bob unpaid and bogus, Dee without an
// address), sending to the suite's SMTP server.
class EmailPageTest : public SmtpServerSuite {
protected:
    void SetUp() override {
        SmtpServerSuite::SetUp();
        // If the suite's own setup failed fatally, the hook is not installed and the test stops
        // here.
        if (HasFatalFailure())
            return;
        // The hook is reached through the class rather than the page and captures this, so it
        // collects any mailto link the page opens into opened.
        ccEmailManager::hooks().openUrl = [this](const QUrl &url) {
            opened << url;
            return true;
        };
    }
    // The hook is cleared after the page goes; left set, it would hand a later test a lambda bound
    // to a fixture that no longer exists.
    void TearDown() override {
        page.reset();
        ccEmailManager::hooks().openUrl = nullptr;
    }

    // Settings for a complete SMTP account: the suite server's plain port on loopback, plus the
    // address the pool sends from.
    QList<QPair<QString, QString>> account() const {
        return {{"SMTP Server", "127.0.0.1"},
                {"SMTP Port", QString::number(server->port(QStringLiteral("plain")))},
                {"SMTP Email Address", "pool@example.com"},
                {"SMTP Email Name", "Pool Manager"}};
    }
    void open(QList<QPair<QString, QString>> settings) {
        ASSERT_TRUE(MailPools::open(
            doc,
            {Entrant{"Zed", "zed@example.com", true, false}, Entrant{"Bob", "bob@example.com", false, true},
             Entrant{"Ann", "ann@example.com", true, false}, Entrant{"Cy", "CY@example.com", false, false},
             Entrant{"Dee", "", false, false}},
            settings));
        // The page is made only after the pool is open, so Initialize reads the stored settings.
        page = std::make_unique<ccEmailManager>();
        // Attachments come from the fixed pages, which also record the bracket ids they are asked
        // for.
        page->setAttachmentProvider(&pages);
        // Both timeouts are cut to 5 seconds, so a send that fails ends well inside sendAndWait's
        // 20-second wait; a later call to setConnectionAdjuster replaces this adjuster.
        sender.setConnectionAdjuster([](Smtp::Account &a) {
            a.connectTimeoutSeconds = 5;
            a.responseTimeoutSeconds = 5;
        });
        page->Initialize(doc, sender, keyring);
        page->DisplayChanged();
        page->show();
        // Waiting for exposure makes isVisible, column widths and splitter positions real before
        // the checks run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        // Everything open did is taken as saved, so an isSaved check reflects only the steps after
        // it.
        doc.SetSaved(true);
    }
    // One string per model row for column c. Column 1 holds the names and column 2 the paid
    // status.
    QStringList column(int c) const {
        QStringList out;
        for (int row = 0; row < page->entrants()->rowCount(); ++row)
            out << page->entrants()->index(row, c).data().toString();
        return out;
    }
    // Each row is selected through its name cell; the Rows flag extends the selection across the
    // whole row.
    void select(const QList<int> &rows) {
        QItemSelectionModel *s = page->lb_entries()->selectionModel();
        s->clearSelection();
        for (int row : rows)
            s->select(page->entrants()->index(row, 1),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Checks the sending state straight after the click: Send is disabled, and the progress bar
    // and Disconnect are shown. The end of a send is taken to be Send coming back enabled, within
    // 20 seconds.
    void sendAndWait() {
        QTest::mouseClick(page->bSend(), Qt::LeftButton);
        EXPECT_FALSE(page->bSend()->isEnabled()); // one send at a time
        EXPECT_TRUE(page->ProgressBar1()->isVisible());
        EXPECT_TRUE(page->bdisconnect()->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([this] { return page->bSend()->isEnabled(); }, 20000));
        EXPECT_FALSE(page->ProgressBar1()->isVisible());
    }
    // With "<absent>" as the default, a key that was never written is told apart from one stored
    // as empty.
    QString stored(const char *key) const {
        return doc.store().GetString(QString::fromLatin1(key), "<absent>");
    }

    // Records the messages the pool shows; tests read lastMessage and shown.
    ScriptedPrompter prompter;
    // The document holds the prompter, so the prompter must be declared, and so built, before it.
    PoolDocument doc{prompter};
    MemoryKeyring keyring;
    MailPools::FixedPages pages;
    MailSender sender;
    // Declared after everything Initialize receives, so it is destroyed before them even if
    // TearDown is skipped.
    std::unique_ptr<ccEmailManager> page;
    QList<QUrl> opened;
};

TEST_F(EmailPageTest, APoolWithoutThePagesKeysOpensWithTheDefaults) {
    open({});
    EXPECT_EQ(page->pmDisplay()->currentText(), "All");
    EXPECT_FALSE(page->cbUse_Email_App()->isChecked());
    EXPECT_EQ(page->pmAttach()->currentText(), "None");
    EXPECT_EQ(page->messageFld()->toPlainText(), "");
    EXPECT_TRUE(page->cbSend_bcc()->isChecked());
    EXPECT_FALSE(page->cbAppend()->isChecked());
    EXPECT_TRUE(page->lb_entries()->isColumnHidden(EntrantListModel::EmailColumn));
    EXPECT_EQ(page->mailToFld()->toPlainText(), ""); // nobody was listed yet
    EXPECT_EQ(page->ef_top()->text(), "25");
    EXPECT_FALSE(page->ef_top()->isVisible());
    EXPECT_EQ(page->subjectFld()->text(), "Message From Tallyhouse 2014");
    EXPECT_FALSE(page->efEmailDelimiter()->isVisible());
    EXPECT_FALSE(page->ProgressBar1()->isVisible());
    EXPECT_EQ(page->Content()->text(), "");
    // With no stored "Splitter Email Position", the page starts its bar at 239.
    EXPECT_EQ(page->splitterPosition(), 239);
}

// The bar follows the pointer: dragged right it widens the entrant list by
// as much, dragged left it narrows it, and the message side gives or takes
// the same width.
TEST_F(EmailPageTest, TheSplitterMovesTheWayItIsDragged) {
    open({});
    const int start = page->splitterPosition();
    QWidget *list = page->lb_entries();
    QWidget *send = page->bSend();
    const int listWidth = list->width();
    const int sendLeft = send->mapTo(page.get(), QPoint(0, 0)).x();
    struct Step {
        int drag;
        int moved; // from the start
    };
    // Each drag is relative to where the bar then is, so the moves add up: +60 gives 60, -100
    // gives -40, and +40 brings it back to 0.
    for (const Step &step : {Step{60, 60}, Step{-100, -40}, Step{40, 0}}) {
        dragBar(page->SplitterEmail(), step.drag);
        EXPECT_EQ(page->splitterPosition(), start + step.moved) << step.drag;
        // The bar's own x equals the position, so the position is in page x pixels.
        EXPECT_EQ(page->SplitterEmail()->x(), start + step.moved) << step.drag;
        EXPECT_EQ(list->width(), listWidth + step.moved) << step.drag;
        EXPECT_EQ(send->mapTo(page.get(), QPoint(0, 0)).x(), sendLeft + step.moved) << step.drag;
    }
}

// A name or status cut to fit its column shows whole as the row's tooltip.
TEST_F(EmailPageTest, ACutCellShowsItsWholeTextAsTooltip) {
    open({});
    // Position 0 is clamped to the list's minimum width.
    page->setSplitterPosition(0); // as narrow as the list goes
    QTreeView *list = page->lb_entries();
    const auto tipAt = [list](const QModelIndex &index) {
        return toolTipAt(list->viewport(), list->visualRect(index).center());
    };
    const QModelIndex bobStatus = page->entrants()->index(1, EntrantListModel::StatusColumn);
    ASSERT_EQ(bobStatus.data().toString(), QStringLiteral("Not Paid"));
    // Without this precondition the status would fit, and the tooltip check below would prove
    // nothing.
    ASSERT_LT(list->columnWidth(EntrantListModel::StatusColumn),
              QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("Not Paid")));
    EXPECT_EQ(tipAt(bobStatus), QStringLiteral("Not Paid"));
    // Wide enough again: no tooltip.
    page->setSplitterPosition(400);
    EXPECT_EQ(tipAt(bobStatus), QString());
    // Hides the tooltip shown above so it does not linger into the next test.
    QToolTip::hideText();
}

TEST_F(EmailPageTest, StoredSettingsComeBackWithWhatDependsOnThem) {
    // Display 2 lists only the unpaid, and attachment state 1 is the standings, which shows the
    // top field.
    open({{"Manage PU Display", "2"},
          {"Email Attachment State", "1"},
          {"Show Email Addresses", "True"},
          {"Manage Use Email App", "True"},
          {"Email Delimiter Character", ";"},
          {"Manage Email Subject", "Week 2"},
          {"Manage Email Standings Top", "10"},
          {"Splitter Email Position", "300"}});
    EXPECT_EQ(column(1), (QStringList{"Bob", "Cy", "Dee"})); // the unpaid, listed during Initialize
    // No stored recipients: the listed entrants' valid addresses, by the stored delimiter.
    EXPECT_EQ(page->mailToFld()->toPlainText(), "bob@example.com;CY@example.com");
    EXPECT_TRUE(page->st_top()->isVisible());
    EXPECT_EQ(page->ef_top()->text(), "10");
    EXPECT_FALSE(page->lb_entries()->isColumnHidden(EntrantListModel::EmailColumn));
    EXPECT_TRUE(page->efEmailDelimiter()->isVisible());
    EXPECT_EQ(page->efEmailDelimiter()->text(), ";");
    // HTML stays off while the mail application is chosen, even though nothing stored it.
    EXPECT_FALSE(page->cbHTML()->isChecked());
    EXPECT_EQ(page->subjectFld()->text(), "Week 2");
    EXPECT_EQ(page->splitterPosition(), 300);

    // Back to SMTP: the delimiter goes back to "," and the bodies stay plain text.
    page->cbUse_Email_App()->setChecked(false);
    EXPECT_FALSE(page->efEmailDelimiter()->isVisible());
    // The store now holds "," even though ";" was opened with.
    EXPECT_EQ(stored("Email Delimiter Character"), ",");
    EXPECT_EQ(stored("Manage Use HTML"), "False");
    EXPECT_FALSE(page->cbHTML()->isChecked());
}

TEST_F(EmailPageTest, TheDisplayChoiceFiltersTheListAndRowsShowPaidAndBogus) {
    open({});
    EXPECT_EQ(column(1), (QStringList{"Zed", "Bob", "Ann", "Cy", "Dee"}));
    // Index 1 lists only the paid, and index 2 below only the unpaid.
    page->pmDisplay()->setCurrentIndex(1);
    EXPECT_EQ(column(1), (QStringList{"Zed", "Ann"}));
    EXPECT_EQ(stored("Manage PU Display"), "1");
    EXPECT_TRUE(doc.isSaved()); // the choice is remembered; filtering the list changes nothing
    page->pmDisplay()->setCurrentIndex(2);
    EXPECT_EQ(column(1), (QStringList{"Bob", "Cy", "Dee"}));
    EXPECT_EQ(column(2), (QStringList{"Not Paid", "Not Paid", "Not Paid"}));

    // Bob: unpaid (bold name and status) and bogus (italic name, status and address).
    const QModelIndex bob = page->entrants()->index(0, 1);
    EXPECT_TRUE(bob.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(bob.data(Qt::FontRole).value<QFont>().italic());
    // Column 3 is the address: italic because Bob is bogus, but not bold; bold marks only the name
    // and status.
    EXPECT_TRUE(page->entrants()->index(0, 3).data(Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(page->entrants()->index(0, 3).data(Qt::FontRole).value<QFont>().bold());
    // Row 1 is Cy, who is unpaid but not bogus.
    EXPECT_FALSE(page->entrants()->index(1, 1).data(Qt::FontRole).value<QFont>().italic());
    // Even rows are tinted.
    EXPECT_EQ(page->entrants()->index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color().rgb() & 0xffffff,
              EntrantListModel::kStripe);
    // Odd rows give no background at all, rather than a white one.
    EXPECT_FALSE(page->entrants()->index(1, 2).data(Qt::BackgroundRole).isValid());

    page->cbShowEmailAddresses()->setChecked(true);
    EXPECT_FALSE(page->lb_entries()->isColumnHidden(EntrantListModel::EmailColumn));
    // Once shown, the address column takes about 45% of the viewport's width; the 2-pixel margin
    // allows for rounding.
    EXPECT_NEAR(page->lb_entries()->columnWidth(3), page->lb_entries()->viewport()->width() * 0.45, 2);
    EXPECT_EQ(stored("Show Email Addresses"), "True");
}

TEST_F(EmailPageTest, RecipientsComeFromTheListedOrSelectedEntrants) {
    open({});
    // With no selection the button acts on every listed entrant, and Paid has nothing to act on.
    EXPECT_EQ(page->bEmails()->text(), "All emails >>");
    EXPECT_FALSE(page->bPaid()->isEnabled());
    QTest::mouseClick(page->bEmails(), Qt::LeftButton);
    // Dee has no address and is left out, which leaves 4. The rest are sorted with case ignored,
    // and CY keeps its case.
    EXPECT_EQ(page->mailToFld()->toPlainText(),
              "ann@example.com,bob@example.com,CY@example.com,zed@example.com");
    EXPECT_EQ(page->st_text()->text(), "4 addresses");
    EXPECT_EQ(stored("Manage Email Addreses"), page->mailToFld()->toPlainText());
    // Unlike the display choice, setting the recipients marks the pool modified.
    EXPECT_FALSE(doc.isSaved());

    select({0, 4}); // Zed, and Dee without an address
    EXPECT_EQ(page->bEmails()->text(), "Selected >>");
    QTest::mouseClick(page->bEmails(), Qt::LeftButton);
    // Dee adds nothing, so the two selected rows give 1 address.
    EXPECT_EQ(page->mailToFld()->toPlainText(), "zed@example.com");
    EXPECT_EQ(page->st_text()->text(), "1 addresses");

    // With Append checked, a new list goes after the text already in the field, joined by a comma.
    page->cbAppend()->setChecked(true);
    select({2});
    QTest::mouseClick(page->bEmails(), Qt::LeftButton);
    EXPECT_EQ(page->mailToFld()->toPlainText(), "zed@example.com,ann@example.com");

    // Line breaks never come from the keyboard.
    page->mailToFld()->setFocus();
    page->mailToFld()->moveCursor(QTextCursor::End);
    QTest::keyClick(page->mailToFld(), Qt::Key_Return);
    QTest::keyClick(page->mailToFld(), Qt::Key_Enter);
    EXPECT_EQ(page->mailToFld()->toPlainText(), "zed@example.com,ann@example.com");
}

TEST_F(EmailPageTest, ThePaidButtonMarksTheSelectedEntrantsInThePool) {
    open({});
    select({1, 2}); // Bob (not paid) first, then Ann (paid)
    EXPECT_EQ(page->bPaid()->text(), "Paid");
    EXPECT_TRUE(page->bPaid()->isEnabled());
    QTest::mouseClick(page->bPaid(), Qt::LeftButton);
    // In the document, Bob and Ann are entries 2 and 3.
    EXPECT_TRUE(doc.entries().at(2).paid);
    EXPECT_TRUE(doc.entries().at(3).paid);
    // Marking payment keeps the row order; Zed, Bob and Ann now read Paid.
    EXPECT_EQ(column(2), (QStringList{"Paid", "Paid", "Paid", "Not Paid", "Not Paid"}));
    EXPECT_FALSE(page->entrants()->index(1, 1).data(Qt::FontRole).value<QFont>().bold());
    // With a mixed selection the button read Paid and set both entrants paid rather than flipping
    // each. With both now paid, it offers the reverse.
    EXPECT_EQ(page->bPaid()->text(), "Not Paid");
    EXPECT_FALSE(doc.isSaved());
    // A change in payment marks the reports as needing to be made again.
    EXPECT_TRUE(doc.reportsStale());

    // The second click sets both unpaid, including Ann, who was paid at the start.
    QTest::mouseClick(page->bPaid(), Qt::LeftButton);
    EXPECT_FALSE(doc.entries().at(2).paid);
    EXPECT_FALSE(doc.entries().at(3).paid);
    // Row 2 is Ann, now bold because she is unpaid.
    EXPECT_TRUE(page->entrants()->index(2, 1).data(Qt::FontRole).value<QFont>().bold());
}

TEST_F(EmailPageTest, FieldsAreStoredAsTheyChange) {
    open({});
    page->messageFld()->setPlainText(QStringLiteral("Dear all"));
    page->cbSend_bcc()->setChecked(false);
    page->ef_top()->setText(QStringLiteral("12"));
    EXPECT_EQ(stored("Manage Email Body"), "Dear all");
    EXPECT_EQ(stored("Manage BCC"), "False");
    EXPECT_EQ(stored("Manage Email Standings Top"), "12");
    EXPECT_TRUE(doc.isSaved()); // these reach the file with the next save
    // The typed "!" goes after the default subject. Typing the subject marks the pool modified,
    // unlike the body, BCC and top fields above.
    QTest::keyClicks(page->subjectFld(), QStringLiteral("!"));
    EXPECT_EQ(stored("Manage Email Subject"), "Message From Tallyhouse 2014!");
    EXPECT_FALSE(doc.isSaved());
    doc.SetSaved(true);
    // Index 2 is the brackets, which hides the top field; changing the attachment marks the pool
    // modified.
    page->pmAttach()->setCurrentIndex(2);
    EXPECT_EQ(stored("Email Attachment State"), "2");
    EXPECT_FALSE(page->ef_top()->isVisible());
    EXPECT_FALSE(doc.isSaved());
}

// What shows beside a choice: the number of standings with the standings
// attachment only; the delimiter, and no HTML, with the mail application; the
// address column with Show Email Addresses.
TEST_F(EmailPageTest, ControlsFollowTheChoicesTheyDependOn) {
    open({});
    const struct {
        const char *step;
        std::function<void()> act;
        bool topShown;
        bool delimiterShown;
        bool htmlEnabled;
        bool addressesShown;
    } steps[] = {
        {"the defaults", [] {}, false, false, true, false},
        {"attach the standings", [&] { page->pmAttach()->setCurrentIndex(1); }, true, false, true, false},
        {"attach the brackets", [&] { page->pmAttach()->setCurrentIndex(2); }, false, false, true, false},
        {"attach the standings again", [&] { page->pmAttach()->setCurrentIndex(1); }, true, false, true,
         false},
        {"use the mail application", [&] { page->cbUse_Email_App()->click(); }, true, true, false, false},
        {"show the addresses", [&] { page->cbShowEmailAddresses()->click(); }, true, true, false, true},
        {"attach nothing", [&] { page->pmAttach()->setCurrentIndex(0); }, false, true, false, true},
        {"back to the SMTP account", [&] { page->cbUse_Email_App()->click(); }, false, false, true, true},
        {"hide the addresses", [&] { page->cbShowEmailAddresses()->click(); }, false, false, true, false},
    };
    // The steps run in order and each one's state carries into the next, so every row is checked
    // against all the choices made before it.
    for (const auto &step : steps) {
        step.act();
        EXPECT_EQ(page->st_top()->isVisible(), step.topShown) << step.step;
        EXPECT_EQ(page->ef_top()->isVisible(), step.topShown) << step.step;
        EXPECT_EQ(page->efEmailDelimiter()->isVisible(), step.delimiterShown) << step.step;
        EXPECT_EQ(page->stEmailDelimiter()->isVisible(), step.delimiterShown) << step.step;
        EXPECT_EQ(page->cbHTML()->isEnabled(), step.htmlEnabled) << step.step;
        EXPECT_EQ(!page->lb_entries()->isColumnHidden(EntrantListModel::EmailColumn), step.addressesShown)
            << step.step;
    }
}

// At its design size, with every control that can show shown, no text is cut
// and no control lies on another.
TEST_F(EmailPageTest, NoControlIsCutOrOverlapped) {
    // Standings and the mail application are both on, so the top and delimiter fields are among
    // the controls checked.
    open({{"Email Attachment State", "1"}, {"Manage Use Email App", "True"}});
    ASSERT_TRUE(page->ef_top()->isVisible());
    ASSERT_TRUE(page->efEmailDelimiter()->isVisible());
    // Each misfit is a description; they are joined one per line for the failure message.
    const QStringList faults = LayoutChecks::misfits(page.get(), page.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(EmailPageTest, SendShowsTheOutcomeAndTheRefusedAddresses) {
    open(account());
    page->pmAttach()->setCurrentIndex(1);
    // Two addresses separated by a comma and a space. The server refuses the second with a 550, so
    // one of the two is sent.
    page->mailToFld()->setPlainText(QStringLiteral("ann@example.com, refused@example.com"));
    page->messageFld()->setPlainText(QStringLiteral("Standings attached"));
    sendAndWait();
    EXPECT_EQ(page->Content()->text(), "Error occured: 1 of 2 sent; refused: refused@example.com");
    EXPECT_TRUE(prompter.lastMessage().startsWith("Error: refused@example.com: 550"))
        << prompter.lastMessage().toStdString();
    const auto got = server->received();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].recipients, QStringList{"ann@example.com"});
    // The standings attachment was chosen at 436; the message arrives with two attachments.
    EXPECT_EQ(got[0].attachments().size(), 2);
    EXPECT_EQ(got[0].parsed.value(QStringLiteral("bodyType")).toString(), "text/html");
}

TEST_F(EmailPageTest, AnAddressThatIsNotValidIsNamedAndTheOthersStillGetTheMail) {
    open(account());
    // Line breaks also separate addresses here. The quoted address fails the page's check but does
    // not stop the other two.
    page->mailToFld()->setPlainText(
        QStringLiteral("ann@example.com\n\"evebcc\"@example.org\nbob@example.com"));
    sendAndWait();
    EXPECT_EQ(page->Content()->text(),
              "Error occured: 2 of 3 sent; not a valid email address: \"evebcc\"@example.org");
    EXPECT_EQ(prompter.lastMessage(), "Error: Not a valid email address: \"evebcc\"@example.org");
    const auto got = server->received();
    ASSERT_EQ(got.size(), 1);
    // Both valid recipients go in one message.
    EXPECT_EQ(got[0].recipients, (QStringList{"ann@example.com", "bob@example.com"}));
}

TEST_F(EmailPageTest, SendingTwiceDeliversExactlyTwice) {
    open(account());
    page->mailToFld()->setPlainText(QStringLiteral("ann@example.com"));
    sendAndWait();
    EXPECT_EQ(page->Content()->text(), "Email has been sent");
    sendAndWait();
    EXPECT_EQ(page->Content()->text(), "Email has been sent");
    // Each send delivers once, and nothing from the first send is delivered again with the second.
    EXPECT_EQ(server->received().size(), 2);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(EmailPageTest, BracketsGoToEachAddressAndTheStatusNamesAddressesWithoutEntry) {
    open(account());
    page->pmAttach()->setCurrentIndex(2);
    page->mailToFld()->setPlainText(QStringLiteral("bob@example.com,cy@example.com,nobody@example.com"));
    sendAndWait();
    EXPECT_EQ(page->Content()->text(), "Email has been sent; no entry has nobody@example.com");
    // Bob's and Cy's brackets are asked for by their entry ids.
    EXPECT_EQ(pages.bracketIds, (QList<qint32>{2, 4}));
    const auto got = server->received();
    // With brackets attached, each address gets its own message.
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].recipients, QStringList{"bob@example.com"});
    EXPECT_EQ(got[1].recipients, QStringList{"cy@example.com"});
}

TEST_F(EmailPageTest, DisconnectDropsTheSendAndNothingOfItGoesLater) {
    open(account());
    SilentListener silent;
    // The send goes to the listener's port with a 60-second response timeout, longer than the
    // 10-second wait below, so only the disconnect can end it there.
    sender.setConnectionAdjuster([&silent](Smtp::Account &a) {
        a.port = silent.port();
        a.responseTimeoutSeconds = 60;
    });
    page->mailToFld()->setPlainText(QStringLiteral("ann@example.com"));
    QTest::mouseClick(page->bSend(), Qt::LeftButton);
    ASSERT_TRUE(page->isSending());
    QTest::mouseClick(page->bdisconnect(), Qt::LeftButton);
    // The progress bar goes as soon as Disconnect is clicked, before the send has wound down.
    EXPECT_FALSE(page->ProgressBar1()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return page->bSend()->isEnabled(); }, 10000));
    EXPECT_EQ(page->Content()->text(), "Disconnected: 0 of 1 sent");

    // Dropping the adjuster sends to the account's own port again, and also drops the 5-second
    // timeouts set in open.
    sender.setConnectionAdjuster(nullptr);
    page->mailToFld()->setPlainText(QStringLiteral("bob@example.com"));
    sendAndWait();
    // Only Bob's message arrives: nothing of the dropped send reached the server once the
    // connection was good again.
    const auto got = server->received();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].recipients, QStringList{"bob@example.com"});
}

TEST_F(EmailPageTest, ServerDownIsShownInTheStatus) {
    open(account());
    // Nothing is listening on the free port, so the connection fails and the prompter names that
    // port.
    const int port = LocalSockets::freePort();
    sender.setConnectionAdjuster([port](Smtp::Account &a) { a.port = port; });
    page->mailToFld()->setPlainText(QStringLiteral("ann@example.com"));
    sendAndWait();
    EXPECT_EQ(page->Content()->text(), "Error occured: 0 of 1 sent");
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("Error: Could not connect to the SMTP server 127.0.0.1:%1.").arg(port));
}

TEST_F(EmailPageTest, SendRefusesWhatCannotGoAndAsksForAMissingAccount) {
    open({});
    page->mailToFld()->setPlainText(QStringLiteral("ann@example.com"));
    // Typing the recipients may mark the pool modified; marking it saved again lets the cancel's
    // effect be seen alone.
    doc.SetSaved(true);
    // No account: the settings dialog opens; cancelling it sends nothing and changes nothing.
    bool shown = false;
    // The dialog is found by its object name; Escape cancels it.
    whenShown(QStringLiteral("dSMTP_Server"), [&shown](QWidget *w) {
        shown = true;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::mouseClick(page->bSend(), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(doc.isSaved());
    EXPECT_FALSE(page->isSending());

    // Saving it marks the pool modified and still sends nothing.
    whenShown(QStringLiteral("dSMTP_Server"), [](QWidget *w) {
        auto *d = static_cast<dSMTP_Server *>(w);
        d->ccSettings()->efEmailAddress()->setText(QStringLiteral("pool@example.com"));
        d->ccSettings()->efServer()->setText(QStringLiteral("127.0.0.1"));
        QTest::mouseClick(d->bSave(), Qt::LeftButton);
    });
    QTest::mouseClick(page->bSend(), Qt::LeftButton);
    EXPECT_FALSE(doc.isSaved());
    EXPECT_EQ(stored("SMTP Server"), "127.0.0.1");
    EXPECT_FALSE(page->isSending());
    EXPECT_TRUE(server->received().isEmpty());

    // Spaces alone count as no recipient.
    page->mailToFld()->setPlainText(QStringLiteral("  "));
    QTest::mouseClick(page->bSend(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastMessage(), "Please enter a recipient in the To: field.");
    page->mailToFld()->setPlainText(QStringLiteral("ann@example.com; bob@example.com"));
    QTest::mouseClick(page->bSend(), Qt::LeftButton);
    // Outside the mail application a semicolon does not separate addresses, so the whole text is
    // named as one invalid address.
    EXPECT_EQ(prompter.lastMessage(), "Not a valid email address: ann@example.com; bob@example.com");
    page->mailToFld()->setPlainText(QStringLiteral("ann@example.com"));
    // A subject holding a line break is not sent, so no extra header line such as this Bcc can
    // reach a message.
    page->subjectFld()->setText(QStringLiteral("Hi") + QChar(u'\n') + QStringLiteral("Bcc: all@example.com"));
    QTest::mouseClick(page->bSend(), Qt::LeftButton);
    EXPECT_FALSE(page->isSending());
    EXPECT_TRUE(server->received().isEmpty());
}

TEST_F(EmailPageTest, TheMailApplicationGetsALinkAndTheClipboardTheText) {
    open(account());
    page->cbUse_Email_App()->setChecked(true);
    page->mailToFld()->setPlainText(QStringLiteral("ann@example.com,bob@example.com"));
    page->subjectFld()->setText(QStringLiteral("Round 2 & more"));
    page->messageFld()->setPlainText(QStringLiteral("The text"));
    QTest::mouseClick(page->bSend(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    // The link goes to the pool's own address, with the recipients as bcc because Send bcc is
    // checked by default. In the subject, a space becomes %20 and & becomes %26; the body is not
    // in the link.
    EXPECT_EQ(opened[0].toEncoded(),
              "mailto:pool@example.com?bcc=ann@example.com,bob@example.com&subject=Round%202%20%26%20more");
    // The body goes to the clipboard for pasting into the mail application.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "The text");
    EXPECT_FALSE(page->isSending());

    // Standings attached: the mail application cannot carry attachments, so the page refuses and
    // opens no second link.
    page->pmAttach()->setCurrentIndex(1);
    QTest::mouseClick(page->bSend(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastMessage(), "Can not use Attach feature when using external E-Mail Application.");
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(EmailPageTest, HelpShowsThePageAndKeepsTheViewersBounds) {
    open({});
    QString shownText, title;
    // The handler waits for the help page to load, takes its text and title, and resizes the
    // viewer to 500 by 420 before closing it with Done.
    whenShown(QStringLiteral("wViewer"), [&shownText, &title](QWidget *w) {
        auto *viewer = static_cast<wViewer *>(w);
        EXPECT_TRUE(ViewerPage::waitForPage(*viewer));
        shownText = ViewerPage::text(*viewer);
        title = viewer->windowTitle();
        viewer->resize(500, 420);
        QTest::mouseClick(viewer->bDone(), Qt::LeftButton);
    });
    QTest::mouseClick(page->bHelp(), Qt::LeftButton);
    EXPECT_TRUE(shownText.contains("Sending email to your entrants")) << shownText.toStdString();
    EXPECT_EQ(title, "Preview"); // the viewer keeps its own title
    // The stored bounds end with the width and height the viewer was given, 500 and 420.
    EXPECT_TRUE(stored("HTML Viewer Window").endsWith(",500,420"))
        << stored("HTML Viewer Window").toStdString();
    EXPECT_TRUE(doc.isSaved()); // the bounds are remembered; reading the help changes nothing
}

} // namespace
