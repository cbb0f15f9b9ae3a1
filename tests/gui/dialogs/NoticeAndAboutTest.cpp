/*
 * Checks the teams notice shown before the web form and the About box. whenShown arms a zero-delay
 * timer that waits for a visible modal window of a given type and hands it to a callback; it must
 * be armed before the blocking call that opens that window. The notice cases set the pool's teams
 * year and don't-show flag, then check whether the notice appears, what BeforeWebForm returns and
 * whether the pool is marked modified. The About tests cover its layout under a larger font, its
 * texts, and its link, opened through a replaceable opener, including the message shown when
 * nothing opens.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/teams/TeamsNotice.h"
#include "gui/controls/StaticText_URL.h"
#include "gui/dialogs/wAbout.h"
#include "gui/dialogs/wMessage.h"
#include "gui/platform/DesktopLinks.h"
#include "support/LayoutChecks.h"
#include "support/ScriptedPrompter.h"

namespace {

// Runs f on the next modal window once it shows.
template <typename Window, typename F> void whenShown(F f) {
    // The timer fires only once the event loop runs, that is, inside the modal window's loop; the
    // callback is copied into the lambda.
    QTimer::singleShot(0, [f] {
        // qWaitFor keeps processing events while it polls, so the window can finish showing.
        ASSERT_TRUE(QTest::qWaitFor([] {
            auto *w = qobject_cast<Window *>(QApplication::activeModalWidget());
            return w && w->isVisible();
        }));
        f(qobject_cast<Window *>(QApplication::activeModalWidget()));
    });
}

TEST(TeamsNoticeWindow, ShownBeforeTheWebFormUntilThePoolSaysNot) {
    // Each case gives the stored year and flag, and the expected notice, result and modification.
    const struct {
        const char *year; // nullptr: never imported
        bool dontShow;
        bool shown, notCurrent;
        bool modified; // only ticking the box changes the pool
    } cases[] = {
        {"2014", false, false, false, false},
        {nullptr, false, true, true, true},
        {"2013", false, true, true, true},
        {"2013", true, false, true, false},
    };
    for (const auto &c : cases) {
        ScriptedPrompter prompter;
        PoolDocument doc(prompter);
        doc.rememberSettings([&c](FileClass &store) {
            if (c.year)
                store.SetString(PoolSettings::poolTeamsFileYear.name(), QLatin1String(c.year));
            store.SetBoolean(PoolSettings::messageDontShowWebWizard.name(), c.dontShow);
        });
        // The pool is marked saved after the settings are written, so only a change made by the
        // notice marks it modified.
        doc.SetSaved(true);
        bool shown = false;
        if (c.shown)
            whenShown<wMessage>([&shown](wMessage *notice) {
                shown = true;
                EXPECT_EQ(notice->windowTitle(), "Warning");
                EXPECT_EQ(notice->StaticText1(0)->text(), "ATTENTION: Pool Teams are not current for 2014");
                // The year placeholder has been replaced in the text.
                EXPECT_FALSE(notice->StaticText1(1)->text().contains("#YEAR#"));
                EXPECT_FALSE(notice->cbDontShow()->isChecked());
                notice->cbDontShow()->click();
                notice->PushButton1()->click();
            });
        // BeforeWebForm blocks while the notice is up; it returns true whenever the teams are not
        // current, even when the notice is skipped.
        EXPECT_EQ(wMessage::BeforeWebForm(doc, nullptr), c.notCurrent);
        EXPECT_EQ(shown, c.shown) << (c.year ? c.year : "none");
        EXPECT_EQ(doc.isSaved(), !c.modified);
        // Ticked (and left either way): the pool remembers it.
        EXPECT_EQ(doc.store().GetBoolean(PoolSettings::messageDontShowWebWizard.name(), false),
                  c.dontShow || c.shown);
    }
}

// Three clicks leave the box ticked, and closing by the close box still stores that value.
TEST(TeamsNoticeWindow, TheLastValueOfTheBoxStaysAndTheCloseBoxKeepsIt) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    whenShown<wMessage>([](wMessage *notice) {
        notice->cbDontShow()->click();
        notice->cbDontShow()->click();
        notice->cbDontShow()->click();
        notice->close();
    });
    EXPECT_TRUE(wMessage::BeforeWebForm(doc, nullptr));
    EXPECT_TRUE(doc.store().GetBoolean(PoolSettings::messageDontShowWebWizard.name(), false));
    // Another pool shows the notice again.
    ScriptedPrompter other;
    PoolDocument second(other);
    // A fresh pool has no flag, so the notice is due for it.
    EXPECT_TRUE(TeamsNotice::shownForPool(second.store()));
}

TEST(AboutBox, IsLaidOutSoNoTextIsClippedUnderALargerFont) {
    // At factor 1.8 every text is larger, and the box must still fit all of them.
    for (const qreal factor : {1.0, 1.8}) {
        const LargerApplicationFont font(factor);
        wAbout box;
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        // The names of any clipped controls are streamed into the failure message.
        EXPECT_TRUE(clippedControls(&box).isEmpty())
            << clippedControls(&box).join(QStringLiteral("; ")).toStdString();
        EXPECT_GE(box.minimumWidth(), 475);
        EXPECT_GE(box.minimumHeight(), 300);
        // The shadow offset holds at both font sizes.
        EXPECT_EQ(box.stAppName(1)->pos() - box.stAppName(0)->pos(), QPoint(2, 2));
        // The name, the notice and the version lie inside the white box, in that order.
        EXPECT_LT(box.stAppName(0)->y(), box.stCopyright()->y());
        EXPECT_LT(box.stCopyright()->y(), box.stVersion()->y());
        // stWeb and bClose are mapped into the box's coordinates before they are compared.
        EXPECT_LT(box.stVersion()->geometry().bottom(), box.stWeb()->mapTo(&box, QPoint(0, 0)).y());
        EXPECT_LT(box.stWeb()->mapTo(&box, QPoint(0, 0)).y(), box.bClose()->mapTo(&box, QPoint(0, 0)).y());
    }
}

TEST(AboutBox, ShowsNameVersionAndOpensItsLinkOnce) {
    QList<QUrl> opened;
    // The opener records each address instead of launching a browser.
    DesktopLinks::setOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    {
        wAbout box;
        box.show();
        EXPECT_EQ(box.stAppName(0)->text(), "Tallyhouse 2014");
        EXPECT_EQ(box.stAppName(1)->text(), "Tallyhouse 2014");
        // The grey shadow lies two pixels right and down of the navy name.
        EXPECT_EQ(box.stAppName(1)->pos() - box.stAppName(0)->pos(), QPoint(2, 2));
        EXPECT_EQ(box.stVersion()->text(), "Version: " + QCoreApplication::applicationVersion());
        EXPECT_FALSE(box.bClose()->isDefault());
        QTest::mouseClick(box.stWeb(), Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first(), QUrl(wAbout::webSite()));
        // A press elsewhere in the box opens nothing; Escape leaves it up.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(10, 280));
        // Escape does not close the box.
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_TRUE(box.isVisible());
        EXPECT_EQ(opened.size(), 1);
        box.bClose()->click();
        EXPECT_FALSE(box.isVisible());
    }
    // No browser: the box says so.
    DesktopLinks::setOpener([](const QUrl &) { return false; });
    QString said;
    // This timer reads the message box once its modal loop runs, then accepts it.
    QTimer::singleShot(0, [&said] {
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        QWidget *message = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(message)) {
            said = box->text();
            box->accept();
        }
    });
    {
        wAbout box;
        box.show();
        // The click blocks until the message box is accepted.
        QTest::mouseClick(box.stWeb(), Qt::LeftButton);
    }
    EXPECT_EQ(said, DesktopLinks::kCannotOpen);
    // The test resets the opener before it returns.
    DesktopLinks::setOpener(nullptr);
}

} // namespace
