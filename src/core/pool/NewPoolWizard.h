#pragma once

#include <QList>
#include <QString>

#include <array>
#include <functional>

class PoolDocument;

// What the new-pool wizard knows and decides, without a widget: the page it
// shows, the names and multi-line flags of the seven entry fields, the team
// list chosen, and how the run ended (a new pool, a pool file to open
// instead, or cancelled). The wizard window shows it and forwards its
// controls here; the opener reads the outcome and acts on it.
//
// The field names go into the new pool as they are typed, the multi-line
// flags at Finish; the wizard itself writes no file. A pool file chosen on
// the first page replaces the new pool whole, so nothing set here reaches it.
class NewPoolWizard {
public:
    static constexpr int kPages = 7;
    static constexpr int kFinalPage = kPages - 1;
    static constexpr int kFields = 7;

    // One row of the team-list popup: its text and the shipped list it names.
    struct TeamList {
        QString caption;
        QString resource; // the file name, with ".tms"
    };
    // The 21 shipped team lists, current year first.
    static const QList<TeamList> &teamLists();

    // One entry field: its default name and how the field-names page shows it.
    struct Field {
        QString defaultName;
        bool editable;
        bool required;
        bool multilineShown;
        bool multilineDefault;
    };
    static const std::array<Field, kFields> &fields();
    static QString fieldNameKey(int index);
    static QString multilineKey(int index);

    enum class Outcome { Running, NewPool, OpenFile, Cancelled };

    // Stores the default field names into the new pool and selects the
    // first team list.
    explicit NewPoolWizard(PoolDocument &document);

    // ---- pages ----
    int page() const { return page_; }
    bool canGoBack() const { return page_ > 0; }
    bool canGoNext() const { return page_ < kFinalPage; }
    void Next();
    void Back();

    // ---- entry fields ----
    QString fieldName(int index) const;
    // Stores the name at once (an empty name too); field 1 keeps its name.
    void setFieldName(int index, const QString &name);
    bool multiline(int index) const;
    // Only the fields whose box is shown take a change.
    void setMultiline(int index, bool on);

    // ---- team list ----
    int teamRow() const { return teamRow_; }
    // Rows outside the list are ignored.
    void selectTeamList(int row);
    // The whole text of the chosen list (empty when its file is missing).
    const QString &startTeams() const { return startTeams_; }

    // ---- the end of the run ----
    // A pool file chosen to open instead of a new pool.
    void chooseFile(const QString &path);
    // Finish: the multi-line flags into the pool, then what the hosted
    // panels store (storePanels); the run is complete only when nothing
    // threw on the way.
    void SaveSettings(const std::function<void()> &storePanels = {});
    void Cancel();
    // A request to close the window: true when it may close; otherwise the
    // run ends as cancelled and the window should only hide.
    bool closeRequest();

    Outcome outcome() const;
    bool UserCancelled() const { return userCancelled_; }
    bool WizardCompleted() const { return completed_; }
    bool OpenExistingFile() const { return openExisting_; }
    const QString &file() const { return file_; }

    // The opener's part for a new pool: the chosen team list into the pool,
    // which then opens untitled and unsaved (PoolDocument::OpenNewFile).
    // Does nothing for any other outcome; returns whether it made the pool.
    bool createPool();

private:
    PoolDocument &doc_;
    int page_ = 0;
    std::array<QString, kFields> names_;
    std::array<bool, kFields> multiline_{};
    int teamRow_ = -1;
    QString startTeams_;
    QString file_;
    bool openExisting_ = false;
    bool userCancelled_ = false;
    bool completed_ = false;
};
