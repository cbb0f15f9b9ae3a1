/*
 * Turns tab-delimited bracket lines into EntryClass values in a Staged list.
 * ImportBracketsFromTextFile checks the header line, then hands each later line to ImportBracket,
 * counting the lines it refuses and the entries that lost picks.
 */
#include "core/exchange/TabImport.h"

#include "core/exchange/ImportedText.h"
#include "core/store/Globals.h"

namespace TabImport {

bool ImportBracket(QStringView line, QChar delimiter, int games, int teamCount, EntryClass &entry,
                   int &clearedPicks) {
    const QList<QStringView> fields = line.split(delimiter);
    // Fields: 0 ID, 1 name, 2 e-mail, 3-7 info, 8-10 paid, ziviRaz and bogus, 11-13 the scores,
    // one column per game (not read here), then 14 + games the tiebreaker and 15 + games PickIDs;
    // with 63 games, 79 fields.
    if (fields.size() != 16 + games)
        return false;
    // Built apart and moved into entry only at the end, so a refused line leaves entry untouched.
    EntryClass made(games);
    made.ID = Globals::ValInt(fields.at(0));
    made.name = fields.at(1).toString();
    made.email = fields.at(2).toString();
    for (int i = 0; i < 5; ++i)
        made.info[i] = fields.at(3 + i).toString();
    made.paid = Globals::stringBool(fields.at(8).toString());
    made.ziviRaz = Globals::stringBool(fields.at(9).toString());
    made.bogus = Globals::stringBool(fields.at(10).toString());
    made.score = Globals::Val(fields.at(11));
    made.upsetsScore = Globals::Val(fields.at(12));
    made.bestScore = Globals::Val(fields.at(13));
    made.tie = fields.at(14 + games).toString();
    // The picks come from "PickIDs", sign kept; items past the last game are ignored.
    int g = 1;
    for (QStringView item : fields.at(15 + games).split(u',')) {
        if (g > games)
            break;
        // picksArray is indexed from 1; with fewer items than games the later picks keep what made
        // was built with.
        made.picksArray[g++] = Globals::ValInt(item);
    }
    clearedPicks += ImportedText::clearUnknownPicks(made, teamCount);
    ImportedText::cleanEntrant(made);
    entry = std::move(made);
    return true;
}

Staged ImportBracketsFromTextFile(const QString &text, QChar delimiter, const QString &header, int games,
                                  int teamCount, const ImportControl &control) {
    Staged staged;
    const QList<QStringView> lines = ImportedText::lines(text);
    if (lines.size() < 2 || lines.at(0).compare(header, Qt::CaseInsensitive) != 0)
        return staged;
    staged.headerMatched = true;
    const qsizetype count = lines.size();
    staged.entries.reserve(count - 1);
    for (qsizetype i = 1; i < count; ++i) {
        if (control.canceled())
            return staged;
        EntryClass entry(0);
        // Comparing the totals before and after tells whether this line cleared picks; the index
        // recorded is the place the entry is about to take.
        const int clearedBefore = staged.clearedPicks;
        if (ImportBracket(lines.at(i), delimiter, games, teamCount, entry, staged.clearedPicks)) {
            if (staged.clearedPicks != clearedBefore)
                staged.clearedIn.append(int(staged.entries.size()));
            staged.entries.append(std::move(entry));
        } else if (!lines.at(i).trimmed().isEmpty())
            ++staged.skipped;
        // Progress is lines done out of the lines after the header.
        control.report(i, count - 1);
    }
    return staged;
}

} // namespace TabImport
