#pragma once

#include <QString>
#include <functional>

#include "core/webform/WebFormControls.h"

class PoolDocument;
class Prompter;

// The web entry form wizard without its widgets: the settings each control
// keeps in the pool (stored at every change, the pool marked modified), the
// loading of all of them (Initialize) and the moves between the nine pages.
// The panel shows controls() and forwards every change here.
class WebEntryForm {
public:
    enum class Text {
        SimpleEmail,
        SimpleTitle,
        SimpleRedirect,
        SimpleUrl,
        Email,
        Title,
        Redirect,
        Rules,
        TieText,
        MailServer,
        AspScriptUrl,
        ActionPath,
        LimitGames
    };
    enum class Box {
        Include,
        Required,
        ConfirmEmail,
        ValidateEmail,
        Horizontal,
        ShowSubmit1,
        ShowSubmit2,
        ShowFavorites,
        FillForm,
        LimitPicks,
        FirstFourTop
    };

    // What Next needs of the window around the panel.
    struct Host {
        // Asks for the online database account; true when it was saved.
        std::function<bool()> SetDatabaseSettings;
        // Writes the form files (the file dialogs are the window's).
        std::function<void()> Create_Web_Entry_Files;
    };

    static const QString kRulesText;       // default of "WebEntry Rules"
    static const QString kRulesNoSubmit;   // default of "WebEntry Rules No Submit"
    static const QString kWarningText;     // page 3 warning
    static const QString kNeedEmailTitle;  // pages 2 and 4
    static const QString kNeedSubmit;      // page 5
    static const QString kNeedMailServer;  // pages 7 and 8
    static const QString kBackUnavailable; // Back on page 0

    WebEntryForm() = default;

    // Binds the panel to the pool, loads every setting and shows page 0.
    void Initialize(PoolDocument &doc);
    bool bound() const { return doc_ != nullptr; }

    const WebFormControls &controls() const { return c_; }
    WebFormControls &mutableControls() { return c_; } // for the shared-form run
    bool FirstFourGameFlag() const { return firstFourGameFlag_; }
    void setFirstFourGameFlag(bool on) { firstFourGameFlag_ = on; }
    qint32 TiebreakerValue() const { return tiebreakerValue_; }
    void setTiebreakerValue(qint32 value) { tiebreakerValue_ = value; }

    // A control changed (by the user or by code); nothing happens when it
    // already shows the value.
    void setText(Text field, const QString &text);
    void setChecked(Box box, bool on, int index = 0);
    void selectDatabase(int option);
    void selectMethod(int method);
    void selectScriptType(int type);

    // Next and Back of the wizard; a failed check is told through the prompter.
    void Next(Prompter &prompter, const Host &host);
    void Back(Prompter &prompter);
    // "Database Settings..." of page 0.
    void DatabaseSettings(const Host &host);
    // Shows a page (runs the page-change rules).
    void showPage(int page);

private:
    void store(const std::function<void(class FileClass &)> &edit);
    void markModified();
    void textChanged(Text field);
    void boxChanged(Box box, int index);

    PoolDocument *doc_ = nullptr;
    WebFormControls c_;
    bool firstFourGameFlag_ = false;
    qint32 tiebreakerValue_ = 0;
};
