/*
 * Describes the menus as two constant tables of rows and offers helpers for them. Each row gives,
 * in order, its parent's name, its own name, its text, its shortcut, an on/off flag and its kind.
 * A row whose parent is nullptr starts a top-level menu; every other row belongs to the menu or
 * submenu whose name it gives as parent. Shortcuts are written in Mac form, and toPortableShortcut
 * turns them into Qt's portable text, while isCheckable names the items that take a check mark.
 */
#include "core/app/MenuTable.h"

#include <QStringList>

namespace MenuTable {

namespace {
using K = Kind;
// These are aliases for the flag column, plain bool values that let the tables read as on or off.
constexpr bool on = true, off = false;
// An empty shortcut, used by titles and by every other row that has no key.
const char *const none = "";
// A null shortcut: in both tables every separator and submenu row uses it and no other row does,
// so null and empty can be told apart.
const char *const unset = nullptr;

// The full menu bar: eight top-level menus and five submenus. Each submenu row is followed
// directly by its own rows, which name the submenu as parent, before its parent menu continues.
// Rows refer to menus by name, never by text, so the Brackets menu is found as UntitledMenu8.
// Names are not unique: UntitledItem occurs in several menus and twice in both the Reports and
// Window menus. Separators are the only rows with the text "-", and the Quit, Preferences and
// About kinds each occur once.
const QList<Row> kMenu = {
    // Titles are appended by the builder of their menu, just before its items.
    {nullptr, "FileMenu", "File", none, off, K::Title},
    {"FileMenu", "FileNew", "New...", none, on, K::Item},
    {"FileMenu", "FileOpen", "Open...", "Cmd+O", on, K::Item},
    {"FileMenu", "FileOpenRecent", "Open Recent", unset, on, K::Submenu},
    {"FileOpenRecent", "UntitledSeparator4", "-", unset, on, K::Separator},
    {"FileOpenRecent", "OpenRecentClearMenu", "Clear Menu", none, on, K::Item},
    {"FileMenu", "FileOpenPreviousVersions", "Open 2005 or Later File...", none, on, K::Item},
    {"FileMenu", "FileClose", "Close", "Cmd+W", on, K::Item},
    {"FileMenu", "UntitledMenu24", "-", unset, off, K::Separator},
    {"FileMenu", "FileSave", "Save", "Cmd+S", off, K::Item},
    {"FileMenu", "FileSaveAs", "Save As...", "Cmd+Shift+S", on, K::Item},
    {"FileMenu", "FileSaveEntries", "Save Brackets as...", none, off, K::Item},
    {"FileMenu", "UntitledMenu22", "-", unset, off, K::Separator},
    {"FileMenu", "FileImportTHFile", "Import from Tallyhouse File...", none, on, K::Item},
    {"FileMenu", "FileImportfromTextFile", "Import from Text File...", none, on, K::Item},
    {"FileMenu", "UntitledSeparator7", "-", unset, on, K::Separator},
    {"FileMenu", "FileExportSelectedBrackets", "Export Selected Brackets...", none, on, K::Item},
    {"FileMenu", "FileExportFile", "Export File...", none, on, K::Item},
    {"FileMenu", "UntitledMenu21", "-", unset, on, K::Separator},
    {"FileMenu", "FileCreateWebEntryForm", "Create Web Entry Form...", none, on, K::Item},
    {"FileMenu", "FileGetTournamentTeams", "Get Tournament Teams...", none, on, K::Item},
    {"FileMenu", "UntitledMenu19", "-", unset, off, K::Separator},
    {"FileMenu", "FilePageSetup", "Page Setup...", none, on, K::Item},
    {"FileMenu", "FilePrint", "Print...", "Cmd+P", on, K::Item},
    {"FileMenu", "UntitledMenu18", "-", unset, off, K::Separator},
    {"FileMenu", "FileQuit", "Quit", "Q", on, K::Quit},

    {nullptr, "EditMenu", "Edit", none, off, K::Title},
    {"EditMenu", "EditCut", "Cut", "Cmd+X", off, K::Item},
    {"EditMenu", "EditCopy", "Copy", "Cmd+C", off, K::Item},
    {"EditMenu", "EditPaste", "Paste", "Cmd+V", off, K::Item},
    {"EditMenu", "UntitledMenu16", "-", unset, off, K::Separator},
    {"EditMenu", "EditSelectAll", "Select All", "Cmd+A", on, K::Item},
    {"EditMenu", "EditShowFonts", "Show Fonts", "Cmd+T", on, K::Item},
    {"EditMenu", "UntitledItem03", "-", unset, on, K::Separator},
    {"EditMenu", "EditPreferences", "Preferences...", "Cmd+Shift+P", on, K::Preferences},

    {nullptr, "ViewMenu", "View", none, on, K::Title},
    {"ViewMenu", "ShowBrackets", "Go to Brackets", "Cmd+1", on, K::Item},
    {"ViewMenu", "ShowReports", "Go to Reports", "Cmd+2", on, K::Item},
    {"ViewMenu", "ShowPoolManager", "Pool Manager/Email", "Cmd+3", on, K::Item},
    {"ViewMenu", "UntitledSeparator5", "-", unset, on, K::Separator},
    {"ViewMenu", "ViewResetSplitterViews", "Reset Splitter Views", none, on, K::Item},

    {nullptr, "UntitledMenu8", "Brackets", none, off, K::Title},
    {"UntitledMenu8", "BracketsNewEntry", "New Bracket", "Cmd+N", on, K::Item},
    {"UntitledMenu8", "BracketsDeleteEntry", "Delete Bracket...", none, off, K::Item},
    {"UntitledMenu8", "UntitledSeparator6", "-", unset, on, K::Separator},
    {"UntitledMenu8", "BracketsImport", "Import Brackets", "Cmd+I", on, K::Item},
    {"UntitledMenu8", "UpdateBracketInfoFromTextFile", "Update Info From Text File...", none, on, K::Item},
    {"UntitledMenu8", "UntitledItem01", "-", unset, on, K::Separator},
    {"UntitledMenu8", "EditDuplicateEntry", "Duplicate Bracket", none, off, K::Item},
    {"UntitledMenu8", "BracketsRemoveDuplicates", "Remove Duplicates...", none, off, K::Item},
    {"UntitledMenu8", "BracketsRemoveDuplicatesbyEmail", "Remove Duplicates by Email...", none, off, K::Item},
    {"UntitledMenu8", "UntitledItem", "-", unset, on, K::Separator},
    {"UntitledMenu8", "BracketsFindBracket", "Find Bracket...", "Cmd+Shift+F", on, K::Item},
    {"UntitledMenu8", "EditClearAll", "Clear Picks", "Cmd+B", off, K::Item},
    {"UntitledMenu8", "BracketsPickFavorites", "Pick Favorites", unset, on, K::Submenu},
    {"BracketsPickFavorites", "PickFavoritesAll", "All Rounds", "Cmd+F", on, K::Item},
    {"BracketsPickFavorites", "PickFavoritesRndOf32", "Round of 32", none, on, K::Item},
    {"BracketsPickFavorites", "PickFavoritesSweet16", "Sweet 16", none, on, K::Item},
    {"BracketsPickFavorites", "PickFavoritesGreat8", "Great 8", none, on, K::Item},
    {"BracketsPickFavorites", "PickFavoritesFinalFour", "Final Four", none, on, K::Item},
    {"UntitledMenu8", "UntitledSeparator0", "-", unset, on, K::Separator},
    {"UntitledMenu8", "BracketsGenerateZiviRazs", "Generate ZiviRazs...", "Cmd+G", on, K::Item},
    {"UntitledMenu8", "BracketsCreateFromMostPicked", "Create From Most Picked", none, on, K::Item},
    {"UntitledMenu8", "BracketsMakeFirstFourCorrect", "Make First Four Correct...", none, on, K::Item},
    {"UntitledMenu8", "UntitledMenu12", "-", unset, on, K::Separator},
    {"UntitledMenu8", "BracketsEnterResults", "Enter Results", "Cmd+E", on, K::Item},
    {"UntitledMenu8", "BracketsDownloadResults", "Download Results", none, on, K::Item},
    {"UntitledMenu8", "UntitledMenu11", "-", unset, off, K::Separator},
    {"UntitledMenu8", "BracketsMarkAsPaid", "Mark as Paid", "Cmd+Option+M", off, K::Item},
    {"UntitledMenu8", "BracketsMarkasBogus", "Mark as Bogus", "Cmd+Shift+M", off, K::Item},
    {"UntitledMenu8", "UntitledMenu9", "-", unset, on, K::Separator},
    {"UntitledMenu8", "BracketsLockBrackets", "Lock Brackets", "Cmd+L", on, K::Item},
    {"UntitledMenu8", "BracketsShowIncorrects", "Show Incorrect Picks", "Cmd+/", on, K::Item},

    {nullptr, "ReportsMenu", "Reports", none, on, K::Title},
    {"ReportsMenu", "ReportsWebReports", "Web Reports", unset, on, K::Submenu},
    {"ReportsWebReports", "WebReportsCreateAll", "Build Website...", "Cmd+R", off, K::Item},
    {"ReportsWebReports", "WebReportsReBuildWebsite", "Re-Build Website", "Cmd+Shift+R", off, K::Item},
    {"ReportsWebReports", "UntitledItem", "-", unset, on, K::Separator},
    {"ReportsWebReports", "WebReportsSaveAs", "Save As...", none, off, K::Item},
    {"ReportsWebReports", "WebReportsPreview", "Preview...", none, off, K::Item},
    {"ReportsMenu", "ToolsBaselines", "Baselines...", "Cmd+Shift+B", off, K::Item},
    {"ReportsMenu", "ReportsAutoUpdate", "Auto-Update...", none, on, K::Item},
    {"ReportsMenu", "UntitledItem", "-", unset, on, K::Separator},
    {"ReportsMenu", "ReportsEditReport", "Edit Report...", "Cmd+Option+R", off, K::Item},
    {"ReportsMenu", "ReportsFields", "Fields", unset, on, K::Submenu},
    {"ReportsFields", "ReportsEditField", "Edit Field...", "Cmd+Option+F", on, K::Item},
    {"ReportsFields", "UntitledItem", "-", unset, on, K::Separator},
    {"ReportsFields", "FieldsCheckAll", "Check All", "Cmd+Option+C", on, K::Item},
    {"ReportsFields", "FieldsUncheckAll", "Uncheck All", "Cmd+Option+U", on, K::Item},
    {"ReportsFields", "FieldsToggleSelected", "Toggle Selected", "Cmd+Option+T", on, K::Item},
    {"ReportsMenu", "ReportsResetReports", "Reset Reports...", none, on, K::Item},
    {"ReportsMenu", "UntitledItem", "-", unset, on, K::Separator},
    {"ReportsMenu", "ReportsAddReport", "Add Custom Report or Link", none, off, K::Item},
    {"ReportsMenu", "ReportsDeleteReport", "Delete Report", none, on, K::Item},
    {"ReportsMenu", "ReportsDuplicateReport", "Duplicate Report", none, off, K::Item},
    {"ReportsMenu", "UntitledItem02", "-", unset, on, K::Separator},
    {"ReportsMenu", "ModifyReportStyles", "Modify Styles...", none, on, K::Item},
    {"ReportsMenu", "ReportsRestoreDefaultTemplates", "Restore Default Templates...", none, on, K::Item},
    {"ReportsMenu", "ReportsEditTemplates", "Edit Templates...", none, on, K::Item},

    {nullptr, "FTPMenu", "FTP", none, on, K::Title},
    {"FTPMenu", "FTPShowFTP", "Show FTP", "Cmd+4", on, K::Item},
    {"FTPMenu", "UntitledSeparator3", "-", unset, on, K::Separator},
    {"FTPMenu", "FTPUploadReports", "Upload Reports", "Cmd+U", on, K::Item},
    {"FTPMenu", "UntitledSeparator2", "-", unset, on, K::Separator},
    {"FTPMenu", "FTPRefresh", "Refresh Listing", none, on, K::Item},
    {"FTPMenu", "FTPUploadFile", "Upload File...", none, on, K::Item},
    {"FTPMenu", "FTPUploadFolder", "Upload Folder...", none, on, K::Item},
    {"FTPMenu", "UntitledSeparator1", "-", unset, on, K::Separator},
    {"FTPMenu", "FTPDownload", "Download...", none, on, K::Item},
    {"FTPMenu", "FTPRenameItem", "Rename Item...", none, on, K::Item},
    {"FTPMenu", "UntitledSeparator", "-", unset, on, K::Separator},
    {"FTPMenu", "FTPDelete", "Delete...", none, on, K::Item},
    {"FTPMenu", "FTPCreateNewFolder", "Create New Folder", none, on, K::Item},

    {nullptr, "WindowMenu", "Window", none, on, K::Title},
    {"WindowMenu", "WindowMinimize", "Minimize", "Cmd+M", off, K::Item},
    {"WindowMenu", "WindowZoom", "Zoom", none, off, K::Item},
    {"WindowMenu", "UntitledItem", "-", unset, on, K::Separator},
    {"WindowMenu", "WindowBringAlltoFront", "Bring All to Front", none, on, K::Item},
    {"WindowMenu", "UntitledItem", "-", unset, on, K::Separator},

    {nullptr, "HelpMenu", "Help", none, off, K::Title},
    {"HelpMenu", "HelpShowTips", "Show Tips", none, on, K::Item},
    {"HelpMenu", "HelpHelpTags", "Help Tags", none, on, K::Item},
    {"HelpMenu", "HelpDocumentation", "Documentation", none, on, K::Item},
    {"HelpMenu", "UntitledMenu2", "-", unset, on, K::Separator},
    {"HelpMenu", "HelpOnTheWeb", "On The Web", unset, on, K::Submenu},
    {"HelpOnTheWeb", "OnTheWebQuickStart", "Quick Start", none, on, K::Item},
    {"HelpOnTheWeb", "HelpCheckForLatestRelease", "Check For Latest Release", none, on, K::Item},
    {"HelpOnTheWeb", "UntitledItem", "-", unset, on, K::Separator},
    {"HelpOnTheWeb", "HelpSubmitFeatureRequest", "Submit Feature Request", none, on, K::Item},
    {"HelpOnTheWeb", "HelpSubmitBugReport", "Submit Bug Report", none, on, K::Item},
    {"HelpOnTheWeb", "HelpContactUs", "Contact Us", none, on, K::Item},
    {"HelpMenu", "UntitledMenu1", "-", unset, on, K::Separator},
    {"HelpMenu", "AppleAbout", "About Tallyhouse", none, on, K::About},
};

// A smaller second bar with only File and Edit menus. Its texts carry "&" before the mnemonic
// letter, as Qt menus expect. Its File menu holds just a quit row with no shortcut, while kMenu's
// quit row has "Q". FileMenu, EditMenu, FileQuit, EditCut, EditCopy, EditPaste and EditSelectAll
// reuse kMenu's names, so a name alone does not tell which table a row came from. Every title here
// has the flag on, while kMenu's File, Edit, Brackets and Help titles have it off.
const QList<Row> kMenuBar1 = {
    {nullptr, "FileMenu", "&File", none, on, K::Title},
    {"FileMenu", "FileQuit", "Quit", none, off, K::Quit},
    {nullptr, "EditMenu", "&Edit", none, on, K::Title},
    {"EditMenu", "EditUndo", "&Undo", "Cmd+Z", on, K::Item},
    {"EditMenu", "UntitledMenu1", "-", unset, on, K::Separator},
    {"EditMenu", "EditCut", "Cu&t", "Cmd+X", on, K::Item},
    {"EditMenu", "EditCopy", "&Copy", "Cmd+C", on, K::Item},
    {"EditMenu", "EditPaste", "&Paste", "Cmd+V", on, K::Item},
    {"EditMenu", "EditClear", "&Delete", none, on, K::Item},
    {"EditMenu", "UntitledMenu0", "-", unset, on, K::Separator},
    {"EditMenu", "EditSelectAll", "Select &All", "Cmd+A", on, K::Item},
};
} // namespace

// The reference stays valid for the whole run.
const QList<Row> &menuRows() {
    return kMenu;
}

// Like menuRows, this returns a reference to a constant table that lasts the whole run.
const QList<Row> &menuBar1Rows() {
    return kMenuBar1;
}

// Maps each "+"-separated part: "Cmd" becomes "Ctrl" and "Option" becomes "Alt", while other parts
// such as "Shift" or a key pass through. "Cmd+Option+M" gives "Ctrl+Alt+M", "Cmd+Shift+S" gives
// "Ctrl+Shift+S", and "Cmd+/" gives "Ctrl+/".
QString toPortableShortcut(const QString &shortcut) {
    // Empty input, the none shortcut, gives empty output and so no key.
    if (shortcut.isEmpty())
        return {};
    QStringList parts = shortcut.split(QLatin1Char('+'));
    // "Cmd+/" splits into "Cmd" and "/"; a key "+" never occurs.
    bool hasCommand = false;
    // Parts are changed in place through the reference, and hasCommand records whether any part
    // was Cmd.
    for (QString &part : parts) {
        if (part == QLatin1String("Cmd")) {
            // hasCommand stops the later step from adding a second Ctrl.
            part = QStringLiteral("Ctrl");
            hasCommand = true;
        } else if (part == QLatin1String("Option")) {
            // Option is the only other Mac word translated; "Shift" already matches Qt's spelling.
            part = QStringLiteral("Alt");
        }
    }
    // A lone key without Cmd gets Ctrl added, so kMenu's quit shortcut "Q" becomes "Ctrl+Q", and a
    // lone "Cmd" becomes just "Ctrl". Two or more parts without Cmd, such as "Option+X", become
    // "Alt+X" with no Ctrl added.
    if (parts.size() == 1 && !hasCommand)
        parts.prepend(QStringLiteral("Ctrl"));
    // Qt's portable shortcut text uses "Ctrl" and "Alt" with "+" between parts, so the result can
    // be parsed as a key sequence.
    return parts.join(QLatin1Char('+'));
}

// Only these three names take a check mark; any other name, including every name in kMenuBar1,
// gives false.
bool isCheckable(const QString &name) {
    return name == QLatin1String("BracketsLockBrackets") || name == QLatin1String("BracketsShowIncorrects") ||
           name == QLatin1String("HelpHelpTags");
}

} // namespace MenuTable
