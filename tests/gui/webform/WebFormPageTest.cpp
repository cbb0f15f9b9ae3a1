/*
 * Drives the pool window's web entry form wizard with Google Test and QTest. It checks which page
 * each choice leads to, which setting each control stores, which files each method writes, and the
 * texts and layout of every page. The fixture opens a pool window with a scripted prompter, runs
 * the create-form command and finds the wizard panel. Each test then clicks radio buttons and
 * Next, reads page() after each step, and answers the save dialogs through
 * FileDialogs::ScopedAnswerer instead of showing them. The panel's stacked widget holds pages 0 to
 * 8: Simple uses 2 and 3, Moderate 4 to 6, and Advanced adds 7 for ASP or 8 for PHP.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

#include "core/store/FileClass.h"
#include "core/webform/WebEntryForm.h"
#include "core/webform/WebFormBuilder.h"
#include "gui/app/MenuCommands.h"
#include "gui/mainwindow/MainWindowFixtures.h"
#include "gui/platform/DesktopLinks.h"
#include "gui/platform/FileDialogs.h"
#include "gui/styles/wTemplateEdit.h"
#include "gui/webform/ccWebEntryForm.h"
#include "support/LayoutChecks.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

namespace {

// Turns a QString into a std::string so that EXPECT_EQ prints readable text when a comparison
// fails.
std::string s(const QString &text) {
    return text.toStdString();
}

// Each test gets a freshly built window and wizard, so every test starts on page 0 with the
// settings chosen in SetUp.
class WebFormPageTest : public ::testing::Test {
protected:
    // The order matters here: the year setting is stored before the command runs, and the panel
    // can only be looked up after the command has created it. An ASSERT failure returns from SetUp
    // early, and the test body is then skipped.
    void SetUp() override {
        // The prompter is handed to the window, so the tests can read the messages it showed and
        // queue the answers it gives.
        window = MainWindowFixtures::newPoolWindow(prompter, QStringLiteral("Teams_2014_Men_FF"));
        ASSERT_NE(window, nullptr);
        window->show();
        window->document().changeSettings([](FileClass &fc) {
            fc.SetString(QStringLiteral("Pool Teams File Year"), QStringLiteral("2014"));
        });
        // Dispatch has to report success; otherwise the named panel below would not exist.
        ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileCreateWebEntryForm")));
        panel = window->findChild<ccWebEntryForm *>(QStringLiteral("cclWebEntryForm"));
        ASSERT_NE(panel, nullptr);
    }
    // The tests change settings and create files, which leaves the document unsaved (see the
    // Moderate test). The document is marked saved before the window is deleted.
    void TearDown() override {
        if (window)
            window->document().SetSaved(true);
        delete window;
    }
    // Looks a control up by object name anywhere under the panel, including pages that are not
    // current. A miss is recorded as a non-fatal failure carrying the name, and null is returned.
    template <typename T> T *find(const char *name) {
        T *widget = panel->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Uses a real mouse click rather than click(), so the button only reacts if it is enabled and
    // visible.
    void next() { QTest::mouseClick(find<QPushButton>("bNext"), Qt::LeftButton); }
    // Index of the wizard's current page in its stacked widget, from 0 to 8.
    int page() { return panel->PagePanel1()->currentIndex(); }

    // Records each message shown and hands out queued answers in place of real message boxes.
    ScriptedPrompter prompter;
    wMainWin *window = nullptr;
    ccWebEntryForm *panel = nullptr;
};

// Moderate method: database option 0, method 1, then pages 4, 5 and 6, writing the form with the
// address typed on page 4.
TEST_F(WebFormPageTest, ModeratePathWritesTheFormWhereTheManagerSays) {
    auto *stack = window->findChild<QStackedWidget *>(QStringLiteral("ppWindow"));
    // After the create-form command, the main window's stack is expected at index 4 and the wizard
    // on its first page with Back disabled.
    EXPECT_EQ(stack->currentIndex(), 4);
    EXPECT_EQ(page(), 0);
    EXPECT_FALSE(find<QPushButton>("bBack")->isEnabled());
    find<QRadioButton>("rbDatabase_0")->click();
    next();
    EXPECT_EQ(page(), 1);
    find<QRadioButton>("rbWebType_1")->click();
    next();
    // Moderate skips the Simple pages 2 and 3 and lands on page 4. The script type row is expected
    // hidden because only Advanced asks for it.
    EXPECT_EQ(page(), 4);
    EXPECT_EQ(
        s(find<QLabel>("stScriptType")->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden")),
        "hidden");
    // With the address field still empty, Next is refused with the need-email message and the
    // wizard stays on page 4.
    next(); // no e-mail yet
    EXPECT_EQ(s(prompter.lastMessage()), s(WebEntryForm::kNeedEmailTitle));
    EXPECT_EQ(page(), 4);
    // The address is typed with a space in it. The store is expected to hold it without the space,
    // so the field strips spaces as the keys arrive.
    QTest::keyClicks(find<QLineEdit>("efEmail"), QStringLiteral("boss @example.org"));
    EXPECT_EQ(s(window->document().store().GetString(QStringLiteral("WebEntry Email"), QString())),
              "boss@example.org");
    next();
    EXPECT_EQ(page(), 5);
    next();
    EXPECT_EQ(page(), 6);
    // On the last Moderate page the Next button is relabelled to Create.
    EXPECT_EQ(s(find<QPushButton>("bNext")->text()), "Create");

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("WebEntry_Form.htm"));
    // The dialog is replaced by a lambda that returns the temporary path, so Create writes there
    // without any window appearing.
    FileDialogs::ScopedAnswerer answer([&](const FileDialogs::Request &) { return target; });
    next();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray page = file.readAll();
    // The written form is expected to post to the hosted secure mail script and to carry the
    // manager's address as the recipient field.
    EXPECT_TRUE(page.contains("php/database/SendMail_WebEntry_Secure.php"));
    EXPECT_TRUE(page.contains("name=\"recipient\" value=\"boss@example.org\""));
    // Creating the form changes the document, so it is no longer marked saved.
    EXPECT_FALSE(window->document().isSaved());
}

// The template setting is emptied, so building the form has to fail after the save path has been
// chosen.
TEST_F(WebFormPageTest, AFormThatCannotBeBuiltIsReportedAndNotWritten) {
    // The setting key here is the template's file name. Clearing it leaves the builder with no
    // template text.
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
    // The failure is expected to be reported through the prompter with the builder's error
    // message, not passed over silently.
    EXPECT_EQ(s(prompter.lastMessage()), s(WebFormBuilder::kBuildError));
    // The target path was answered, yet no file may exist there. A failed build therefore writes
    // nothing, not even an empty file.
    EXPECT_FALSE(QFile::exists(target)) << "an empty form was written";
}

// The form is saved under the extension the site uses; a stored extension that
// no page may carry (a pool file can hold anything) offers ".htm".
TEST_F(WebFormPageTest, TheFormIsOfferedUnderTheSitesExtension) {
    // Each case pairs a stored extension with the file name the save dialog is expected to
    // suggest. ".HTML" is kept with its case, while ".php" and a path-like value both fall back to
    // ".htm".
    const struct {
        const char *stored, *offered;
    } cases[] = {
        {".HTML", "WebEntry_Form.HTML"}, {".php", "WebEntry_Form.htm"}, {"/../x", "WebEntry_Form.htm"}};
    for (const auto &c : cases) {
        // The extension is stored before the walk through the pages, because it is read only when
        // the save dialog is prepared.
        window->document().changeSettings([&c](FileClass &fc) {
            fc.SetString(QStringLiteral("Web Reports Extension"), QLatin1String(c.stored));
        });
        find<QRadioButton>("rbDatabase_0")->click();
        next();
        find<QRadioButton>("rbWebType_1")->click();
        next();
        // setText is used rather than keyClicks, so the address goes in at once without per-key
        // handling.
        find<QLineEdit>("efEmail")->setText(QStringLiteral("boss@example.org"));
        next();
        next();
        ASSERT_EQ(page(), 6) << c.stored;
        QString offered;
        // Records the suggested name and answers with an empty string, which cancels the save. No
        // file is written, and the loop can go on.
        FileDialogs::ScopedAnswerer answer([&](const FileDialogs::Request &request) {
            offered = request.suggestedName;
            return QString(); // cancelled
        });
        next();
        EXPECT_EQ(s(offered), c.offered) << c.stored;
        // Clicks Back until page 0, with 10 clicks at most, so the next case starts from the
        // database page. The cap stops the loop if Back ever stops moving.
        for (int back = 0; back < 10 && page() > 0; ++back)
            find<QPushButton>("bBack")->click();
    }
}

// Simple method: pages 2 and 3 build a share link from the title and address, copy it and save it
// as a small link page.
TEST_F(WebFormPageTest, SimplePathShowsTheShareLinkAndSavesTheLinkPage) {
    // The stored shared address has no "_ff". The link on page 3 is expected with "_ff" before
    // ".php", which matches the FF pool this fixture opens.
    window->document().changeSettings([](FileClass &fc) {
        fc.SetString(QStringLiteral("Web Entry Form Shared URL"),
                     QStringLiteral("WebEntryForm_2014_Men.php"));
    });
    find<QRadioButton>("rbDatabase_0")->click();
    next();
    find<QRadioButton>("rbWebType_0")->click();
    next();
    // Simple goes from page 1 to page 2, which asks for the address and the title.
    EXPECT_EQ(page(), 2);
    QTest::keyClicks(find<QLineEdit>("simple_email"), QStringLiteral("boss@example.org"));
    find<QLineEdit>("simple_title")->setText(QStringLiteral("Mom & Pop"));
    next();
    EXPECT_EQ(page(), 3);
    const QString link = find<QLineEdit>("simple_URL")->text();
    // The title "Mom & Pop" is expected percent-encoded as "Mom%20%26%20Pop", with spaces as %20
    // and the ampersand as %26, so the ampersand cannot end the title parameter early.
    EXPECT_TRUE(link.contains(
        QStringLiteral("WebEntryForm_2014_Men_ff.php?title=Mom%20%26%20Pop&email=boss@example.org")))
        << s(link);
    // The warning label is expected hidden when a valid address and title were given.
    EXPECT_FALSE(find<QLabel>("stWarning")->isVisible());
    QTest::mouseClick(find<QPushButton>("bCopyURL"), Qt::LeftButton);
    EXPECT_EQ(s(QApplication::clipboard()->text()), s(link));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("SimpleLink.htm"));
    // Captures the whole request, so the dialog's title, prompt and suggested name can be checked
    // after the click.
    FileDialogs::Request asked;
    FileDialogs::ScopedAnswerer answer([&](const FileDialogs::Request &request) {
        asked = request;
        return target;
    });
    QTest::mouseClick(find<QPushButton>("bCreateSmpleFile"), Qt::LeftButton);
    EXPECT_EQ(s(asked.title), "Save File As...");
    EXPECT_EQ(s(asked.prompt), "File Name");
    EXPECT_EQ(s(asked.suggestedName), "SimpleLink.htm");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // In the saved page the same title is HTML-escaped, with "&" as "&amp;", inside the title
    // element.
    EXPECT_TRUE(file.readAll().contains("<title>Mom &amp; Pop</title>"));
    // Back from page 3 returns to page 2, not to page 1, so the fields can be edited again.
    QTest::mouseClick(find<QPushButton>("bBack"), Qt::LeftButton);
    EXPECT_EQ(page(), 2);
}

// Advanced method with the PHP script type: pages 4, 5, 6 and 8 (ASP's page 7 is skipped), then
// the script and the form are written into one folder.
TEST_F(WebFormPageTest, AdvancedPhpPathWritesTheScriptThenTheFormBesideIt) {
    find<QRadioButton>("rbDatabase_0")->click();
    next();
    find<QRadioButton>("rbWebType_2")->click();
    next();
    // isVisibleTo(panel) is used because the control lies on the current page. It asks whether the
    // control would show whenever the panel shows, whatever the top-level window state.
    EXPECT_TRUE(find<QRadioButton>("rbScriptType_1")->isVisibleTo(panel));
    find<QRadioButton>("rbScriptType_1")->click();
    // An address that is not valid is accepted while paging and only refused at Create, which the
    // steps below depend on.
    QTest::keyClicks(find<QLineEdit>("efEmail"), QStringLiteral("not an address"));
    // From page 4, three Next clicks go through 5 and 6 to 8, the PHP setup page.
    next();
    next();
    next();
    EXPECT_EQ(page(), 8);
    EXPECT_EQ(s(find<QPushButton>("bNext")->text()), "Create");

    QTemporaryDir dir;
    QStringList asked;
    FileDialogs::ScopedAnswerer answer([&](const FileDialogs::Request &request) {
        asked << request.suggestedName;
        // Every dialog is answered with its own suggested name inside the temporary folder, so the
        // files land side by side.
        return dir.filePath(request.suggestedName);
    });
    next(); // the address is refused before any dialog
    // No request was recorded, so the address check runs before either save dialog opens.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(s(prompter.lastMessage()), "The Send to Email address is not a valid e-mail address.");
    find<QLineEdit>("efEmail")->setText(QStringLiteral("boss@example.org"));
    next();
    // The order matters: the script is asked for first and the form second. The form's action is
    // expected to name the script by its plain file name, since both files are in one folder.
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("SendMail_WebEntry.php"), QStringLiteral("WebEntry_Form.htm")}));
    QFile script(dir.filePath(QStringLiteral("SendMail_WebEntry.php")));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_TRUE(script.readAll().contains("$manager = 'boss@example.org';"));
    QFile form(dir.filePath(QStringLiteral("WebEntry_Form.htm")));
    ASSERT_TRUE(form.open(QIODevice::ReadOnly));
    EXPECT_TRUE(form.readAll().contains("action=\"SendMail_WebEntry.php\""));
    // After both files are written, the wizard stays on its last page.
    EXPECT_EQ(page(), 8);
}

// "Create PHP Files" writes the shared form and its First Four twin under the
// program's names into the folder the manager picks. A link at either name,
// made by someone who may write there, is replaced by the form: the file it
// points to outside the folder stays as it was.
TEST_F(WebFormPageTest, CreatePhpFilesReplacesALinkAtTheFormsNames) {
    // The shared form's name is the stored shared address, and the First Four twin is expected
    // under the same name with "_ff" added.
    window->document().changeSettings([](FileClass &fc) {
        fc.SetString(QStringLiteral("Web Entry Form Shared URL"),
                     QStringLiteral("WebEntryForm_2014_Men.php"));
    });
    QTemporaryDir dir;
    const QDir root(dir.path());
    // Two sibling folders are made: "site" is handed to the wizard, and "outside" holds the files
    // that the links point to.
    ASSERT_TRUE(root.mkpath(QStringLiteral("site")) && root.mkpath(QStringLiteral("outside")));
    const QDir site(root.filePath(QStringLiteral("site")));
    const QStringList names{QStringLiteral("WebEntryForm_2014_Men.php"),
                            QStringLiteral("WebEntryForm_2014_Men_ff.php")};
    QStringList theirs;
    for (int i = 0; i < names.size(); ++i) {
        // Target files are v4.txt and v5.txt (i + 4 for i = 0 and 1). Each holds "theirs", 6
        // bytes, so any change to them shows.
        theirs << root.filePath(QStringLiteral("outside/v%1.txt").arg(i + 4));
        QFile file(theirs.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("theirs") == 6);
        file.close();
        // The link target is relative, "../outside/vN.txt", so it resolves from inside "site" to
        // the outside folder.
        ASSERT_TRUE(QFile::link(QStringLiteral("../outside/v%1.txt").arg(i + 4), site.filePath(names.at(i))));
    }
    // The answer is a folder, not a file. Create PHP Files asks where to put both files and names
    // them itself.
    FileDialogs::ScopedAnswerer answer([&](const FileDialogs::Request &) { return site.path(); });
    QStringList opened;
    // Records each URL the wizard asks the desktop to open instead of opening it, so the test can
    // check that the folder is shown afterwards.
    DesktopLinks::setOpener([&](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    });
    // The queued answer accepts the First Four question, so both forms are written. Without it,
    // only the shared form would be expected.
    prompter.queueAnswer(Prompter::kAction); // the First Four form too
    QTest::mouseClick(find<QPushButton>("bCreateFiles"), Qt::LeftButton);
    // Resets the opener straight after the click, so no later code calls a lambda whose captured
    // list has gone out of scope.
    DesktopLinks::setOpener({});
    // Exactly one prompt is expected: the First Four question, with no error or overwrite
    // question.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(s(prompter.shown().first().message), "Create Form for First Four?");
    // The files outside the site folder must still hold "theirs", which means no write went
    // through either link.
    for (const QString &outside : theirs) {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("theirs")) << s(outside);
    }
    // Each name in the site folder is expected to be a regular file containing a form, so the link
    // itself was replaced.
    for (const QString &name : names) {
        const QFileInfo form(site.filePath(name));
        EXPECT_FALSE(form.isSymLink()) << s(name);
        QFile file(form.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("<form")) << s(name);
    }
    // The folder is expected to be opened once, by its path, after the files are written.
    EXPECT_EQ(opened, QStringList{site.path()});
}

// Each save dialog of the last step (the mail script, then the form) is
// titled "Save your file", names its field "Enter a filename" and its button
// "Select"; the dialog itself shows them.
TEST_F(WebFormPageTest, TheSaveDialogsAskForAFilenameAndSelect) {
    // Takes the Advanced PHP path to page 8 without typing an invalid address, so Create goes
    // straight to the dialogs.
    find<QRadioButton>("rbDatabase_0")->click();
    next();
    find<QRadioButton>("rbWebType_2")->click();
    next();
    find<QRadioButton>("rbScriptType_1")->click();
    find<QLineEdit>("efEmail")->setText(QStringLiteral("boss@example.org"));
    next();
    next();
    next();
    ASSERT_EQ(page(), 8);
    QList<FileDialogs::Request> asked;
    {
        // The answerer lives only in this block. Once the block ends, dialogs are no longer
        // answered, so the real dialog can appear in the second half of the test.
        FileDialogs::ScopedAnswerer answer([&](const FileDialogs::Request &request) {
            asked << request;
            // The first dialog is cancelled, yet a second request is still expected. Cancelling
            // the script's save does not stop the wizard from asking for the form.
            return QString(); // cancelled: the form's dialog follows the script's
        });
        next();
    }
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(s(asked.at(0).suggestedName), "SendMail_WebEntry.php");
    EXPECT_EQ(s(asked.at(1).suggestedName), "WebEntry_Form.htm");
    // Both requests have to be save dialogs with the same title, prompt and accept label.
    for (const FileDialogs::Request &request : asked) {
        EXPECT_EQ(request.kind, FileDialogs::Request::Kind::Save);
        EXPECT_EQ(s(request.title), "Save your file");
        EXPECT_EQ(s(request.prompt), "Enter a filename");
        EXPECT_EQ(s(request.acceptLabel), "Select");
    }

    // The Moderate method's form dialog, shown: its field's caption and its button.
    for (int back = 0; back < 9 && page() != 1; ++back)
        find<QPushButton>("bBack")->click();
    ASSERT_EQ(page(), 1);
    // After the method changes, three Next clicks go from page 1 through 4 and 5 to 6, reaching
    // Moderate's Create.
    find<QRadioButton>("rbWebType_1")->click();
    next();
    next();
    next();
    ASSERT_EQ(page(), 6);
    QString fieldCaption, buttonCaption;
    bool shown = false;
    // Runs once the widget named "WebEntrySaveDialog" appears and reads its captions. It closes
    // the widget either way, so the modal dialog returns and next() can finish.
    whenShown(QStringLiteral("WebEntrySaveDialog"), [&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        // The cast can fail if some other widget carries that name. Then shown stays false, and
        // the assertion below reports it.
        if (dialog) {
            shown = true;
            fieldCaption = dialog->labelText(QFileDialog::FileName);
            buttonCaption = dialog->labelText(QFileDialog::Accept);
        }
        w->close();
    });
    next();
    // The callback must have run with a real QFileDialog. Otherwise the captions checked below
    // would be empty strings read from nothing.
    ASSERT_TRUE(shown);
    EXPECT_EQ(s(fieldCaption), "Enter a filename");
    EXPECT_EQ(s(buttonCaption), "Select");
}

TEST_F(WebFormPageTest, EditTemplateOpensTheEntryFormTemplateOfTheMethod) {
    // The button is clicked from page 0 even though it lies on page 6. click() works on hidden
    // buttons, which a mouse click would not.
    find<QPushButton>("bShowTemplate")->click();
    wTemplateEdit *editor = nullptr;
    // The editor opens as a top-level window, so it is found among the application's top-level
    // widgets rather than under the panel.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *e = qobject_cast<wTemplateEdit *>(top))
            editor = e;
    ASSERT_NE(editor, nullptr);
    // With no method chosen yet, the editor is expected to open on the vertical entry form
    // template, whose text contains the teams placeholder.
    EXPECT_EQ(s(editor->pmTemplate()->currentText()), "Web Entry Form (Vertical)");
    EXPECT_TRUE(editor->efContents()->toPlainText().contains(QStringLiteral("#teams_and_records#")));
    // The editor is a separate top-level window, so it is not deleted along with the main window
    // in TearDown.
    delete editor;
}

// Row 3 of the field table: its Include box enables its Required box, and clearing Include clears
// Required in the store as well.
TEST_F(WebFormPageTest, IncludeBoxesDriveTheRequiredBoxes) {
    auto *include = find<QCheckBox>("cbInclude_3");
    auto *required = find<QCheckBox>("cbRequired_3");
    // The first row's Include box is expected disabled, so that row cannot be switched off.
    EXPECT_FALSE(find<QCheckBox>("cbInclude_0")->isEnabled());
    include->click();
    required->click();
    // A default of false means this passes only if clicking Required actually stored true.
    EXPECT_TRUE(window->document().store().GetBoolean(QStringLiteral("WebEntry Required Field 3"), false));
    include->click();
    EXPECT_FALSE(required->isChecked());
    EXPECT_FALSE(required->isEnabled());
    // A default of true means this passes only if the key is actually stored as false. A key that
    // was merely never written would fail here.
    EXPECT_FALSE(window->document().store().GetBoolean(QStringLiteral("WebEntry Required Field 3"), true));
}

// Limit Picks enables the number of games and its label; switched off, the
// box shows 63 (no limit) and stores it.
TEST_F(WebFormPageTest, LimitPicksDrivesTheNumberOfGames) {
    // The combo box is editable: its text can be picked from the list or typed, and the stored
    // number follows the text where it reads as a number.
    auto *limit = find<QCheckBox>("cbLimitPicks");
    auto *games = find<QComboBox>("comboLimitGames");
    auto *label = find<QLabel>("stLimitGames");
    // Each step acts, then checks the box, the enabled states, the shown text and the stored
    // number. The steps run in order, each starting from the state the one before left.
    const struct {
        const char *step;
        std::function<void()> act;
        bool checked;
        bool enabled;
        const char *shown;
        int stored;
    } steps[] = {
        {"a new pool", [] {}, true, true, "63", 63},
        {"choose 32", [&] { games->setCurrentIndex(0); }, true, true, "32 (first round only)", 32},
        {"type 48", [&] { games->setEditText(QStringLiteral("48")); }, true, true, "48", 48},
        {"type a word", [&] { games->setEditText(QStringLiteral("all")); }, true, true, "all", 48},
        {"switch off", [&] { limit->click(); }, false, false, "63", 63},
        {"switch on", [&] { limit->click(); }, true, true, "63", 63},
    };
    for (const auto &step : steps) {
        step.act();
        EXPECT_EQ(limit->isChecked(), step.checked) << step.step;
        EXPECT_EQ(games->isEnabled(), step.enabled) << step.step;
        EXPECT_EQ(label->isEnabled(), step.enabled) << step.step;
        EXPECT_EQ(s(games->currentText()), step.shown) << step.step;
        // A default of 0 ensures that each expected number, 32, 48 or 63, comes from the store and
        // not from the fallback.
        EXPECT_EQ(
            window->document().store().GetInteger(QStringLiteral("Web Entry Form Limit Games Number"), 0),
            step.stored)
            << step.step;
    }
}

// The database option decides which methods page 1 offers, and the method
// which page follows it, with its title and whether it asks for a script type.
TEST_F(WebFormPageTest, TheDatabaseOptionAndTheMethodDecideWhatFollows) {
    // A manager key and an ID are stored before the loop, in which database options 1 and 2 are
    // chosen.
    window->document().changeSettings([](FileClass &fc) {
        fc.SetString(QStringLiteral("DB poolMgrKey"), QStringLiteral("key"));
        fc.SetString(QStringLiteral("DB poolMgrID"), QStringLiteral("7"));
    });
    // Each row is a database option and a method, with the methods expected on page 1, the page
    // after Next, and for page 4 its title and whether the script type row shows.
    const struct {
        int database;
        int method;
        bool simpleOffered;
        bool advancedOffered;
        int page; // after Next on page 1
        const char *title;
        bool scriptType;
    } rows[] = {
        {0, 0, true, true, 2, "Simple Method", false},      {0, 1, true, true, 4, "Moderate Method", false},
        {0, 2, true, true, 4, "Advanced Method", true},     {0, 3, true, true, 4, "No Script Method", false},
        {1, 1, false, false, 4, "Moderate Method", false},  {2, 1, false, false, 4, "Moderate Method", false},
        {2, 3, false, false, 4, "No Script Method", false},
    };
    for (const auto &row : rows) {
        const std::string name =
            "database " + std::to_string(row.database) + ", method " + std::to_string(row.method);
        // Each row starts from page 0. Back is clicked until it gets there, with 9 clicks at most,
        // because the previous row may have stopped on page 2 or 4.
        for (int guard = 0; page() != 0 && guard < 9; ++guard)
            QTest::mouseClick(find<QPushButton>("bBack"), Qt::LeftButton);
        ASSERT_EQ(page(), 0) << name;
        // The radio button's name is built from the row, e.g. database 2 gives "rbDatabase_2".
        find<QRadioButton>(("rbDatabase_" + std::to_string(row.database)).c_str())->click();
        next();
        ASSERT_EQ(page(), 1) << name;
        EXPECT_EQ(find<QRadioButton>("rbWebType_0")->isEnabled(), row.simpleOffered) << name;
        EXPECT_EQ(find<QRadioButton>("rbWebType_2")->isEnabled(), row.advancedOffered) << name;
        EXPECT_TRUE(find<QRadioButton>("rbWebType_1")->isEnabled()) << name;
        EXPECT_TRUE(find<QRadioButton>("rbWebType_3")->isEnabled()) << name;
        find<QRadioButton>(("rbWebType_" + std::to_string(row.method)).c_str())->click();
        next();
        EXPECT_EQ(page(), row.page) << name;
        // Simple's page 2 has no page 4 title or script row to check, so such rows stop after
        // checking the page.
        if (row.page != 4)
            continue;
        EXPECT_EQ(s(find<QLabel>("stPanelTitle_0")->text()), row.title) << name;
        EXPECT_EQ(find<QLabel>("stScriptType")->isVisibleTo(panel), row.scriptType) << name;
        EXPECT_EQ(find<QRadioButton>("rbScriptType_0")->isVisibleTo(panel), row.scriptType) << name;
        EXPECT_EQ(find<QRadioButton>("rbScriptType_1")->isVisibleTo(panel), row.scriptType) << name;
    }
}

// Where a text of the wizard shows: a label's or a button's text, a group's
// title, a field's text, an item of a list, or the tip of a control.
enum class Shown { Text, Tip };

// One expected text: the page whose widgets should show it, whether it appears as shown text or as
// a tooltip, and the exact string.
struct PageText {
    int page; // -1: the button row under the pages
    Shown as;
    QString text;
};

// Joins the given UTF-8 parts with a blank line between them. For three parts a, b and c this
// gives "a\n\nb\n\nc". Multi-paragraph tips are written this way.
QString para(std::initializer_list<const char *> parts) {
    QStringList out;
    for (const char *part : parts)
        out << QString::fromUtf8(part);
    return out.join(QStringLiteral("\n\n"));
}

// Shared by the ASP and PHP setup texts on pages 7 and 8, which embed the same note in the middle
// of their text.
const QString kOtherScripts = QStringLiteral("(Note: Other Form handling scripts are available and, if "
                                             "properly configured to process ALL form elements, "
                                             "will work fine. Contact your hosting provider to see what form "
                                             "handling processing options are available)");

// Built once, on first use, as a function-local static, and then reused by each run of the text
// test. The order of the entries does not matter, since each one is looked up on its own.
const QList<PageText> &pageTexts() {
    static const QList<PageText> texts{
        {0, Shown::Text, QStringLiteral("Welcome to the Web Form Setup Wizard")},
        {0, Shown::Text,
         QStringLiteral(
             "This wizard will guide you through the options to create a Web Entry Form. This form "
             "creates a Web Page to allow your users to fill out their brackets and, when submitted, can "
             "then be imported directly into Tallyhouse.")},
        {0, Shown::Text, QStringLiteral("Database Option")},
        {0, Shown::Text,
         QStringLiteral(
             "Takes the contents of a Web Form and stores it into a database on our servers. You can "
             "then import the bracket directly from within Tallyhouse via Import.")},
        {0, Shown::Text, QStringLiteral("Database Settings...")},
        {0, Shown::Text, QStringLiteral("Will not be using this option")},
        {0, Shown::Text, QStringLiteral("Use database only")},
        {0, Shown::Text, QStringLiteral("Use database and email options")},
        {1, Shown::Text, QStringLiteral("Select a Method:")},
        {1, Shown::Text,
         QStringLiteral(
             "NOTE: Some methods may not be available depending on the option selected from previous "
             "page.")},
        {1, Shown::Text, QStringLiteral("Simple: Form and Script hosted on our servers")},
        {1, Shown::Text,
         QStringLiteral(
             "Requires an Email address; Form and scripts hoted on our servers. Team names are preset "
             "and can not be modified.")},
        {1, Shown::Text, QStringLiteral("Moderate: You host the form, we host the script")},
        {1, Shown::Text,
         QStringLiteral(
             "Requires only an Email address. Ideally would be stored on your  web site to be accessed by "
             "your users but form can be sent via email. Scripts are hosted on our servers.")},
        {1, Shown::Text, QStringLiteral("Advanced: Form and Script hosted on your servers")},
        {1, Shown::Text,
         QStringLiteral(
             "Requirements: Web hosting service with ASP or PHP scripting ability. Built-in ASP script "
             "requires JMail 4.4.")},
        {1, Shown::Text, QStringLiteral("Just the Form: A form without server scripts")},
        {1, Shown::Text,
         QStringLiteral(
             "Generates required Tallyhouse information which can be copied/pasted into Import area of "
             "Tallyhouse. (Database option will NOT be used).")},
        {1, Shown::Tip,
         para({"We host the form and the script (this processes the form). Your users will fill out the Web "
               "Entry "
               "Form and an email will be sent to you which can then be uploaded into Tallyhouse.",
               "The drawbacks to using this option is your users will only fill out two fields (Display Name "
               "and "
               "Email) as well as not having the ability to use customized team names and records on the "
               "form. ",
               "In addition, you will rely on our servers for the form and processing script. An unusual "
               "amount of "
               "traffic is expected during the first week of the tournament and you and your users may "
               "experience "
               "delays or timeouts."})},
        {1, Shown::Tip,
         para(
             {"The Web Entry form will be hosted on your web site but you don't need to worry about the form "
              "processing script as it will be hosted on our servers.",
              "This allows you to control the look and feel of your form as well as include more input "
              "fields for "
              "your users to fill out. ",
              "The drawback to using this option is you will rely on our servers for the processing script. "
              "An "
              "unusual amount of traffic is expected during the first week of the tournament and you and "
              "your users "
              "may experience delays or timeouts."})},
        {1, Shown::Tip,
         para({"You are in full control and will have the reliability of using your own server for the form "
               "and "
               "processing script.",
               "The drawback is you will need to know how to set up cgi scripts to run on your server."})},
        {1, Shown::Tip,
         QStringLiteral(
             "This option is used if you would like to have a way to collect picks without submitting a "
             "form. Your users would fill out the form, select \"Generate Bracket\" and then would copy "
             "the data that is generated on the form.")},
        {2, Shown::Text, QStringLiteral("Simple Method")},
        {2, Shown::Text,
         para({"Provides an easy way to capture brackets. With this option, your players will use a common "
               "web form "
               "on the Tallyhouse website.",
               "Fill in the fields below and a link will be generated to give to your players where they "
               "will be "
               "able to enter their picks.  This entry page will only capture Name, Email and Picks Data for "
               "each "
               "participant."}) +
             QStringLiteral("\n")},
        {2, Shown::Text, QStringLiteral("Send To Email Address:")},
        {2, Shown::Text,
         QStringLiteral(
             "The email address or addresses (separated by \",\"; Two Max) where the data will  be sent. "
             "(i.e. Tallyhouse managers)")},
        {2, Shown::Text, QStringLiteral("Title of Web Page:")},
        {2, Shown::Text,
         QStringLiteral(
             "This title will show up on the Web Entry form and will also show up on the \"Subject\" "
             "field of each email you receive.")},
        {2, Shown::Text, QStringLiteral("Redirect URL:")},
        {2, Shown::Text,
         QStringLiteral("This is the Web Page (http://...) where your participants will be sent to once they "
                        "successfully complete the Web Entry Form")},
        {3, Shown::Text, QStringLiteral("Simple Method")},
        {3, Shown::Text,
         QStringLiteral(
             "Here is the Link (URL) you will email to your pool participants. After they submit the form "
             "an email will be sent to the email address specified on the previous page.")},
        {3, Shown::Text, QStringLiteral("BE SURE TO TEST BEFORE HANDING OUT THIS URL!")},
        {3, Shown::Text, QStringLiteral("Open Link in Browser")},
        {3, Shown::Text, QStringLiteral("Copy URL to Clipboard")},
        {3, Shown::Text, QStringLiteral("Create File...")},
        {3, Shown::Tip,
         QStringLiteral("Creates a simple HTML file with link that you can email to pool participants")},
        {4, Shown::Text, QStringLiteral("Moderate or Advanced Method")},
        {4, Shown::Text,
         QStringLiteral(
             "Provides a way to capture brackets from a page located on your website or as an attachment "
             "to an email. If using the advanced option you will also need to set up an ASP or PHP "
             "form-handling script.")},
        {4, Shown::Text, QStringLiteral("Send To Email Address:")},
        {4, Shown::Text,
         QStringLiteral(
             "The email address or addresses (separated by \",\"; Two Max) where the data will  be sent. "
             "(i.e. Tallyhouse managers)")},
        {4, Shown::Text, QStringLiteral("Title of Web Page:")},
        {4, Shown::Text,
         QStringLiteral(
             "This title will show up on the Web Entry form and will also show up on the \"Subject\" "
             "field of each email you receive.")},
        {4, Shown::Text, QStringLiteral("Redirect URL:")},
        {4, Shown::Text,
         QStringLiteral("This is the Web Page (http://...) where your participants will be sent to once they "
                        "successfully complete the Web Entry Form")},
        {4, Shown::Text, QStringLiteral("Script Type:")},
        {4, Shown::Text, QStringLiteral("ASP (Usually used on Windows Servers)")},
        {4, Shown::Text, QStringLiteral("PHP (Usually used on UNIX Servers)")},
        {5, Shown::Text, QStringLiteral("Moderate or Advanced Method")},
        {5, Shown::Text,
         QStringLiteral(
             "Select the fields you would like to have filled out on the Web Entry Form. If a field is "
             "required check the appropriate box below.")},
        {5, Shown::Text, QStringLiteral("Include")},
        {5, Shown::Text, QStringLiteral("Required")},
        {5, Shown::Text, QStringLiteral("Display Name")},
        {5, Shown::Text, QStringLiteral("Email Address")},
        {5, Shown::Text, QStringLiteral("Validate Email")},
        {5, Shown::Tip, QStringLiteral("Checks the email format to make sure it is vailid")},
        {5, Shown::Text, QStringLiteral("Confirm Email")},
        {5, Shown::Tip, QStringLiteral("Adds a second email field to form to compare against")},
        {5, Shown::Text, QStringLiteral("Additional Form Settings")},
        {5, Shown::Text, QStringLiteral("Horizontal (Landscape) Form Layout")},
        {5, Shown::Text, QStringLiteral(" (2 regions on the left, 2 on the right)")},
        {5, Shown::Text, QStringLiteral("Include on form:")},
        {5, Shown::Text, QStringLiteral("Pick Favorites Button")},
        {5, Shown::Text, QStringLiteral("Submit Button at Top")},
        {5, Shown::Text, QStringLiteral("Submit Button in Bracket")},
        {5, Shown::Text, QStringLiteral("Fill Form to The Results")},
        {5, Shown::Tip,
         QStringLiteral(
             "Select if creating a Sweet 16 pool, for example. This creates a form which has the picks "
             "already filled out based on The Results bracket.")},
        {5, Shown::Text, QStringLiteral("Limit Picks")},
        {5, Shown::Tip, QStringLiteral("Allows you to limit the number of games a user can pick")},
        {5, Shown::Text, QStringLiteral("Number of games")},
        {5, Shown::Text, QStringLiteral("32 (first round only)")},
        {5, Shown::Text, QStringLiteral("48 (first and second round)")},
        {5, Shown::Text, QStringLiteral("56 (up to Elight Eight)")},
        {5, Shown::Text, QStringLiteral("60 (Final Four)")},
        {5, Shown::Text, QStringLiteral("62 (Championship Game)")},
        {5, Shown::Text, QStringLiteral("63 (All games. No limitation)")},
        {5, Shown::Text, QStringLiteral("First Four on Top")},
        {5, Shown::Tip,
         QStringLiteral(
             "Puts the First Four games at the top of the bracket instead of one in each region.")},
        {6, Shown::Text, QStringLiteral("Moderate or Advanced Method")},
        {6, Shown::Text, QStringLiteral("Edit Template...")},
        {6, Shown::Text, QStringLiteral("Rules:")},
        {6, Shown::Text,
         QStringLiteral(
             "Enter any rules or comments you would like to include on the Web Entry Form (TIP: For "
             "better formatting, be sure to use HTML tags):")},
        {6, Shown::Text, QStringLiteral("Tiebreaker Text:")},
        {6, Shown::Text, QStringLiteral("(Total Points, final game)")},
        {6, Shown::Text,
         QStringLiteral(
             "This text will show up on the form to help identify what the Tiebreaker rules are.")},
        {7, Shown::Text, QStringLiteral("Advanced Method - ASP Script Setup")},
        {7, Shown::Text,
         QStringLiteral("This ASP Script requires your Web Server to have JMail 4.4 installed. \n") +
             kOtherScripts +
             QStringLiteral("\n\nMore information on JMail 4.4 can be found at the following link: ")},
        {7, Shown::Text, QStringLiteral("JMail:")},
        {7, Shown::Text, QStringLiteral("Mail Server:")},
        {7, Shown::Text, QStringLiteral("Form Action:")},
        {8, Shown::Text, QStringLiteral("Advanced Method - PHP Script Setup")},
        {8, Shown::Text,
         QStringLiteral(
             "This PHP Script requires your Web Server to have the mail() function available (PHP 4.0 or "
             "higher).\n\n") +
             kOtherScripts + QStringLiteral("\n\nMore information on PHP can be found at:\n")},
        {8, Shown::Text, QStringLiteral("PHP Information:")},
        {8, Shown::Text, QStringLiteral("Form Action:")},
        {-1, Shown::Text, QStringLiteral("Create PHP Files")},
        {-1, Shown::Text, QStringLiteral("Back")},
        {-1, Shown::Text, QStringLiteral("Next")},
    };
    return texts;
}

// The texts a widget shows, or its tip.
QStringList shownBy(const QWidget *w, Shown as) {
    // A tip is checked on any widget type. For shown text the kind decides: checkboxes and radio
    // buttons count as QAbstractButton. A combo box gives every item, so one entry can match any
    // item in the list.
    if (as == Shown::Tip)
        return {w->toolTip()};
    if (auto *l = qobject_cast<const QLabel *>(w))
        return {l->text()};
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return {b->text()};
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return {g->title()};
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return {e->text()};
    if (auto *c = qobject_cast<const QComboBox *>(w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        return items;
    }
    // Widgets of other kinds show nothing here, so they never match a shown text.
    return {};
}

// For each expected text, some widget on the given page, or in the button row for page -1, must
// show exactly that string or carry it as a tip.
TEST_F(WebFormPageTest, EveryPageShowsItsTextsAndHelpTags) {
    QStackedWidget *pages = panel->PagePanel1();
    for (const PageText &row : pageTexts()) {
        QList<QWidget *> candidates;
        // The button row lies outside the stacked widget, so its candidates are the panel's
        // descendants that are not inside any page.
        if (row.page < 0) {
            for (QWidget *w : panel->findChildren<QWidget *>())
                if (!pages->isAncestorOf(w))
                    candidates << w;
        } else {
            // findChildren searches recursively, so widgets inside group boxes on the page count
            // too.
            candidates = pages->widget(row.page)->findChildren<QWidget *>();
        }
        // contains compares whole strings, so a text has to match a widget's text exactly,
        // including spaces and line breaks, not just appear inside it.
        const bool found = std::any_of(candidates.begin(), candidates.end(),
                                       [&](QWidget *w) { return shownBy(w, row.as).contains(row.text); });
        EXPECT_TRUE(found) << "page " << row.page << (row.as == Shown::Tip ? " tip: " : " text: ")
                           << s(row.text);
    }
    // The two link labels give the address they open.
    for (const char *link : {"st_url", "StaticText_URL1"})
        EXPECT_TRUE(find<QLabel>(link)->text().startsWith(QStringLiteral("http"))) << link;
    EXPECT_TRUE(find<QLabel>("StaticText1_28")->text().startsWith(QStringLiteral("(e.g. ")));
    EXPECT_TRUE(find<QLabel>("StaticText1_28")
                    ->text()
                    .endsWith(QStringLiteral(") This is the mail server of your hosting provider.")));
    // The ASP and PHP help labels share their opening and the relative path hint. Only the PHP one
    // is then checked to end with the ".php" name.
    for (const char *help : {"StaticText1_27", "StaticText1_34"}) {
        const QString text = find<QLabel>(help)->text();
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("Specify the path to the script that will process the form. This "
                                           "is the location of the script on your server. (e.g. http://")))
            << help;
        EXPECT_TRUE(
            text.contains(QStringLiteral("/cgi-bin/SendMail_WebEntry.")) &&
            text.contains(QStringLiteral(")\n\nOr, if it's in the same folder as your Web Entry form, you "
                                         "could use a relative path (e.g. SendMail_WebEntry.")))
            << help;
    }
    EXPECT_TRUE(find<QLabel>("StaticText1_34")->text().endsWith(QStringLiteral("SendMail_WebEntry.php)\n")));
}

// Labels and buttons of a page (and the button row) that are smaller than their
// text needs, wrapped texts shorter than their lines, and texts lying on one
// another or under the help button.
QStringList layoutFaults(QWidget *panel, int page) {
    // Starts from the clipped-control faults reported by the support check and adds two checks of
    // its own, for wrapped labels and for overlaps.
    QStringList faults = clippedControls(panel);
    QList<QWidget *> shown;
    for (QWidget *w : panel->findChildren<QWidget *>()) {
        // isVisibleTo(panel) leaves out controls on pages that are not current, since the stacked
        // widget hides them. Only the current page and the button row are checked, and unnamed
        // widgets are skipped.
        if (!w->isVisibleTo(panel) || w->objectName().isEmpty())
            continue;
        // Only labels, buttons, line edits and the help button take part. Containers such as group
        // boxes are left out, because they always cover their own contents.
        if (!qobject_cast<QLabel *>(w) && !qobject_cast<QAbstractButton *>(w) &&
            !qobject_cast<QLineEdit *>(w) && w->objectName() != QLatin1String("cHelp"))
            continue;
        shown << w;
        auto *l = qobject_cast<QLabel *>(w);
        // A wrapped label is too short when its height is less than what heightForWidth needs at
        // its current width. For example, a label 30 high that needs 45 gives "name: 30 high <
        // 45".
        if (l && l->wordWrap() && l->height() < l->heightForWidth(l->width()))
            faults << QStringLiteral("%1: %2 high < %3")
                          .arg(l->objectName())
                          .arg(l->height())
                          .arg(l->heightForWidth(l->width()));
    }
    // Every pair is compared once (j starts after i). Both rectangles are mapped into panel
    // coordinates, because the widgets can have different parents.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            const QRect a(shown[i]->mapTo(panel, QPoint(0, 0)), shown[i]->size());
            const QRect b(shown[j]->mapTo(panel, QPoint(0, 0)), shown[j]->size());
            // Pairs where one widget contains the other are skipped, because a parent always
            // intersects its child.
            if (a.intersects(b) && !shown[i]->isAncestorOf(shown[j]) && !shown[j]->isAncestorOf(shown[i]))
                faults << QStringLiteral("page %1: %2 and %3 overlap")
                              .arg(page)
                              .arg(shown[i]->objectName(), shown[j]->objectName());
        }
    }
    return faults;
}

// Pages 0 to 8 are shown in turn, and each must be free of clipped, short or overlapping texts.
TEST_F(WebFormPageTest, NoPageClipsOrOverlapsItsTexts) {
    // Every control shown, as on a page with every option allowed.
    for (QWidget *w : panel->findChildren<QWidget *>(
             QRegularExpression(QStringLiteral("^(stTie|stScriptType|rbScriptType|efTiebreaker|stWarning)"))))
        w->show();
    for (int page = 0; page < 9; ++page) {
        panel->PagePanel1()->setCurrentIndex(page);
        // Processing events lets the layouts respond to the page change and the newly shown
        // controls before any sizes are measured.
        QApplication::processEvents();
        EXPECT_EQ(panel->PagePanel1()->currentIndex(), page);
        // The page number only labels the overlap messages; which page is checked depends on the
        // current index set above.
        const QStringList faults = layoutFaults(panel, page);
        EXPECT_TRUE(faults.isEmpty()) << "page " << page << ":\n" << s(faults.join(u'\n'));
    }
}

} // namespace
