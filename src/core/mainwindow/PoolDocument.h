#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/model/ScoringSettings.h"
#include "core/model/TeamClass.h"
#include "core/reports/ReportClass.h"
#include "core/store/FileClass.h"

class HttpClient;
class Progress;
class Prompter;
class ScoringSystemClass;
namespace Http {
struct Result;
}

// One pool while a main window holds it: the key/value store, the entries
// (element 0 The Results), the teams, the report definitions, the dirty flags
// and the derived state (scores, eliminated teams, teams left). It reads and
// writes pool files, converts pools of earlier editions, sets up new pools and
// downloads the official results. No widget is involved: the main window shows
// what it holds and forwards commands to it.
class PoolDocument : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PoolDocument)

public:
    explicit PoolDocument(Prompter &prompter, QObject *parent = nullptr);
    ~PoolDocument() override;

    // ---- state ----
    FileClass fc;
    QList<EntryClass> poolEntries;
    QList<TeamClass> poolTeams{TeamClass()};
    QStringList regionName{QString(), QString(), QString(), QString(), QString()};
    QList<ReportClass> Reports; // the report definitions, kept for the report manager
    bool Saved = false;
    bool scoresNeedUpdating = true;
    bool reportsNeedUpdating = true;
    qint32 Teams_Left = 0;
    qint32 tiebreaker = 0;

    // ---- reading the pool: every view and builder reads through these ----
    const FileClass &store() const { return fc; }
    const QList<EntryClass> &entries() const { return poolEntries; }
    const QList<TeamClass> &teams() const { return poolTeams; }
    const QStringList &regionNames() const { return regionName; }
    const QList<ReportClass> &reports() const { return Reports; }
    bool isSaved() const { return Saved; }
    bool scoresStale() const { return scoresNeedUpdating; }
    bool reportsStale() const { return reportsNeedUpdating; }
    qint32 teamsLeft() const { return Teams_Left; }

    Prompter &prompter() const { return prompter_; }
    void setProgress(Progress *progress) { progress_ = progress; }

    // ---- reading ----
    enum class OpenStatus {
        Opened,     // read and accepted
        NotAPool,   // no "Application Name" naming this program: the caller says so
        Damaged,    // the pool could not be loaded whole; message() says why
        Unreadable, // missing or unreadable; the reader has told the user
    };
    // Reads a pool file (container or plain key/value text) and loads it.
    // Anything but Opened leaves theFile empty so nothing can be saved over it.
    OpenStatus OpenFileData(const QString &path);
    // The message for NotAPool, naming the file.
    static QString notCompatibleMessage(const QString &path);
    // What the last refused open or failed save reported.
    QString message() const { return message_; }
    QString explanation() const { return explanation_; }

    // Default report definitions and the two style sheets into the pool.
    void GetDefaultPreferences();
    // The page stored with the pool ("Page Panel Value"), 1 and 2 giving 0.
    int storedPage() const;
    // The title of the window: the file's name without its last extension,
    // "Untitled" without a file.
    QString windowTitle() const;

    // ---- new pool ----
    // A new pool from a teams text: The Results alone, no file, modified. An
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
    SaveStatus SaveFile(const QString &path, const WindowState &window);
    // The file name the Save As dialog suggests.
    QString suggestedSaveName() const;
    // True when Save can write in place (a file of the current pool extension).
    bool canSaveInPlace() const;
    void SetSaved(bool saved);

    // ---- entries ----
    // The entry operations of the bracket page; each marks scores and reports
    // stale and the pool modified. Return the index of the new entry.
    int AddEntry(const QString &name, bool ziviRaz = false);
    int DuplicateEntry(int index);
    // Removes the given entries (The Results is never removed).
    void DeleteEntries(QList<int> indexes);
    // A pick of The Results or of an entry changed.
    void SetPick(int entryIndex, int game, qint32 team);

    // ---- recalculation ----
    void CalculateAllScores();
    void SetEliminatedForTeams();
    qint32 UpdateTeamsLeft() const;
    // Whether the baselines window should now be offered (after a result was
    // entered while The Results is shown); rescored when it should.
    bool Check_Baselines();
    BracketTopology topology() const;
    ScoringSettings scoringSettings() const;
    ScoringSystemClass *scoringSystem() const { return ScoringSystem.get(); }

    // ---- official results ----
    // The form field "filename" of the request.
    QString resultsRequestName() const;
    // Starts the download off the GUI thread; false when one is running or the
    // request cannot be made. The outcome arrives as downloadFinished.
    bool Download_Results_Action(bool asynchronous);
    bool downloadRunning() const;
    // Seconds a request may take (15; tests shorten it).
    void setDownloadTimeout(int seconds) { downloadTimeout_ = seconds; }
    // Validates a reply and stores it in The Results; false changes nothing.
    bool Save_Results_From_Download(const Http::Result &reply);
    QString socketStatus() const { return socketStatus_; }

    // ---- fill-to-results repair ----
    // Entries with a don't-count pick naming another team than The Results.
    bool HasFillToResultsFault() const;
    void FixFillToResults();

    static QString applicationVersion();
    static qint32 getNextID(FileClass &store);
    static QString defaultPreferencesText();

    // ---- settings of the pages (FTP account, automatic updates) ----
    // Stores the text of a setting (as FileClass::SetString); the pool is
    // marked modified when the stored text changed. removeSetting forgets a
    // key, marking the pool modified when it was there.
    void setSetting(const QString &key, const QString &value);
    void removeSetting(const QString &key);

    // ---- report set, report texts and templates ----
    // The report set after a change the user made (a report added, copied,
    // deleted or renamed, a column shown or moved, a sort chosen): the pool
    // is marked modified. The report tables are kept current by the report
    // manager, so the reports are not marked stale.
    void setReports(const QList<ReportClass> &reports);
    // The report set after the report manager's own bookkeeping (the upgrade
    // of a set read from an older version, the rows of the report list, the
    // chosen sub-report): kept for the next save without marking the pool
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

signals:
    void savedChanged(bool saved);
    void entriesChanged();
    void resultsChanged();
    void socketStatusChanged(const QString &status, bool busy);
    // The outcome of an asynchronous download: accepted, or the message and
    // explanation to show (empty message: only the status line changes).
    void downloadFinished(bool accepted, const QString &message, const QString &explanation);

private:
    bool InitializeAndLoadControls();
    void Check2011Compatibility(bool readAsEarlierEdition);
    void ensureScoringSystem();
    void entryListChanged();
    void setSocketStatus(const QString &status, bool busy);
    void replyArrived(quint64 id, const Http::Result &result);
    void afterResultsStored();

    Prompter &prompter_;
    Progress *progress_ = nullptr;
    std::unique_ptr<ScoringSystemClass> ScoringSystem;
    HttpClient *http_ = nullptr;
    quint64 pendingDownload_ = 0;
    int downloadTimeout_ = 15;
    QString socketStatus_;
    bool reportsLoaded_ = true;
    bool untitledEarlier_ = false;
    QString message_;
    QString explanation_;
};
