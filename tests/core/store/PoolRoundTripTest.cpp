/*
 * Checks that a whole sample pool survives saving and opening. Its data string is written in the
 * enciphered container, read back, stripped of line feeds as the opener does, and parsed again
 * into a FileClass. The entries, teams and reports read out of it must match the sample, and no
 * dialog may be shown on the way.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/model/PoolRecords.h"
#include "core/reports/ReportRecords.h"
#include "core/store/ThCrypt.h"
#include "support/SamplePool.h"
#include "support/ScriptedPrompter.h"

namespace {

// A pool saved in its container and opened again keeps every value.
TEST(PoolRoundTrip, EveryValueSurvivesSaveAndOpen) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("Office Pool.thl");
    ScriptedPrompter prompter;
    // store(200) yields entries numbered 0 to 200, which is the 201 the size check below expects.
    const FileClass pool = SamplePool::store(200);
    const QString text = pool.WriteDataString();
    ASSERT_TRUE(ThCrypt::EncryptFile(text, path, prompter));

    const auto read = ThCrypt::DecryptFile(path, prompter);
    ASSERT_EQ(read.status, ThCrypt::ReadResult::Status::Text);
    QString stored = read.text;
    stored.remove(QChar(10)); // as the opener does
    const FileClass back(stored, nullptr);
    EXPECT_EQ(back.Keys(), pool.Keys());
    for (const QString &key : pool.Keys())
        EXPECT_EQ(back.GetString(key, "absent"), pool.GetString(key, "")) << key.toStdString();
    // Writing again must give the same text, so key order and values both survive.
    EXPECT_EQ(back.WriteDataString(), text);

    QList<EntryClass> entries;
    QString problem;
    ASSERT_TRUE(PoolRecords::Get_TH_Array_Entry(back, "Pool Entries", entries, &problem));
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_EQ(entries.size(), 201);
    // The first, the second, a middle and the last entry.
    for (int i : {0, 1, 13, 200}) {
        const EntryClass want = SamplePool::entry(i);
        EXPECT_EQ(entries.at(i).name, want.name);
        EXPECT_EQ(entries.at(i).info, want.info);
        EXPECT_EQ(entries.at(i).picksArray, want.picksArray);
        EXPECT_EQ(entries.at(i).base, want.base);
    }
    QList<TeamClass> teams;
    ASSERT_TRUE(PoolRecords::Get_TH_Array_Team(back, "Pool Teams", teams));
    EXPECT_EQ(teams.size(), 69);
    EXPECT_EQ(teams.at(68).name, SamplePool::teams().at(68).name);
    QList<ReportClass> reports;
    ASSERT_TRUE(ReportRecords::Get_Report_Array(back, "Reports", reports));
    EXPECT_EQ(reports.size(), 12);
    EXPECT_EQ(reports.at(3).header, SamplePool::reports().at(3).header);
    EXPECT_TRUE(prompter.shown().isEmpty());
}

// CR LF line ends (a text edited elsewhere) read like CR line ends once LF is gone.
TEST(PoolRoundTrip, CrLfTextReadsLikeCrText) {
    FileClass pool = SamplePool::store(3);
    QString text = pool.WriteDataString();
    // Every CR becomes CR LF and the LF is then removed, so the text parsed is what the opener
    // gets from a file with CR LF line ends.
    text.replace(QChar(13), QStringLiteral("\r\n"));
    text.remove(QChar(10));
    EXPECT_EQ(FileClass(text, nullptr).WriteDataString(), pool.WriteDataString());
}

} // namespace
