#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

#include "core/bracket/QuickPicks.h"
#include "core/bracket/ResultsUpload.h"
#include "core/pool/EntryTargets.h"

class Keyring;
class PoolDocument;
class Progress;
class Prompter;
class QRandomGenerator;
class QWidget;

// The bracket page's tool commands: each shows its sheet over the main
// window, runs the tool on the pool and returns what the page must show
// next. The page passes its entry list as rows. A command takes the entries
// it acts on from the rows before its sheet or question opens and finds them
// again afterwards (EntryTargets): what the list selects or the pool holds
// meanwhile changes nothing it acts on, and a target that is gone is skipped
// with a word.
namespace BracketToolCommands {

struct EntryRows {
    QList<int> rowEntries;   // the entry index of each row in row order; row 0 is The Results
    QList<int> selectedRows; // the selected rows, ascending
    // The entries of the selected rows, in row order.
    QList<int> selectedEntries() const;
};

// Generate ZiviRazs: asks in the sheet wZiviRaz, then makes the batch. The
// page selects outcome.firstNew afterwards when anything was made. random:
// the batch's generator (nullptr: a securely seeded one).
QuickPicks::Outcome GenerateZiviRazs(QWidget *window, PoolDocument &pool, Prompter &prompter,
                                     const EntryRows &rows, Progress *progress,
                                     QRandomGenerator *random = nullptr);
// The two steps of Generate ZiviRazs, for a caller that runs the second as a
// long task: what the sheet asked for (nothing when it was cancelled, or when
// every template chosen is gone once it is answered), then the batch made
// from it.
struct ZiviRazChoice {
    QList<int> templates;
    QuickPicks::Options options;
};
std::optional<ZiviRazChoice> AskZiviRazs(QWidget *window, const PoolDocument &pool, Prompter &prompter,
                                         const EntryRows &rows);
QuickPicks::Outcome MakeZiviRazs(PoolDocument &pool, const ZiviRazChoice &choice, Progress *progress,
                                 QRandomGenerator *random = nullptr);

// Find Bracket: asks in the sheet wFind and returns the rows to select
// (nothing when the sheet was cancelled).
std::optional<QList<int>> FindBracket(QWidget *window, PoolDocument &pool, const EntryRows &rows);

// Export Selected Brackets: asks for the file in a save dialog (FileDialogs;
// an empty name cancels) and writes it. False when cancelled or failed (the
// failure has been shown).
bool ExportBrackets(QWidget *window, const PoolDocument &pool, Prompter &prompter, const EntryRows &rows,
                    Progress *progress);
// Its steps, for a caller that runs the reading as a long task: the entries
// to write (The Results, then the selected rows' entries), taken before the
// save dialog (empty: cancelled); then, found again in the pool, the file's
// text, which BracketExport::writeExport writes (showing a failure).
EntryTargets ExportTargets(const PoolDocument &pool, const EntryRows &rows);
QString ChooseExportFile(QWidget *window);
QString ExportText(const PoolDocument &pool, const QList<int> &entries, Progress *progress);

// Make First Four Correct: asks whether to correct all brackets or the
// selected ones, corrects them and shows the count. Returns the count, or
// nothing when cancelled.
std::optional<int> MakeFirstFourCorrect(PoolDocument &pool, Prompter &prompter, const EntryRows &rows);

} // namespace BracketToolCommands

// The results-upload button: asks for confirmation, takes the administrator
// token from the keyring (asking for it once when none is stored), has the
// session's uploader upload off the GUI thread and shows the server's reply
// to its own upload as plain text, or the failure.
class ResultsUploadCommand : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultsUploadCommand)

public:
    // The uploader (the session's) outlives the command.
    ResultsUploadCommand(PoolDocument &pool, ResultsUploader &uploader, Prompter &prompter, Keyring &keyring,
                         QWidget *window);

    // Asks "Are you sure...?" and uploads on Yes. False when nothing was started.
    bool bUploadResults_Action();
    // Uploads without asking. False when nothing was started (running, or no token).
    bool Upload_Results();
    bool running() const;

    // Seam: the token dialog (empty: none given).
    void setAskToken(std::function<QString()> ask) { askToken_ = std::move(ask); }

signals:
    void finished(const ResultsUpload::Outcome &outcome);

private:
    PoolDocument &pool_;
    Prompter &prompter_;
    Keyring &keyring_;
    QPointer<QWidget> window_;
    ResultsUploader &uploader_;
    bool uploading_ = false; // the uploader runs an upload this command started
    std::function<QString()> askToken_;
    std::function<void(const ResultsUpload::Outcome &)> showReply_;
};
