/*
 * Keeps the bracket editor's slots for one entry of a PoolDocument at a time and turns the
 * manager's clicks into pick changes on the document. applyTopology wires each slot from a
 * BracketTopology: its next slot, seeds, game, lock and visibility. DrawTeamNames then places the
 * teams in the locked slots, and GotoEntry loads an entry's picks into the game slots. SetTeamID
 * is the path by which slot changes reach the document: TeamIDhasChanged writes the pick unless a
 * rebuild or load is running. currentIndex_ is -1 when no entry is shown and 0 for The Results.
 * shownId_ catches a different entry arriving at the shown index.
 */
#include "core/bracket/BracketEditorModel.h"

#include <QtGlobal>

#include "core/bracket/EntryCommands.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/model/ScoringSystemClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"

namespace {
// Four empty fields, which parseFirstFour reads as four zeros: no First Four targets.
const QString kNoFirstFour = QStringLiteral(",,,");
} // namespace

const QString BracketEditorModel::kDefaultFirstFour =
    PoolSettings::defaultText(PoolSettings::firstFourNextTeamIndexes);
const QString BracketEditorModel::kFirstFourRefusedMessage =
    QStringLiteral("The First Four targets \"%1\" are not valid.");
const QString BracketEditorModel::kFirstFourRefusedExplanation =
    QStringLiteral("They must be four numbers separated by commas, each 0 or a different first-round slot "
                   "from 1 to 64. The bracket is shown without the First Four.");

BracketEditorModel::BracketEditorModel(PoolDocument &doc, QObject *parent)
    : QObject(parent), doc_(doc), topology_(QList<qint32>{0, 0, 0, 0}) {
    slots_.resize(kSlotCount);
    // The wiring of the table: play-in pairs without a target keep their
    // default next slots until a rebuild gives them one.
    applyTopology(topology_);
    // Drops the shown entry when the change removed it or put another entry at its index, so later
    // writes cannot reach the wrong entry.
    connect(&doc_, &PoolDocument::entriesChanged, this, [this] {
        if (currentIndex_ >= 0 && !shownEntry())
            ResetEntry();
    });
}

TeamSlot &BracketEditorModel::at(int n) {
    // Out-of-range numbers fall back to slot 0, which applyTopology keeps locked and hidden.
    return slots_[n >= 0 && n < kSlotCount ? n : 0];
}

const TeamSlot &BracketEditorModel::slot(int n) const {
    return slots_.at(n >= 0 && n < kSlotCount ? n : 0);
}

const EntryClass *BracketEditorModel::shownEntry() const {
    const EntryClass *entry = doc_.entry(currentIndex_);
    // Entries removed or moved since it was shown: the entry is gone.
    if (!entry || (currentIndex_ > 0 && entry->ID != shownId_))
        return nullptr;
    return entry;
}

// ---------------------------------------------------------------- First Four

bool BracketEditorModel::parseFirstFour(const QString &text, QList<qint32> &targets) {
    // Examples: "3, ,12,0" gives 3, 0, 12, 0 (an empty field is 0). "3,3,0,0" is refused because
    // only nonzero values must differ. "1,2,3" is refused for having three fields.
    const QStringList fields = text.split(u',');
    if (fields.size() != 4)
        return false;
    QList<qint32> parsed;
    for (const QString &field : fields) {
        const QString trimmed = field.trimmed();
        qint32 value = 0;
        if (!trimmed.isEmpty()) {
            bool ok = false;
            value = trimmed.toInt(&ok);
            if (!ok || value < 0 || value > 64)
                return false;
        }
        if (value != 0 && parsed.contains(value))
            return false;
        parsed.append(value);
    }
    targets = parsed;
    return true;
}

// ---------------------------------------------------------------- rebuild

void BracketEditorModel::applyTopology(const BracketTopology &topology) {
    topology_ = topology;
    gameIndexMap_ = topology.kGameIndexMap();
    for (int n = 0; n < kSlotCount; ++n) {
        TeamSlot &s = slots_[n];
        s.nextTeamIdx = topology.nextTeamIdx(n);
        s.highSeed = topology.highSeed(n);
        s.lowSeed = topology.lowSeed(n);
        s.pickIndex = topology.pickIndex(n);
        s.locked = n == 0 || topology.locked(n);
        s.visible = n != 0 && topology.visible(n);
    }
}

void BracketEditorModel::placeTeam(int slotNumber, qint32 teamId) {
    // Team 0 and ids outside the team list leave the slot empty with ID 0. A known team also has
    // its slot recorded in the document.
    const bool known = teamId > 0 && teamId < doc_.teams().size();
    SetText(slotNumber, known ? doc_.teams().at(teamId).name : QString(), 0);
    SetTeamID(slotNumber, known ? teamId : 0);
    if (known)
        doc_.setTeamSlot(teamId, slotNumber);
}

QString BracketEditorModel::DrawTeamNames() {
    QString message;
    const QString stored = PoolSettings::firstFourNextTeamIndexes.get(doc_.store());
    QList<qint32> targets;
    if (!parseFirstFour(stored, targets)) {
        message = kFirstFourRefusedMessage.arg(stored);
        // A repair on reading, not a change the manager made.
        doc_.rememberSettings(
            [](FileClass &store) { PoolSettings::firstFourNextTeamIndexes.set(store, kNoFirstFour); });
        targets = {0, 0, 0, 0};
    }
    // Every slot returns to the wiring of the current setting, so a slot that
    // was a target under an earlier setting keeps no game number of it.
    applyTopology(BracketTopology(targets));

    // Nothing the rebuild puts into a slot is a pick of the entry shown.
    rebuilding_ = true;
    for (int k = 0; k < 4; ++k) {
        // Slots 128 to 135 are the play-in pairs. The even slot gets team 65+k, and the odd slot
        // gets the target's team when there is one. Example: k = 1 with target 12 puts team 66 in
        // slot 130 and team 12 in slot 131.
        placeTeam(128 + 2 * k, 65 + k);
        if (targets.at(k) > 0)
            placeTeam(129 + 2 * k, targets.at(k));
        BackgroundTask::yield();
    }
    for (int i = 1; i <= 64; ++i) {
        // First-round slots the topology locks show their own team number; the others are emptied.
        if (slots_.at(i).locked)
            placeTeam(i, i);
        else {
            SetText(i, QString(), 0);
            SetTeamID(i, 0);
        }
    }
    rebuilding_ = false;
    for (int n = 0; n < kSlotCount; ++n)
        emit slotChanged(n);
    return message;
}

// ---------------------------------------------------------------- slot operations

void BracketEditorModel::SetTeamID(int slotNumber, qint32 id) {
    at(slotNumber).teamID = id;
    // Every ID change goes through TeamIDhasChanged. ResetTeamID bypasses it, so it writes nothing
    // to the document.
    TeamIDhasChanged(slotNumber);
}

void BracketEditorModel::ResetTeamID(int slotNumber) {
    at(slotNumber).teamID = 0;
}

void BracketEditorModel::SetText(int slotNumber, const QString &text, int state) {
    TeamSlot &s = at(slotNumber);
    s.text = text;
    s.pickState = state;
    emit slotChanged(slotNumber);
}

void BracketEditorModel::TeamIDhasChanged(int slotNumber) {
    // Slot 0 never writes.
    if (rebuilding_ || slotNumber <= 0)
        return;
    const EntryClass *entry = shownEntry();
    if (!entry)
        return;
    const TeamSlot &s = slots_.at(slotNumber);
    // A slot that holds no game's pick writes nothing; filling the slots from
    // the entry shown writes back only what differs.
    if (s.pickIndex >= 1 && s.pickIndex <= entry->UBoundPicks() &&
        (!entryIsLoading_ || entry->picksArray.at(s.pickIndex) != s.teamID))
        doc_.SetPick(currentIndex_, s.pickIndex, s.teamID);
    // Elimination flags follow only The Results, and only for manager changes to slots that are
    // not locked.
    if (!s.locked && currentIndex_ == 0 && !entryIsLoading_)
        SetTeamEliminatedStatus(slotNumber);
}

// Carries a slot's team forward along its next slots for as long as each next slot showed oldText,
// compared case-insensitively. It stops at an empty slot or one showing another team. Example:
// replacing X with Y also turns Y into the later rounds that showed X.
void BracketEditorModel::ChangeNextButtonTeam(int fromSlot, const QString &oldText) {
    int from = fromSlot;
    // The path of next slots is at most seven long; the bound guards a wiring loop.
    for (int step = 0; step < kSlotCount; ++step) {
        const int next = slot(from).nextTeamIdx;
        if (next <= 0 || next >= kSlotCount)
            return;
        const QString nextText = slots_.at(next).text;
        if (nextText.isEmpty() || nextText.compare(oldText, Qt::CaseInsensitive) != 0)
            return;
        SetText(next, slots_.at(from).text, 0);
        SetTeamID(next, slots_.at(from).teamID);
        from = next;
    }
}

void BracketEditorModel::SetTeamEliminatedStatus(int slotNumber) {
    const EntryClass *results = doc_.entry(0);
    if (!results)
        return;
    const TeamSlot &s = slot(slotNumber);
    // qAbs ignores the minus sign that marks a pick that does not count.
    const auto team = [this](int n) { return qAbs(slot(n).teamID); };
    const auto setEliminated = [this](qint32 id, bool eliminated) { doc_.setTeamEliminated(id, eliminated); };
    // r is the result of the slot's game; it is 0 when there is none or the slot holds no game.
    const qint32 r =
        s.pickIndex >= 1 && s.pickIndex <= results->UBoundPicks() ? results->picks(s.pickIndex) : 0;
    const qint32 w = qAbs(s.teamID);
    const qint32 h = team(s.highSeed);
    const qint32 l = team(s.lowSeed);
    const qint32 x = team(s.nextTeamIdx);
    // With no result, both seeds' teams count as still in.
    if (r == 0) {
        setEliminated(h, false);
        setEliminated(l, false);
        return;
    }
    // The slot's team is taken as the winner. When it is the high seed's team, the low seed's team
    // is eliminated; otherwise the high seed's team is.
    if (w == h) {
        if (l != 0)
            setEliminated(l, true);
        if (h != 0)
            setEliminated(h, false);
        if (x != 0)
            setEliminated(h, true);
    } else {
        if (l != 0)
            setEliminated(l, false);
        if (h != 0)
            setEliminated(h, true);
        if (x != 0)
            setEliminated(l, true);
    }
}

// ---------------------------------------------------------------- the manager's actions

void BracketEditorModel::click(int slotNumber, bool clear) {
    // Slot 0, out-of-range slots and clicks with no entry shown are ignored.
    if (slotNumber <= 0 || slotNumber >= kSlotCount || !shownEntry())
        return;
    // An empty slot carries nothing on: a click there never erases a pick.
    if (slots_.at(slotNumber).text.isEmpty()) {
        emit slotChanged(slotNumber);
        return;
    }
    if (clear) {
        // A locked slot moves nothing, but the click still counts as an edit.
        if (slots_.at(slotNumber).locked) {
            markClicked();
            emit slotChanged(slotNumber);
            return;
        }
        // The now-empty slot is carried on below like any team. The next slot empties too, and
        // ChangeNextButtonTeam empties the later slots that showed the same team.
        SetText(slotNumber, QString(), 0);
        SetTeamID(slotNumber, 0);
    }
    const int next = slots_.at(slotNumber).nextTeamIdx;
    if (next > 0 && next < kSlotCount) {
        const QString oldText = slots_.at(next).text;
        SetText(next, slots_.at(slotNumber).text, 0);
        // qAbs: a team carried on counts again even if its pick here was marked not to count.
        SetTeamID(next, qAbs(slots_.at(slotNumber).teamID));
        ChangeNextButtonTeam(next, oldText);
    }
    // The marks are refreshed before scoring, and the edit is recorded last, once the score is
    // current.
    refreshMarksAfter(slotNumber);
    doc_.Check_Baselines();
    UpdateScore();
    markClicked();
    emit slotChanged(slotNumber);
}

// Returns 1 for right, 2 for wrong and 0 for no mark, and only when marks are shown for an entry
// other than The Results. A game with a result decides by comparison; without one, an eliminated
// team is wrong.
int BracketEditorModel::markFor(int slotNumber) const {
    const TeamSlot &s = slot(slotNumber);
    const EntryClass *results = doc_.entry(0);
    const qint32 team = qAbs(s.teamID);
    if (!showMarks_ || currentIndex_ <= 0 || !results || team == 0)
        return 0;
    const int g = s.pickIndex;
    if (g >= 1 && g <= results->UBoundPicks() && results->picks(g) != 0)
        return results->picks(g) == team ? 1 : 2;
    const QList<TeamClass> &teams = doc_.teams();
    return team < teams.size() && teams.at(team).eliminated ? 2 : 0;
}

void BracketEditorModel::refreshMarksAfter(int slotNumber) {
    // The slots a click filled keep showing whether their new pick is right.
    if (!showMarks_ || currentIndex_ <= 0)
        return;
    int n = slot(slotNumber).nextTeamIdx;
    // Follows the next slots from the clicked one, rewriting only marks that changed; the step
    // bound guards a wiring loop.
    for (int step = 0; step < kSlotCount && n > 0 && n < kSlotCount; ++step) {
        const int mark = markFor(n);
        if (slots_.at(n).pickState != mark)
            SetText(n, slots_.at(n).text, mark);
        n = slots_.at(n).nextTeamIdx;
    }
}

void BracketEditorModel::markClicked() {
    // A click on a team is an edit of the entry shown even when it moves
    // nothing (the champion's slot): the pool is modified, its scores stale.
    if (const EntryClass *entry = shownEntry())
        doc_.SetEntry(currentIndex_, *entry);
}

BracketEditorModel::MenuState BracketEditorModel::contextMenu(int slotNumber, bool bracketsLocked) const {
    MenuState menu;
    const TeamSlot &s = slot(slotNumber);
    // No menu for slot 0, locked slots or no entry shown. Entries other than The Results get none
    // while brackets are locked.
    if (slotNumber <= 0 || s.locked || !shownEntry() || (currentIndex_ != 0 && bracketsLocked))
        return menu;
    menu.offered = true;
    if (s.teamID == 0)
        return menu;
    menu.clearEnabled = true;
    menu.dontCountEnabled = currentIndex_ != 0;
    // A negative ID marks a pick that does not count; The Results cannot have such a pick.
    menu.dontCountChecked = s.teamID < 0;
    return menu;
}

void BracketEditorModel::clearPick(int slotNumber) {
    const TeamSlot &s = slot(slotNumber);
    if (slotNumber <= 0 || s.locked || s.teamID == 0 || !shownEntry())
        return;
    click(slotNumber, true);
}

void BracketEditorModel::toggleDontCount(int slotNumber) {
    const TeamSlot &s = slot(slotNumber);
    if (slotNumber <= 0 || s.locked || s.teamID == 0 || currentIndex_ <= 0)
        return;
    // Negating the ID flips the mark, and SetTeamID writes it to the document.
    SetTeamID(slotNumber, -s.teamID); // the pick changes: the pool is modified, its scores stale
    UpdateScore();
    emit slotChanged(slotNumber);
}

// For the shown entry this is a clearing click. For any other entry it works from the topology and
// the entry's picks alone, leaving the slots untouched.
void BracketEditorModel::clearPick(int entryIndex, int slotNumber) {
    if (entryIndex == currentIndex_ && shownEntry()) {
        clearPick(slotNumber);
        return;
    }
    const EntryClass *entry = doc_.entry(entryIndex);
    if (!entry || slotNumber <= 0 || slotNumber >= kSlotCount || topology_.locked(slotNumber))
        return;
    // The team the slot shows for that entry (its pick of the slot's game).
    const auto team = [entry, this](int n) {
        const int g = topology_.pickIndex(n);
        return g >= 1 && g <= entry->UBoundPicks() ? qAbs(entry->picks(g)) : 0;
    };
    if (team(slotNumber) == 0)
        return;
    // As a clearing click: the slot and the next one are emptied, and the
    // empty slot is carried on through the later slots that showed the
    // next one's team.
    QList<int> emptied{slotNumber};
    const int next = topology_.nextTeamIdx(slotNumber);
    if (next > 0 && next < kSlotCount) {
        // Later slots are emptied for as long as they show the team the next slot showed. Example:
        // a team picked through three rounds from the slot clears all three games.
        const qint32 carried = team(next);
        emptied << next;
        for (int n = topology_.nextTeamIdx(next), step = 0;
             carried != 0 && n > 0 && n < kSlotCount && step < kSlotCount && team(n) == carried;
             n = topology_.nextTeamIdx(n), ++step)
            emptied << n;
    }
    // Games are collected first and written only where a pick is set.
    QList<int> games;
    for (int n : emptied) {
        const int g = topology_.pickIndex(n);
        if (g >= 1 && g <= entry->UBoundPicks() && entry->picks(g) != 0)
            games << g;
    }
    for (int g : games)
        doc_.SetPick(entryIndex, g, 0);
}

void BracketEditorModel::toggleDontCount(int entryIndex, int slotNumber) {
    if (entryIndex == currentIndex_ && shownEntry()) {
        toggleDontCount(slotNumber);
        return;
    }
    const EntryClass *entry = doc_.entry(entryIndex);
    const int g = slotNumber > 0 && slotNumber < kSlotCount ? topology_.pickIndex(slotNumber) : 0;
    // The Results holds no pick that does not count.
    if (entryIndex <= 0 || !entry || topology_.locked(slotNumber) || g < 1 || g > entry->UBoundPicks())
        return;
    // A zero pick is left as it is; any other pick is negated.
    if (const qint32 pick = entry->picksArray.at(g))
        doc_.SetPick(entryIndex, g, -pick);
}

// ---------------------------------------------------------------- the entry shown

void BracketEditorModel::GotoEntry(int index, bool showMarks) {
    // An index with no entry resets the editor.
    if (!doc_.entry(index)) {
        ResetEntry();
        return;
    }
    // While entryIsLoading_ is set, TeamIDhasChanged writes back only differing picks and leaves
    // elimination flags alone.
    entryIsLoading_ = true;
    currentIndex_ = index;
    showMarks_ = showMarks;
    shownId_ = doc_.entry(index)->ID;
    UpdateScore();
    const EntryClass &entry = doc_.entries().at(index);
    const EntryClass &results = doc_.entries().at(0);
    const QList<TeamClass> &teams = doc_.teams();
    for (int g = 1; g <= kNumberOfGames; ++g) {
        // Games mapped to no slot are skipped.
        const int s = gameIndexMap_.value(g);
        if (s == 0)
            continue;
        const qint32 pick = g <= entry.UBoundPicks() ? entry.picksArray.at(g) : 0;
        SetTeamID(s, pick);
        const qint32 team = qAbs(pick);
        const bool known = team < teams.size();
        int mark = 0;
        if (showMarks) {
            if (g <= results.UBoundPicks() && results.picks(g) != 0)
                mark = g < entry.correctPicks.size() && entry.correctPicks.at(g) ? 1 : 2;
            else if (known && teams.at(team).eliminated)
                mark = 2;
        }
        SetText(s, known && team != 0 ? teams.at(team).name : QString(), mark);
        BackgroundTask::yield();
    }
    entryIsLoading_ = false;
}

void BracketEditorModel::ResetEntry() {
    entryIsLoading_ = true;
    for (int n = 1; n < kSlotCount; ++n) {
        // Locked slots keep the drawn teams. ResetTeamID writes no pick of the entry just left.
        if (slots_.at(n).locked)
            continue;
        SetText(n, QString(), 0);
        ResetTeamID(n);
    }
    scoreText_.clear();
    bestText_.clear();
    // -1 tells the entriesChanged handler that no entry is shown.
    currentIndex_ = -1;
    entryIsLoading_ = false;
    emit scoreChanged();
}

void BracketEditorModel::UpdateScore() {
    const EntryClass *entry = shownEntry();
    if (!entry)
        return;
    // The document scores the entry first, so the texts read the new score; 'g' with 15 digits.
    doc_.ScoreEntry(currentIndex_, topology_);
    scoreText_ = QString::number(entry->score, 'g', 15);
    bestText_ = QString::number(entry->bestScore, 'g', 15);
    emit scoreChanged();
}

void BracketEditorModel::ClearPicks() {
    if (!shownEntry())
        return;
    // The document's picks are cleared first. The slot texts are then emptied directly, without a
    // signal each, and one slotChanged per slot follows at the end.
    EntryCommands::ClearPicks(doc_, currentIndex_);
    for (int g = 1; g <= kNumberOfGames; ++g) {
        const int s = gameIndexMap_.value(g);
        if (s == 0)
            continue;
        slots_[s].text.clear();
        SetTeamID(s, 0);
        BackgroundTask::yield();
    }
    UpdateScore();
    for (int n = 1; n < kSlotCount; ++n)
        emit slotChanged(n);
}

bool BracketEditorModel::isComplete(const EntryClass &entry, const BracketTopology &topology) {
    // Games 1 to 63 always need a pick. Of the First Four games 64 to 67, only those whose target
    // is set do: targets {0, 12, 0, 0} require game 65 only.
    for (int g = 1; g <= 63; ++g)
        if (g > entry.UBoundPicks() || entry.picks(g) == 0)
            return false;
    for (int k = 0; k < 4; ++k) {
        const int g = 64 + k;
        if (topology.firstFourTargets().value(k) != 0 && (g > entry.UBoundPicks() || entry.picks(g) == 0))
            return false;
    }
    return true;
}
