/*
 * Holds one pool: its settings store, team list, region names, entries (entry 0 is The Results)
 * and report definitions. OpenFileData reads and checks a file. InitializeAndLoadControls then
 * loads the lists into local copies, converting earlier editions, and moves them into the members
 * only when every read succeeded. SaveFile writes the lists back into the store before writing the
 * file. Edits go through changed or madeStale, which set scoresStale_ and reportsStale_ and mark
 * the pool unsaved. bringUpToDate and rescore then work out eliminations, teams left and scores,
 * in that order, and signals tell views which entry, the results or the list changed.
 */
#include "core/pool/PoolDocument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

#include "core/baselines/Baselines.h"
#include "core/exchange/PoolTeamsText.h"
#include "core/model/BracketCheck.h"
#include "core/model/ModelGlobals.h"
#include "core/model/PoolRecords.h"
#include "core/model/PoolSettings.h"
#include "core/model/Possibilities.h"
#include "core/model/ScoringSystemClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/BusyGate.h"
#include "core/platform/Http.h"
#include "core/platform/Progress.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolConversion.h"
#include "core/pool/ResultsReply.h"
#include "core/reports/ReportRecords.h"
#include "core/resources/ResourceText.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/store/ThCrypt.h"
#include "core/teams/TeamsLayout.h"
#include "core/webdb/MakerServer.h"

namespace {
const QString kPoolEntries = QStringLiteral("Pool Entries");
const QString kPoolTeams = QStringLiteral("Pool Teams");
// Written at each save, read by nobody.
const QString kFileCreatedDate = QStringLiteral("File Created Date");
const QString kDateModified = QStringLiteral("Date Modified");
const QString kPoolExtension = QStringLiteral(".thl");
const QString kLoadError = QStringLiteral("ERROR: Problem in InitializeAndLoadControls function.");
constexpr int kCurrentGames = TallyhouseGlobals::kAppNumberOfGames;
constexpr int kEarlierGames = 64;
// A team list whose highest index is 65 marks a pool of the earlier edition, whose entries were
// written with kEarlierGames picks each.
constexpr int kEarlierTeamUpperBound = 65;

QString textResource(const QString &name) {
    return Resources::text(name);
}

QString cutOrChanged(const QString &problem) {
    return problem +
           QStringLiteral(" The file was cut short or changed. It was not opened, and it has not been "
                          "changed.");
}

// The defaults file as read, with its report definitions. It is read again
// only when its text changes (tests look resources up elsewhere): reading it
// takes longer than opening most pools.
struct ReadDefaults {
    bool read = false;
    QString text;
    FileClass store;
    QList<ReportClass> reports;
};

const ReadDefaults &readDefaults() {
    // The cache lives for the whole program, and a reference returned earlier shows the new
    // contents once a later call reads a changed text. Line ends are dropped before parsing, as
    // for a pool file.
    static ReadDefaults kept;
    const QString text = PoolDocument::defaultPreferencesText();
    if (!kept.read || text != kept.text) {
        kept.read = true;
        QString lines = text;
        lines.remove(u'\n');
        kept.text = text;
        kept.store = FileClass(lines, nullptr, false);
        kept.reports.clear();
        ReportRecords::Get_Report_Array(kept.store, QStringLiteral("Reports"), kept.reports);
    }
    return kept;
}
} // namespace

// The Prompter is held by reference and must outlive the document.
PoolDocument::PoolDocument(Prompter &prompter, QObject *parent) : QObject(parent), prompter_(prompter) {}

PoolDocument::~PoolDocument() = default;

QString PoolDocument::applicationVersion() {
    const QString version = QCoreApplication::applicationVersion();
    // When the application has no version set, "1.0.0" is what saved pools record.
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

qint32 PoolDocument::getNextID(FileClass &store) {
    return TallyhouseGlobals::getNextID(store);
}

QString PoolDocument::defaultPreferencesText() {
    return textResource(QStringLiteral("DefaultPreferences.txt"));
}

// ---------------------------------------------------------------- reading

QString PoolDocument::notCompatibleMessage(const QString &path) {
    return QFileInfo(path).fileName() + QStringLiteral(" is not a compatible Tallyhouse File.\n\n") +
           QStringLiteral(
               "If this is a 'Teams' file (*.tms), create a new Tallyhouse file and the select File->Get "
               "Tournament Teams.. menu item to import this file.");
}

PoolDocument::OpenResult PoolDocument::OpenFileData(const QString &path) {
    message_.clear();
    explanation_.clear();
    touched();
    // The store is emptied before reading, so a missing or unreadable file returns with an empty
    // store, while teams_, entries_ and reports_ keep what they held.
    store_ = FileClass();
    OpenResult result;

    const ThCrypt::ReadResult read = ThCrypt::ReadFile(path);
    bool plainText = false;
    QString text;
    // A container's text and a file that is no container both go on. Only the latter counts as
    // plain text, which later brings in the default reports and style sheets.
    switch (read.status) {
    case ThCrypt::ReadResult::Status::Text:
        text = read.text;
        break;
    case ThCrypt::ReadResult::Status::NotAContainer:
        text = read.text;
        plainText = true;
        break;
    case ThCrypt::ReadResult::Status::Missing:
    case ThCrypt::ReadResult::Status::Unreadable:
        result.status = OpenStatus::Unreadable;
        result.message = read.message;
        result.explanation = read.explanation;
        return result;
    }
    // Line ends are removed before the end check and the parse, so both see the joined text.
    text.remove(u'\n');
    // Every damaged path empties the store again and gives the same unreadable-file message, with
    // the specific problem in the explanation.
    const auto damaged = [this, &result](const QString &problem) {
        store_ = FileClass();
        result.status = OpenStatus::Damaged;
        result.message = ThCrypt::fileUnreadableMessage();
        result.explanation = cutOrChanged(problem);
        return result;
    };
    // A container always ends its text with a line end: one cut inside a line
    // is damaged, whether or not the cut left the program's name.
    QString problem;
    if (!ThCrypt::textEndIsWhole(read, text, &problem))
        return damaged(problem);
    store_ = FileClass(text, progress_, true);
    // A check line that an earlier edition kept as a setting checks nothing any more.
    store_.DeletePref(QLatin1String(ThCrypt::kCheckKey));
    // The path is stored absolute, so canSaveInPlace and the window title do not depend on the
    // working folder.
    store_.theFile = QFileInfo(path).absoluteFilePath();

    // The stored application name must contain the expected name in any letter case. A store that
    // lacks it is no pool and keeps no file name.
    if (!PoolSettings::applicationName.get(store_).contains(QLatin1String("Tallyhouse"),
                                                            Qt::CaseInsensitive)) {
        store_.theFile.clear();
        result.status = OpenStatus::NotAPool;
        result.message = notCompatibleMessage(path);
        return result;
    }
    // A file without the check line (an earlier edition, or plain text) is
    // opened only when it is whole as far as it can tell.
    if (!read.checked &&
        !PoolRecords::wholeWithoutCheckLine(text, store_, kPoolTeams, kPoolEntries, &problem))
        return damaged(problem);
    // A plain text pool takes the default report definitions and style
    // sheets; only once it is known to be a whole pool, as the defaults take
    // longer to read than most files that are none.
    if (plainText)
        GetDefaultPreferences();

    // A pool without a results name takes one from the last segment of the results URL, cut at the
    // first ".txt": "a/b/Scores.txt" gives "Scores". A URL without "/" is taken whole, since
    // lastIndexOf then returns -1.
    if (PoolSettings::resultsDbName.get(store_).isEmpty()) {
        QString name = PoolSettings::theResultsUrl.get(store_);
        name = name.mid(name.lastIndexOf(u'/') + 1);
        const qsizetype ext = name.indexOf(QStringLiteral(".txt"));
        if (ext >= 0)
            name.truncate(ext);
        PoolSettings::resultsDbName.set(store_, name);
    }

    if (!InitializeAndLoadControls()) {
        // In a file without the check line a damaged record is a file
        // changed since it was written.
        if (!read.checked)
            return damaged(explanation_);
        // This branch keeps the parsed store but drops the file name, so the pool cannot be saved
        // in place over the file it came from.
        store_.theFile.clear();
        result.status = OpenStatus::Damaged;
        result.message = message_;
        result.explanation = explanation_;
        return result;
    }
    reports_.clear();
    // Definitions that cannot be read are left in the store as they stand.
    reportsLoaded_ = ReportRecords::Get_Report_Array(store_, QStringLiteral("Reports"), reports_);
    untitledEarlier_ = false;

    // A missing version falls back to this application's own. The test compares text, not numbers:
    // any version sorting below "0.0.0" clears the file name, which forces a save under a new name
    // and gives the earlier untitled window title.
    const QString version = PoolSettings::applicationVersion.get(store_, applicationVersion());
    if (QString::compare(version, QStringLiteral("0.0.0"), Qt::CaseInsensitive) < 0) {
        store_.theFile.clear();
        untitledEarlier_ = true;
    }
    // An opened pool is scored.
    rescore();
    result.status = OpenStatus::Opened;
    return result;
}

int PoolDocument::storedPage() const {
    const int page = PoolSettings::pagePanelValue.get(store_);
    // Pages 1 and 2 and anything outside 0-5 open on page 0, and SaveFile likewise stores page 1
    // as 0. Example: 4 gives 4, while 2 and 7 give 0.
    if (page == 1 || page == 2 || page < 0 || page > 5)
        return 0;
    return page;
}

QString PoolDocument::windowTitle() const {
    if (store_.theFile.isEmpty())
        return untitledEarlier_ ? QStringLiteral("Tallyhouse 2014: Untitled") : QStringLiteral("Untitled");
    return Globals::nameWithoutExtension(store_.theFile);
}

void PoolDocument::GetDefaultPreferences() {
    touched();
    const ReadDefaults &read = readDefaults();
    const FileClass &defaults = read.store;
    // The defaults' report definitions replace reports_ and go into the store, so a later save
    // keeps them.
    reports_ = read.reports;
    reportsLoaded_ = true;
    ReportRecords::Set_Report_Array(store_, QStringLiteral("Reports"), reports_);
    for (const char *sheet : {"MasterStyles", "BracketStyles"}) {
        const QString key = QLatin1String(sheet) + QStringLiteral(".css");
        // Each style sheet key, such as "MasterStyles.css", takes the defaults file's text when it
        // has that key, else the numbered resource "MasterStyles1.css".
        const QString fallback = textResource(QLatin1String(sheet) + QStringLiteral("1.css"));
        store_.SetString(key, defaults.HasKey(key) ? defaults.GetString(key, QString()) : fallback);
    }
}

void PoolDocument::fillMissingSettings() {
    QString text = defaultPreferencesText();
    text.remove(u'\n');
    // Parsed afresh here, without the readDefaults cache.
    const FileClass defaults(text, nullptr, false);
    // Every pool setting the pool lacks, as the defaults file gives it.
    for (const PoolSettings::Setting &setting : PoolSettings::all()) {
        if (setting.page == PoolSettings::Page::None)
            continue; // kept by the window that uses it, absent until then
        const QString key = QLatin1String(setting.key);
        // A double array counts as present when its count key is, any other setting by its own
        // key. A missing setting comes from the defaults file where that file has it, else from
        // the built-in default.
        const QString present =
            setting.type == PoolSettings::Type::DoubleArray ? FileClass::countKey(key) : key;
        if (store_.HasKey(present))
            continue;
        if (defaults.HasKey(present))
            PoolSettings::copySetting(defaults, store_, setting);
        else
            PoolSettings::writeDefault(store_, setting);
    }
}

bool PoolDocument::InitializeAndLoadControls() {
    // A pool without a tiebreaker key keeps the value the document already held.
    tiebreaker_ =
        store_.HasKey(PoolSettings::tiebreaker.name()) ? PoolSettings::tiebreaker.get(store_) : tiebreaker_;

    QList<double> payouts = PoolSettings::defaultDoubles(PoolSettings::payoutPercentages);
    QString problem;
    if (!PoolSettings::payoutPercentages.read(store_, payouts, &problem)) {
        message_ = kLoadError;
        explanation_ = problem;
        return false;
    }
    // The number of payout places always follows the number of percentages read, and it sizes each
    // entry's finish list below.
    PoolSettings::payoutPlaces.set(store_, qint32(payouts.size()));

    // Teams, regions and entries are read into copies and moved into the members only at the end,
    // so a failed load leaves the document's lists as they were. A problem text counts as a
    // failure even when the read itself reports success.
    QList<TeamClass> teams = teams_;
    problem.clear();
    if (!PoolRecords::Get_TH_Array_Team(store_, kPoolTeams, teams, &problem) || !problem.isEmpty()) {
        message_ = kLoadError;
        explanation_ = problem;
        return false;
    }
    QStringList regions = regionNames_;
    if (!store_.GetArrayString(PoolRecords::kRegionNames, regions, &problem)) {
        message_ = kLoadError;
        explanation_ = problem;
        return false;
    }
    // Five region names are always kept, padded with empty text.
    while (regions.size() < 5)
        regions.append(QString());

    // An earlier-edition pool (65 teams) stored 64 picks per entry.
    const bool earlierEdition = teams.size() - 1 == kEarlierTeamUpperBound;
    // Entries are read with the number of picks that the team count implies: 64 for a 65-team
    // pool, otherwise the current count.
    const int storedGames = earlierEdition ? kEarlierGames : kCurrentGames;
    QList<EntryClass> entries = entries_;
    problem.clear();
    if (!PoolRecords::Get_TH_Array_Entry(store_, kPoolEntries, entries, &problem, storedGames) ||
        !problem.isEmpty()) {
        // A pool is opened whole or not at all: saving a half-read pool would lose the rest.
        message_ = kLoadError;
        explanation_ = problem;
        return false;
    }
    // A pool with no entries gets The Results, since every later step treats entry 0 as the key.
    if (entries.isEmpty()) {
        EntryClass results;
        results.name = QStringLiteral("The Results");
        entries.append(results);
    }

    if (earlierEdition)
        PoolConversion::Check2011Compatibility(store_, teams, entries);
    else if (teams.size() - 1 < 68)
        PoolConversion::PadTeams(teams); // no team list yet; the picks stay where they are
    // Every entry holds the current number of games from here on.
    for (EntryClass &entry : entries) {
        // Entries shorter than the current game count are padded with empty, uncorrected picks.
        // Longer ones are left as read.
        while (entry.UBoundPicks() < kCurrentGames) {
            entry.picksAppend(0);
            entry.correctPicks.append(false);
        }
    }

    const qint32 places = PoolSettings::payoutPlaces.get(store_);
    // finish holds one item more than the payout places, which are clamped to 0-1000. Example: 3
    // places give 4 items, and a negative count gives 1.
    for (EntryClass &entry : entries)
        entry.finish.resize(qBound(0, places, 1000) + 1);

    // The pick colours are process-wide, follow the last pool loaded, and default to what they
    // already held.
    TallyhouseGlobals::kDontCountPickColor =
        PoolSettings::dontCountPickColor.get(store_, TallyhouseGlobals::kDontCountPickColor);
    TallyhouseGlobals::kCorrectPickColor =
        PoolSettings::correctPickColor.get(store_, TallyhouseGlobals::kCorrectPickColor);

    teams_ = std::move(teams);
    regionNames_ = std::move(regions);
    entries_ = std::move(entries);
    // The loaded lists have no scores yet. OpenFileData and OpenNewFile both rescore right after
    // loading.
    scoresStale_ = true;
    reportsStale_ = true;
    return true;
}

// ---------------------------------------------------------------- new pool

void PoolDocument::OpenNewFile(const QString &teamsText) {
    touched();
    teams_ = {TeamClass()};
    QString problem;
    // An invalid teams text is reported, but the new pool is still built with whatever the import
    // left.
    if (!PoolTeamsText::importPoolTeams(teamsText, store_, teams_, regionNames_,
                                        MakerServer::url(QStringLiteral("TournamentResults/")), &problem))
        TallyhouseGlobals::MsgBoxTh(prompter_, PoolTeamsText::kNotValidMessage, problem);

    EntryClass results(kCurrentGames);
    results.ID = getNextID(store_);
    results.name = QStringLiteral("The Results");
    entries_ = {results};
    // The Results goes into the store, not only into entries_, because InitializeAndLoadControls
    // reads the entries from the store.
    PoolRecords::Set_TH_Array_Entry(store_, kPoolEntries, entries_);
    store_.theFile.clear();
    GetDefaultPreferences();
    // Settings are filled before the load for the same reason: payouts and the other settings it
    // reads must already be in the store.
    fillMissingSettings();
    if (!InitializeAndLoadControls())
        TallyhouseGlobals::MsgBoxTh(prompter_, message_, explanation_);
    rescore();
    SetSaved(false);
}

// ---------------------------------------------------------------- saving

QString PoolDocument::suggestedSaveName() const {
    const QString base =
        store_.theFile.isEmpty() ? QStringLiteral("Untitled") : Globals::nameWithoutExtension(store_.theFile);
    return base + kPoolExtension;
}

QString PoolDocument::withPoolExtension(const QString &path) {
    // The extension check ignores case: "pool" becomes "pool.thl", "Pool.THL" stays as it is, and
    // an empty path stays empty.
    if (path.isEmpty() || path.endsWith(kPoolExtension, Qt::CaseInsensitive))
        return path;
    return path + kPoolExtension;
}

bool PoolDocument::canSaveInPlace() const {
    // Only a pool whose file name ends in the pool extension, in any case, is saved over. A pool
    // opened from another extension needs a new name.
    return !store_.theFile.isEmpty() &&
           store_.theFile.right(4).compare(kPoolExtension, Qt::CaseInsensitive) == 0;
}

PoolDocument::SaveStatus PoolDocument::SaveFile(const QString &path, const WindowState &window,
                                                BusyGate *gate) {
    message_.clear();
    explanation_.clear();
    const QFileInfo target(path);
    bool writable = false;
    AtomicFile::Result written;
    {
        // The messages below are shown once the gate is let go.
        const BusyGate::Hold held =
            gate ? gate->hold(QStringLiteral("the save of the pool")) : BusyGate::Hold();
        // The lists and window state go into the store before it is serialised, and the store
        // keeps them even when the write later fails.
        PoolRecords::Set_TH_Array_Entry(store_, kPoolEntries, entries_);
        // A window that reports no splitter position keeps the stored one.
        PoolSettings::splitterDatabasePosition.set(
            store_, window.splitterDatabase.value_or(PoolSettings::splitterDatabasePosition.get(store_)));
        if (reportsLoaded_)
            ReportRecords::Set_Report_Array(store_, QStringLiteral("Reports"), reports_);
        PoolSettings::applicationVersion.set(store_, applicationVersion());
        if (window.bounds)
            PoolSettings::bracketWindow.set(store_, window.bounds);
        // Page 1 is stored as 0, matching storedPage.
        PoolSettings::pagePanelValue.set(store_, window.page == 1 ? 0 : window.page);

        const QDateTime now = QDateTime::currentDateTime();
        // The created date is written once per pool, guarded by its own flag. The modified date is
        // written at every save.
        if (!PoolSettings::fileCreatedDateHasBeenSet.get(store_)) {
            store_.SetDate(kFileCreatedDate, now);
            PoolSettings::fileCreatedDateHasBeenSet.set(store_, true);
        }
        store_.SetDate(kDateModified, now);
        PoolSettings::applicationName.set(store_, QStringLiteral("Tallyhouse 2014"));

        // An existing target must be a writable file, and a new one needs an existing, writable
        // folder. An empty path is never writable and leads to NeedsSaveAs.
        writable = !path.isEmpty() && (target.exists() ? target.isFile() && target.isWritable()
                                                       : QFileInfo(target.absolutePath()).isDir() &&
                                                             QFileInfo(target.absolutePath()).isWritable());
        if (writable) {
            written =
                ThCrypt::WriteContainerFile(store_.WriteDataString(progress_), target.absoluteFilePath());
            // The file name, the untitled flag and the saved state change only after a successful
            // write.
            if (written.ok()) {
                store_.theFile = target.absoluteFilePath();
                untitledEarlier_ = false;
                SetSaved(true);
            }
        }
    }
    if (!writable) {
        message_ =
            QStringLiteral("File does not exist or file is not writeable.\n\nyou will need to resave the "
                           "file to another location.");
        TallyhouseGlobals::MsgBoxTh(prompter_, message_, QString());
        return SaveStatus::NeedsSaveAs;
    }
    if (!written.ok()) {
        // The old file is untouched and the pool stays modified.
        ThCrypt::ShowNotCreated(written, target.absoluteFilePath(), prompter_);
        message_ = ThCrypt::fileNotCreatedMessage();
        return SaveStatus::Failed;
    }
    return SaveStatus::Saved;
}

void PoolDocument::SetSaved(bool saved) {
    saved_ = saved;
    emit savedChanged(saved);
}

// ---------------------------------------------------------------- changes

void PoolDocument::changed(Stale stale) {
    // Staleness is recorded before the saved state changes, so savedChanged is emitted with the
    // flags already set.
    madeStale(stale);
    SetSaved(false);
}

void PoolDocument::madeStale(Stale stale) {
    touched();
    // Stale::Scores does not set reportsStale_ here. bringUpToDate and CalculateAllScores set it
    // once the scores are worked out.
    if (stale == Stale::Scores) {
        // Counts of places made with other results, picks or scoring are no
        // figures for the pool as it now is.
        forgetPossibilities();
        scoresStale_ = true;
    } else if (stale == Stale::Reports)
        reportsStale_ = true;
    if (stale != Stale::Nothing)
        emit becameStale();
}

namespace {
// What a settings edit changed: whether it changed any stored value, and what
// that makes stale.
struct SettingsEdit {
    bool changed = false;
    PoolSettings::Stale stale = PoolSettings::Stale::Nothing;
};

SettingsEdit recordSettingsEdit(FileClass &store, const std::function<void(FileClass &)> &edit) {
    // Only the keys the edit wrote or deleted are compared with what they held.
    // The store keeps one journal at a time: an edit writes the store it is
    // given and starts no other change of the document.
    FileClass::Journal journal;
    {
        // The destructor stops the recording even when edit throws, so the store never keeps a
        // journal that points at this local one.
        struct Recording {
            FileClass &store;
            ~Recording() { store.stopRecording(); }
        } recording{store};
        store.record(&journal);
        edit(store);
    }
    // What the change makes stale follows from the keys it changed; a store
    // replaced as a whole may have changed anything.
    SettingsEdit result;
    // After that, each journalled key whose value now differs from before counts as a change. A
    // key written back with its old value counts as no change, and the loop stops as soon as the
    // result is Scores.
    if (journal.replaced)
        result = {true, PoolSettings::Stale::Scores};
    for (auto it = journal.before.cbegin();
         it != journal.before.cend() && result.stale != PoolSettings::Stale::Scores; ++it)
        if (store.storedValue(it.key()) != it.value())
            result = {true, std::max(result.stale, PoolSettings::staleness(it.key()))};
    return result;
}
} // namespace

void PoolDocument::changeSettings(const std::function<void(FileClass &)> &edit) {
    // The pool is marked unsaved even when the edit changed no stored value.
    changed(recordSettingsEdit(store_, edit).stale);
}

void PoolDocument::updateSettings(const std::function<void(FileClass &)> &edit) {
    // The pool is marked unsaved only when some stored value actually differs.
    const SettingsEdit result = recordSettingsEdit(store_, edit);
    if (result.changed)
        changed(result.stale);
}

void PoolDocument::rememberSettings(const std::function<void(FileClass &)> &edit) {
    // Stale as the table says, like any other write of a setting; only the
    // pool is not marked modified. A value nothing is worked out from (a
    // splitter, a window's bounds) leaves the revision where it is, so a
    // report refresh under way is not redone for it.
    const Stale stale = recordSettingsEdit(store_, edit).stale;
    if (stale != Stale::Nothing)
        madeStale(stale);
}

// ---------------------------------------------------------------- entries

const EntryClass *PoolDocument::entry(int index) const {
    current();
    // The pointer points into entries_ and holds only until the list is next changed.
    return validIndex(index) ? &entries_.at(index) : nullptr;
}

void PoolDocument::entryListChanged() {
    // Scores, standings and the possibilities all depend on which entries there are.
    reportsStale_ = true;
    madeStale(Stale::Scores);
    SetSaved(false);
    emit entriesChanged();
}

void PoolDocument::entryEdited(int index, Stale stale) {
    changed(stale);
    if (index == 0)
        emit resultsChanged();
    else
        emit entryChanged(index);
}

EntryClass PoolDocument::blankEntry(const QString &name, bool ziviRaz) const {
    EntryClass entry(kCurrentGames);
    entry.name = name;
    entry.ziviRaz = ziviRaz;
    // A new entry's finish list takes the size of The Results' list, which
    // InitializeAndLoadControls set from the payout places.
    if (!entries_.isEmpty())
        entry.finish.resize(entries_.at(0).finish.size());
    return entry;
}

int PoolDocument::AddEntry(const QString &name, bool ziviRaz) {
    return AddEntries({blankEntry(name, ziviRaz)});
}

int PoolDocument::AddEntries(const QList<EntryClass> &entries) {
    if (entries.isEmpty())
        return -1;
    // Returns the index of the first added entry, or -1 when none was given.
    const int first = int(entries_.size());
    entries_.reserve(entries_.size() + entries.size());
    for (const EntryClass &entry : entries) {
        entries_.append(entry);
        // Each added entry gets a fresh ID, so a copy made by DuplicateEntry never shares its
        // source's ID.
        entries_.last().ID = getNextID(store_);
    }
    entryListChanged();
    return first;
}

int PoolDocument::DuplicateEntry(int index, const QString &name) {
    if (!validIndex(index))
        return -1;
    EntryClass copy;
    TallyhouseGlobals::CopyEntry(entries_.at(index), copy);
    copy.name = name;
    return AddEntries({copy});
}

void PoolDocument::DeleteEntries(QList<int> indexes) {
    // Descending order with duplicates removed keeps the lower indexes valid after each removal:
    // [2, 5, 2] removes 5, then 2. Index 0, The Results, is never removed, and the list-changed
    // signals fire even when nothing was.
    std::sort(indexes.begin(), indexes.end(), std::greater<int>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (int index : indexes)
        if (index >= 1 && index < entries_.size())
            entries_.removeAt(index);
    entryListChanged();
}

void PoolDocument::ReplaceEntries(const QList<EntryClass> &entries) {
    // The given list replaces everything, The Results included, and no new IDs are assigned.
    entries_ = entries;
    entryListChanged();
}

void PoolDocument::SetEntry(int index, const EntryClass &entry, Stale stale) {
    SetEntries({index}, {entry}, stale);
}

void PoolDocument::SetEntries(const QList<int> &indexes, const QList<EntryClass> &entries, Stale stale) {
    // The whole change is made before anyone hears of it: a reader woken by
    // the first entry's signal works the scores out from all of them.
    const qsizetype count = std::min(indexes.size(), entries.size());
    for (qsizetype i = 0; i < count; ++i)
        if (validIndex(indexes.at(i)))
            entries_[indexes.at(i)] = entries.at(i);
    changed(stale);
    for (qsizetype i = 0; i < count; ++i) {
        const int index = indexes.at(i);
        if (!validIndex(index))
            continue;
        if (index == 0)
            emit resultsChanged();
        else
            emit entryChanged(index);
    }
}

void PoolDocument::SetPick(int entryIndex, int game, qint32 team) {
    // Games run from 1 to the entry's UBoundPicks; game 0 and games out of range are ignored.
    if (!validIndex(entryIndex) || game < 1 || game > entries_.at(entryIndex).UBoundPicks())
        return;
    entries_[entryIndex].setPicks(game, team);
    entryEdited(entryIndex, Stale::Scores);
}

void PoolDocument::SetEntryName(int index, const QString &name) {
    if (!validIndex(index))
        return;
    entries_[index].name = name;
    entryEdited(index, Stale::Reports);
}

void PoolDocument::SetEntryEmail(int index, const QString &email) {
    if (!validIndex(index))
        return;
    entries_[index].email = email;
    entryEdited(index, Stale::Reports);
}

void PoolDocument::SetEntryInfo(int index, int field, const QString &text) {
    if (!validIndex(index) || field < 0)
        return;
    QStringList &info = entries_[index].info;
    // The info list grows with empty fields up to the one named: field 3 on a one-item list makes
    // it four items long.
    while (info.size() <= field)
        info.append(QString());
    info[field] = text;
    entryEdited(index, Stale::Reports);
}

void PoolDocument::SetEntryTie(int index, const QString &tie) {
    if (!validIndex(index))
        return;
    entries_[index].tie = tie;
    entryEdited(index, Stale::Scores);
}

void PoolDocument::SetFlag(const QList<int> &indexes, Flag flag, bool on) {
    for (int index : indexes) {
        if (!validIndex(index))
            continue;
        EntryClass &entry = entries_[index];
        switch (flag) {
        case Flag::ZiviRaz:
            entry.ziviRaz = on;
            break;
        case Flag::Bogus:
            entry.bogus = on;
            break;
        case Flag::Paid:
            entry.paid = on;
            break;
        }
        BackgroundTask::yield();
    }
    // Paid changes only the reports; the other flags change the scores.
    changed(flag == Flag::Paid ? Stale::Reports : Stale::Scores);
    for (int index : indexes)
        if (validIndex(index)) {
            if (index == 0)
                emit resultsChanged();
            else
                emit entryChanged(index);
        }
}

// ---------------------------------------------------------------- teams, regions and reports

void PoolDocument::SetTeams(const QList<TeamClass> &teams, const QStringList &regionNames) {
    teams_ = teams;
    regionNames_ = regionNames;
    // The lists are written to the store at once, so a save with no further edits keeps them.
    PoolRecords::Set_TH_Array_Team(store_, kPoolTeams, teams_);
    store_.SetArrayString(PoolRecords::kRegionNames, regionNames_);
    changed(Stale::Scores);
}

bool PoolDocument::ImportTeams(const QString &teamsText, QString *problem) {
    // The whole text is read and checked first: an invalid text changes nothing.
    const std::optional<PoolTeamsText::Staged> staged = PoolTeamsText::parse(teamsText, problem);
    if (!staged)
        return false;
    PoolTeamsText::apply(*staged, store_, teams_, regionNames_,
                         MakerServer::url(QStringLiteral("TournamentResults/")));
    // A new field starts without results.
    if (!entries_.isEmpty())
        entries_[0].ZeroPicksArray();
    // A new field clears The Results and counts as a change of the entry list, so scores and
    // reports are worked out again.
    entryListChanged();
    emit resultsChanged();
    return true;
}

bool PoolDocument::ApplyTeamsChange(const TeamsChange &change) {
    teams_ = change.teams;
    regionNames_ = change.regionNames;
    while (regionNames_.size() < 5)
        regionNames_.append(QString());
    PoolRecords::Set_TH_Array_Team(store_, kPoolTeams, teams_);
    store_.SetArrayString(PoolRecords::kRegionNames, regionNames_);
    // The previous First Four text is read before the new one is stored, so picks can be moved
    // from the old targets to the new. The result reports whether any pick moved.
    const QString stored = TallyhouseGlobals::FirstFourIndexes(store_);
    const bool moved =
        TeamsLayout::EliminateFirstFourFromPicks(entries_, stored, change.firstFour, change.firstFourOn);
    PoolSettings::firstFourNextTeamIndexes.set(store_, change.firstFour);
    PoolSettings::displayFirstFourOnTop.set(store_, change.displayFirstFourOnTop);
    changed(Stale::Scores);
    reportsStale_ = true;
    emit resultsChanged();
    emit entriesChanged();
    return moved;
}

bool PoolDocument::SetBaselines(const QList<QStringList> &histories, const QStringList &rows) {
    // Takes one history per entry after The Results; any other count changes nothing and returns
    // false. An empty history is stored as one empty item.
    if (histories.size() != entries_.size() - 1)
        return false;
    for (qsizetype i = 0; i < histories.size(); ++i) {
        QStringList base = histories.at(i);
        if (base.isEmpty())
            base.append(QString());
        entries_[i + 1].base = base;
    }
    Baselines::storeRows(store_, rows);
    changed(Stale::Reports);
    return true;
}

void PoolDocument::SetReports(const QList<ReportClass> &reports) {
    // Unlike setReports, this also marks the reports stale.
    reports_ = reports;
    reportsLoaded_ = true;
    changed(Stale::Reports);
}

// ---------------------------------------------------------------- derived state

void PoolDocument::setTeamSlot(qint32 teamId, int slot) {
    if (teamId >= 0 && teamId < teams_.size())
        teams_[teamId].buttonIndex = slot;
}

void PoolDocument::setTeamEliminated(qint32 teamId, bool eliminated) {
    if (teamId >= 0 && teamId < teams_.size())
        teams_[teamId].eliminated = eliminated;
}

void PoolDocument::ScoreEntry(int index, const BracketTopology &topology) {
    if (!validIndex(index))
        return;
    // A fresh engine reads the current Results, settings and wiring.
    const ScoringSystemClass engine(entries_.at(0), teams_, scoringSettings(), topology);
    entries_[index].UpdateScores(engine);
}

bool PoolDocument::applyPossibilities(const Possibilities::Result &result) {
    if (!Possibilities::Apply(result, entries_))
        return false;
    // Possibilities count as calculated only when Apply accepts the result, and the reports then
    // need redoing.
    possibilitiesCalculated_ = true;
    reportsStale_ = true;
    return true;
}

void PoolDocument::forgetPossibilities() {
    Possibilities::Forget(entries_);
    possibilitiesCalculated_ = false;
}

// ---------------------------------------------------------------- recalculation

BracketTopology PoolDocument::topology() const {
    return BracketTopology::fromFirstFourText(TallyhouseGlobals::FirstFourIndexes(store_));
}

ScoringSettings PoolDocument::scoringSettings() const {
    return ScoringSettings::fromStore(store_);
}

void PoolDocument::ensureScoringSystem() {
    if (entries_.isEmpty())
        return;
    if (!scoringSystem_)
        scoringSystem_ =
            std::make_unique<ScoringSystemClass>(entries_.at(0), teams_, scoringSettings(), topology());
}

void PoolDocument::CalculateAllScores() {
    // Possibilities are forgotten first, as they were counted from the scores about to be
    // replaced.
    forgetPossibilities();
    if (entries_.isEmpty())
        return;
    ensureScoringSystem();
    // The engine keeps a copy of the key and the settings: bring both up to date.
    scoringSystem_->SetTeams(teams_);
    scoringSystem_->SetKey(entries_.at(0));
    scoringSystem_->SetTopology(topology());
    scoringSystem_->SetPrefs(scoringSettings());
    const QString problem = scoringSystem_->ScoreAllEntries(entries_);
    if (!problem.isEmpty()) {
        // A scoring problem is shown and scoresStale_ stays as it was. Called from bringUpToDate,
        // the flag is already false, so the message does not come back at the next read.
        TallyhouseGlobals::MsgBoxTh(prompter_, problem, QString());
        return;
    }
    scoresStale_ = false;
    reportsStale_ = true;
}

void PoolDocument::bringUpToDate() {
    if (!scoresStale_)
        return;
    // Current from here on, even when the scoring settings have a problem:
    // its message is shown once for the change, not again at every read
    // (nor by a read made while it is shown).
    scoresStale_ = false;
    reportsStale_ = true;
    // Eliminations are marked before UpdateTeamsLeft counts them.
    markEliminated();
    UpdateTeamsLeft();
    CalculateAllScores();
}

void PoolDocument::rescore() {
    // The bracket page shows The Results while the flags are worked out.
    showsKey_ = true;
    // rescore runs whatever the flags say, unlike bringUpToDate.
    markEliminated();
    UpdateTeamsLeft();
    CalculateAllScores();
}

void PoolDocument::SetEliminatedForTeams() {
    showsKey_ = true;
    markEliminated();
    UpdateTeamsLeft();
}

void PoolDocument::markEliminated() {
    if (entries_.isEmpty())
        return;
    // Each team's starting slot comes from the wiring, and the winner shown at each slot from The
    // Results.
    const BracketTopology wiring = topology();
    const QList<qint32> shown = ResultsReply::slotTeams(wiring, entries_.at(0));
    const QList<qint32> start = ResultsReply::startingSlots(wiring, int(teams_.size()));
    // Only IDs 1-68 are walked, and a team with no starting slot keeps its previous eliminated
    // flag.
    for (int i = 1; i < teams_.size() && i <= 68; ++i) {
        TeamClass &team = teams_[i];
        team.buttonIndex = start.value(i);
        if (team.buttonIndex == 0)
            continue;
        // Follow the team from its starting slot until a game it did not win.
        int slot = team.buttonIndex;
        // At most eight steps, one per game reached. No next slot, or no winner there yet, leaves
        // the team in; another team there eliminates it; the team itself moves it on. Example: a
        // team whose next slot shows itself and whose slot after that shows another team ends
        // eliminated.
        for (int step = 0; step < 8; ++step) {
            const int next = wiring.nextTeamIdx(slot);
            const qint32 winner = next == 0 ? 0 : shown.value(next);
            if (winner == 0 || next == 0) {
                team.eliminated = false;
                break;
            }
            if (winner != team.ID) {
                team.eliminated = true;
                break;
            }
            slot = next;
        }
        BackgroundTask::yield();
    }
}

qint32 PoolDocument::UpdateTeamsLeft() {
    qint32 left = 0;
    // Counts every team from index 1 that is not flagged eliminated, teams with no starting slot
    // included.
    for (qsizetype i = 1; i < teams_.size(); ++i) {
        if (!teams_.at(i).eliminated)
            ++left;
        BackgroundTask::yield();
    }
    teamsLeft_ = left;
    return left;
}

bool PoolDocument::Check_Baselines() {
    // An offer needs at least one entry besides The Results, the bracket showing the key, the
    // prompt setting on, and the baseline setting offering one at the current number of teams
    // left.
    if (entries_.size() < 2)
        return false;
    if (!showsKey_ || !PoolSettings::promptForBaselines.get(store_))
        return false;
    UpdateTeamsLeft();
    const QString baselines = PoolSettings::movementBaseline.get(store_);
    if (!Baselines::offeredAt(baselines, teamsLeft_))
        return false;
    // Scores are worked out before baselinesOffered, so its handlers read current standings.
    CalculateAllScores();
    emit baselinesOffered();
    return true;
}

// ---------------------------------------------------------------- official results

QString PoolDocument::resultsRequestName() const {
    QString name = PoolSettings::resultsDbName.get(store_);
    // A bracket with First Four games asks for the name with the "_FirstFour" suffix.
    if (topology().usesFirstFour())
        name += QStringLiteral("_FirstFour");
    return name;
}

void PoolDocument::resultsDownloadStarting() {
    // The pool is marked unsaved and its scores stale before any reply arrives.
    SetSaved(false);
    scoresStale_ = true;
}

void PoolDocument::setSocketStatus(const QString &status, bool busy) {
    socketStatus_ = status;
    emit socketStatusChanged(status, busy);
}

bool PoolDocument::Save_Results_From_Download(const Http::Result &reply, QString *contradiction) {
    // A failed request, a status other than 200 or a pool without The Results leaves everything as
    // it was.
    if (!reply.ok() || reply.status != 200 || entries_.isEmpty())
        return false;
    QList<qint32> winners;
    const BracketTopology bracket = topology();
    if (!ResultsReply::parse(reply.text(), bracket, teams_, winners))
        return false;
    // The results as they would stand (a reply of 64 games keeps the last
    // three): each winner must be one of the two teams that reach its game.
    QList<qint32> merged = entries_.at(0).picksArray;
    // Winner i goes to game i + 1, so a reply of 64 winners replaces games 1-64 and keeps 65-67
    // from the current results.
    for (qsizetype i = 0; i < winners.size() && i + 1 < merged.size(); ++i)
        merged[i + 1] = winners.at(i);
    // Only the games of the reply are judged: a result kept from before is the pool's own.
    QList<BracketCheck::Fault> faults =
        BracketCheck::faults(bracket, teams_.size(), merged, BracketCheck::Rule::Results);
    // Faults in games past the reply's last are dropped, so only downloaded results can block the
    // update.
    faults.removeIf([&winners](const BracketCheck::Fault &f) { return f.game > winners.size(); });
    if (!faults.isEmpty()) {
        if (contradiction)
            *contradiction = QStringLiteral("The downloaded results contradict each other: ") +
                             BracketCheck::describe(faults.first(), teams_) + QStringLiteral(".");
        return false;
    }
    EntryClass &results = entries_[0];
    // Writes stop at the results' last game, so a longer reply is cut short rather than growing
    // the list.
    for (qsizetype i = 0; i < winners.size() && i + 1 <= results.UBoundPicks(); ++i)
        results.setPicks(int(i) + 1, winners.at(i));
    changed(Stale::Scores);
    // Eliminations, teams left and scores follow the new results at once.
    rescore();
    emit resultsChanged();
    return true;
}

// ---------------------------------------------------------------- fill-to-results

bool PoolDocument::HasFillToResultsFault() const {
    return PoolConversion::HasFillToResultsFault(entries_);
}

void PoolDocument::FixFillToResults() {
    PoolConversion::FixFillToResults(entries_);
    // The repaired picks change the scores, and rescore works them out at once.
    changed(Stale::Scores);
    rescore();
}

void PoolDocument::ReAssignIDs() {
    // IDs are reassigned without marking the pool unsaved.
    touched();
    TallyhouseGlobals::ReAssignIDs(entries_, store_);
}

// ---------------------------------------------------------------- report set, report texts and templates

void PoolDocument::setReports(const QList<ReportClass> &reports) {
    touched();
    // setReports marks the pool unsaved without making the reports stale; keepReports does
    // neither.
    reports_ = reports;
    reportsLoaded_ = true;
    SetSaved(false);
}

void PoolDocument::keepReports(const QList<ReportClass> &reports) {
    reports_ = reports;
}

void PoolDocument::setCustomReportText(qint32 reportIndex, const QString &text) {
    touched();
    PoolSettings::editfieldReport.set(store_, reportIndex, text);
    SetSaved(false);
}

void PoolDocument::deleteCustomReportText(qint32 reportIndex) {
    updateSettings(
        [reportIndex](FileClass &s) { s.DeletePref(PoolSettings::editfieldReport.name(reportIndex)); });
}

void PoolDocument::setTemplateText(const QString &templateName, const QString &text) {
    touched();
    store_.SetString(templateName, text);
    SetSaved(false);
}

void PoolDocument::setLastSelectedReport(qint32 row) {
    // Written without marking the pool unsaved or stale.
    PoolSettings::lastSelectedReport.set(store_, row);
}

// ---------------------------------------------------------------- imports

void PoolDocument::appendEntries(QList<EntryClass> entries) {
    // Imported entries take the finish size of The Results, and keep their own when there is no
    // Results. They keep their IDs, and scores are worked out before this returns.
    const qsizetype places = entries_.isEmpty() ? 0 : entries_.at(0).finish.size();
    entries_.reserve(entries_.size() + entries.size());
    for (EntryClass &entry : entries) {
        if (places > 0)
            entry.finish.resize(places);
        entries_.append(std::move(entry));
    }
    entryListChanged();
    bringUpToDate();
}

void PoolDocument::replaceEntries(QList<EntryClass> entries) {
    if (entries_.isEmpty())
        return;
    // Keeps only The Results, then appends the imports; an empty document is left alone.
    entries_.resize(1);
    appendEntries(std::move(entries));
}

void PoolDocument::replaceEntriesAt(QList<QPair<int, EntryClass>> changed) {
    bool results = false;
    for (auto &[index, entry] : changed) {
        if (!validIndex(index))
            continue;
        // Each replacement keeps the finish size of the entry it replaces, and the results signal
        // fires once if The Results was among them.
        entry.finish.resize(entries_.at(index).finish.size());
        entries_[index] = std::move(entry);
        results = results || index == 0;
    }
    entryListChanged();
    bringUpToDate();
    if (results)
        emit resultsChanged();
}

void PoolDocument::setNextIDCounter(qint32 lastHandedOut) {
    touched();
    // Stored as nextId without marking the pool unsaved.
    PoolSettings::nextId.set(store_, lastHandedOut);
}
