#include "gui/app/MainToolbar.h"

#include "gui/app/ToolbarItems.h"
#include "gui/resources/ResourcePictures.h"

using namespace Pictures;
using ToolbarItems::append;

MainToolbar::MainToolbar(QWidget *parent) : QToolBar(parent) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(false);
    tbNew = append(this, "tbNew", "New", &_x_newFile::newFile);
    tbOpen = append(this, "tbOpen", "Open...", &_x_open_folder::open_folder);
    tbSave = append(this, "tbSave", "Save", &_x_save::save);
    ToolItem2 = append(this, "ToolItem2", "Untitled", nullptr);
    tbBrackets = append(this, "tbBrackets", "Brackets", &_x_bracket::bracket);
    tbReports = append(this, "tbReports", "Reports", &_x_reports_toolbar::reports_toolbar);
    tbManager = append(this, "tbManager", "Manager", &_x_mail::mail);
    ToolItem3 = append(this, "ToolItem3", "Untitled", nullptr);
    tbTeams = append(this, "tbTeams", "Teams", &_x_logo::logo);
    tbWebForm = append(this, "tbWebForm", "Web Form", &_x_webform::webform);
    tbDatabase = append(this, "tbDatabase", "Import", &_x_import::import);
    ToolItem7 = append(this, "ToolItem7", "Untitled", nullptr);
    tbPrint = append(this, "tbPrint", "Print", &_x_print::print);
    tbPrefs = append(this, "tbPrefs", "Preferences", &_x_settings::settings);
    tbFTP = append(this, "tbFTP", "FTP", &_x_ftp2::ftp2);
}

QAction *MainToolbar::item(int position) const {
    return ToolbarItems::at(this, position);
}
