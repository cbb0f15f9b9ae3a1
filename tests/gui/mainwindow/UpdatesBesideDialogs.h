#pragma once

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "core/ftp/AutoUpdater.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/session/PoolSession.h"
#include "core/store/FileClass.h"
#include "gui/app/MenuCommands.h"
#include "gui/bracket/ccBracketControl.h"
#include "gui/mainwindow/wMainWin.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"

// A main window of a new pool, offscreen, whose automatic update runs
// against our web server into a web site folder of its own: the server holds
// the first round's results under the pool's results name, and a run stores them. The
// window shows a new entry. The suites of the updates that fall due while a
// dialog of the window is open derive from it.
class UpdatesBesideDialogs : public OurServerSuite {
protected:
    void SetUp() override {
        OurServerSuite::SetUp();
        MenuCommands::clearApplicationHandlers();
        saved = wMainWin::hooks();
        wMainWin::hooks().newPoolTeams = [this] {
            return std::optional<QString>(PoolFixtures::teamsText(teamList));
        };
        w = wMainWin::Constructor(&prompter);
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        PoolDocument &doc = w->document();
        doc.changeSettings([this](FileClass &fc) {
            fc.SetBoolean(QStringLiteral("Verify Brackets"), false);
            fc.SetFolderItem(PoolSettings::webSiteFolder.name(), site.path());
            PoolSettings::resultsDbName.set(fc, resultsName);
            PoolSettings::autoUpdateType.set(fc, 1); // into the web site folder
            PoolSettings::proxyConnectionType.set(fc, 0);
        });
        // Under the name the pool asks for (a pool with the First Four asks for its own).
        storeResults(doc.resultsRequestName(), 1);
        ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("BracketsNewEntry")));
    }
    void TearDown() override {
        if (w)
            w->document().SetSaved(true);
        delete w.data();
        wMainWin::hooks() = saved;
        OurServerSuite::TearDown();
    }

public:
    // The window's pool and its bracket page.
    PoolDocument &doc() const { return w->document(); }
    ccBracketControl &page() const { return *w->ccBracket(); }
    // The index of the pool's entry of this name, or -1.
    int indexOf(const QString &name) const {
        const QList<EntryClass> &entries = doc().entries();
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).name == name)
                return i;
        return -1;
    }
    const EntryClass &entry(const QString &name) const {
        const int index = indexOf(name);
        EXPECT_GE(index, 0) << name.toStdString();
        return doc().entries().at(qMax(0, index));
    }
    // How many of the entry's games from `from` to `to` have a pick.
    static int picksMade(const EntryClass &e, int from = 1, int to = std::numeric_limits<int>::max()) {
        int made = 0;
        for (int g = from; g <= to && g <= e.UBoundPicks(); ++g)
            made += e.picksArray.at(g) != 0;
        return made;
    }

protected:
    // The Test Script: one run about a second from now, as its window
    // schedules it. Waits for the run's end; whether it ended well.
    bool runFallsDue() {
        AutoUpdater &updater = w->session().autoUpdater();
        QSignalSpy finished(&updater, &AutoUpdater::runFinished);
        updater.testRun();
        if (!finished.wait(60000))
            return false;
        return finished.first().at(0).toBool() &&
               QFile::exists(QDir(site.path()).filePath(QStringLiteral("PoolStandings.htm")));
    }

    // The shipped team list of the new pool; a suite may set another in its constructor.
    QString teamList = QStringLiteral("Teams_2014_Men");
    const QString resultsName = QStringLiteral("Update_Beside_Dialogs");
    QTemporaryDir site;
    QTemporaryDir files;
    ScriptedPrompter prompter;
    wMainWin::Hooks saved;
    QPointer<wMainWin> w;
};
