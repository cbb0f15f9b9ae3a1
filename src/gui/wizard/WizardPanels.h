#pragma once

#include <QString>

#include <functional>

class PoolDocument;
class QWidget;

// The settings panels that other parts of the program lend the new-pool
// wizard. Each owner registers a factory once at start-up (one call each);
// until one is registered the wizard shows a plain page in its place saying
// that the settings can be changed later in the preferences.
namespace WizardPanels {

// A panel placed on a page of the wizard, bound to the new pool.
struct Panel {
    QWidget *widget = nullptr;
    // Stores the panel's settings into the pool at Finish; empty when the
    // panel stores as it goes.
    std::function<void()> apply;
};
using PanelFactory = std::function<Panel(PoolDocument &pool, QWidget *parent)>;

// A settings dialog the wizard opens from a button: shown modally over
// parent, it stores what the manager saves into the pool itself.
using DialogRunner = std::function<void(PoolDocument &pool, QWidget *parent)>;

// The scoring page (the scoring settings panel).
void setScoringPanel(PanelFactory factory);
const PanelFactory &scoringPanel();

// "Connection Settings..." (the internet connection settings dialog).
void setInternetSettings(DialogRunner runner);
const DialogRunner &internetSettings();

// The fallback page's text.
QString laterInPreferencesText(const QString &what);

} // namespace WizardPanels
