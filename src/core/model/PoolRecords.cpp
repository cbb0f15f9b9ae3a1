#include "core/model/PoolRecords.h"

#include "core/model/EntryClass.h"
#include "core/model/TeamClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"
#include "core/store/RecordFamily.h"
#include "core/store/TallyhouseGlobals.h"

#include <charconv>

namespace PoolRecords {

namespace {
constexpr QChar kSep = FileClass::kRecordSeparator;

const char *const kTeamSuffixes[] = {" Abbr", " Eliminated", " ID", " Name", " Record", " Seed"};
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

// A whole number as the writers write one: an optional minus and digits.
bool writtenNumber(QStringView part) {
    const qsizetype start = part.startsWith(u'-') ? 1 : 0;
    if (part.size() == start || part.size() - start > 10)
        return false;
    for (qsizetype i = start; i < part.size(); ++i)
        if (part.at(i).unicode() < '0' || part.at(i).unicode() > '9')
            return false;
    return true;
}

// A flag as the writers write one, "true" or "false".
bool writtenFlag(QStringView part) {
    return part.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           part.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
}

// An entry of games picks from the text of its record "dataKey" (not empty).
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
    // The first part that holds no number or flag where the writer puts one.
    qsizetype garbled = -1;
    auto number = [&]() {
        const QStringView part = next();
        if (garbled < 0 && pos <= parts.size() && !writtenNumber(part))
            garbled = pos;
        return Globals::ValInt(part);
    };
    auto flag = [&]() {
        const QStringView part = next();
        if (garbled < 0 && pos <= parts.size() && !writtenFlag(part))
            garbled = pos;
        return Globals::stringBool(part.toString());
    };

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
    const qint32 history = number();
    // Only the parts that are there can be history texts; a larger count is damage.
    const qsizetype remaining = qMax<qsizetype>(0, parts.size() - pos);
    const qsizetype taken = qBound(qsizetype(0), qsizetype(history), remaining);
    for (qsizetype k = 0; k < taken; ++k)
        entry.base.append(next().toString());

    const qsizetype expected = pos + (history > taken ? history - taken : 0);
    if (problem && (parts.size() != expected || history < 0)) {
        *problem =
            QStringLiteral("The entry record \"%1\" (%2) has %3 parts where %4 were expected; it was read "
                           "as far as it goes.")
                .arg(dataKey, entry.name.left(60))
                .arg(parts.size())
                .arg(expected);
    } else if (problem && garbled > 0) {
        *problem = QStringLiteral("The entry record \"%1\" (%2) holds \"%3\" in part %4, where a number or "
                                  "\"true\" or \"false\" belongs.")
                       .arg(dataKey, entry.name.left(60), parts.at(garbled - 1).left(20).toString())
                       .arg(garbled);
    }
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
    RecordFamily::ProblemLog log;
    teams = RecordFamily::readElements<TeamClass>(key, upperBound, [&](const QString &element) {
        for (const char *suffix : {" ID", " Seed"}) {
            const std::optional<QString> stored = store.storedValue(element + QLatin1String(suffix));
            if (stored && !writtenNumber(*stored))
                log.add(QStringLiteral("The team value \"%1\" holds \"%2\", which is not a number.")
                            .arg(element + QLatin1String(suffix), stored->left(20)));
        }
        TeamClass team;
        return Get_TH_Team(store, element, team);
    });
    log.report(problem);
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

bool wholeWithoutCheckLine(const QString &text, const FileClass &store, const QString &teamsKey,
                           const QString &entriesKey, QString *problem) {
    if (!text.endsWith(QChar(13))) {
        *problem = QStringLiteral("Its last line has no line end.");
        return false;
    }
    if (store.unreadLines() > 0) {
        *problem = QStringLiteral("It holds lines that are not one setting and its value (%1 of them).")
                       .arg(store.unreadLines());
        return false;
    }
    return teamFamilyIsWhole(store, teamsKey, problem) && entryFamilyIsWhole(store, entriesKey, problem);
}

} // namespace PoolRecords
