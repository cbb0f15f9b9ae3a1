#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "core/store/FileClass.h"
#include "core/webform/WebEntryForm.h"
#include "core/webform/WebFormBuilder.h"
#include "gui/app/MenuCommands.h"
#include "gui/mainwindow/MainWindowFixtures.h"
#include "gui/platform/FileDialogs.h"
#include "gui/styles/wTemplateEdit.h"
#include "gui/webform/ccWebEntryForm.h"
#include "support/ScriptedPrompter.h"

namespace {

std::string s(const QString &text) {
    return text.toStdString();
}

class WebFormPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = MainWindowFixtures::newPoolWindow(prompter, QStringLiteral("Teams_2014_Men_FF"));
        ASSERT_NE(window, nullptr);
        window->show();
        window->document().changeSettings([](FileClass &fc) {
            fc.SetString(QStringLiteral("Pool Teams File Year"), QStringLiteral("2014"));
        });
        ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileCreateWebEntryForm")));
        panel = window->findChild<ccWebEntryForm *>(QStringLiteral("cclWebEntryForm"));
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        if (window)
            window->document().SetSaved(true);
        delete window;
    }
    template <typename T> T *find(const char *name) {
        T *widget = panel->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void next() { QTest::mouseClick(find<QPushButton>("bNext"), Qt::LeftButton); }
    int page() { return panel->PagePanel1()->currentIndex(); }

    ScriptedPrompter prompter;
    wMainWin *window = nullptr;
    ccWebEntryForm *panel = nullptr;
};

TEST_F(WebFormPageTest, ModeratePathWritesTheFormWhereTheManagerSays) {
    auto *stack = window->findChild<QStackedWidget *>(QStringLiteral("ppWindow"));
    EXPECT_EQ(stack->currentIndex(), 4);
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(find<QPushButton>("bBack")->isEnabled());
    find<QRadioButton>("rbDatabase_0")->click();
    next();
    EXPECT_EQ(page(), 1);
    find<QRadioButton>("rbWebType_1")->click();
    next();
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(
        s(find<QLabel>("stScriptType")->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden")),
        "hidden");
    next(); // no e-mail yet
    EXPECT_EQ(s(prompter.lastMessage()), s(WebEntryForm::kNeedEmailTitle));
    EXPECT_EQ(page(), 4);
    QTest::keyClicks(find<QLineEdit>("efEmail"), QStringLiteral("boss @example.org"));
    EXPECT_EQ(s(window->document().store().GetString(QStringLiteral("WebEntry Email"), QString())),
              "boss@example.org");
    next();
    EXPECT_EQ(page(), 5);
    next();
    EXPECT_EQ(page(), 6);
    EXPECT_EQ(s(find<QPushButton>("bNext")->text()), "Create");

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("WebEntry_Form.htm"));
    FileDialogs::ScopedAnswerer answer([&](const FileDialogs::Request &) { return target; });
    next();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray page = file.readAll();
    EXPECT_TRUE(page.contains("php/database/SendMail_WebEntry_Secure.php"));
    EXPECT_TRUE(page.contains("name=\"recipient\" value=\"boss@example.org\""));
    EXPECT_FALSE(window->document().isSaved());
}

TEST_F(WebFormPageTest, AFormThatCannotBeBuiltIsReportedAndNotWritten) {
    window->document().changeSettings([](FileClass &fc) {
        fc.SetString(QStringLiteral("TH_WebEntryForm_Template_2014_Vert.html"), QString());
    });
    find<QRadioButton>("rbDatabase_0")->click();
    next();
    find<QRadioButton>("rbWebType_1")->click();
    next();
    QTest::keyClicks(find<QLineEdit>("efEmail"), QStringLiteral("boss@example.org"));
    next();
    next();
    ASSERT_EQ(page(), 6);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("WebEntry_Form.htm"));
    FileDialogs::ScopedAnswerer answer([&](const FileDialogs::Request &) { return target; });
    next();
    EXPECT_EQ(s(prompter.lastMessage()), s(WebFormBuilder::kBuildError));
    EXPECT_FALSE(QFile::exists(target)) << "an empty form was written";
}

TEST_F(WebFormPageTest, SimplePathShowsTheShareLinkAndSavesTheLinkPage) {
    window->document().changeSettings([](FileClass &fc) {
        fc.SetString(QStringLiteral("Web Entry Form Shared URL"),
                     QStringLiteral("WebEntryForm_2014_Men.php"));
    });
    find<QRadioButton>("rbDatabase_0")->click();
    next();
    find<QRadioButton>("rbWebType_0")->click();
    next();
    EXPECT_EQ(page(), 2);
    QTest::keyClicks(find<QLineEdit>("simple_email"), QStringLiteral("boss@example.org"));
    find<QLineEdit>("simple_title")->setText(QStringLiteral("Mom & Pop"));
    next();
    EXPECT_EQ(page(), 3);
    const QString link = find<QLineEdit>("simple_URL")->text();
    EXPECT_TRUE(link.contains(
        QStringLiteral("WebEntryForm_2014_Men_ff.php?title=Mom%20%26%20Pop&email=boss@example.org")))
        << s(link);
    EXPECT_FALSE(find<QLabel>("stWarning")->isVisible());
    QTest::mouseClick(find<QPushButton>("bCopyURL"), Qt::LeftButton);
    EXPECT_EQ(s(QApplication::clipboard()->text()), s(link));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("SimpleLink.htm"));
    FileDialogs::ScopedAnswerer answer([&](const FileDialogs::Request &) { return target; });
    QTest::mouseClick(find<QPushButton>("bCreateSmpleFile"), Qt::LeftButton);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<title>Mom &amp; Pop</title>"));
    QTest::mouseClick(find<QPushButton>("bBack"), Qt::LeftButton);
    EXPECT_EQ(page(), 2);
}

TEST_F(WebFormPageTest, AdvancedPhpPathWritesTheScriptThenTheFormBesideIt) {
    find<QRadioButton>("rbDatabase_0")->click();
    next();
    find<QRadioButton>("rbWebType_2")->click();
    next();
    EXPECT_TRUE(find<QRadioButton>("rbScriptType_1")->isVisibleTo(panel));
    find<QRadioButton>("rbScriptType_1")->click();
    QTest::keyClicks(find<QLineEdit>("efEmail"), QStringLiteral("not an address"));
    next();
    next();
    next();
    EXPECT_EQ(page(), 8);
    EXPECT_EQ(s(find<QPushButton>("bNext")->text()), "Create");

    QTemporaryDir dir;
    QStringList asked;
    FileDialogs::ScopedAnswerer answer([&](const FileDialogs::Request &request) {
        asked << request.suggestedName;
        return dir.filePath(request.suggestedName);
    });
    next(); // the address is refused before any dialog
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(s(prompter.lastMessage()), "The Send to Email address is not a valid e-mail address.");
    find<QLineEdit>("efEmail")->setText(QStringLiteral("boss@example.org"));
    next();
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("SendMail_WebEntry.php"), QStringLiteral("WebEntry_Form.htm")}));
    QFile script(dir.filePath(QStringLiteral("SendMail_WebEntry.php")));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_TRUE(script.readAll().contains("$manager = 'boss@example.org';"));
    QFile form(dir.filePath(QStringLiteral("WebEntry_Form.htm")));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    EXPECT_TRUE(form.readAll().contains("action=\"SendMail_WebEntry.php\""));
    EXPECT_EQ(page(), 8);
}

TEST_F(WebFormPageTest, EditTemplateOpensTheEntryFormTemplateOfTheMethod) {
    find<QPushButton>("bShowTemplate")->click();
    wTemplateEdit *editor = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<wTemplateEdit *>(top))
            editor = e;
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(s(editor->pmTemplate()->currentText()), "Web Entry Form (Vertical)");
    EXPECT_TRUE(editor->efContents()->toPlainText().contains(QStringLiteral("#teams_and_records#")));
    delete editor;
}

TEST_F(WebFormPageTest, IncludeBoxesDriveTheRequiredBoxes) {
    auto *include = find<QCheckBox>("cbInclude_3");
    auto *required = find<QCheckBox>("cbRequired_3");
    EXPECT_FALSE(find<QCheckBox>("cbInclude_0")->isEnabled());
    include->click();
    required->click();
    EXPECT_TRUE(window->document().store().GetBoolean(QStringLiteral("WebEntry Required Field 3"), false));
    include->click();
    EXPECT_FALSE(required->isChecked());
    EXPECT_FALSE(required->isEnabled());
    EXPECT_FALSE(window->document().store().GetBoolean(QStringLiteral("WebEntry Required Field 3"), true));
}

} // namespace
