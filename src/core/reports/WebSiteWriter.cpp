#include "core/reports/WebSiteWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string_view>
#include <vector>

#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/platform/AtomicFile.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/Progress.h"
#include "core/platform/WorkerPool.h"
#include "core/reports/DataSourceClass.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportTableModel.h"
#include "core/reports/SiteManifest.h"
#include "core/store/ControlModels.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"
#include "core/store/ListboxToText.h"
#include "core/store/TallyhouseGlobals.h"

namespace {
// Earlier builds wrote the bracket pages into a folder of this name (and six
// letters or digits) beside the site and moved them into place.
const QString kStagingPrefix = QStringLiteral(".tallyhouse-brackets-");
// Bracket pages made at once, between two looks at the progress.
constexpr int kBracketBatch = 64;

bool isStagingName(const QString &name) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(kStagingPrefix) + QStringLiteral("[A-Za-z0-9]{6}")));
    return pattern.match(name).hasMatch();
}

// What those builds put in such a folder: bracket pages, "bracket", an
// entry's ID and an extension.
bool isStagedPage(std::string_view name) {
    constexpr std::string_view kHead = "bracket";
    if (!name.starts_with(kHead))
        return false;
    name.remove_prefix(kHead.size());
    size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9')
        ++digits;
    if (digits == 0 || digits == name.size() || name[digits] != '.' || digits + 1 == name.size())
        return false;
    for (const char c : name.substr(digits + 1)) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// Staging folders a build killed half way left in the site folder: a folder
// named as the builds named them that holds nothing but the bracket pages
// they staged. Any other folder of such a name, a link or a file of that
// name, and anything else in the folder stay.
void removeStaleStaging(const QString &folder) {
    const QStringList found = QDir(folder).entryList({kStagingPrefix + QStringLiteral("*")},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : found) {
        if (isStagingName(name))
            AtomicFile::removeFolderOfOwnFiles(folder, name, isStagedPage);
    }
}

using Failures = QList<AtomicFile::Batch::Failure>;

void commitInto(AtomicFile::Batch &batch, Failures &failures) {
    failures += batch.commit();
}

// Adds a file to the batch; when the disk is full, the files waiting in the
// batch first replace theirs to make room, and the file tries again.
AtomicFile::Result addMakingRoom(AtomicFile::Batch &batch, const QString &path, const QByteArray &bytes,
                                 Failures &failures) {
    AtomicFile::Result added = batch.add(path, bytes);
    if (added.cause == AtomicFile::Cause::DiskFull && batch.size() > 0) {
        commitInto(batch, failures);
        added = batch.add(path, bytes);
    }
    return added;
}

// Files that did not replace theirs leave the list of files written; the
// first failure is the build's message (a bracket page's with the bracket
// pages' own words).
void noteFailures(WebSiteWriter::Result &result, const Failures &failures, const QSet<QString> &reportPaths) {
    if (failures.isEmpty())
        return;
    QSet<QString> missing;
    for (const AtomicFile::Batch::Failure &failure : failures) {
        if (failure.result.cause != AtomicFile::Cause::NotFlushed)
            missing.insert(QFileInfo(failure.path).fileName());
    }
    if (!missing.isEmpty())
        result.files.removeIf([&missing](const QString &name) { return missing.contains(name); });
    if (!result.ok)
        return;
    const AtomicFile::Batch::Failure &first = failures.first();
    result.ok = false;
    result.message = first.result.message(first.path);
    if (!reportPaths.contains(first.path))
        result.message = BracketPageBuilder::failureMessage() + QLatin1Char(' ') + result.message;
}

} // namespace

const QString WebSiteWriter::listNotSaved =
    QStringLiteral("The web site was written, but the list of its pages could not be saved.");

WebSiteWriter::WebSiteWriter(ReportManager &rc, const BracketPool &pool) : rc_(rc), pool_(pool) {}

ListBoxModel WebSiteWriter::listBoxOf(ReportManager &rc, qint32 reportIndex) {
    ListBoxModel box;
    ReportTableModel *model = rc.tableModel(reportIndex);
    if (!model || !model->table())
        return box;
    const DataSourceClass &table = *model->table();
    box.columnCount = table.ColumnCount();
    box.columnWidths = model->columnWidths();
    box.hasHeading = true;
    box.headings = table.Heading;
    for (int c = 0; c < box.columnCount; ++c)
        box.actualWidths.append(model->columnHidden(c) ? 0 : 1);
    box.rows.reserve(table.ListCount());
    for (int r = 0; r < table.ListCount(); ++r) {
        ListBoxModel::Row row;
        for (int c = 0; c < box.columnCount; ++c)
            row.cells.append(table.Cell(r, c));
        box.rows.append(row);
    }
    return box;
}

WebSiteWriter::Result WebSiteWriter::CreateAllWebReports(const QString &folder, Progress *progress) {
    Result result;
    const FileClass &fc = pool_.store;
    const CheckListModel &list = rc_.reportList();
    const int count = list.ListCount();
    const QString left = QStringLiteral("Number of Reports left to create: ");
    if (progress)
        progress->begin(left + QString::number(count), count, true);
    struct Closer {
        Progress *p;
        ~Closer() {
            if (p)
                p->end();
        }
    } closer{progress};

    WebPagePlan plan;
    QList<WebPage> xmlCopies;
    QList<QString> xmlOwners;
    QSet<QString> builtReports;  // the reports whose pages this build writes
    QSet<QString> listedReports; // the reports of the list, checked or not
    auto addXml = [&](qint32 r) {
        if (!PoolSettings::createXmlFiles.get(fc) || rc_.Reports().at(r).subreport == ReportClass::kCustom)
            return;
        const QString name =
            TallyhouseGlobals::GetValidWebName(rc_.Reports().at(r).name) + QStringLiteral(".xml");
        const QString xml = ListboxToText::ToXMLFile(listBoxOf(rc_, r));
        for (WebPage &page : xmlCopies) {
            if (page.fileName == name) {
                page.content = xml;
                return;
            }
        }
        xmlCopies.append(WebPage{name, xml});
        xmlOwners.append(rc_.Reports().at(r).name);
    };

    for (int i = 0; i < count && result.ok; ++i) {
        const qint32 r = Globals::ValInt(list.Cell(i, 2));
        if (r >= 0 && r < rc_.Reports().size())
            listedReports.insert(rc_.Reports().at(r).name);
        if (list.CellCheck(i) && r >= 0 && r < rc_.Reports().size()) {
            const ReportClass &report = rc_.Reports().at(r);
            builtReports.insert(report.name);
            const int rowsPerPage = PoolSettings::webTableRowsCount.get(fc);
            QString error;
            if (report.index == ReportManager::kResultsBracketReport) {
                BracketPageBuilder builder(rc_, pool_);
                const QString page = builder.BuildBracket(pool_.entries.value(0), &error);
                if (!error.isEmpty() ||
                    !plan.add(WebPage{rc_.GetReportLinkName(r, 1, -1), page}, report.name, &error)) {
                    result.ok = false;
                    result.message = error;
                }
            } else if (rc_.ReportHasSubreports(r)) {
                for (qint32 s = 0; s <= report.subreportCount && result.ok; ++s) {
                    if (progress)
                        progress->setLabel(QStringLiteral("Number of SubReports left to create: ") +
                                           QString::number(report.subreportCount - s));
                    if (!rc_.webReportPages(r, rowsPerPage, s, plan, &error)) {
                        result.ok = false;
                        result.message = error;
                    }
                    BackgroundTask::yield();
                }
                addXml(r);
            } else {
                if (!rc_.webReportPages(r, rowsPerPage, 0, plan, &error)) {
                    result.ok = false;
                    result.message = error;
                }
                addXml(r);
            }
        }
        if (progress) {
            progress->setValue(i + 1);
            progress->setLabel(left + QString::number(count - i - 1));
        }
        BackgroundTask::yield();
    }
    for (qsizetype x = 0; x < xmlCopies.size() && result.ok; ++x) {
        if (!plan.add(xmlCopies.at(x), xmlOwners.at(x), &result.message))
            result.ok = false;
    }
    if (!result.ok)
        return result;

    // Every page goes into one batch: one flush of the disk for the site.
    // Pages are written inside the folder, replacing a link at their name.
    AtomicFile::Batch batch(AtomicFile::Links::Replace);
    Failures failures;
    SiteManifest manifest;
    QSet<QString> reportPaths;
    const QDir dir(folder);
    for (qsizetype i = 0; i < plan.pages().size(); ++i) {
        const WebPage &page = plan.pages().at(i);
        const QString path = dir.filePath(page.fileName);
        const AtomicFile::Result staged = addMakingRoom(batch, path, page.content.toUtf8(), failures);
        if (!staged.ok()) {
            // What a full disk made room for is in place; the rest stays as it was.
            result.ok = false;
            result.message = staged.message(path);
            noteFailures(result, failures, reportPaths);
            return result;
        }
        reportPaths.insert(path);
        result.files.append(page.fileName);
        manifest.addPage(page.fileName, SiteManifest::reportOwner(plan.owners().at(i)));
    }
    // The pages of a report left unchecked stay. A report no longer on the
    // list has nothing to show (the What If pages once the final is played):
    // its earlier pages no longer belong.
    for (const ReportClass &report : rc_.Reports()) {
        if (listedReports.contains(report.name) && !builtReports.contains(report.name))
            manifest.keep(SiteManifest::reportOwner(report.name));
    }
    if (progress)
        progress->end();
    closer.p = nullptr;

    stageBrackets(folder, progress, batch, result, manifest, failures);
    commitInto(batch, failures);
    noteFailures(result, failures, reportPaths);
    // Only a whole build tells which earlier pages no longer belong.
    const SiteManifest::Settled settled =
        SiteManifest::settle(folder, manifest, result.ok && !result.cancelled, batch.moved());
    result.removed = settled.removed;
    if (!settled.problem.isEmpty() && result.ok) {
        result.ok = false;
        result.pagesWritten = true;
        result.message = settled.problem;
        if (!result.message.endsWith(QLatin1Char('.')))
            result.message += QLatin1Char('.');
        result.message +=
            settled.inTheWay
                ? QStringLiteral(" Remove the item named \"%1\" from the folder \"%2\" (a file browser hides "
                                 "it) and build the web site again: until then, the next build cannot tell "
                                 "which pages are its own.")
                      .arg(SiteManifest::kFileName, QDir::toNativeSeparators(folder))
                : QStringLiteral(" Until it is saved, the next build cannot tell which pages are its own.");
    }
    return result;
}

WebSiteWriter::Result WebSiteWriter::BuildBrackets(const QString &folder, Progress *progress) {
    Result result;
    AtomicFile::Batch batch(AtomicFile::Links::Replace);
    Failures failures;
    SiteManifest manifest;
    stageBrackets(folder, progress, batch, result, manifest, failures);
    commitInto(batch, failures);
    noteFailures(result, failures, {});
    return result;
}

void WebSiteWriter::stageBrackets(const QString &folder, Progress *progress, AtomicFile::Batch &batch,
                                  Result &result, SiteManifest &manifest, Failures &failures) {
    const QString ext = rc_.HTML_EXT();
    // Made here once: the worker threads only add names to it.
    const QString base = QDir(folder).path() + QLatin1Char('/');
    removeStaleStaging(folder);
    BracketPageBuilder builder(rc_, pool_);
    const int n = int(pool_.entries.size()) - 1;
    if (PoolSettings::useJavascriptBrackets.get(pool_.store)) {
        // The entries' own pages of an earlier build stay, as the other mode left them.
        for (int j = 1; j <= n; ++j)
            manifest.keep(SiteManifest::entryOwner(pool_.entries.at(j).ID));
        const QString name = QStringLiteral("Bracket") + ext;
        QString problem = WebPagePlan::checkFileName(name, name);
        if (problem.isEmpty()) {
            const QString path = base + name;
            const AtomicFile::Result staged =
                addMakingRoom(batch, path, builder.BuildBracketJAVA().toUtf8(), failures);
            if (staged.ok()) {
                result.files.append(name);
                manifest.addPage(name, SiteManifest::scriptOwner());
                return;
            }
            problem = staged.message(path);
        }
        result.ok = false;
        result.message = BracketPageBuilder::failureMessage() + QLatin1Char(' ') + problem;
        return;
    }
    manifest.keep(SiteManifest::scriptOwner());
    if (n <= 0)
        return;
    const int maximum = n < 20 ? n : 20;
    const int step = n < 20 ? 1 : n / 20;
    if (progress) {
        progress->begin(QString(), maximum, true);
        progress->setValue(-1);
    }
    int counter = 0;
    int value = -1;
    // The pages of a batch are made and added to the file batch by the
    // worker threads at once; what follows from each page (the progress, a
    // page left out, a write that stops the build, cancelling) is then taken
    // in entry order here, exactly as one page after the other: the pages
    // after the one that stops the build are dropped again.
    struct Staged {
        QString name;
        QString failed;  // the page could not be made
        QString problem; // the page could not be written
        AtomicFile::Cause cause = AtomicFile::Cause::None;
        bool staged = false;
    };
    auto stage = [&](int j, Staged &out) {
        const EntryClass &entry = pool_.entries.at(j);
        const QString page = builder.BuildBracket(entry, &out.failed);
        if (!out.failed.isEmpty())
            return;
        out.name = QStringLiteral("bracket") + QString::number(entry.ID) + ext;
        out.problem = WebPagePlan::checkFileName(out.name, out.name);
        if (!out.problem.isEmpty())
            return;
        const QString path = base + out.name;
        const AtomicFile::Result added = batch.add(path, page.toUtf8());
        out.cause = added.cause;
        out.staged = added.ok();
        if (!added.ok())
            out.problem = added.message(path);
    };
    std::vector<bool> written(size_t(n) + 1, false);
    bool stop = false;
    for (int first = 1; first <= n && !stop;) {
        const int last = std::min(n, first + kBracketBatch - 1);
        if (progress && progress->wasCanceled()) {
            result.cancelled = true;
            break;
        }
        std::vector<Staged> pages(size_t(last - first + 1));
        std::atomic<int> next{first};
        WorkerPool::run(std::min(WorkerPool::maxParts(), last - first + 1), [&](int) {
            for (int j = next++; j <= last; j = next++)
                stage(j, pages[size_t(j - first)]);
        });
        auto dropFrom = [&](int from) {
            for (int k = from; k <= last; ++k) {
                Staged &page = pages[size_t(k - first)];
                if (page.staged)
                    batch.discard(base + page.name);
                page.staged = false;
            }
        };
        int resume = last + 1;
        for (int j = first; j <= last; ++j) {
            if (j > first && progress && progress->wasCanceled()) {
                result.cancelled = true;
                stop = true;
                dropFrom(j);
                break;
            }
            Staged &page = pages[size_t(j - first)];
            bool alone = false;
            if (page.cause == AtomicFile::Cause::DiskFull) {
                // The pages after it, made at the same time, may have taken
                // the room: they are dropped and made again after this one.
                dropFrom(j + 1);
                if (batch.size() > 0) {
                    // The pages waiting replace theirs to make room; the
                    // build goes on from this page.
                    commitInto(batch, failures);
                    resume = j;
                    break;
                }
                // Nothing waits: with the room of the pages dropped, the
                // page tries once more on its own. When it still meets a
                // full disk, the disk is full.
                page = Staged{};
                stage(j, page);
                alone = true;
                resume = j + 1;
            }
            if (counter == step) {
                if (progress) {
                    progress->setValue(++value);
                    progress->setLabel(QStringLiteral("Brackets remaing to be built: ") +
                                       QString::number(n - j));
                }
                counter = 1;
            } else {
                ++counter;
            }
            if (!page.failed.isEmpty()) {
                // A page that cannot be made is left out and reported; the others follow.
                result.ok = false;
                result.message = page.failed;
            } else if (!page.problem.isEmpty()) {
                result.ok = false;
                result.message = BracketPageBuilder::failureMessage() + QLatin1Char(' ') + page.problem;
                stop = true;
                dropFrom(j + 1);
                break;
            } else {
                written[size_t(j)] = true;
                result.files.append(page.name);
                manifest.addPage(page.name, SiteManifest::entryOwner(pool_.entries.at(j).ID));
                BackgroundTask::yield();
            }
            // The pages after it were dropped: they are made anew.
            if (alone)
                break;
        }
        first = resume;
    }
    // The pages of entries this build did not write stay as they are.
    for (int j = 1; j <= n; ++j) {
        if (!written[size_t(j)])
            manifest.keep(SiteManifest::entryOwner(pool_.entries.at(j).ID));
    }
    if (progress)
        progress->end();
}
