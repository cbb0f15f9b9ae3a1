#pragma once

#include <QString>

#include <optional>

#include "core/pool/PoolFixtures.h"
#include "gui/mainwindow/wMainWin.h"

// Main windows shared by the GUI tests of other areas.
namespace MainWindowFixtures {

// A main window of a new pool of a shipped team list ("Teams_2014_Men"),
// marked saved; nullptr when it could not be made.
inline wMainWin *newPoolWindow(Prompter &prompter, const QString &teams) {
    const wMainWin::Hooks saved = wMainWin::hooks();
    wMainWin::hooks().newPoolTeams = [teams] {
        return std::optional<QString>(PoolFixtures::teamsText(teams));
    };
    wMainWin *window = wMainWin::Constructor(&prompter);
    wMainWin::hooks() = saved;
    if (window)
        window->document().SetSaved(true);
    return window;
}

} // namespace MainWindowFixtures
