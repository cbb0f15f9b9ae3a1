/*
 * Builds the main window's toolbar by appending its items one at a time through
 * ToolbarItems::append, so each item's position is the order of its append call. Nine of the
 * returned actions are kept for the named getters, and item() reaches any position through
 * ToolbarItems::at.
 */
#include "gui/app/MainToolbar.h"

#include "gui/app/ToolbarItems.h"
#include "gui/resources/ResourcePictures.h"

using namespace Pictures;
using ToolbarItems::append;

// Labels sit under the icons and the bar cannot be dragged. The call order below fixes positions
// (New 0, Open 1, Save 2), so inserting a call shifts every later position that item() callers
// rely on.
MainToolbar::MainToolbar(QWidget *parent) : QToolBar(parent) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(false);
    tbNew_ = append(this, "tbNew", "New", &_x_newFile::newFile);
    tbOpen_ = append(this, "tbOpen", "Open...", &_x_open_folder::open_folder);
    tbSave_ = append(this, "tbSave", "Save", &_x_save::save);
    // The entries given a nullptr picture are appended like the others and are part of the
    // header's count of fifteen, but no getter keeps them.
    append(this, "ToolItem2", "Untitled", nullptr);
    tbBrackets_ = append(this, "tbBrackets", "Brackets", &_x_bracket::bracket);
    tbReports_ = append(this, "tbReports", "Reports", &_x_reports_toolbar::reports_toolbar);
    tbManager_ = append(this, "tbManager", "Manager", &_x_mail::mail);
    append(this, "ToolItem3", "Untitled", nullptr);
    tbTeams_ = append(this, "tbTeams", "Teams", &_x_logo::logo);
    tbWebForm_ = append(this, "tbWebForm", "Web Form", &_x_webform::webform);
    append(this, "tbDatabase", "Import", &_x_import::import);
    append(this, "ToolItem7", "Untitled", nullptr);
    append(this, "tbPrint", "Print", &_x_print::print);
    append(this, "tbPrefs", "Preferences", &_x_settings::settings);
    tbFTP_ = append(this, "tbFTP", "FTP", &_x_ftp2::ftp2);
}

QAction *MainToolbar::item(int position) const {
    return ToolbarItems::at(this, position);
}
