#include "core/pool/EntryImports.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <limits>

#include "core/exchange/ImportedText.h"
#include "core/model/BracketCheck.h"
#include "core/model/BracketTopology.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"

namespace EntryImports {

namespace {
// Hands out entry IDs from the pool's "Next ID" counter, never one in use.
class IdDrawer {
public:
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
        counter_ = qMax(counter_, id);
        return Kept::Yes;
    }
    qint32 counter() const { return counter_; }

private:
    static constexpr qint32 kLargestID = std::numeric_limits<qint32>::max();
    QSet<qint32> used_;
    qint32 counter_;
};

qint32 nextIDCounter(const PoolDocument &pool) {
    return PoolSettings::nextId.get(pool.store());
}

QString count(int n, const char *one, const char *many) {
    return QString::number(n) + QLatin1String(n == 1 ? one : many);
}

QString clearedPicksNote(int cleared) {
    if (cleared == 0)
        return QString();
    return count(cleared, " pick named a team that this pool does not have; it was cleared.",
                 " picks named teams that this pool does not have; they were cleared.");
}

QString joined(const QStringList &notes) {
    QStringList kept;
    for (const QString &note : notes)
        if (!note.isEmpty())
            kept << note;
    return kept.join(u' ');
}

// How an imported bracket is named in a message.
QString bracketName(const QString &entryName) {
    const QString name = entryName.simplified();
    return name.isEmpty() ? QStringLiteral("(no name)") : name;
}

// Clears the picks of each entry that cannot come true in this pool's bracket
// (a team that does not reach its game, a pick of a play-in game the pool does
// not play, a team the pool does not have). Returns the note that counts them
// and names the brackets, together with those whose picks the reading
// cleared already (indexes in alreadyCleared).
QString clearImpossiblePicks(const PoolDocument &pool, QList<EntryClass> &entries,
                             const QList<int> &alreadyCleared = {}) {
    const BracketTopology topology = pool.topology();
    const qsizetype teamCount = pool.teams().size();
    int cleared = 0;
    QStringList names;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int n = BracketCheck::clearFaults(topology, teamCount, entries[i].picksArray);
        cleared += n;
        if (n > 0 || alreadyCleared.contains(int(i)))
            names << bracketName(entries.at(i).name);
    }
    QString note;
    if (cleared > 0)
        note = count(cleared, " pick could not come true in this pool's bracket; it was cleared.",
                     " picks could not come true in this pool's bracket; they were cleared.");
    if (!names.isEmpty())
        note += (note.isEmpty() ? QString() : QStringLiteral(" ")) +
                QStringLiteral("Brackets with cleared picks: ") + names.join(QStringLiteral(", ")) +
                QStringLiteral(".");
    return note;
}

// Free fields the pool shows on one line lose their line breaks.
void fitInfoFields(const PoolDocument &pool, QList<EntryClass> &entries) {
    for (EntryClass &entry : entries)
        ImportedText::fitInfoFields(entry, pool.store());
}

QList<int> indexesFrom(int first, qsizetype count) {
    QList<int> out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        out << first + int(i);
    return out;
}
} // namespace

Report commitTabImport(PoolDocument &pool, TabImport::Staged staged, bool append) {
    Report report;
    const int imported = int(staged.entries.size());
    if (imported == 0) {
        report.message = TabImport::kNoneMessage;
        report.explanation = TabImport::kNoneExplanation;
        return report;
    }
    const QString impossible = clearImpossiblePicks(pool, staged.entries, staged.clearedIn);
    fitInfoFields(pool, staged.entries);
    const QList<EntryClass> &entries = pool.entries();
    int reassigned = 0;
    int outOfRange = 0;
    IdDrawer ids(append ? entries : entries.mid(0, 1), nextIDCounter(pool));
    for (EntryClass &entry : staged.entries) {
        if (append) {
            const IdDrawer::Kept kept = ids.keep(entry.ID);
            if (kept == IdDrawer::Kept::Yes)
                continue;
            ++(kept == IdDrawer::Kept::InUse ? reassigned : outOfRange);
        }
        entry.ID = ids.draw();
    }
    const int first = append ? int(entries.size()) : 1;
    pool.setNextIDCounter(ids.counter());
    if (append)
        pool.appendEntries(std::move(staged.entries));
    else
        pool.replaceEntries(std::move(staged.entries));

    report.changed = true;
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
         clearedPicksNote(staged.clearedPicks), impossible});
    return report;
}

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
    for (auto &[index, entry] : staged.changed)
        if (index >= 0 && index < entries.size() && entries.at(index).ID == entry.ID)
            changed.append({index, std::move(entry)});
    // Picks the update changed are checked like those of an imported bracket.
    QList<EntryClass> repicked;
    QList<qsizetype> repickedAt;
    for (qsizetype i = 0; i < changed.size(); ++i) {
        if (changed.at(i).second.picksArray != entries.at(changed.at(i).first).picksArray) {
            repicked.append(changed.at(i).second);
            repickedAt.append(i);
        }
    }
    const QString impossible = clearImpossiblePicks(pool, repicked);
    for (qsizetype k = 0; k < repicked.size(); ++k)
        changed[repickedAt.at(k)].second.picksArray = repicked.at(k).picksArray;
    pool.replaceEntriesAt(std::move(changed));

    report.changed = true;
    report.message = QString::number(staged.fields) + QStringLiteral(" Fields of ") +
                     count(staged.matched, " Bracket were updated.", " Brackets were updated.");
    report.explanation =
        joined({staged.skipped == 0
                    ? QString()
                    : count(staged.skipped, " line was skipped: its Unique ID names no bracket of this pool.",
                            " lines were skipped: their Unique ID names no bracket of this pool."),
                impossible});
    return report;
}

Report commitWebEntries(PoolDocument &pool, WebEntryText::Staged staged) {
    Report report;
    IdDrawer ids(pool.entries(), nextIDCounter(pool));
    QList<qint32> drawn;
    drawn.reserve(staged.records);
    for (int r = 0; r < staged.records; ++r)
        drawn << ids.draw();
    // A record whose picks cannot all come true in this pool is refused. A
    // game without a pick is no fault: a form that limits the picks sends
    // none for the later games, and they stay without one.
    const BracketTopology topology = pool.topology();
    const qsizetype teamCount = pool.teams().size();
    QList<EntryClass> kept;
    kept.reserve(staged.entries.size());
    // The refusals of both kinds, by record number, so the message names them in text order.
    QMap<int, QString> refusals;
    for (const WebEntryText::Refusal &refused : staged.refused) {
        report.refusedRecords << refused.record;
        refusals.insert(refused.record, QStringLiteral("The bracket of ") + bracketName(refused.name) +
                                            QStringLiteral(" was not imported: ") +
                                            WebEntryText::labelMessage(refused.caption, refused.label));
    }
    for (qsizetype i = 0; i < staged.entries.size(); ++i) {
        EntryClass &entry = staged.entries[i];
        const QList<BracketCheck::Fault> faults =
            BracketCheck::faults(topology, teamCount, entry.picksArray, BracketCheck::Rule::Entry);
        const bool unknownTeam = staged.clearedIn.contains(int(i));
        if (unknownTeam || !faults.isEmpty()) {
            report.refusedRecords << entry.ID;
            refusals.insert(entry.ID,
                            QStringLiteral("The bracket of ") + bracketName(entry.name) +
                                QStringLiteral(" was not imported: ") +
                                (unknownTeam ? QStringLiteral("it names a team that this pool does not have")
                                             : BracketCheck::describe(faults.first(), pool.teams())) +
                                QStringLiteral("."));
            continue;
        }
        entry.ID = drawn.value(entry.ID);
        kept.append(std::move(entry));
    }
    staged.entries = std::move(kept);
    fitInfoFields(pool, staged.entries);
    const int first = int(pool.entries().size());
    const qsizetype added = staged.entries.size();
    if (staged.records > 0)
        pool.setNextIDCounter(ids.counter());
    if (added > 0) {
        pool.appendEntries(std::move(staged.entries));
        report.changed = true;
        report.added = indexesFrom(first, added);
    }
    std::sort(report.refusedRecords.begin(), report.refusedRecords.end());
    report.message = refusals.values().join(u'\n');
    return report;
}

Report commitPoolFile(PoolDocument &pool, PoolFileImport::Staged staged) {
    Report report;
    if (!staged.ok) {
        report.message = PoolFileImport::kFailedMessage;
        report.explanation = staged.problem;
        return report;
    }
    if (staged.entries.isEmpty())
        return report;
    const QString impossible = clearImpossiblePicks(pool, staged.entries, staged.clearedIn);
    fitInfoFields(pool, staged.entries);
    // Each entry keeps all its record holds but its ID, its rank history as
    // read too: the baselines window brings histories that disagree with its
    // list into line, as for entries added by hand.
    IdDrawer ids(pool.entries(), nextIDCounter(pool));
    for (EntryClass &entry : staged.entries)
        entry.ID = ids.draw();
    const int first = int(pool.entries().size());
    const qsizetype added = staged.entries.size();
    pool.setNextIDCounter(ids.counter());
    pool.appendEntries(std::move(staged.entries));
    report.changed = true;
    report.added = indexesFrom(first, added);
    report.message = joined({clearedPicksNote(staged.clearedPicks), impossible});
    return report;
}

} // namespace EntryImports
