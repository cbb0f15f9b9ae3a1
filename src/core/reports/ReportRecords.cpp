/*
 * Each report is written as separate typed values under its key, with its columns as an array
 * family under "K Fields". Reading back substitutes a default for any absent value. The arrays are
 * counted through a count key. Reads check that count against the list's current size with
 * checkedUpperBound and build a fresh list with RecordFamily::readElements. Writes pass the
 * previously stored bound, read through replacedUpperBound, to RecordFamily::writeElements, along
 * with a remover and a writer for single elements. Remove_Report deletes the value suffixes in
 * kReportSuffixes and then the column family.
 */
#include "core/reports/ReportRecords.h"

#include "core/platform/BackgroundTask.h"
#include "core/reports/FieldClass.h"
#include "core/reports/ReportClass.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"
#include "core/store/RecordFamily.h"

namespace ReportRecords {

namespace {
// Separates the parts of one column record; Set_Fields and Get_Fields must agree on it.
constexpr QChar kSep = FileClass::kRecordSeparator;

// Every value suffix that Set_Report writes; Remove_Report deletes exactly these, so a value added
// to Set_Report must be added here too.
const char *const kReportSuffixes[] = {
    " Index",          " Name",          " Show",         " SortColumn", " SortDirection",
    " WebName",        " SourceIndex",   " ReportLoaded", " LBOrder",    " SubReport",
    " SubReportCount", " GroupWithNext", " Header",       " Footer",     " Copied SourceIndex"};
} // namespace

// ---- report columns ----

void Set_Fields(FileClass &store, const QString &key, const FieldClass &field) {
    // Part order: show, align, index, order, sourceCol, name, webName, width, columnType.
    // Get_Fields reads by these same positions. Numbers are written in decimal, and the three text
    // parts pass through FileClass::recordPart.
    QString text = Globals::boolString(field.show);
    text.append(kSep).append(QString::number(field.align));
    text.append(kSep).append(QString::number(field.index));
    text.append(kSep).append(QString::number(field.order));
    text.append(kSep).append(QString::number(field.sourceCol));
    text.append(kSep).append(FileClass::recordPart(field.name));
    text.append(kSep).append(FileClass::recordPart(field.webName));
    text.append(kSep).append(FileClass::recordPart(field.width));
    text.append(kSep).append(QString::number(field.columnType));
    store.SetString(key + QLatin1String(" Fields"), text);
}

FieldClass &Get_Fields(const FileClass &store, const QString &key, FieldClass &field) {
    const QString text = store.GetString(key + QLatin1String(" Fields"), QString());
    const QList<QStringView> parts = QStringView(text).split(kSep);
    // Any other part count leaves field as it came in. That includes an absent key, whose empty
    // text splits into one part.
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

bool Get_Fields_Array(const FileClass &store, const QString &key, QList<FieldClass> &fields,
                      QString *problem) {
    qint32 upperBound = -1;
    // A stored count that fails the check returns false before fields is touched.
    if (!store.checkedUpperBound(FileClass::countKey(key), upperBound, qint32(fields.size()) - 1, problem))
        return false;
    // Each column starts as a default FieldClass, so a damaged record reads as a default column.
    fields = RecordFamily::readElements<FieldClass>(key, upperBound, [&store](const QString &element) {
        FieldClass field;
        return Get_Fields(store, element, field);
    });
    return true;
}

void Remove_Fields(FileClass &store, const QString &key) {
    store.DeletePref(key + QLatin1String(" Fields"));
}

void Set_Fields_Array(FileClass &store, const QString &key, const QList<FieldClass> &fields) {
    // The old bound comes from the count key, with -1 when there is none; the remover deletes a
    // single column record.
    RecordFamily::writeElements(
        store, key, store.replacedUpperBound(FileClass::countKey(key), -1), fields,
        [&store](const QString &element) { Remove_Fields(store, element); },
        [&store](const QString &element, const FieldClass &field) { Set_Fields(store, element, field); });
}

// ---- report definitions ----

void Set_Report(FileClass &store, const QString &key, const ReportClass &report) {
    store.SetInteger(key + QLatin1String(" Index"), report.index);
    store.SetString(key + QLatin1String(" Name"), report.name);
    store.SetBoolean(key + QLatin1String(" Show"), report.show);
    store.SetInteger(key + QLatin1String(" SortColumn"), report.sortcolumn);
    store.SetInteger(key + QLatin1String(" SortDirection"), report.sortdirection);
    store.SetString(key + QLatin1String(" WebName"), report.webName);
    store.SetInteger(key + QLatin1String(" SourceIndex"), report.sourceIndex);
    // ReportLoaded is always stored false, so every report read back from the store reads as not
    // loaded.
    store.SetBoolean(key + QLatin1String(" ReportLoaded"), false); // run-time state, never kept
    store.SetInteger(key + QLatin1String(" LBOrder"), report.lbOrder);
    store.SetInteger(key + QLatin1String(" SubReport"), report.subreport);
    store.SetInteger(key + QLatin1String(" SubReportCount"), report.subreportCount);
    store.SetBoolean(key + QLatin1String(" GroupWithNext"), report.GroupWithNext);
    store.SetString(key + QLatin1String(" Header"), report.header);
    store.SetString(key + QLatin1String(" Footer"), report.footer);
    store.SetInteger(key + QLatin1String(" Copied SourceIndex"), report.copiedSourceIndex);
    Set_Fields_Array(store, key + QLatin1String(" Fields"), report.fields);
}

ReportClass &Get_Report(const FileClass &store, const QString &key, ReportClass &report, QString *problem) {
    // Absent values give defaults: lbOrder -1 keeps the report off the web menu, subreport and
    // subreportCount -1 mean no sub-reports, and sortdirection defaults to 1.
    report.index = store.GetInteger(key + QLatin1String(" Index"), 0);
    report.name = store.GetString(key + QLatin1String(" Name"), QString());
    report.show = store.GetBoolean(key + QLatin1String(" Show"), false);
    report.sortcolumn = store.GetInteger(key + QLatin1String(" SortColumn"), 0);
    report.sortdirection = store.GetInteger(key + QLatin1String(" SortDirection"), 1);
    report.webName = store.GetString(key + QLatin1String(" WebName"), QString());
    report.sourceIndex = store.GetInteger(key + QLatin1String(" SourceIndex"), 0);
    report.ReportLoaded = store.GetBoolean(key + QLatin1String(" ReportLoaded"), false);
    report.lbOrder = store.GetInteger(key + QLatin1String(" LBOrder"), -1);
    report.subreport = store.GetInteger(key + QLatin1String(" SubReport"), -1);
    report.subreportCount = store.GetInteger(key + QLatin1String(" SubReportCount"), -1);
    report.GroupWithNext = store.GetBoolean(key + QLatin1String(" GroupWithNext"), false);
    report.header = store.GetString(key + QLatin1String(" Header"), QString());
    report.footer = store.GetString(key + QLatin1String(" Footer"), QString());
    report.copiedSourceIndex = store.GetInteger(key + QLatin1String(" Copied SourceIndex"), -1);
    // The boolean result is not used. A bad column count leaves report.fields as passed in and
    // only fills problem.
    Get_Fields_Array(store, key + QLatin1String(" Fields"), report.fields, problem);
    return report;
}

bool Get_Report_Array(const FileClass &store, const QString &key, QList<ReportClass> &reports,
                      QString *problem) {
    qint32 upperBound = -1;
    if (!store.checkedUpperBound(FileClass::countKey(key), upperBound, qint32(reports.size()) - 1, problem))
        return false;
    RecordFamily::ProblemLog log;
    // Each report is read into a fresh object. Column problems from all reports are collected and
    // reported once, after the whole array is read.
    reports = RecordFamily::readElements<ReportClass>(key, upperBound, [&](const QString &element) {
        ReportClass report;
        QString columnsProblem;
        Get_Report(store, element, report, &columnsProblem);
        if (!columnsProblem.isEmpty())
            log.add(columnsProblem);
        return report;
    });
    log.report(problem);
    return true;
}

void Remove_Report(FileClass &store, const QString &key) {
    for (const char *suffix : kReportSuffixes)
        store.DeletePref(key + QLatin1String(suffix));
    const QString fieldsKey = key + QLatin1String(" Fields");
    // The old column bound is read before the count key is deleted, so every column record up to
    // it can still be removed.
    const qint32 columns = store.replacedUpperBound(FileClass::countKey(fieldsKey), -1);
    store.DeletePref(FileClass::countKey(fieldsKey));
    for (qint32 j = 0; j <= columns; ++j) {
        Remove_Fields(store, FileClass::elementKey(fieldsKey, j));
        BackgroundTask::yield();
    }
}

void Set_Report_Array(FileClass &store, const QString &key, const QList<ReportClass> &reports) {
    RecordFamily::writeElements(
        store, key, store.replacedUpperBound(FileClass::countKey(key), -1), reports,
        [&store](const QString &element) { Remove_Report(store, element); },
        [&store](const QString &element, const ReportClass &report) { Set_Report(store, element, report); });
}

} // namespace ReportRecords
