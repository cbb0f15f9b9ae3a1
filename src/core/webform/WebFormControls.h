#pragma once

#include <QString>
#include <array>

// What the web entry form panel shows: the value and state of every control
// that the form builders and the wizard read. The panel's widgets mirror it.
struct WebFormControls {
    // Radio sets: database option 0 none, 1 database only, 2 database and
    // e-mail; method 0 Simple, 1 Moderate, 2 Advanced, 3 Just the Form;
    // script type 0 ASP, 1 PHP.
    int database = 2;
    int method = 1;
    int scriptType = 1;

    QString simpleEmail, simpleTitle, simpleRedirect, simpleUrl; // pages 2 and 3
    QString email, title, redirect;                              // page 4
    QString rules;                                               // page 6
    QString tieText = QStringLiteral("(Total Points, final game)");
    QString mailServer;   // page 7
    QString aspScriptUrl; // page 7, "Form Action:"
    QString actionPath;   // page 8, "Form Action:"
    std::array<QString, 7> infoLabels{QStringLiteral("Display Name"),  QStringLiteral("Email Address"),
                                      QStringLiteral("Info Field #1"), QStringLiteral("Info Field #2"),
                                      QStringLiteral("Info Field #3"), QStringLiteral("Info Field #4"),
                                      QStringLiteral("Info Field #5")};

    std::array<bool, 7> include{true, true, false, false, false, false, false};
    std::array<bool, 7> required{true, true, false, false, false, false, false};
    std::array<bool, 7> requiredEnabled{false, false, true, true, true, true, true};
    bool confirmEmail = false;
    bool validateEmail = true;
    bool horizontal = false;
    bool showSubmit1 = false; // as laid out; Initialize loads the stored values
    bool showSubmit2 = false;
    bool showFavorites = false;
    bool fillForm = false;
    bool limitPicks = false;
    bool limitEnabled = false; // "Number of games" label and box
    QString limitGames;        // the box's text
    bool firstFourTop = false;
    bool firstFourTopEnabled = true;

    // Wizard state.
    int page = 0;
    bool backEnabled = false;
    QString nextCaption = QStringLiteral("Next");
    bool simpleEnabled = true;   // rbWebType(0)
    bool advancedEnabled = true; // rbWebType(2)
    bool scriptTypeVisible = true;
    bool tieVisible = true;
    bool warningVisible = true; // page 3: the 2014 teams are not loaded
    QString panelTitle = QStringLiteral("Moderate or Advanced Method");
};
