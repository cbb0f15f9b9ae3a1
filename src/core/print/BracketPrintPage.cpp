/*
 * Turns a pool and an optional entry into the texts of one printed bracket page, each placed at an
 * anchor from BracketPrintLayout. Pool::fromDocument gathers the pool-wide values once per run.
 * initializeTeams resolves the 64 first-round slots, putting the entry's play-in picks, or a
 * blank, into the First Four target slots. pageTexts adds the title, regions and slots, then for
 * an entry its winners region by region, the finalists, the tiebreaker, the champion and the name
 * block. pagesOfKind lists the entry indexes a run prints, with -1 for the blank bracket.
 */
#include "core/print/BracketPrintPage.h"

#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"

namespace BracketPrintPage {

using BracketPrintLayout::Align;
using BracketPrintLayout::PrintFont;
using BracketPrintLayout::PrintText;

namespace {

const TeamClass *teamOf(const Pool &pool, qint32 id) {
    // Team IDs index pool.teams directly; a negative or too-large ID yields null, which slotTexts
    // and the winner lambda show as empty.
    return id >= 0 && id < pool.teams.size() ? &pool.teams.at(id) : nullptr;
}

// The team an entry picked for a game, without its sign; 0 without a pick.
qint32 pickOf(const EntryClass &entry, int game) {
    // A game above the entry's picks bound reads as no pick (0) instead of being looked up.
    return game <= entry.UBoundPicks() ? entry.picks(game) : 0;
}

SlotTexts slotTexts(const TeamClass *team) {
    if (!team)
        return SlotTexts{};
    // The record carries its own leading space and parentheses, so it can be appended straight
    // after the name.
    return SlotTexts{team->name, QString::number(team->seed), QStringLiteral(" (") + team->record + u')'};
}

PrintText at(const PrintText &anchor, const QString &text) {
    PrintText t = anchor;
    t.text = text;
    return t;
}

PrintText printText(const Pool &pool, const QString &text, int size, int baseline, bool bold = false,
                    bool italic = false, Align align = Align::Centre, int maxWidth = 0) {
    return PrintText{
        text,    PrintFont{pool.printFont, size, bold, italic}, BracketPrintLayout::xCenter, baseline, align,
        maxWidth};
}

// A line of the entry's block under the bracket, fitted to the block's room.
PrintText blockText(const Pool &pool, const QString &text, int size, int baseline, bool bold = false,
                    bool italic = false) {
    return printText(pool, text, size, baseline, bold, italic, Align::Centre,
                     BracketPrintLayout::kEntryBlockWidth);
}

// The tiebreaker line stands between the two semifinal joins (page x 333 to 395).
constexpr int kTiebreakerRoom = 60;

// The games of a region of one half, round by round.
QList<int> regionGames(int half, int region) {
    // For half 1, region 0: first-round games 17-24, then 41-44, then 53-54, then regional final
    // 59, in the numbering winnerAnchor uses.
    const int first = half * 16 + region * 8 + 1;
    QList<int> games;
    for (int g = 0; g < 8; ++g)
        games << first + g;
    for (int g = 0; g < 4; ++g)
        games << 33 + half * 8 + region * 4 + g;
    for (int g = 0; g < 2; ++g)
        games << 49 + half * 4 + region * 2 + g;
    games << 57 + half * 2 + region;
    return games;
}

} // namespace

Pool Pool::fromDocument(const PoolDocument &doc) {
    Pool pool;
    const FileClass &fc = doc.store();
    pool.poolTitle = PoolSettings::webPoolTitleOnBrackets.get(fc);
    // Exactly four names are kept: extras are dropped and missing ones are padded with empty
    // strings, so region indexes 0-3 always exist.
    pool.regionNames = doc.regionNames().mid(0, 4);
    while (pool.regionNames.size() < 4)
        pool.regionNames << QString();
    pool.teams = doc.teams();
    pool.firstFourTargets =
        BracketTopology::fromFirstFourText(PoolSettings::firstFourNextTeamIndexes.get(fc)).firstFourTargets();
    pool.tiebreaker = doc.tiebreaker();
    pool.showEmail = PoolSettings::showEmailOnBracket.get(fc);
    pool.printFont = TallyhouseGlobals::font_print;
    return pool;
}

QList<SlotTexts> initializeTeams(const Pool &pool, const EntryClass *entry) {
    QList<SlotTexts> shown(65);
    for (int s = 1; s <= 64; ++s)
        shown[s] = slotTexts(teamOf(pool, s));
    // Only the first four targets are used, one per play-in game 64 to 67; a target outside 1-64,
    // such as 0 for an unplayed game, is skipped and its slot keeps its plain team.
    for (int p = 0; p < pool.firstFourTargets.size() && p < 4; ++p) {
        const int s = pool.firstFourTargets.at(p);
        if (s < 1 || s > 64)
            continue;
        // The entry's pick for play-in game 64 + p replaces the slot's team; with no pick, or an
        // unknown ID, the slot becomes blank.
        if (entry)
            shown[s] = slotTexts(teamOf(pool, pickOf(*entry, 64 + p)));
        else
            shown[s] = SlotTexts{QString(), QStringLiteral("--"), QString()};
    }
    return shown;
}

QList<PrintText> pageTexts(const Pool &pool, const EntryClass *entry) {
    QList<PrintText> out;
    out << printText(pool, pool.poolTitle, 24, 24, false, true, Align::CentreTitle);
    const int regionX[4] = {178, 178, 488, 488};
    const int regionY[4] = {141, 413, 141, 413};
    for (int r = 0; r < 4; ++r)
        out << PrintText{pool.regionNames.value(r), PrintFont{pool.printFont, 14, false, false}, regionX[r],
                         regionY[r], Align::Left};

    const QList<SlotTexts> shown = initializeTeams(pool, entry);
    for (int s = 1; s <= 64; ++s) {
        out << at(BracketPrintLayout::seedAnchor(s), shown.at(s).seed);
        out << at(BracketPrintLayout::teamAnchor(s), shown.at(s).team + shown.at(s).record);
    }
    // A blank bracket ends after the first-round slots: no picks, tiebreaker or entry block.
    if (!entry)
        return out;

    const auto winner = [&](int game) {
        const TeamClass *team = teamOf(pool, pickOf(*entry, game));
        return at(BracketPrintLayout::winnerAnchor(game), team ? team->name : QString());
    };
    // Regions are walked half 0 then half 1, region 0 then 1 within each, and each region's games
    // round by round.
    for (int half = 0; half < 2; ++half)
        for (int region = 0; region < 2; ++region)
            for (int game : regionGames(half, region))
                out << winner(game);
    out << winner(61) << winner(62);
    // Only tiebreaker kinds 1 and 2 print this line, in fixed Arial 7 rather than the pool font.
    if (pool.tiebreaker == 1 || pool.tiebreaker == 2)
        out << PrintText{QStringLiteral("Tiebreaker: ") + entry->tie,
                         PrintFont{QStringLiteral("Arial"), 7, false, false},
                         BracketPrintLayout::xCenter,
                         295,
                         Align::Centre,
                         kTiebreakerRoom};
    out << winner(63);

    // Each later block line sits 13 points below the previous one: 481 name, 494 e-mail, 507
    // score; without e-mail the score moves up to 494.
    int baseline = 481;
    out << blockText(pool, entry->name, 14, baseline);
    if (pool.showEmail) {
        baseline += 13;
        out << blockText(pool, entry->email, 10, baseline, false, true);
    }
    baseline += 13;
    out << blockText(pool, QStringLiteral("Current Score: ") + Globals::Str(entry->score), 10, baseline,
                     true);
    if (entry->ziviRaz)
        out << blockText(pool, QStringLiteral("(ZiviRaz)"), 10, baseline + 13);
    return out;
}

// Kind 2 keeps the selection's order and duplicates, so an entry selected twice is printed twice.
QList<int> pagesOfKind(int kind, int entryCount, const QList<int> &selectedEntries) {
    QList<int> pages;
    switch (kind) {
    case 1:
        pages << -1;
        break;
    case 2:
        for (int index : selectedEntries)
            if (index >= 0 && index < entryCount)
                pages << index;
        break;
    case 3:
        for (int i = 0; i < entryCount; ++i)
            pages << i;
        break;
    default:
        break;
    }
    return pages;
}

} // namespace BracketPrintPage
