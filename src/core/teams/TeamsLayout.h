#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/model/PoolSettings.h"

class EntryClass;

// How the Teams page maps its rows onto the field, and the First Four
// targets ("First Four Next Team Indexes": four comma-separated numbers,
// number r the first-round team that extra team 65 + r plays, 0 or empty
// for a play-in game not played).
namespace TeamsLayout {

inline constexpr int kRegions = 4;
inline constexpr int kFirstFourRow = 4; // the "First Four" row of the region list
inline constexpr int kFirstExtraTeam = 65;
inline constexpr int kFirstPlayInGame = 64;
inline const QString kDefaultTargets = PoolSettings::defaultText(PoolSettings::firstFourNextTeamIndexes);
inline const QString kNoTargets = QStringLiteral(",,,");

// The team ID of row teamRow under region row regionRow (16g + k + 1; the
// "First Four" row lists teams 65 to 68); -1 when there is none.
int teamIdFor(int regionRow, int teamRow);
// The IDs listed under a region row, in order; none for -1 or an unknown row.
QList<int> teamIdsOfRegion(int regionRow);

// A won-lost record split at its first "-"; without one, the whole record
// is the losses.
struct Record {
    QString wins;
    QString losses;
};
Record splitRecord(const QString &record);
QString joinRecord(const QString &wins, const QString &losses);
// The whole number a seed text starts with (a fraction dropped), 0 when none.
qint32 seedFromText(const QString &text);

// The four pieces of a targets text (missing pieces empty, extra ones dropped).
QStringList targetPieces(const QString &targets);
// Number r of the targets as a team ID 0 to 64 (empty, negative or too large: 0).
int targetOf(const QString &targets, int r);
// The targets with number r replaced by the text given (a team ID or empty).
QString withTarget(const QString &targets, int r, const QString &piece);

// The opponent popup: a heading row per region ("---- name ----") followed by
// its 16 teams; heading rows are 0, 17, 34 and 51.
inline constexpr int kPopupRows = 68;
int popupRowForTarget(int teamId); // 0 (the first heading) for no team
int targetForPopupRow(int row);    // 0 for a heading row or a row out of range

// Rewrites the picks of every entry (The Results included) when the First Four
// targets change from stored to working. With the First Four on, each play-in
// game whose target is removed or moved gives the old target's team every pick
// of its extra team and loses its own pick; with it off, every pick of an extra
// team becomes the old target's team. Rewritten picks count. Returns true when
// a play-in game was removed or moved with the First Four on (the bracket
// editor then selects no entry).
bool EliminateFirstFourFromPicks(QList<EntryClass> &entries, const QString &stored, const QString &working,
                                 bool firstFourOn);
// True when EliminateFirstFourFromPicks would change any pick.
bool firstFourChangeRewritesPicks(const QList<EntryClass> &entries, const QString &stored,
                                  const QString &working, bool firstFourOn);

} // namespace TeamsLayout
