// The copies of the record label definition: our server's and the mail
// scripts' answer as the program's does, and the shared entry forms on our
// server are those the form builder writes today.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/exchange/RecordLabelCases.h"
#include "core/exchange/RecordLabels.h"
#include "core/webform/WebFormFiles.h"
#include "support/TestPaths.h"

namespace {

std::string s(const QString &text) {
    return text.toStdString();
}

QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// Our server's pattern, and its answer for each case, from its own code run by php.
TEST(RecordLabelCopies, OurServerReadsLabelsAsTheProgramDoes) {
    const QList<RecordLabelCase> cases = recordLabelCases();
    QJsonArray values;
    for (const RecordLabelCase &c : cases)
        values.append(c.value);
    QProcess php;
    php.start(QStringLiteral("php"),
              {QStringLiteral("-r"),
               QStringLiteral("define('TH_SERVER', true); require $argv[1];"
                              "$labels = [];"
                              "foreach (json_decode(stream_get_contents(STDIN)) as $v) {"
                              "  $labels[] = th_label_in($v) ?? ''; }"
                              "echo json_encode(['pattern' => TH_RECORD_LABEL, 'labels' => $labels]);"),
               QStringLiteral("--"), TestPaths::sourceDir() + QStringLiteral("/server/php/lib/common.php")});
    ASSERT_TRUE(php.waitForStarted(10000)) << s(php.errorString());
    php.write(QJsonDocument(values).toJson(QJsonDocument::Compact));
    php.closeWriteChannel();
    ASSERT_TRUE(php.waitForFinished(30000));
    const QByteArray out = php.readAllStandardOutput();
    const QJsonObject answer = QJsonDocument::fromJson(out).object();
    ASSERT_FALSE(answer.isEmpty()) << out.toStdString() << php.readAllStandardError().toStdString();
    EXPECT_EQ(s(answer.value(QStringLiteral("pattern")).toString()), s(RecordLabels::pattern()));
    const QJsonArray labels = answer.value(QStringLiteral("labels")).toArray();
    ASSERT_EQ(labels.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(s(labels.at(i).toString()), s(cases.at(i).label)) << cases.at(i).what;
}

// The ASP script cannot run here: what it is written with is the program's pattern.
TEST(RecordLabelCopies, TheMailScriptsAreWrittenWithTheProgramsPattern) {
    const QString asp = WebFormFiles::ASPscript(QStringLiteral("mail.example.org"),
                                                QStringLiteral("boss@example.org"), QString());
    EXPECT_TRUE(asp.contains(QStringLiteral("Const RecordLabel = \"") + RecordLabels::pattern() + u'"'));
    const QString php = WebFormFiles::PHPscript(QStringLiteral("boss@example.org"), QString());
    EXPECT_TRUE(php.contains(QStringLiteral("const WF_RECORD_LABEL = '") + RecordLabels::pattern() + u'\''));
    for (const QString &script : {asp, php})
        EXPECT_FALSE(script.contains(QStringLiteral("#RecordLabel#")));
}

// th_make_shared_forms run over our server's team lists writes exactly the
// shared forms the tree holds, and the tree holds no other.
TEST(SharedForms, TheTreeHoldsTheFormsTheBuilderWrites) {
    const QDir teams(TestPaths::sourceDir() + QStringLiteral("/server/TournamentTeams"));
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QDir out(work.path());
    ASSERT_TRUE(out.mkdir(QStringLiteral("WebFormFiles")));
    const QStringList lists = teams.entryList({QStringLiteral("Teams_*.tms")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(lists.isEmpty());
    for (const QString &name : lists)
        ASSERT_TRUE(QFile::copy(teams.filePath(name), out.filePath(name))) << s(name);
    QProcess tool;
    tool.start(QStringLiteral(TH_MAKE_SHARED_FORMS), {work.path()});
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QDir written(out.filePath(QStringLiteral("WebFormFiles")));
    const QDir tree(teams.filePath(QStringLiteral("WebFormFiles")));
    const QStringList made = written.entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(tree.entryList({QStringLiteral("WebEntryForm_*")}, QDir::Files, QDir::Name), made);
    for (const QString &name : made)
        EXPECT_TRUE(contents(written.filePath(name)) == contents(tree.filePath(name)))
            << s(name) << " differs from the one th_make_shared_forms writes";
}

} // namespace
