#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/model/ScoringSettings.h"
#include "core/model/TeamClass.h"
#include "core/reports/ReportClass.h"
#include "core/store/FileClass.h"

class BusyGate;
class Progress;
class Prompter;
class ScoringSystemClass;
namespace Http {
struct Result;
}
namespace Possibilities {
struct Result;
}

// One pool while a main window holds it: the key/value store, the entries
// (element 0 The Results), the teams, the report definitions, the dirty flags
// and the derived state (scores, eliminated teams, teams left). It reads and
// writes pool files, converts pools of earlier editions, sets up new pools and
// stores the official results a download brings. No widget is involved: the
// main window shows what it holds and forwards commands to it.
//
// It is the one door to the pool: everything reads through the const
// accessors and changes the pool only through the methods below, each of
// which marks the pool modified and makes stale what the change affects
// (see Stale). Nobody else writes the store, the entries or the flags.
class PoolDocument : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PoolDocument)

public:
    explicit PoolDocument(Prompter &prompter, QObject *parent = nullptr);
    ~PoolDocument() override;

    // ---- reading the pool: every view and builder reads through these ----
    // The entries, the teams and the teams left are read with current
    // scores, eliminations and count: a read after a change that made them
    // stale works all three out again first (once, however many changes came
    // before it).
    const FileClass &store() const { return store_; }
    const QList<EntryClass> &entries() const {
        current();
        return entries_;
    }
    // The entry at index, nullptr when there is none.
    const EntryClass *entry(int index) const;
    const QList<TeamClass> &teams() const {
        current();
        return teams_;
    }
    const QStringList &regionNames() const { return regionNames_; }
    const QList<ReportClass> &reports() const { return reports_; }
    bool isSaved() const { return saved_; }
    // Counts the changes made to the pool: every change through the methods
    // below (results, entries, picks, teams, settings, reports, templates, a
    // pool opened or made anew) adds one, and so does a remembered setting
    // that makes something stale; reading, the derived state, the report
    // manager's bookkeeping and remembered settings that make nothing stale
    // add nothing. Whatever was worked out from a copy of the pool is for the
    // pool as it stands only while the revision is the one the copy was taken
    // at.
    quint64 revision() const { return revision_; }
    // True from a change that affects the scores until the next read of the
    // entries, the teams or the teams left (the reports then need rebuilding).
    bool scoresStale() const { return scoresStale_; }
    bool reportsStale() const { return reportsStale_; }
    qint32 teamsLeft() const {
        current();
        return teamsLeft_;
    }
    // The pool's "Tiebreaker" kind as loaded (0 none, 1 total points, 2
    // closest, 3 percentage).
    qint32 tiebreaker() const { return tiebreaker_; }
    // The pool file (absolute path), empty while the pool has none.
    QString filePath() const { return store_.theFile; }

    Prompter &prompter() const { return prompter_; }
    void setProgress(Progress *progress) { progress_ = progress; }

    // What a change makes stale besides marking the pool modified. Scores:
    // the scores (and, once recalculated, the reports); Reports: only what
    // the reports show.
    using Stale = PoolSettings::Stale;

    // ---- reading a pool file ----
    enum class OpenStatus {
        Opened,     // read and accepted
        NotAPool,   // no "Application Name" naming this program
        Damaged,    // the pool could not be loaded whole
        Unreadable, // missing or unreadable
    };
    // The outcome of an open: anything but Opened carries the one text to
    // show (message and explanation), which the caller shows.
    struct OpenResult {
        OpenStatus status = OpenStatus::Unreadable;
        QString message;
        QString explanation;
        bool opened() const { return status == OpenStatus::Opened; }
    };
    // Reads a pool file (container or plain key/value text), loads it and
    // scores it (rescore()): an opened pool is scored, with its reports stale.
    // Anything but Opened leaves the pool without a file so nothing can be
    // saved over it; nothing is shown.
    OpenResult OpenFileData(const QString &path);
    // The message for NotAPool, naming the file.
    static QString notCompatibleMessage(const QString &path);
    // What the last failed save reported.
    QString message() const { return message_; }
    QString explanation() const { return explanation_; }

    // Default report definitions and the two style sheets into the pool;
    // no other setting, so no score changes (Reset Reports, plain-text pools).
    void GetDefaultPreferences();
    // The page stored with the pool ("Page Panel Value"), 1 and 2 giving 0.
    int storedPage() const;
    // The title of the window: the file's name without its last extension,
    // "Untitled" without a file.
    QString windowTitle() const;

    // ---- new pool ----
    // A new pool from a teams text: The Results alone, scored, no file,
    // modified. An
    // invalid teams text has been refused with its message; the pool then
    // opens without a team list.
    void OpenNewFile(const QString &teamsText);

    // ---- saving ----
    // What the window contributes to a save.
    struct WindowState {
        std::optional<QRect> bounds;         // "Bracket_Window"
        int page = 0;                        // "Page Panel Value" (1 written as 0)
        std::optional<int> splitterDatabase; // "Splitter Database Position"
    };
    enum class SaveStatus {
        Saved,
        NeedsSaveAs, // no file or not writeable: the message has been shown; ask for another file
        Failed,      // the write failed: the message has been shown; the old file is kept
    };
    // gate: the pool session's, held while the pool is written (the progress
    // window lets events through) and let go before a failure is shown.
    SaveStatus SaveFile(const QString &path, const WindowState &window, BusyGate *gate = nullptr);
    // The file name the Save As dialog suggests.
    QString suggestedSaveName() const;
    // True when Save can write in place (a file of the current pool extension).
    bool canSaveInPlace() const;
    // Opening and saving mark the pool saved; every change below marks it
    // modified. Emits savedChanged.
    void SetSaved(bool saved);

    // ---- settings ----
    // Changes pool settings in the store: marks the pool modified and makes
    // stale what the settings table says of each key the edit changed (the
    // most of them; a key the table does not hold makes nothing stale).
    void changeSettings(const std::function<void(FileClass &)> &edit);
    // As changeSettings, for values a window writes back whether or not the
    // user changed them (an account's fields, a folder chosen again): the
    // pool is marked modified, and made stale as the table says, only when
    // the edit changed what the store holds.
    void updateSettings(const std::function<void(FileClass &)> &edit);
    // Writes values that are kept with the pool's next save but are no change
    // of the pool (how it is shown, the choices of a dialog, a setting written
    // before a window's OK, a setting repaired on reading): the pool is not
    // marked modified, but what the edit changed is made stale as the table
    // says, and then the revision moves on (a key that makes nothing stale
    // leaves it).
    void rememberSettings(const std::function<void(FileClass &)> &edit);
    // Marks the pool modified for a command that counts as a change even when
    // it stored nothing new (a teams file chosen, a settings dialog closed
    // with Save, the splitters reset); nothing becomes stale.
    void markModified() { changed(Stale::Nothing); }

    // ---- entries ----
    // Each marks the pool modified. Adding, duplicating, deleting and
    // replacing make scores and reports stale and emit entriesChanged; a
    // change of one entry emits entryChanged (resultsChanged for The Results).
    //
    // A new entry of this pool (the current number of games, the finishing
    // places of The Results), not yet added and without an ID.
    EntryClass blankEntry(const QString &name, bool ziviRaz = false) const;
    // Adds a blank entry; returns its index.
    int AddEntry(const QString &name, bool ziviRaz = false);
    // Adds the entries, each under a new ID, in order; returns the index of
    // the first (-1 when there is none).
    int AddEntries(const QList<EntryClass> &entries);
    // A copy of the entry at index (The Results too) under a new ID and the
    // given name; its rank history and finish counts start anew. Returns its
    // index, -1 when there is no such entry.
    int DuplicateEntry(int index, const QString &name);
    // Removes the given entries (The Results is never removed).
    void DeleteEntries(QList<int> indexes);
    // Replaces the whole list; The Results stays first.
    void ReplaceEntries(const QList<EntryClass> &entries);
    // Replaces whole entries (their IDs as given); an index out of range is
    // skipped. Marks the pool modified even when nothing is given.
    void SetEntry(int index, const EntryClass &entry, Stale stale = Stale::Scores);
    void SetEntries(const QList<int> &indexes, const QList<EntryClass> &entries, Stale stale = Stale::Scores);
    // A pick of The Results or of an entry (scores stale).
    void SetPick(int entryIndex, int game, qint32 team);
    // The entry's fields: name, e-mail and info fields make the reports
    // stale, the tiebreaker the scores.
    void SetEntryName(int index, const QString &name);
    void SetEntryEmail(int index, const QString &email);
    void SetEntryInfo(int index, int field, const QString &text);
    void SetEntryTie(int index, const QString &tie);
    // The quick-pick (ZiviRaz) and bogus flags make the scores stale, the
    // paid flag the reports. Marks the pool modified even for no index.
    enum class Flag { ZiviRaz, Bogus, Paid };
    void SetFlag(const QList<int> &indexes, Flag flag, bool on);

    // ---- teams, regions and reports ----
    // The field and its region names, into the store too (scores stale).
    void SetTeams(const QList<TeamClass> &teams, const QStringList &regionNames);
    // Reads a teams text into the pool (PoolTeamsText::importPoolTeams: the
    // field, the regions and the settings that come with it); The Results
    // loses every pick, since a new field starts without results. An invalid
    // text changes nothing and returns false, with the reason in problem.
    bool ImportTeams(const QString &teamsText, QString *problem = nullptr);
    // What the Teams page changed, applied at once: the field and its region
    // names, the First Four targets (entry picks of a removed or moved
    // play-in game rewritten, TeamsLayout::EliminateFirstFourFromPicks) and
    // "Display First Four on Top". Returns true when play-in games were
    // removed or moved while the First Four stays on.
    struct TeamsChange {
        QList<TeamClass> teams;
        QStringList regionNames;
        QString firstFour; // "First Four Next Team Indexes"
        bool firstFourOn = false;
        bool displayFirstFourOnTop = true;
    };
    bool ApplyTeamsChange(const TeamsChange &change);
    // The report definitions (reports stale).
    void SetReports(const QList<ReportClass> &reports);

    // ---- baselines ----
    // Replaces the rank histories of entries 1 to the last (one per entry, in
    // order) and the list of baselines ("Baseline Listbox Contents") in one
    // step (reports stale). False, and nothing changed, when the number of
    // histories is not the number of entries.
    bool SetBaselines(const QList<QStringList> &histories, const QStringList &rows);
    // The reports have been rebuilt from the current scores.
    void reportsRebuilt() { reportsStale_ = false; }

    // ---- derived state: never a change of the pool, marks nothing ----
    // The bracket slot the editor last drew a team in.
    void setTeamSlot(qint32 teamId, int slot);
    // A team's eliminated flag, as the bracket editor works it out from The Results.
    void setTeamEliminated(qint32 teamId, bool eliminated);
    // Rescores one entry against The Results with the given wiring.
    void ScoreEntry(int index, const BracketTopology &topology);
    // Stores a possibilities analysis in the entries (reports stale).
    bool applyPossibilities(const Possibilities::Result &result);
    // True once a possibilities analysis has been applied; cleared by any
    // rescoring or change of the entries.
    bool possibilitiesCalculated() const { return possibilitiesCalculated_; }
    // True while a bracket page shows The Results; the baselines check acts only then.
    bool showsKey() const { return showsKey_; }
    void setShowsKey(bool shown) { showsKey_ = shown; }

    // ---- recalculation ----
    // Eliminations, teams left and scores, in that order, stale or not.
    void rescore();
    void CalculateAllScores();
    // The teams' eliminated flags from The Results; the teams left follow.
    void SetEliminatedForTeams();
    // Counts the teams not eliminated, keeps and returns the count.
    qint32 UpdateTeamsLeft();
    // Whether the baselines window should now be offered (after a result was
    // entered while The Results is shown); rescored and baselinesOffered
    // emitted when it should.
    bool Check_Baselines();
    BracketTopology topology() const;
    ScoringSettings scoringSettings() const;
    ScoringSystemClass *scoringSystem() const { return scoringSystem_.get(); }

    // ---- official results ----
    // The form field "filename" of the request.
    QString resultsRequestName() const;
    // A results download is starting (PoolSession's ResultsDownload): the
    // pool counts as modified, and its scores are worked out again at the
    // next read, whatever the download brings.
    void resultsDownloadStarting();
    // Validates a reply and stores it in The Results, which leaves the pool
    // rescored; false changes nothing.
    // False when the reply is no results list for this pool; when its winners
    // contradict each other (a winner that is not one of the two teams reaching
    // its game) contradiction says so. The Results change only on true.
    bool Save_Results_From_Download(const Http::Result &reply, QString *contradiction = nullptr);
    // The status line of the results download: what it is doing or how it
    // ended, and whether it is at work. No change of the pool.
    QString socketStatus() const { return socketStatus_; }
    void setSocketStatus(const QString &status, bool busy);

    // ---- fill-to-results repair ----
    // Entries with a don't-count pick naming another team than The Results.
    bool HasFillToResultsFault() const;
    // Repairs them and rescores.
    void FixFillToResults();
    // Gives the entries (not The Results) consecutive IDs from 0 in list order,
    // after a pool of an earlier edition was opened. Marks nothing.
    void ReAssignIDs();

    // A file name chosen for the pool, with the pool extension ".thl" added
    // when it has another one or none.
    static QString withPoolExtension(const QString &path);
    static QString applicationVersion();
    static qint32 getNextID(FileClass &store);
    static QString defaultPreferencesText();

    // ---- report set, report texts and templates ----
    // The report set after a change the user made (a report added, copied,
    // deleted or renamed, a column shown or moved): the pool
    // is marked modified. The report tables are kept current by the report
    // manager, so the reports are not marked stale.
    void setReports(const QList<ReportClass> &reports);
    // The report set after the report manager's own bookkeeping (the upgrade
    // of a set read from an older version, the rows of the report list, the
    // chosen sub-report, a table's sort): kept for the next save without marking the pool
    // modified.
    void keepReports(const QList<ReportClass> &reports);
    // The content of a custom report ("Editfield Report (n)"); marks the pool modified.
    void setCustomReportText(qint32 reportIndex, const QString &text);
    void deleteCustomReportText(qint32 reportIndex);
    // A template kept in the pool under its name; marks the pool modified.
    void setTemplateText(const QString &templateName, const QString &text);
    // The report list row to select when the Reports page is entered again
    // ("Last Selected Report"); a choice of view, not a modification.
    void setLastSelectedReport(qint32 row);

    // ---- imports: entries read from files, mail or another pool ----
    // Each marks the pool modified and makes scores and reports stale. Unlike
    // AddEntries and ReplaceEntries they keep the IDs the entries carry (the
    // importer hands them out and stores the counter with setNextIDCounter)
    // and give each entry as many finishing places as The Results has.
    // Each leaves the pool rescored.
    // Adds entries after the last one.
    void appendEntries(QList<EntryClass> entries);
    // Replaces every entry but The Results.
    void replaceEntries(QList<EntryClass> entries);
    // Replaces the entries at the given indexes (0 is The Results, which
    // emits resultsChanged); an index out of range is skipped.
    void replaceEntriesAt(QList<QPair<int, EntryClass>> changed);
    // "Next ID": the last entry ID handed out.
    void setNextIDCounter(qint32 lastHandedOut);

signals:
    void savedChanged(bool saved);
    // Entries were added, removed or reordered.
    void entriesChanged();
    // One entry changed (not The Results, which emits resultsChanged).
    void entryChanged(int index);
    void resultsChanged();
    // The teams left reached a count listed in "Movement Baseline" while The
    // Results was being entered: the main window offers the baselines window.
    void baselinesOffered();
    void socketStatusChanged(const QString &status, bool busy);
    // A change made the scores or the reports stale, and the revision moved
    // on with it. Emitted once the change is made, before the change's own
    // signals; every change emits it, so whoever rebuilds on it gathers a
    // batch of changes into one rebuild. Changes that make nothing stale (a
    // splitter remembered, the report manager's bookkeeping, a command that
    // only marks the pool modified) do not emit it.
    void becameStale();

private:
    // The reads above call it: when the scores are stale, the eliminated
    // teams, the teams left and the scores are worked out again, in that
    // order; nothing when they are current.
    void current() const {
        if (scoresStale_)
            const_cast<PoolDocument *>(this)->bringUpToDate();
    }
    void bringUpToDate();
    bool InitializeAndLoadControls();
    // A new pool: every pool setting it lacks, from the default preferences.
    void fillMissingSettings();
    void markEliminated();
    void forgetPossibilities();
    void ensureScoringSystem();
    void entryListChanged();
    void changed(Stale stale);
    // What a change makes stale, with the revision moved on; the pool is not
    // marked modified here.
    void madeStale(Stale stale);
    // A change of the pool: the revision moves on.
    void touched() { ++revision_; }
    void entryEdited(int index, Stale stale);
    bool validIndex(int index) const { return index >= 0 && index < entries_.size(); }

    // ---- the pool ----
    FileClass store_;
    QList<EntryClass> entries_;
    QList<TeamClass> teams_{TeamClass()};
    QStringList regionNames_{QString(), QString(), QString(), QString(), QString()};
    QList<ReportClass> reports_; // the report definitions, kept for the report manager
    bool saved_ = false;
    quint64 revision_ = 0;
    bool scoresStale_ = true;
    bool reportsStale_ = true;
    qint32 teamsLeft_ = 0;
    qint32 tiebreaker_ = 0;
    bool possibilitiesCalculated_ = false;
    bool showsKey_ = false;

    Prompter &prompter_;
    Progress *progress_ = nullptr;
    std::unique_ptr<ScoringSystemClass> scoringSystem_;
    QString socketStatus_;
    bool reportsLoaded_ = true;
    bool untitledEarlier_ = false;
    QString message_;
    QString explanation_;
};
