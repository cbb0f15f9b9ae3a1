#pragma once

#include <QList>
#include <QString>

#include <array>

class FileClass;

// What the scoring settings panel edits: four per-round tables of seven
// numbers (round 0 the First Four to 6 the final), the four switches that turn
// them on, the tiebreaker rule and "First-place only".
struct ScoringPrefs {
    enum Column { Basic, SeedWeights, EveryUpset, SeedDifference };
    static constexpr int kColumns = 4;
    static constexpr int kRounds = 7;

    // The table key and switch key of a column, and whether clearing its
    // switch shows (and stores) zeros instead of the table.
    static QString tableKey(int column);
    static QString switchKey(int column);
    static bool zeroWhenOff(int column);

    std::array<QList<double>, kColumns> tables;
    std::array<bool, kColumns> switches{true, false, false, false};
    qint32 tiebreaker = 0;      // 0 to 3
    bool tieFirstPlace = false; // stored "Tiebreaker First Place"

    // Reads the pool's settings; a table is made seven long, the rule 0 to 3.
    static ScoringPrefs load(const FileClass &store);
    // Whether "First-place only" is offered for a rule.
    static bool firstPlaceOffered(qint32 rule) { return rule == 2 || rule == 3; }
    // Writes the tables, "Tiebreaker First Place" and "Tiebreaker" (the
    // switches are stored by the panel as they change).
    void applyTables(FileClass &store) const;
};
