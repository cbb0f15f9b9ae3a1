/*
 * Keeps one scoring panel factory and one internet settings runner for the whole program, each in
 * a function-local static. The setters replace the stored object by move, and the getters return
 * references to it.
 */
#include "gui/wizard/WizardPanels.h"

namespace WizardPanels {
namespace {
PanelFactory &scoring() {
    static PanelFactory factory;
    return factory;
}
DialogRunner &internet() {
    static DialogRunner runner;
    return runner;
}
} // namespace

void setScoringPanel(PanelFactory factory) {
    scoring() = std::move(factory);
}

const PanelFactory &scoringPanel() {
    return scoring();
}

void setInternetSettings(DialogRunner runner) {
    internet() = std::move(runner);
}

const DialogRunner &internetSettings() {
    return internet();
}

// With `what` set to "name", this gives "The name of this pool can be changed later in the
// preferences."
QString laterInPreferencesText(const QString &what) {
    return QStringLiteral("The %1 of this pool can be changed later in the preferences.").arg(what);
}

} // namespace WizardPanels
