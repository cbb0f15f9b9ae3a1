#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QStringList>

#include <functional>

#include "core/platform/BusyGate.h"

class EntryClass;
class ExchangeJob;
class FileClass;
class PoolDocument;
class Prompter;
class QProgressDialog;
class QWidget;
class TeamClass;
struct ImportControl;
namespace EntryImports {
struct Report;
}
namespace WebEntryMail {
struct Outcome;
}
namespace WebEntryText {
class Reader;
}

// The commands that move entries between a main window's pool and files:
// the tab-delimited and XML exports, the imports from tab-delimited text,
// the update by column names, the import from another pool file, the teams
// text, and the web-entry roads of the import page. Reading and writing run
// off the GUI thread behind a window-modal progress window with a Cancel
// button; the pool is changed once, on the GUI thread, when a run has read
// its input whole. One run at a time: a command given while a run is in
// progress does nothing.
class ExchangeCommands : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExchangeCommands)

public:
    // The seam for the team import window; tests answer it. The file dialogs
    // are asked for through FileDialogs.
    struct Hooks {
        // The team import window, shown modally (without one: the import from a file).
        std::function<void(ExchangeCommands &commands)> openImportTeams;
    };
    static Hooks &hooks();

    // window: where dialogs and messages appear and whose menu commands these answer.
    ExchangeCommands(QWidget *window, PoolDocument &pool, Prompter &prompter, QObject *parent = nullptr);
    ~ExchangeCommands() override;

    // Registers the File and Brackets menu commands on the window.
    void AddMenuHandlers();
    // The team import window of this window's pool, shown by GetTournamentTeams
    // in place of hooks().openImportTeams.
    void setImportTeamsWindow(std::function<void()> open) { importTeamsWindow_ = std::move(open); }
    // The gate of the pool session's long tasks, held from the start of a run
    // until it has changed the pool: nothing else changes the pool meanwhile.
    // What the run reports is shown after it has let go.
    void setBusyGate(BusyGate *gate) { gate_ = gate; }

    // ---- exports ----
    void ExportFileToText();
    void ExportXMLFile();

    // ---- imports ----
    void FileImportfromTextFile();
    void UpdateBracketInfoFromTextFile();
    void FileImport2004orNewerFile();
    void File_Import_Teams();
    void GetTournamentTeams();

    // ---- web-entry roads of the import page ----
    void importEmailFolder();
    void importEmailFile();
    void importPastedText(const QString &text);

    bool isRunning() const;
    ExchangeJob &job() const { return *job_; }
    // The progress window while a run shows one, else null.
    QProgressDialog *progressDialog() const { return progress_; }

signals:
    // Entries were added or changed: the entry list is to be rebuilt, the
    // given entries selected, and the bracket page shown when asked.
    void poolEntriesChanged(const QList<int> &select, bool showBracketPage);
    // A new team list: the bracket page redraws its team names and shows The Results.
    void teamsImported();

private:
    // A message to show (none when message is empty) and its explanation.
    struct Notice {
        QString message;
        QString explanation;
    };
    // Runs work off the GUI thread behind the progress window, then done
    // (not after Cancel), holding the gate from the start until done has
    // returned; the notice done returns is shown after. False when a run is
    // in progress.
    bool run(const QString &label, std::function<void(const ImportControl &control)> work,
             std::function<Notice()> done);
    // An export: the save dialog, then write off the GUI thread; a failure
    // shows failedMessage.
    void exportEntries(
        const QString &extension, const QString &filterText, const QString &failedMessage,
        std::function<bool(const QString &path, const FileClass &store, const QList<EntryClass> &entries,
                           const QList<TeamClass> &teams, const ImportControl &control)>
            write);
    // A tab-delimited road: the file is read and parse runs off the GUI
    // thread; commit changes the pool afterwards.
    void readTabText(const QString &label, const QString &path,
                     std::function<void(const QString &text, const ImportControl &control)> parse,
                     std::function<EntryImports::Report()> commit);
    QString chooseTabFile(const QString &title) const;
    Notice finishWebEntries(const EntryImports::Report &report);
    // A mail road: read runs off the GUI thread; folder is stored as the
    // road's folder; fileName, when given, names the file in the message
    // shown when it held no web-entry text.
    void readMail(const std::function<WebEntryMail::Outcome(WebEntryText::Reader &reader,
                                                            const ImportControl &control)> &read,
                  const QString &folder, const QString &fileName);
    QString mailFolder() const;
    void show(const QString &message, const QString &explanation = QString()) const;
    void show(const Notice &notice) const;
    static Notice noticeOf(const EntryImports::Report &report);
    QString poolFolder() const;
    int teamCount() const;

    QPointer<QWidget> window_;
    PoolDocument &pool_;
    Prompter &prompter_;
    ExchangeJob *job_;
    QPointer<QProgressDialog> progress_;
    QPointer<BusyGate> gate_;
    BusyGate::Hold busy_;
    std::function<void()> importTeamsWindow_;
};
