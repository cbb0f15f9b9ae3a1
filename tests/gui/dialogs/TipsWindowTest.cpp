/*
 * Checks the tips window. The stored counter decides which tip opens; Next and Prev wrap around;
 * the text is styled and read-only; and closing advances the counter once per showing. It also
 * checks that the startup box and the window bounds are kept in the pool, and that the modal
 * ShowTips entry uses the caller's title and can hide the box. tip() wraps a text in the
 * styled-question XML, and the tips are separated by blank lines.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/app/TipsText.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "gui/dialogs/wTips.h"
#include "support/ScriptedPrompter.h"

namespace {

// Each tip is Arial 12 bold, which the bold check further down relies on.
QString tip(const QString &text) {
    return "<?xml version=\"1.0\"?><StyledQuestion><SectionText Font=\"Arial\" Size=\"12\" Color=\"800000\" "
           "Bold=\"True\">" +
           text + "</SectionText></StyledQuestion>";
}

// Three tips separated by the blank line "\r\r".
const QString kThree = tip("first") + "\r\r" + tip("second") + "\r\r" + tip("third") + "\r";

class TipsWindow : public ::testing::Test {
protected:
    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
    // -99 stands out from any counter the window writes.
    int counter() const { return doc.store().GetInteger(PoolSettings::tipsSelection.name(), -99); }
};

TEST_F(TipsWindow, PagesWithWrapAroundAndAdvancesTheCounterOncePerShowing) {
    const struct {
        int stored;
        QString text;
        const char *opensOn, *shows;
    } cases[] = {
        {0, kThree, "1 of 3", "first"},
        {7, kThree, "2 of 3", "second"},
        {5, tip("a") + "\r\n\r\n" + tip("b"), "2 of 2", "b"},
        {-2, kThree, "2 of 3", "second"},
        {1, QString(kThree).replace("\r", "\n"), "1 of 1", "first"},
        {3, QString(), "0 of 0", ""},
    };
    for (const auto &c : cases) {
        doc.rememberSettings(
            [&c](FileClass &store) { store.SetInteger(PoolSettings::tipsSelection.name(), c.stored); });
        wTips window(doc, c.text);
        window.show();
        EXPECT_EQ(window.stTipCount()->text(), c.opensOn) << c.stored;
        EXPECT_TRUE(window.efTip()->toPlainText().startsWith(QLatin1String(c.shows))) << c.stored;
        EXPECT_TRUE(window.efTip()->isReadOnly());
        EXPECT_TRUE(window.close());
        // Closing stores the advanced counter, by the rule kept in TipsText.
        EXPECT_EQ(counter(), TipsText::advancedCounter(c.stored));
    }

    doc.rememberSettings([](FileClass &store) { store.SetInteger(PoolSettings::tipsSelection.name(), 0); });
    wTips window(doc, kThree);
    window.show();
    EXPECT_EQ(window.efTip()->toPlainText(), "first");
    EXPECT_EQ(window.efTip()->currentCharFormat().fontWeight(), QFont::Bold);
    // Three Next clicks from "1 of 3" wrap back to "1 of 3", and Prev from there wraps to "3 of
    // 3".
    for (int i = 0; i < 3; ++i)
        window.bNext()->click();
    EXPECT_EQ(window.stTipCount()->text(), "1 of 3");
    window.bPrev()->click();
    EXPECT_EQ(window.stTipCount()->text(), "3 of 3");
    EXPECT_EQ(window.efTip()->toPlainText(), "third");
    // Paging never moves the stored counter; Close hides, the caller closes.
    EXPECT_EQ(counter(), 0);
    // bClose only hides; the two close() calls that follow advance the counter once, from 0 to 1.
    window.bClose()->click();
    EXPECT_FALSE(window.isVisible());
    window.close();
    window.close();
    EXPECT_EQ(counter(), 1);
}

TEST_F(TipsWindow, StartupBoxAndBoundsLiveInThePool) {
    {
        wTips window(doc, kThree);
        window.show();
        EXPECT_FALSE(window.CheckBox1()->isChecked());
        // The box writes the pool at once, without waiting for close.
        window.CheckBox1()->click();
        EXPECT_TRUE(doc.store().GetBoolean(PoolSettings::showTipsAtStartup.name(), false));
        window.setGeometry(30, 40, 420, 300);
        window.close();
    }
    // Bounds are stored on close as "x,y,width,height".
    EXPECT_EQ(doc.store().GetString(PoolSettings::tipsWindow.name(), QString()), "30,40,420,300");

    // The FTP tips: titled by the caller, box hidden, the same counter and bounds.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(QTest::qWaitFor([] { return qobject_cast<wTips *>(QApplication::activeModalWidget()); }));
        auto *w = qobject_cast<wTips *>(QApplication::activeModalWidget());
        EXPECT_EQ(w->windowTitle(), "FTP Manager Tips");
        EXPECT_FALSE(w->CheckBox1()->isVisible());
        EXPECT_EQ(w->geometry(), QRect(30, 40, 420, 300));
        // The earlier window's close moved the counter from 0 to 1, so this one opens on the
        // second tip.
        EXPECT_EQ(w->stTipCount()->text(), "2 of 3"); // the counter went from 0 to 1
        w->bClose()->click();
    });
    // Blocks until the window is closed; false hides the startup box.
    wTips::ShowTips(doc, kThree, nullptr, "FTP Manager Tips", false);
    EXPECT_EQ(counter(), 2);
    // With the box hidden, the startup flag is left as it was.
    EXPECT_TRUE(doc.store().GetBoolean(PoolSettings::showTipsAtStartup.name(), false));
}

} // namespace
