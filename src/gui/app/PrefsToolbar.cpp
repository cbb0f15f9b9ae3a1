/*
 * Builds the preferences panel's page bar by appending nine items through ToolbarItems::append in
 * page order. Teams and Reports are kept for direct access; item() finds any other item by
 * position.
 */
#include "gui/app/PrefsToolbar.h"

#include "gui/app/ToolbarItems.h"
#include "gui/resources/ResourcePictures.h"

using namespace Pictures;
using ToolbarItems::append;

PrefsToolbar::PrefsToolbar(QWidget *parent) : QToolBar(parent) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setMovable(false);
    // Position follows call order (Teams is 0, Reports is 5), so reordering these calls changes
    // what item() returns.
    tbTeams_ = append(this, "tbTeams", "Teams", &_x_logo::logo);
    append(this, "tbScoring", "Scoring", &_x_scoring::scoring);
    append(this, "tbAppearance", "Appearance", &_x_appearance::appearance);
    append(this, "tbFieldNames", "Field Names", &_x_fields::fields);
    append(this, "tbPayouts", "Payouts", &_x_payouts::payouts);
    tbReports_ = append(this, "tbReports", "Reports", &_x_reports_toolbar::reports_toolbar);
    append(this, "tbPrinting", "Printing", &_x_print::print);
    append(this, "tbEmail", "Email", &_x_mail_pref::mail_pref);
    append(this, "tbInternet", "Internet", &_x_Web::Web);
}

QAction *PrefsToolbar::item(int position) const {
    return ToolbarItems::at(this, position);
}
