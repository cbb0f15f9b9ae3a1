/*
 * Holds one open pool: its key/value store (fc), teams, region names, entries (entry 0 being The
 * Results) and report definitions. It reads and writes the encrypted file, and builds new pools
 * from a teams text. Edits to entries, picks and settings mark the pool unsaved and flag scores or
 * reports as stale. CalculateAllScores refreshes the scoring engine from the current teams, key
 * and settings before scoring. Official results are downloaded (blocking or through an HttpClient)
 * into entry 0. Eliminated flags and the baseline check then follow.
 */
#include "core/mainwindow/PoolDocument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

#include "core/exchange/PoolTeamsText.h"
#include "core/mainwindow/PoolConversion.h"
#include "core/mainwindow/ResultsReply.h"
#include "core/model/Possibilities.h"
#include "core/model/ScoringSystemClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/Http.h"
#include "core/platform/Progress.h"
#include "core/platform/Prompter.h"
#include "core/resources/ResourceText.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/store/ThCrypt.h"
#include "core/webdb/MakerServer.h"

namespace {
const QString kPoolEntries = QStringLiteral("Pool Entries");
const QString kPoolTeams = QStringLiteral("Pool Teams");
const QString kFirstFour = QStringLiteral("First Four Next Team Indexes");
const QString kPoolExtension = QStringLiteral(".thl");
const QString kLoadError = QStringLiteral("ERROR: Problem in InitializeAndLoadControls function.");
// The number of picks every entry holds once it has been read.
constexpr int kCurrentGames = 67;
// A team list whose upper bound is this value marks a pool of an earlier edition.
constexpr int kEarlierTeamUpperBound = 65;

// Restores the number of picks per stored entry however the read ends.
struct GamesGuard {
    ~GamesGuard() { TallyhouseGlobals::kAppNumberOfGames = kCurrentGames; }
};

QString textResource(const QString &name) {
    return Resources::text(name);
}
} // namespace

PoolDocument::PoolDocument(Prompter &prompter, QObject *parent) : QObject(parent), prompter_(prompter) {}

PoolDocument::~PoolDocument() = default;

// Falls back to "1.0.0" when the application sets no version.
QString PoolDocument::applicationVersion() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}

// Advances and stores the counter before returning it. With no counter stored, the first ID is 0.
qint32 PoolDocument::getNextID(FileClass &store) {
    const qint32 id = store.GetInteger(QStringLiteral("Next ID"), -1) + 1;
    store.SetInteger(QStringLiteral("Next ID"), id);
    return id;
}

QString PoolDocument::defaultPreferencesText() {
    return textResource(QStringLiteral("DefaultPreferences.txt"));
}

// ---------------------------------------------------------------- reading

QString PoolDocument::notCompatibleMessage(const QString &path) {
    // The file name alone, without its folder, leads the message.
    return QFileInfo(path).fileName() + QStringLiteral(" is not a compatible Tallyhouse File.\n\n") +
           QStringLiteral(
               "If this is a 'Teams' file (*.tms), create a new Tallyhouse file and the select File->Get "
               "Tournament Teams.. menu item to import this file.");
}

// Reads a pool file into a fresh store. It rejects files that are unreadable, not a Tallyhouse
// pool, or whose pool data cannot be read whole. On rejection theFile is left empty so the
// document is not taken as opened.
PoolDocument::OpenStatus PoolDocument::OpenFileData(const QString &path) {
    message_.clear();
    explanation_.clear();
    // The store is reset first, so nothing of the previously open pool leaks into the new one.
    fc = FileClass();

    const ThCrypt::ReadResult read = ThCrypt::DecryptFile(path, prompter_);
    bool plainText = false;
    QString text;
    switch (read.status) {
    case ThCrypt::ReadResult::Status::Text:
        text = read.text;
        break;
    case ThCrypt::ReadResult::Status::NotAContainer:
        text = read.text;
        // A file that is not an encrypted container is taken as plain text and gets the default
        // reports and stylesheets.
        plainText = true;
        break;
    case ThCrypt::ReadResult::Status::Missing:
    case ThCrypt::ReadResult::Status::Unreadable:
        // The reader has told the user why; there is nothing to accept.
        return OpenStatus::Unreadable;
    }
    // Newlines are removed before parsing.
    text.remove(u'\n');
    fc = FileClass(text, progress_, true);
    if (plainText)
        GetDefaultPreferences();
    fc.theFile = QFileInfo(path).absoluteFilePath();

    // The stored application name must contain "Tallyhouse" (any case) for the file to count as a
    // pool.
    if (!fc.GetString(QStringLiteral("Application Name"), QString())
             .contains(QLatin1String("Tallyhouse"), Qt::CaseInsensitive)) {
        fc.theFile.clear();
        return OpenStatus::NotAPool;
    }

    // Derives a missing results name from the last segment of the results URL, cut at ".txt". For
    // example, a URL ending in "/Men2014.txt" gives "Men2014".
    if (fc.GetString(QStringLiteral("Results DB Name"), QString()).isEmpty()) {
        QString name = fc.GetString(QStringLiteral("The Results URL"), QString());
        name = name.mid(name.lastIndexOf(u'/') + 1);
        const qsizetype ext = name.indexOf(QStringLiteral(".txt"));
        if (ext >= 0)
            name.truncate(ext);
        fc.SetString(QStringLiteral("Results DB Name"), name);
    }

    if (!InitializeAndLoadControls()) {
        fc.theFile.clear();
        return OpenStatus::Damaged;
    }
    Reports.clear();
    // Definitions that cannot be read are left in the store as they stand.
    reportsLoaded_ = fc.Get_Report_Array(QStringLiteral("Reports"), Reports);
    untitledEarlier_ = false;

    // A missing version reads as the running application's version, which keeps the file titled.
    const QString version = fc.GetString(QStringLiteral("Tallyhouse 2014 Version"), applicationVersion());
    // A stored version that sorts before "0.0.0" as text leaves the pool untitled, so it has to be
    // saved under a name.
    if (QString::compare(version, QStringLiteral("0.0.0"), Qt::CaseInsensitive) < 0) {
        fc.theFile.clear();
        untitledEarlier_ = true;
    }
    return OpenStatus::Opened;
}

// Pages 1 and 2 and anything outside 0 to 5 open on page 0.
int PoolDocument::storedPage() const {
    const int page = fc.GetInteger(QStringLiteral("Page Panel Value"), 0);
    if (page == 1 || page == 2 || page < 0 || page > 5)
        return 0;
    return page;
}

QString PoolDocument::windowTitle() const {
    // An untitled pool read from an older-version file gets the longer title.
    if (fc.theFile.isEmpty())
        return untitledEarlier_ ? QStringLiteral("Tallyhouse 2014: Untitled") : QStringLiteral("Untitled");
    return Globals::nameWithoutExtension(fc.theFile);
}

// Replaces the store's reports and both stylesheets with those of the bundled defaults. A
// stylesheet missing from the defaults comes from its "1.css" resource instead.
void PoolDocument::GetDefaultPreferences() {
    QString text = defaultPreferencesText();
    text.remove(u'\n');
    const FileClass defaults(text, nullptr, false);
    QList<ReportClass> reports;
    defaults.Get_Report_Array(QStringLiteral("Reports"), reports);
    Reports = reports;
    reportsLoaded_ = true;
    fc.Set_Report_Array(QStringLiteral("Reports"), Reports);
    for (const char *sheet : {"MasterStyles", "BracketStyles"}) {
        const QString key = QLatin1String(sheet) + QStringLiteral(".css");
        const QString fallback = textResource(QLatin1String(sheet) + QStringLiteral("1.css"));
        fc.SetString(key, defaults.HasKey(key) ? defaults.GetString(key, QString()) : fallback);
    }
}

// Reads teams, regions and entries into locals and moves them into the members only when every
// read succeeded. A failure sets message_ and explanation_ and leaves the members as they were.
bool PoolDocument::InitializeAndLoadControls() {
    // However this method returns, the guard puts the games count back to 67, so an
    // earlier-edition read never lingers.
    GamesGuard games;
    tiebreaker = fc.GetInteger(QStringLiteral("Tiebreaker"), tiebreaker);

    QList<double> payouts{50, 20, 15, 10, 5};
    QString problem;
    if (!fc.GetArrayDouble(QStringLiteral("Payout Percentages"), payouts, &problem)) {
        message_ = kLoadError;
        explanation_ = problem;
        return false;
    }
    // The places count always matches the payout list that was actually read.
    fc.SetInteger(QStringLiteral("Payout Places"), qint32(payouts.size()));

    QList<TeamClass> teams = poolTeams;
    if (!fc.Get_TH_Array_Team(kPoolTeams, teams, &problem)) {
        message_ = kLoadError;
        explanation_ = problem;
        return false;
    }
    QStringList regions = regionName;
    if (!fc.GetArrayString(QStringLiteral("Region Names"), regions, &problem)) {
        message_ = kLoadError;
        explanation_ = problem;
        return false;
    }
    // Region names are padded to at least five so that indexes 0 to 4 exist.
    while (regions.size() < 5)
        regions.append(QString());

    const bool earlierEdition = teams.size() - 1 == kEarlierTeamUpperBound;
    // Entries of an earlier edition are read with 64 picks each.
    if (earlierEdition)
        TallyhouseGlobals::kAppNumberOfGames = 64;
    QList<EntryClass> entries = poolEntries;
    problem.clear();
    if (!fc.Get_TH_Array_Entry(kPoolEntries, entries, &problem) || !problem.isEmpty()) {
        // A pool is opened whole or not at all: saving a half-read pool would lose the rest.
        message_ = kLoadError;
        explanation_ = problem;
        return false;
    }
    // A pool always has entry 0, The Results, even when its file held no entries.
    if (entries.isEmpty()) {
        EntryClass results;
        results.name = QStringLiteral("The Results");
        entries.append(results);
    }

    if (earlierEdition)
        PoolConversion::Check2011Compatibility(fc, teams, entries);
    else if (teams.size() - 1 < 68)
        PoolConversion::PadTeams(teams); // no team list yet; the picks stay where they are
    TallyhouseGlobals::kAppNumberOfGames = kCurrentGames;
    // Every entry holds the current number of games from here on.
    for (EntryClass &entry : entries) {
        while (entry.UBoundPicks() < kCurrentGames) {
            entry.picksAppend(0);
            entry.correctPicks.append(false);
        }
    }

    const qint32 places = fc.GetInteger(QStringLiteral("Payout Places"), qint32(payouts.size()));
    // finish gets one slot per payout place plus one, with places clamped to 0 to 1000. For
    // example, 5 places give 6 slots.
    for (EntryClass &entry : entries)
        entry.finish.resize(qBound(0, places, 1000) + 1);

    TallyhouseGlobals::kDontCountPickColor =
        fc.GetColor(QStringLiteral("kDontCountPickColor"), TallyhouseGlobals::kDontCountPickColor);
    TallyhouseGlobals::kCorrectPickColor =
        fc.GetColor(QStringLiteral("kCorrectPickColor"), TallyhouseGlobals::kCorrectPickColor);

    poolTeams = std::move(teams);
    regionName = std::move(regions);
    poolEntries = std::move(entries);
    // Freshly loaded data has no scores or reports yet, so both are flagged stale.
    scoresNeedUpdating = true;
    reportsNeedUpdating = true;
    return true;
}

// ---------------------------------------------------------------- new pool

void PoolDocument::OpenNewFile(const QString &teamsText) {
    // Starts with the placeholder team at index 0; a teams text that cannot be imported leaves
    // that and shows a notice.
    poolTeams = {TeamClass()};
    if (!PoolTeamsText::importPoolTeams(teamsText, fc, poolTeams, regionName,
                                        MakerServer::url(QStringLiteral("TournamentResults/"))))
        TallyhouseGlobals::MsgBoxTh(prompter_, PoolTeamsText::kNotValidMessage, QString());

    // The new pool holds only The Results, with 67 picks and the first ID from the counter.
    EntryClass results(kCurrentGames);
    results.ID = getNextID(fc);
    results.name = QStringLiteral("The Results");
    poolEntries = {results};
    fc.Set_TH_Array_Entry(kPoolEntries, poolEntries);
    fc.theFile.clear();
    GetDefaultPreferences();
    if (!InitializeAndLoadControls())
        TallyhouseGlobals::MsgBoxTh(prompter_, message_, explanation_);
    // A new pool is unsaved until it is written.
    SetSaved(false);
}

// ---------------------------------------------------------------- saving

QString PoolDocument::suggestedSaveName() const {
    const QString base =
        fc.theFile.isEmpty() ? QStringLiteral("Untitled") : Globals::nameWithoutExtension(fc.theFile);
    return base + kPoolExtension;
}

// Saving in place needs a known path ending in ".thl" in any case.
bool PoolDocument::canSaveInPlace() const {
    return !fc.theFile.isEmpty() && fc.theFile.right(4).compare(kPoolExtension, Qt::CaseInsensitive) == 0;
}

// Writes the entries, window state, reports, version and dates into the store, checks the target,
// then encrypts the text to the path. The document takes the new path and counts as saved only
// when the write succeeded.
PoolDocument::SaveStatus PoolDocument::SaveFile(const QString &path, const WindowState &window) {
    message_.clear();
    explanation_.clear();
    fc.Set_TH_Array_Entry(kPoolEntries, poolEntries);
    fc.SetInteger(
        QStringLiteral("Splitter Database Position"),
        window.splitterDatabase.value_or(fc.GetInteger(QStringLiteral("Splitter Database Position"), 407)));
    // Report definitions that could not be read are not written over, so they stay in the store as
    // they were.
    if (reportsLoaded_)
        fc.Set_Report_Array(QStringLiteral("Reports"), Reports);
    fc.SetString(QStringLiteral("Tallyhouse 2014 Version"), applicationVersion());
    if (window.bounds)
        fc.SetWindow(QStringLiteral("Bracket_Window"), window.bounds);
    // Page 1 is stored as 0, in line with storedPage.
    fc.SetInteger(QStringLiteral("Page Panel Value"), window.page == 1 ? 0 : window.page);

    const QDateTime now = QDateTime::currentDateTime();
    // The creation date is set once, on the first save, and never moved again.
    if (!fc.GetBoolean(QStringLiteral("File Created Date Has Been Set"), false)) {
        fc.SetDate(QStringLiteral("File Created Date"), now);
        fc.SetBoolean(QStringLiteral("File Created Date Has Been Set"), true);
    }
    fc.SetDate(QStringLiteral("Date Modified"), now);
    fc.SetString(QStringLiteral("Application Name"), QStringLiteral("Tallyhouse 2014"));

    const QFileInfo target(path);
    // An existing target must be a writable file; a new one needs a writable folder.
    const bool writable =
        !path.isEmpty() && (target.exists() ? target.isFile() && target.isWritable()
                                            : QFileInfo(target.absolutePath()).isDir() &&
                                                  QFileInfo(target.absolutePath()).isWritable());
    if (!writable) {
        message_ =
            QStringLiteral("File does not exist or file is not writeable.\n\nyou will need to resave the "
                           "file to another location.");
        TallyhouseGlobals::MsgBoxTh(prompter_, message_, QString());
        return SaveStatus::NeedsSaveAs;
    }

    const QString text = fc.WriteDataString(progress_);
    if (!ThCrypt::EncryptFile(text, target.absoluteFilePath(), prompter_)) {
        // The writer has shown why; the old file is untouched and the pool stays modified.
        message_ = ThCrypt::fileNotCreatedMessage();
        return SaveStatus::Failed;
    }
    fc.theFile = target.absoluteFilePath();
    untitledEarlier_ = false;
    SetSaved(true);
    return SaveStatus::Saved;
}

// Every change of saved state is announced, even when the value stays the same.
void PoolDocument::SetSaved(bool saved) {
    Saved = saved;
    emit savedChanged(saved);
}

// ---------------------------------------------------------------- entries

void PoolDocument::entryListChanged() {
    // Scores, standings and the possibilities all depend on which entries there are.
    Possibilities::poss_calculated = false;
    scoresNeedUpdating = true;
    reportsNeedUpdating = true;
    SetSaved(false);
    emit entriesChanged();
}

// Appends a blank 67-pick entry with a new ID and returns its index. Its finish size is copied
// from entry 0 so that its payout places match.
int PoolDocument::AddEntry(const QString &name, bool ziviRaz) {
    EntryClass entry(kCurrentGames);
    entry.ID = getNextID(fc);
    entry.name = name;
    entry.ziviRaz = ziviRaz;
    if (!poolEntries.isEmpty())
        entry.finish.resize(poolEntries.at(0).finish.size());
    poolEntries.append(entry);
    entryListChanged();
    return int(poolEntries.size()) - 1;
}

int PoolDocument::DuplicateEntry(int index) {
    // Entry 0 (The Results) cannot be duplicated; bad indexes give -1.
    if (index < 1 || index >= poolEntries.size())
        return -1;
    EntryClass copy = poolEntries.at(index);
    // The copy keeps everything but its ID.
    copy.ID = getNextID(fc);
    poolEntries.append(copy);
    entryListChanged();
    return int(poolEntries.size()) - 1;
}

void PoolDocument::DeleteEntries(QList<int> indexes) {
    // Removing from the highest index down keeps the remaining indexes valid, and dropping
    // duplicates keeps one index from removing two entries.
    std::sort(indexes.begin(), indexes.end(), std::greater<int>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (int index : indexes)
        if (index >= 1 && index < poolEntries.size())
            poolEntries.removeAt(index);
    entryListChanged();
}

void PoolDocument::SetPick(int entryIndex, int game, qint32 team) {
    // Games run from 1 to the entry's last pick; anything else is ignored.
    if (entryIndex < 0 || entryIndex >= poolEntries.size() || game < 1 ||
        game > poolEntries.at(entryIndex).UBoundPicks())
        return;
    poolEntries[entryIndex].setPicks(game, team);
    scoresNeedUpdating = true;
    SetSaved(false);
    // Only picks of The Results announce a change of results.
    if (entryIndex == 0)
        emit resultsChanged();
}

// ---------------------------------------------------------------- recalculation

BracketTopology PoolDocument::topology() const {
    // Without a stored "First Four" setting, the slots "6,22,34,50" are used.
    return BracketTopology::fromFirstFourText(fc.GetString(kFirstFour, QStringLiteral("6,22,34,50")));
}

// Each setting takes the ScoringSettings default when its key is absent.
ScoringSettings PoolDocument::scoringSettings() const {
    ScoringSettings s;
    s.useBasicScoring = fc.GetBoolean(QStringLiteral("Using Basic Scoring"), s.useBasicScoring);
    s.useSeedXround = fc.GetBoolean(QStringLiteral("Using Seed X Round"), s.useSeedXround);
    s.useUpsetPoints = fc.GetBoolean(QStringLiteral("Using Upset Points"), s.useUpsetPoints);
    s.useUpsetSeeds = fc.GetBoolean(QStringLiteral("Using Upset Seeds"), s.useUpsetSeeds);
    s.payoutPlaces = fc.GetInteger(QStringLiteral("Payout Places"), s.payoutPlaces);
    s.useDontCountsInPct = fc.GetBoolean(QStringLiteral("Include Dont Counts In Pct"), s.useDontCountsInPct);
    s.includeUpsetsInTotal =
        fc.GetBoolean(QStringLiteral("Include Upsets In Total Score"), s.includeUpsetsInTotal);
    s.includeUpsetsInScores =
        fc.GetBoolean(QStringLiteral("Include Upsets In Round Scores"), s.includeUpsetsInScores);
    fc.GetArrayDouble(QStringLiteral("Scoring: Basic"), s.scoringBasic);
    fc.GetArrayDouble(QStringLiteral("Scoring: Every Upset"), s.upsetScoring);
    fc.GetArrayDouble(QStringLiteral("Scoring: Upset Seed Differential"), s.upsetSeedsScoring);
    fc.GetArrayDouble(QStringLiteral("Scoring: Seed X Weights"), s.seedXWeights);
    return s;
}

void PoolDocument::ensureScoringSystem() {
    if (poolEntries.isEmpty())
        return;
    // The engine is built once from entry 0, the teams and the settings. CalculateAllScores
    // refreshes it on each call.
    if (!ScoringSystem)
        ScoringSystem =
            std::make_unique<ScoringSystemClass>(poolEntries.at(0), poolTeams, scoringSettings(), topology());
}

void PoolDocument::CalculateAllScores() {
    Possibilities::poss_calculated = false;
    if (poolEntries.isEmpty())
        return;
    ensureScoringSystem();
    // The engine keeps a copy of the key and the settings: bring both up to date.
    ScoringSystem->SetTeams(poolTeams);
    ScoringSystem->SetKey(poolEntries.at(0));
    ScoringSystem->SetTopology(topology());
    ScoringSystem->SetPrefs(scoringSettings());
    const QString problem = ScoringSystem->ScoreAllEntries(poolEntries);
    // On a scoring problem the message is shown and the scores stay flagged stale.
    if (!problem.isEmpty()) {
        TallyhouseGlobals::MsgBoxTh(prompter_, problem, QString());
        return;
    }
    scoresNeedUpdating = false;
    reportsNeedUpdating = true;
}

// Works out each team's eliminated flag from The Results. It walks each team's path through the
// bracket, then recounts the teams left.
void PoolDocument::SetEliminatedForTeams() {
    if (poolEntries.isEmpty())
        return;
    // The bracket page shows The Results while the flags are worked out.
    TallyhouseGlobals::theKey = true;
    const BracketTopology wiring = topology();
    const QList<qint32> shown = ResultsReply::slotTeams(wiring, poolEntries.at(0));
    const QList<qint32> start = ResultsReply::startingSlots(wiring, int(poolTeams.size()));
    // Teams 1 to 68 only; index 0 is the placeholder.
    for (int i = 1; i < poolTeams.size() && i <= 68; ++i) {
        TeamClass &team = poolTeams[i];
        team.buttonIndex = start.value(i);
        // A team with no starting slot keeps the eliminated flag it had.
        if (team.buttonIndex == 0)
            continue;
        // Follow the team from its starting slot until a game it did not win.
        int slot = team.buttonIndex;
        for (int step = 0; step < 8; ++step) {
            const int next = wiring.nextTeamIdx(slot);
            const qint32 winner = next == 0 ? 0 : shown.value(next);
            // No next game, or no winner shown for it yet, means the team is still in.
            if (winner == 0 || next == 0) {
                team.eliminated = false;
                break;
            }
            // Another team shown in the next slot means this team lost that game.
            if (winner != team.ID) {
                team.eliminated = true;
                break;
            }
            slot = next;
        }
        BackgroundTask::yield();
    }
    Teams_Left = UpdateTeamsLeft();
}

// Counts teams from index 1 whose eliminated flag is off.
qint32 PoolDocument::UpdateTeamsLeft() const {
    qint32 left = 0;
    for (qsizetype i = 1; i < poolTeams.size(); ++i) {
        if (!poolTeams.at(i).eliminated)
            ++left;
        BackgroundTask::yield();
    }
    return left;
}

// Rescores when the number of teams left is one of the baseline points. This needs at least one
// bracket besides The Results, the key shown and "Prompt for Baselines" on. True only when it
// rescored.
bool PoolDocument::Check_Baselines() {
    if (poolEntries.size() < 2)
        return false;
    if (!TallyhouseGlobals::theKey || !fc.GetBoolean(QStringLiteral("Prompt for Baselines"), false))
        return false;
    Teams_Left = UpdateTeamsLeft();
    const QString baselines =
        fc.GetString(QStringLiteral("Movement Baseline"), QStringLiteral(",48,32,24,16,12,8,6,4,2,1,"));
    // The count must appear between commas. For example, 16 teams left matches ",16," in the
    // default list.
    if (!baselines.contains(u',' + QString::number(Teams_Left) + u','))
        return false;
    CalculateAllScores();
    return true;
}

// ---------------------------------------------------------------- official results

QString PoolDocument::resultsRequestName() const {
    QString name = fc.GetString(QStringLiteral("Results DB Name"), QString());
    // Pools using the First Four ask for the "_FirstFour" results.
    if (topology().usesFirstFour())
        name += QStringLiteral("_FirstFour");
    return name;
}

bool PoolDocument::downloadRunning() const {
    return pendingDownload_ != 0;
}

void PoolDocument::setSocketStatus(const QString &status, bool busy) {
    socketStatus_ = status;
    emit socketStatusChanged(status, busy);
}

// Marks the pool unsaved and its scores stale, then requests the results. The blocking path stores
// them before returning. The asynchronous path returns once the request has started, and
// replyArrived finishes the work.
bool PoolDocument::Download_Results_Action(bool asynchronous) {
    SetSaved(false);
    scoresNeedUpdating = true;
    if (downloadRunning())
        return false; // one request at a time; the running one reports its outcome

    Http::Request request =
        Http::Request::post(MakerServer::scriptUrl(QStringLiteral("getResultsInDBforForm.php")),
                            {{QStringLiteral("filename"), resultsRequestName()}});
    request.timeoutSeconds = downloadTimeout_;
    request.maxBodyBytes = 64 * 1024;
    request.proxy = MakerServer::proxy(fc);
    setSocketStatus(QString(), true);

    if (!asynchronous) {
        const Http::Result reply = Http::perform(request);
        const bool accepted = Save_Results_From_Download(reply);
        setSocketStatus(QString(), false);
        if (accepted)
            afterResultsStored();
        return accepted;
    }
    // The client and its connection are made once and reused for later downloads.
    if (!http_) {
        http_ = new HttpClient(this);
        connect(http_, &HttpClient::finished, this, &PoolDocument::replyArrived);
    }
    pendingDownload_ = http_->start(request);
    return true;
}

void PoolDocument::replyArrived(quint64 id, const Http::Result &result) {
    // Replies to a request other than the pending one are ignored.
    if (id != pendingDownload_)
        return;
    pendingDownload_ = 0;
    if (!result.ok() && result.status == 0) {
        // No reply at all: the connection or the time-out failed.
        const QString status = result.errorCode == Http::kErrorHostNotFound
                                   ? QStringLiteral("File was not found.")
                                   : QStringLiteral("Error code ") + QString::number(result.errorCode) +
                                         QStringLiteral(" has occurred.");
        setSocketStatus(status, false);
        emit downloadFinished(false, QString(), QString());
        return;
    }
    if (Save_Results_From_Download(result)) {
        setSocketStatus(QStringLiteral("Results are up-to-date"), false);
        afterResultsStored();
        emit downloadFinished(true, QString(), QString());
        return;
    }
    setSocketStatus(QStringLiteral("Could not download results file"), false);
    emit downloadFinished(
        false, QStringLiteral("Invalid File Format."),
        QStringLiteral("Either this file is temporarily unavailable or does not exist. Try again "
                       "in a few minutes. If this error persists, please send in a bug report."));
}

bool PoolDocument::Save_Results_From_Download(const Http::Result &reply) {
    // Only a successful 200 reply is parsed, and only when The Results exists.
    if (!reply.ok() || reply.status != 200 || poolEntries.isEmpty())
        return false;
    QList<qint32> winners;
    if (!ResultsReply::parse(reply.text(), topology(), poolTeams, winners))
        return false;
    EntryClass &results = poolEntries[0];
    // Winners fill picks 1, 2 and so on in order. The list stops at the key's last pick, so 67
    // winners set picks 1 to 67.
    for (qsizetype i = 0; i < winners.size() && i + 1 <= results.UBoundPicks(); ++i)
        results.setPicks(int(i) + 1, winners.at(i));
    scoresNeedUpdating = true;
    emit resultsChanged();
    return true;
}

// Eliminated flags come first, because the baseline check counts the teams left from them.
void PoolDocument::afterResultsStored() {
    SetEliminatedForTeams();
    Check_Baselines();
}

// ---------------------------------------------------------------- fill-to-results

bool PoolDocument::HasFillToResultsFault() const {
    return PoolConversion::HasFillToResultsFault(poolEntries);
}

void PoolDocument::FixFillToResults() {
    PoolConversion::FixFillToResults(poolEntries);
}

// ---------------------------------------------------------------- page settings

void PoolDocument::setSetting(const QString &key, const QString &value) {
    // An unchanged value that is already stored leaves the pool saved. An absent key is always
    // written, even with an empty value.
    if (fc.HasKey(key) && fc.GetString(key, QString()) == value)
        return;
    fc.SetString(key, value);
    SetSaved(false);
}

void PoolDocument::removeSetting(const QString &key) {
    if (!fc.HasKey(key))
        return;
    fc.DeletePref(key);
    SetSaved(false);
}

// ---------------------------------------------------------------- report set, report texts and templates

void PoolDocument::setReports(const QList<ReportClass> &reports) {
    // Marks the reports as loaded so that the next save writes them.
    Reports = reports;
    reportsLoaded_ = true;
    SetSaved(false);
}

// Unlike setReports, this neither marks the pool unsaved nor makes the next save write the
// reports.
void PoolDocument::keepReports(const QList<ReportClass> &reports) {
    Reports = reports;
}

void PoolDocument::setCustomReportText(qint32 reportIndex, const QString &text) {
    // Each custom report text is stored under "Editfield Report (n)", where n is the report index.
    fc.SetString(QStringLiteral("Editfield Report (") + QString::number(reportIndex) + QLatin1Char(')'),
                 text);
    SetSaved(false);
}

void PoolDocument::deleteCustomReportText(qint32 reportIndex) {
    removeSetting(QStringLiteral("Editfield Report (") + QString::number(reportIndex) + QLatin1Char(')'));
}

void PoolDocument::setTemplateText(const QString &templateName, const QString &text) {
    fc.SetString(templateName, text);
    SetSaved(false);
}

void PoolDocument::setLastSelectedReport(qint32 row) {
    // Remembering the selected report does not mark the pool unsaved.
    fc.SetInteger(QStringLiteral("Last Selected Report"), row);
}
