#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "core/app/AppPreferences.h"
#include "core/platform/AppPaths.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "gui/app/AppClass.h"
#include "gui/app/MenuCommands.h"
#include "gui/app/RecentFilesMgr.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/platform/FileDialogs.h"
#include "support/ScriptedPrompter.h"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

// A started application opening its real main windows (wMainWin), with its
// seams pointed at the test: the file dialogs answer from a queue, messages
// are recorded, the new-pool wizard answers with a shipped team list, and
// every main window made is kept for inspection. Each test starts with no
// windows, no preferences store, no recent items and an empty application
// data folder.
class ShellFixture : public ::testing::Test {
protected:
    // Records the windows' message boxes with the application's messages and
    // lets a window with unsaved changes close without saving them.
    class ShellPrompter : public Prompter {
    public:
        explicit ShellPrompter(QStringList &messages) : messages_(messages) {}
        int ask(const PromptRequest &request) override {
            if (!request.alternateCaption.isEmpty()) {
                ++questions;
                return kAlternate; // "Don't Save"
            }
            messages_ << request.message;
            return kAction;
        }
        int questions = 0;

    private:
        QStringList &messages_;
    };

    void SetUp() override {
        app = AppClass::Startup();
        resetShell();
        app->hooks() = AppClass::defaultHooks();
        savedWindowHooks = wMainWin::hooks();
        wMainWin::installAsMainWindow();
        wMainWin::hooks().prompter = &prompter;
        wMainWin::hooks().newPoolTeams = [this] {
            ++wizardRuns;
            return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        };
        const auto makeWindow = app->hooks().newMainWindow;
        app->hooks().newMainWindow = [this, makeWindow](const QString &file) {
            WindowMenuWindow *window = makeWindow(file);
            if (auto *main = qobject_cast<wMainWin *>(window)) {
                windows << main;
                if (file.isEmpty())
                    wizardWindows << main;
            }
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
        wMainWin::hooks() = savedWindowHooks;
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
        wizardWindows.clear();
    }

    void resetShell() {
        resetShellMemoryOnly();
        QDir(AppPaths::applicationDataFolder(false)).removeRecursively();
        QDir(AppPaths::documentsFolder()).removeRecursively();
    }

    // A saved pool (a new pool of the 2014 field), in the documents folder.
    QString makePool(const QString &name) {
        static const QByteArray bytes = [] {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("Pool.thl"));
            ScriptedPrompter quiet;
            PoolDocument doc(quiet);
            doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
            doc.SaveFile(path, {});
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        const QString path = QDir(AppPaths::documentsFolder()).filePath(name);
        QDir().mkpath(AppPaths::documentsFolder());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return QFileInfo(path).absoluteFilePath();
    }

    // What the launch made last.
    wMainWin *lastWindow() const { return windows.isEmpty() ? nullptr : windows.last().data(); }
    // The window was made for the new-pool wizard, which was asked for a team list.
    bool wizardRequested(wMainWin *window) const {
        return window && wizardRuns > 0 && wizardWindows.contains(window) && window->documentPath().isEmpty();
    }

    AppClass *app = nullptr;
    wMainWin::Hooks savedWindowHooks;
    QList<QPointer<wMainWin>> windows;
    QList<QPointer<wMainWin>> wizardWindows;
    int wizardRuns = 0;
    QStringList answers, dialogTitles, dialogFolders, messages;
    QList<QStringList> dialogFilters;
    ShellPrompter prompter{messages};
};
