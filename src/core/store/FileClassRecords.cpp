// FileClass: entries, teams, report definitions and report columns.
#include "core/store/FileClass.h"

#include "core/model/EntryClass.h"
#include "core/model/TeamClass.h"
#include "core/platform/BackgroundTask.h"
#include "core/reports/FieldClass.h"
#include "core/reports/ReportClass.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"

namespace {
const QChar kSep(31); // joins the parts of a one-value record

// Builds the key of one array element as the base key followed by its index in parentheses, so
// "Entries" with index 3 gives "Entries(3)".
QString elementKey(const QString &key, qsizetype i) {
    return key + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

// The key of this name holds the array's upper bound, which is its size minus one, so an empty
// array is stored as -1.
QString countKey(const QString &key) {
    return key + QLatin1String(" NElements");
}

// A text part of a record: the separator would end the part early and shift
// every later part, so it is written as a blank.
QString recordText(const QString &text) {
    // A text without the separator is returned as it stands, which avoids a copy for most values.
    if (!text.contains(kSep))
        return text;
    QString out = text;
    out.replace(kSep, QLatin1Char(' '));
    return out;
}

// Collects the malformed records of one array read into one message.
struct ProblemLog {
    // Only the first message is kept in full; the later ones only raise the count.
    int count = 0;
    QString first;

    void add(const QString &text) {
        // The post-increment makes the first call, and only that one, store its text.
        if (count++ == 0)
            first = text;
    }
    // Leaves *problem untouched when it is null or nothing was logged; with three logged problems
    // it becomes the first text plus " 2 more records are damaged likewise."
    void report(QString *problem) const {
        if (!problem || count == 0)
            return;
        *problem = count == 1
                       ? first
                       : first + QStringLiteral(" %1 more records are damaged likewise.").arg(count - 1);
    }
};

// Reads elements 0 to upperBound of an array family, one record each.
template <typename Record, typename ReadOne>
QList<Record> readElements(const QString &key, qint32 upperBound, ReadOne readOne) {
    // An upper bound of -1 reads nothing and returns an empty list.
    QList<Record> read;
    read.reserve(upperBound + 1);
    for (qint32 i = 0; i <= upperBound; ++i) {
        read.append(readOne(elementKey(key, i)));
        // BackgroundTask::yield runs after every element, so long arrays are read in small steps
        // between other work.
        BackgroundTask::yield();
    }
    return read;
}

// Writes an array family over an older one whose upper bound was
// oldUpperBound, removing the surplus old elements from the last one down.
template <typename Record, typename RemoveOne, typename WriteOne, typename SetCount>
void writeElements(const QString &key, qint32 oldUpperBound, const QList<Record> &records,
                   RemoveOne removeOne, WriteOne writeOne, SetCount setCount) {
    // Only indices above the new upper bound are removed, from the last one down; indices 0 to
    // newUpperBound are overwritten in place. With an old upper bound of 5 and two records,
    // newUpperBound is 1, so elements 5, 4, 3 and 2 are removed and then 0 and 1 are written.
    const qint32 newUpperBound = qint32(records.size()) - 1;
    for (qint32 i = oldUpperBound; i > newUpperBound; --i) {
        removeOne(elementKey(key, i));
        BackgroundTask::yield();
    }
    // The new upper bound is stored after the surplus is removed and before any element is
    // written.
    setCount(newUpperBound);
    for (qsizetype i = 0; i < records.size(); ++i) {
        writeOne(elementKey(key, i), records.at(i));
        BackgroundTask::yield();
    }
}

// Set_TH_Team and Set_TH_Array_Team delete every key in this list, so it has to name each key that
// Set_TH_Team writes.
const char *const kTeamSuffixes[] = {" Abbr", " Eliminated", " ID", " Name", " Record", " Seed"};

// Remove_Report deletes these keys; the report's column records are not in this list and are
// removed on their own.
const char *const kReportSuffixes[] = {
    " Index",          " Name",          " Show",         " SortColumn", " SortDirection",
    " WebName",        " SourceIndex",   " ReportLoaded", " LBOrder",    " SubReport",
    " SubReportCount", " GroupWithNext", " Header",       " Footer",     " Copied SourceIndex"};
} // namespace

// ---- entries ----

void FileClass::Set_TH_Entry(const QString &key, const EntryClass &entry) {
    // An entry is kept as one string under "<key> Data": ID, name, email, each info text, tie,
    // three booleans, picks 1 to UBoundPicks, a history count, then the history texts.
    // Get_TH_Entry reads the parts back in exactly this order.
    const QString dataKey = key + QLatin1String(" Data");
    DeletePref(dataKey);
    QString text;
    text.reserve(512);
    text.append(QString::number(entry.ID));
    text.append(kSep).append(recordText(entry.name));
    text.append(kSep).append(recordText(entry.email));
    for (const QString &info : entry.info)
        text.append(kSep).append(recordText(info));
    text.append(kSep).append(recordText(entry.tie));
    text.append(kSep).append(Globals::boolString(entry.ziviRaz));
    text.append(kSep).append(Globals::boolString(entry.paid));
    text.append(kSep).append(Globals::boolString(entry.bogus));
    // Picks start at index 1, so picksArray element 0 is never written.
    for (int g = 1; g <= entry.UBoundPicks(); ++g) {
        text.append(kSep).append(QString::number(entry.picksArray.at(g)));
        BackgroundTask::yield();
    }
    // History texts start at base index 1; an empty base gives -1 here, which is written as a
    // count of 0 and adds no texts.
    const qsizetype history = entry.base.size() - 1;
    text.append(kSep).append(QString::number(qMax<qsizetype>(history, 0)));
    for (qsizetype i = 1; i <= history; ++i)
        text.append(kSep).append(recordText(entry.base.at(i)));
    SetString(dataKey, text);
}

EntryClass FileClass::Get_TH_Entry(const QString &key, const EntryClass &defaultEntry, QString *problem,
                                   int games) const {
    const QString dataKey = key + QLatin1String(" Data");
    const QString text = GetString(dataKey, QString());
    // A missing or empty record returns defaultEntry and leaves *problem unset, so callers detect
    // absence by other means.
    if (text.isEmpty())
        return defaultEntry;

    // A negative games value means the application's number of games.
    if (games < 0)
        games = TallyhouseGlobals::kAppNumberOfGames;
    EntryClass entry(games);
    const QList<QStringView> parts = QStringView(text).split(kSep);
    qsizetype pos = 0;
    // Reading past the last part yields an empty view, so a short record still fills every field
    // and the mismatch is reported below.
    auto next = [&]() -> QStringView {
        const qsizetype at = pos++;
        return at < parts.size() ? parts.at(at) : QStringView();
    };

    entry.ID = Globals::ValInt(next());
    entry.name = next().toString();
    entry.email = next().toString();
    // The number of info texts comes from EntryClass(games); it has to match the count
    // Set_TH_Entry wrote, or every later part shifts.
    for (qsizetype i = 0; i < entry.info.size(); ++i)
        entry.info[i] = next().toString();
    entry.tie = next().toString();
    entry.ziviRaz = Globals::stringBool(next().toString());
    entry.paid = Globals::stringBool(next().toString());
    entry.bogus = Globals::stringBool(next().toString());
    // Exactly `games` picks are read; a pick beyond picksArray is dropped but still uses up its
    // part, which keeps the history count in place.
    for (int g = 1; g <= games; ++g) {
        const qint32 pick = Globals::ValInt(next());
        if (g < entry.picksArray.size())
            entry.picksArray[g] = pick;
        BackgroundTask::yield();
    }
    const qint32 history = Globals::ValInt(next());
    // Only the parts that are there can be history texts; a larger count is damage.
    const qsizetype remaining = qMax<qsizetype>(0, parts.size() - pos);
    // The history count is clamped to between zero and the parts left; a count of 5 with 2 parts
    // left takes 2.
    const qsizetype taken = qBound(qsizetype(0), qsizetype(history), remaining);
    for (qsizetype k = 0; k < taken; ++k)
        entry.base.append(next().toString());

    // Expected adds back the history texts that were absent. With 30 parts, pos 28 after the count
    // and history 5, two texts are taken, pos becomes 30 and expected is 33, so a problem is
    // reported. A negative count takes nothing and is caught by the second test.
    const qsizetype expected = pos + (history > taken ? history - taken : 0);
    if (problem && (parts.size() != expected || history < 0)) {
        *problem =
            QStringLiteral("The entry record \"%1\" (%2) has %3 parts where %4 were expected; it was read "
                           "as far as it goes.")
                .arg(dataKey, entry.name.left(60))
                .arg(parts.size())
                .arg(expected);
    }
    // A damaged entry is still returned, filled as far as its parts go.
    return entry;
}

bool FileClass::Get_TH_Array_Entry(const QString &key, QList<EntryClass> &entries, QString *problem,
                                   int games) const {
    qint32 upperBound = -1;
    // When checkedUpperBound fails, entries keeps its contents and false is returned.
    if (!checkedUpperBound(countKey(key), upperBound, qint32(entries.size()) - 1, problem))
        return false;
    ProblemLog log;
    entries = readElements<EntryClass>(key, upperBound, [&](const QString &element) {
        QString recordProblem;
        EntryClass entry = Get_TH_Entry(element, EntryClass(games), &recordProblem, games);
        if (!recordProblem.isEmpty())
            log.add(recordProblem);
        else if (!HasKey(element + QLatin1String(" Data")))
            log.add(QStringLiteral("The entry record \"%1 Data\" is missing; a blank entry takes its place.")
                        .arg(element));
        return entry;
    });
    log.report(problem);
    return true;
}

void FileClass::Set_TH_Array_Entry(const QString &key, const QList<EntryClass> &entries) {
    // The old upper bound defaults to 0 and is capped by liveCount_, so element 0 is cleared even
    // when no count was stored.
    const qint32 oldUpperBound = qMin(GetInteger(countKey(key), 0), liveCount_);
    DeletePref(countKey(key));
    // Every old element is deleted before writing, unlike writeElements, which overwrites the
    // elements it keeps.
    for (qint32 i = 0; i <= oldUpperBound; ++i)
        DeletePref(elementKey(key, i) + QLatin1String(" Data"));
    SetInteger(countKey(key), qint32(entries.size()) - 1);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        Set_TH_Entry(elementKey(key, i), entries.at(i));
        BackgroundTask::yield();
    }
}

// ---- teams ----

void FileClass::Set_TH_Team(const QString &key, const TeamClass &team) {
    // Each team key is deleted before it is written again.
    for (const char *suffix : kTeamSuffixes)
        DeletePref(key + QLatin1String(suffix));
    SetString(key + QLatin1String(" Abbr"), team.abbr);
    SetBoolean(key + QLatin1String(" Eliminated"), team.eliminated);
    SetInteger(key + QLatin1String(" ID"), team.ID);
    SetString(key + QLatin1String(" Name"), team.name);
    SetString(key + QLatin1String(" Record"), team.record);
    SetInteger(key + QLatin1String(" Seed"), team.seed);
}

// Fills the caller's team in place; a missing key gives an empty text, false or 0, and the same
// reference is returned.
TeamClass &FileClass::Get_TH_Team(const QString &key, TeamClass &team) const {
    team.abbr = GetString(key + QLatin1String(" Abbr"), QString());
    team.eliminated = GetBoolean(key + QLatin1String(" Eliminated"), false);
    team.ID = GetInteger(key + QLatin1String(" ID"), 0);
    team.name = GetString(key + QLatin1String(" Name"), QString());
    team.record = GetString(key + QLatin1String(" Record"), QString());
    team.seed = GetInteger(key + QLatin1String(" Seed"), 0);
    return team;
}

bool FileClass::Get_TH_Array_Team(const QString &key, QList<TeamClass> &teams, QString *problem) const {
    qint32 upperBound = -1;
    if (!checkedUpperBound(countKey(key), upperBound, qint32(teams.size()) - 1, problem))
        return false;
    // A fresh TeamClass for each element means no values carry over from the team before it.
    teams = readElements<TeamClass>(key, upperBound, [this](const QString &element) {
        TeamClass team;
        return Get_TH_Team(element, team);
    });
    return true;
}

void FileClass::Set_TH_Array_Team(const QString &key, const QList<TeamClass> &teams) {
    const qint32 oldUpperBound = qMin(GetInteger(countKey(key), 0), liveCount_);
    DeletePref(countKey(key));
    for (qint32 i = 0; i <= oldUpperBound; ++i) {
        const QString element = elementKey(key, i);
        for (const char *suffix : kTeamSuffixes)
            DeletePref(element + QLatin1String(suffix));
    }
    SetInteger(countKey(key), qint32(teams.size()) - 1);
    for (qsizetype i = 0; i < teams.size(); ++i) {
        Set_TH_Team(elementKey(key, i), teams.at(i));
        BackgroundTask::yield();
    }
}

// ---- report columns ----

void FileClass::Set_Fields(const QString &key, const FieldClass &field) {
    // A column is kept as nine separator-joined parts under "<key> Fields", in the order
    // Get_Fields expects.
    QString text = Globals::boolString(field.show);
    text.append(kSep).append(QString::number(field.align));
    text.append(kSep).append(QString::number(field.index));
    text.append(kSep).append(QString::number(field.order));
    text.append(kSep).append(QString::number(field.sourceCol));
    text.append(kSep).append(recordText(field.name));
    text.append(kSep).append(recordText(field.webName));
    text.append(kSep).append(recordText(field.width));
    text.append(kSep).append(QString::number(field.columnType));
    SetString(key + QLatin1String(" Fields"), text);
}

FieldClass &FileClass::Get_Fields(const QString &key, FieldClass &field) const {
    const QString text = GetString(key + QLatin1String(" Fields"), QString());
    const QList<QStringView> parts = QStringView(text).split(kSep);
    // Any other part count, including a missing record, which splits into one empty part, leaves
    // field unchanged and reports nothing.
    if (parts.size() != 9)
        return field;
    field.show = Globals::stringBool(parts.at(0).toString());
    field.align = Globals::ValInt(parts.at(1));
    field.index = Globals::ValInt(parts.at(2));
    field.order = Globals::ValInt(parts.at(3));
    field.sourceCol = Globals::ValInt(parts.at(4));
    field.name = parts.at(5).toString();
    field.webName = parts.at(6).toString();
    field.width = parts.at(7).toString();
    field.columnType = Globals::ValInt(parts.at(8));
    return field;
}

bool FileClass::Get_Fields_Array(const QString &key, QList<FieldClass> &fields, QString *problem) const {
    qint32 upperBound = -1;
    if (!checkedUpperBound(countKey(key), upperBound, qint32(fields.size()) - 1, problem))
        return false;
    fields = readElements<FieldClass>(key, upperBound, [this](const QString &element) {
        FieldClass field;
        return Get_Fields(element, field);
    });
    return true;
}

void FileClass::Remove_Fields(const QString &key) {
    DeletePref(key + QLatin1String(" Fields"));
}

void FileClass::Set_Fields_Array(const QString &key, const QList<FieldClass> &fields) {
    // The old upper bound defaults to -1 here, so no elements are removed when no count was
    // stored.
    writeElements(
        key, qMin(GetInteger(countKey(key), -1), liveCount_), fields,
        [this](const QString &element) { Remove_Fields(element); },
        [this](const QString &element, const FieldClass &field) { Set_Fields(element, field); },
        [&](qint32 upperBound) { SetInteger(countKey(key), upperBound); });
}

// ---- report definitions ----

void FileClass::Set_Report(const QString &key, const ReportClass &report) {
    // Report values are written over any old ones without being deleted first.
    SetInteger(key + QLatin1String(" Index"), report.index);
    SetString(key + QLatin1String(" Name"), report.name);
    SetBoolean(key + QLatin1String(" Show"), report.show);
    SetInteger(key + QLatin1String(" SortColumn"), report.sortcolumn);
    SetInteger(key + QLatin1String(" SortDirection"), report.sortdirection);
    SetString(key + QLatin1String(" WebName"), report.webName);
    SetInteger(key + QLatin1String(" SourceIndex"), report.sourceIndex);
    SetBoolean(key + QLatin1String(" ReportLoaded"), false); // run-time state, never kept
    SetInteger(key + QLatin1String(" LBOrder"), report.lbOrder);
    SetInteger(key + QLatin1String(" SubReport"), report.subreport);
    SetInteger(key + QLatin1String(" SubReportCount"), report.subreportCount);
    SetBoolean(key + QLatin1String(" GroupWithNext"), report.GroupWithNext);
    SetString(key + QLatin1String(" Header"), report.header);
    SetString(key + QLatin1String(" Footer"), report.footer);
    SetInteger(key + QLatin1String(" Copied SourceIndex"), report.copiedSourceIndex);
    // The columns form an array under "<key> Fields", so their upper bound is at "<key> Fields
    // NElements" and each column is at "<key> Fields(j) Fields".
    Set_Fields_Array(key + QLatin1String(" Fields"), report.fields);
}

ReportClass &FileClass::Get_Report(const QString &key, ReportClass &report, QString *problem) const {
    report.index = GetInteger(key + QLatin1String(" Index"), 0);
    report.name = GetString(key + QLatin1String(" Name"), QString());
    report.show = GetBoolean(key + QLatin1String(" Show"), false);
    report.sortcolumn = GetInteger(key + QLatin1String(" SortColumn"), 0);
    // Missing keys give their own defaults: 1 for the sort direction and -1 for the list order,
    // sub-report fields and copied source index.
    report.sortdirection = GetInteger(key + QLatin1String(" SortDirection"), 1);
    report.webName = GetString(key + QLatin1String(" WebName"), QString());
    report.sourceIndex = GetInteger(key + QLatin1String(" SourceIndex"), 0);
    report.ReportLoaded = GetBoolean(key + QLatin1String(" ReportLoaded"), false);
    report.lbOrder = GetInteger(key + QLatin1String(" LBOrder"), -1);
    report.subreport = GetInteger(key + QLatin1String(" SubReport"), -1);
    report.subreportCount = GetInteger(key + QLatin1String(" SubReportCount"), -1);
    report.GroupWithNext = GetBoolean(key + QLatin1String(" GroupWithNext"), false);
    report.header = GetString(key + QLatin1String(" Header"), QString());
    report.footer = GetString(key + QLatin1String(" Footer"), QString());
    report.copiedSourceIndex = GetInteger(key + QLatin1String(" Copied SourceIndex"), -1);
    // A column problem can only come from the upper-bound check; if that fails, report.fields
    // keeps what it held before.
    Get_Fields_Array(key + QLatin1String(" Fields"), report.fields, problem);
    return report;
}

bool FileClass::Get_Report_Array(const QString &key, QList<ReportClass> &reports, QString *problem) const {
    qint32 upperBound = -1;
    if (!checkedUpperBound(countKey(key), upperBound, qint32(reports.size()) - 1, problem))
        return false;
    ProblemLog log;
    // Each element is read into a fresh ReportClass, and column problems from all reports go into
    // one log.
    reports = readElements<ReportClass>(key, upperBound, [&](const QString &element) {
        ReportClass report;
        QString columnsProblem;
        Get_Report(element, report, &columnsProblem);
        if (!columnsProblem.isEmpty())
            log.add(columnsProblem);
        return report;
    });
    log.report(problem);
    return true;
}

void FileClass::Remove_Report(const QString &key) {
    // Column records are not in kReportSuffixes, so they are deleted after the report's own keys.
    for (const char *suffix : kReportSuffixes)
        DeletePref(key + QLatin1String(suffix));
    const QString fieldsKey = key + QLatin1String(" Fields");
    // The column upper bound has to be read before its key is deleted below; -1 means there are no
    // columns to remove.
    const qint32 columns = qMin(GetInteger(countKey(fieldsKey), -1), liveCount_);
    DeletePref(countKey(fieldsKey));
    for (qint32 j = 0; j <= columns; ++j) {
        Remove_Fields(elementKey(fieldsKey, j));
        BackgroundTask::yield();
    }
}

void FileClass::Set_Report_Array(const QString &key, const QList<ReportClass> &reports) {
    // Surplus reports are removed with Remove_Report, which also clears their columns, while
    // reports that are kept are overwritten by Set_Report, which rewrites their columns through
    // Set_Fields_Array.
    writeElements(
        key, qMin(GetInteger(countKey(key), -1), liveCount_), reports,
        [this](const QString &element) { Remove_Report(element); },
        [this](const QString &element, const ReportClass &report) { Set_Report(element, report); },
        [&](qint32 upperBound) { SetInteger(countKey(key), upperBound); });
}
