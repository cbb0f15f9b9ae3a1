#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/platform/AtomicFile.h"

// The pages a build of the web site wrote into its folder, listed in the
// folder's hidden file ".tallyhouse-site", so that the next build knows which
// files are its own. Every page has an owner: a report (by its name), an
// entry (by its ID) or the script-driven bracket page. A build removes an
// earlier page of its own that it did not write again when the page no longer
// belongs to the pool: its owner is gone (a deleted entry, a deleted or
// renamed report) or was written afresh without it (a report with fewer
// pages than before, an XML copy no longer made, another extension). Pages of
// owners the build left alone (a report not checked, the entries' pages while
// the script-driven page is used, and the other way round) stay. A file the
// list does not name, or one changed since the build wrote it, is never
// removed. The list is read strictly: only a plain file at its name (never
// a link), and only lines that name a file directly in the folder (no NUL,
// no separator, not "." or "..") are pages of the site.
class SiteManifest {
public:
    static const QString kFileName;

    struct Page {
        QString name;  // the file's name in the folder
        QString owner; // reportOwner, entryOwner or scriptOwner
        AtomicFile::Stamp stamp;
    };

    static QString reportOwner(const QString &reportName);
    static QString entryOwner(qint32 id);
    static QString scriptOwner();

    // A page this build wrote.
    void addPage(const QString &name, const QString &owner);
    // An owner that still belongs to the pool but whose pages this build did
    // not write: its earlier pages stay.
    void keep(const QString &owner);

    const QList<Page> &pages() const { return pages_; }
    bool keeps(const QString &owner) const { return keep_.contains(owner); }
    // False for a folder without a list, or one that could not be read.
    bool found() const { return found_; }

    QByteArray text() const;
    static SiteManifest parse(const QByteArray &text);
    // The list in folder.
    static SiteManifest read(const QString &folder);

    struct Settled {
        QStringList removed;   // the earlier pages removed, by name
        QString problem;       // why the list could not be written; empty when it was
        bool inTheWay = false; // something that is no plain file (a FIFO, a folder) holds its name
    };
    // Once this build's pages (built) are in place in folder: removes the
    // earlier pages of the folder's list that no longer belong, then writes
    // the new list (this build's pages as they are on the disk now, the
    // earlier pages kept, and the owners kept). A build that did not end
    // (complete false: cancelled, or stopped by a failure) removes nothing
    // and keeps every earlier page on the list. moved holds the stamps of
    // pages known as they were put in place, by path; the others are looked at.
    static Settled settle(const QString &folder, const SiteManifest &built, bool complete,
                          const QHash<QString, AtomicFile::Stamp> &moved = {});

private:
    QList<Page> pages_;
    QSet<QString> keep_;
    bool found_ = false;
};
