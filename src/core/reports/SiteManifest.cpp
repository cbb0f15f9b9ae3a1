#include "core/reports/SiteManifest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "core/platform/PlainFile.h"

namespace {

const QByteArray kHeader = QByteArrayLiteral("Tallyhouse site pages 1");
// A list larger than this is no list of ours.
constexpr qint64 kMaxListBytes = 64 * 1024 * 1024;

QByteArray encoded(const QString &text) {
    return QUrl::toPercentEncoding(text);
}

QString decoded(const QByteArray &text) {
    return QUrl::fromPercentEncoding(text);
}

// A name of a file directly in the folder, as decoded from the list: never
// one with a NUL (which the system would cut short to another name), a
// separator, or one that names the folder or the folder above it.
bool plainName(const QString &name) {
    return !name.isEmpty() && !name.contains(QChar(u'\0')) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

const QString SiteManifest::kFileName = QStringLiteral(".tallyhouse-site");

QString SiteManifest::reportOwner(const QString &reportName) {
    return QStringLiteral("report:") + reportName;
}

QString SiteManifest::entryOwner(qint32 id) {
    return QStringLiteral("entry:") + QString::number(id);
}

QString SiteManifest::scriptOwner() {
    return QStringLiteral("script");
}

void SiteManifest::addPage(const QString &name, const QString &owner) {
    pages_.append(Page{name, owner, {}});
}

void SiteManifest::keep(const QString &owner) {
    keep_.insert(owner);
}

QByteArray SiteManifest::text() const {
    QByteArray out = kHeader + '\n';
    out.reserve(out.size() + pages_.size() * 64);
    for (const Page &page : pages_) {
        out += "page\t" + encoded(page.owner) + '\t' + QByteArray::number(page.stamp.size) + '\t' +
               QByteArray::number(page.stamp.modified) + '\t' + QByteArray::number(page.stamp.inode) + '\t' +
               encoded(page.name) + '\n';
    }
    QStringList owners(keep_.begin(), keep_.end());
    owners.sort();
    for (const QString &owner : std::as_const(owners))
        out += "keep\t" + encoded(owner) + '\n';
    return out;
}

SiteManifest SiteManifest::parse(const QByteArray &text) {
    SiteManifest manifest;
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != kHeader)
        return manifest;
    manifest.found_ = true;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        if (fields.size() == 6 && fields.at(0) == "page") {
            bool sizeOk = false;
            bool timeOk = false;
            bool inodeOk = false;
            const AtomicFile::Stamp stamp{fields.at(2).toLongLong(&sizeOk), fields.at(3).toLongLong(&timeOk),
                                          fields.at(4).toULongLong(&inodeOk)};
            const QString name = decoded(fields.at(5));
            // Only a plain name of this folder: never a path elsewhere. A
            // line that names anything else is no page of ours, and is left out.
            if (!sizeOk || !timeOk || !inodeOk || !plainName(name))
                continue;
            manifest.pages_.append(Page{name, decoded(fields.at(1)), stamp});
        } else if (fields.size() == 2 && fields.at(0) == "keep") {
            manifest.keep_.insert(decoded(fields.at(1)));
        }
    }
    return manifest;
}

SiteManifest SiteManifest::read(const QString &folder) {
    // Only a plain file of the folder is the list: never what a link at its
    // name points to, and never a FIFO or a device that would keep the build
    // waiting.
    const PlainFile::Opened list = PlainFile::open(QDir(folder).filePath(kFileName));
    if (!list.ok() || list.file->size() > kMaxListBytes)
        return SiteManifest();
    return parse(list.file->readAll());
}

SiteManifest::Settled SiteManifest::settle(const QString &folder, const SiteManifest &built, bool complete,
                                           const QHash<QString, AtomicFile::Stamp> &moved) {
    Settled settled;
    const QDir dir(folder);
    const SiteManifest before = read(folder);
    SiteManifest next;
    next.keep_ = built.keep_;
    // Names are compared without regard to case: on a file system that does
    // not tell them apart, an earlier page of another case is the new one.
    QSet<QString> written;
    written.reserve(built.pages_.size());
    next.pages_.reserve(built.pages_.size());
    for (const Page &page : built.pages_) {
        const QString path = dir.filePath(page.name);
        const auto known = moved.constFind(path);
        const AtomicFile::Stamp stamp = known != moved.cend() ? *known : AtomicFile::stampOf(path);
        if (!stamp.valid())
            continue;
        written.insert(page.name.toLower());
        next.pages_.append(Page{page.name, page.owner, stamp});
    }
    for (const Page &page : before.pages_) {
        if (written.contains(page.name.toLower()))
            continue;
        const QString path = dir.filePath(page.name);
        if (!complete || built.keeps(page.owner)) {
            // Still ours while it is as it was written.
            if (AtomicFile::stampOf(path) == page.stamp) {
                next.pages_.append(page);
                written.insert(page.name.toLower());
            }
            continue;
        }
        if (AtomicFile::removeIfUnchanged(path, page.stamp))
            settled.removed.append(page.name);
    }
    const QString listPath = dir.filePath(kFileName);
    // Written inside the folder: a link at the list's name is replaced.
    const AtomicFile::Result saved = AtomicFile::write(listPath, next.text(), AtomicFile::Links::Replace);
    if (!saved.ok()) {
        settled.problem = saved.message(listPath);
        // A link there is replaced by the list, a plain file replaced.
        const QFileInfo at(listPath);
        settled.inTheWay = at.exists() && !at.isSymLink() && !at.isFile();
    }
    return settled;
}
