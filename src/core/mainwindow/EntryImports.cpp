/*
 * Commits staged imports (tab-separated files, field updates, web entries and other pool files)
 * into a pool's entry list. Each commit gives every incoming bracket an ID, hands the list to the
 * pool and rescores all entries. It returns a Report with the changed flag, the indexes of the new
 * rows and the texts to show. IDs come from IdDrawer, which starts at the pool's stored "Next ID"
 * counter and skips IDs already held. Each commit writes the advanced counter back so that later
 * additions continue past it.
 */
#include "core/mainwindow/EntryImports.h"

#include <QSet>

#include <limits>

#include "core/mainwindow/PoolDocument.h"

namespace EntryImports {

namespace {
// Hands out entry IDs from the pool's "Next ID" counter, never one in use.
class IdDrawer {
public:
    // Seeds the set of taken IDs with the entries that stay in the pool. The counter is the last
    // ID handed out, and -1 means none yet.
    IdDrawer(const QList<EntryClass> &kept, qint32 counter) : counter_(counter) {
        used_.reserve(kept.size());
        for (const EntryClass &entry : kept)
            used_.insert(entry.ID);
    }
    qint32 draw() {
        // After the last ID below the largest the counter starts again from
        // 0, never overflowing into negative IDs.
        do
            counter_ = counter_ >= kLargestID - 1 || counter_ < -1 ? 0 : counter_ + 1;
        while (used_.contains(counter_));
        // Marking the drawn ID as used keeps two draws in one commit from ever returning the same
        // value.
        used_.insert(counter_);
        return counter_;
    }
    enum class Kept { Yes, InUse, OutOfRange };
    // Takes id when nothing holds it yet; the counter then lies past it. The
    // largest ID is not kept: a larger number read from a file lands there.
    Kept keep(qint32 id) {
        if (id < 0 || id >= kLargestID)
            return Kept::OutOfRange;
        if (used_.contains(id))
            return Kept::InUse;
        used_.insert(id);
        // Raising the counter to a kept ID makes later draws start past it. Keeping 40 while the
        // counter is 5 means the next draw tries 41.
        counter_ = qMax(counter_, id);
        return Kept::Yes;
    }
    qint32 counter() const { return counter_; }

private:
    static constexpr qint32 kLargestID = std::numeric_limits<qint32>::max();
    QSet<qint32> used_;
    qint32 counter_;
};

// The stored "Next ID" counter, or -1 when the pool has none, so the first draw gives 0.
qint32 nextIDCounter(const PoolDocument &pool) {
    return pool.store().GetInteger(QStringLiteral("Next ID"), -1);
}

// Picks the singular text for exactly 1 and the plural for anything else, including 0.
QString count(int n, const char *one, const char *many) {
    return QString::number(n) + QLatin1String(n == 1 ? one : many);
}

QString clearedPicksNote(int cleared) {
    if (cleared == 0)
        return QString();
    return count(cleared, " pick named a team that this pool does not have; it was cleared.",
                 " picks named teams that this pool does not have; they were cleared.");
}

// Empty notes are dropped so that they leave no stray spaces between the sentences.
QString joined(const QStringList &notes) {
    QStringList kept;
    for (const QString &note : notes)
        if (!note.isEmpty())
            kept << note;
    return kept.join(u' ');
}

// The consecutive row indexes that the appended entries take, starting at first.
QList<int> indexesFrom(int first, qsizetype count) {
    QList<int> out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        out << first + int(i);
    return out;
}
} // namespace

// Takes the staged entries in one of two modes. When appending, each entry keeps its own ID if
// that ID is free and in range, and is given a new one otherwise. When replacing, every entry
// below The Results is replaced and every staged entry gets a freshly drawn ID.
Report commitTabImport(PoolDocument &pool, TabImport::Staged staged, bool append) {
    Report report;
    const int imported = int(staged.entries.size());
    if (imported == 0) {
        report.message = TabImport::kNoneMessage;
        report.explanation = TabImport::kNoneExplanation;
        return report;
    }
    const QList<EntryClass> &entries = pool.entries();
    int reassigned = 0;
    int outOfRange = 0;
    // When replacing, only the first entry (The Results) stays, so only its ID counts as taken.
    IdDrawer ids(append ? entries : entries.mid(0, 1), nextIDCounter(pool));
    for (EntryClass &entry : staged.entries) {
        if (append) {
            const IdDrawer::Kept kept = ids.keep(entry.ID);
            if (kept == IdDrawer::Kept::Yes)
                continue;
            // Counts why an ID was refused: already held by another entry, or outside 0 to the
            // largest ID less one.
            ++(kept == IdDrawer::Kept::InUse ? reassigned : outOfRange);
        }
        entry.ID = ids.draw();
    }
    // Replaced entries start right after The Results at index 1, while appended ones follow the
    // existing list.
    const int first = append ? int(entries.size()) : 1;
    pool.setNextIDCounter(ids.counter());
    if (append)
        pool.appendEntries(std::move(staged.entries));
    else
        pool.replaceEntries(std::move(staged.entries));
    pool.CalculateAllScores();

    report.changed = true;
    // Every staged entry lands in the pool, so imported rows starting at first are reported as
    // added.
    report.added = indexesFrom(first, imported);
    report.message = count(imported, " Bracket was updated.", " Brackets were updated.");
    report.explanation = joined(
        {staged.skipped == 0
             ? QString()
             : count(staged.skipped, " line was skipped: it did not have the columns of the header.",
                     " lines were skipped: they did not have the columns of the header."),
         reassigned == 0 ? QString()
                         : count(reassigned, " bracket was given a new ID: its ID was already in use.",
                                 " brackets were given new IDs: their IDs were already in use."),
         outOfRange == 0
             ? QString()
             : count(outOfRange, " bracket was given a new ID: its ID was not a number from 0 to 2147483646.",
                     " brackets were given new IDs: their IDs were not numbers from 0 to 2147483646."),
         clearedPicksNote(staged.clearedPicks)});
    return report;
}

// Applies field changes staged from this pool's own entries, rescores, and reports how many fields
// and brackets were changed.
Report commitUpdate(PoolDocument &pool, TabUpdate::Staged staged) {
    Report report;
    if (staged.matched == 0) {
        report.message = TabUpdate::kNoneMessage;
        report.explanation = TabUpdate::kNoneExplanation;
        return report;
    }
    // The staged entries were read from this pool: only entries still in
    // their place are changed.
    QList<QPair<int, EntryClass>> changed;
    changed.reserve(staged.changed.size());
    const QList<EntryClass> &entries = pool.entries();
    // A change is kept only when its index is still in range and still holds the entry with the
    // same ID. Changes for entries moved or deleted since staging are dropped without a note.
    for (auto &[index, entry] : staged.changed)
        if (index >= 0 && index < entries.size() && entries.at(index).ID == entry.ID)
            changed.append({index, std::move(entry)});
    pool.replaceEntriesAt(std::move(changed));
    pool.CalculateAllScores();

    report.changed = true;
    report.message = QString::number(staged.fields) + QStringLiteral(" Fields of ") +
                     count(staged.matched, " Bracket were updated.", " Brackets were updated.");
    if (staged.skipped > 0)
        report.explanation =
            count(staged.skipped, " line was skipped: its Unique ID names no bracket of this pool.",
                  " lines were skipped: their Unique ID names no bracket of this pool.");
    return report;
}

// Staged entries carry their record's position in place of an ID. One ID is drawn for each record,
// including records that gave no entry, and each entry then takes the ID drawn at its position.
Report commitWebEntries(PoolDocument &pool, WebEntryText::Staged staged) {
    Report report;
    IdDrawer ids(pool.entries(), nextIDCounter(pool));
    QList<qint32> drawn;
    drawn.reserve(staged.records);
    for (int r = 0; r < staged.records; ++r)
        drawn << ids.draw();
    for (EntryClass &entry : staged.entries)
        entry.ID = drawn.value(entry.ID);
    const int first = int(pool.entries().size());
    const qsizetype added = staged.entries.size();
    // The counter is stored only when a draw happened, so an empty read leaves "Next ID" as it
    // was.
    if (staged.records > 0)
        pool.setNextIDCounter(ids.counter());
    if (added > 0) {
        pool.appendEntries(std::move(staged.entries));
        pool.CalculateAllScores();
        report.changed = true;
        report.added = indexesFrom(first, added);
    }
    if (staged.clearedPicks > 0)
        report.message = clearedPicksNote(staged.clearedPicks);
    return report;
}

// Appends the brackets read from another pool file. On a failed read it returns the failure
// message with the reader's problem and changes nothing; an empty read changes nothing and reports
// nothing.
Report commitPoolFile(PoolDocument &pool, PoolFileImport::Staged staged) {
    Report report;
    if (!staged.ok) {
        report.message = PoolFileImport::kFailedMessage;
        report.explanation = staged.problem;
        return report;
    }
    if (staged.entries.isEmpty())
        return report;
    // Counts this pool's baselines, treating a negative stored count as 0.
    const qint32 baselines =
        qMax(0, pool.store().GetInteger(QStringLiteral("Baseline Listbox Contents NRows"), 0));
    IdDrawer ids(pool.entries(), nextIDCounter(pool));
    for (EntryClass &entry : staged.entries) {
        entry.ID = ids.draw();
        // base holds a leading empty item and then one rank per baseline. With 3 baselines an
        // entry needs 4 items; otherwise it is reset to "" followed by three "--".
        if (entry.base.size() - 1 != baselines) {
            // Ranks of another pool's baselines mean nothing here.
            entry.base = QStringList{QString()};
            for (qint32 k = 0; k < baselines; ++k)
                entry.base << QStringLiteral("--");
        }
    }
    const int first = int(pool.entries().size());
    const qsizetype added = staged.entries.size();
    pool.setNextIDCounter(ids.counter());
    pool.appendEntries(std::move(staged.entries));
    pool.CalculateAllScores();
    report.changed = true;
    report.added = indexesFrom(first, added);
    report.message = clearedPicksNote(staged.clearedPicks);
    return report;
}

} // namespace EntryImports
