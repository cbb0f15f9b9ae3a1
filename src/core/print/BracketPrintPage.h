#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/model/TeamClass.h"
#include "core/print/BracketPrintLayout.h"

class EntryClass;
class PoolDocument;

// What a printed bracket page shows, as texts at their anchors: the pool
// title, the region names, the 64 first-round teams with seeds and records
// (the First Four slots with the play-in winner the entry picked), and for an
// entry its picks and the block with its name, e-mail address, score and
// quick-pick mark.
namespace BracketPrintPage {

// The pool's part of every page, read once per print run.
struct Pool {
    QString poolTitle;              // "Web Pool Title", default "Tallyhouse 2014"
    QStringList regionNames;        // regions 0-3
    QList<TeamClass> teams;         // by ID; element 0 the no-team element
    QList<qint32> firstFourTargets; // the slot fed by play-in game 64 + p; 0 when not played
    qint32 tiebreaker = 0;          // kinds 1 and 2 print the tiebreaker line
    bool showEmail = true;          // "Show Email on Bracket"
    QString printFont;              // family of the titles and the entry block; empty: the system font

    static Pool fromDocument(const PoolDocument &doc);
};

// The texts of one first-round slot.
struct SlotTexts {
    QString team;
    QString seed;
    QString record; // " (" record ")", or empty
};

// Slots 1-64 (element 0 unused) for an entry, or for a blank bracket when
// entry is null: a First Four slot shows the team the entry picked for its
// play-in game, or on a blank bracket no team and the seed "--".
QList<SlotTexts> initializeTeams(const Pool &pool, const EntryClass *entry);

// Every text of a page: a blank bracket when entry is null.
QList<BracketPrintLayout::PrintText> pageTexts(const Pool &pool, const EntryClass *entry);

// The pages of a print run: kind 1 one blank bracket (entry index -1); kind 2
// the selected entries in the list's order; kind 3 every entry, The Results
// first; any other kind nothing. Indexes outside the entry list are left out.
QList<int> pagesOfKind(int kind, int entryCount, const QList<int> &selectedEntries);

} // namespace BracketPrintPage
