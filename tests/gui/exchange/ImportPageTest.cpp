// The import page and the import and export commands, offscreen.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

#include "core/app/FileTypes.h"
#include "core/app/FileTypesReports.h"
#include "core/exchange/ExchangeFixtures.h"
#include "core/exchange/ExchangeJob.h"
#include "core/exchange/RecordLabelCases.h"
#include "core/exchange/RecordLabels.h"
#include "core/pool/PoolFixtures.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/app/MainToolbar.h"
#include "gui/app/MenuCommands.h"
#include "gui/bracket/ccBracketControl.h"
#include "gui/exchange/ExchangeCommands.h"
#include "gui/exchange/ccImportPage.h"
#include "gui/mainwindow/wMainWin.h"
#include "gui/platform/FileDialogs.h"
#include "support/LayoutChecks.h"
#include "support/ScriptedPrompter.h"

using namespace ExchangeFixtures;

namespace {

// A record of a whole bracket of a pool of the 2014 field: by default one
// whose First Four decides first-round places 18, 34, 38 and 42, the
// pools of these tests; ",,," for the field without the First Four.
QString record(const QString &name, const QString &email,
               const QString &firstFour = QStringLiteral("18,34,38,42")) {
    QStringList picks;
    const QList<qint32> sound = soundPicks(BracketTopology::fromFirstFourText(firstFour), 0);
    for (int g = 1; g <= 67; ++g)
        picks << QString::number(sound.at(g));
    return "JavaName:" + name + ":END\nJavaEmail:" + email + ":END\nJavaData:" + picks.join(u',') + ":END\n";
}

// Each test gets a fresh pool, window, command object and import page, and every file dialog is
// answered from the queue in answers, so no dialog ever waits for a person.
class ImportPageTest : public ::testing::Test {
protected:
    // The order matters: the dialog answerer is in place before the commands exist, so any dialog
    // they open reaches it. The pool is built before the commands, which keep a reference to it.
    // The page is built on the commands it drives.
    void SetUp() override {
        FileTypes::Initialize();
        FileTypesReports::Initialize();
        // Every file dialog is answered from answers, and what it asked is kept.
        dialogs = std::make_unique<FileDialogs::ScopedAnswerer>([this](const FileDialogs::Request &request) {
            // Each dialog appends to asked, folders and kinds, so these three lists line up one
            // entry per dialog. Only Save dialogs add to suggested, so its indices need not match
            // theirs.
            asked << request.title;
            folders << request.folder;
            kinds << request.kind;
            if (request.kind == FileDialogs::Request::Kind::Save)
                suggested << request.suggestedName;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        // The fixture pool starts with one entry at index 0. That is why imported entries are
        // looked up from index 1 and a refused import leaves the size at 1.
        doc = pool(prompter);
        nameFields(*doc);
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        // The window is both the dialog parent and the QObject parent of the commands and of the
        // page. The raw pointers below are therefore owned by the window and die with it.
        commands = new ExchangeCommands(window.get(), *doc, prompter, window.get());
        page = new ccImportPage(*commands, window.get());
        page->resize(900, 600);
        window->show();
    }
    void TearDown() override {
        // The window, and with it the commands and the page, goes before the answerer. Anything
        // that could still open a dialog is gone before dialogs stop being answered.
        window.reset();
        dialogs.reset();
    }

    // Builds a path inside the temporary folder, which is removed with the fixture, so files
    // written by one test never reach another.
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    // Waits until the run in progress has finished and its result was applied.
    void settle() {
        // Imports from files run while the event loop turns. QTRY_VERIFY keeps processing events
        // and polling for up to ten seconds. The extra processEvents delivers anything queued at
        // the end of the run before the test checks the pool.
        QTRY_VERIFY_WITH_TIMEOUT(!commands->isRunning(), 10000);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<FileDialogs::ScopedAnswerer> dialogs;
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    // The commands hold a reference to *doc, so doc must outlive window. Declaration order, with
    // window destroyed first, and TearDown both give that.
    std::unique_ptr<PoolDocument> doc;
    std::unique_ptr<QWidget> window;
    ExchangeCommands *commands = nullptr;
    ccImportPage *page = nullptr;
    // answers is consumed front to back, one item per dialog, in the order the dialogs open.
    QStringList asked, folders, suggested, answers;
    QList<FileDialogs::Request::Kind> kinds;
};

TEST_F(ImportPageTest, OptionsAndButtons) {
    EXPECT_EQ(page->findChild<QGroupBox *>("GroupBox1")->title(), "Import from Emails");
    EXPECT_EQ(page->findChild<QGroupBox *>("GroupBox2")->title(), "Import from Online Database");
    ASSERT_NE(page->findChild<QWidget *>("Splitterdatabase"), nullptr);
    auto *option0 = page->findChild<QRadioButton *>("rbEmailImport_0");
    auto *option1 = page->findChild<QRadioButton *>("rbEmailImport_1");
    auto *option2 = page->findChild<QRadioButton *>("rbEmailImport_2");
    auto *importEmail = page->findChild<QPushButton *>("bImportEmail");
    auto *importContents = page->findChild<QPushButton *>("bImportContents");
    auto *field = page->findChild<QPlainTextEdit *>("efWebEntryContents");
    ASSERT_TRUE(option0 && option1 && option2 && importEmail && importContents && field);
    EXPECT_TRUE(option0->isChecked());
    EXPECT_TRUE(importEmail->isEnabled());
    EXPECT_FALSE(importContents->isEnabled());
    EXPECT_EQ(importEmail->text(), "Import Emails...");

    // The third option is the pasted-text road, which disables the email button. The second option
    // re-enables it.
    QTest::mouseClick(option2, Qt::LeftButton);
    EXPECT_FALSE(importEmail->isEnabled());
    QTest::mouseClick(option1, Qt::LeftButton);
    EXPECT_TRUE(importEmail->isEnabled());

    // Typing chooses the pasted road; emptying the field disables its button.
    field->setFocus();
    QTest::keyClicks(field, "x");
    EXPECT_TRUE(option2->isChecked());
    EXPECT_FALSE(importEmail->isEnabled());
    EXPECT_TRUE(importContents->isEnabled());
    field->clear();
    EXPECT_FALSE(importContents->isEnabled());

    // The two groups share the page on either side of the splitter.
    page->setSplitterPosition(450);
    EXPECT_EQ(page->splitterPosition(), 450);
    EXPECT_EQ(page->GroupBox1()->geometry().right() + 1, 450);
    EXPECT_GT(page->GroupBox2()->geometry().left(), 450);
}

TEST_F(ImportPageTest, PastedMailWithANeighbouringRepeat) {
    // Checks that one paste emits one change signal. Its arguments are the indices of the new
    // entries and a flag.
    QSignalSpy changed(commands, &ExchangeCommands::poolEntriesChanged);
    const qint32 counter = doc->store().GetInteger("Next ID", -1);
    // The second record differs from the first only in letter case. Of the three records only Ann
    // and Bo come in, and nothing is shown to the user about the dropped repeat.
    const QString text = "Subject: entry\n\n" + record("Ann", "ann@example.org") +
                         record("ANN", "ANN@example.org") + record("Bo", "bo@example.org");
    page->efWebEntryContents()->setPlainText(text);
    QTest::mouseClick(page->bImportContents(), Qt::LeftButton);
    ASSERT_EQ(doc->entries().size(), 3);
    EXPECT_EQ(doc->entries().at(1).name, "Ann");
    EXPECT_EQ(doc->entries().at(2).name, "Bo");
    // The counter is expected to rise by three even though only two entries are added.
    EXPECT_EQ(doc->store().GetInteger("Next ID", -1), counter + 3);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QList<int>>(), QList<int>({1, 2}));
    EXPECT_TRUE(changed.at(0).at(1).toBool());
    EXPECT_EQ(page->efWebEntryContents()->toPlainText(), text); // the field keeps its text
    EXPECT_TRUE(prompter.shown().isEmpty());

    // The labels are lowercase and the fields are separated by spaces, not newlines. The whole
    // text is refused with a message and the pool keeps its three entries.
    page->efWebEntryContents()->setPlainText("javaname:Ann:END JavaEmail:a@b.c:END JavaData:1:END");
    QTest::mouseClick(page->bImportContents(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastMessage(),
              "Could not import. Contents in import field are not from a Web Entry Email");
    EXPECT_EQ(doc->entries().size(), 3);
}

TEST_F(ImportPageTest, FolderWithAMailAPictureAndASubFolder) {
    const QDir folder(dir.path());
    ASSERT_TRUE(writeFile(path("entry.eml"), ("Subject: x\n\n" + record("Ann", "ann@example.org")).toUtf8()));
    // A binary file of 20004 bytes sits among the mails. The import must pass over it without
    // adding an entry or showing a message.
    ASSERT_TRUE(writeFile(path("photo.jpg"), QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(20000, '\x01')));
    // A mail in a subfolder. The expected count of two entries shows the import reads only the
    // chosen folder, not the folders inside it.
    ASSERT_TRUE(folder.mkpath("older"));
    ASSERT_TRUE(writeFile(path("older/old.eml"), record("Old", "old@example.org").toUtf8()));
    QSignalSpy changed(commands, &ExchangeCommands::poolEntriesChanged);

    answers << dir.path();
    QTest::mouseClick(page->bImportEmail(), Qt::LeftButton);
    settle();
    EXPECT_EQ(asked, QStringList({"Select a Folder with Web Entry Emails"}));
    EXPECT_EQ(kinds, QList<FileDialogs::Request::Kind>({FileDialogs::Request::Kind::Folder}));
    // The first folder dialog opens at the program's default file folder.
    EXPECT_EQ(folders.at(0), TallyhouseGlobals::DefaultFileDirectory());
    ASSERT_EQ(doc->entries().size(), 2);
    EXPECT_EQ(doc->entries().at(1).name, "Ann");
    EXPECT_TRUE(prompter.shown().isEmpty());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QList<int>>(), QList<int>({1}));
    EXPECT_FALSE(doc->scoresStale());

    // The folder is remembered for the next dialog.
    QTest::mouseClick(page->bImportEmail(), Qt::LeftButton);
    EXPECT_EQ(QDir(folders.at(1)), QDir(dir.path()));
}

TEST_F(ImportPageTest, RefusedBracketsAndUnreadableMailsAreNamed) {
    // A whole bracket whose final is won by a team that plays neither semifinal.
    QString wrongFinal = record("Bo", "bo@example.org");
    {
        // 9 is the length of "JavaData:", so from is the index of the first pick.
        const qsizetype from = wrongFinal.indexOf("JavaData:") + 9;
        // items is zero-based, so items.at(60) and items.at(61) are games 61 and 62, the
        // semifinals, and items[62] is game 63, the final.
        QStringList items = wrongFinal.mid(from, wrongFinal.indexOf(":END", from) - from).split(u',');
        qint32 team = 0;
        // Counts team up from 1 until it matches neither semifinal winner. For winners 2 and 1: 1
        // matches, 2 matches, 3 stops, so the final gets team 3.
        while (++team == items.at(60).toInt() || team == items.at(61).toInt()) {
        }
        items[62] = QString::number(team);
        // Puts the altered picks back between "JavaData:" and a new ":END".
        wrongFinal = wrongFinal.left(from) + items.join(u',') + ":END\n";
    }
    ASSERT_TRUE(
        writeFile(path("1 entry.eml"), ("Subject: x\n\n" + record("Ann", "ann@example.org")).toUtf8()));
    ASSERT_TRUE(writeFile(path("2 wrong final.eml"), ("Subject: x\n\n" + wrongFinal).toUtf8()));
    // The '*' lies outside the base64 alphabet, so this body cannot be decoded and the file is
    // skipped.
    ASSERT_TRUE(writeFile(path("3 broken.eml"),
                          "Content-Type: text/plain\nContent-Transfer-Encoding: base64\n\n"
                          "SmF2YU5hbWU6*\n"));
    // A character set this program does not know: read as Latin-1, and named.
    const QByteArray oddSet =
        "Content-Type: text/plain; charset=x-odd\n\n" + record("Cy", "cy@example.org").toLatin1();
    // The record is written as Latin-1 bytes under a charset name the import does not know.
    ASSERT_TRUE(writeFile(path("4 odd set.eml"), oddSet));

    answers << dir.path();
    QTest::mouseClick(page->bImportEmail(), Qt::LeftButton);
    settle();
    // Ann and Cy come in and Bo is refused. The refusal goes into the message, and the skipped
    // file and the Latin-1 file go into the explanation of one single prompt.
    ASSERT_EQ(doc->entries().size(), 3);
    EXPECT_EQ(doc->entries().at(1).name, "Ann");
    EXPECT_EQ(doc->entries().at(2).name, "Cy");
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_TRUE(
        prompter.shown().at(0).message.startsWith("The bracket of Bo was not imported: game 63 is won by "))
        << prompter.shown().at(0).message.toStdString();
    EXPECT_EQ(prompter.shown().at(0).explanation,
              "Messages skipped:\n3 broken.eml: its base64 text does not decode.\n"
              "Messages read as Latin-1:\n4 odd set.eml: its character set \"x-odd\" is unknown.");

    // The pasted road says so too.
    prompter.clear();
    // The same bytes pasted, read back as Latin-1. The pasted road reports the unknown set in a
    // one-line message instead of an explanation.
    page->efWebEntryContents()->setPlainText(QString::fromLatin1(oddSet));
    QTest::mouseClick(page->bImportContents(), Qt::LeftButton);
    ASSERT_EQ(doc->entries().size(), 4);
    EXPECT_EQ(prompter.lastMessage(),
              "The pasted message was read as Latin-1: its character set \"x-odd\" is unknown.");
}

// Two entrants typed a whole record into a field of a form that only broke
// its ":END"s: one into an info field, one into the name. Pasted or saved
// as a mail, each is refused by name and the entrants beside them come in
// with their own picks.
TEST_F(ImportPageTest, ARecordTypedIntoAFieldIsRefusedByNameOnBothRoads) {
    const BracketTopology topology = BracketTopology::fromFirstFourText("18,34,38,42");
    // Each seed gives its own sound set of picks, so a check can tell whose picks an entry
    // received.
    const auto picksOf = [&](int seed) {
        QStringList items;
        const QList<qint32> sound = soundPicks(topology, seed);
        for (int g = 1; g <= 67; ++g)
            items << QString::number(sound.at(g));
        return items.join(u',');
    };
    const auto honest = [&](const QString &name, int seed) -> QString {
        return "JavaName:" + name + ":END\nJavaEmail:" + name.toLower() +
               "@example.org:END\nJavaData:" + picksOf(seed) + ":END\n";
    };
    // The inner labels end in ": END", with a space, which does not close a field. Info 5
    // therefore runs on to the "END:END" and ends up holding "JavaName:" text.
    const QString eve = "JavaName:Eve Entrant:END\nJavaEmail:eve@example.org:END\nJavaInfo5:Go team "
                        "JavaName:Injected: END JavaEmail:inj@example.org: END JavaData:1,2,3: END:END\n"
                        "JavaData:" +
                        picksOf(3) + ":END\n";
    // The same trick inside the name field: Name ends at "END:END" and holds "JavaName:".
    const QString tom =
        "JavaName:Tom JavaName:X: END JavaData:1,2,3: END:END\nJavaEmail:tom@example.org:END\n"
        "JavaData:" +
        picksOf(4) + ":END\n";
    // The refused records sit between the honest ones. Ann and Bo must each keep their own seed's
    // picks, with none borrowed from Eve's or Tom's text.
    const QString body = honest("Ann", 1) + eve + honest("Bo", 2) + tom;
    const QString refused =
        "The bracket of Eve Entrant was not imported: Info 5 cannot hold the text \"JavaName:\".\n"
        "The bracket of Tom was not imported: Name cannot hold the text \"JavaName:\".";
    // What each road added: Ann and Bo with their own picks, no one else.
    const auto expectAnnAndBo = [&](qsizetype from, const char *road) {
        ASSERT_EQ(doc->entries().size(), from + 2) << road;
        EXPECT_EQ(doc->entries().at(from).name, "Ann") << road;
        EXPECT_EQ(doc->entries().at(from + 1).name, "Bo") << road;
        for (int k = 0; k < 2; ++k) {
            QStringList got;
            for (int g = 1; g <= 67; ++g)
                got << QString::number(doc->entries().at(from + k).picksArray.at(g));
            EXPECT_EQ(got.join(u','), picksOf(k + 1)) << road;
        }
        // Both refusals arrive in one message, one line each, in the order they appear in the
        // text.
        EXPECT_EQ(prompter.lastMessage(), refused) << road;
    };

    page->efWebEntryContents()->setPlainText("Subject: entries\n\n" + body);
    QTest::mouseClick(page->bImportContents(), Qt::LeftButton);
    expectAnnAndBo(1, "pasted");

    // The same codes in one saved mail, quoted-printable with a soft line break.
    prompter.clear();
    QString mail = body;
    // "=\n" is a quoted-printable soft line break. Decoding must join "Go te" and "am" again
    // before the records are read, or the results would differ from the pasted road.
    mail.replace("Go team", "Go te=\nam");
    ASSERT_TRUE(
        writeFile(path("codes.eml"),
                  ("From: eve@example.org\nSubject: my code\nContent-Type: text/plain; charset=utf-8\n"
                   "Content-Transfer-Encoding: quoted-printable\n\n" +
                   mail)
                      .toUtf8()));
    // The second option picks a single mail file through an Open dialog instead of a folder.
    QTest::mouseClick(page->rbEmailImport(1), Qt::LeftButton);
    answers << path("codes.eml");
    QTest::mouseClick(page->bImportEmail(), Qt::LeftButton);
    settle();
    // The pasted road already added two entries after the first one, so this road's entries start
    // at index 3.
    expectAnnAndBo(3, "mail file");
}

// A bracket pasted into the box, one of its fields holding each value of the
// label cases: it comes in whole (one entry, its own picks, the value as the
// import reads it, nothing refused) exactly when the value holds no label as
// the import reads it, whatever the box and the pasted road make of the text.
TEST_F(ImportPageTest, APastedBracketComesInWholeExactlyWhenItsFieldsHoldNoLabel) {
    const QString whole = record("Cy", "cy@example.org");
    // The picks are the text between the first "JavaData:" and the ":END" after it.
    const QString picks = whole.section("JavaData:", 1).section(":END", 0, 0);
    for (const RecordLabelCase &c : recordLabelCases()) {
        prompter.clear();
        const qsizetype before = doc->entries().size();
        // The text goes through the clipboard and Ctrl+V, so whatever the box does to pasted text
        // applies, which setPlainText would bypass.
        QApplication::clipboard()->setText(
            "Subject: entry\n\n" +
            QString(whole).replace("JavaData:", "JavaInfo3:" + c.value + ":END\nJavaData:"));
        page->efWebEntryContents()->clear();
        page->efWebEntryContents()->setFocus();
        QTest::keyClick(page->efWebEntryContents(), Qt::Key_V, Qt::ControlModifier);
        // Stops early if the paste did not reach the box, since the checks below would then prove
        // nothing.
        ASSERT_TRUE(page->efWebEntryContents()->toPlainText().contains("JavaInfo3:")) << c.what;
        QTest::mouseClick(page->bImportContents(), Qt::LeftButton);
        // In whole means exactly one new entry and no prompt. It also means the right name, the
        // same picks, and a third info field (index 2) equal to the value as the import reads it.
        bool inWhole = doc->entries().size() == before + 1 && prompter.shown().isEmpty();
        if (inWhole) {
            const EntryClass &e = doc->entries().last();
            QStringList got;
            for (int g = 1; g <= 67; ++g)
                got << QString::number(e.picksArray.at(g));
            inWhole =
                e.name == "Cy" && got.join(u',') == picks && e.info.at(2) == RecordLabels::asRead(c.value);
        }
        // A case counts as in whole exactly when it names no label.
        EXPECT_EQ(inWhole, c.label.isEmpty()) << c.what << ": " << prompter.lastMessage().toStdString();
    }
}

TEST_F(ImportPageTest, AMailboxWithoutValidEntries) {
    ASSERT_TRUE(
        writeFile(path("Inbox"), "From a@b Mon Mar 17 10:00:00 2014\nSubject: hi\n\nNo bracket here.\n"));
    QTest::mouseClick(page->rbEmailImport(1), Qt::LeftButton);
    answers << path("Inbox");
    QTest::mouseClick(page->bImportEmail(), Qt::LeftButton);
    settle();
    EXPECT_EQ(asked, QStringList({"Select a Web Entry Email file"}));
    EXPECT_EQ(kinds, QList<FileDialogs::Request::Kind>({FileDialogs::Request::Kind::Open}));
    EXPECT_EQ(prompter.lastMessage(),
              "Could not import Inbox. File did not contain any valid 2014 Web Entry Emails");
    EXPECT_EQ(doc->entries().size(), 1);
    // The folder of the chosen file is stored for the next import, even though nothing was
    // imported.
    EXPECT_EQ(QDir(doc->store().GetFolderItem("Import Web Entry Folder", QString(), true)), QDir(dir.path()));
}

TEST_F(ImportPageTest, CancelLeavesThePoolAsItWas) {
    // A mail "file" that delivers nothing until the test writes to it.
    const QString fifo = path("slow.eml");
    // A named pipe: reading it blocks until a writer opens it and writes. This keeps the import
    // running long enough to cancel it.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Marking the pool saved lets the test show at the end that the cancelled run changed nothing.
    doc->SetSaved(true);
    QTest::mouseClick(page->rbEmailImport(1), Qt::LeftButton);
    answers << fifo;
    QTest::mouseClick(page->bImportEmail(), Qt::LeftButton);
    // The run is already in progress when the click returns, so the read happens while the event
    // loop keeps turning.
    ASSERT_TRUE(commands->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(commands->progressDialog() && commands->progressDialog()->isVisible(), 5000);
    EXPECT_EQ(commands->progressDialog()->labelText(), "Importing Web Entry Emails...");
    // A second run is refused meanwhile.
    commands->importPastedText(record("Bo", "bo@example.org"));
    EXPECT_EQ(doc->entries().size(), 1);
    // The progress dialog's only push button searched for is taken as its cancel button.
    auto *cancel = commands->progressDialog()->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    {
        // The cancelled run may close its end before anything is written.
        std::signal(SIGPIPE, SIG_IGN);
        // Opening for writing releases the reader's open. Closing at the end of the scope gives it
        // end of file.
        QFile writer(fifo);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        writer.write(record("Ann", "ann@example.org").toUtf8());
    }
    settle();
    EXPECT_EQ(doc->entries().size(), 1);
    // After the cancel the entry count, the saved state and the silence of the prompter are all as
    // before the run.
    EXPECT_TRUE(doc->isSaved());
    EXPECT_TRUE(prompter.shown().isEmpty());
}

TEST_F(ImportPageTest, ExportThenOverwriteImport) {
    for (int n = 1; n <= 3; ++n)
        addFullEntry(*doc, QStringLiteral("Entrant %1").arg(n), n);
    // A pool never saved has no folder or name for the dialog.
    commands->ExportFileToText();
    // This message is expected for a pool that was never saved, and no dialog is opened.
    EXPECT_EQ(prompter.lastMessage(), "Could not create the file as it is in use.");
    EXPECT_TRUE(asked.isEmpty());

    ASSERT_EQ(doc->SaveFile(path("Office Pool.thl"), {}), PoolDocument::SaveStatus::Saved);
    answers << path("Office Pool.txt");
    prompter.clear();
    commands->ExportFileToText();
    settle();
    EXPECT_EQ(asked.last(), "Save Brackets As");
    EXPECT_EQ(kinds.last(), FileDialogs::Request::Kind::Save);
    // The suggested name is the pool file's base name with ".txt", and the dialog opens in the
    // pool file's folder.
    EXPECT_EQ(suggested.last(), "Office Pool.txt");
    EXPECT_EQ(QDir(folders.last()), QDir(dir.path()));
    EXPECT_TRUE(prompter.shown().isEmpty());
    const QString text = readFile(path("Office Pool.txt"));
    EXPECT_TRUE(text.startsWith("Unique ID\tName\tEmail\t"));
    EXPECT_EQ(text.count(u'\n'), 4);

    answers << path("Office Pool.xml");
    commands->ExportXMLFile();
    settle();
    EXPECT_EQ(suggested.last(), "Office Pool.xml");
    EXPECT_TRUE(readFile(path("Office Pool.xml")).contains("<TallyhouseData>"));

    // Cancelling the save dialog writes nothing and says nothing.
    commands->ExportFileToText();
    EXPECT_TRUE(prompter.shown().isEmpty());

    QSignalSpy changed(commands, &ExchangeCommands::poolEntriesChanged);
    answers << path("Office Pool.txt");
    // Overwrite is the alternate button of the append-or-overwrite question that is asked first.
    prompter.queueAnswer(Prompter::kAlternate); // Overwrite
    commands->FileImportfromTextFile();
    settle();
    ASSERT_GE(prompter.shown().size(), 2);
    EXPECT_EQ(prompter.shown().at(0).message,
              "Would you like to append the brackets to this file or overwrite the entire file's contents?");
    EXPECT_EQ(prompter.shown().at(0).actionCaption, "Append");
    EXPECT_EQ(prompter.shown().at(0).alternateCaption, "Overwrite");
    // Importing the exported brackets reports three updated, and the pool keeps four entries
    // instead of gaining more.
    EXPECT_EQ(prompter.lastMessage(), "3 Brackets were updated.");
    EXPECT_EQ(doc->entries().size(), 4);
    EXPECT_EQ(changed.size(), 1);

    // Cancel at the question reads nothing.
    answers << path("Office Pool.txt");
    // Cancelling the question ends the command at once, so no run starts and no entry is added.
    prompter.queueAnswer(Prompter::kCancel);
    commands->FileImportfromTextFile();
    EXPECT_FALSE(commands->isRunning());
    EXPECT_EQ(doc->entries().size(), 4);
}

TEST_F(ImportPageTest, UpdateAndPoolFileAndTeamsCommands) {
    for (int n = 1; n <= 2; ++n)
        addFullEntry(*doc, QStringLiteral("Entrant %1").arg(n), n);
    // A tab-delimited update file keyed by the Unique ID of entries 1 and 2, with one Paid value
    // each.
    ASSERT_TRUE(writeFile(path("update.txt"), QStringLiteral("Unique ID\tPaid\n%1\ttrue\n%2\tfalse\n")
                                                  .arg(doc->entries().at(1).ID)
                                                  .arg(doc->entries().at(2).ID)
                                                  .toUtf8()));
    answers << path("update.txt");
    commands->UpdateBracketInfoFromTextFile();
    settle();
    EXPECT_EQ(asked.last(), "Select a tab-delimited text file");
    EXPECT_EQ(prompter.lastMessage(), "1 Fields of 2 Brackets were updated.");

    // The entries of another pool file.
    ASSERT_EQ(doc->SaveFile(path("Pool.thl"), {}), PoolDocument::SaveStatus::Saved);
    answers << path("Pool.thl");
    prompter.clear();
    // Imports the entries of the pool file just saved. The pool is expected to grow from three
    // entries to five.
    commands->FileImport2004orNewerFile();
    settle();
    EXPECT_EQ(asked.last(), "Select a Tallyhouse file");
    EXPECT_EQ(doc->entries().size(), 5);
    EXPECT_TRUE(prompter.shown().isEmpty());

    // Teams: asked first because the pool has brackets; Cancel changes nothing.
    QSignalSpy teams(commands, &ExchangeCommands::teamsImported);
    // Marking the pool saved shows that the cancelled teams command leaves the pool untouched.
    doc->SetSaved(true);
    prompter.queueAnswer(Prompter::kCancel);
    commands->GetTournamentTeams();
    EXPECT_EQ(prompter.shown().last().actionCaption, "Yes");
    EXPECT_TRUE(doc->isSaved());
    EXPECT_EQ(teams.size(), 0);

    ASSERT_TRUE(writeFile(path("field.tms"), PoolFixtures::teamsText("Teams_2014_Men").toUtf8()));
    ASSERT_TRUE(writeFile(path("notes.tms"), "not a teams file"));
    // The teams command consumes the first answer and rejects that file. File_Import_Teams then
    // consumes the second.
    answers << path("notes.tms") << path("field.tms");
    commands->GetTournamentTeams(); // Yes, then the import from a file
    EXPECT_EQ(asked.last(), "Select a Tallyhouse Pool Teams file");
    EXPECT_EQ(prompter.lastMessage(), "Sorry, This is not a valid pool teams file");
    EXPECT_EQ(teams.size(), 0);
    commands->File_Import_Teams();
    EXPECT_EQ(teams.size(), 1);
    EXPECT_EQ(doc->teams().at(1).name, "Virginia");
    // A successful teams import marks the pool unsaved and emits teamsImported once.
    EXPECT_FALSE(doc->isSaved());
}

TEST_F(ImportPageTest, MenuCommandsAreBound) {
    // Each command name must resolve to a handler on the window once AddMenuHandlers has run.
    commands->AddMenuHandlers();
    for (const char *name : {"FileExportFile", "FileImportfromTextFile", "UpdateBracketInfoFromTextFile",
                             "FileImportTHFile", "FileGetTournamentTeams"})
        EXPECT_TRUE(MenuCommands::hasHandler(window.get(), QLatin1String(name))) << name;
}

TEST(MainWindowImportPage, ImportedEntriesAreListedSelectedAndShown) {
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    // The hooks are global, so they are copied here and restored at the end for the tests that
    // follow.
    const wMainWin::Hooks saved = wMainWin::hooks();
    // The new pool takes its teams from this hook instead of asking for them.
    wMainWin::hooks().newPoolTeams = [] {
        return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    };
    // Every dialog answers with the same pool path. SaveFileAs below depends on this.
    const FileDialogs::ScopedAnswerer dialogs([&dir](const FileDialogs::Request &) {
        return QDir(dir.path()).filePath(QStringLiteral("Pool.thl"));
    });
    // A QPointer stays valid only while the window exists, which the ASSERT checks.
    QPointer<wMainWin> w = wMainWin::Constructor(&prompter);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->MainToolbar1()->tbTeams()->isEnabled());
    // Panel 3 is the one holding the window's import page.
    w->GoToPanel(3);
    ASSERT_EQ(w->ppWindow()->currentWidget()->findChild<ccImportPage *>(), w->importPage());

    // The pool of Teams_2014_Men plays no First Four.
    w->importPage()->efWebEntryContents()->setPlainText(record("Ann", "ann@example.org", ",,,") +
                                                        record("Bo", "bo@example.org", ",,,"));
    QTest::mouseClick(w->importPage()->bImportContents(), Qt::LeftButton);
    // After a paste the window returns to panel 0. The bracket list shows the first entry plus the
    // two new ones, with the new ones selected and the first of them shown.
    EXPECT_EQ(w->ppWindow()->currentIndex(), 0);
    EXPECT_EQ(w->ccBracket()->eLb()->model()->rowCount(), 3);
    EXPECT_EQ(w->ccBracket()->selectedEntries(), QList<int>({1, 2}));
    EXPECT_EQ(w->ccBracket()->efName()->text(), "Ann");

    // The splitter's place is kept with the pool.
    w->importPage()->setSplitterPosition(430);
    ASSERT_TRUE(w->SaveFileAs());
    EXPECT_EQ(w->document().store().GetInteger(QStringLiteral("Splitter Database Position"), -1), 430);
    delete w.data();
    wMainWin::hooks() = saved;
}

} // namespace

// The page in the main window at its first size, under the default font,
// with the online database panel it holds: no text is cut, no control
// overlaps another or reaches past its window's edge.
TEST(MainWindowImportPage, ThePageShowsItsTextsWhole) {
    // Runs outside the fixture, on the real main window at its first size.
    ScriptedPrompter prompter;
    const wMainWin::Hooks saved = wMainWin::hooks();
    wMainWin::hooks().newPoolTeams = [] {
        return std::optional<QString>(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    };
    QPointer<wMainWin> w = wMainWin::Constructor(&prompter);
    ASSERT_TRUE(w);
    w->show();
    // Geometry is only final once the window is exposed and its layouts have settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.data()));
    w->GoToPanel(3);
    ASSERT_TRUE(LayoutChecks::waitUntilSettled(w.data()));
    // misfits returns one line per cut text, overlap or overflow. On failure they are printed one
    // per line.
    const QStringList cut = LayoutChecks::misfits(w->importPage(), w.data());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    delete w.data();
    wMainWin::hooks() = saved;
}
