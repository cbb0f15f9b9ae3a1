#include "core/prefs/ScoringPrefs.h"

#include "core/store/FileClass.h"

namespace {
const char *const kTableKeys[] = {"Scoring: Basic", "Scoring: Seed X Weights", "Scoring: Every Upset",
                                  "Scoring: Upset Seed Differential"};
const char *const kSwitchKeys[] = {"Using Basic Scoring", "Using Seed X Round", "Using Upset Points",
                                   "Using Upset Seeds"};
} // namespace

QString ScoringPrefs::tableKey(int column) {
    return QLatin1String(kTableKeys[column]);
}

QString ScoringPrefs::switchKey(int column) {
    return QLatin1String(kSwitchKeys[column]);
}

bool ScoringPrefs::zeroWhenOff(int column) {
    return column == EveryUpset || column == SeedDifference;
}

ScoringPrefs ScoringPrefs::load(const FileClass &store) {
    ScoringPrefs p;
    for (int c = 0; c < kColumns; ++c) {
        QList<double> table =
            c == Basic ? QList<double>{0, 5, 10, 20, 30, 40, 50} : QList<double>(kRounds, 0.0);
        store.GetArrayDouble(tableKey(c), table);
        table.resize(kRounds, 0.0);
        p.tables[c] = table;
        p.switches[c] = store.GetBoolean(switchKey(c), c == Basic);
    }
    p.tiebreaker = qBound(0, store.GetInteger(QStringLiteral("Tiebreaker"), 0), 3);
    p.tieFirstPlace = store.GetBoolean(QStringLiteral("Tiebreaker First Place"), false);
    return p;
}

void ScoringPrefs::applyTables(FileClass &store) const {
    for (int c = 0; c < kColumns; ++c)
        store.SetArrayDouble(tableKey(c), tables[c]);
    store.SetBoolean(QStringLiteral("Tiebreaker First Place"), tieFirstPlace);
    store.SetInteger(QStringLiteral("Tiebreaker"), tiebreaker);
}
