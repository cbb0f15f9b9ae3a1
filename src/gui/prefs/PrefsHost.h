#pragma once

// What the preferences tell their main window after OK has applied the
// settings; the main window implements it (the preferences never include it).
struct PrefsApplied {
    bool appearanceChanged = false; // the backdrop and the team-slot pictures
    bool teamsChanged = false;      // the bracket page shows new teams
    bool updateResults = false;     // the bracket page's results-upload button
    int selectEntry = -1;           // the entry to show again (-1: none)
};

class PrefsHost {
public:
    // The row the bracket page shows (-1 when none); the page then shows none
    // while the preferences are open.
    virtual int prefsTakeSelectedEntry() = 0;
    // The settings were written and the pool rescored.
    virtual void prefsApplied(const PrefsApplied &applied) = 0;

protected:
    PrefsHost() = default;
    ~PrefsHost() = default;
    PrefsHost(const PrefsHost &) = default;
    PrefsHost &operator=(const PrefsHost &) = default;
};
