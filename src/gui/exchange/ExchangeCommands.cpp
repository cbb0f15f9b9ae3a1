/*
 * Carries out the menu and import-page commands that export entries to tab-delimited or XML files
 * and bring entries, teams and web-entry mail into the pool. Each file road first asks for its
 * file or folder on the GUI thread and takes what the work needs (store, entries, teams, team
 * count), then hands a work function to run, which starts it on the ExchangeJob behind a
 * window-modal progress dialog. Work and done share their results through shared_ptr captures:
 * work fills a staged result off the GUI thread, and done, called from the job's finished signal
 * unless canceled, commits it to the pool and returns a Notice. The busy gate is held from run's
 * start until done returns, and the notice is shown only after it is released. File_Import_Teams,
 * GetTournamentTeams and importPastedText do their work directly, without run.
 */
#include "gui/exchange/ExchangeCommands.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QWidget>

#include <memory>

#include "core/app/FileType.h"
#include "core/exchange/EntryTabText.h"
#include "core/exchange/EntryXml.h"
#include "core/exchange/ExchangeJob.h"
#include "core/exchange/ImportedText.h"
#include "core/exchange/PoolTeamsText.h"
#include "core/exchange/TabImport.h"
#include "core/exchange/TabUpdate.h"
#include "core/exchange/WebEntryMail.h"
#include "core/exchange/WebEntryText.h"
#include "core/model/PoolSettings.h"
#include "core/platform/Prompter.h"
#include "core/pool/EntryImports.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFileImport.h"
#include "core/store/StoreLimits.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/app/MenuCommands.h"
#include "gui/platform/FileDialogs.h"

namespace {
// The largest teams file read, 1024 * 1024 bytes, given to ImportedText::readTextFile as its
// limit.
constexpr qint64 kMaxTeamsFileBytes = 1024 * 1024;
const QString kTeamsDialogTitle = QStringLiteral("Select a Tallyhouse Pool Teams file");
const QString kTeamsFailedMessage =
    QStringLiteral("Problem occured with import. Be sure this is a 2014 Pool Teams file.");
const QString kHasBracketsMessage =
    QStringLiteral("This pool already has brackets. Importing new Tournament Teams will make the filled-out "
                   "brackets obsolete. Are you sure you want to continue?");

QStringList filters(const QString &filterText) {
    return FileTypeRegistry::nameFilters(filterText);
}

// The pool file's name with its extension (the last four characters) replaced.
QString suggestedName(const QString &poolFile, const QString &extension) {
    const QString name = QFileInfo(poolFile).fileName();
    // qMax keeps left() from getting a negative count on names under four characters; e.g.
    // "Pool.thp" (8 characters) keeps "Pool" and with ".txt" gives "Pool.txt", while a
    // three-character name leaves only the extension.
    return name.left(qMax<qsizetype>(0, name.size() - 4)) + extension;
}
} // namespace

ExchangeCommands::Hooks &ExchangeCommands::hooks() {
    // A function-local static, so every ExchangeCommands shares one Hooks; the default opens the
    // teams file import, and replacing openImportTeams changes it for all instances.
    static Hooks h{[](ExchangeCommands &commands) { commands.File_Import_Teams(); }};
    return h;
}

ExchangeCommands::ExchangeCommands(QWidget *window, PoolDocument &pool, Prompter &prompter, QObject *parent)
    : QObject(parent), window_(window), pool_(pool), prompter_(prompter), job_(new ExchangeJob(this)) {
    setObjectName(QStringLiteral("ExchangeCommands"));
}

ExchangeCommands::~ExchangeCommands() {
    // Cancel first so the wait is short, then wait so no work function is still filling staged
    // state when this object's members go.
    job_->cancel();
    job_->wait();
}

void ExchangeCommands::AddMenuHandlers() {
    // Wraps each member function as a handler that runs it and reports the command handled by
    // returning true.
    const auto bind = [this](const char *name, void (ExchangeCommands::*command)()) {
        MenuCommands::addHandler(window_, this, QLatin1String(name), [this, command] {
            (this->*command)();
            return true;
        });
    };
    bind("FileExportFile", &ExchangeCommands::ExportFileToText);
    bind("FileImportfromTextFile", &ExchangeCommands::FileImportfromTextFile);
    bind("UpdateBracketInfoFromTextFile", &ExchangeCommands::UpdateBracketInfoFromTextFile);
    bind("FileImportTHFile", &ExchangeCommands::FileImport2004orNewerFile);
    bind("FileGetTournamentTeams", &ExchangeCommands::GetTournamentTeams);
}

bool ExchangeCommands::isRunning() const {
    return job_->isRunning();
}

// ---------------------------------------------------------------- running

bool ExchangeCommands::run(const QString &label, std::function<void(const ImportControl &control)> work,
                           std::function<Notice()> done) {
    // A second run is refused before any dialog is made; the commands also check isRunning before
    // asking for a file.
    if (job_->isRunning())
        return false;
    // The range 0 to 1000 gives progress in tenths of a percent; the dialog's parent is the
    // window's top-level window, or none when the QPointer window_ has gone.
    auto *dialog =
        new QProgressDialog(label, QStringLiteral("Cancel"), 0, 1000, window_ ? window_->window() : nullptr);
    dialog->setObjectName(QStringLiteral("ExchangeProgress"));
    dialog->setWindowModality(Qt::WindowModal);
    // With auto-close and auto-reset off, reaching 1000 neither hides nor resets the dialog; only
    // the finished handler closes it.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setValue(0); // so that the shorter delay below replaces the default one
    // The dialog appears only when the run is expected to last longer than 400 ms.
    dialog->setMinimumDuration(400);
    dialog->setMinimumWidth(352);
    progress_ = dialog;
    // Cancel on the dialog cancels the job; its finished signal then arrives with canceled true.
    connect(dialog, &QProgressDialog::canceled, job_, &ExchangeJob::cancel);
    const QMetaObject::Connection progress =
        connect(job_, &ExchangeJob::progress, dialog, [dialog](qint64 doneCount, qint64 total) {
            // A total of zero is ignored to avoid dividing by it; e.g. 3 of 4 gives 750, and
            // qBound keeps a count past the total at 1000.
            if (total > 0)
                dialog->setValue(int(qBound(qint64(0), doneCount * 1000 / total, qint64(1000))));
        });
    // The finished connection is kept in a shared_ptr so the handler can disconnect itself; each
    // run makes and removes its own connections, so a later run's finish never calls an earlier
    // run's done.
    auto finished = std::make_shared<QMetaObject::Connection>();
    *finished =
        connect(job_, &ExchangeJob::finished, this, [this, dialog, progress, finished, done](bool canceled) {
            disconnect(progress);
            disconnect(*finished);
            dialog->close();
            dialog->deleteLater();
            // After Cancel done is never called, so the staged result is dropped, the pool stays
            // as it was and the empty Notice shows nothing.
            const Notice notice = canceled ? Notice{} : done();
            // The pool is free again before the manager reads the outcome.
            busy_.release();
            show(notice);
        });
    // The gate, when set, is held before the work starts and let go in the finished handler above.
    if (gate_)
        busy_ = gate_->hold();
    job_->start(std::move(work));
    return true;
}

void ExchangeCommands::show(const QString &message, const QString &explanation) const {
    TallyhouseGlobals::MsgBoxTh(prompter_, message, explanation);
}

void ExchangeCommands::show(const Notice &notice) const {
    // A Notice with an empty message shows nothing, whatever its explanation.
    if (!notice.message.isEmpty())
        show(notice.message, notice.explanation);
}

ExchangeCommands::Notice ExchangeCommands::noticeOf(const EntryImports::Report &report) {
    return {report.message, report.explanation};
}

QString ExchangeCommands::poolFolder() const {
    const QString file = pool_.store().theFile;
    // A pool never saved has no file, so it has no folder either: the empty string.
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

int ExchangeCommands::teamCount() const {
    return int(pool_.teams().size());
}

// ---------------------------------------------------------------- exports

void ExchangeCommands::exportEntries(
    const QString &extension, const QString &filterText, const QString &failedMessage,
    std::function<bool(const QString &path, const FileClass &store, const QList<EntryClass> &entries,
                       const QList<TeamClass> &teams, const ImportControl &control)>
        write) {
    // Checked before the save dialog, so nothing is asked while a run is in progress.
    if (isRunning())
        return;
    // The dialog starts in the pool file's folder with its name: a pool
    // never saved has neither.
    const QString poolFile = pool_.store().theFile;
    if (poolFile.isEmpty()) {
        show(failedMessage);
        return;
    }
    FileDialogs::Request request;
    request.kind = FileDialogs::Request::Kind::Save;
    request.parent = window_;
    request.title = EntryTabText::kDialogTitle;
    request.prompt = EntryTabText::kDialogPrompt;
    request.folder = poolFolder();
    request.suggestedName = suggestedName(poolFile, extension);
    request.nameFilters = filters(filterText);
    request.objectName = QStringLiteral("ExchangeSaveDialog");
    const QString path = FileDialogs::choose(request);
    if (path.isEmpty())
        return;
    // written is set by the work off the GUI thread and read by done after finished; it stays
    // false when the writer fails.
    auto written = std::make_shared<bool>(false);
    // The store, entries and teams are taken as values on the GUI thread, so the worker writes
    // from them and never reads the live pool.
    const FileClass store = pool_.store();
    const QList<EntryClass> entries = pool_.entries();
    const QList<TeamClass> teams = pool_.teams();
    run(
        QStringLiteral("Exporting Brackets..."),
        [=](const ImportControl &control) { *written = write(path, store, entries, teams, control); },
        [written, failedMessage] {
            // A successful export shows nothing; a failed one shows failedMessage without
            // explanation.
            return *written ? Notice{} : Notice{failedMessage, QString()};
        });
}

void ExchangeCommands::ExportFileToText() {
    exportEntries(QStringLiteral(".txt"), QStringLiteral("Text (Tab delimited);Excel"),
                  EntryTabText::kExportFailedMessage,
                  [](const QString &path, const FileClass &store, const QList<EntryClass> &entries,
                     const QList<TeamClass> &teams, const ImportControl &control) {
                      // The text is built first and written only if no Cancel came meanwhile, so a
                      // canceled export writes no file.
                      const QString text = EntryTabText::exportText(store, entries, teams, control);
                      return !control.canceled() && EntryTabText::writeFile(path, text);
                  });
}

void ExchangeCommands::ExportXMLFile() {
    exportEntries(QStringLiteral(".xml"), QStringLiteral("XML"), EntryXml::kFailedMessage,
                  [](const QString &path, const FileClass &store, const QList<EntryClass> &entries,
                     const QList<TeamClass> &teams,
                     const ImportControl &) { return EntryXml::ExportXMLFile(path, store, entries, teams); });
}

// ---------------------------------------------------------------- imports

void ExchangeCommands::readTabText(
    const QString &label, const QString &path,
    std::function<void(const QString &text, const ImportControl &control)> parse,
    std::function<EntryImports::Report()> commit) {
    // read stays false when readTextFile fails with StoreLimits::kMaxFileBytes as its limit; parse
    // then never runs and done reports TabImport::kFailedMessage.
    auto read = std::make_shared<bool>(false);
    run(
        label,
        [read, path, parse](const ImportControl &control) {
            QString text;
            *read = ImportedText::readTextFile(path, StoreLimits::kMaxFileBytes, text);
            if (*read)
                parse(text, control);
        },
        [this, read, commit] {
            if (!*read)
                return Notice{TabImport::kFailedMessage, QString()};
            // The commit runs on the GUI thread with the gate still held; only a report that
            // changed something rebuilds the entry list, with the bracket page shown.
            const EntryImports::Report report = commit();
            if (report.changed)
                emit poolEntriesChanged({}, true);
            return noticeOf(report);
        });
}

QString ExchangeCommands::chooseTabFile(const QString &title) const {
    // The open dialog starts in the default file folder, not in the pool's folder as the exports
    // do.
    return FileDialogs::chooseOpenFile(window_, title, TallyhouseGlobals::DefaultFileDirectory(),
                                       filters(QStringLiteral("Excel;Text (Tab delimited)")));
}

void ExchangeCommands::FileImportfromTextFile() {
    if (isRunning())
        return;
    const QString path = chooseTabFile(TabImport::kDialogTitle);
    if (path.isEmpty())
        return;
    PromptRequest question;
    question.message = TabImport::kAskMessage;
    question.explanation = TabImport::kAskExplanation;
    question.actionCaption = QStringLiteral("Append");
    question.alternateCaption = QStringLiteral("Overwrite");
    question.cancelCaption = QStringLiteral("Cancel");
    // Cancel stops before any file is read; the action button means Append and any other answer
    // Overwrite.
    const int answer = prompter_.ask(question);
    if (answer == Prompter::kCancel)
        return;
    const bool append = answer == Prompter::kAction;

    auto staged = std::make_shared<TabImport::Staged>();
    // The pick count comes from the first entry; QList::value(0) gives a default-constructed
    // EntryClass when the pool has no entries.
    const int games = pool_.entries().value(0).UBoundPicks();
    // The expected header is built on the GUI thread from the store and pick count, and the parse
    // off the thread checks the file against it.
    const QString header = EntryTabText::CreateImportExportHeader(pool_.store(), games);
    const int teams = teamCount();
    readTabText(
        QStringLiteral("Importing Brackets..."), path,
        [=](const QString &text, const ImportControl &control) {
            *staged = TabImport::ImportBracketsFromTextFile(text, u'\t', header, games, teams, control);
        },
        [this, staged, append] { return EntryImports::commitTabImport(pool_, std::move(*staged), append); });
}

void ExchangeCommands::UpdateBracketInfoFromTextFile() {
    if (isRunning())
        return;
    const QString path = chooseTabFile(TabUpdate::kDialogTitle);
    if (path.isEmpty())
        return;
    auto staged = std::make_shared<TabUpdate::Staged>();
    const int games = pool_.entries().value(0).UBoundPicks();
    // The known column names and the entries and teams are taken as values before the run, so the
    // update parse compares the file with them off the GUI thread.
    const QStringList known = EntryTabText::headerNames(pool_.store(), games);
    const QList<EntryClass> entries = pool_.entries();
    const QList<TeamClass> teams = pool_.teams();
    readTabText(
        QStringLiteral("Updating Brackets..."), path,
        [=](const QString &text, const ImportControl &control) {
            *staged =
                TabUpdate::UpdateBracketInfoFromTextFile(text, u'\t', known, games, entries, teams, control);
        },
        [this, staged] { return EntryImports::commitUpdate(pool_, std::move(*staged)); });
}

void ExchangeCommands::FileImport2004orNewerFile() {
    if (isRunning())
        return;
    const QString path = FileDialogs::chooseOpenFile(window_, PoolFileImport::kDialogTitle,
                                                     TallyhouseGlobals::DefaultFileDirectory(),
                                                     filters(PoolFileImport::kDialogFilter));
    if (path.isEmpty())
        return;
    auto staged = std::make_shared<PoolFileImport::Staged>();
    const int teams = teamCount();
    run(
        QStringLiteral("Importing Brackets..."),
        [=](const ImportControl &control) { *staged = PoolFileImport::Import_File(path, teams, control); },
        [this, staged] {
            const EntryImports::Report report = EntryImports::commitPoolFile(pool_, std::move(*staged));
            // Unlike the tab-delimited roads, a pool-file import rebuilds the entry list without
            // showing the bracket page.
            if (report.changed)
                emit poolEntriesChanged({}, false);
            return noticeOf(report);
        });
}

void ExchangeCommands::File_Import_Teams() {
    if (isRunning())
        return;
    const QString path =
        FileDialogs::chooseOpenFile(window_, kTeamsDialogTitle, TallyhouseGlobals::DefaultFileDirectory(),
                                    filters(QStringLiteral("All Files")));
    if (path.isEmpty())
        return;
    // Choosing a file counts as a change of the pool, even when the file is refused.
    pool_.markModified();
    QString text;
    // Read on the GUI thread without a run or the gate; an unreadable or oversized file shows
    // kTeamsFailedMessage, with the pool already marked modified.
    if (!ImportedText::readTextFile(path, kMaxTeamsFileBytes, text)) {
        show(kTeamsFailedMessage);
        return;
    }
    QString problem;
    // ImportTeams fills problem when it refuses the text, and it is shown as the explanation.
    if (!pool_.ImportTeams(text, &problem)) {
        show(PoolTeamsText::kNotValidMessage, problem);
        return;
    }
    // Only a successful import tells the bracket page to redraw.
    emit teamsImported();
}

void ExchangeCommands::GetTournamentTeams() {
    if (isRunning())
        return;
    // The question is asked only with two or more entries; a pool with one entry goes straight on,
    // and any answer but Yes stops.
    if (pool_.entries().size() > 1) {
        PromptRequest question;
        question.message = kHasBracketsMessage;
        question.icon = PromptRequest::Icon::Caution;
        question.actionCaption = QStringLiteral("Yes");
        question.cancelCaption = QStringLiteral("Cancel");
        if (prompter_.ask(question) != Prompter::kAction)
            return;
    }
    // A window set through setImportTeamsWindow takes precedence; without one the shared hook
    // runs, whose default is the teams file import.
    if (importTeamsWindow_)
        importTeamsWindow_();
    else
        hooks().openImportTeams(*this);
    // The command counts as a change of the pool, whatever the window did.
    pool_.markModified();
}

// ---------------------------------------------------------------- web entries

ExchangeCommands::Notice ExchangeCommands::finishWebEntries(const EntryImports::Report &report) {
    // The added entries become the selection, and the bracket page is shown.
    if (report.changed)
        emit poolEntriesChanged(report.added, true);
    return noticeOf(report);
}

void ExchangeCommands::readMail(
    const std::function<WebEntryMail::Outcome(WebEntryText::Reader &reader, const ImportControl &control)>
        &read,
    const QString &folder, const QString &fileName) {
    // Shared between work and done: the outcome and staged entries are filled off the GUI thread
    // and read on it after finished.
    struct State {
        WebEntryMail::Outcome outcome;
        WebEntryText::Staged staged;
    };
    auto state = std::make_shared<State>();
    const int teams = teamCount();
    run(
        QStringLiteral("Importing Web Entry Emails..."),
        [=](const ImportControl &control) {
            // The reader is made inside the work, off the GUI thread, from the team count taken
            // beforehand.
            WebEntryText::Reader reader(teams);
            state->outcome = read(reader, control);
            state->staged = reader.take();
        },
        [this, state, folder, fileName] {
            // A failed read reports kFailedMessage with the outcome's problem; the folder is not
            // stored and the pool is not changed.
            if (!state->outcome.ok)
                return Notice{WebEntryMail::kFailedMessage, state->outcome.problem};
            // The folder is stored whenever the read succeeded, even when it held no valid text.
            pool_.updateSettings(
                [&folder](FileClass &s) { PoolSettings::importWebEntryFolder.set(s, folder); });
            const QString skipped = WebEntryMail::skippedNote(state->outcome);
            // Only the single-file road, which passes a fileName, stops with a message naming the
            // file when it held no valid text; the folder road commits whatever was staged.
            if (!fileName.isEmpty() && state->outcome.validTexts == 0)
                return Notice{WebEntryMail::notValidMessage(fileName), skipped};
            EntryImports::Report report = EntryImports::commitWebEntries(pool_, std::move(state->staged));
            if (!skipped.isEmpty()) {
                // The messages that could not be read are named, with or without other news.
                if (report.message.isEmpty())
                    report.message = skipped;
                else
                    report.explanation = skipped;
            }
            return finishWebEntries(report);
        });
}

QString ExchangeCommands::mailFolder() const {
    // The folder last stored by readMail, where the mail folder and file dialogs start.
    return PoolSettings::importWebEntryFolder.get(pool_.store());
}

void ExchangeCommands::importEmailFolder() {
    if (isRunning())
        return;
    // An empty path means the folder dialog was closed without a choice.
    const QString folder = FileDialogs::chooseFolder(window_, WebEntryMail::kFolderDialogTitle, mailFolder());
    if (folder.isEmpty())
        return;
    readMail(
        [folder](WebEntryText::Reader &reader, const ImportControl &control) {
            return WebEntryMail::importFolder(folder, reader, control);
        },
        folder, QString());
}

void ExchangeCommands::importEmailFile() {
    if (isRunning())
        return;
    const QString path = FileDialogs::chooseOpenFile(window_, WebEntryMail::kFileDialogTitle, mailFolder(),
                                                     filters(QStringLiteral("All Files")));
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    readMail(
        [path](WebEntryText::Reader &reader, const ImportControl &control) {
            return WebEntryMail::importMailFile(path, reader, control);
        },
        info.absolutePath(), info.fileName());
}

void ExchangeCommands::importPastedText(const QString &text) {
    if (isRunning())
        return;
    // The pasted text is read and committed on the GUI thread, with no progress dialog and no
    // gate.
    WebEntryText::Reader reader(teamCount());
    QString problem;
    QString readAsLatin1;
    // readAsLatin1 is filled when the text was read that way; like the skipped note, it becomes
    // the message when the report has none, else the explanation.
    if (!WebEntryMail::importPasted(text, reader, &problem, &readAsLatin1)) {
        show(WebEntryMail::kPastedNotValidMessage, problem);
        return;
    }
    EntryImports::Report report = EntryImports::commitWebEntries(pool_, reader.take());
    if (!readAsLatin1.isEmpty()) {
        if (report.message.isEmpty())
            report.message = readAsLatin1;
        else
            report.explanation = readAsLatin1;
    }
    // Shown directly, since this road does not go through run.
    show(finishWebEntries(report));
}
