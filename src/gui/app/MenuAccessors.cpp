/*
 * Gives named access to single items of the shared application menu bar. Each accessor passes its
 * item name, as Latin-1, to the shared Menu's item() lookup, and that lookup builds the menu bar
 * on first use, so calling any accessor before the bar exists creates it. The result is the same
 * QAction that every main window shows, or nullptr when the table has no row of that name.
 */
#include "gui/app/MenuAccessors.h"

#include <QAction>
#include <QMenu>

#include "gui/app/Menu.h"

// Accepts the nullptr an accessor returns for an unknown name and gives nullptr back. For any
// other action it returns the QAction's menu(), which is nullptr for a plain command item.
QMenu *menuOf(QAction *item) {
    return item ? item->menu() : nullptr;
}

namespace {
// Every accessor goes through here. The string must equal the table row's name exactly, because
// MenuBarModel::item matches by hash key, so a misspelt name quietly yields nullptr at run time
// rather than a compile error.
QAction *lookup(const char *name) {
    return Menu::instance()->item(QString::fromLatin1(name));
}
} // namespace

// Returns the action of a submenu; pass it to menuOf to reach the menu that RecentFilesMgr removes
// its entries from.
QAction *FileOpenRecent() {
    return lookup("FileOpenRecent");
}

QAction *FileClose() {
    return lookup("FileClose");
}

QAction *FileSave() {
    return lookup("FileSave");
}

QAction *FileSaveEntries() {
    return lookup("FileSaveEntries");
}

QAction *FileExportSelectedBrackets() {
    return lookup("FileExportSelectedBrackets");
}

QAction *EditShowFonts() {
    return lookup("EditShowFonts");
}

QAction *BracketsNewEntry() {
    return lookup("BracketsNewEntry");
}

QAction *BracketsDeleteEntry() {
    return lookup("BracketsDeleteEntry");
}

QAction *EditDuplicateEntry() {
    return lookup("EditDuplicateEntry");
}

QAction *BracketsFindBracket() {
    return lookup("BracketsFindBracket");
}

QAction *EditClearAll() {
    return lookup("EditClearAll");
}

// This is a submenu, so the result is its menu action, which the enabling pass always enables so
// the submenu can open.
QAction *BracketsPickFavorites() {
    return lookup("BracketsPickFavorites");
}

QAction *PickFavoritesAll() {
    return lookup("PickFavoritesAll");
}

QAction *PickFavoritesRndOf32() {
    return lookup("PickFavoritesRndOf32");
}

QAction *PickFavoritesSweet16() {
    return lookup("PickFavoritesSweet16");
}

QAction *PickFavoritesGreat8() {
    return lookup("PickFavoritesGreat8");
}

QAction *PickFavoritesFinalFour() {
    return lookup("PickFavoritesFinalFour");
}

QAction *BracketsGenerateZiviRazs() {
    return lookup("BracketsGenerateZiviRazs");
}

QAction *BracketsCreateFromMostPicked() {
    return lookup("BracketsCreateFromMostPicked");
}

QAction *BracketsMakeFirstFourCorrect() {
    return lookup("BracketsMakeFirstFourCorrect");
}

QAction *BracketsEnterResults() {
    return lookup("BracketsEnterResults");
}

QAction *BracketsMarkAsPaid() {
    return lookup("BracketsMarkAsPaid");
}

QAction *BracketsMarkasBogus() {
    return lookup("BracketsMarkasBogus");
}

// Qt flips a checkable action's state before emitting triggered, so by the time the dispatched
// handler runs, isChecked() already shows the new state.
QAction *BracketsLockBrackets() {
    return lookup("BracketsLockBrackets");
}

QAction *BracketsShowIncorrects() {
    return lookup("BracketsShowIncorrects");
}

QAction *BracketsRemoveDuplicates() {
    return lookup("BracketsRemoveDuplicates");
}

QAction *BracketsRemoveDuplicatesbyEmail() {
    return lookup("BracketsRemoveDuplicatesbyEmail");
}

QAction *ShowReports() {
    return lookup("ShowReports");
}

QAction *ToolsBaselines() {
    return lookup("ToolsBaselines");
}

QAction *WebReportsCreateAll() {
    return lookup("WebReportsCreateAll");
}

QAction *WebReportsReBuildWebsite() {
    return lookup("WebReportsReBuildWebsite");
}

QAction *WebReportsSaveAs() {
    return lookup("WebReportsSaveAs");
}

QAction *WebReportsPreview() {
    return lookup("WebReportsPreview");
}

QAction *ReportsAutoUpdate() {
    return lookup("ReportsAutoUpdate");
}

QAction *ReportsEditReport() {
    return lookup("ReportsEditReport");
}

QAction *ReportsEditField() {
    return lookup("ReportsEditField");
}

QAction *FieldsCheckAll() {
    return lookup("FieldsCheckAll");
}

QAction *FieldsUncheckAll() {
    return lookup("FieldsUncheckAll");
}

QAction *FieldsToggleSelected() {
    return lookup("FieldsToggleSelected");
}

QAction *ReportsResetReports() {
    return lookup("ReportsResetReports");
}

QAction *ReportsAddReport() {
    return lookup("ReportsAddReport");
}

QAction *ReportsDeleteReport() {
    return lookup("ReportsDeleteReport");
}

QAction *ReportsDuplicateReport() {
    return lookup("ReportsDuplicateReport");
}

QAction *ModifyReportStyles() {
    return lookup("ModifyReportStyles");
}

QAction *ReportsRestoreDefaultTemplates() {
    return lookup("ReportsRestoreDefaultTemplates");
}

QAction *ReportsEditTemplates() {
    return lookup("ReportsEditTemplates");
}

QAction *FTPShowFTP() {
    return lookup("FTPShowFTP");
}

QAction *FTPUploadReports() {
    return lookup("FTPUploadReports");
}

QAction *FTPRefresh() {
    return lookup("FTPRefresh");
}

QAction *FTPUploadFile() {
    return lookup("FTPUploadFile");
}

QAction *FTPUploadFolder() {
    return lookup("FTPUploadFolder");
}

QAction *FTPCreateNewFolder() {
    return lookup("FTPCreateNewFolder");
}

QAction *FTPDownload() {
    return lookup("FTPDownload");
}

QAction *FTPRenameItem() {
    return lookup("FTPRenameItem");
}

QAction *FTPDelete() {
    return lookup("FTPDelete");
}

// Names the Window menu's own action. Its entries are kept current by item enablers registered
// through MenuCommands::addItemEnabler, which run in every enabling pass.
QAction *WindowMenu() {
    return lookup("WindowMenu");
}

QAction *WindowMinimize() {
    return lookup("WindowMinimize");
}

QAction *WindowZoom() {
    return lookup("WindowZoom");
}

QAction *HelpHelpTags() {
    return lookup("HelpHelpTags");
}
