/*
 * Builds the application's menu bars and checks them against expected tables, and checks their
 * behaviour. The `Menu` and `MenuBar1` singletons each create a `QMenuBar` for a window. `dumpBar`
 * flattens a bar into indented text so a whole bar can be compared as one string. Later tests
 * drive the items through accessors and `MenuCommands`. They check that state set through an
 * accessor shows in every bar, and that enabling follows the active window's handlers, its
 * `EnableMenuItems` step and the focused text control. `SetUp` starts the application before each
 * test builds a bar.
 */
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "gui/app/AppClass.h"
#include "gui/app/Menu.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/app/WindowMenuWindow.h"

namespace {

// The bar as built: one line per item, "<indent>name|caption|shortcut|auto",
// with "-" for a separator's caption; shortcuts in Qt's portable text.
const char *const kExpectedMenu = R"(FileMenu|File||off
  FileNew|New...||on
  FileOpen|Open...|Ctrl+O|on
  FileOpenRecent|Open Recent||on
    UntitledSeparator4|-||on
    OpenRecentClearMenu|Clear Menu||on
  FileOpenPreviousVersions|Open 2005 or Later File...||on
  FileClose|Close|Ctrl+W|on
  UntitledMenu24|-||off
  FileSave|Save|Ctrl+S|off
  FileSaveAs|Save As...|Ctrl+Shift+S|on
  FileSaveEntries|Save Brackets as...||off
  UntitledMenu22|-||off
  FileImportTHFile|Import from Tallyhouse File...||on
  FileImportfromTextFile|Import from Text File...||on
  UntitledSeparator7|-||on
  FileExportSelectedBrackets|Export Selected Brackets...||on
  FileExportFile|Export File...||on
  UntitledMenu21|-||on
  FileCreateWebEntryForm|Create Web Entry Form...||on
  FileGetTournamentTeams|Get Tournament Teams...||on
  UntitledMenu19|-||off
  FilePageSetup|Page Setup...||on
  FilePrint|Print...|Ctrl+P|on
  UntitledMenu18|-||off
  FileQuit|Quit|Ctrl+Q|on
EditMenu|Edit||off
  EditCut|Cut|Ctrl+X|off
  EditCopy|Copy|Ctrl+C|off
  EditPaste|Paste|Ctrl+V|off
  UntitledMenu16|-||off
  EditSelectAll|Select All|Ctrl+A|on
  EditShowFonts|Show Fonts|Ctrl+T|on
  UntitledItem03|-||on
  EditPreferences|Preferences...|Ctrl+Shift+P|on
ViewMenu|View||on
  ShowBrackets|Go to Brackets|Ctrl+1|on
  ShowReports|Go to Reports|Ctrl+2|on
  ShowPoolManager|Pool Manager/Email|Ctrl+3|on
  UntitledSeparator5|-||on
  ViewResetSplitterViews|Reset Splitter Views||on
UntitledMenu8|Brackets||off
  BracketsNewEntry|New Bracket|Ctrl+N|on
  BracketsDeleteEntry|Delete Bracket...||off
  UntitledSeparator6|-||on
  BracketsImport|Import Brackets|Ctrl+I|on
  UpdateBracketInfoFromTextFile|Update Info From Text File...||on
  UntitledItem01|-||on
  EditDuplicateEntry|Duplicate Bracket||off
  BracketsRemoveDuplicates|Remove Duplicates...||off
  BracketsRemoveDuplicatesbyEmail|Remove Duplicates by Email...||off
  UntitledItem|-||on
  BracketsFindBracket|Find Bracket...|Ctrl+Shift+F|on
  EditClearAll|Clear Picks|Ctrl+B|off
  BracketsPickFavorites|Pick Favorites||on
    PickFavoritesAll|All Rounds|Ctrl+F|on
    PickFavoritesRndOf32|Round of 32||on
    PickFavoritesSweet16|Sweet 16||on
    PickFavoritesGreat8|Great 8||on
    PickFavoritesFinalFour|Final Four||on
  UntitledSeparator0|-||on
  BracketsGenerateZiviRazs|Generate ZiviRazs...|Ctrl+G|on
  BracketsCreateFromMostPicked|Create From Most Picked||on
  BracketsMakeFirstFourCorrect|Make First Four Correct...||on
  UntitledMenu12|-||on
  BracketsEnterResults|Enter Results|Ctrl+E|on
  BracketsDownloadResults|Download Results||on
  UntitledMenu11|-||off
  BracketsMarkAsPaid|Mark as Paid|Ctrl+Alt+M|off
  BracketsMarkasBogus|Mark as Bogus|Ctrl+Shift+M|off
  UntitledMenu9|-||on
  BracketsLockBrackets|Lock Brackets|Ctrl+L|on
  BracketsShowIncorrects|Show Incorrect Picks|Ctrl+/|on
ReportsMenu|Reports||on
  ReportsWebReports|Web Reports||on
    WebReportsCreateAll|Build Website...|Ctrl+R|off
    WebReportsReBuildWebsite|Re-Build Website|Ctrl+Shift+R|off
    UntitledItem|-||on
    WebReportsSaveAs|Save As...||off
    WebReportsPreview|Preview...||off
  ToolsBaselines|Baselines...|Ctrl+Shift+B|off
  ReportsAutoUpdate|Auto-Update...||on
  UntitledItem|-||on
  ReportsEditReport|Edit Report...|Ctrl+Alt+R|off
  ReportsFields|Fields||on
    ReportsEditField|Edit Field...|Ctrl+Alt+F|on
    UntitledItem|-||on
    FieldsCheckAll|Check All|Ctrl+Alt+C|on
    FieldsUncheckAll|Uncheck All|Ctrl+Alt+U|on
    FieldsToggleSelected|Toggle Selected|Ctrl+Alt+T|on
  ReportsResetReports|Reset Reports...||on
  UntitledItem|-||on
  ReportsAddReport|Add Custom Report or Link||off
  ReportsDeleteReport|Delete Report||on
  ReportsDuplicateReport|Duplicate Report||off
  UntitledItem02|-||on
  ModifyReportStyles|Modify Styles...||on
  ReportsRestoreDefaultTemplates|Restore Default Templates...||on
  ReportsEditTemplates|Edit Templates...||on
FTPMenu|FTP||on
  FTPShowFTP|Show FTP|Ctrl+4|on
  UntitledSeparator3|-||on
  FTPUploadReports|Upload Reports|Ctrl+U|on
  UntitledSeparator2|-||on
  FTPRefresh|Refresh Listing||on
  FTPUploadFile|Upload File...||on
  FTPUploadFolder|Upload Folder...||on
  UntitledSeparator1|-||on
  FTPDownload|Download...||on
  FTPRenameItem|Rename Item...||on
  UntitledSeparator|-||on
  FTPDelete|Delete...||on
  FTPCreateNewFolder|Create New Folder||on
WindowMenu|Window||on
  WindowMinimize|Minimize|Ctrl+M|off
  WindowZoom|Zoom||off
  UntitledItem|-||on
  WindowBringAlltoFront|Bring All to Front||on
  UntitledItem|-||on
HelpMenu|Help||off
  HelpShowTips|Show Tips||on
  HelpHelpTags|Help Tags||on
  HelpDocumentation|Documentation||on
  UntitledMenu2|-||on
  HelpOnTheWeb|On The Web||on
    OnTheWebQuickStart|Quick Start||on
    HelpCheckForLatestRelease|Check For Latest Release||on
    UntitledItem|-||on
    HelpSubmitFeatureRequest|Submit Feature Request||on
    HelpSubmitBugReport|Submit Bug Report||on
    HelpContactUs|Contact Us||on
  UntitledMenu1|-||on
  AppleAbout|About Tallyhouse||on
)";

// Expected dump of the bar made by `MenuBar1`, in the same line format as the main table. Captions
// keep their '&' mnemonic markers because `dumpAction` writes `text()` unchanged.
const char *const kExpectedMenuBar1 = R"(FileMenu|&File||on
  FileQuit|Quit||off
EditMenu|&Edit||on
  EditUndo|&Undo|Ctrl+Z|on
  UntitledMenu1|-||on
  EditCut|Cu&t|Ctrl+X|on
  EditCopy|&Copy|Ctrl+C|on
  EditPaste|&Paste|Ctrl+V|on
  EditClear|&Delete||on
  UntitledMenu0|-||on
  EditSelectAll|Select &All|Ctrl+A|on
)";

// Appends one line for the action, indented two spaces per depth. Shortcuts are written in
// portable text, so the table reads the same on every platform. An action without an "autoEnable"
// property reads as false and prints "off". For example, `PickFavoritesAll` sits under Brackets >
// Pick Favorites at depth 2 and so gets four leading spaces.
void dumpAction(QAction *action, int depth, QString &out) {
    out += QString(depth * 2, QLatin1Char(' ')) + action->objectName() + QLatin1Char('|') +
           (action->isSeparator() ? QStringLiteral("-") : action->text()) + QLatin1Char('|') +
           action->shortcut().toString(QKeySequence::PortableText) + QLatin1Char('|') +
           (action->property("autoEnable").toBool() ? QStringLiteral("on") : QStringLiteral("off")) +
           QLatin1Char('\n');
    // Depth-first recursion prints every submenu item straight after its parent's line, which
    // gives the nesting seen in the tables.
    if (QMenu *menu = action->menu())
        for (QAction *child : menu->actions())
            dumpAction(child, depth + 1, out);
}

// What a window's QMenuBar shows, read from the Qt objects.
QString dumpBar(QMenuBar *bar) {
    QString out;
    // The bar's own actions are only the menu titles; each title's submenu holds the items, which
    // the recursion reaches.
    for (QAction *title : bar->actions())
        dumpAction(title, 0, out);
    return out;
}

class MenuBarTest : public ::testing::Test {
protected:
    // Runs `AppClass::Startup` before each test body, so the menu singletons and accessors are
    // used only after startup.
    void SetUp() override { AppClass::Startup(); }
};

TEST_F(MenuBarTest, MainBarMatchesTheMenuTables) {
    QMainWindow window;
    // Comparing `std::string` values makes gtest print both full dumps on failure, so the first
    // differing line can be found.
    QMenuBar *bar = Menu::instance()->createMenuBar(&window);
    EXPECT_EQ(dumpBar(bar).toStdString(), std::string(kExpectedMenu));
}

TEST_F(MenuBarTest, WizardBarMatchesItsTable) {
    QMainWindow window;
    QMenuBar *bar = MenuBar1::instance()->createMenuBar(&window);
    EXPECT_EQ(dumpBar(bar).toStdString(), std::string(kExpectedMenuBar1));
}

// A separator carries no caption: the styles that draw a separator's text
// would show its "-".
TEST_F(MenuBarTest, SeparatorsShowNoText) {
    QMainWindow window;
    // Both bars are built on one window; the loop checks each bar separately, with its own
    // separator count.
    for (QMenuBar *bar :
         {Menu::instance()->createMenuBar(&window), MenuBar1::instance()->createMenuBar(&window)}) {
        int separators = 0;
        // A lambda cannot name itself, so recursion goes through a `std::function` captured by
        // reference.
        std::function<void(QAction *)> visit = [&](QAction *action) {
            if (action->isSeparator()) {
                ++separators;
                EXPECT_TRUE(action->text().isEmpty()) << action->objectName().toStdString();
            }
            if (QMenu *menu = action->menu())
                for (QAction *child : menu->actions())
                    visit(child);
        };
        for (QAction *title : bar->actions())
            visit(title);
        // Guards against a walk that found nothing, which would otherwise pass with no checks
        // made.
        EXPECT_GT(separators, 0);
    }
}

TEST_F(MenuBarTest, NoTwoItemsShareAShortcut) {
    // Maps each shortcut's portable text to the first item seen with it. Only the main `Menu`
    // table is scanned, so `MenuBar1`'s shortcuts are not compared here. "Ctrl+Alt+M" and
    // "Ctrl+Shift+M" are different strings, so they do not clash.
    QHash<QString, QString> seen;
    for (QAction *action : Menu::instance()->tableActions()) {
        const QString keys = action->shortcut().toString(QKeySequence::PortableText);
        if (keys.isEmpty())
            continue;
        EXPECT_FALSE(seen.contains(keys)) << qPrintable(keys) << " on " << qPrintable(action->objectName())
                                          << " and " << qPrintable(seen.value(keys));
        seen.insert(keys, action->objectName());
    }
}

TEST_F(MenuBarTest, AccessorsReachItemsAtEveryDepth) {
    // `PickFavoritesAll`, `FieldsCheckAll` and `WebReportsCreateAll` each sit two levels deep,
    // inside a submenu of a title. These checks show the accessors reach below the top level.
    EXPECT_EQ(PickFavoritesAll()->text(), QStringLiteral("All Rounds"));
    EXPECT_EQ(FieldsCheckAll()->text(), QStringLiteral("Check All"));
    EXPECT_EQ(WebReportsCreateAll()->text(), QStringLiteral("Build Website..."));
    // `menuOf` gives the submenu behind a title or a submenu item; `ASSERT` stops the test before
    // `->title()` is called on a null menu.
    ASSERT_NE(menuOf(WindowMenu()), nullptr);
    EXPECT_EQ(menuOf(WindowMenu())->title(), QStringLiteral("Window"));
    ASSERT_NE(menuOf(FileOpenRecent()), nullptr);
    EXPECT_EQ(menuOf(FileOpenRecent())->title(), QStringLiteral("Open Recent"));
    // Every accessor returns an item of its own name.
    for (QAction *(*accessor)() : {FileClose, FileSaveEntries, EditShowFonts, BracketsMarkasBogus, FTPDelete,
                                   WindowMinimize, WindowZoom, ReportsDuplicateReport})
        EXPECT_TRUE(Menu::instance()->tableActions().contains(accessor()));
}

// Two bars are built before the state change, so the check shows that a change made through an
// accessor reaches actions found in a bar that already existed.
TEST_F(MenuBarTest, StateSetInOneWindowShowsInAnother) {
    QMainWindow first, second;
    QMenuBar *barA = Menu::instance()->createMenuBar(&first);
    QMenuBar *barB = Menu::instance()->createMenuBar(&second);
    BracketsLockBrackets()->setChecked(true);
    EditShowFonts()->setText(QStringLiteral("Hide Fonts"));
    // Walks the bar depth-first and keeps the last action whose object name matches.
    const auto find = [](QMenuBar *bar, const QString &name) {
        QAction *found = nullptr;
        std::function<void(QAction *)> walk = [&](QAction *a) {
            if (a->objectName() == name)
                found = a;
            if (a->menu())
                for (QAction *c : a->menu()->actions())
                    walk(c);
        };
        for (QAction *title : bar->actions())
            walk(title);
        return found;
    };
    EXPECT_TRUE(find(barB, QStringLiteral("BracketsLockBrackets"))->isChecked());
    EXPECT_EQ(find(barA, QStringLiteral("EditShowFonts"))->text(), QStringLiteral("Hide Fonts"));
    // Puts the shared items back, because the singleton's state outlives this test. A later dump
    // would otherwise show "Hide Fonts" where the table expects "Show Fonts".
    BracketsLockBrackets()->setChecked(false);
    EditShowFonts()->setText(QStringLiteral("Show Fonts"));
}

// A window with handlers of its own and an enabling step, as main windows have.
class HandlingWindow : public WindowMenuWindow {
public:
    // Installs the main bar on this window. It registers `FileSaveAs` against the window itself
    // and `BracketsNewEntry` against a child object, so both ways of owning a handler are
    // exercised.
    HandlingWindow() {
        setMenuBar(Menu::instance()->createMenuBar(this));
        MenuCommands::addHandler(this, this, QStringLiteral("FileSaveAs"), [this] {
            ++saveAsCalls;
            return true;
        });
        // The panel is a child of the window, so it dies with the window. Deleting it earlier is
        // how the test removes its handler.
        panel = new QObject(this);
        MenuCommands::addHandler(this, panel, QStringLiteral("BracketsNewEntry"), [this] {
            ++newEntryCalls;
            return true;
        });
    }
    // Counters the tests read to see which handler a choice or shortcut reached.
    int saveAsCalls = 0;
    int newEntryCalls = 0;
    bool saveEnabled = false;
    QObject *panel = nullptr;

protected:
    // `FileSave` is not automatic in the table, so its state comes only from this step. Here it
    // follows `saveEnabled`, which starts false.
    void EnableMenuItems() override {
        Menu::instance()->item(QStringLiteral("FileSave"))->setEnabled(saveEnabled);
    }
};

TEST_F(MenuBarTest, EnablingFollowsTheFrontWindowsHandlers) {
    auto *window = new HandlingWindow;
    window->show();
    window->activateWindow();
    // Enabling and dispatch follow the front window, so the window must be active before the first
    // pass.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QAction *saveAs = Menu::instance()->item(QStringLiteral("FileSaveAs"));
    QAction *save = Menu::instance()->item(QStringLiteral("FileSave"));
    QAction *newEntry = BracketsNewEntry();

    // One enabling pass. Automatic items turn on when a handler exists for the front window or its
    // children; other items take what `EnableMenuItems` sets.
    MenuCommands::enableMenuItems();
    EXPECT_TRUE(saveAs->isEnabled());   // automatic: the window handles it
    EXPECT_TRUE(newEntry->isEnabled()); // automatic: a panel of the window handles it
    EXPECT_FALSE(save->isEnabled());    // not automatic: the window keeps it off
    EXPECT_FALSE(Menu::instance()->item(QStringLiteral("FileExportFile"))->isEnabled()); // nobody handles it
    EXPECT_TRUE(Menu::instance()->item(QStringLiteral("FileOpen"))->isEnabled()); // the application does
    EXPECT_TRUE(WindowMinimize()->isEnabled());
    EXPECT_TRUE(WindowZoom()->isEnabled());

    // A shortcut follows the state behind it without waiting for a menu.
    int saves = 0;
    // The handler increments `saves` and returns true. The count shows whether Ctrl+S reached it.
    MenuCommands::addHandler(window, window, QStringLiteral("FileSave"), [&saves] { return ++saves > 0; });
    // `saveEnabled` is false, so the enabling step keeps `FileSave` off and the key press reaches
    // no handler; `saves` stays 0.
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 0);
    window->saveEnabled = true;
    // No explicit enabling pass runs between the flag change and this key press. `saves` becoming
    // 1 shows that the shortcut path re-evaluated `FileSave` itself.
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(save->isEnabled());

    // Choosing, and the shortcut, reach the front window's handler.
    saveAs->trigger();
    EXPECT_EQ(window->saveAsCalls, 1);
    // Ctrl+Shift+S is `FileSaveAs`'s shortcut, so the count goes from 1, after `trigger`, to 2.
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->saveAsCalls, 2);
    newEntry->trigger();
    EXPECT_EQ(window->newEntryCalls, 1);

    // The panel's handlers end with the panel.
    delete window->panel;
    // With the panel gone, its registration is gone too, so this pass finds no handler for
    // `BracketsNewEntry` and turns it off.
    MenuCommands::enableMenuItems();
    EXPECT_FALSE(newEntry->isEnabled());
    delete window;
}

TEST_F(MenuBarTest, EditCommandsFollowTheFocusedTextControl) {
    auto *window = new HandlingWindow;
    auto *edit = new QLineEdit(window);
    window->setCentralWidget(edit);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // With no text control focused, the Edit items have no target; `EditCopy` is not automatic and
    // stays off.
    window->centralWidget()->clearFocus();
    MenuCommands::enableMenuItems();
    EXPECT_FALSE(Menu::instance()->item(QStringLiteral("EditCopy"))->isEnabled());

    edit->setFocus();
    edit->setText(QStringLiteral("pool"));
    MenuCommands::enableMenuItems();
    EXPECT_TRUE(Menu::instance()->item(QStringLiteral("EditCut"))->isEnabled());
    // Select All selects "pool", and Cut moves it to the clipboard, leaving the field empty. Paste
    // then puts "pool" back, so this depends on the system clipboard working in the test session.
    Menu::instance()->item(QStringLiteral("EditSelectAll"))->trigger();
    Menu::instance()->item(QStringLiteral("EditCut"))->trigger();
    EXPECT_TRUE(edit->text().isEmpty());
    Menu::instance()->item(QStringLiteral("EditPaste"))->trigger();
    EXPECT_EQ(edit->text(), QStringLiteral("pool"));
    delete window;
}

} // namespace
