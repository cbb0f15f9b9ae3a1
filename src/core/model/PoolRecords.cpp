#include "core/model/PoolRecords.h"

#include "core/model/EntryClass.h"
#include "core/model/TeamClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"
#include "core/store/RecordFamily.h"
#include "core/store/TallyhouseGlobals.h"

#include <QHash>

#include <charconv>

namespace PoolRecords {

namespace {
constexpr QChar kSep = FileClass::kRecordSeparator;
constexpr QChar kCR(13);

const char *const kTeamSuffixes[] = {" Abbr", " Eliminated", " ID", " Name", " Record", " Seed"};
// An entry record: ID, name, e-mail, five info fields, tiebreaker and three
// flags come before the picks.
constexpr qsizetype kPartsBeforePicks = 12;
// An earlier pool's team list (one play-in game) and the picks of its entries.
constexpr qint32 kEarlierTeamUpperBound = 65;
constexpr int kEarlierGames = 64;
} // namespace

// ---- entries ----

namespace {

// A whole number appended as QString::number writes it, without a string of its own.
void appendNumber(QString &text, qint64 value) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    text.append(QLatin1StringView(digits, written.ptr - digits));
}

// The record of entry under dataKey, which the store does not hold.
void writeEntry(FileClass &store, const QString &dataKey, const EntryClass &entry) {
    QString text;
    text.reserve(512);
    appendNumber(text, entry.ID);
    text.append(kSep).append(FileClass::recordPart(entry.name));
    text.append(kSep).append(FileClass::recordPart(entry.email));
    for (const QString &info : entry.info)
        text.append(kSep).append(FileClass::recordPart(info));
    text.append(kSep).append(FileClass::recordPart(entry.tie));
    text.append(kSep).append(Globals::boolString(entry.ziviRaz));
    text.append(kSep).append(Globals::boolString(entry.paid));
    text.append(kSep).append(Globals::boolString(entry.bogus));
    for (int g = 1; g <= entry.UBoundPicks(); ++g) {
        text.append(kSep);
        appendNumber(text, entry.picksArray.at(g));
        BackgroundTask::yield();
    }
    const qsizetype history = entry.base.size() - 1;
    text.append(kSep);
    appendNumber(text, qMax<qsizetype>(history, 0));
    for (qsizetype i = 1; i <= history; ++i)
        text.append(kSep).append(FileClass::recordPart(entry.base.at(i)));
    store.SetString(dataKey, text);
}

} // namespace

void Set_TH_Entry(FileClass &store, const QString &key, const EntryClass &entry) {
    const QString dataKey = key + QLatin1String(" Data");
    store.DeletePref(dataKey);
    writeEntry(store, dataKey, entry);
}

namespace {

// An entry of games picks from the text of its record "dataKey" (not empty),
// read as the record reads: a part that is not there reads as empty, a
// number as the number it starts with (0 when it starts with none), a flag
// as true only when it is "true"; parts after the rank texts are not read.
EntryClass readEntry(const QString &dataKey, const QString &text, QString *problem, int games) {
    if (games < 0)
        games = TallyhouseGlobals::kAppNumberOfGames;
    EntryClass entry(games);
    const QList<QStringView> parts = QStringView(text).split(kSep);
    qsizetype pos = 0;
    auto next = [&]() -> QStringView {
        const qsizetype at = pos++;
        return at < parts.size() ? parts.at(at) : QStringView();
    };
    auto number = [&]() { return Globals::ValInt(next()); };
    // Any text but "true" is false ("1" and the empty text too).
    auto flag = [&]() { return Globals::stringBool(next().toString()); };

    entry.ID = number();
    entry.name = next().toString();
    entry.email = next().toString();
    for (qsizetype i = 0; i < entry.info.size(); ++i)
        entry.info[i] = next().toString();
    entry.tie = next().toString();
    entry.ziviRaz = flag();
    entry.paid = flag();
    entry.bogus = flag();
    for (int g = 1; g <= games; ++g) {
        const qint32 pick = number();
        if (g < entry.picksArray.size())
            entry.picksArray[g] = pick;
        BackgroundTask::yield();
    }
    // A count of 0 or less means no rank texts. Only the parts that are there
    // can be rank texts: a larger count is damage (each text beyond the
    // record would be an empty one, and a changed count could ask for
    // thousands of millions of them).
    const qint32 history = number();
    const qsizetype remaining = qMax<qsizetype>(0, parts.size() - pos);
    const qsizetype taken = qBound(qsizetype(0), qsizetype(history), remaining);
    for (qsizetype k = 0; k < taken; ++k)
        entry.base.append(next().toString());
    if (problem && history > remaining)
        *problem = QStringLiteral("The entry record \"%1\" (%2) counts %3 rank texts, but holds %4 after its "
                                  "count.")
                       .arg(dataKey, entry.name.left(60))
                       .arg(history)
                       .arg(remaining);
    return entry;
}

} // namespace

EntryClass Get_TH_Entry(const FileClass &store, const QString &key, const EntryClass &defaultEntry,
                        QString *problem, int games) {
    const QString dataKey = key + QLatin1String(" Data");
    const QString text = store.GetString(dataKey, QString());
    if (text.isEmpty())
        return defaultEntry;
    return readEntry(dataKey, text, problem, games);
}

bool Get_TH_Array_Entry(const FileClass &store, const QString &key, QList<EntryClass> &entries,
                        QString *problem, int games) {
    qint32 upperBound = -1;
    if (!store.checkedUpperBound(FileClass::countKey(key), upperBound, qint32(entries.size()) - 1, problem))
        return false;
    RecordFamily::ProblemLog log;
    entries = RecordFamily::readElements<EntryClass>(key, upperBound, [&](const QString &element) {
        const QString dataKey = element + QLatin1String(" Data");
        const QString text = store.GetString(dataKey, QString());
        if (text.isEmpty()) {
            // An empty record reads as a blank entry; a missing one is damage.
            if (!store.HasKey(dataKey))
                log.add(QStringLiteral("The entry record \"%1\" is missing; a blank entry takes its place.")
                            .arg(dataKey));
            return EntryClass(games);
        }
        QString recordProblem;
        EntryClass entry = readEntry(dataKey, text, &recordProblem, games);
        if (!recordProblem.isEmpty())
            log.add(recordProblem);
        return entry;
    });
    log.report(problem);
    return true;
}

void Set_TH_Array_Entry(FileClass &store, const QString &key, const QList<EntryClass> &entries) {
    const QString count = FileClass::countKey(key);
    const qint32 oldUpperBound = store.replacedUpperBound(count, 0);
    store.DeletePref(count);
    for (qint32 i = 0; i <= oldUpperBound; ++i)
        store.DeletePref(FileClass::elementKey(key, i) + QLatin1String(" Data"));
    store.SetInteger(count, qint32(entries.size()) - 1);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // The records up to the old count are gone already.
        if (i <= oldUpperBound)
            writeEntry(store, FileClass::elementKey(key, i) + QLatin1String(" Data"), entries.at(i));
        else
            Set_TH_Entry(store, FileClass::elementKey(key, i), entries.at(i));
        BackgroundTask::yield();
    }
}

// ---- teams ----

void Set_TH_Team(FileClass &store, const QString &key, const TeamClass &team) {
    for (const char *suffix : kTeamSuffixes)
        store.DeletePref(key + QLatin1String(suffix));
    store.SetString(key + QLatin1String(" Abbr"), team.abbr);
    store.SetBoolean(key + QLatin1String(" Eliminated"), team.eliminated);
    store.SetInteger(key + QLatin1String(" ID"), team.ID);
    store.SetString(key + QLatin1String(" Name"), team.name);
    store.SetString(key + QLatin1String(" Record"), team.record);
    store.SetInteger(key + QLatin1String(" Seed"), team.seed);
}

TeamClass &Get_TH_Team(const FileClass &store, const QString &key, TeamClass &team) {
    team.abbr = store.GetString(key + QLatin1String(" Abbr"), QString());
    team.eliminated = store.GetBoolean(key + QLatin1String(" Eliminated"), false);
    team.ID = store.GetInteger(key + QLatin1String(" ID"), 0);
    team.name = store.GetString(key + QLatin1String(" Name"), QString());
    team.record = store.GetString(key + QLatin1String(" Record"), QString());
    team.seed = store.GetInteger(key + QLatin1String(" Seed"), 0);
    return team;
}

bool Get_TH_Array_Team(const FileClass &store, const QString &key, QList<TeamClass> &teams,
                       QString *problem) {
    qint32 upperBound = -1;
    if (!store.checkedUpperBound(FileClass::countKey(key), upperBound, qint32(teams.size()) - 1, problem))
        return false;
    teams = RecordFamily::readElements<TeamClass>(key, upperBound, [&](const QString &element) {
        TeamClass team;
        return Get_TH_Team(store, element, team);
    });
    return true;
}

bool entryFamilyIsWhole(const FileClass &store, const QString &key, QString *problem) {
    return store.familyIsWhole(key, {QStringLiteral(" Data")}, problem);
}

bool teamFamilyIsWhole(const FileClass &store, const QString &key, QString *problem) {
    QStringList suffixes;
    for (const char *suffix : kTeamSuffixes)
        suffixes.append(QLatin1String(suffix));
    return store.familyIsWhole(key, suffixes, problem);
}

void Set_TH_Array_Team(FileClass &store, const QString &key, const QList<TeamClass> &teams) {
    const QString count = FileClass::countKey(key);
    const qint32 oldUpperBound = store.replacedUpperBound(count, 0);
    store.DeletePref(count);
    for (qint32 i = 0; i <= oldUpperBound; ++i) {
        const QString element = FileClass::elementKey(key, i);
        for (const char *suffix : kTeamSuffixes)
            store.DeletePref(element + QLatin1String(suffix));
    }
    store.SetInteger(count, qint32(teams.size()) - 1);
    for (qsizetype i = 0; i < teams.size(); ++i) {
        Set_TH_Team(store, FileClass::elementKey(key, i), teams.at(i));
        BackgroundTask::yield();
    }
}

namespace {

// Whether an entry record of games picks stops short of its form: it ends
// before its count of rank texts, or that count is empty.
bool recordStopsShort(QStringView value, int games) {
    const qsizetype countAt = kPartsBeforePicks + games;
    qsizetype from = 0;
    for (qsizetype part = 0; part < countAt; ++part) {
        from = value.indexOf(kSep, from);
        if (from < 0)
            return true;
        ++from;
    }
    return from == value.size() || value.at(from) == kSep;
}

bool lastLineIsWhole(const QString &text, const FileClass &store, const QString &teamsKey,
                     const QString &entriesKey, QString *problem) {
    if (text.isEmpty() || text.endsWith(kCR))
        return true;
    const QStringView line = QStringView(text).sliced(text.lastIndexOf(kCR) + 1);
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0 || line.indexOf(u'\t', tab + 1) >= 0)
        return true; // skipped like any line that is not one key and its value
    // A cut that leaves the tab leaves the whole key: only the value may have
    // lost its end.
    const QStringView key = line.first(tab);
    const QStringView value = line.sliced(tab + 1);
    const auto ofList = [&key](const QString &list) {
        return key.size() > list.size() && key.startsWith(list, Qt::CaseInsensitive) &&
               key.at(list.size()) == u'(';
    };
    const auto cutShort = [&key, problem]() {
        *problem =
            QStringLiteral("Its last line, \"%1\", has no line end, so its value may have been cut short.")
                .arg(key.left(80));
        return false;
    };
    // Any team value may have lost its end.
    if (ofList(teamsKey))
        return cutShort();
    // An entry record shows its end only when it ends in its count of rank
    // texts, 0, after exactly its picks: a record cut short reads too.
    if (ofList(entriesKey)) {
        const int games = recordGames(store.GetInteger(FileClass::countKey(teamsKey), -1));
        const QList<QStringView> parts = value.split(kSep);
        const bool ends = parts.size() == kPartsBeforePicks + games + 1 &&
                          Globals::IsWholeNumber(parts.last()) && Globals::ValInt(parts.last()) == 0;
        return ends || cutShort();
    }
    // A count cut short ("12" to "1") leaves elements of its list beyond it.
    static const QLatin1String kCount(" NElements");
    if (key.endsWith(kCount, Qt::CaseInsensitive) &&
        store.lastElementIndex(key.chopped(kCount.size()).toString()) > Globals::ValInt(value))
        return cutShort();
    return true;
}

// Whether no entry record that is read (one of the list up to its count, in
// the line that gives its value) stops short directly before a line without
// a tab: that line is the rest of a line broken inside the record.
bool recordLinesAreUnbroken(const QString &text, const FileClass &store, const QString &teamsKey,
                            const QString &entriesKey, QString *problem) {
    const qint32 upperBound = store.GetInteger(FileClass::countKey(entriesKey), -1);
    if (upperBound < 0)
        return true;
    const int games = recordGames(store.GetInteger(FileClass::countKey(teamsKey), -1));
    // Record keys as the store finds them: folded.
    const QString prefix = QString(entriesKey + u'(').toCaseFolded();
    const QLatin1String suffix(") data");
    // By record key, where its last line starts when that line is broken
    // inside the record, else -1: the last line of a key gives its value.
    QHash<QString, qsizetype> brokenAt;
    const QStringView all(text);
    const auto lineFrom = [&all](qsizetype start) {
        const qsizetype cr = all.indexOf(kCR, start);
        return all.sliced(start, (cr < 0 ? all.size() : cr) - start);
    };
    for (qsizetype start = 0; start < all.size();) {
        const QStringView line = lineFrom(start);
        const qsizetype lineStart = start;
        start += line.size() + 1;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0 || line.indexOf(u'\t', tab + 1) >= 0 || !line.startsWith(prefix, Qt::CaseInsensitive))
            continue; // not read, or no entry record
        const QString key = line.first(tab).toString().toCaseFolded();
        if (!key.startsWith(prefix) || !key.endsWith(suffix))
            continue;
        // The element, written as the list is read: digits without a sign,
        // a blank or a leading zero.
        const QStringView index =
            QStringView(key).sliced(prefix.size(), key.size() - prefix.size() - suffix.size());
        bool isNumber = false;
        const qint64 element = index.toLongLong(&isNumber);
        if (!isNumber || element < 0 || element > upperBound || index != QString::number(element))
            continue;
        const bool broken = start < all.size() && !lineFrom(start).contains(u'\t') &&
                            recordStopsShort(line.sliced(tab + 1), games);
        brokenAt.insert(key, broken ? lineStart : -1);
    }
    qsizetype first = -1;
    for (const qsizetype at : std::as_const(brokenAt))
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    if (first < 0)
        return true;
    const QStringView line = lineFrom(first);
    *problem = QStringLiteral("The entry record \"%1\" stops short of its rank texts, and the line after it "
                              "is not a key and its value: a line end was made inside the record.")
                   .arg(line.first(line.indexOf(u'\t')).left(80));
    return false;
}

} // namespace

bool linesAreWhole(const QString &text, const FileClass &store, const QString &teamsKey,
                   const QString &entriesKey, QString *problem) {
    return lastLineIsWhole(text, store, teamsKey, entriesKey, problem) &&
           recordLinesAreUnbroken(text, store, teamsKey, entriesKey, problem);
}

int recordGames(qint32 teamUpperBound) {
    return teamUpperBound == kEarlierTeamUpperBound ? kEarlierGames : TallyhouseGlobals::kAppNumberOfGames;
}

bool wholeWithoutCheckLine(const QString &text, const FileClass &store, const QString &teamsKey,
                           const QString &entriesKey, QString *problem) {
    return linesAreWhole(text, store, teamsKey, entriesKey, problem) &&
           teamFamilyIsWhole(store, teamsKey, problem) && entryFamilyIsWhole(store, entriesKey, problem) &&
           store.listsHoldTheirElements(problem);
}

} // namespace PoolRecords
