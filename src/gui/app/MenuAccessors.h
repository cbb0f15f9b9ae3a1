#pragma once

class QAction;
class QMenu;

// One accessor per menu item that code outside the menu bar enables, checks,
// retitles or extends, named exactly like the item. Each returns that item of
// the application's shared menu bar (Menu::instance()), so a change made
// through it shows in every main window. For a menu or submenu (FileOpenRecent,
// BracketsPickFavorites, WindowMenu) the item is the menu's action; menuOf()
// gives the menu itself.
//
// Items Qt makes checkable (BracketsLockBrackets, BracketsShowIncorrects,
// HelpHelpTags) toggle themselves when chosen: set their state with
// setChecked, never by toggling in the handler.
QMenu *menuOf(QAction *item);

QAction *FileOpenRecent();
QAction *FileClose();
QAction *FileSave();
QAction *FileSaveEntries();
QAction *FileExportSelectedBrackets();
QAction *EditShowFonts();
QAction *BracketsNewEntry();
QAction *BracketsDeleteEntry();
QAction *EditDuplicateEntry();
QAction *BracketsFindBracket();
QAction *EditClearAll();
QAction *BracketsPickFavorites();
QAction *PickFavoritesAll();
QAction *PickFavoritesRndOf32();
QAction *PickFavoritesSweet16();
QAction *PickFavoritesGreat8();
QAction *PickFavoritesFinalFour();
QAction *BracketsGenerateZiviRazs();
QAction *BracketsCreateFromMostPicked();
QAction *BracketsMakeFirstFourCorrect();
QAction *BracketsEnterResults();
QAction *BracketsMarkAsPaid();
QAction *BracketsMarkasBogus();
QAction *BracketsLockBrackets();
QAction *BracketsShowIncorrects();
QAction *BracketsRemoveDuplicates();
QAction *BracketsRemoveDuplicatesbyEmail();
QAction *ShowReports();
QAction *ToolsBaselines();
QAction *WebReportsCreateAll();
QAction *WebReportsReBuildWebsite();
QAction *WebReportsSaveAs();
QAction *WebReportsPreview();
QAction *ReportsAutoUpdate();
QAction *ReportsEditReport();
QAction *ReportsEditField();
QAction *FieldsCheckAll();
QAction *FieldsUncheckAll();
QAction *FieldsToggleSelected();
QAction *ReportsResetReports();
QAction *ReportsAddReport();
QAction *ReportsDeleteReport();
QAction *ReportsDuplicateReport();
QAction *ModifyReportStyles();
QAction *ReportsRestoreDefaultTemplates();
QAction *ReportsEditTemplates();
QAction *FTPShowFTP();
QAction *FTPUploadReports();
QAction *FTPRefresh();
QAction *FTPUploadFile();
QAction *FTPUploadFolder();
QAction *FTPCreateNewFolder();
QAction *FTPDownload();
QAction *FTPRenameItem();
QAction *FTPDelete();
QAction *WindowMenu();
QAction *WindowMinimize();
QAction *WindowZoom();
QAction *HelpHelpTags();
