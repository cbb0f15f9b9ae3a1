/*
 * Tests the Window menu and the manager behind it: the fixed items, one entry per open
 * WindowMenuWindow, how the screen for a window is picked, zooming, and how Minimize and Zoom
 * follow the front window. Window entries sit after the five fixed items and are rebuilt only when
 * MenuCommands::enableMenuItems runs, so the tests call it before reading changed entries.
 * openWindow gives every window the same geometry and WA_DeleteOnClose, so close() is the only
 * cleanup a test needs. Bring All to Front is checked against the manager's front-to-back window
 * order.
 */
#include <QAction>
#include <QMenu>

#include "gui/app/Menu.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/app/ShellFixture.h"
#include "gui/app/WindowMenuManager.h"
#include "gui/app/WindowMenuWindow.h"

namespace {

using WindowMenuTest = ShellFixture;

// Separators read as "-" so the whole menu compares as one string list.
QStringList windowMenuCaptions() {
    QStringList out;
    for (QAction *a : menuOf(WindowMenu())->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// WA_DeleteOnClose makes close() free the window, so tests close windows instead of deleting them;
// every window starts at 100,120 sized 400 by 300.
WindowMenuWindow *openWindow(const QString &title) {
    auto *w = new WindowMenuWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(title);
    w->setGeometry(100, 120, 400, 300);
    w->show();
    return w;
}

// The cases pin down the rule: a screen qualifies when it holds the window's top edge, the
// qualifier with the largest overlap wins, a tie goes to the higher index, and 0 comes back when
// no screen qualifies or the qualifier has no overlap. For example a window from x 800 to 1200
// overlaps each side-by-side screen by 200, so the answer is 1.
TEST(FindBestScreen, PicksTheScreenHoldingTheTopEdgeThatOverlapsMost) {
    const QList<QRect> two = {QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 800)};
    const QList<QRect> stacked = {QRect(0, 0, 1000, 800), QRect(0, 800, 1000, 800)};
    struct Case {
        const char *what;
        QRect window;
        QList<QRect> screens;
        int expected;
    } cases[] = {
        {"single screen, anywhere", QRect(5000, 5000, 10, 10), {QRect(0, 0, 800, 600)}, 0},
        {"mostly on the right screen", QRect(900, 100, 400, 300), two, 1},
        {"mostly on the left screen", QRect(700, 100, 400, 300), two, 0},
        {"equal overlap goes to the higher index", QRect(800, 100, 400, 300), two, 1},
        {"top edge above every screen", QRect(100, -50, 400, 300), two, 0},
        {"top edge on the bottom line of the upper screen", QRect(100, 800, 400, 300), stacked, 1},
        {"top edge below every screen", QRect(100, 1700, 400, 300), stacked, 0},
        {"qualifies but does not overlap", QRect(2500, 100, 400, 300), two, 0},
    };
    // The case's description is printed when its expectation fails.
    for (const Case &c : cases)
        EXPECT_EQ(WindowMenuManager::FindBestScreen(c.window, c.screens), c.expected) << c.what;
}

TEST_F(WindowMenuTest, TheWindowMenuListsOpenWindowsAndDropsClosedOnes) {
    // With no window open the menu holds only its five fixed items; window entries begin at index
    // 5.
    EXPECT_EQ(windowMenuCaptions(), QStringList({"Minimize", "Zoom", "-", "Bring All to Front", "-"}));
    WindowMenuWindow *a = openWindow(QStringLiteral("Pool"));
    WindowMenuWindow *b = openWindow(QStringLiteral("Pool"));
    // Two windows with the same title still get one entry each.
    EXPECT_EQ(windowMenuCaptions().mid(5), QStringList({"Pool", "Pool"}));

    // Each entry brings its own window forward, hidden ones included.
    b->hide();
    // Index 6 is the second window's entry; triggering it shows b although it was hidden, then
    // makes it active.
    menuOf(WindowMenu())->actions().at(6)->trigger();
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(b));
    menuOf(WindowMenu())->actions().at(5)->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(a));

    // A new title shows at the next menu update; a closed window is gone then.
    a->setWindowTitle(QStringLiteral("Renamed.thl"));
    b->close();
    // Just after the close the menu still has seven items, since it is only rebuilt by the next
    // update.
    EXPECT_EQ(windowMenuCaptions().size(), 7);
    MenuCommands::enableMenuItems();
    // After the update the renamed window shows its new title and the closed one is gone.
    EXPECT_EQ(windowMenuCaptions().mid(5), QStringList({"Renamed.thl"}));
    a->close();
    MenuCommands::enableMenuItems();
    EXPECT_EQ(windowMenuCaptions().size(), 5);
}

TEST_F(WindowMenuTest, ZoomTwiceRestoresTheBoundsEvenAfterAMove) {
    WindowMenuWindow *w = openWindow(QStringLiteral("Zoomed"));
    const QRect before = w->geometry();
    // The item is enabled by hand because no menu update runs here; hasHandler confirms the active
    // window answers WindowZoom.
    Menu::instance()->item(QStringLiteral("WindowZoom"))->setEnabled(true);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(MenuCommands::hasHandler(w, QStringLiteral("WindowZoom")));
    w->WindowZoom_Action();
    EXPECT_TRUE(w->IsZoomed());
    const QRect area = QGuiApplication::screens().first()->availableGeometry();
    // Zoomed, the window fills the first screen's available area less 22 at the top: an area of
    // 0,0,1920,1040 gives 0,22,1920,1018.
    EXPECT_EQ(w->geometry(), QRect(area.left(), area.top() + 22, area.width(), area.height() - 22));
    // Moving while zoomed must not change what the second zoom restores: it goes back to the
    // bounds from before the first zoom.
    w->move(10, 30);
    w->WindowZoom_Action();
    EXPECT_FALSE(w->IsZoomed());
    EXPECT_EQ(w->geometry(), before);
    w->close();
}

TEST_F(WindowMenuTest, MinimizeAndZoomFollowTheFrontWindow) {
    WindowMenuWindow *w = openWindow(QStringLiteral("Front"));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    MenuCommands::enableMenuItems();
    EXPECT_TRUE(WindowMinimize()->isEnabled());
    EXPECT_TRUE(WindowZoom()->isEnabled());

    // Changing window flags hides a widget, so it is shown and activated again; without a maximize
    // hint Minimize stays on and Zoom goes off.
    w->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    MenuCommands::enableMenuItems();
    EXPECT_TRUE(WindowMinimize()->isEnabled());
    EXPECT_FALSE(WindowZoom()->isEnabled());

    // Another kind of window in front: both off.
    QMainWindow other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    MenuCommands::enableMenuItems();
    EXPECT_FALSE(WindowMinimize()->isEnabled());
    EXPECT_FALSE(WindowZoom()->isEnabled());
    w->close();
}

TEST_F(WindowMenuTest, BringAllToFrontKeepsTheOrder) {
    WindowMenuWindow *c = openWindow(QStringLiteral("C"));
    WindowMenuWindow *b = openWindow(QStringLiteral("B"));
    WindowMenuWindow *a = openWindow(QStringLiteral("A"));
    a->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(a));
    // windowOrder is front to back: a, activated last, leads, then b and c in reverse order of
    // opening.
    const QList<QWidget *> before = WindowMenuManager::windowOrder().mid(0, 3);
    ASSERT_EQ(before, QList<QWidget *>({a, b, c}));
    Menu::instance()->item(QStringLiteral("WindowBringAlltoFront"))->trigger();
    // Bring All to Front must leave that order unchanged.
    EXPECT_EQ(WindowMenuManager::windowOrder().mid(0, 3), before);
    for (QWidget *w : before)
        w->close();
}

} // namespace
