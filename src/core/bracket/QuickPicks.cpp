/*
 * Makes batches of random quick-pick entries. templatesFor picks the template entries, parseNumber
 * and countProblem check the size, and suffix numbers the names. GenerateZiviRazs makes every
 * entry with GenerateZiviRaz, then gives the whole batch, with fresh IDs, to the pool in one
 * append.
 */
#include "core/bracket/QuickPicks.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/Progress.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/ResultsReply.h"
#include "core/store/FileClass.h"

namespace QuickPicks {

QList<int> templatesFor(const QList<int> &selectedEntries, int entryCount) {
    QList<int> valid;
    for (int index : selectedEntries)
        if (index >= 0 && index < entryCount)
            valid.append(index);
    if (valid.isEmpty())
        return {0};
    if (valid.size() == 1)
        return valid;
    // Several selections: e.g. {0, 5, 2} gives {5, 2, 0}, with The Results moved to the end.
    QList<int> templates;
    for (int index : valid)
        if (index != 0)
            templates.append(index);
    if (valid.contains(0))
        templates.append(0);
    return templates;
}

qint64 parseNumber(const QString &text) {
    // Only leading spaces, digits and one point are read: "12.7 kids" gives 12, while "0.5", "abc"
    // and "" give 0.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d*(?:\\.\\d*)?)"));
    const QString digits = number.match(text).captured(1);
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 1)
        return 0;
    // Anything past the limit is refused anyway; keep the value representable.
    return value > 1e15 ? qint64(1e15) : qint64(std::floor(value));
}

QString countProblem(qint64 total) {
    if (total <= kMaxBrackets)
        return QString();
    return QStringLiteral("At most %1 ZiviRazs can be created at once.").arg(kMaxBrackets);
}

bool formatIsValid(const QString &format) {
    return format.contains(QStringLiteral("nn"), Qt::CaseInsensitive);
}

QString suffix(const QString &format, qint64 k, qint64 n) {
    // The width comes from n, so k = 3 of n = 12 with " (QPnn)" gives " (QP03)"; an n below 1
    // counts as 1.
    const int width = int(QString::number(qMax<qint64>(n, 1)).size());
    QString text = format;
    const qsizetype at = text.indexOf(QStringLiteral("nn"), 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, 2, QStringLiteral("%1").arg(k, width, 10, QLatin1Char('0')));
    return text;
}

void GenerateZiviRaz(EntryClass &target, const EntryClass &templateEntry, bool randomizeAll,
                     const BracketTopology &topology, QRandomGenerator &random) {
    // The teams in each slot of the new bracket, filled as the games are drawn.
    EntryClass blank(target.UBoundPicks());
    // shown holds the team standing in each slot, starting from the slot teams of an entry without
    // picks; each drawn winner is written into its game's slot, so later games read it.
    QList<qint32> shown = ResultsReply::slotTeams(topology, blank);
    // The play-in games go first because their winners stand in first-round slots that games 1-63
    // read.
    QList<int> order{64, 65, 66, 67};
    for (int g = 1; g <= 63; ++g)
        order.append(g);
    for (int game : order) {
        const int slot = topology.gameSlot(game);
        if (slot == 0 || game > target.UBoundPicks())
            continue;
        const qint32 upper = shown.at(topology.highSeed(slot));
        const qint32 lower = shown.at(topology.lowSeed(slot));
        // abs drops the sign a stored pick may carry; a template team that did not reach this game
        // in the new bracket falls back to a draw.
        const qint32 kept = randomizeAll ? 0 : std::abs(templateEntry.picksArray.value(game));
        qint32 winner;
        if (kept != 0 && (kept == upper || kept == lower))
            winner = kept;
        else
            winner = random.bounded(2) == 1 ? upper : lower;
        shown[slot] = winner;
        target.setPicks(game, winner);
        BackgroundTask::yield();
    }
    // bounded excludes the upper bound, so the tiebreaker is 50 to 250.
    target.tie = QString::number(random.bounded(50, 251));
}

Outcome GenerateZiviRazs(PoolDocument &pool, const QList<int> &templates, const Options &options,
                         QRandomGenerator &random, Progress *progress) {
    Outcome outcome;
    const qint64 n = parseNumber(options.number);
    // Example: number 30 with 3 templates gives 90. Above kMaxBrackets the outcome holds only the
    // message, and nothing is stored or made; a number of 0 passes and makes nothing.
    const qint64 total = n * templates.size();
    outcome.problem = countProblem(total);
    if (!outcome.problem.isEmpty())
        return outcome;
    pool.rememberSettings(
        [&options](FileClass &store) { PoolSettings::ziviRazNameFormat.set(store, options.format); });

    const int maximum = total < 20 ? int(total) : 20;
    // Example: 100 brackets give 20 steps of 5, so the bar advances on every fifth bracket; under
    // 20 brackets, each bracket advances it.
    const qint64 step = total < 20 ? 1 : total / 20;
    if (progress) {
        progress->begin(QStringLiteral("Creating %1 ZiviRazs...").arg(total), maximum, true);
        progress->setValue(0);
    }
    const BracketTopology topology = pool.topology();
    const bool oneTemplate = templates.size() == 1;
    qint64 counter = 1;
    // The batch is added to the pool at once, after the last entry is made.
    QList<EntryClass> made;
    for (int templateIndex : templates) {
        const EntryClass *templateEntry = pool.entry(templateIndex);
        if (!templateEntry)
            continue;
        // A copy: the progress window lets events run meanwhile, which may change the pool's list.
        const EntryClass model = *templateEntry;
        for (qint64 k = 1; k <= n; ++k) {
            // The break leaves only this template's loop; the outer loop goes on to the next
            // template.
            if (progress && progress->wasCanceled())
                break;
            made.append(pool.blankEntry(QStringLiteral("New Entry"), true));
            EntryClass &entry = made.last();
            const QString numbered = suffix(options.format, k, n);
            entry.name = (oneTemplate ? options.name : model.name) + numbered;
            entry.email = oneTemplate ? options.email : model.email;
            // Each info field of the new entry takes the template's text, or an empty text where
            // the template has fewer fields.
            for (int i = 0; i < entry.info.size(); ++i)
                entry.info[i] = model.info.value(i);
            GenerateZiviRaz(entry, model, options.randomizeAll, topology, random);
            ++outcome.made;
            if (progress) {
                if (counter == step) {
                    progress->setValue(progress->value() + 1);
                    counter = 1;
                } else {
                    ++counter;
                }
            }
        }
    }
    if (progress)
        progress->end();
    if (outcome.made > 0) {
        // New IDs after the last one handed out; the pool scores the batch as it takes it.
        qint32 id = PoolSettings::nextId.get(pool.store());
        for (EntryClass &entry : made)
            entry.ID = ++id;
        // Read before the append, this size is the index the first new entry will have.
        outcome.firstNew = int(pool.entries().size());
        pool.setNextIDCounter(id);
        pool.appendEntries(std::move(made));
    }
    return outcome;
}

} // namespace QuickPicks
