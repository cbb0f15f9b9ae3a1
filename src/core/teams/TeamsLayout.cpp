/*
 * Maps Teams-page rows and popup rows to team IDs, edits the four comma-separated First Four
 * targets, and rewrites entries' picks when those targets change. The private rewrites function
 * turns the stored and working targets into one plan per play-in game. EliminateFirstFourFromPicks
 * applies that plan, and firstFourChangeRewritesPicks checks the same plan without changing
 * anything, so the two stay in agreement.
 */
#include "core/teams/TeamsLayout.h"

#include "core/model/EntryClass.h"
#include "core/store/Globals.h"

namespace TeamsLayout {

int teamIdFor(int regionRow, int teamRow) {
    // For example, region row 2 and team row 3 give 16 * 2 + 3 + 1 = 36, and First Four row 4 with
    // team row 1 gives 66.
    if (regionRow >= 0 && regionRow < kRegions && teamRow >= 0 && teamRow < 16)
        return 16 * regionRow + teamRow + 1;
    if (regionRow == kFirstFourRow && teamRow >= 0 && teamRow < 4)
        return kFirstExtraTeam + teamRow;
    return -1;
}

QList<int> teamIdsOfRegion(int regionRow) {
    QList<int> ids;
    // Under the First Four row only k 0 to 3 give IDs; the rest return -1 and are skipped.
    for (int k = 0; k < 16; ++k) {
        const int id = teamIdFor(regionRow, k);
        if (id > 0)
            ids.append(id);
    }
    return ids;
}

Record splitRecord(const QString &record) {
    // For example, "10-5" splits into "10" and "5", while "7" gives empty wins and losses "7".
    const qsizetype dash = record.indexOf(u'-');
    if (dash < 0)
        return {QString(), record};
    return {record.left(dash), record.mid(dash + 1)};
}

QString joinRecord(const QString &wins, const QString &losses) {
    return wins + u'-' + losses;
}

qint32 seedFromText(const QString &text) {
    return Globals::ValInt(text);
}

QStringList targetPieces(const QString &targets) {
    QStringList pieces = targets.split(u',');
    while (pieces.size() < 4)
        pieces.append(QString());
    while (pieces.size() > 4)
        pieces.removeLast();
    return pieces;
}

int targetOf(const QString &targets, int r) {
    const int n = Globals::ValInt(targetPieces(targets).value(r));
    // Values outside 1 to 64, including a piece that does not parse, become 0.
    return n >= 1 && n <= 64 ? n : 0;
}

QString withTarget(const QString &targets, int r, const QString &piece) {
    QStringList pieces = targetPieces(targets);
    if (r >= 0 && r < 4)
        pieces[r] = piece;
    return pieces.join(u',');
}

int popupRowForTarget(int teamId) {
    if (teamId < 1 || teamId > 64)
        return 0;
    // Each region adds one heading row before its teams; for example team 17 gives 17 + 1 = 18,
    // the row just after heading 17.
    return teamId + (teamId - 1) / 16;
}

int targetForPopupRow(int row) {
    if (row < 0 || row >= kPopupRows || row % 17 == 0)
        return 0;
    // The inverse of popupRowForTarget; for example row 18 gives 18 - 1 = 17 and row 67 gives 64.
    return row - row / 17;
}

namespace {
// For each play-in game r: the team its extra team's picks become (old
// target or 0), and whether the game's own pick is cleared; no entry for a
// game left alone.
struct Rewrite {
    bool touched = false;
    qint32 replacement = 0;
    bool clearPlayIn = false;
};

QList<Rewrite> rewrites(const QString &stored, const QString &working, bool firstFourOn) {
    const QList<qint32> old = Globals::SplitToIntArray(stored, QStringLiteral(","));
    const QList<qint32> now = Globals::SplitToIntArray(working, QStringLiteral(","));
    QList<Rewrite> out(4);
    for (int r = 0; r < 4; ++r) {
        // The old target is clamped into 0 to 64 and becomes the team that replaces the extra
        // team's picks.
        const qint32 was = qBound(0, old.value(r), 64);
        if (firstFourOn) {
            const qint32 target = now.value(r);
            // A cleared target, or one differing from the raw stored value, rewrites the game and
            // clears its own pick; an unchanged nonzero target leaves the game alone.
            if (target == 0 || target != old.value(r))
                out[r] = {true, was, true};
        } else {
            // With the First Four off, every game is rewritten, but no play-in pick is cleared.
            out[r] = {true, was, false};
        }
    }
    return out;
}
} // namespace

bool EliminateFirstFourFromPicks(QList<EntryClass> &entries, const QString &stored, const QString &working,
                                 bool firstFourOn) {
    const QList<Rewrite> plan = rewrites(stored, working, firstFourOn);
    bool moved = false;
    for (int r = 0; r < 4; ++r) {
        const Rewrite &step = plan.at(r);
        if (!step.touched)
            continue;
        // moved reports any game planned for clearing, even when no entry held a pick to change.
        moved = moved || step.clearPlayIn;
        const qint32 extra = kFirstExtraTeam + r;
        for (EntryClass &entry : entries) {
            const int games = entry.UBoundPicks();
            // Picks are indexed from 1 up to UBoundPicks.
            for (int g = 1; g <= games; ++g)
                if (entry.picks(g) == extra)
                    entry.setPicks(g, step.replacement);
            // Play-in game 64 + r is cleared only when the entry has that many games.
            if (step.clearPlayIn && kFirstPlayInGame + r <= games)
                entry.setPicks(kFirstPlayInGame + r, 0);
        }
    }
    return moved;
}

bool firstFourChangeRewritesPicks(const QList<EntryClass> &entries, const QString &stored,
                                  const QString &working, bool firstFourOn) {
    const QList<Rewrite> plan = rewrites(stored, working, firstFourOn);
    for (const EntryClass &entry : entries) {
        const int games = entry.UBoundPicks();
        for (int r = 0; r < 4; ++r) {
            if (!plan.at(r).touched)
                continue;
            // The same bound as in EliminateFirstFourFromPicks; a pick already 0 counts as no
            // change.
            if (plan.at(r).clearPlayIn && kFirstPlayInGame + r <= games &&
                entry.picks(kFirstPlayInGame + r) != 0)
                return true;
            for (int g = 1; g <= games; ++g)
                if (entry.picks(g) == kFirstExtraTeam + r)
                    return true;
        }
    }
    return false;
}

} // namespace TeamsLayout
