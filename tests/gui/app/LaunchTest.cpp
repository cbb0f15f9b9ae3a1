/*
 * Drives the application shell through ShellFixture: launching with and without pools on the
 * command line, the File menu commands, the Open Recent list and its file on disk, and the binding
 * of menu commands to handlers. The fixture records created windows, shown messages and
 * file-dialog titles, filters and folders, and answers dialogs from the answers queue, so a test
 * queues answers before choosing a menu item. Items are triggered by object name through
 * Menu::instance(). A new run is imitated with resetShellMemoryOnly, after which launch reads the
 * preferences and recent-items files written by the earlier run.
 */
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QStackedWidget>

#include "core/app/RecentItemsFile.h"
#include "gui/app/Menu.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/app/RecentMenuItem.h"
#include "gui/app/ShellFixture.h"
#include "gui/bracket/ccBracketControl.h"

namespace {

using LaunchTest = ShellFixture;

// Triggers a menu item found by its object name, as if the user chose it.
void choose(const char *item) {
    Menu::instance()->item(QString::fromLatin1(item))->trigger();
}

// The captions of Open Recent, top to bottom.
QStringList openRecentCaptions() {
    // Separators appear as -, so the expected lists can include them.
    QStringList out;
    for (QAction *a : menuOf(FileOpenRecent())->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(LaunchTest, FirstLaunchCreatesThePreferencesAndAsksForTheWizard) {
    // With no preferences and no pool, launch writes the preferences file and opens one window
    // asking for the wizard.
    app->launch({});
    EXPECT_TRUE(QFile::exists(AppPreferences::filePath()));
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(wizardRequested(lastWindow()));
    EXPECT_TRUE(lastWindow()->documentPath().isEmpty());
    EXPECT_EQ(openRecentCaptions(), QStringList({"-", "Clear Menu"}));
}

TEST_F(LaunchTest, APreferencesFolderThatCannotBeMadeIsReportedAndTheWizardOpens) {
    // A file where the folder "Tallyhouse 2014" should be.
    const QString folder = AppPaths::applicationDataFolder(false);
    // Removes any folder so that the empty file can take its name; the preferences folder then
    // cannot be created.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    app->launch({});
    // The failure shows exactly one message, yet a window still opens.
    EXPECT_EQ(messages, QStringList({"ERROR: Problem in OpenApp function."}));
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(wizardRequested(lastWindow()));
    lastWindow()->close(); // nothing to write, nothing written
    // The blocking file is still a file afterwards and is removed here.
    EXPECT_TRUE(QFileInfo(folder).isFile());
    QFile::remove(folder);
}

TEST_F(LaunchTest, ThePoolOpenAtQuitOpensAtTheNextLaunch) {
    const QString pool = makePool(QStringLiteral("Office Pool.thl"));
    app->launch({pool});
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(lastWindow()->documentPath(), pool);
    lastWindow()->close(); // a closing main window writes the preferences
    // Event_Close ends the run; the pool's path was written when its window closed.
    app->Event_Close();

    // A new run: nothing in memory.
    resetShellMemoryOnly();
    app->launch({});
    ASSERT_EQ(windows.size(), 1);
    // The remembered pool opens instead of the wizard.
    EXPECT_FALSE(wizardRequested(lastWindow()));
    EXPECT_EQ(lastWindow()->documentPath(), pool);
    EXPECT_EQ(RecentFilesMgr::paths(), QStringList({pool}));
}

TEST_F(LaunchTest, AMissingOrFolderLastFileGivesTheWizard) {
    const QString gone = makePool(QStringLiteral("Gone.thl"));
    QFile::remove(gone);
    // Three last files that cannot be opened: a deleted pool, a folder and a relative path; each
    // must lead to the wizard.
    for (const QString &last : {gone, AppPaths::documentsFolder(), QStringLiteral("relative.thl")}) {
        ASSERT_TRUE(AppPreferences::open());
        AppPreferences::setValue(QStringLiteral("Last File Opened 2014"), last);
        ASSERT_TRUE(AppPreferences::write());
        // Windows are cleared each turn, so lastWindow is the one just made.
        windows.clear();
        app->Event_NewDocument();
        ASSERT_EQ(windows.size(), 1) << qPrintable(last);
        EXPECT_TRUE(wizardRequested(lastWindow())) << qPrintable(last);
    }
}

TEST_F(LaunchTest, DocumentsOnTheCommandLineOpenWithoutTheLaunchRule) {
    const QString remembered = makePool(QStringLiteral("Remembered.thl"));
    const QString a = makePool(QStringLiteral("A.thl")), b = makePool(QStringLiteral("B.thl"));
    ASSERT_TRUE(AppPreferences::open());
    AppPreferences::setValue(QStringLiteral("Last File Opened 2014"), remembered);
    ASSERT_TRUE(AppPreferences::write());
    // Pools on the command line open in order, each joining the recent list, so B, opened last, is
    // listed first. The remembered pool is not opened, as the count of 2 shows.
    app->launch({a, b});
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows.at(0)->documentPath(), a);
    EXPECT_EQ(windows.at(1)->documentPath(), b);
    EXPECT_EQ(RecentFilesMgr::paths(), QStringList({b, a}));
}

TEST_F(LaunchTest, FileNewMakesAWindowWithoutAFile) {
    app->launch({makePool(QStringLiteral("A.thl"))});
    // FileNew adds a second window asking for the wizard beside the open pool.
    choose("FileNew");
    ASSERT_EQ(windows.size(), 2);
    EXPECT_TRUE(wizardRequested(lastWindow()));
}

TEST_F(LaunchTest, FileOpenMakesANewWindowEachTimeAndRemembersTheFolder) {
    const QString pool = makePool(QStringLiteral("League.thl"));
    app->launch({});
    // One answer for each file dialog.
    answers << pool << pool;
    choose("FileOpen");
    choose("FileOpen");
    ASSERT_EQ(windows.size(), 3);
    EXPECT_EQ(windows.at(1)->documentPath(), pool);
    EXPECT_EQ(windows.at(2)->documentPath(), pool);
    // The same file opened twice gives two windows, not one window brought forward.
    EXPECT_NE(windows.at(1), windows.at(2));
    EXPECT_EQ(dialogTitles.first(), QStringLiteral("Select a File to Open"));
    EXPECT_EQ(dialogFilters.first(), QStringList({"2011 Document (*.thl)"}));
    // The dialog starts in the documents folder, and once a file is chosen its folder is stored
    // under Mac OpenSave Folder.
    EXPECT_EQ(dialogFolders.first(), AppPaths::documentsFolder());
    EXPECT_EQ(AppPreferences::value(QStringLiteral("Mac OpenSave Folder")), QFileInfo(pool).absolutePath());
    // Opening the same path twice lists it once.
    EXPECT_EQ(RecentFilesMgr::paths(), QStringList({pool}));
}

TEST_F(LaunchTest, CancellingTheDialogChangesNothing) {
    app->launch({});
    // No answers are queued, so both dialogs are cancelled; neither opens a window or stores a
    // folder.
    for (const char *item : {"FileOpen", "FileOpenPreviousVersions"}) {
        choose(item);
        EXPECT_EQ(windows.size(), 1) << item;
        EXPECT_TRUE(AppPreferences::value(QStringLiteral("Mac OpenSave Folder")).isEmpty()) << item;
    }
    EXPECT_EQ(dialogTitles, QStringList({"Select a File to Open", "Select a Tallyhouse file"}));
    // The earlier-editions dialog offers six filters.
    EXPECT_EQ(dialogFilters.last().size(), 6);
}

TEST_F(LaunchTest, EarlierEditionsGiveTheOpenedWindowToTheIDStep) {
    QList<WindowMenuWindow *> renumbered;
    // The hook records which window reaches the ID step.
    app->hooks().reassignIDs = [&](WindowMenuWindow *w) { renumbered << w; };
    const QString old = makePool(QStringLiteral("Old.th9"));
    app->launch({});
    answers << old;
    choose("FileOpenPreviousVersions");
    ASSERT_EQ(windows.size(), 2);
    // It is called once, for the window just opened.
    ASSERT_EQ(renumbered.size(), 1);
    EXPECT_EQ(renumbered.first(), lastWindow());
}

TEST_F(LaunchTest, AFileThatDoesNotLoadIsReportedByTheWindow) {
    app->launch({});
    // A file of the pool extension that holds no pool.
    const QString notAPool = QDir(AppPaths::documentsFolder()).filePath(QStringLiteral("Nowhere.thl"));
    QFile file(notAPool);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Contents that the pool loader refuses.
    file.write("Pool Title\tNo pool at all\r");
    file.close();
    answers << notAPool;
    choose("FileOpen");
    // The window reports one message naming the file, and the refused file is kept out of the
    // recent list.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages.first().startsWith(QStringLiteral("Nowhere.thl is not a compatible Tallyhouse File.\n\n")))
        << messages.first().toStdString();
    EXPECT_TRUE(RecentFilesMgr::paths().isEmpty());
}

TEST_F(LaunchTest, OpenRecentBringsTheOpenWindowForward) {
    const QString a = makePool(QStringLiteral("A.thl")), b = makePool(QStringLiteral("B.thl"));
    app->launch({a, b});
    ASSERT_EQ(windows.size(), 2);
    windows.at(1)->activateWindow();
    // Waits until the window is active before the menu is used.
    ASSERT_TRUE(QTest::qWaitForWindowActive(windows.at(1)));

    // "A.thl" is second in the list; choosing it opens no new window.
    ASSERT_EQ(openRecentCaptions(), QStringList({"B.thl", "A.thl", "-", "Clear Menu"}));
    // A.thl is already open, so choosing it only activates its window.
    menuOf(FileOpenRecent())->actions().at(1)->trigger();
    EXPECT_EQ(windows.size(), 2);
    EXPECT_TRUE(QTest::qWaitForWindowActive(windows.at(0)));
    EXPECT_EQ(QApplication::activeWindow(), windows.at(0));

    // Closed, it opens again in a new window and moves to the top.
    windows.at(0)->close();
    // Delivers the deferred delete so the closed window is gone before the menu is used again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Item 1 is still A; with its window closed, a third window opens and A moves to the top.
    menuOf(FileOpenRecent())->actions().at(1)->trigger();
    ASSERT_EQ(windows.size(), 3);
    EXPECT_EQ(lastWindow()->documentPath(), a);
    EXPECT_EQ(openRecentCaptions(), QStringList({"A.thl", "B.thl", "-", "Clear Menu"}));
}

TEST_F(LaunchTest, OpenRecentOnAPoolAlreadyOpenOpensNoSecondWindow) {
    const QString pool = makePool(QStringLiteral("Office.thl"));
    app->launch({pool});
    ASSERT_EQ(windows.size(), 1);
    ASSERT_EQ(openRecentCaptions(), QStringList({"Office.thl", "-", "Clear Menu"}));
    // Choosing the open pool's own entry opens nothing.
    menuOf(FileOpenRecent())->actions().at(0)->trigger();
    EXPECT_EQ(windows.size(), 1);

    // A pool saved under another name is found under its new name.
    const QString renamed = QDir(AppPaths::documentsFolder()).filePath(QStringLiteral("Renamed.thl"));
    answers << renamed;
    // Save As puts the new name on top and keeps the old one below it.
    ASSERT_TRUE(lastWindow()->SaveFileAs());
    ASSERT_EQ(openRecentCaptions(), QStringList({"Renamed.thl", "Office.thl", "-", "Clear Menu"}));
    menuOf(FileOpenRecent())->actions().at(0)->trigger();
    EXPECT_EQ(windows.size(), 1);
    // The old file is no longer open: it opens in a window of its own.
    menuOf(FileOpenRecent())->actions().at(1)->trigger();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(lastWindow()->documentPath(), pool);
}

TEST_F(LaunchTest, TheListKeepsFifteenNewestFirstWithoutDuplicates) {
    QStringList pools;
    // Sixteen pools, one more than the list keeps.
    for (int i = 0; i < 16; ++i)
        pools << makePool(QStringLiteral("Pool%1.thl").arg(i));
    for (const QString &p : pools)
        RecentFilesMgr::Add(p);
    QStringList expected;
    // Newest first, pools 15 down to 1; pool 0, added first, has dropped off.
    for (int i = 15; i >= 1; --i)
        expected << pools.at(i);
    EXPECT_EQ(RecentFilesMgr::paths(), expected);

    // A listed file moves to the top, whatever the letter case of its path.
    RecentFilesMgr::Add(pools.at(5).toUpper());
    ASSERT_EQ(RecentFilesMgr::paths().size(), 15);
    EXPECT_EQ(RecentFilesMgr::paths().first(), pools.at(5).toUpper());
    EXPECT_EQ(RecentFilesMgr::paths().count(pools.at(5)), 0);
    EXPECT_EQ(RecentFilesMgr::paths().at(1), pools.at(15));

    // The submenu holds the same entries in the same order.
    const QList<QAction *> actions = menuOf(FileOpenRecent())->actions();
    // The 15 entries plus the separator and Clear Menu.
    ASSERT_EQ(actions.size(), 17);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(actions.at(i), RecentFilesMgr::Items().at(i));
}

TEST_F(LaunchTest, TheListSurvivesARestart) {
    const QString a = makePool(QStringLiteral("A.thl")), b = makePool(QStringLiteral("B.thl"));
    app->launch({a, b});
    // Event_Close writes the list, and the next launch reads it back.
    app->Event_Close();
    resetShellMemoryOnly();
    app->launch({});
    EXPECT_EQ(openRecentCaptions(), QStringList({"B.thl", "A.thl", "-", "Clear Menu"}));
}

TEST_F(LaunchTest, ADamagedRecentItemsFileStartsWithTheEntriesBeforeTheDamage) {
    const QString a = makePool(QStringLiteral("A.thl")), b = makePool(QStringLiteral("B.thl"));
    ASSERT_TRUE(QDir().mkpath(AppPaths::applicationDataFolder(false)));
    QByteArray bytes = RecentItemsFile::serialize({b, a});
    // Bytes after the two valid entries that do not make a whole entry; loading keeps only what
    // came before them.
    bytes += QByteArray("\x05"
                        "C.thl"
                        "\x7f\xff\xff\xff"
                        "/trunc",
                        16);
    QFile file(RecentItemsFile::filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    app->launch({});
    EXPECT_EQ(RecentFilesMgr::paths(), QStringList({b, a}));
}

TEST_F(LaunchTest, DeletedFilesDropOutAtTheNextMenuUpdateAndAreNotSaved) {
    const QString a = makePool(QStringLiteral("A.thl")), b = makePool(QStringLiteral("B.thl"));
    RecentFilesMgr::Add(a);
    RecentFilesMgr::Add(b);
    QFile::remove(a);
    // Updating the menus checks each listed file and drops the missing ones.
    MenuCommands::enableMenuItems();
    EXPECT_EQ(RecentFilesMgr::paths(), QStringList({b}));
    EXPECT_EQ(openRecentCaptions(), QStringList({"B.thl", "-", "Clear Menu"}));
    ASSERT_TRUE(AppPreferences::open());
    app->Event_Close();
    // The saved file holds only b.
    EXPECT_EQ(RecentItemsFile::load(), QStringList({b}));
}

TEST_F(LaunchTest, ClearMenuEmptiesTheListAndQuitWritesAnEmptyFile) {
    app->launch({makePool(QStringLiteral("A.thl"))});
    // Clear Menu empties the list at once.
    choose("OpenRecentClearMenu");
    EXPECT_EQ(openRecentCaptions(), QStringList({"-", "Clear Menu"}));
    app->Event_Close();
    // Quitting then writes a file of zero bytes.
    EXPECT_EQ(QFile(RecentItemsFile::filePath()).size(), 0);
}

// A pool of an earlier edition whose entries carry the IDs 5, 9 and 7.
QString earlierEditionPool(const QString &path) {
    ScriptedPrompter quiet;
    PoolDocument doc(quiet);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    const QList<qint32> ids = {5, 9, 7};
    for (int i = 0; i < ids.size(); ++i) {
        // AddEntry gives an ID of its own, so the entry is copied, its ID changed, and the copy
        // written back.
        const int index = doc.AddEntry(QStringLiteral("Entrant %1").arg(i + 1));
        EntryClass entry = *doc.entry(index);
        entry.ID = ids.at(i);
        doc.SetEntry(index, entry);
    }
    // Saved under the path given, here a .th9 name.
    doc.SaveFile(path, {});
    return path;
}

TEST_F(LaunchTest, EarlierEditionsGetConsecutiveIDsInListOrder) {
    const QString old =
        earlierEditionPool(QDir(AppPaths::documentsFolder()).filePath(QStringLiteral("Old.th9")));
    app->launch({});
    answers << old;
    choose("FileOpenPreviousVersions");
    ASSERT_EQ(windows.size(), 2);
    const QList<EntryClass> &entries = lastWindow()->document().entries();
    // The three added entries sit at indexes 1 to 3 and are renumbered 0, 1, 2 in list order,
    // whatever IDs they were saved with.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries.at(1).ID, 0);
    EXPECT_EQ(entries.at(2).ID, 1);
    EXPECT_EQ(entries.at(3).ID, 2);
    EXPECT_EQ(entries.at(1).name, QStringLiteral("Entrant 1"));
    // The next new entry goes on from there.
    const int added = lastWindow()->document().AddEntry(QStringLiteral("Late"));
    // The next ID goes on from the renumbered ones: 3.
    EXPECT_EQ(lastWindow()->document().entry(added)->ID, 3);

    // File > Open leaves the IDs as they are.
    answers << old;
    choose("FileOpen");
    ASSERT_EQ(windows.size(), 3);
    // Plain Open keeps the saved ID 9 of the second entrant.
    EXPECT_EQ(lastWindow()->document().entries().at(2).ID, 9);
}

TEST_F(LaunchTest, APoolThatDoesNotOpenAtLaunchGivesANewPoolAndIsForgotten) {
    const QString damaged = QDir(AppPaths::documentsFolder()).filePath(QStringLiteral("Damaged.thl"));
    QDir().mkpath(AppPaths::documentsFolder());
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Pool Title\tNo pool at all\r");
    file.close();

    // Named on the command line: the refusal, then a new pool.
    app->launch({damaged});
    // One message for the refusal.
    EXPECT_EQ(messages.size(), 1);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(wizardRequested(lastWindow()));

    // The last pool opened: refused once, forgotten, and a new pool instead.
    resetShellMemoryOnly();
    messages.clear();
    ASSERT_TRUE(AppPreferences::open());
    // Stored as the last pool opened, under the preferences' own key constant.
    AppPreferences::setValue(QString::fromLatin1(AppPreferences::kLastFileOpened), damaged);
    ASSERT_TRUE(AppPreferences::write());
    app->launch({});
    EXPECT_EQ(messages.size(), 1);
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(wizardRequested(lastWindow()));
    // The refused pool is cleared from the preferences.
    EXPECT_TRUE(AppPreferences::lastFileOpened().isEmpty());

    // The next start asks nothing.
    resetShellMemoryOnly();
    messages.clear();
    app->launch({});
    // No message: the forgotten pool is not tried again.
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(wizardRequested(lastWindow()));
}

// Every item of the menu bar that is enabled runs something: a handler of the
// window in front or of the application, or the focused field's edit command.
// The walk reads the bar itself, on every page of a pool with entries, an
// entrant shown.
TEST_F(LaunchTest, EveryEnabledMenuItemHasAHandler) {
    app->launch({makePool(QStringLiteral("Walk.thl"))});
    wMainWin *w = lastWindow();
    ASSERT_TRUE(w);
    // Entries, a filled list and, on page 0, a selected entrant, so the commands that need them
    // are enabled too.
    w->document().AddEntry(QStringLiteral("Alice"));
    w->document().AddEntry(QStringLiteral("Bob"));
    w->ccBracket()->PopulateListbox();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QStringList editItems = {QStringLiteral("EditCut"),   QStringLiteral("EditCopy"),
                                   QStringLiteral("EditPaste"), QStringLiteral("EditSelectAll"),
                                   QStringLiteral("EditUndo"),  QStringLiteral("EditClear")};
    int walked = 0;
    // Walks every page the window holds, skipping the pages that are not available.
    for (int page = 0; page < w->ppWindow()->count(); ++page) {
        if (!w->pageAvailable(page))
            continue;
        w->GoToPanel(page);
        if (page == 0)
            w->ccBracket()->selectEntries({1});
        QCoreApplication::processEvents();
        // Refreshes the enabled state for the page now shown before the items are read.
        MenuCommands::enableMenuItems();
        for (QAction *action : Menu::instance()->tableActions()) {
            // Submenus and separators run nothing, and disabled items are not checked.
            if (action->isSeparator() || action->menu() || !action->isEnabled())
                continue;
            const QString name = action->objectName();
            ++walked;
            if (name == QLatin1String("FileQuit") || editItems.contains(name))
                continue; // the application quits; the focused field edits
            EXPECT_TRUE(MenuCommands::hasHandler(w, name))
                << "page " << page << ": \"" << qPrintable(action->text()) << "\" (" << qPrintable(name)
                << ") is enabled and nothing handles it";
        }
    }
    // Guards against a walk that finds almost nothing enabled.
    EXPECT_GT(walked, 40);
    // With no window open, only the application's own commands are enabled.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window's entry in windows turns null once the window is deleted.
    ASSERT_TRUE(windows.first().isNull());
    MenuCommands::enableMenuItems();
    for (QAction *action : Menu::instance()->tableActions()) {
        if (action->isSeparator() || action->menu() || !action->isEnabled())
            continue;
        // With no window, hasHandler is asked with nullptr, which checks the application's
        // handlers.
        EXPECT_TRUE(action->objectName() == QLatin1String("FileQuit") ||
                    MenuCommands::hasHandler(nullptr, action->objectName()))
            << "no window: " << qPrintable(action->objectName()) << " is enabled and nothing handles it";
    }
}

// Every command of the menu table is bound: to the main window, to the
// application, or to the focused field (the edit commands, and Show Fonts,
// which a styled-text field binds in whatever window shows it).
TEST_F(LaunchTest, EveryMenuCommandIsBound) {
    app->launch({makePool(QStringLiteral("Bound.thl"))});
    wMainWin *w = lastWindow();
    ASSERT_TRUE(w);
    // EditShowFonts joins the edit items here, since the focused field binds it.
    const QStringList editItems = {QStringLiteral("EditCut"),      QStringLiteral("EditCopy"),
                                   QStringLiteral("EditPaste"),    QStringLiteral("EditSelectAll"),
                                   QStringLiteral("EditUndo"),     QStringLiteral("EditClear"),
                                   QStringLiteral("EditShowFonts")};
    for (QAction *action : Menu::instance()->tableActions()) {
        if (action->isSeparator() || action->menu())
            continue;
        const QString name = action->objectName();
        if (name == QLatin1String("FileQuit") || editItems.contains(name))
            continue;
        // A command counts as bound if either the window or the application handles it.
        EXPECT_TRUE(MenuCommands::hasHandler(w, name) || MenuCommands::hasHandler(nullptr, name))
            << "\"" << qPrintable(action->text()) << "\" (" << qPrintable(name) << ") is not bound";
    }
}

TEST_F(LaunchTest, QuitWithAnIncompleteBracketShownGoesOnWhenTheAnswerIsNo) {
    app->launch({makePool(QStringLiteral("Quit.thl"))});
    QPointer<wMainWin> w = lastWindow();
    ASSERT_TRUE(w);
    w->document().AddEntry(QStringLiteral("Alice"));
    w->ccBracket()->PopulateListbox();
    w->ccBracket()->selectEntries({1});
    int asked = 0;
    // The hook is saved here and put back after the quit.
    const auto saved = ccBracketControl::hooks().askWithCheckBox;
    // Answers No to the bracket's question and counts how often it is asked.
    ccBracketControl::hooks().askWithCheckBox = [&asked](QWidget *, const QString &, const QString &,
                                                         bool &) {
        ++asked;
        return false; // "No"
    };
    choose("FileQuit");
    // Delivers the deferred delete so the closed window is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ccBracketControl::hooks().askWithCheckBox = saved;
    // The QPointer turns null once the window is deleted, showing the quit went on after No.
    EXPECT_TRUE(w.isNull()) << "asked " << asked;
}

} // namespace
