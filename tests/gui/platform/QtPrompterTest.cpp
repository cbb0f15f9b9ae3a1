/*
 * Exercises the Qt dialogs that carry the program's questions and progress: the QtPrompter message
 * boxes, the secret field, the progress window and the prompt sheet. Each of these blocks in its
 * own modal loop until it is answered. So before each blocking call a test arms a timer, a
 * zero-delay single shot or a whenShown callback. That callback runs inside the modal loop, finds
 * the shown dialog, records what it displays into Seen or a string list, and then clicks a button
 * or presses a key. The button or key ends the loop, and the test checks both the returned answer
 * and what was recorded.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/store/TallyhouseGlobals.h"
#include "gui/platform/QtProgress.h"
#include "gui/platform/QtPrompter.h"
#include "gui/platform/dPromptUserSheet.h"
#include "gui/platform/wProgressBar.h"
#include "support/WhenShown.h"

namespace {

// What the box showed when a button of it was clicked.
struct Seen {
    // Each entry is "objectName=text". Entries are sorted so that the expected lists do not depend
    // on the order in which the box created its children.
    QStringList buttons;
    QString text, informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
    QStringList plainLabels; // the texts of the labels that show their text as written
};

// Clicks the button named `button` of the next message box that appears.
void clickWhenShown(const QString &button, Seen *seen) {
    // The timer is on the heap because clickWhenShown returns before any box exists. The timer
    // acts once and then disposes of itself.
    auto *timer = new QTimer;
    // The 5 ms timer keeps firing inside the modal call's own event loop. Ticks before the box is
    // visible find nothing and return without stopping the timer.
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, button, seen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            for (QPushButton *b : box->findChildren<QPushButton *>()) {
                // Unnamed buttons are skipped, so the list holds only the buttons the prompter
                // named.
                if (!b->objectName().isEmpty())
                    seen->buttons.append(b->objectName() + "=" + b->text());
            }
            seen->buttons.sort();
            seen->text = box->text();
            seen->informative = box->informativeText();
            seen->icon = box->icon();
            seen->modality = box->windowModality();
            // A label is listed only when its format is PlainText. A message shown as rich text
            // would therefore be missing here, and the markup test relies on that.
            for (QLabel *label : box->findChildren<QLabel *>())
                if (!label->text().isEmpty() && label->textFormat() == Qt::PlainText)
                    seen->plainLabels.append(label->text());
            seen->plainLabels.sort();
            // When no button has the requested name (the test passes "none"), the box is rejected
            // as if closed. MsgBoxTh then answers 0.
            if (auto *b = box->findChild<QPushButton *>(button))
                b->click();
            else
                box->reject();
            // The timer is stopped before deleteLater so no later tick can answer a second box.
            // Each call therefore fills its Seen only once.
            timer->stop();
            timer->deleteLater();
            return;
        }
    });
    timer->start();
}

// With a parent window the box is window-modal. With this type argument it offers Save, Cancel and
// Don't Save. The bAlternate button answers 2 and bCancel answers 0.
TEST(QtPrompter, SaveDontSaveCancelAsASheet) {
    QMainWindow window;
    window.show();
    QtPrompter prompter(&window);
    Seen seen;
    // The clicker is armed before MsgBoxTh blocks. It fires inside MsgBoxTh's modal loop.
    clickWhenShown("bAlternate", &seen);
    EXPECT_EQ(TallyhouseGlobals::MsgBoxTh(prompter, "Save changes?", 3, ""), 2);
    EXPECT_EQ(seen.buttons, QStringList({"bAction=Save", "bAlternate=Cancel", "bCancel=Don't Save"}));
    EXPECT_EQ(seen.informative, "If you don't save, your changes will be lost. ");
    EXPECT_EQ(seen.modality, Qt::WindowModal);

    // The same Seen is reused, so its button list now also holds the second box's entries. For
    // that reason only the return value is checked afterwards.
    clickWhenShown("bCancel", &seen);
    EXPECT_EQ(TallyhouseGlobals::MsgBoxTh(prompter, "Save changes?", 3, ""), 0);
}

// The message and the explanation each contain markup. Both must reach PlainText labels
// unrendered. Sorted, the explanation comes first because '<' sorts before 'D'.
TEST(QtPrompter, MarkupInAMessageIsShownAsWritten) {
    QtPrompter prompter;
    Seen seen;
    clickWhenShown("bAction", &seen);
    TallyhouseGlobals::MsgBoxTh(prompter, "Delete <b>Ann</b>?", "<img src=\"x.png\"> from the pool.");
    EXPECT_EQ(seen.plainLabels, QStringList({"<img src=\"x.png\"> from the pool.", "Delete <b>Ann</b>?"}));
}

// A password is typed into a masked field under the message; Cancel gives none.
TEST(QtPrompter, ASecretIsTypedMaskedAndCancelGivesNone) {
    QMainWindow window;
    window.show();
    QtPrompter prompter(&window);
    PromptRequest request;
    request.message = QStringLiteral("Enter the password of pool.");
    request.explanation = QStringLiteral("No keyring answered.");
    request.actionCaption = QStringLiteral("Send");
    request.cancelCaption = QStringLiteral("Cancel");
    QString label;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    // The callback types into the masked field and presses Return, which accepts. The label joins
    // the message and the explanation with a blank line.
    whenShown(QStringLiteral("askSecret"), [&](QWidget *w) {
        auto *field = w->findChild<QLineEdit *>();
        echo = field->echoMode();
        label = w->findChild<QLabel *>()->text();
        QTest::keyClicks(field, QStringLiteral("s3cret"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    QString secret;
    EXPECT_TRUE(prompter.askSecret(request, secret));
    EXPECT_EQ(secret, "s3cret");
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(label, "Enter the password of pool.\n\nNo keyring answered.");

    // Text is typed before Escape. askSecret must still answer false and leave the output string
    // empty.
    whenShown(QStringLiteral("askSecret"), [](QWidget *w) {
        QTest::keyClicks(w->findChild<QLineEdit *>(), QStringLiteral("typed"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QString none;
    EXPECT_FALSE(prompter.askSecret(request, none));
    EXPECT_TRUE(none.isEmpty());
}

// Without a parent window the box is application-modal. A click on bAction answers 1.
TEST(QtPrompter, CautionYesNoAndOkAlone) {
    QtPrompter prompter;
    Seen seen;
    clickWhenShown("bAction", &seen);
    EXPECT_EQ(TallyhouseGlobals::MsgBoxTh(prompter, "Delete?", 52, "This action cannot be undone."), 1);
    EXPECT_EQ(seen.buttons, QStringList({"bAction=Yes", "bCancel=No"}));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.modality, Qt::ApplicationModal);

    Seen notice;
    clickWhenShown("bAction", &notice);
    // The two-string overload shows a notice with OK alone and the Information icon.
    TallyhouseGlobals::MsgBoxTh(prompter, "Saved.", "All is well.");
    EXPECT_EQ(notice.buttons, QStringList({"bAction=OK"}));
    EXPECT_EQ(notice.text, "Saved.");
    EXPECT_EQ(notice.icon, QMessageBox::Information);

    Seen closed;
    // Closing the box without a button answers 0, like Cancel.
    clickWhenShown("none", &closed); // closed without a button
    EXPECT_EQ(TallyhouseGlobals::MsgBoxTh(prompter, "?", 1, ""), 0);
}

// The window is placed at a known spot so that the progress window's centring can be computed from
// the window's frame.
TEST(QtProgress, ShowsLabelAndFullBarPastItsMaximum) {
    QMainWindow window;
    window.setGeometry(100, 100, 800, 600);
    window.show();
    QtProgress progress(&window);
    progress.begin("Saving File...", 3, true);
    wProgressBar *bar = progress.window();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), "wProgressBar");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->action()->text(), "Saving File...");
    // The window is 352 by 77. Half its width, 176, is subtracted from the main window's centre to
    // get its left edge.
    EXPECT_EQ(bar->size(), QSize(352, 77));
    // Centred over the window: its left edge + half its width - 176.
    const QRect over = window.frameGeometry();
    EXPECT_EQ(bar->frameGeometry().left(), over.left() + over.width() / 2 - 176);
    // Five steps go past the maximum of 3. QtProgress keeps counting to 5, while the bar it shows
    // stops at 3.
    for (int i = 1; i <= 5; ++i)
        progress.setValue(progress.value() + 1);
    EXPECT_EQ(progress.value(), 5);
    EXPECT_EQ(bar->ProgressBar1()->value(), 3);
    progress.end();
    // end() removes the window, after which window() is null.
    EXPECT_EQ(progress.window(), nullptr);
}

TEST(QtProgress, ACancellableWindowHasCancelAndReportsTheClick) {
    QMainWindow window;
    window.show();
    QtProgress plain(&window);
    plain.begin("Saving File...", 3, true);
    // Only a QtProgress constructed as cancellable gets a Cancel button.
    EXPECT_EQ(plain.window()->bCancel(), nullptr);
    plain.end();

    QtProgress progress(&window, true);
    progress.begin("Creating 10 ZiviRazs...", 10, true);
    wProgressBar *bar = progress.window();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->bCancel(), nullptr);
    EXPECT_EQ(bar->bCancel()->text(), "Cancel");
    EXPECT_EQ(bar->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(progress.wasCanceled());
    QTest::mouseClick(bar->bCancel(), Qt::LeftButton);
    EXPECT_TRUE(progress.wasCanceled());
    progress.end();
    // wasCanceled stays set after end(), and the next begin() clears it.
    EXPECT_TRUE(progress.wasCanceled()); // the work reads it after the window is gone
    progress.begin("Again", 1, true);
    EXPECT_FALSE(progress.wasCanceled());
    progress.end();
}

TEST(wProgressBarWindow, BusyAndDeterminateModes) {
    wProgressBar bar;
    // Built: a busy bar and "Saving...".
    EXPECT_TRUE(bar.isBusy());
    EXPECT_EQ(bar.action()->text(), "Saving...");
    EXPECT_EQ(bar.ProgressBar1()->maximum(), 0);
    // In each row, maximum and value are set in that order. A maximum of 0 or below makes the bar
    // busy, with a QProgressBar maximum of 0. Values above the maximum are shown at the maximum:
    // 99 against 50 shows 50. A negative value shows 0. In every case value() returns exactly what
    // was set.
    const struct {
        int maximum, value;
        bool busy;
        int barMaximum, barValue;
    } steps[] = {
        {50, 0, false, 50, 0},  {50, 25, false, 50, 25}, {50, 99, false, 50, 50}, // 99 steps against 50
        {50, -1, false, 50, 0}, {0, 3, true, 0, 0},      {8, 8, false, 8, 8}, // busy for a phase, then full
        {-5, 2, true, 0, 0},    {20, 7, false, 20, 7},
    };
    for (const auto &s : steps) {
        bar.setMaximum(s.maximum);
        bar.setValue(s.value);
        EXPECT_EQ(bar.isBusy(), s.busy) << s.maximum << "/" << s.value;
        EXPECT_EQ(bar.ProgressBar1()->maximum(), s.barMaximum) << s.maximum << "/" << s.value;
        EXPECT_EQ(bar.value(), s.value);
        // A busy bar's QProgressBar value is not meaningful, so it is checked only in determinate
        // rows.
        if (!s.busy) {
            EXPECT_EQ(bar.ProgressBar1()->value(), s.barValue) << s.maximum << "/" << s.value;
        }
    }
}

// Presses a key in the next prompt sheet that appears, after setting its box.
void keyInSheet(int key, bool check, QStringList *seen = nullptr) {
    // The zero-delay shot runs once the modal loop of the call that follows has started. It then
    // waits until the active modal widget is a visible prompt sheet.
    QTimer::singleShot(0, [key, check, seen] {
        ASSERT_TRUE(QTest::qWaitFor([] {
            auto *s = qobject_cast<dPromptUserSheet *>(QApplication::activeModalWidget());
            return s && s->isVisible();
        }));
        auto *sheet = qobject_cast<dPromptUserSheet *>(QApplication::activeModalWidget());
        // The visible controls are recorded in the fixed order action, cancel, alternate, check
        // box, followed by the message text.
        if (seen) {
            for (QAbstractButton *b : {static_cast<QAbstractButton *>(sheet->bAction()),
                                       static_cast<QAbstractButton *>(sheet->bCancel()),
                                       static_cast<QAbstractButton *>(sheet->bAlternate()),
                                       static_cast<QAbstractButton *>(sheet->cbDontShowAgain())})
                if (b->isVisible())
                    seen->append(b->objectName() + "=" + b->text());
            seen->append(sheet->stMessage()->text());
        }
        // The box is ticked before the key is pressed, so the answer carries the checked state.
        if (check)
            sheet->cbDontShowAgain()->click();
        QTest::keyClick(sheet, Qt::Key(key));
    });
}

TEST(dPromptUserSheetWindow, ReturnAndEscapePressTheDefaultAndCancelButtons) {
    QMainWindow window;
    window.show();
    const struct {
        int key;
        int action;
    } cases[] = {{Qt::Key_Return, 1}, {Qt::Key_Enter, 1}, {Qt::Key_Escape, 2}};
    // A fresh sheet is built for each key. It answers 1 for Return and Enter and 2 for Escape, and
    // it is hidden when ShowModalWithin returns.
    for (const auto &c : cases) {
        dPromptUserSheet sheet(&window);
        EXPECT_EQ(sheet.result(), dPromptUserSheet::kNone);
        EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
        keyInSheet(c.key, false);
        EXPECT_EQ(sheet.ShowModalWithin(), c.action) << c.key;
        EXPECT_FALSE(sheet.isVisible());
        sheet.close();
    }
    // Return goes to the default button even while another button has the focus.
    dPromptUserSheet sheet(&window);
    // Focus is moved to the alternate button first, to show that Return still answers with the
    // default button.
    QTimer::singleShot(0, [&sheet] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isVisible(); }));
        sheet.bAlternate()->setFocus();
        QTest::keyClick(&sheet, Qt::Key_Return);
    });
    EXPECT_EQ(sheet.ShowModalWithin(), 1);
    // The alternate button answers 3; the box is read after the sheet hid.
    dPromptUserSheet third(&window);
    // The check box starts hidden and is shown here so it can be clicked. Its state is read after
    // the sheet has closed.
    third.cbDontShowAgain()->show();
    QTimer::singleShot(0, [&third] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return third.isVisible(); }));
        third.cbDontShowAgain()->click();
        third.bAlternate()->click();
    });
    EXPECT_EQ(third.ShowModalWithin(), 3);
    EXPECT_TRUE(third.cbDontShowAgain()->isChecked());
}

// A question whose safe answer is the default: Return and Escape both
// answer cancel, in the message box and in the prompt sheet; the action
// button still answers when clicked.
TEST(QtPrompter, ReturnPressesCancelWhenCancelIsTheDefault) {
    QMainWindow window;
    window.show();
    QtPrompter prompter(&window);
    PromptRequest request;
    request.message = QStringLiteral("\"Office Pool.thl\" already exists. Do you want to replace it?");
    request.icon = PromptRequest::Icon::Caution;
    request.actionCaption = QStringLiteral("Replace");
    request.cancelCaption = QStringLiteral("Cancel");
    request.cancelIsDefault = true;
    // Keys go to the shown box's window, to whichever button has the focus.
    const auto keyInBox = [](Qt::Key key, QString *defaultButton) {
        QTimer::singleShot(0, [key, defaultButton] {
            ASSERT_TRUE(QTest::qWaitFor([] {
                QWidget *modal = QApplication::activeModalWidget();
                return modal && modal->isVisible() && modal->windowHandle();
            }));
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->defaultButton())
                *defaultButton = box->defaultButton()->objectName();
            QTest::keyClick(modal->windowHandle(), key);
        });
    };
    // Two kinds times three keys gives six questions. Every one of them must answer kCancel.
    for (const bool sheet : {false, true}) {
        request.sheet = sheet;
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            SCOPED_TRACE((sheet ? "sheet, key " : "box, key ") + std::to_string(key));
            QString defaultButton;
            keyInBox(key, &defaultButton);
            EXPECT_EQ(prompter.ask(request), Prompter::kCancel);
            if (!sheet) {
                EXPECT_EQ(defaultButton, QStringLiteral("bCancel"));
            }
        }
    }
    // Without the flag Return answers with the action, as before.
    request.cancelIsDefault = false;
    for (const bool sheet : {false, true}) {
        request.sheet = sheet;
        QString defaultButton;
        keyInBox(Qt::Key_Return, &defaultButton);
        // With cancelIsDefault cleared, Return answers kAction in both the box and the sheet.
        EXPECT_EQ(prompter.ask(request), Prompter::kAction) << sheet;
    }
}

TEST(QtPrompter, SheetWithCheckBoxAnswersButtonAndBox) {
    QMainWindow window;
    window.show();
    QtPrompter prompter(&window);
    PromptRequest request;
    request.message = "This Bracket is not complete. Would you like to complete it?";
    request.actionCaption = "Yes";
    request.cancelCaption = "No";
    request.checkCaption = "Don't check brackets anymore";
    QStringList seen;
    keyInSheet(Qt::Key_Escape, true, &seen);
    // Escape with the box ticked answers kCancel with checked true. No alternate caption was
    // given, so no bAlternate was recorded.
    const Prompter::Answer answer = prompter.askWithCheckBox(request);
    EXPECT_EQ(answer.button, Prompter::kCancel);
    EXPECT_TRUE(answer.checked);
    EXPECT_EQ(seen, QStringList({"bAction=Yes", "bCancel=No", "cbDontShowAgain=Don't check brackets anymore",
                                 request.message}));

    // A sheet request without a box, as the bracket page asks.
    PromptRequest sheet;
    sheet.sheet = true;
    sheet.message = "Are you sure you want to clear ALL the picks?";
    sheet.actionCaption = "Yes";
    sheet.cancelCaption = "No";
    seen.clear();
    // With no checkCaption, the sheet shows no check box, so only the two buttons and the message
    // are recorded.
    keyInSheet(Qt::Key_Return, false, &seen);
    EXPECT_EQ(prompter.ask(sheet), Prompter::kAction);
    EXPECT_EQ(seen, QStringList({"bAction=Yes", "bCancel=No", sheet.message}));
}

} // namespace
