#pragma once

#include <QList>
#include <QString>

// One web page to write: its file name (no folder) and its text.
struct WebPage {
    QString fileName;
    QString content;
};

// The pages of a build, made in memory before any file is written. Every
// name is checked as it is added: it must be a plain file name inside the
// folder, and no two pages, of one report or of two, may share a file.
class WebPagePlan {
public:
    // Adds a page made for the report named owner. False, with the message
    // to show in error, when the name is refused; the plan is unchanged.
    bool add(const WebPage &page, const QString &owner, QString *error);
    const QList<WebPage> &pages() const { return pages_; }
    // The report each page was added for, in the order of pages().
    const QList<QString> &owners() const { return owners_; }
    bool isEmpty() const { return pages_.isEmpty(); }

    // Writes every page into the folder, each through a save file, as UTF-8
    // without a trailing line end. False with the message on the first failure.
    bool write(const QString &folder, QString *error) const;

    // Empty when the name is a plain file name; otherwise the message.
    static QString checkFileName(const QString &fileName, const QString &owner);

private:
    QList<WebPage> pages_;
    QList<QString> owners_;
};
