/*
 * Updates existing entries from a tab-delimited text whose columns are found by title.
 * GetHeaderMap maps the pool's column positions to the text's columns, UpdateIdToIndexMap finds
 * the pool entry for each line's ID, UpdateTeamNameIdMap turns pick names into team IDs, and
 * UpdateBracketInfo writes the mapped cells into an entry. UpdateBracketInfoFromTextFile stages
 * one copy per pool entry in staged.changed, in order of first appearance, and leaves the entries
 * it is given as they are.
 */
#include "core/exchange/TabUpdate.h"

#include "core/exchange/ImportedText.h"
#include "core/model/TeamClass.h"
#include "core/store/Globals.h"

namespace TabUpdate {

namespace {
// Columns of the pool's header: 0 "Unique ID", 1 name, 2 e-mail, 3-7 the
// free fields, 8 "Paid", 9 "ZiviRaz", 10 "Bogus", 11-13 the scores, 14 on
// the picks, then "Tiebreaker" and "PickIDs".
constexpr int kId = 0;
constexpr int kName = 1;
constexpr int kEmail = 2;
constexpr int kFirstInfo = 3;
constexpr int kPaid = 8;
constexpr int kZiviRaz = 9;
constexpr int kBogus = 10;
constexpr int kFirstPick = 14;
// The most that staged.fields can hold.
constexpr int kMaxFields = 78;

// A whole number, blanks around it allowed.
bool wholeNumber(QStringView cell, qint32 &value) {
    const QStringView number = cell.trimmed();
    // An optional sign, then digits only: "+" alone, "1.0" and "1e3" are refused, and toInt
    // refuses a value beyond qint32.
    qsizetype i = !number.isEmpty() && (number[0] == u'-' || number[0] == u'+') ? 1 : 0;
    if (i == number.size())
        return false;
    for (; i < number.size(); ++i)
        if (number[i] < u'0' || number[i] > u'9')
            return false;
    bool ok = false;
    value = number.toInt(&ok);
    return ok;
}
} // namespace

QHash<int, int> GetHeaderMap(const QString &header, QChar delimiter, const QStringList &knownNames) {
    // Each known title (folded) to the columns of the pool's header that carry it, in order.
    QHash<QString, QList<int>> columnsOf;
    // Titles are compared case-folded; a title that several positions share keeps those positions
    // in order.
    for (int k = 0; k < knownNames.size(); ++k)
        columnsOf[knownNames.at(k).toCaseFolded()].append(k);
    QHash<QString, int> used;
    QHash<int, int> map;
    const QList<QStringView> cells = QStringView(header).split(delimiter);
    for (int column = 0; column < cells.size(); ++column) {
        const QString title = cells.at(column).toString().toCaseFolded();
        const auto found = columnsOf.constFind(title);
        if (found == columnsOf.constEnd())
            continue;
        // The nth text column with a title maps to the nth pool position carrying it: positions 14
        // and 15 sharing a title found at columns 20, 22 and 30 give 14 to 20 and 15 to 22, and
        // column 30 is left out.
        int &next = used[title];
        if (next < found->size())
            map.insert(found->at(next++), column);
    }
    return map;
}

QHash<qint32, int> UpdateIdToIndexMap(const QList<EntryClass> &entries) {
    QHash<qint32, int> map;
    map.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i)
        map.insert(entries.at(i).ID, i);
    return map;
}

QHash<QString, qint32> UpdateTeamNameIdMap(const QList<TeamClass> &teams) {
    QHash<QString, qint32> map;
    for (const TeamClass &team : teams)
        if (!team.name.isEmpty())
            map.insert(team.name.toCaseFolded(), team.ID);
    // An empty name maps to team 0, so an empty pick cell clears that pick; teams without a name
    // are left out, and of two with the same folded name the later one wins.
    map.insert(QString(), 0);
    return map;
}

void UpdateBracketInfo(const QList<QStringView> &cells, const QHash<int, int> &headerMap,
                       const QHash<QString, qint32> &teamNameIdMap, int games, EntryClass &entry) {
    const auto cell = [&](int known, QString &out) {
        // No mapped column, or a line too short for it, leaves that field as it was.
        const int column = headerMap.value(known, -1);
        if (column < 0 || column >= cells.size())
            return false;
        out = cells.at(column).toString();
        return true;
    };
    QString value;
    if (cell(kName, value))
        entry.name = ImportedText::entrantField(value, ImportedText::kMaxName);
    if (cell(kEmail, value))
        entry.email = ImportedText::entrantField(value, ImportedText::kMaxEmail);
    for (int i = 0; i < 5; ++i)
        if (cell(kFirstInfo + i, value))
            entry.info[i] = ImportedText::entrantField(value, ImportedText::kMaxInfo);
    if (cell(kPaid, value))
        entry.paid = Globals::stringBool(value);
    if (cell(kZiviRaz, value))
        entry.ziviRaz = Globals::stringBool(value);
    if (cell(kBogus, value))
        entry.bogus = Globals::stringBool(value);
    if (cell(kFirstPick + games, value))
        entry.tie = ImportedText::entrantField(value, ImportedText::kMaxTie);
    // The pick for game g comes from column 14 + g - 1, up to both games and the entry's pick
    // bound; a name that no team has leaves the pick as it was.
    for (int g = 1; g <= games && g <= entry.UBoundPicks(); ++g) {
        if (!cell(kFirstPick + g - 1, value))
            continue;
        const auto team = teamNameIdMap.constFind(value.toCaseFolded());
        if (team != teamNameIdMap.constEnd())
            entry.picksArray[g] = *team;
    }
}

Staged UpdateBracketInfoFromTextFile(const QString &text, QChar delimiter, const QStringList &knownNames,
                                     int games, const QList<EntryClass> &entries,
                                     const QList<TeamClass> &teams, const ImportControl &control) {
    Staged staged;
    const QList<QStringView> lines = ImportedText::lines(text);
    const QHash<int, int> headerMap = GetHeaderMap(lines.at(0).toString(), u'\t', knownNames);
    // One less than the number of mapped columns, held between 0 and 78: ten mapped columns give
    // 9.
    staged.fields = qMin(kMaxFields, qMax(0, int(headerMap.size()) - 1));
    const int idColumn = headerMap.value(kId, -1);
    const QHash<qint32, int> idToIndex = UpdateIdToIndexMap(entries);
    const QHash<QString, qint32> teamNameId = UpdateTeamNameIdMap(teams);
    QHash<int, qsizetype> position; // pool index -> place in staged.changed
    const qsizetype count = lines.size();
    for (qsizetype i = 1; i < count; ++i) {
        if (control.canceled())
            return staged;
        const QStringView line = lines.at(i);
        // Reported before the blank-line test, so every line counts toward progress.
        control.report(i, count - 1);
        if (line.trimmed().isEmpty())
            continue;
        const QList<QStringView> cells = line.split(delimiter);
        qint32 id = 0;
        // No ID column, a cell that is not a whole number, or an ID the pool lacks all count as
        // skipped.
        const auto index = idColumn >= 0 && idColumn < cells.size() && wholeNumber(cells.at(idColumn), id)
                               ? idToIndex.constFind(id)
                               : idToIndex.constEnd();
        if (index == idToIndex.constEnd()) {
            ++staged.skipped;
            continue;
        }
        // The first line for an entry stages a copy of it; later lines with the same ID update
        // that same copy, so each field takes the value of the last line that has it.
        auto at = position.constFind(*index);
        if (at == position.constEnd()) {
            at = position.insert(*index, staged.changed.size());
            staged.changed.append({*index, entries.at(*index)});
        }
        UpdateBracketInfo(cells, headerMap, teamNameId, games, staged.changed[*at].second);
        // Counts lines, so several lines for one entry count several times.
        ++staged.matched;
    }
    return staged;
}

} // namespace TabUpdate
