#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "core/model/BracketTopology.h"

class EntryClass;
class PoolDocument;

// What one team slot of the bracket page holds: the team shown (negative for a
// pick that does not count), the text drawn and its mark, and the slot's place
// in the bracket.
struct TeamSlot {
    qint32 teamID = 0;
    QString text;
    int pickState = 0; // 0 plain, 1 correct, 2 wrong
    bool locked = false;
    bool visible = true;
    int nextTeamIdx = 0;
    int highSeed = 0;
    int lowSeed = 0;
    int pickIndex = 0;
};

// The bracket page without widgets: the 136 slots over the bracket's shape,
// the entry shown, and what a click, a clear or "Don't Count Pick" does to
// the slots, the shown entry's picks and, on The Results, the teams'
// eliminated flags. The canvas draws these slots and forwards clicks here.
class BracketEditorModel : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BracketEditorModel)

public:
    static constexpr int kSlotCount = BracketTopology::kSlotCount;
    static constexpr int kNumberOfGames = BracketTopology::kNumberOfGames;
    static const QString kDefaultFirstFour;        // "6,22,34,50"
    static const QString kFirstFourRefusedMessage; // "%1": the refused text
    static const QString kFirstFourRefusedExplanation;

    explicit BracketEditorModel(PoolDocument &doc, QObject *parent = nullptr);

    PoolDocument &document() const { return doc_; }
    const TeamSlot &slot(int n) const;
    const QList<qint32> &kGameIndexMap() const { return gameIndexMap_; }
    const BracketTopology &topology() const { return topology_; }
    bool usingFirstFour() const { return topology_.usesFirstFour(); }
    int currentIndex() const { return currentIndex_; }
    bool entryIsLoading() const { return entryIsLoading_; }
    // The entry shown, nullptr when none (or when it no longer exists). The
    // model changes it only through the document.
    const EntryClass *shownEntry() const;

    // ---- First Four setting ----
    // The four targets of a "First Four Next Team Indexes" text: four fields,
    // each empty, 0 or a first-round slot 1-64, no slot twice. False for any
    // other text.
    static bool parseFirstFour(const QString &text, QList<qint32> &targets);

    // ---- rebuild ----
    // Brings the slots into line with the pool's teams and First Four setting:
    // locks, wiring, the teams of the fixed slots, the game map. A setting that
    // is not valid is replaced by ",,," (stored so) and the message to show is
    // returned; empty when the setting was good. The shown entry's picks are
    // never written by a rebuild.
    QString DrawTeamNames();

    // ---- slot operations ----
    // Stores the team and then runs the slot's team-change handling (the pick
    // of the entry shown; on The Results the eliminated flags).
    void SetTeamID(int slot, qint32 id);
    void ResetTeamID(int slot);
    void SetText(int slot, const QString &text, int state);

    // ---- the manager's actions on a slot ----
    // A click released inside the slot; clearing when the clear modifier was
    // held at release.
    void click(int slot, bool clear);
    struct MenuState {
        bool offered = false;
        bool clearEnabled = false;
        bool dontCountEnabled = false;
        bool dontCountChecked = false;
    };
    MenuState contextMenu(int slot, bool bracketsLocked) const;
    void clearPick(int slot);
    void toggleDontCount(int slot);
    // The same, on the entry at entryIndex: the entry shown through its
    // slots, another entry (one a menu was opened over before the page
    // showed another) in the pool, with the picks the slots would change.
    void clearPick(int entryIndex, int slot);
    void toggleDontCount(int entryIndex, int slot);

    // Carries a changed slot's team on through the later slots that showed oldText.
    void ChangeNextButtonTeam(int fromSlot, const QString &oldText);
    void SetTeamEliminatedStatus(int slot);

    // ---- the entry shown ----
    // Shows the entry (with its marks when showMarks); recalculates all scores
    // first when The Results is left with stale scores.
    void GotoEntry(int index, bool showMarks);
    void ResetEntry();
    // Rescores the shown entry; the score texts follow.
    void UpdateScore();
    QString scoreText() const { return scoreText_; }
    QString bestText() const { return bestText_; }
    // Empties every pick of the shown entry and its slots; on The Results
    // recomputes every eliminated flag and all scores.
    void ClearPicks();

    // Every game of the bracket has a pick (a pick that does not count counts).
    static bool isComplete(const EntryClass &entry, const BracketTopology &topology);

    // Set while entry fields are filled from the entry shown.
    void setEntryIsLoading(bool loading) { entryIsLoading_ = loading; }

signals:
    // A slot's team, text, mark, lock or visibility changed: repaint it.
    void slotChanged(int slot);
    void scoreChanged();

private:
    void TeamIDhasChanged(int slot);
    void markClicked();
    // The correct or wrong mark of the pick a slot now shows (0 without marks).
    int markFor(int slot) const;
    // Marks the picks a click moved along the path from the clicked slot.
    void refreshMarksAfter(int slot);
    void placeTeam(int slot, qint32 teamId);
    void applyTopology(const BracketTopology &topology);
    TeamSlot &at(int n);

    PoolDocument &doc_;
    QList<TeamSlot> slots_;
    QList<qint32> gameIndexMap_;
    BracketTopology topology_;
    int currentIndex_ = -1;
    qint32 shownId_ = 0; // the ID of the entry shown, to notice when it is gone
    bool entryIsLoading_ = false;
    bool rebuilding_ = false;
    bool showMarks_ = false; // the entry shown shows correct and wrong marks
    QString scoreText_;
    QString bestText_;
};
