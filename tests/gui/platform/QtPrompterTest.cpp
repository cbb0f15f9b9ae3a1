#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/store/TallyhouseGlobals.h"
#include "gui/platform/QtProgress.h"
#include "gui/platform/QtPrompter.h"

namespace {

// What the box showed when a button of it was clicked.
struct Seen {
    QStringList buttons;
    QString text, informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowModality modality = Qt::NonModal;
};

// Clicks the button named `button` of the next message box that appears.
void clickWhenShown(const QString &button, Seen *seen) {
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, button, seen] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            for (QPushButton *b : box->findChildren<QPushButton *>()) {
                if (!b->objectName().isEmpty())
                    seen->buttons.append(b->objectName() + "=" + b->text());
            }
            seen->buttons.sort();
            seen->text = box->text();
            seen->informative = box->informativeText();
            seen->icon = box->icon();
            seen->modality = box->windowModality();
            if (auto *b = box->findChild<QPushButton *>(button))
                b->click();
            else
                box->reject();
            timer->stop();
            timer->deleteLater();
            return;
        }
    });
    timer->start();
}

TEST(QtPrompter, SaveDontSaveCancelAsASheet) {
    QMainWindow window;
    window.show();
    QtPrompter prompter(&window);
    Seen seen;
    clickWhenShown("bAlternate", &seen);
    EXPECT_EQ(TallyhouseGlobals::MsgBoxTh(prompter, "Save changes?", 3, ""), 2);
    EXPECT_EQ(seen.buttons, QStringList({"bAction=Save", "bAlternate=Cancel", "bCancel=Don't Save"}));
    EXPECT_EQ(seen.informative, "If you don't save, your changes will be lost. ");
    EXPECT_EQ(seen.modality, Qt::WindowModal);

    clickWhenShown("bCancel", &seen);
    EXPECT_EQ(TallyhouseGlobals::MsgBoxTh(prompter, "Save changes?", 3, ""), 0);
}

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
    TallyhouseGlobals::MsgBoxTh(prompter, "Saved.", "All is well.");
    EXPECT_EQ(notice.buttons, QStringList({"bAction=OK"}));
    EXPECT_EQ(notice.text, "Saved.");
    EXPECT_EQ(notice.icon, QMessageBox::Information);

    Seen closed;
    clickWhenShown("none", &closed); // closed without a button
    EXPECT_EQ(TallyhouseGlobals::MsgBoxTh(prompter, "?", 1, ""), 0);
}

TEST(QtProgress, ShowsLabelAndFullBarPastItsMaximum) {
    QMainWindow window;
    window.setGeometry(100, 100, 800, 600);
    window.show();
    QtProgress progress(&window);
    progress.begin("Saving File...", 3, true);
    QProgressDialog *dialog = progress.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "wProgressBar");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->labelText(), "Saving File...");
    EXPECT_EQ(dialog->size(), QSize(352, 77));
    for (int i = 1; i <= 5; ++i)
        progress.setValue(progress.value() + 1);
    EXPECT_EQ(progress.value(), 5);
    EXPECT_EQ(dialog->value(), 3);
    progress.end();
    EXPECT_EQ(progress.dialog(), nullptr);
}

} // namespace
