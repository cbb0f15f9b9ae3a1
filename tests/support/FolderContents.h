#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/reports/SiteManifest.h"

// What a web site folder holds, to compare two folders: a site written by a
// road under test and one Build Website wrote.
namespace FolderContents {

// Everything in a folder, hidden names and subfolders included: each file by
// its bytes, anything else by what it is (a FIFO is never opened); the list
// of the site's pages by its pages and their owners, since its stamps are
// the disk's own.
inline std::map<std::string, std::string> read(const QString &folder) {
    std::map<std::string, std::string> contents;
    const QDir dir(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const std::string name = dir.relativeFilePath(info.filePath()).toStdString();
        if (info.isSymLink()) {
            contents[name] = "a link to " + info.symLinkTarget().toStdString();
        } else if (info.isDir()) {
            contents[name] = "a folder";
        } else if (!info.isFile()) {
            contents[name] = "not a plain file";
        } else if (name == SiteManifest::kFileName.toStdString()) {
            std::string pages;
            const SiteManifest list = SiteManifest::read(folder);
            for (const SiteManifest::Page &page : list.pages())
                pages += QString(page.name + QStringLiteral(" of ") + page.owner).toStdString() + '\n';
            contents[name] = pages;
        } else {
            QFile file(info.filePath());
            contents[name] = file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "unreadable";
        }
    }
    return contents;
}

// The names in two folders, then what each holds.
inline void expectSame(const QString &folder, const QString &expected) {
    const std::map<std::string, std::string> have = read(folder);
    const std::map<std::string, std::string> want = read(expected);
    std::vector<std::string> haveNames;
    std::vector<std::string> wantNames;
    for (const auto &[name, content] : have)
        haveNames.push_back(name);
    for (const auto &[name, content] : want)
        wantNames.push_back(name);
    ASSERT_EQ(haveNames, wantNames);
    // Pages are long: the names of those that differ tell enough.
    for (const auto &[name, content] : want)
        EXPECT_TRUE(have.at(name) == content) << name << " differs";
}

} // namespace FolderContents
