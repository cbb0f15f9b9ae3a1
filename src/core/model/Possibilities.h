#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/model/ScoringSettings.h"
#include "core/model/TeamClass.h"

// The possibilities analysis: with 16 teams or fewer left, every remaining
// outcome of the tournament is scored, and each entry gets the number of
// outcomes in which it finishes in each paid place and the best score it can
// still reach. Regular and quick-pick entries are placed as two separate groups;
// a bogus entry takes part with no picks and no points.
//
// Run() works on a snapshot and never touches the pool or its scoring engine,
// so it may run on any thread; Apply() puts a completed result into the pool.
namespace Possibilities {

struct Input {
    QList<EntryClass> poolEntries; // element 0 The Results, scored (score set) entries after it
    QList<TeamClass> poolTeams;
    ScoringSettings settings;
    BracketTopology topology;
    qint32 teamsLeft = 0;
    qint32 payoutPlaces = 5; // "Payout Places"
};

struct Result {
    enum class Status { Completed, Cancelled, Failed, Busy };
    Status status = Status::Failed;
    QString message;     // failure text, or a malformed scoring setting (shown once)
    qint64 outcomes = 0; // outcomes walked
    qint32 payoutPlaces = 0;
    // Per entry of the snapshot, position p-1 for pool position p:
    QList<qint32> ids;
    QList<QList<qint32>> finish; // counts at places 1..payoutPlaces (element 0 unused)
    QList<double> bestPossScore;
    // What the run read of the entries (The Results included): IDs, groups,
    // bogus flags, scores and picks; Apply compares it with the entries it is given.
    quint64 entriesKey = 0;
};

using ProgressFn = std::function<void(qint64 done, qint64 total)>;

inline const QString kFailedMessage = QStringLiteral("Handled by Get Possibilities");

// "Calculating 32768 Possible Outcomes for 40 Brackets..."
QString ProgressLabel(qint32 teamsLeft, qint32 entryCount);

// Walks every outcome. Only one run at a time in the whole program: a second
// call while one is running returns Busy at once. The cancel flag is polled
// after every outcome; progress is reported from the run's threads.
// threads <= 0: as many as the machine has.
Result Run(const Input &input, const std::atomic<bool> *cancel = nullptr, const ProgressFn &progress = {},
           int threads = 0);

// The program-wide one-run lock, for a caller that starts the run on another
// thread: take it before starting, run with RunLocked, release it afterwards.
bool TryLockRun();
void UnlockRun();
Result RunLocked(const Input &input, const std::atomic<bool> *cancel = nullptr,
                 const ProgressFn &progress = {}, int threads = 0);

// Puts a completed result into the pool's entries (counts and best possible
// scores) and leaves entries 1 to the last in ascending ID order. False, with
// the pool untouched, when the result is not complete or the pool's entries are
// no longer those of the run: another entry, order, group or bogus flag, score
// or pick (The Results' included). The scoring settings are not among them:
// the caller knows whether they changed. Touches nothing but the given
// entries, so a worker may apply a run to its own snapshot.
bool Apply(const Result &result, QList<EntryClass> &poolEntries);

// Clears every entry's counts and best possible score and marks them as not
// counted: what the standings show until the next run.
void Forget(QList<EntryClass> &poolEntries);

} // namespace Possibilities
