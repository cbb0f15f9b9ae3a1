/*
 * Remembers the entries a command will act on as index-and-ID pairs when it starts, and later
 * resolves each pair against the pool as it is then. take must run before the pool can change.
 * find, called afterwards, maps each pair to a current index or counts it as skipped, and the
 * prompting overload also tells the manager how many were skipped.
 */
#include "core/pool/EntryTargets.h"

#include <QSet>

#include "core/model/EntryClass.h"
#include "core/pool/PoolDocument.h"
#include "core/store/TallyhouseGlobals.h"

namespace {

// Where the target is now: at its place while the entry there has its ID,
// otherwise the one entry with its ID; -1 when there is none, or more than one.
int whereNow(const QList<EntryClass> &entries, int index, qint32 id) {
    if (index == 0)
        return entries.isEmpty() ? -1 : 0; // The Results stays the first entry
    // This is the case where nothing moved. Otherwise the search below starts at 1, so The Results
    // is never taken for a moved entry; a target {4, ID 17} fails here after entry 2 is deleted
    // and is then found at 3.
    if (index < entries.size() && entries.at(index).ID == id)
        return index;
    int found = -1;
    for (int i = 1; i < entries.size(); ++i) {
        if (entries.at(i).ID != id)
            continue;
        // Two entries with the same ID make the match ambiguous, so the target counts as gone
        // rather than being matched to either one.
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

} // namespace

EntryTargets EntryTargets::take(const PoolDocument &pool, const QList<int> &indexes) {
    EntryTargets taken;
    const QList<EntryClass> &entries = pool.entries();
    QSet<int> seen;
    for (int index : indexes) {
        if (index < 0 || index >= entries.size() || seen.contains(index))
            continue;
        seen.insert(index);
        taken.targets_.append({index, entries.at(index).ID});
    }
    return taken;
}

EntryTargets::Found EntryTargets::find(const PoolDocument &pool) const {
    Found found;
    const QList<EntryClass> &entries = pool.entries();
    QSet<int> seen;
    for (const Target &target : targets_) {
        const int now = whereNow(entries, target.index, target.id);
        // When two targets resolve to one entry, only the first is kept and the later one is
        // counted as skipped.
        if (now < 0 || seen.contains(now)) {
            ++found.skipped;
            continue;
        }
        seen.insert(now);
        found.indexes.append(now);
    }
    return found;
}

EntryTargets::Found EntryTargets::find(const PoolDocument &pool, Prompter &prompter) const {
    const Found found = find(pool);
    if (found.skipped > 0)
        TallyhouseGlobals::MsgBoxTh(prompter, skippedMessage(found.skipped), skippedExplanation());
    return found;
}

QString EntryTargets::skippedMessage(int skipped) {
    return skipped == 1
               ? QStringLiteral("1 of the chosen brackets is no longer in the pool and was skipped.")
               : QStringLiteral("%1 of the chosen brackets are no longer in the pool and were skipped.")
                     .arg(skipped);
}

QString EntryTargets::skippedExplanation() {
    return QStringLiteral("The pool changed while the command waited for your answer. No other bracket "
                          "was used in place of a missing one.");
}
