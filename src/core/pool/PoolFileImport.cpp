/*
 * Reads another pool's file into a staging list of entries and refuses it at the first problem,
 * leaving the reason in problem and ok false. The file is opened, size-checked and decoded by the
 * container reader (plain text passes too), and the text is loaded into a key/value store. Text
 * without a check line is then tested for cut lists before the team and entry arrays are read. The
 * team list's size sets the edition, which fixes the games per entry and whether picks are
 * converted. Progress is reported in three steps, and a cancel between them returns with ok still
 * false.
 */
#include "core/pool/PoolFileImport.h"

#include <QFile>

#include "core/exchange/ImportedText.h"
#include "core/model/PoolRecords.h"
#include "core/model/PoolSettings.h"
#include "core/model/TeamClass.h"
#include "core/pool/PoolConversion.h"
#include "core/store/FileClass.h"
#include "core/store/StoreLimits.h"
#include "core/store/ThCrypt.h"

namespace PoolFileImport {

namespace {
// Games per entry and the team list's last index, for the current edition and the earlier one: a
// list of 69 elements has last index 68.
constexpr int kGames = 67;
constexpr int kEarlierGames = 64;
constexpr int kTeams = 68;
constexpr int kEarlierTeams = 65;
} // namespace

Staged Import_File(const QString &path, int teamCount, const ImportControl &control) {
    Staged staged;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        staged.problem = file.errorString();
        return staged;
    }
    // The size is checked before anything is read, so an oversized file is never loaded.
    if (file.size() > StoreLimits::kMaxFileBytes) {
        staged.problem = QStringLiteral("The file is too large to be a pool.");
        return staged;
    }
    // Only a decoded container (Text) or a file that is not a container at all goes on; any other
    // status refuses with the reader's message.
    const ThCrypt::ReadResult read = ThCrypt::ReadContainer(&file);
    if (read.status != ThCrypt::ReadResult::Status::Text &&
        read.status != ThCrypt::ReadResult::Status::NotAContainer) {
        staged.problem = read.message;
        return staged;
    }
    // A cancel leaves ok false and problem empty.
    if (control.canceled())
        return staged;
    QString text = read.text;
    text.remove(u'\n');
    if (!ThCrypt::textEndIsWhole(read, text, &staged.problem))
        return staged;
    FileClass store(text, nullptr);
    control.report(1, 3);
    // A file without the check line must at least hold the lists its counts
    // promise. A pool (or bracket export) of this program must be whole as far
    // as its form can tell: one cut before its entry count would otherwise
    // read as a pool of no entries.
    if (!read.checked) {
        // The file counts as a pool when its application name contains the program's name or it
        // has an entry count key; only then must the team and entry lists be whole.
        const bool pool =
            PoolSettings::applicationName.get(store).contains(QLatin1String("Tallyhouse"),
                                                              Qt::CaseInsensitive) ||
            !store.GetString(FileClass::countKey(QStringLiteral("Pool Entries")), QString()).isEmpty();
        if (pool &&
            (!PoolRecords::linesAreWhole(text, store, QStringLiteral("Pool Teams"),
                                         QStringLiteral("Pool Entries"), &staged.problem) ||
             !PoolRecords::entryFamilyIsWhole(store, QStringLiteral("Pool Entries"), &staged.problem)))
            return staged;
        // Every unchecked file, pool or not, must have as many team records as its count says.
        if (!store.familyMatchesCount(QStringLiteral("Pool Teams"), &staged.problem))
            return staged;
    }

    QList<TeamClass> teams;
    QString problem;
    if (!PoolRecords::Get_TH_Array_Team(store, QStringLiteral("Pool Teams"), teams, &problem)) {
        staged.problem = problem;
        return staged;
    }
    // An empty team list gives -1, which passes. A list of 66 elements (65) is the earlier
    // edition, 69 elements (68) is the current one, and 50 elements is refused as "49 teams".
    const int upperBound = int(teams.size()) - 1;
    staged.earlierEdition = upperBound == kEarlierTeams;
    if (upperBound >= 0 && upperBound != kTeams && !staged.earlierEdition) {
        staged.problem = QStringLiteral("The pool's team list has %1 teams.").arg(upperBound);
        return staged;
    }

    QList<EntryClass> entries;
    problem.clear();
    const int games = staged.earlierEdition ? kEarlierGames : kGames;
    // A problem reported by the reader refuses the file even when it returned true.
    if (!PoolRecords::Get_TH_Array_Entry(store, QStringLiteral("Pool Entries"), entries, &problem, games) ||
        !problem.isEmpty()) {
        // Entries are taken whole or not at all.
        staged.problem = problem;
        return staged;
    }
    control.report(2, 3);
    if (control.canceled())
        return staged;
    // Conversion runs on the earlier edition's 64-pick entries before they are padded.
    if (staged.earlierEdition)
        PoolConversion::Check2011Compatibility(store, teams, entries);

    // Element 0 is the other pool's results and is not staged; qMax keeps the reservation at 0 for
    // an empty list.
    staged.entries.reserve(qMax<qsizetype>(0, entries.size() - 1));
    for (qsizetype i = 1; i < entries.size(); ++i) {
        EntryClass entry = std::move(entries[i]);
        // Entries are padded with unpicked games (0, not correct) until they reach the current
        // games.
        while (entry.UBoundPicks() < kGames) {
            entry.picksAppend(0);
            entry.correctPicks.append(false);
        }
        const int cleared = ImportedText::clearUnknownPicks(entry, teamCount);
        if (cleared > 0)
            staged.clearedIn.append(int(staged.entries.size()));
        staged.clearedPicks += cleared;
        ImportedText::cleanEntrant(entry);
        staged.entries.append(std::move(entry));
    }
    staged.ok = true;
    control.report(3, 3);
    return staged;
}

} // namespace PoolFileImport
