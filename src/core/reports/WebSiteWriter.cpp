#include "core/reports/WebSiteWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/platform/AtomicFile.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/Progress.h"
#include "core/platform/WorkerPool.h"
#include "core/reports/DataSourceClass.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportTableModel.h"
#include "core/store/ControlModels.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"
#include "core/store/ListboxToText.h"
#include "core/store/TallyhouseGlobals.h"

namespace {
const QString kStagingPrefix = QStringLiteral(".tallyhouse-brackets-");
// Bracket pages made at once, between two looks at the progress.
constexpr int kBracketBatch = 64;

// Staging folders a build killed half way left in the site folder (a build
// that ends removes its own): folders named as the builds name them, never
// a link or a file of that name, nor anything else in the folder.
void removeStaleStaging(const QString &folder) {
    const QFileInfoList found =
        QDir(folder).entryInfoList({kStagingPrefix + QStringLiteral("??????")},
                                   QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &info : found) {
        if (info.isDir() && !info.isSymLink() && info.fileName().size() == kStagingPrefix.size() + 6)
            QDir(info.absoluteFilePath()).removeRecursively();
    }
}

} // namespace

QString WebSiteWriter::writeStaged(const QByteArray &path, const QByteArray &bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return QString::fromLocal8Bit(std::strerror(error));
        }
        data += n;
        left -= n;
    }
    if (::close(fd) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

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

bool WebSiteWriter::writeFile(const QString &folder, const QString &fileName, const QString &content,
                              Result &result) {
    const QString problem = WebPagePlan::checkFileName(fileName, fileName);
    if (!problem.isEmpty()) {
        result.ok = false;
        result.message = problem;
        return false;
    }
    const QString path = QDir(folder).filePath(fileName);
    const AtomicFile::Result written = AtomicFile::write(path, content.toUtf8());
    if (!written.ok()) {
        result.ok = false;
        result.message = written.message(path);
        return false;
    }
    result.files.append(fileName);
    return true;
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
    };

    for (int i = 0; i < count && result.ok; ++i) {
        const qint32 r = Globals::ValInt(list.Cell(i, 2));
        if (list.CellCheck(i) && r >= 0 && r < rc_.Reports().size()) {
            const ReportClass &report = rc_.Reports().at(r);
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
    for (const WebPage &xml : xmlCopies) {
        if (result.ok && !plan.add(xml, xml.fileName, &result.message))
            result.ok = false;
    }
    if (!result.ok)
        return result;
    if (!plan.write(folder, &result.message)) {
        result.ok = false;
        return result;
    }
    for (const WebPage &page : plan.pages())
        result.files.append(page.fileName);
    if (progress)
        progress->end();
    closer.p = nullptr;

    const Result brackets = BuildBrackets(folder, progress);
    result.files += brackets.files;
    result.ok = brackets.ok;
    result.cancelled = brackets.cancelled;
    result.message = brackets.message;
    return result;
}

WebSiteWriter::Result WebSiteWriter::BuildBrackets(const QString &folder, Progress *progress) {
    Result result;
    const QString ext = rc_.HTML_EXT();
    removeStaleStaging(folder);
    BracketPageBuilder builder(rc_, pool_);
    if (PoolSettings::useJavascriptBrackets.get(pool_.store)) {
        if (!writeFile(folder, QStringLiteral("Bracket") + ext, builder.BuildBracketJAVA(), result))
            result.message = BracketPageBuilder::failureMessage() + QLatin1Char(' ') + result.message;
        return result;
    }
    const int n = int(pool_.entries.size()) - 1;
    if (n <= 0)
        return result;
    // The pages are written into a folder of their own beside the site and
    // each is then moved into place whole: no page is ever left half written,
    // and thousands of pages need no flush to the disk each.
    QTemporaryDir staging(QDir(folder).filePath(kStagingPrefix + QStringLiteral("XXXXXX")));
    if (!staging.isValid()) {
        result.ok = false;
        result.message = BracketPageBuilder::failureMessage() + QLatin1Char(' ') + staging.errorString();
        return result;
    }
    const int maximum = n < 20 ? n : 20;
    const int step = n < 20 ? 1 : n / 20;
    if (progress) {
        progress->begin(QString(), maximum, true);
        progress->setValue(-1);
    }
    int counter = 0;
    int value = -1;
    // The pages of a batch are made and written into the staging folder by
    // the worker threads at once; what follows from each page (the progress,
    // a page left out, a write that stops the build, cancelling) is then
    // taken in entry order here, exactly as one page after the other. The
    // pages so kept are moved into place while the next batch is made.
    struct Staged {
        QString name;
        QString failed;  // the page could not be made
        QString problem; // the page could not be written
    };
    const QByteArray stagingPath = QFile::encodeName(staging.path()) + '/';
    const QByteArray folderPath = QFile::encodeName(QDir(folder).absolutePath()) + '/';
    auto stage = [&](int j, Staged &out) {
        const EntryClass &entry = pool_.entries.at(j);
        const QString page = builder.BuildBracket(entry, &out.failed);
        if (!out.failed.isEmpty())
            return;
        out.name = QStringLiteral("bracket") + QString::number(entry.ID) + ext;
        out.problem = WebPagePlan::checkFileName(out.name, out.name);
        if (!out.problem.isEmpty())
            return;
        out.problem = writeStaged(stagingPath + QFile::encodeName(out.name), page.toUtf8());
    };
    QStringList keep;    // kept pages not yet moved into place
    QString moveProblem; // why a page could not be moved into place
    auto moveIntoPlace = [&] {
        for (const QString &name : std::as_const(keep)) {
            if (!moveProblem.isEmpty())
                break;
            const QByteArray fileName = QFile::encodeName(name);
            const QByteArray from = stagingPath + fileName;
            const QByteArray to = folderPath + fileName;
            if (std::rename(from.constData(), to.constData()) != 0) {
                moveProblem = BracketPageBuilder::failureMessage() + QLatin1Char(' ') +
                              QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            result.files.append(name);
        }
        keep.clear();
    };
    bool stop = false;
    for (int first = 1; first <= n && !stop; first += kBracketBatch) {
        const int last = std::min(n, first + kBracketBatch - 1);
        if (progress && progress->wasCanceled()) {
            result.cancelled = true;
            break;
        }
        std::vector<Staged> batch(size_t(last - first + 1));
        std::atomic<int> next{first};
        auto work = [&] {
            for (int j = next++; j <= last; j = next++)
                stage(j, batch[size_t(j - first)]);
        };
        // This thread moves the pages of the batch before into place, then
        // makes pages with the others.
        WorkerPool::run(std::min(WorkerPool::maxParts(), last - first + 1), [&](int part) {
            if (part == 0)
                moveIntoPlace();
            work();
        });
        if (!moveProblem.isEmpty())
            break;
        for (int j = first; j <= last; ++j) {
            if (j > first && progress && progress->wasCanceled()) {
                result.cancelled = true;
                stop = true;
                break;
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
            // A page that cannot be made is left out and reported; the others follow.
            const Staged &page = batch[size_t(j - first)];
            if (!page.failed.isEmpty()) {
                result.ok = false;
                result.message = page.failed;
                continue;
            }
            if (!page.problem.isEmpty()) {
                result.ok = false;
                result.message = BracketPageBuilder::failureMessage() + QLatin1Char(' ') + page.problem;
                stop = true;
                break;
            }
            keep.append(page.name);
            BackgroundTask::yield();
        }
    }
    moveIntoPlace();
    if (!moveProblem.isEmpty()) {
        result.ok = false;
        result.message = moveProblem;
    }
    if (progress)
        progress->end();
    return result;
}
