/*
 * Checks that the application data folder is created with its fixed name directly under the user
 * data root. A sibling folder's path is only built, never created. BackgroundTask::yield runs the
 * hook installed by setHook, and nothing before one is installed or after it is cleared.
 */
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "core/platform/AppPaths.h"
#include "core/platform/BackgroundTask.h"

TEST(AppPaths, ApplicationDataFolderIsCreatedUnderTheDataRoot) {
    const QString folder = AppPaths::applicationDataFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QFileInfo(folder).fileName(), QStringLiteral("Tallyhouse 2014"));
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QDir(AppPaths::userApplicationDataRoot()).absolutePath());
}

TEST(AppPaths, SiblingFolderIsNotCreated) {
    const QString older = AppPaths::applicationDataSibling(QStringLiteral("Tallyhouse 2013"));
    EXPECT_TRUE(older.endsWith(QStringLiteral("/Tallyhouse 2013")));
    EXPECT_FALSE(QFileInfo::exists(older));
}

TEST(BackgroundTask, YieldCallsTheInstalledHookOnly) {
    int calls = 0;
    BackgroundTask::yield(); // no hook: nothing happens
    BackgroundTask::setHook([&] { ++calls; });
    BackgroundTask::yield();
    BackgroundTask::yield();
    // An empty hook clears the installed one, so the last yield adds no call.
    BackgroundTask::setHook({});
    BackgroundTask::yield();
    EXPECT_EQ(calls, 2);
}
