// ReportManager: the report set, its loading and upgrade, the built-in report
// list, copies of definitions and the list of tables.
#include "core/reports/ReportManager.h"

#include <QStringList>

#include <algorithm>

#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/Prompter.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportGlobals.h"
#include "core/reports/ReportPool.h"
#include "core/reports/ReportTableModel.h"
#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"

namespace {
// Header given to a built-in report at a position the previous set had no report for;
// kDefaultFooter plays the same part for footers.
const QString kDefaultHeader = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion><SectionText Font=\"Arial\" Size=\"18\" "
    "Color=\"000080\" Bold=\"true\" Italic=\"false\" Underline=\"false\"><![CDATA[Report "
    "Title]]></SectionText></StyledQuestion>");
const QString kDefaultFooter = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion><SectionText Font=\"Arial\" Size=\"10\" "
    "Color=\"000000\" Bold=\"false\" Italic=\"false\" Underline=\"false\"><![CDATA[Report "
    "Footer]]></SectionText></StyledQuestion>");
// A column line in AddFieldToReport's order: name, shown, web name, order 10, alignment 2, width
// "2*", source column 10, column type 1.
const QString kUpsetFieldLine = QStringLiteral("Upset Points\tFALSE\tUpset Pts\t10\t2\t2*\t10\t1");
// Counts read from the reports list are capped: the list is ours, but a
// damaged one must not make the parser run away.
constexpr qint32 kMaxListCount = 10000;

// Keeps a count read from the list between 0 and kMaxListCount: -5 gives 0, 20000 gives 10000.
qint32 bounded(qint32 count) {
    return std::clamp(count, 0, kMaxListCount);
}
} // namespace

ReportManager::ReportManager(ReportPool &pool, Prompter &prompter, QObject *parent)
    : QObject(parent), pool_(pool), prompter_(prompter),
      reportList_({QStringLiteral("Available Reports"), QStringLiteral("Report Name"),
                   QStringLiteral("Index"), QStringLiteral("DataDourceID")},
                  QStringLiteral(",0,0,0")),
      fieldList_({QStringLiteral("Fields"), QStringLiteral("WebName"), QStringLiteral("index"),
                  QStringLiteral("align"), QStringLiteral("width"), QStringLiteral("sourceID")},
                 QStringLiteral(",0,0,0,0,0")) {}

ReportManager::~ReportManager() = default;

const QList<ReportClass> &ReportManager::Reports() const {
    return pool_.reports();
}

// Upgrades, defaults and table bookkeeping pass userEdit false and go through keepReports;
// setReports is used only when userEdit is true.
void ReportManager::commit(const QList<ReportClass> &reports, bool userEdit) {
    if (userEdit)
        pool_.setReports(reports);
    else
        pool_.keepReports(reports);
}

void ReportManager::message(const QString &text) {
    TallyhouseGlobals::MsgBoxTh(prompter_, text, QString());
}

// ---------------------------------------------------------------- loading

bool ReportManager::versionOlder(const QString &version, const QString &than) {
    // Parts are compared as numbers from the left, and the first difference decides: "1.10"
    // against "1.9" compares 10 with 9, so it is not older. Equal versions are not older.
    const QStringList a = version.trimmed().split(QLatin1Char('.'));
    const QStringList b = than.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const double x = Globals::Val(a.value(i));
        const double y = Globals::Val(b.value(i));
        if (x != y)
            return x < y;
    }
    return false;
}

QString ReportManager::HTML_EXT() const {
    // Only a plain extension may end the site's file names.
    return PoolSettings::webReportsExtension(pool_.store());
}

void ReportManager::SetReports() {
    const FileClass &fc = pool_.store();
    PrefDisplayReportDate = PoolSettings::webDisplayDate.get(fc);
    PrefDisplayReportTime = PoolSettings::webDisplayTime.get(fc);
    PrefDisplayWebTitle = PoolSettings::webDisplayPoolTitle.get(fc);

    // The edition is the second space-separated word of the stored application name; a name whose
    // second word is 2012 gives "2012".
    const QString edition = PoolSettings::applicationName.get(fc).split(QLatin1Char(' ')).value(1);
    const QString version = PoolSettings::applicationVersion.get(fc, pool_.applicationVersion());
    QList<ReportClass> reports = pool_.reports();
    // A pool without reports gets the built-in set and needs no upgrade.
    if (reports.isEmpty()) {
        SetDefaultReports();
        return;
    }
    // A set from before 0.9.4 is converted and returned at once, so the upset-points step below is
    // not also applied to it.
    if (versionOlder(version, QStringLiteral("0.9.4"))) {
        ConvertReports(reports);
        commit(reports, false);
        return;
    }
    // Edition 2012 below version 1.3, or any earlier edition, gets the upset points column added
    // and the set committed.
    if ((edition == QLatin1String("2012") && versionOlder(version, QStringLiteral("1.3"))) ||
        versionOlder(edition, QStringLiteral("2012"))) {
        AddUpsetScoreFieldToReports(reports);
        commit(reports, false);
    }
}

void ReportManager::SetDefaultReports() {
    QList<ReportClass> reports = pool_.reports();
    LoadDefaultReportsArray(reports, &prompter_);
    commit(reports, false);
}

void ReportManager::LoadDefaultReportsArray(QList<ReportClass> &reports, Prompter *prompter) {
    Q_UNUSED(prompter);
    QStringList headers;
    QStringList footers;
    // Headers and footers are kept by position before the list is cleared, so report i gets back
    // the header and footer report i had.
    for (const ReportClass &r : reports) {
        headers.append(r.header);
        footers.append(r.footer);
        BackgroundTask::yield();
    }
    reports.clear();

    QString text = Resources::_x_ReportsList::ReportsList();
    // CRLF becomes CR first, then any remaining LF becomes CR, so a resource with any of the three
    // line endings splits into the same lines.
    text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QStringList lines = text.split(QLatin1Char('\r'));
    // Both helpers count from 1; a missing line or field gives an empty string through
    // QStringList::value.
    auto line = [&lines](qint32 number) { return lines.value(number - 1); };
    auto value = [](const QString &l, int number) { return l.split(QLatin1Char('\t')).value(number - 1); };

    const qint32 count = bounded(Globals::ValInt(value(line(3), 2)));
    qint32 next = 4;
    for (qint32 i = 0; i < count; ++i) {
        const QString r = line(next++);
        ReportClass d;
        d.index = i;
        d.lbOrder = i;
        d.name = value(r, 1);
        d.show = Globals::stringBool(value(r, 2));
        d.webName = value(r, 3);
        const qint32 fieldCount = bounded(Globals::ValInt(value(r, 4)));
        d.sourceIndex = Globals::ValInt(value(r, 5));
        d.subreport = Globals::ValInt(value(r, 6));
        d.GroupWithNext = Globals::stringBool(value(r, 7));
        d.sortcolumn = 0;
        d.sortdirection = 1;
        d.header = i < headers.size() ? headers.at(i) : kDefaultHeader;
        d.footer = i < footers.size() ? footers.at(i) : kDefaultFooter;
        for (qint32 j = 0; j < fieldCount; ++j) {
            const QString c = line(next++);
            FieldClass g;
            g.index = j;
            g.name = value(c, 1);
            g.show = Globals::stringBool(value(c, 2));
            g.webName = value(c, 3);
            g.order = Globals::ValInt(value(c, 4));
            g.align = Globals::ValInt(value(c, 5));
            g.width = value(c, 6);
            g.sourceCol = Globals::ValInt(value(c, 7));
            g.columnType = Globals::ValInt(value(c, 8));
            d.fields.append(g);
            BackgroundTask::yield();
        }
        ++next; // the separator line
        reports.append(d);
        BackgroundTask::yield();
    }
}

void ReportManager::ConvertReports(QList<ReportClass> &reports) {
    QList<ReportClass> builtIn;
    LoadDefaultReportsArray(builtIn, &prompter_);
    // b is the index of the last built-in report.
    const qsizetype b = builtIn.size() - 1;
    qsizetype c = 0;
    for (const ReportClass &r : reports) {
        // Counted are the reports with sub-reports or a table (subreport -1 or more) that were not
        // duplicated from another.
        if (r.subreport >= -1 && r.copiedSourceIndex == -1)
            ++c;
    }
    if (c != b) {
        // The built-in reports are replaced; the user's own reports stay
        // after them, at their places, with their content keys.
        QList<ReportClass> userReports = reports.mid(kFirstUserReportBefore094);
        // reports still holds the old list here, so headers and footers carry over by position;
        // the saved user reports are then appended and renumbered to their new positions.
        LoadDefaultReportsArray(reports, &prompter_);
        for (ReportClass &user : userReports) {
            user.index = qint32(reports.size());
            reports.append(user);
        }
        return;
    }
    QList<qsizetype> extend;
    // Otherwise only reports whose column count differs from the built-in at the same position are
    // extended; p stops at the last built-in.
    for (qsizetype p = 0; p <= b && p < reports.size(); ++p) {
        if (reports.at(p).subreport >= -1 && reports.at(p).fields.size() != builtIn.at(p).fields.size())
            extend.append(p);
    }
    const qsizetype found = extend.size();
    // User reports duplicated from one of those built-ins are queued too. Only the first found
    // entries are compared, so the scan never matches a user report added in this loop.
    for (qsizetype u = b + 1; u < reports.size(); ++u) {
        for (qsizetype j = 0; j < found; ++j) {
            if (reports.at(u).copiedSourceIndex == extend.at(j)) {
                extend.append(u);
                break;
            }
        }
    }
    for (const qsizetype k : extend) {
        // A queued user report takes the missing columns from the built-in it was duplicated from.
        const qsizetype source = k > b ? reports.at(k).copiedSourceIndex : k;
        if (source >= 0 && source < builtIn.size())
            AppendReportFields(builtIn.at(source), reports[k]);
        BackgroundTask::yield();
    }
}

void ReportManager::AppendReportFields(const ReportClass &source, ReportClass &target) {
    // n and t are last indexes: a target with 33 columns and a source with 35 gets source columns
    // 33 and 34; a target with as many columns or more gets nothing.
    const qsizetype n = source.fields.size() - 1;
    const qsizetype t = target.fields.size() - 1;
    if (t >= n)
        return;
    for (qsizetype i = t + 1; i <= n; ++i) {
        FieldClass field = source.fields.at(i); // a copy of its own
        field.index = qint32(target.fields.size());
        const qint32 o = field.order;
        // Every existing column at or after the new column's order moves up one, freeing that
        // order; the new column is appended afterwards, so it keeps its own order.
        for (FieldClass &other : target.fields) {
            if (other.order >= o)
                ++other.order;
        }
        target.fields.append(field);
        BackgroundTask::yield();
    }
}

bool ReportManager::AddFieldToReport(ReportClass &report, const QString &fieldLine) {
    const QStringList parts = fieldLine.split(QLatin1Char('\t'));
    // A line without exactly eight parts leaves the report unchanged.
    if (parts.size() != 8)
        return false;
    FieldClass field;
    field.index = qint32(report.fields.size());
    field.name = parts.at(0);
    field.show = Globals::boolvalue(parts.at(1));
    field.webName = parts.at(2);
    field.order = Globals::ValInt(parts.at(3));
    field.align = Globals::ValInt(parts.at(4));
    field.width = parts.at(5);
    field.sourceCol = Globals::ValInt(parts.at(6));
    field.columnType = Globals::ValInt(parts.at(7));
    // Existing columns at or after the new column's source column and order move up one. With
    // kUpsetFieldLine, a column at source 10 moves to 11 and the new column takes 10.
    for (qsizetype j = report.fields.size() - 1; j >= 0; --j) {
        FieldClass &other = report.fields[j];
        if (other.sourceCol >= field.sourceCol)
            ++other.sourceCol;
        if (other.order >= field.order)
            ++other.order;
        BackgroundTask::yield();
    }
    report.fields.append(field);
    return true;
}

void ReportManager::AddUpsetScoreFieldToReports(QList<ReportClass> &reports) {
    // Reports at positions 0, 1, 5 and 6, or duplicated from one of them, qualify. Requiring
    // exactly 33 columns keeps a report that already has 34 from getting a second upset column.
    auto qualifies = [](qint32 i) { return i == 0 || i == 1 || i == 5 || i == 6; };
    for (qsizetype i = 0; i < reports.size(); ++i) {
        ReportClass &r = reports[i];
        if (r.fields.size() == 33 && (qualifies(qint32(i)) || qualifies(r.copiedSourceIndex)))
            AddFieldToReport(r, kUpsetFieldLine);
        BackgroundTask::yield();
    }
}

ReportClass ReportManager::CopyReport(const ReportClass &report) {
    ReportClass copy = report; // the columns are values: the copy owns its own
    // The copy is marked not loaded, whatever the original's flag.
    copy.ReportLoaded = false;
    return copy;
}

bool ReportManager::CopyReportFields(const ReportClass &source, ReportClass &target) {
    if (source.fields.size() < target.fields.size()) {
        message(QStringLiteral("Error in CopyReportFields"));
        return false;
    }
    target.fields = source.fields;
    return true;
}

// ---------------------------------------------------------------- tables

std::shared_ptr<HTMLDataSource> ReportManager::dataSource(qint32 index) const {
    if (index < 0 || index >= DataSource.size())
        return nullptr;
    return DataSource.at(index);
}

void ReportManager::AddDataSource(const ReportRows &rows, qint32 reportIndex) {
    QList<ReportClass> reports = pool_.reports();
    if (reportIndex < 0 || reportIndex >= reports.size())
        return;
    QString error;
    // The table is appended before its content is added, so d is its index even when AddContent
    // fails; it then stays in the list, with the error shown.
    auto table = std::make_shared<HTMLDataSource>(reports.at(reportIndex));
    DataSource.append(table);
    const qint32 d = qint32(DataSource.size()) - 1;
    if (!table->AddContent(rows, &error))
        message(error);
    bool changed = false;
    // Reports that read table d lose their loaded flag; the set is committed only when a flag
    // changed.
    for (ReportClass &r : reports) {
        if (r.sourceIndex == d && r.ReportLoaded) {
            r.ReportLoaded = false;
            changed = true;
        }
        BackgroundTask::yield();
    }
    if (changed)
        commit(reports, false);
}

void ReportManager::ChangeDataSource(const ReportRows &rows, qint32 reportIndex) {
    if (reportIndex < 0 || reportIndex >= Reports().size())
        return;
    const ReportClass report = Reports().at(reportIndex);
    if (report.sourceIndex < 0 || report.sourceIndex >= DataSource.size())
        return;
    auto table = std::make_shared<HTMLDataSource>(report);
    // The new table takes the old one's place, so other reports with the same source index see it
    // too.
    DataSource[report.sourceIndex] = table;
    QString error;
    if (!table->AddContent(rows, &error))
        message(error);
    UpdateReport(report);
}

void ReportManager::RemoveDataSources() {
    DataSource.clear();
}

void ReportManager::UpdateReport(const ReportClass &report) {
    const std::shared_ptr<HTMLDataSource> table = dataSource(report.sourceIndex);
    if (!table)
        return;
    QString error;
    // LoadDataSource runs only when LoadReport succeeded; either failure shows one message.
    if (!table->LoadReport(report, &error) || !table->LoadDataSource(&error))
        message(error);
    // The table goes to the model of the selected report (ReportIndex), not necessarily to the
    // report passed in.
    if (ReportIndex >= 0 && ReportIndex < Reports().size())
        tableModel(ReportIndex)->setTable(table);
}

void ReportManager::SetLastDSColumn(const QString &text) {
    if (DataSource.isEmpty())
        return;
    HTMLDataSource &table = *DataSource.last();
    // c is the last column's index; a table without columns is left alone.
    const int c = table.ColumnCount() - 1;
    if (c < 0)
        return;
    for (int i = 0; i < table.ListCount(); ++i) {
        table.setCell(i, c, text);
        BackgroundTask::yield();
    }
}

// ---------------------------------------------------------------- templates

QString ReportManager::GetTemplateContents(const QString &templateName) const {
    const FileClass &fc = pool_.store();
    // A template stored in the pool wins; otherwise the built-in default is used, which is empty
    // for an unknown name.
    return fc.GetString(templateName, ReportGlobals::GetTemplate(templateName, fc));
}
