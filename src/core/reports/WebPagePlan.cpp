/*
 * Gathers a build's web pages in memory, each with the report it was made for, refusing bad or
 * clashing names as they come, and later writes them into one folder. checkFileName vets a single
 * name, add runs it and then a case-blind clash check against the pages held, and write saves each
 * page as UTF-8 through AtomicFile in the order added.
 */
#include "core/reports/WebPagePlan.h"

#include <QDir>

#include "core/platform/AtomicFile.h"

QString WebPagePlan::checkFileName(const QString &fileName, const QString &owner) {
    // The text before the first dot: a name like ".htm" has an empty base and is refused, as is a
    // blank name.
    const QString base = fileName.section(QLatin1Char('.'), 0, 0);
    if (fileName.trimmed().isEmpty() || base.isEmpty())
        return QStringLiteral(
                   "The report \"%1\" has no letter or digit in its name, so its web page cannot be "
                   "named. Rename the report and build again.")
            .arg(owner);
    bool control = false;
    for (const QChar ch : fileName)
        control = control || ch.unicode() < 0x20 || ch.unicode() == 0x7f;
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) || control ||
        fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QStringLiteral("The web page \"%1\" of the report \"%2\" would not be a plain file in the web "
                              "site folder. Check the report's name and the web reports extension.")
            .arg(fileName, owner);
    return QString();
}

bool WebPagePlan::add(const WebPage &page, const QString &owner, QString *error) {
    QString problem = checkFileName(page.fileName, owner);
    if (problem.isEmpty()) {
        for (qsizetype i = 0; i < pages_.size(); ++i) {
            // Compared without regard to case: the site may be served from a
            // file system that does not tell the two apart.
            if (pages_.at(i).fileName.compare(page.fileName, Qt::CaseInsensitive) == 0) {
                // The message differs by whether the clashing page came from the same report or
                // from another one.
                problem =
                    owners_.at(i) == owner
                        ? QStringLiteral("Two pages of the report \"%1\" would both be written to the "
                                         "file \"%2\". Rename the report and build again.")
                              .arg(owner, page.fileName)
                        : QStringLiteral("The reports \"%1\" and \"%2\" would both be written to the file "
                                         "\"%3\". Rename one of them and build again.")
                              .arg(owners_.at(i), owner, page.fileName);
                break;
            }
        }
    }
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // Pages and owners grow together, so index i of both lists names one page and its report.
    pages_.append(page);
    owners_.append(owner);
    return true;
}

bool WebPagePlan::write(const QString &folder, QString *error) const {
    const QDir dir(folder);
    for (const WebPage &page : pages_) {
        const QString path = dir.filePath(page.fileName);
        const AtomicFile::Result written = AtomicFile::write(path, page.content.toUtf8());
        // Stops at the first failure; pages written before it are not undone.
        if (!written.ok()) {
            if (error)
                *error = written.message(path);
            return false;
        }
    }
    return true;
}
