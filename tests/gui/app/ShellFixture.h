#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include "core/app/AppPreferences.h"
#include "core/platform/AppPaths.h"
#include "gui/app/AppClass.h"
#include "gui/app/MenuCommands.h"
#include "gui/app/PlaceholderMainWindow.h"
#include "gui/app/RecentFilesMgr.h"
#include "gui/platform/FileDialogs.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

// A started application with its seams pointed at the test: the file dialog
// answers from a queue, messages are recorded, and every main window made is
// kept for inspection. Each test starts with no windows, no preferences store,
// no recent items and an empty application data folder.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app = AppClass::Startup();
        resetShell();
        app->hooks() = AppClass::defaultHooks();
        const auto makeWindow = app->hooks().newMainWindow;
        app->hooks().newMainWindow = [this, makeWindow](const QString &file) {
            WindowMenuWindow *window = makeWindow(file);
            windows << qobject_cast<PlaceholderMainWindow *>(window);
            return window;
        };
        FileDialogs::setAnswerer([this](const FileDialogs::Request &request) {
            dialogTitles << request.title;
            dialogFolders << request.folder;
            dialogFilters << request.nameFilters;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        app->hooks().showMessage = [this](const QString &message) { messages << message; };
    }

    void TearDown() override {
        resetShell();
        FileDialogs::setAnswerer({});
    }

    // A new run of the program: windows, the recent list and the preferences
    // store are gone from memory; the files stay.
    void resetShellMemoryOnly() {
        QList<QPointer<QWidget>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow *>(w))
                open << w;
        for (const QPointer<QWidget> &w : open)
            delete w.data();
        // Entries of windows that are gone leave the Window menu at the next pass.
        MenuCommands::enableMenuItems();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RecentFilesMgr::Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppPreferences::reset();
        windows.clear();
    }

    void resetShell() {
        resetShellMemoryOnly();
        QDir(AppPaths::applicationDataFolder(false)).removeRecursively();
        QDir(AppPaths::documentsFolder()).removeRecursively();
    }

    // A file that stands for a pool, in the documents folder.
    QString makePool(const QString &name) {
        const QString path = QDir(AppPaths::documentsFolder()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("Tallyhouse 2014");
        return QFileInfo(path).absoluteFilePath();
    }

    // What the launch made last.
    PlaceholderMainWindow *lastWindow() const { return windows.isEmpty() ? nullptr : windows.last().data(); }

    AppClass *app = nullptr;
    QList<QPointer<PlaceholderMainWindow>> windows;
    QStringList answers, dialogTitles, dialogFolders, messages;
    QList<QStringList> dialogFilters;
};
