/*
 * Tests the text resources reached through Resources. Every name in textFileNames must exist and
 * hold more than whitespace, except the names in kAuthoredByTheirReaders, which may be absent. The
 * style sheets must define the selectors that pages and themes rely on. A file is read once per
 * run and kept, even if it is missing, and file names are matched exactly. Tests point Resources
 * at a temporary folder with setFolderOverride, and setting the override again starts a new run
 * that reads files afresh.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/resources/ResourceText.h"

namespace {

// Files written with the subsystems that read them; until they land they may
// be missing, but never empty.
const QStringList kAuthoredByTheirReaders = {
    "BracketTemplate_horz.htm",
    "BracketTemplate_vert.htm",
    "BracketJavaTemplate_horz.htm",
    "BracketJavaTemplate_vert.htm",
    "TH_WebEntryForm_Template_2014_Horz.html",
    "TH_WebEntryForm_Template_2014_Vert.html",
    "TH_WebEntryForm_Template_2014_Vert_no_submit.html",
    "BracketJavaScript.htm",
    "TH_SendMail_WebEntry_Template.asp",
    "PHP_SendMail_WebEntry_Template.php",
    "css themes",
    "SampleReport.html",
    "SampleBracket.html",
    "EmailHelp.htm",
    "ScoringOptions.htm",
    "TallyhouseTips.txt",
    "FTPManagerTips.txt",
    "WebFormHelp.txt",
};

// Replaces any earlier content of the file. An ASSERT failure here returns only from this helper,
// so the calling test keeps running and fails later on the missing text.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ResourceTextTest : public ::testing::Test {
protected:
    // Clearing the override after each test sends Resources back to its usual folder, so one
    // test's temporary folder is never seen by the next.
    void TearDown() override { Resources::setFolderOverride(QString()); }
};

TEST_F(ResourceTextTest, EveryShippedTextIsPresentAndNotEmpty) {
    const QStringList names = Resources::textFileNames();
    // Pins the number of shipped names, so adding or dropping a resource must change this count
    // too.
    EXPECT_EQ(names.size(), 45);
    for (const QString &name : names) {
        const bool exists = QFile::exists(QDir(Resources::folder()).filePath(name));
        if (!kAuthoredByTheirReaders.contains(name)) {
            EXPECT_TRUE(exists) << "missing resource " << qPrintable(name);
        }
        // Applies to exempt names as well: a file that exists must never be blank.
        if (exists) {
            EXPECT_FALSE(Resources::text(name).trimmed().isEmpty()) << "empty resource " << qPrintable(name);
        }
    }
}

TEST_F(ResourceTextTest, StyleSheetsDefineEverySelectorThePagesAndThemesUse) {
    // Selectors of rules, as the style model reads them: the text before "{".
    const auto selectors = [](const QString &css) {
        QStringList out;
        QString withoutComments = css;
        withoutComments.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                                  QRegularExpression::DotMatchesEverythingOption));
        // Each piece between "}" characters is one rule. A piece without "{", such as the
        // whitespace after the last rule, is dropped. The trimmed text before the first "{" is
        // kept whole, so "table.sortable a.tableheadings {" gives that full selector.
        for (const QString &rule : withoutComments.split(QLatin1Char('}'), Qt::SkipEmptyParts))
            if (rule.contains(QLatin1Char('{')))
                out << rule.section(QLatin1Char('{'), 0, 0).trimmed();
        return out;
    };
    const QStringList master = selectors(Resources::_x_MasterStyles1::MasterStyles1());
    for (const char *s :
         {".title", ".date", ".tableheadings", "table.sortable a.tableheadings", ".sortcolumn", ".tablerow",
          ".alternaterow", "table.sortable", ".cor", ".inc", ".required"})
        EXPECT_TRUE(master.contains(QString::fromLatin1(s))) << "MasterStyles1.css lacks " << s;
    const QStringList bracket = selectors(Resources::_x_BracketStyles1::BracketStyles1());
    for (const char *s : {"TH", ".cor", ".inc"})
        EXPECT_TRUE(bracket.contains(QString::fromLatin1(s))) << "BracketStyles1.css lacks " << s;
    // A theme only changes properties that are there.
    const QString css = Resources::_x_MasterStyles1::MasterStyles1();
    for (const char *rule : {".title", ".tableheadings", ".sortcolumn", "table.sortable a.tableheadings"}) {
        // The rule is found only as the selector, one space and "{", so the sheet must write it in
        // exactly that form. Its body runs to the first "}" after that point.
        const qsizetype at = css.indexOf(QString::fromLatin1(rule) + QStringLiteral(" {"));
        ASSERT_GE(at, 0) << rule;
        const QString body = css.mid(at, css.indexOf(QLatin1Char('}'), at) - at);
        // The leading tab keeps "background-color:" from satisfying this check, since that text
        // also contains "color:".
        EXPECT_TRUE(body.contains(QStringLiteral("\tcolor:"))) << rule;
        EXPECT_TRUE(body.contains(QStringLiteral("background-color:"))) << rule;
    }
}

TEST_F(ResourceTextTest, AFileIsReadOnceAndKeptForTheRun) {
    QTemporaryDir dir;
    Resources::setFolderOverride(dir.path());
    const QString path = QDir(dir.path()).filePath(QStringLiteral("ReportTemplate.htm"));
    // The CR LF is expected back unchanged, so the text is returned as the bytes were written.
    writeFile(path, "<html>#report#</html>\r\n");
    EXPECT_EQ(Resources::_x_ReportTemplate::ReportTemplate(), QStringLiteral("<html>#report#</html>\r\n"));
    // Rewriting the file after the first read must not change what is returned. readCount then
    // shows that the file was opened once.
    writeFile(path, "changed");
    EXPECT_EQ(Resources::_x_ReportTemplate::ReportTemplate(), QStringLiteral("<html>#report#</html>\r\n"));
    EXPECT_EQ(Resources::readCount(QStringLiteral("ReportTemplate.htm")), 1);
}

TEST_F(ResourceTextTest, AMissingFileStaysEmptyForTheRun) {
    QTemporaryDir dir;
    Resources::setFolderOverride(dir.path());
    EXPECT_TRUE(Resources::_x_SortTable::SortTable().isEmpty());
    writeFile(QDir(dir.path()).filePath(QStringLiteral("SortTable.js")), "function sort() {}");
    // A file that was missing at its first read stays empty for the rest of the run, even after it
    // appears.
    EXPECT_TRUE(Resources::_x_SortTable::SortTable().isEmpty());
    // The next run reads it.
    Resources::setFolderOverride(dir.path());
    EXPECT_EQ(Resources::_x_SortTable::SortTable(), QStringLiteral("function sort() {}"));
}

TEST_F(ResourceTextTest, FileNamesAreTakenExactly) {
    QTemporaryDir dir;
    Resources::setFolderOverride(dir.path());
    // A file named "css themes.txt" is not taken for "css themes": no extension is added or tried.
    writeFile(QDir(dir.path()).filePath(QStringLiteral("css themes.txt")), "Theme Name: Wrong");
    EXPECT_TRUE(Resources::_x_cssthemes::cssthemes().isEmpty());
    // Starts a new run, so the empty result cached above is dropped before the right file is
    // written.
    Resources::setFolderOverride(dir.path());
    writeFile(QDir(dir.path()).filePath(QStringLiteral("css themes")), "Theme Name: Right");
    EXPECT_EQ(Resources::_x_cssthemes::cssthemes(), QStringLiteral("Theme Name: Right"));
}

} // namespace
